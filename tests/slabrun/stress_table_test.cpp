// The stress table of all positions: its layout and row order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "model/unit_numbers.hpp"
#include "runtime/units.hpp"
#include "slabrun/stress_table.hpp"
#include "tests/slabrun/slabrun_context.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

class StressTable : public SlabrunContextTest {
protected:
    // Two nodes and distinct stresses: SIG(1, n, k, p) = 100 n + 10 k + p.
    void fill_store(int npol);
    TempFolder tmp_;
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
