// The fatigue law against hand values, and the stress table's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "contact/result_tables.hpp"
#include "runtime/units.hpp"
#include "slabrun/fatigue_law.hpp"
#include "slabrun/stress_table.hpp"
#include "model/unit_numbers.hpp"
#include "tests/support/context_test.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

struct LawCase {
    double ratio;  // XSIG / FCT
    int passes;
};

class FatigueLaw : public ContextTest, public ::testing::WithParamInterface<LawCase> {};

}  // namespace

// N_C = 10^(16.61 - 17.61 XSIG/FCT) truncated, capped at 1.0D8 and then 9999999.
TEST_P(FatigueLaw, GivesTheHandValue) {
    TempFolder tmp;
    const LawCase c = GetParam();
    for (double fct : {4.0, 5.5}) {
        int n = -1;
        PREJEZDY(c.ratio * fct, fct, n);
        EXPECT_EQ(n, c.passes) << c.ratio << " " << fct;
    }
    rt::close(unit::RUNLOG);
}

INSTANTIATE_TEST_SUITE_P(
    HandValues, FatigueLaw,
    ::testing::Values(LawCase{0.6, 1106623},  // e = 6.044: 1106623.78...
                      LawCase{0.5, 9999999},  // 6.38D7 is beyond the top
                      LawCase{1.0, 0},        // e = -1: 0.1 passes
                      LawCase{0.0, 9999999},  // no positive stress: 1.0D8 capped
                      LawCase{-0.3, 9999999},
                      LawCase{9.61 / 17.61, 9999999},  // 10^7 itself is one past the top
                      LawCase{0.7, 19186},             // e = 4.283: 19186.687...
                      LawCase{2.0, 0}));

// A stress the law gives no number for allows no passes; the log shows the capped value.
class FatigueLawLog : public ContextTest {};

TEST_F(FatigueLawLog, NoNumberAllowsNoPassesAndTheLogShowsTheCappedValue) {
    TempFolder tmp;
    rt::open(unit::RUNLOG, "ZAZNAM_BEHU.TXT");
    int n = -1;
    PREJEZDY(std::numeric_limits<double>::quiet_NaN(), 4.0, n);
    EXPECT_EQ(n, 0);
    PREJEZDY(0.0, 4.0, n);
    rt::close(unit::RUNLOG);
    const auto lines = file_lines("ZAZNAM_BEHU.TXT");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].find(" XSIG,XNC,N_C ..."), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" 100000000.0"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("9999999"), std::string::npos) << lines[1];
}

namespace {

class StressTable : public ContextTest {
protected:
    // Two nodes and distinct stresses: SIG(1, n, k, p) = 100 n + 10 k + p.
    void fill_store(int npol);
    TempFolder tmp_;
    VehiclePass& vehicle = ctx.vehicle;
};

void StressTable::fill_store(int npol) {
    run.NDES = 1;
    slab.IUZ = 2;
    slab.XY(1, 1) = 0.0;
    slab.XY(2, 1) = 4.0;
    slab.XY(1, 2) = 1.25;
    slab.XY(2, 2) = 3.5;
    vehicle.NPOL = npol;
    for (int n = 1; n <= 2; ++n)
        for (int k = 1; k <= 3; ++k)
            for (int p = 1; p <= lim::MXPOL; ++p) vehicle.SIG(1, n, k, p) = 100.0 * n + 10.0 * k + p;
}

std::string stresses(int n, int k, int npol) {
    std::string s;
    char f[32];
    for (int p = 1; p <= npol; ++p) {
        const double v = 100.0 * n + 10.0 * k + p;
        std::snprintf(f, sizeof f, "   0.%06dD+03", int(std::lround(v * 1000)));
        s += f;
    }
    return s;
}

}  // namespace

// Rows x, y, xy although the store keeps x, xy, y; one 15-column field per position.
TEST_F(StressTable, RowsComeInTheOrderXYThenXYWithOneColumnPerPosition) {
    fill_store(3);
    rt::open(unit::STRESSCYCLE, "STRESS_CYCLE.TXT");
    STRESS_SORT(ctx);
    const auto l = file_lines("STRESS_CYCLE.TXT");
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[0], "  DESKA = 1");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "  BOD C.      X     Y     SIG           POZICE ZATIZENI");
    EXPECT_EQ(l[3], "");
    EXPECT_EQ(l[4], "      1    0.000  4.000   SIG_X :  " + stresses(1, 1, 3));
    EXPECT_EQ(l[5], std::string(23, ' ') + "   SIG_Y :  " + stresses(1, 3, 3));
    EXPECT_EQ(l[6], std::string(23, ' ') + "   SIG_XY:  " + stresses(1, 2, 3));
    EXPECT_EQ(l[7], "      2    1.250  3.500   SIG_X :  " + stresses(2, 1, 3));
    EXPECT_EQ(l[9], std::string(23, ' ') + "   SIG_XY:  " + stresses(2, 2, 3));
    EXPECT_EQ(l[10], "");
    EXPECT_FALSE(rt::is_open(unit::STRESSCYCLE));
}

TEST_F(StressTable, NoPositionLeavesLabelsWithoutValues) {
    fill_store(0);
    rt::open(unit::STRESSCYCLE, "STRESS_CYCLE.TXT");
    STRESS_SORT(ctx);
    const auto l = file_lines("STRESS_CYCLE.TXT");
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[4], "      1    0.000  4.000   SIG_X :  ");
    EXPECT_EQ(l[5], std::string(23, ' ') + "   SIG_Y :  ");
}

// The extreme tables: the first node in node order keeps a tied extreme; a component without a
// negative (or positive) moment keeps 0 at (0, 0) for its smallest (largest) row.
class ExtremeMoments : public ContextTest {};

TEST_F(ExtremeMoments, TiesGoToTheFirstNodeAndOneSignedComponentsKeepZero) {
    slab.IUZ = 3;
    const double xy[3][2] = {{0.5, 1.0}, {1.5, 2.0}, {2.5, 3.0}};
    const double m[3][3] = {{1.0, -2.0, -1.0}, {5.0, -2.0, -3.0}, {5.0, 0.0, -3.0}};  // Mx, Mxy, My
    for (int n = 1; n <= 3; ++n) {
        slab.XY(1, n) = xy[n - 1][0];
        slab.XY(2, n) = xy[n - 1][1];
        for (int c = 1; c <= 3; ++c) VNODE(3 + c, n) = m[n - 1][c - 1];
    }
    extreme_moments(ctx);
    // Mx: all positive, the largest tied at nodes 2 and 3
    EXPECT_EQ(EXT(1, 1, 1), 0.0);
    EXPECT_EQ(EXT(1, 1, 2), 0.0);
    EXPECT_EQ(EXT(1, 1, 3), 0.0);
    EXPECT_EQ(EXT(1, 2, 1), 5.0);
    EXPECT_EQ(EXT(1, 2, 2), 1.5);
    EXPECT_EQ(EXT(1, 2, 3), 2.0);
    // Mxy: the smallest tied at nodes 1 and 2, nothing above 0
    EXPECT_EQ(EXT(2, 1, 1), -2.0);
    EXPECT_EQ(EXT(2, 1, 2), 0.5);
    EXPECT_EQ(EXT(2, 2, 1), 0.0);
    // My: all negative
    EXPECT_EQ(EXT(3, 1, 1), -3.0);
    EXPECT_EQ(EXT(3, 1, 2), 1.5);
    EXPECT_EQ(EXT(3, 2, 1), 0.0);
    EXPECT_EQ(EXT(3, 2, 2), 0.0);
}
