// slabrun over several runs of the vehicle-pass slab: positions do not carry over from one to the
// next, a half-turn of the slab maps the stresses onto the mirrored nodes, a second run reusing the
// stored factor and half-space gives the same results, and one position equals slabnet with the
// same circles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

constexpr int NX = 11, NY = 9, IUZ = NX * NY;

e2e::StressRows run_positions(const std::vector<std::pair<double, double>>& pos) {
    e2e::copy_example("vehicle-pass");
    e2e::write_positions(pos);
    const e2e::Run run = e2e::run_slabrun();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    return e2e::stress_table("results/STRESS_CYCLE.TXT");
}

// Column p (0-based) of a stress row as written: 15 characters per position.
std::string column(const std::string& row, int p) { return row.substr(35 + 15 * std::size_t(p), 15); }

}  // namespace

TEST(VehiclePositions, ReverseOrderAndRepeatedPositionsGiveTheSameResults) {
    const std::vector<std::pair<double, double>> pos = {{0.5, 2.0}, {2.5, 1.7}, {4.0, 2.0}};
    e2e::StressRows forward, backward, same;
    {
        TempFolder tmp;
        forward = run_positions(pos);
    }
    {
        TempFolder tmp;
        backward = run_positions({pos[2], pos[1], pos[0]});
    }
    {
        TempFolder tmp;
        same = run_positions({pos[1], pos[1], pos[1]});
    }
    ASSERT_EQ(forward.text.size(), std::size_t(3 * IUZ));
    ASSERT_EQ(backward.text.size(), forward.text.size());
    ASSERT_EQ(same.text.size(), forward.text.size());
    for (std::size_t r = 0; r < forward.text.size(); ++r) {
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(column(forward.text[r], p), column(backward.text[r], 2 - p)) << forward.text[r];
            EXPECT_EQ(column(same.text[r], p), column(forward.text[r], 1)) << same.text[r];
        }
    }
}

// The vehicle maps onto itself under a half-turn and so does the mesh: the position turned 180
// degrees about the slab centre gives at node IUZ+1-k the stresses of node k (all three
// components keep their sign under a half-turn).
TEST(VehiclePositions, HalfTurnAboutTheSlabCentreMirrorsTheNodes) {
    TempFolder tmp;
    const e2e::StressRows s = run_positions({{0.7, 1.6}, {5.0 - 0.7, 4.0 - 1.6}});
    ASSERT_EQ(int(s.x.size()), IUZ);
    double smax = 0;
    for (int n = 0; n < IUZ; ++n)
        for (const auto* c : {&s.x, &s.y, &s.xy}) smax = std::max(smax, std::fabs((*c)[std::size_t(n)][0]));
    ASSERT_GT(smax, 0.5);
    for (int k = 1; k <= IUZ; ++k) {
        const std::size_t a = std::size_t(k - 1), b = std::size_t(IUZ - k);
        for (const auto* c : {&s.x, &s.y, &s.xy})
            EXPECT_NEAR((*c)[a][0], (*c)[b][1], 1e-5 * smax) << "node " << k;
    }
}

// IRES 1 and the second restart flag after a first run: the stored factor, unit-pressure
// solutions and half-space record serve every position, with the same results.
TEST(VehiclePositions, ReusedFactorAndHalfSpaceGiveTheSameResults) {
    TempFolder tmp;
    const std::vector<std::pair<double, double>> pos = {{0.5, 2.0}, {2.5, 2.0}, {-5.0, 2.0}};
    const e2e::StressRows first = run_positions(pos);
    e2e::replace_line("slab1.dat", 5, "    0    1    0    1    0    0");
    e2e::replace_line("slab1.dat", 9, "    0    1    0");
    const e2e::Run again = e2e::run_slabrun();
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    const e2e::StressRows second = e2e::stress_table("results/STRESS_CYCLE.TXT");
    ASSERT_EQ(second.text.size(), first.text.size());
    ASSERT_FALSE(first.text.empty());
    double smax = 0;
    for (std::size_t n = 0; n < first.x.size(); ++n)
        for (double v : first.x[n]) smax = std::max(smax, std::fabs(v));
    for (std::size_t n = 0; n < first.x.size(); ++n)
        for (std::size_t p = 0; p < 3; ++p) {
            EXPECT_NEAR(second.x[n][p], first.x[n][p], 1e-5 * smax);
            EXPECT_NEAR(second.y[n][p], first.y[n][p], 1e-5 * smax);
            EXPECT_NEAR(second.xy[n][p], first.xy[n][p], 1e-5 * smax);
        }
}

