// Node equations: block rows in upper-band storage, removed DOFs, the rigid-body support at the
// grid centre, the load columns and the trace of nodal loads.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "plate/edge_nodes.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "mesh/node_conditions.hpp"
#include "plate/node_equations.hpp"
#include "mesh/plate_triangle.hpp"
#include "plate/plate_driver.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

struct Grid {
    int nx, ny;
    double lx, ly;
    int iokr;
    std::vector<double> rx, ry;  // relative line positions; empty: uniform
};

// The assembled system of slab 1 as dense tables: the matrix completed from its upper band,
// and every load column.
struct Assembled {
    int n = 0, ncol = 0;
    std::vector<double> K, P;
    std::vector<int> centre_rows;   // equations whose diagonal is the rigid-body support
    std::vector<double> diag;       // every equation's diagonal as assembled
    double& k(int i, int j) { return K[std::size_t(j - 1) * n + (i - 1)]; }
    double& p(int i, int c) { return P[std::size_t(c - 1) * n + (i - 1)]; }
};

struct NodeEquations : public ContextTest {
    TempFolder tmp;
    rt::FArray<int, 800> maxv{};

    void SetUp() override {
        AINV = AINV_EXACT;
        scale_plate_table(ctx);
    }
    void TearDown() override {
        rt::close_delete(13);
        rt::close(8);
        slab.IRES = 0;
    }

    // Mesh, edge nodes and class matrices of a slab; loads cleared.
    void make_slab(const Grid& g) {
        rt::close_delete(13);
        slab.IRES = 0;
        PlateSlab s{g.nx, g.ny, g.lx, g.ly, g.iokr};
        s.rx = g.rx;
        s.ry = g.ry;
        make_plate(ctx, s);
        plate_element_stage(ctx);
        coverage();
    }
    void coverage() { maxv = load_coverage(ctx); }
    int ncol() const { return slab.NNS + 1 + joints.NEDGN(1); }

    Assembled assemble() {
        Assembled a;
        a.n = 6 * slab.NNS;
        a.ncol = ncol();
        a.K.assign(std::size_t(a.n) * a.n, 0.0);
        a.P.assign(std::size_t(a.n) * a.ncol, 0.0);
        a.diag.assign(std::size_t(a.n), 0.0);
        for (int k = 1; k <= slab.IUZ; ++k) {
            SETEQ(ctx, 1, k, maxv);
            const int e0 = 6 * (slab.IEQ(k) - 1);
            for (int i = 1; i <= 6; ++i) {
                for (int j = 1; j <= 138; ++j) {
                    if (KB(i, j) == 0.0) continue;
                    const int col = e0 + i + j - 1;
                    EXPECT_LE(col, a.n) << "coefficient past the last unknown";
                    if (col > a.n) continue;
                    a.k(e0 + i, col) = KB(i, j);
                    a.k(col, e0 + i) = KB(i, j);
                }
                for (int c = 1; c <= a.ncol; ++c) a.p(e0 + i, c) = PX(i, c);
                a.diag[std::size_t(e0 + i - 1)] = assembled_diagonal(i);
            }
            if (k == (slab.NN + 1) / 2)
                for (int d = 1; d <= 3; ++d) a.centre_rows.push_back(e0 + d);
        }
        return a;
    }
};

// Rigid-body fields w = 1, x, y with their slopes (second derivatives 0).
std::vector<double> rigid(RunContext& ctx, int mode) {
    SlabModel& slab = ctx.slab;
    std::vector<double> u(std::size_t(6 * slab.NNS), 0.0);
    for (int k = 1; k <= slab.NNS; ++k) {
        const double x = slab.XY(1, k), y = slab.XY(2, k);
        double* v = &u[std::size_t(6 * (k - 1))];
        v[0] = mode == 0 ? 1.0 : mode == 1 ? x : y;
        v[1] = mode == 1 ? 1.0 : 0.0;
        v[2] = mode == 2 ? 1.0 : 0.0;
    }
    return u;
}

