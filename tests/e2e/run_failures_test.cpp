// A run that cannot go on says why, on standard output and standard error, keeps what it wrote
// and exits with a non-zero status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/slabnet_runner.hpp"

TEST(RunFailures, MissingControlFileIsCreatedEmptyAndEndsTheRunAtItsFirstRead) {
    TempFolder tmp;
    const e2e::Run run = e2e::run_slabnet();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("end of file, unit 5, file \"INPUTFILE\""), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("end of file, unit 5, file \"INPUTFILE\""), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists("INPUTFILE"));
}

TEST(RunFailures, ControlFileValuesAreCheckedBeforeAnyOutputFileIsOpened) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    e2e::replace_line("INPUTFILE", 6, "   10");  // NDES
    const e2e::Run run = e2e::run_slabnet();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("INPUTFILE"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists("oneslab.txt"));
    EXPECT_FALSE(std::filesystem::exists("hsflex"));
}

TEST(RunFailures, UnreadableFieldNamesUnitAndFileAndKeepsTheReportSoFar) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    e2e::replace_line("slab1.dat", 1, "       0.2   3OOOO.0      0.15");  // letters O for zeros
    const e2e::Run run = e2e::run_slabnet();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("unit 3, file \"slab1.dat\""), std::string::npos) << run.out;
    // the pair table written before the failure is in the report
    EXPECT_NE(e2e::read_file("oneslab.txt").find("I,J,ISZAP:"), std::string::npos);
}

TEST(RunFailures, SymmetrySwitchIsRefused) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    e2e::replace_line("slab1.dat", 4, "    0    1    0    0    1    0");
    const e2e::Run run = e2e::run_slabnet();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("slab1.dat"), std::string::npos) << run.out;
}

// Circles that are only stored load nothing: a single slab without any load has no contact
// solution, and the run says so instead of writing noise.
TEST(RunFailures, SlabWithoutLoadEndsWithAClearMessage) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    e2e::replace_line("slab1.dat", 6, "    3    0");  // IDRUH 3: circles stored, not distributed
    const e2e::Run run = e2e::run_slabnet();
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find("no node is in contact"), std::string::npos) << run.out;
}
