// slabrun on the vehicle-pass example, end to end, in one run: it ends keeping only the result
// files; every position's contact stresses carry the wheels on the slab and the self-weight; the
// position symmetric about both centre lines gives mirrored results; the stress table holds the
// node tables' stresses, and the extreme files each position's moments, stresses and allowed
// passes; the listing ends every position with the accuracy line; each echo page shows its
// position's circles. What takes several runs (positions reordered or repeated, the half-turn,
// reuse, slabnet's equal case) is in vehicle_positions_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

constexpr double kPi = 3.1415926536;
constexpr double LX = 5.0, LY = 4.0, XC = 2.5, YC = 2.0, H = 0.15;
constexpr double kSelfWeight = 0.024 * H;  // GAMMA H
constexpr int NX = 11, NY = 9, IUZ = NX * NY;
// The example's vehicle: offsets of the four equal wheels, radius, pressure.
const double kWheels[4][2] = {{-0.9, -0.8}, {-0.9, 0.8}, {0.9, -0.8}, {0.9, 0.8}};
constexpr double R = 0.15, Q = 0.7;

// A load as force and its moments about the slab centre.
struct Load {
    double f = 0, mx = 0, my = 0;
};

// The part x <= LX of a wheel disc whose centre (xc, yc) lies on the slab: area and first
// moments in closed form (the disc reaches no other side in these cases).
Load wheel_on_slab(double xc, double yc) {
    const double u1 = std::min(R, LX - xc);  // reach of the disc to the right, cut at x = LX
    const double t1 = std::asin(u1 / R);
    const double area = R * R * (t1 + std::sin(t1) * std::cos(t1) + kPi / 2);
    const double sx = xc * area - 2.0 / 3.0 * std::pow(R * R - u1 * u1, 1.5);
    return {Q * area, Q * (sx - XC * area), Q * area * (yc - YC)};
}

// The load standing on the slab at vehicle position (px, py): the wheels whose centres lie on
// it, with their part on it, and the self-weight.
Load load_at(double px, double py) {
    Load l{kSelfWeight * LX * LY, 0.0, 0.0};
    for (const auto& w : kWheels) {
        const double x = px + w[0], y = py + w[1];
        if (x < 0 || x > LX || y < 0 || y > LY) continue;
        const Load p = wheel_on_slab(x, y);
        l.f += p.f;
        l.mx += p.mx;
        l.my += p.my;
    }
    return l;
}

bool has_line(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l == text) return true;
    return false;
}

class VehiclePassExample : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder();
        e2e::copy_example("vehicle-pass");
        run_ = new e2e::Run(e2e::run_slabrun());
        listing_ = new std::vector<std::string>(e2e::lines_of(e2e::read_file("results/SOUHRN_VYSLEDKU.TXT")));
        tables_ = new std::vector<std::vector<e2e::NodeRow>>(e2e::all_tables(*listing_));
    }
    static void TearDownTestSuite() {
        delete tables_;
        delete listing_;
        delete run_;
        delete folder_;
    }
    static TempFolder* folder_;
    static e2e::Run* run_;
    static std::vector<std::string>* listing_;
    static std::vector<std::vector<e2e::NodeRow>>* tables_;
};
TempFolder* VehiclePassExample::folder_ = nullptr;
e2e::Run* VehiclePassExample::run_ = nullptr;
std::vector<std::string>* VehiclePassExample::listing_ = nullptr;
std::vector<std::vector<e2e::NodeRow>>* VehiclePassExample::tables_ = nullptr;

const double kPositions[4][2] = {{0.5, 2.0}, {2.5, 2.0}, {4.0, 2.0}, {-5.0, 2.0}};

}  // namespace