const std::vector<Grid> kGrids = {
    {5, 5, 4.0, 4.0, 1, {}, {}},                                             // square cells, free edges
    {5, 4, 8.0, 3.0, 1, {}, {}},                                             // wide cells
    {4, 7, 2.0, 7.0, 0, {}, {}},                                             // tall cells, no edge conditions
    {7, 5, 6.0, 4.0, 1, {0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}, {0, 0.2, 0.5, 0.8, 1.0}},  // several classes
};

}  // namespace

// A rigid-body motion strains nothing: the assembled plate gives it no force in any equation
// but the three of the rigid-body support, where the 1.0 that replaced the assembled diagonal
// K leaves (1 - K) times the motion. This holds only if every coefficient sits in its place:
// class mapping, the coupling columns of the upper band, the diagonal-first shift and the
// removed DOFs.
TEST_F(NodeEquations, RigidBodyMotionLoadsOnlyTheCentreSupport) {
    for (const Grid& g : kGrids) {
        make_slab(g);
        Assembled a = assemble();
        double kmax = 0.0;
        for (double v : a.K) kmax = std::max(kmax, std::fabs(v));
        for (int mode = 0; mode < 3; ++mode) {
            const std::vector<double> u = rigid(ctx, mode);
            for (int i = 1; i <= a.n; ++i) {
                double f = 0.0;
                for (int j = 1; j <= a.n; ++j) f += a.k(i, j) * u[std::size_t(j - 1)];
                double expect = 0.0;
                for (int c : a.centre_rows)
                    if (c == i) expect = (1.0 - a.diag[std::size_t(i - 1)]) * u[std::size_t(i - 1)];
                ASSERT_NEAR(f, expect, 1e-10 * kmax) << g.nx << "x" << g.ny << " mode " << mode << " equation " << i;
            }
        }
    }
}

// Removed DOFs keep 1.0 on the diagonal and nothing else in their row, column and loads; the
// centre's w, w,x and w,y diagonals are exactly 1.0 with their couplings as assembled.
TEST_F(NodeEquations, RemovedDofsAndTheCentreRows) {
    make_slab({5, 5, 4.0, 4.0, 1, {}, {}});
    Assembled a = assemble();
    auto node = [&](int i, int j) { return (i - 1) * slab.NY + j; };
    struct Case {
        int node;
        std::set<int> removed;
    };
    const std::vector<Case> cases = {
        {node(1, 1), {4, 5, 6}},  // free corner
        {node(5, 5), {4, 5, 6}},
        {node(1, 3), {4}},        // x = 0: w,xx
        {node(5, 2), {4}},        // x = LX
        {node(3, 1), {6}},        // y = LY: w,yy
        {node(2, 5), {6}},        // y = 0
        {node(2, 2), {}},         // interior
        {node(3, 3), {}},         // centre
    };
    for (const Case& c : cases) {
        for (int d = 1; d <= 6; ++d) {
            const int e = 6 * (c.node - 1) + d;
            if (c.removed.count(d) == 0) {
                EXPECT_GT(a.diag[std::size_t(e - 1)], 0.0) << "node " << c.node << " dof " << d;
                continue;
            }
            for (int j = 1; j <= a.n; ++j) ASSERT_EQ(a.k(e, j), j == e ? 1.0 : 0.0) << "node " << c.node << " dof " << d;
            for (int col = 1; col <= a.ncol; ++col) ASSERT_EQ(a.p(e, col), 0.0) << "node " << c.node << " dof " << d;
        }
    }
    const int centre = node(3, 3);
    SETEQ(ctx, 1, centre, maxv);
    for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(KB(d, 1), 1.0);
        EXPECT_GT(assembled_diagonal(d), 1.0);
    }
    EXPECT_NE(KB(1, 4), 0.0);  // w to w,xx of the same node
    EXPECT_NE(KB(1, 7), 0.0);  // w to w of the next node
    EXPECT_EQ(KB(4, 1), assembled_diagonal(4));
}

