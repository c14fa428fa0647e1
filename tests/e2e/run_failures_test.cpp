// A run that cannot go on says why, on standard output and standard error, keeps what it wrote
// and exits with a non-zero status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/slabnet_runner.hpp"

// A missing text input of either program is created empty by the run's open; its first read ends
// the run with the end-of-file error, which says the file may not have been there.
TEST(RunFailures, MissingInputIsCreatedEmptyAndItsFirstReadSaysSo) {
    struct Case {
        const char* example;
        const char* file;
        int unit;
    };
    const Case cases[] = {
        {"one-slab", "INPUTFILE", 5},         {"one-slab", "MURVELT.INI", 19},
        {"one-slab", "slab1.dat", 3},         {"vehicle-pass", "INPUTFILE.TXT", 5},
        {"vehicle-pass", "VEHICLE.TXT", 10},  {"vehicle-pass", "slab1.dat", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.example) + " without " + c.file);
        TempFolder tmp;
        e2e::copy_example(c.example);
        std::filesystem::remove(c.file);
        const bool net = std::string(c.example) == "one-slab";
        const e2e::Run run = e2e::run_in_folder(net ? SLABNET_EXE : SLABRUN_EXE);
        EXPECT_EQ(run.status, 1);
        const std::string msg = std::string(net ? "slabnet" : "slabrun") +
                                ": input/output error: end of file, unit " + std::to_string(c.unit) + ", file \"" +
                                c.file +
                                "\": it holds no line (it is empty, was not there before this run, or is no regular "
                                "file)\n";
        EXPECT_NE(run.out.find(msg), std::string::npos) << run.out;
        EXPECT_EQ(run.err, msg);
        EXPECT_TRUE(std::filesystem::exists(c.file));
        EXPECT_EQ(std::filesystem::file_size(c.file), 0u);
    }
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