TEST_F(VehiclePassExample, RunsToTheEndKeepingTheResultFilesOnly) {
    ASSERT_EQ(run_->status, 0) << run_->out << run_->err;
    namespace fs = std::filesystem;
    for (const char* f : {"SOUHRN_VYSLEDKU.TXT", "MOMENTY_MAX.TXT", "STRESS_MAX.TXT", "STRESS_CYCLE.TXT"})
        EXPECT_TRUE(fs::exists(fs::path("results") / f)) << f;
    EXPECT_FALSE(fs::exists("results/VYSLEDKY.TXT"));
    for (const char* f : {"ZAZNAM_BEHU.TXT", "subg.dat", "load.dat", "fort.8", "xs10", "xs13", "xs15", "xs16", "xs17"})
        EXPECT_FALSE(fs::exists(f)) << f;
    for (const char* f : {"hsflex", "slabsave", "contsol", "loadsol", "echopage", "slab1.fac", "slab1.sol"})
        EXPECT_TRUE(fs::exists(f)) << f;

    // Console: every position line between empty lines; the output name once, after the last.
    const auto out = e2e::lines_of(run_->out);
    for (int p = 1; p <= 4; ++p) {
        const std::string line = " POLOHA ZATIZENI:   " + std::to_string(p) + "/ 4";
        std::size_t k = 0;
        while (k < out.size() && out[k] != line) ++k;
        ASSERT_LT(k + 1, out.size()) << line;
        EXPECT_EQ(out[k - 1], "");
        EXPECT_EQ(out[k + 1], "");
    }
    int named = 0;
    for (const auto& l : out) named += l == "      VYSTUPNI SOUBOR NAJDEME POD JMENEM:results   ";
    EXPECT_EQ(named, 1);
    EXPECT_EQ(out.at(out.size() - 2), "      VYSTUPNI SOUBOR NAJDEME POD JMENEM:results   ");
}

// The contact stresses of every position, each spread over its node's hat shape, carry the wheels
// whose centres stand on the slab (an overhanging one with its part on the slab) and the
// self-weight, in force and in both moments.
TEST_F(VehiclePassExample, EveryPositionsContactStressesCarryItsLoad) {
    ASSERT_EQ(run_->status, 0) << run_->out;
    ASSERT_EQ(tables_->size(), 4u);
    for (int p = 0; p < 4; ++p) {
        const auto& t = (*tables_)[std::size_t(p)];
        ASSERT_EQ(int(t.size()), IUZ);
        Load carried;
        for (const auto& r : t) {
            const double a = e2e::hsflex_entry("hsflex", 1, r.node, IUZ + 1);
            const double sx = e2e::hsflex_entry("hsflex", 1, r.node, IUZ + 2);
            const double sy = e2e::hsflex_entry("hsflex", 1, r.node, IUZ + 3);
            const double s = r.v[6];
            carried.f -= s * a;
            carried.mx -= s * (sx - XC * a);
            carried.my -= s * (sy - YC * a);
        }
        const Load load = load_at(kPositions[p][0], kPositions[p][1]);
        // the listing prints the stresses with 6 decimals of the mantissa
        EXPECT_NEAR(carried.f, load.f, 2e-6 * load.f) << "position " << p + 1;
        EXPECT_NEAR(carried.mx, load.mx, 2e-6 * load.f * LX) << "position " << p + 1;
        EXPECT_NEAR(carried.my, load.my, 2e-6 * load.f * LY) << "position " << p + 1;
    }
}

// Position 2 stands symmetric about both centre lines: the moments mirror, the twisting moment
// changes sign, the contact stresses mirror.
TEST_F(VehiclePassExample, PositionSymmetricAboutBothCentreLinesGivesMirroredResults) {
    ASSERT_EQ(tables_->size(), 4u);
    const auto& t = (*tables_)[1];
    ASSERT_EQ(int(t.size()), IUZ);
    double mmax = 0, smax = 0;
    for (const auto& r : t) {
        for (int c = 3; c <= 5; ++c) mmax = std::max(mmax, std::fabs(r.v[std::size_t(c)]));
        smax = std::max(smax, std::fabs(r.v[6]));
    }
    for (int i = 1; i <= NX; ++i) {
        for (int j = 1; j <= NY; ++j) {
            const auto& a = t[std::size_t((i - 1) * NY + j - 1)];
            const auto& bx = t[std::size_t((NX - i) * NY + j - 1)];      // mirror about x = LX/2
            const auto& by = t[std::size_t((i - 1) * NY + (NY - j))];    // mirror about y = LY/2
            for (const auto* b : {&bx, &by}) {
                EXPECT_NEAR(a.v[3], b->v[3], 2e-6 * mmax) << a.node << " " << b->node;
                EXPECT_NEAR(a.v[5], b->v[5], 2e-6 * mmax) << a.node << " " << b->node;
                EXPECT_NEAR(a.v[4], -b->v[4], 2e-6 * mmax) << a.node << " " << b->node;
                EXPECT_NEAR(a.v[6], b->v[6], 2e-6 * smax) << a.node << " " << b->node;
            }
        }
    }
}