// Each load column does the work of its load on a rigid-body motion: summed over the nodes,
// the w rows give the resultant and x*w + w,x (y*w + w,y) its first moment. Checked against
// integrals over the triangles for the unit pressures, the uniform and the rectangle load;
// an edge node's column is a single 1.0 on the w row of its mesh node.
TEST_F(NodeEquations, LoadColumnsCarryTheirResultantAndMoments) {
    for (const Grid& g : {kGrids[1], kGrids[3]}) {
        make_slab(g);
        loads.IDRUH = 0;
        loads.Q = 2.0, loads.Q0 = 0.5;
        loads.X1 = 0.3 * g.lx, loads.X2 = 0.8 * g.lx, loads.Y1 = 0.1 * g.ly, loads.Y2 = 0.6 * g.ly;
        Assembled a = assemble();
        const int nns = slab.NNS;
        // expected resultant and moments per column: unit pressure at node n is the hat shape
        std::vector<double> R(std::size_t(a.ncol + 1), 0.0), MX(R), MY(R);
        each_element(ctx, [&](int, int p, int q, int r) {
            const double A = triangle_area(ctx, p, q, r);
            const int v[3] = {p, q, r};
            for (int i = 0; i < 3; ++i) {
                const int n = v[i], m1 = v[(i + 1) % 3], m2 = v[(i + 2) % 3];
                const int c = 1 + slab.IEQ(n);
                R[c] += A / 3.0;
                MX[c] += A * (2 * slab.XY(1, n) + slab.XY(1, m1) + slab.XY(1, m2)) / 12.0;
                MY[c] += A * (2 * slab.XY(2, n) + slab.XY(2, m1) + slab.XY(2, m2)) / 12.0;
            }
            const double xc = (slab.XY(1, p) + slab.XY(1, q) + slab.XY(1, r)) / 3.0;
            const double yc = (slab.XY(2, p) + slab.XY(2, q) + slab.XY(2, r)) / 3.0;
            const bool in = loads.X1 <= xc && xc <= loads.X2 && loads.Y1 <= yc && yc <= loads.Y2;
            const double F = (in ? loads.Q : loads.Q0) * A;
            R[1] += F, MX[1] += F * xc, MY[1] += F * yc;
        });
        const std::vector<double> u0 = rigid(ctx, 0), ux = rigid(ctx, 1), uy = rigid(ctx, 2);
        for (int c = 1; c <= nns + 1; ++c) {
            double r = 0, mx = 0, my = 0;
            for (int e = 1; e <= a.n; ++e) {
                r += a.p(e, c) * u0[std::size_t(e - 1)];
                mx += a.p(e, c) * ux[std::size_t(e - 1)];
                my += a.p(e, c) * uy[std::size_t(e - 1)];
            }
            const double scale = std::fabs(R[c]) * std::max(g.lx, g.ly);
            EXPECT_NEAR(r, R[c], 1e-12 * std::fabs(R[c])) << "column " << c;
            EXPECT_NEAR(mx, MX[c], 1e-12 * scale) << "column " << c;
            EXPECT_NEAR(my, MY[c], 1e-12 * scale) << "column " << c;
        }
        for (int m = 1; m <= joints.NEDGN(1); ++m) {
            const int c = nns + 1 + m;
            for (int e = 1; e <= a.n; ++e)
                ASSERT_EQ(a.p(e, c), e == 6 * (joints.NODEDG(1, m) - 1) + 1 ? 1.0 : 0.0) << "edge node " << m;
        }
    }
}

// With IRES >= 1 the block row stays empty and only the external load column is built, the
// same to the bit as on the full path.
TEST_F(NodeEquations, ReusePathBuildsOnlyTheExternalLoad) {
    make_slab(kGrids[3]);
    loads.IDRUH = 0;
    loads.Q = loads.Q0 = 0.7;
    for (int k : {1, 3, 18, 20}) {
        slab.IRES = 0;
        SETEQ(ctx, 1, k, maxv);
        const rt::FArray<double, 6, lim::MXRHS_MAX> full = PX;
        slab.IRES = 1;
        SETEQ(ctx, 1, k, maxv);
        for (int j = 1; j <= 138; ++j)
            for (int i = 1; i <= 6; ++i) ASSERT_EQ(KB(i, j), 0.0);
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(PX(i, 1), full(i, 1)) << "node " << k << " row " << i;
            for (int c = 2; c <= lim::MXRHS_MAX; ++c) ASSERT_EQ(PX(i, c), 0.0);
        }
    }
}

