// A restart with the third restart flag runs the contact passes of a field again from the stored
// contact solutions, and may do so under another contact tolerance TST than the run that stored
// them: tighter, to go on where the first run stopped, or looser. The stored solutions of a field
// are held to their contact conditions whatever TST the restart asks for; swapped records stay
// refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/slabnet_runner.hpp"

namespace {

// Three 5 x 4 m slabs side by side without joints, 11 x 9 grids, the self-weight on every slab,
// a wheel inside slab 1 and one near the left edge of slab 3; the settings file at TST.
void write_three_slabs(double tst) {
    std::string control = "three\nhsflex\nslabsave\ncontsol\nloadsol\nechopage\n    3\n    0    0\n";
    for (int k = 1; k <= 3; ++k) {
        char origin[64];
        std::snprintf(origin, sizeof origin, "%10.1f%10.1f\n%5d%5d\n", 5.0 * (k - 1), 0.0, k, k);
        control += origin;
        control += "    0    0    0    0\n    0    0    0    0\n";
        control += "slab" + std::to_string(k) + ".dat slab" + std::to_string(k) + ".fac slab" + std::to_string(k) +
                   ".sol\n";
    }
    e2e::write_file("INPUTFILE", control);
    const char* wheel[3] = {"       2.5       2.0      0.15       0.7\n", "", "       0.3       1.0      0.15       0.7\n"};
    for (int k = 1; k <= 3; ++k) {
        const bool loaded = *wheel[k - 1] != '\0';
        e2e::write_file("slab" + std::to_string(k) + ".dat",
                        std::string("       5.0       4.0\n       0.2   30000.0      0.15\n   0.00001\n"
                                    "     100.0      0.35\n    0    1    0    0    0    0\n   11    9\n    2    0\n") +
                            (loaded ? "    2\n" : "    1\n") + wheel[k - 1] +
                            "       2.5       2.0       5.0    0.0048\n       0.0\n    0    0    0\n");
    }
    char settings[512];
    std::snprintf(settings, sizeof settings,
                  "TST       %10.1E\nXTOL            0.01\nXRED1            1.0\nXRED2            1.0\n"
                  "XRED3            1.0\nALPMAX           1.0\nCBLEND           0.5\nIRW           0\n",
                  tst);
    e2e::write_file("MURVELT.INI", settings);
}

void set_flags(const std::string& flags) {
    for (int k = 1; k <= 3; ++k) {
        const std::string file = "slab" + std::to_string(k) + ".dat";
        e2e::replace_line(file, int(e2e::lines_of(e2e::read_file(file)).size()) - 1, flags);
    }
}

struct Change {
    double tst;         // TST of the restart (the first run's is 1E-3)
    const char* flags;  // the restart flags of every slab
};

class RestartTolerance : public ::testing::TestWithParam<Change> {};

TEST_P(RestartTolerance, AFieldGoesOnFromItsStoredContactSolutionsUnderAnotherTst) {
    const Change c = GetParam();
    TempFolder tmp;
    write_three_slabs(1e-3);
    const e2e::Run first = e2e::run_slabnet();
    ASSERT_EQ(first.status, 0) << first.out << first.err;

    write_three_slabs(c.tst);
    set_flags(c.flags);
    const e2e::Run again = e2e::run_slabnet();
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(e2e::final_table(e2e::lines_of(e2e::read_file("three.txt")), 3).size(), 99u);
}

INSTANTIATE_TEST_SUITE_P(TighterAndLooser, RestartTolerance,
                         ::testing::Values(Change{1e-6, "    0    0    1"}, Change{1e-6, "    1    1    1"},
                                           Change{1e-2, "    0    0    1"}, Change{1e-2, "    1    1    1"},
                                           Change{1e-7, "    0    0    1"}));

// The contact records of two slabs exchanged: refused under a looser TST as under a tighter one.
TEST(RestartTolerance, SwappedContactRecordsAreRefusedWhateverTheTst) {
    for (const double tst : {1e-7, 1e-2}) {
        SCOPED_TRACE("TST " + std::to_string(tst));
        TempFolder tmp;
        write_three_slabs(1e-3);
        ASSERT_EQ(e2e::run_slabnet().status, 0);
        std::string contact = e2e::read_file("contsol");
        constexpr std::size_t kRecord = 14400;
        const std::string one = contact.substr(0, kRecord);
        contact.replace(0, kRecord, contact.substr(kRecord, kRecord));
        contact.replace(kRecord, kRecord, one);
        e2e::write_file("contsol", contact);
        write_three_slabs(tst);
        set_flags("    0    0    1");
        const e2e::Run again = e2e::run_slabnet();
        EXPECT_EQ(again.status, 2) << again.err;
        EXPECT_NE(again.err.find("\"contsol\""), std::string::npos) << again.err;
    }
}

}  // namespace