// One position of slabrun against slabnet loaded with the wheels slabrun keeps there and the
// self-weight circle GAMMA H: the same moments and contact stresses to round-off.
TEST(VehiclePositions, OnePositionEqualsSlabnetWithTheSameCircles) {
    TempFolder tmp;
    run_positions({{4.0, 2.0}});
    const auto tables = e2e::all_tables(e2e::lines_of(e2e::read_file("results/SOUHRN_VYSLEDKU.TXT")));
    ASSERT_EQ(tables.size(), 1u);

    // slabnet: the wheels at x = 3.1 and 4.9 (the one at 4.9 overhangs x = 5), y = 1.2 and 2.8.
    e2e::write_file("INPUTFILE",
                    "oneslab   \nhsflexn   \nslabsaven \ncontsoln  \nloadsoln  \nechopagen \n    1\n    0    0\n"
                    "       0.0       0.0\n    1    1\n    0    0    0    0\n    0    0    0    0\n"
                    "slabn.dat slabn.fac slabn.sol \n");
    e2e::write_file("MURVELT.INI", e2e::read_file(std::string(EXAMPLES_DIR) + "/one-slab/MURVELT.INI"));
    e2e::write_file("slabn.dat",
                    "       5.0       4.0\n      0.15   30000.0      0.15\n   0.00001\n     100.0      0.35\n"
                    "    0    1    0    0    0    0\n   11    9\n    2    0\n    5\n"
                    "       3.1       1.2      0.15       0.7\n       3.1       2.8      0.15       0.7\n"
                    "       4.9       1.2      0.15       0.7\n       4.9       2.8      0.15       0.7\n"
                    "       2.5       2.0  6.403124    0.0036\n       0.0\n    0    0    0\n");
    const e2e::Run net = e2e::run_slabnet();
    ASSERT_EQ(net.status, 0) << net.out << net.err;
    const auto ref = e2e::final_table(e2e::lines_of(e2e::read_file("oneslab.txt")), 1);
    ASSERT_EQ(int(ref.size()), IUZ);
    ASSERT_EQ(int(tables[0].size()), IUZ);
    double mmax = 0, smax = 0;
    for (const auto& r : ref) {
        for (int c = 3; c <= 5; ++c) mmax = std::max(mmax, std::fabs(r.v[std::size_t(c)]));
        smax = std::max(smax, std::fabs(r.v[6]));
    }
    for (int n = 0; n < IUZ; ++n) {
        const auto& a = tables[0][std::size_t(n)];
        const auto& b = ref[std::size_t(n)];
        for (int c = 3; c <= 5; ++c) EXPECT_NEAR(a.v[std::size_t(c)], b.v[std::size_t(c)], 1e-5 * mmax) << n + 1;
        EXPECT_NEAR(a.v[6], b.v[6], 1e-5 * smax) << n + 1;
    }
}

// No position: nothing is solved, the stress table still lists every node without values, the
// run log is gone and the console never names the output.
TEST(VehiclePositions, NoPositionWritesTheStressTableAlone) {
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    e2e::write_positions({});
    const e2e::Run run = e2e::run_slabrun();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("VYSTUPNI SOUBOR"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("ZAZNAM_BEHU.TXT"));
    const auto l = e2e::lines_of(e2e::read_file("results/STRESS_CYCLE.TXT"));
    ASSERT_EQ(l.size(), std::size_t(4 + 3 * IUZ + 1));
    EXPECT_EQ(l[4], "      1    0.000  4.000   SIG_X :  ");
    EXPECT_EQ(e2e::read_file("results/STRESS_MAX.TXT"), "");
}

// With the control print each position's result blocks come twice, the control print's (after
// the first contact pass; its node rows end with the contact stress) first, and the half-space
// lines twice at position 1;
// without it every contact solution still writes its line "1".
TEST(VehiclePositions, ControlPrintRepeatsEachPositionsBlocks) {
    TempFolder tmp;
    run_positions({{0.5, 2.0}, {2.5, 2.0}});
    const auto plain = e2e::lines_of(e2e::read_file("results/SOUHRN_VYSLEDKU.TXT"));
    int ones = 0;
    for (const auto& l : plain) ones += l == "1";
    EXPECT_EQ(ones, 2);

    e2e::replace_line("slab1.dat", 5, "    0    1    1    0    0    0");
    const e2e::Run run = e2e::run_slabrun();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto s = e2e::lines_of(e2e::read_file("results/STRESS_MAX.TXT"));
    int modul = 0, pos1 = 0;
    for (const auto& l : s) {
        modul += l == "  MODUL PODLOZI =  100.00 MPa";
        pos1 += l.rfind(" POZICE ZATIZENI =   1,", 0) == 0;
    }
    EXPECT_EQ(modul, 2);
    EXPECT_EQ(pos1, 2);
    const auto tables = e2e::all_tables(e2e::lines_of(e2e::read_file("results/SOUHRN_VYSLEDKU.TXT")));
    ASSERT_EQ(tables.size(), 4u);
    for (std::size_t t = 0; t < 4; ++t) {
        ASSERT_EQ(int(tables[t].size()), IUZ);
        EXPECT_EQ(tables[t][0].v.size(), t % 2 == 0 ? 7u : 8u) << t;
    }
}