// The external load column by load kind: a circle that covers every element wholly loads the
// plate like the uniform load; covered only in part (code 1) or with nodal forces (kind 1)
// nothing reaches the element pressure.
TEST_F(NodeEquations, ElementPressureByLoadKind) {
    make_slab(kGrids[0]);
    const double q = 0.35;
    loads.IDRUH = 0;
    loads.Q = loads.Q0 = q;
    std::vector<double> uniform;
    for (int k = 1; k <= slab.IUZ; ++k) {
        SETEQ(ctx, 1, k, maxv);
        for (int i = 1; i <= 6; ++i) uniform.push_back(PX(i, 1));
    }
    struct Case {
        int idruh, lflag;
        bool loaded;
    };
    for (const Case& c : {Case{2, 10, true}, Case{2, 1, false}, Case{1, 10, false}}) {
        clear_load_tables(ctx);
        loads.IDRUH = c.idruh;
        loads.INOD = 0;
        loads.NLOAD = 2;
        loads.CIRC(4, 1) = q;
        loads.CIRC(4, 2) = 5.0;  // an area load that covers no element
        for (int e = 1; e <= slab.NE; ++e) loads.LFLAG(e, 1) = c.lflag;
        coverage();
        std::size_t at = 0;
        for (int k = 1; k <= slab.IUZ; ++k) {
            SETEQ(ctx, 1, k, maxv);
            for (int i = 1; i <= 6; ++i, ++at)
                ASSERT_EQ(PX(i, 1), c.loaded ? uniform[at] : 0.0) << "kind " << c.idruh << " node " << k << " row " << i;
        }
    }
    rt::close(8);
    std::remove("fort.8");
}

// Nodal loads: forces QUZ on the w rows (not at the grid centre) or consistent nodal vectors PN
// on the DOFs a node keeps (only the second derivatives at the centre), each addition traced on
// unit 8 ("fort.8" when nothing else is open there). The rectangle load writes no trace.
TEST_F(NodeEquations, NodalLoadsAndTheirTrace) {
    make_slab(kGrids[0]);
    const int centre = (slab.NN + 1) / 2;
    loads.IDRUH = 1;
    loads.INOD = 0;
    for (int k = 1; k <= slab.IUZ; ++k) loads.QUZ(k) = 0.5 * k;
    for (int k = 1; k <= slab.IUZ; ++k) {
        SETEQ(ctx, 1, k, maxv);
        EXPECT_EQ(PX(1, 1), k == centre ? 0.0 : 0.5 * k);
    }
    rt::close(8);
    std::string text = file_text("fort.8");
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), " K =           1  PX(1,1) =  0.500000000000000     \r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), slab.IUZ - 1);
    EXPECT_EQ(text.find(" K =          13 "), std::string::npos);

    std::remove("fort.8");
    loads.INOD = 1;
    for (int k = 1; k <= slab.IUZ; ++k)
        for (int d = 1; d <= 6; ++d) loads.PN(d, k) = 10.0 * k + d;
    long lines = 0;
    for (int k = 1; k <= slab.IUZ; ++k) {
        SETEQ(ctx, 1, k, maxv);
        rt::FArray<int, 3> lcon;
        int lsum = 0;
        ULSYM(ctx, k, lcon, lsum);
        for (int d = 1; d <= 6; ++d) {
            const bool kept = LTEST(d, lcon, lsum) == 0 && (k != centre || d >= 4);
            EXPECT_EQ(PX(d, 1), kept ? 10.0 * k + d : 0.0) << "node " << k << " dof " << d;
            lines += kept;
        }
    }
    rt::close(8);
    text = file_text("fort.8");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), lines);

    std::remove("fort.8");
    loads.IDRUH = 0;
    for (int k = 1; k <= slab.IUZ; ++k) SETEQ(ctx, 1, k, maxv);
    rt::close(8);
    EXPECT_FALSE(std::ifstream("fort.8").good());
}
