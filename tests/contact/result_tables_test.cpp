// The result table of one slab: superposition of the stored plate solutions with the contact
// solution, the moments of plate theory, the extreme moments and the report layout.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "contact/contact.hpp"
#include "plate/edge_nodes.hpp"
#include "mesh/grid_mesh.hpp"
#include "contact/result_tables.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"

using rt::FArray;

namespace {

FArray<double, 2650, 526> RECS;  // value v of plate solution record r at RECS(v, r)
FArray<double, 445> PSOL;
FArray<double, 441> WN;

class ResultTable : public ContextTest {
protected:
    void SetUp() override {
        rt::open(4, "report.txt");
        rt::open(27, "plate.sol", rt::Form::Unformatted, rt::Access::Direct, 22000);
    }
    void TearDown() override {
        rt::close(4);
        rt::close(27);
    }

    // A 3 by 3 grid on 2 by 2 (nodes 1 (0, 2), 2 (0, 1), 3 (0, 0), 4 (1, 2), ..., 9 (2, 0)).
    void make_slab(double E, double H, double NU) {
        slab.E = E;
        slab.H = H;
        slab.NU = NU;
        make_grid(ctx, 3, 3, 2.0, 2.0);
        for (int l = 1; l <= 4; ++l) slabs.ITYPE(1, l) = 0;
        DEFEDGE(ctx, 1);
        joints.QOKRAJ.fill(0.0);
        RECS.fill(0.0);
        PSOL.fill(0.0);
        WN.fill(0.0);
    }
    int records() const { return slab.IUZ + 1 + joints.NEDGN(1); }
    void write_records() {
        for (int r = 1; r <= records(); ++r) rt::write_direct(27, r, &RECS(1, r), sizeof(double) * 2650);
    }
    std::vector<std::string> report() {
        rt::close(4);
        std::ifstream in("report.txt", std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_FALSE(line.empty() || line.back() != '\r') << "line without CR LF";
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    TempFolder tmp_;
};

}  // namespace

// Deflection and slopes: rigid-body motion, curling of the free slab, the external load, the
// contact stresses and the joint forces, each with its weight.
TEST_F(ResultTable, NodeValuesSuperposeEveryPart) {
    make_slab(12.0, 1.0, 0.0);
    const int N = slab.IUZ;
    for (int m = 1; m <= N; ++m)
        for (int j = 1; j <= 6; ++j) RECS(6 * m - 6 + j, 1) = 0.001 * m + 0.01 * j;
    for (int i = 1; i <= N; ++i) {
        PSOL(i) = -0.25 * i;
        for (int j = 1; j <= 6; ++j) RECS(6 * i - 6 + j, 1 + i) = 0.5 * j;  // only at its own node
    }
    // Unit force at edge node k: values 2 j at its mesh node. Corner node 1 is edge node 1 (side
    // 1) and edge node 10 (side 4), so two forces meet there.
    for (int k = 1; k <= joints.NEDGN(1); ++k)
        for (int j = 1; j <= 6; ++j) RECS(6 * joints.NODEDG(1, k) - 6 + j, N + 1 + k) = 2.0 * j;
    joints.QOKRAJ(1, 1, 1) = 0.125;  // edge node 1, node 1
    joints.QOKRAJ(1, 4, 1) = 0.5;    // edge node 10, node 1 again
    joints.QOKRAJ(1, 2, 3) = 1.0;    // edge node 6, node 9
    PSOL(N + 1) = 0.01;
    PSOL(N + 2) = 0.002;
    PSOL(N + 3) = -0.003;
    write_records();

    for (double tcoef : {1.0e-12, 0.99e-12}) {
        const double tgrad = 5.0e7;  // large enough to show the curling of a tiny coefficient
        FORCE(ctx, PSOL, tcoef, tgrad, WN, 0, 1);
        for (int m = 1; m <= N; ++m) {
            const double x = slab.XY(1, m), y = slab.XY(2, m);
            double q = 0.0;  // joint forces at node m
            if (m == 1) q = 0.125 + 0.5;
            if (m == 9) q = 1.0;
            auto part = [&](int j) { return 0.001 * m + 0.01 * j + PSOL(m) * 0.5 * j + q * 2.0 * j; };
            // The free slab curls into -a g ((LX - x) x + (LY - y) y) / 2 with slopes
            // -a g (LX - 2 x) / 2 and -a g (LY - 2 y) / 2.
            const double ag = tcoef * tgrad;
            const bool slopes = tcoef >= 1.0e-12;
            EXPECT_NEAR(VNODE(1, m),
                        -0.5 * ag * ((2 - x) * x + (2 - y) * y) + 0.01 + 0.002 * (x - 1) - 0.003 * (y - 1) + part(1),
                        1e-14)
                << m;
            EXPECT_NEAR(VNODE(2, m), 0.002 + (slopes ? -0.5 * ag * (2 - 2 * x) : 0.0) + part(2), 1e-14) << m;
            EXPECT_NEAR(VNODE(3, m), -0.003 + (slopes ? -0.5 * ag * (2 - 2 * y) : 0.0) + part(3), 1e-14) << m;
            // With D = E H^3 / 12 = 1 and NU = 0 the moments are the negated curvatures,
            // the twisting moment the twist itself.
            EXPECT_NEAR(VNODE(4, m), -part(4), 1e-14) << m;
            EXPECT_NEAR(VNODE(5, m), part(5), 1e-14) << m;
            EXPECT_NEAR(VNODE(6, m), -part(6), 1e-14) << m;
        }
    }
}

// Plate theory: Mx = -D (w,xx + NU w,yy), My = -D (w,yy + NU w,xx), Mxy = D (1 - NU) w,xy.
TEST_F(ResultTable, MomentsOfPlateTheory) {
    const double E = 30000.0, H = 0.2, NU = 0.15;
    make_slab(E, H, NU);
    const double D = E * H * H * H / (12.0 * (1.0 - NU * NU));
    struct State {
        double wxx, wxy, wyy, mx, mxy, my;
    } states[] = {
        {1e-3, 0.0, 0.0, -D * 1e-3, 0.0, -NU * D * 1e-3},                  // cylindrical bending
        {2e-3, 0.0, 2e-3, -(1 + NU) * D * 2e-3, 0.0, -(1 + NU) * D * 2e-3},  // spherical
        {0.0, 5e-4, 0.0, 0.0, (1 - NU) * D * 5e-4, 0.0},                     // pure twist
        {-NU * 3e-3, 0.0, 3e-3, 0.0, 0.0, -(1 - NU * NU) * D * 3e-3},        // along a free edge
    };
    for (int m = 1; m <= slab.IUZ; ++m) {
        const State& s = states[(m - 1) % 4];
        RECS(6 * m - 2, 1) = s.wxx;
        RECS(6 * m - 1, 1) = s.wxy;
        RECS(6 * m, 1) = s.wyy;
    }
    write_records();
    FORCE(ctx, PSOL, 0.0, 0.0, WN, 1, 1);
    for (int m = 1; m <= slab.IUZ; ++m) {
        const State& s = states[(m - 1) % 4];
        EXPECT_NEAR(VNODE(4, m), s.mx, 1e-12) << m;
        EXPECT_NEAR(VNODE(5, m), s.mxy, 1e-12) << m;
        EXPECT_NEAR(VNODE(6, m), s.my, 1e-12) << m;
    }
    EXPECT_EQ(VNODE(4, 4), 0.0);  // the normal moment of a free edge vanishes exactly
}

// The extremes keep the first node that reaches them; a component that never changes sign
// keeps the starting 0 at (0, 0) on its other side.
TEST_F(ResultTable, ExtremeMomentsFirstNodeWins) {
    make_slab(12.0, 1.0, 0.0);  // D = 1, NU = 0: Mx = -w,xx, Mxy = w,xy, My = -w,yy
    const double mx[9] = {1, 3, 2, 3, -1, -4, 0.5, -4, 2};
    for (int m = 1; m <= 9; ++m) {
        RECS(6 * m - 2, 1) = -mx[m - 1];
        RECS(6 * m - 1, 1) = 0.5 + m;  // Mxy all positive, largest at node 9
        RECS(6 * m, 1) = 1.0;          // My = -1 everywhere
    }
    write_records();
    FORCE(ctx, PSOL, 0.0, 0.0, WN, 0, 1);
    auto expect = [&](int c, int s, double v, double x, double y) {
        EXPECT_EQ(EXT(c, s, 1), v) << c << "," << s;
        EXPECT_EQ(EXT(c, s, 2), x) << c << "," << s;
        EXPECT_EQ(EXT(c, s, 3), y) << c << "," << s;
    };
    expect(1, 2, 3.0, 0.0, 1.0);   // node 2 before node 4
    expect(1, 1, -4.0, 1.0, 0.0);  // node 6 before node 8
    expect(2, 2, 9.5, 2.0, 0.0);
    expect(2, 1, 0.0, 0.0, 0.0);
    expect(3, 1, -1.0, 0.0, 2.0);  // equal everywhere: node 1
    expect(3, 2, 0.0, 0.0, 0.0);
}

// The whole table of a 3 by 3 slab loaded at its centre node, as the report shows it: title,
// slab line, head, node rows (the final form with the subgrade column), extreme moments.
TEST_F(ResultTable, FinalTableLayout) {
    make_slab(12.0, 1.0, 0.0);  // D = 1, NU = 0
    RECS(6 * 5 - 5, 1) = 0.25;  // node 5 at (1, 1): w
    RECS(6 * 5 - 2, 1) = -2.0;  // w,xx: Mx = 2
    RECS(6 * 5 - 1, 1) = 0.5;   // w,xy: Mxy = 0.5
    RECS(6 * 5, 1) = 4.0;       // w,yy: My = -4
    write_records();
    for (int m = 1; m <= 9; ++m) {
        PSOL(m) = -0.5;
        WN(m) = 0.125;
    }
    FORCE(ctx, PSOL, 0.0, 0.0, WN, 1, 1);

    const std::string z = "  0.000000D+00", nz = " -0.000000D+00";  // unloaded: Mx = My = -0
    std::vector<std::string> expected = {
        "", "", "", "      PRUHYBY, POOTOCENI, MOMENTY A KONTAKTNI NAPETI",
        "      PRAVOUHLE DESKY c.  1  V KONTAKTU S PODLOZIM", "", "",
        " UZEL     X      Y         W           DW/DX         DW/DY           MX           MXY"
        "            MY          REAKCE    W PODLOZI",
        "", ""};
    const char* xy[9] = {"   0.00   2.00", "   0.00   1.00", "   0.00   0.00",
                         "   1.00   2.00", "   1.00   1.00", "   1.00   0.00",
                         "   2.00   2.00", "   2.00   1.00", "   2.00   0.00"};
    for (int m = 1; m <= 9; ++m) {
        std::string row = "   " + std::to_string(m) + "  " + xy[m - 1] + " ";
        if (m == 5)
            row += "  0.250000D+00" + z + z + "  0.200000D+01  0.500000D+00 -0.400000D+01";
        else
            row += z + z + z + nz + z + nz;
        expected.push_back(row + " -0.500000D+00 -0.125000D+00");
    }
    for (const char* line : {"", "", "      EXTREMNI HODNOTY MOMENTU DESKY c.  1", ""}) expected.push_back(line);
    const char* heads[3] = {"      MOMENT  Mx        SOUR x       SOUR y ",
                            "      MOMENT  Mxy        SOUR x       SOUR y",
                            "      MOMENT My        SOUR x       SOUR y"};
    const char* values[3][2] = {
        {"      0.000000D+00      0.0000      0.0000", "      0.200000D+01      1.0000      1.0000"},
        {"      0.000000D+00      0.0000      0.0000", "      0.500000D+00      1.0000      1.0000"},
        {"     -0.400000D+01      1.0000      1.0000", "      0.000000D+00      0.0000      0.0000"}};
    for (int c = 0; c < 3; ++c)
        for (const char* line : {"", heads[c], "", values[c][0], values[c][1]}) expected.push_back(line);
    EXPECT_EQ(report(), expected);
}

// The control-print form: the head without the subgrade column and rows of seven values.
TEST_F(ResultTable, ControlPrintHasNoSubgradeColumn) {
    make_slab(12.0, 1.0, 0.0);
    DEFEDGE(ctx, 2);  // printed as slab 2
    write_records();
    PSOL(3) = -0.75;
    WN(3) = 9.0;
    FORCE(ctx, PSOL, 0.0, 0.0, WN, 0, 2);
    const std::vector<std::string> lines = report();
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[4], "      PRAVOUHLE DESKY c.  2  V KONTAKTU S PODLOZIM");
    EXPECT_EQ(lines[7],
              " UZEL     X      Y         W           DW/DX         DW/DY           MX           MXY"
              "            MY          REAKCE");
    EXPECT_EQ(lines[12], "   3     0.00   0.00   0.000000D+00  0.000000D+00  0.000000D+00 -0.000000D+00"
                         "  0.000000D+00 -0.000000D+00 -0.750000D+00");
    EXPECT_EQ(lines[12].size(), 1u + 3 + 2 + 14 + 1 + 7 * 14);
}
