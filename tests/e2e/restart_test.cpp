// Restart and reuse: the kept work files let a later run skip phases and give the same tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/slabnet_runner.hpp"

namespace {

// The report's final result table of slab 1, as text.
std::vector<std::string> final_table_text(const std::string& report_file) {
    const auto lines = e2e::lines_of(e2e::read_file(report_file));
    std::size_t start = lines.size();
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].find("PRAVOUHLE DESKY c.  1  V KONTAKTU S PODLOZIM") != std::string::npos) start = k;
    std::vector<std::string> table;
    for (std::size_t k = start; k < lines.size(); ++k) table.push_back(lines[k]);
    return table;
}

// Replaces line `index` (0-based) of the slab data file.
void set_slab_line(int index, const std::string& text) { e2e::replace_line("slab1.dat", index, text); }

constexpr int kSwitchLine = 4;    // INEROV IOKR IPRINT IRES ISYM(1) ISYM(2)
constexpr int kGridLine = 5;      // NX NY
constexpr int kGradientLine = 10; // TGRAD
constexpr int kRestartLine = 11;  // IREA(1..3)

}  // namespace

TEST(Restart, AllThreeFlagsSetReproduceTheFirstRunsTables) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    ASSERT_EQ(e2e::run_slabnet().status, 0);
    const auto first = final_table_text("oneslab.txt");
    const std::string hsflex = e2e::read_file("hsflex");
    ASSERT_GT(first.size(), 99u);

    set_slab_line(kRestartLine, "    1    1    1");
    const e2e::Run again = e2e::run_slabnet();
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(final_table_text("oneslab.txt"), first);
    EXPECT_EQ(e2e::read_file("hsflex"), hsflex);  // no record was computed anew
    // the progress lines of the skipped phases are still printed
    EXPECT_NE(again.out.find("ukoncena procedura POLPR"), std::string::npos);
    EXPECT_NE(again.out.find("ukoncena procedura KONTAK"), std::string::npos);
}

TEST(Restart, ReusedFactorGivesTheSameExternalLoadSolution) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    ASSERT_EQ(e2e::run_slabnet().status, 0);
    const auto first = final_table_text("oneslab.txt");
    const auto loadsol = e2e::direct_values("loadsol", 1, 88000, 2650);
    const std::string factor = e2e::read_file("slab1.fac");

    set_slab_line(kSwitchLine, "    0    1    0    1    0    0");
    const e2e::Run reuse = e2e::run_slabnet();
    ASSERT_EQ(reuse.status, 0) << reuse.out << reuse.err;
    const auto loadsol2 = e2e::direct_values("loadsol", 1, 88000, 2650);
    EXPECT_EQ(std::memcmp(loadsol.data(), loadsol2.data(), 2650 * 8), 0);
    EXPECT_EQ(e2e::read_file("slab1.fac"), factor);
    EXPECT_EQ(final_table_text("oneslab.txt"), first);
}

// A restored plate takes the temperature load of the slab data file just read.
TEST(Restart, RestoredPlateTakesTheNewTemperatureGradient) {
    std::vector<std::string> direct;
    {
        TempFolder tmp;
        e2e::copy_example("one-slab");
        set_slab_line(kGradientLine, "      20.0");
        ASSERT_EQ(e2e::run_slabnet().status, 0);
        direct = final_table_text("oneslab.txt");
    }
    TempFolder tmp;
    e2e::copy_example("one-slab");
    ASSERT_EQ(e2e::run_slabnet().status, 0);
    const auto cold = final_table_text("oneslab.txt");
    set_slab_line(kGradientLine, "      20.0");
    set_slab_line(kRestartLine, "    1    0    0");
    const e2e::Run warm = e2e::run_slabnet();
    ASSERT_EQ(warm.status, 0) << warm.out << warm.err;
    EXPECT_EQ(final_table_text("oneslab.txt"), direct);
    EXPECT_NE(direct, cold);
}

TEST(Restart, StoredModelOfAnotherGridIsRefused) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    ASSERT_EQ(e2e::run_slabnet().status, 0);
    set_slab_line(kGridLine, "    9    9");
    set_slab_line(kRestartLine, "    1    0    0");
    const e2e::Run run = e2e::run_slabnet();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("slabsave"), std::string::npos) << run.out;
}

TEST(Restart, ReuseWithoutAStoredFactorIsRefused) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    set_slab_line(kSwitchLine, "    0    1    0    1    0    0");
    const e2e::Run run = e2e::run_slabnet();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("slab1.fac"), std::string::npos) << run.out;
}