// The stress table holds 6/H^2 times the moments of each position's node table, rows x, y, xy.
TEST_F(VehiclePassExample, StressTableHoldsTheBendingStressesOfTheNodeTables) {
    ASSERT_EQ(tables_->size(), 4u);
    const e2e::StressRows s = e2e::stress_table("results/STRESS_CYCLE.TXT");
    ASSERT_EQ(int(s.x.size()), IUZ);
    const double f = 6.0 / (H * H);
    double mmax = 0;
    for (const auto& t : *tables_)
        for (const auto& r : t)
            for (int c = 3; c <= 5; ++c) mmax = std::max(mmax, std::fabs(r.v[std::size_t(c)]));
    for (int n = 0; n < IUZ; ++n) {
        ASSERT_EQ(s.x[std::size_t(n)].size(), 4u);
        for (int p = 0; p < 4; ++p) {
            const auto& r = (*tables_)[std::size_t(p)][std::size_t(n)];
            // both printed with a 6-digit mantissa
            const auto near = [&](double a, double b) {
                return std::fabs(a - b) <= 1e-5 * std::fabs(b) + 1e-9 * f * mmax;
            };
            EXPECT_TRUE(near(s.x[std::size_t(n)][std::size_t(p)], f * r.v[3])) << n + 1 << " " << p + 1;
            EXPECT_TRUE(near(s.y[std::size_t(n)][std::size_t(p)], f * r.v[5])) << n + 1 << " " << p + 1;
            EXPECT_TRUE(near(s.xy[std::size_t(n)][std::size_t(p)], f * r.v[4])) << n + 1 << " " << p + 1;
        }
    }
    const auto l = e2e::lines_of(e2e::read_file("results/STRESS_CYCLE.TXT"));
    ASSERT_EQ(l.size(), std::size_t(4 + 3 * IUZ + 1));
    EXPECT_EQ(l[0], "  DESKA = 1");
    EXPECT_EQ(l[2], "  BOD C.      X     Y     SIG           POZICE ZATIZENI");
    EXPECT_EQ(l[4].substr(0, 35), "      1    0.000  4.000   SIG_X :  ");
    EXPECT_EQ(l[5].substr(0, 35), std::string(23, ' ') + "   SIG_Y :  ");
    EXPECT_EQ(l[6].substr(0, 35), std::string(23, ' ') + "   SIG_XY:  ");
    EXPECT_EQ(l[4].size(), 35u + 4 * 15);
}

// Each position's blocks in the extreme files: the moments of MOMENTY_MAX, their stresses and
// the allowed passes in STRESS_MAX; the self-weight-only position is named so.
TEST_F(VehiclePassExample, ExtremeFilesFollowThePositions) {
    const auto m = e2e::lines_of(e2e::read_file("results/MOMENTY_MAX.TXT"));
    const auto s = e2e::lines_of(e2e::read_file("results/STRESS_MAX.TXT"));
    ASSERT_GE(s.size(), 5u);
    EXPECT_EQ(s[2], "  MODUL PODLOZI =  100.00 MPa");
    EXPECT_EQ(s[4], "  TEPLOTNI ROZDIL =  0.00");
    for (const auto* file : {&m, &s}) {
        EXPECT_TRUE(has_line(*file, " POZICE ZATIZENI =   1,  X_VOZ =  0.500, Y_VOZ =  2.000"));
        EXPECT_TRUE(has_line(*file, " POZICE ZATIZENI =   3,  X_VOZ =  4.000, Y_VOZ =  2.000"));
        EXPECT_TRUE(has_line(*file, " POZICE ZATIZENI =   4,  POUZE VLASTNI TIZE DESKY"));
    }
    // Rows of both files in step: stress = 6/H^2 moment at the same node, the largest x and y
    // stresses with the passes of the fatigue law.
    std::vector<std::size_t> mrows, srows;
    for (std::size_t k = 0; k < m.size(); ++k)
        if (m[k].size() == 42 && m[k][14] == 'D') mrows.push_back(k);
    for (std::size_t k = 0; k < s.size(); ++k)
        if ((s[k].size() == 42 || s[k].size() == 55) && s[k][14] == 'D') srows.push_back(k);
    ASSERT_EQ(mrows.size(), 4u * 6);
    ASSERT_EQ(srows.size(), 4u * 6);
    for (std::size_t r = 0; r < mrows.size(); ++r) {
        const std::string& a = m[mrows[r]];
        const std::string& b = s[srows[r]];
        const double mom = e2e::number(a.substr(3, 15)), sig = e2e::number(b.substr(3, 15));
        // each printed with a 6-digit mantissa
        EXPECT_NEAR(sig, 6.0 / (H * H) * mom, 1e-5 * std::fabs(sig) + 1e-14) << b;
        EXPECT_EQ(a.substr(18), b.substr(18, 24)) << b;
        const bool passes = r % 6 == 1 || r % 6 == 5;  // largest x and largest y
        ASSERT_EQ(b.size(), passes ? 55u : 42u) << b;
        if (!passes) continue;
        const long n = std::atol(b.substr(45).c_str());
        const double xnc = std::min(std::pow(10.0, 16.61 - 17.61 * sig / 4.0), 1.0e8);
        const long expect = std::min(long(xnc), 9999999L);
        // the printed stress has 6 digits; N_c follows the unrounded one
        EXPECT_NEAR(double(n), double(expect), 1e-4 * double(expect) + 1) << b;
    }
}

// Every position of the listing ends with an empty line and the accuracy line.
TEST_F(VehiclePassExample, ListingEndsEveryPositionWithTheAccuracyLine) {
    int count = 0;
    for (std::size_t k = 1; k < listing_->size(); ++k) {
        if ((*listing_)[k] != "      KOEFICIENT PRESNOSTI  TST =   0.100000D-05") continue;
        ++count;
        EXPECT_EQ((*listing_)[k - 1], "");
    }
    EXPECT_EQ(count, 4);
    EXPECT_EQ(listing_->back(), "      KOEFICIENT PRESNOSTI  TST =   0.100000D-05");
}

// The echo page of every position shows that position's wheels on the slab, in vehicle-file order,
// and the self-weight; a position with no wheel on the slab shows the self-weight alone, three
// lines below the load heading.
TEST_F(VehiclePassExample, EchoPagesShowEachPositionsCircles) {
    std::vector<std::size_t> heads;
    for (std::size_t k = 0; k < listing_->size(); ++k)
        if ((*listing_)[k].rfind("      VSTUPNI UDAJE ZATIZENI", 0) == 0) heads.push_back(k);
    ASSERT_EQ(heads.size(), 4u);
    auto line = [&](std::size_t k) {
        std::string l = (*listing_)[k];
        while (!l.empty() && l.back() == ' ') l.pop_back();
        return l;
    };
    const std::size_t a = heads[0];
    EXPECT_EQ(line(a + 2), "      POCET KRUHOVYCH ZATAZENI =     2");
    EXPECT_EQ(line(a + 4), "        1       1.4000      1.2000      0.1500      0.7000");
    EXPECT_EQ(line(a + 5), "        2       1.4000      2.8000      0.1500      0.7000");
    EXPECT_EQ(line(a + 7), "      ZATIZENI VLASTNI HMOTNOSTI :  0.003600");
    EXPECT_EQ(line(heads[1] + 2), "      POCET KRUHOVYCH ZATAZENI =     4");
    EXPECT_EQ(line(heads[2] + 2), "      POCET KRUHOVYCH ZATAZENI =     4");
    EXPECT_EQ(line(heads[2] + 7), "        4       4.9000      2.8000      0.1500      0.7000");
    EXPECT_EQ(line(heads[3] + 1), "");
    EXPECT_EQ(line(heads[3] + 3), "      ZATIZENI VLASTNI HMOTNOSTI :  0.003600");
    EXPECT_EQ(line(heads[3] + 5), "      TEPLOTNI GRADIENT :     0.000");
    // each page follows three empty lines, its first line the page title
    for (std::size_t h : heads) {
        std::size_t t = h;
        while (t > 0 && (*listing_)[t].rfind("KONTAKT PRAVOUHLE DESKY", 0) != 0) --t;
        ASSERT_GE(t, 3u);
        for (std::size_t e = t - 3; e < t; ++e) EXPECT_EQ(line(e), "") << e;
    }
}
