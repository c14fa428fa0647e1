// Element resultants to nodal loads: a point force at a vertex, work equivalence with the
// element's fields (total force, both first moments, and a quartic field), the small-force
// threshold, the reset of INOD and the control print.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "loads/element_resultants.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "mesh/plate_triangle.hpp"
#include "model/slab_model.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

struct Term {
    int p, q;
    double c;
};
// A quartic field, held by the element exactly.
const std::vector<Term> kQuartic = {{0, 0, 0.3},   {1, 0, 0.2},   {0, 1, -0.4},  {2, 0, 0.1},
                                    {1, 1, -0.25}, {0, 2, 0.05},  {3, 0, 0.02},  {2, 1, -0.03},
                                    {0, 3, 0.01},  {4, 0, 0.004}, {2, 2, -0.002}, {1, 3, 0.003}};

// d^(i+j) w / dx^i dy^j at (x, y).
double deriv(const std::vector<Term>& w, int i, int j, double x, double y) {
    double s = 0;
    for (const Term& t : w) {
        if (t.p < i || t.q < j) continue;
        double c = t.c;
        for (int k = 0; k < i; ++k) c *= t.p - k;
        for (int k = 0; k < j; ++k) c *= t.q - k;
        s += c * std::pow(x, t.p - i) * std::pow(y, t.q - j);
    }
    return s;
}

// Triangles of the mesh: element number and its three nodes.
struct Tri {
    int e;
    int n[3];
};

struct Resultants : public ContextTest {
    std::vector<Tri> tris;
    void SetUp() override {
        slab.E = 3.0e4;
        slab.NU = 0.15;
        slab.H = 0.2;
        make_grid(ctx, 5, 4, 6.0, 3.0, {0, 0.2, 0.5, 0.7, 1}, {0, 0.4, 0.6, 1});
        AINV = AINV_EXACT;
        scale_plate_table(ctx);
        plate_integral_tables(ctx);
        clear_load_tables(ctx);
        each_element(ctx, [this](int e, int k, int a, int b) { tris.push_back({e, {k, a, b}}); });
        slab.INEROV = 0;
    }
    void TearDown() override { slab.IPRINT = 0; }
    void put(int e, double F, double xc, double yc) {
        loads.ELQ(e, 1) = F;
        loads.ELQ(e, 2) = F * xc;
        loads.ELQ(e, 3) = F * yc;
    }
};

}  // namespace

TEST_F(Resultants, ForceAtAVertexLoadsOnlyThatNodesDeflection) {
    for (const Tri& t : {tris[0], tris[7], tris[tris.size() - 1]})
        for (int v = 0; v < 3; ++v) {
            clear_load_tables(ctx);
            loads.INOD = 1;
            const int node = t.n[v];
            put(t.e, 2.5, slab.XY(1, node), slab.XY(2, node));
            NOADL(ctx, MEXP);
            for (int k = 1; k <= slab.IUZ; ++k)
                for (int d = 1; d <= 6; ++d)
                    EXPECT_NEAR(loads.PN(d, k), (k == node && d == 1) ? 2.5 : 0.0, 1e-12)
                        << "element " << t.e << " node " << k << " dof " << d;
            EXPECT_EQ(loads.INOD, 1);
        }
}

// The nodal loads do the same work as the point forces on every field the elements hold:
// total force and first moments (linear fields) and a quartic. They add to what PN holds.
TEST_F(Resultants, NodalLoadsAreWorkEquivalentToThePointForces) {
    loads.INOD = 1;
    for (int k = 1; k <= slab.IUZ; ++k)
        for (int d = 1; d <= 6; ++d) loads.PN(d, k) = 0.01 * d + 0.001 * k;
    const rt::FArray<double, 6, 441> before = loads.PN;
    double total = 0, mx = 0, my = 0, work = 0;
    double s = 0.3;
    for (std::size_t i = 0; i < tris.size(); i += 2) {
        const Tri& t = tris[i];
        // a point inside the triangle from positive barycentric weights
        double b[3];
        for (double& x : b) x = 0.1 + (s = std::fmod(s * 3.7 + 0.41, 1.0));
        const double bs = b[0] + b[1] + b[2];
        double xc = 0, yc = 0;
        for (int v = 0; v < 3; ++v) {
            xc += b[v] / bs * slab.XY(1, t.n[v]);
            yc += b[v] / bs * slab.XY(2, t.n[v]);
        }
        const double F = (i % 4 == 0 ? 1.0 : -0.5) * (1 + i);
        put(t.e, F, xc, yc);
        total += F;
        mx += F * xc;
        my += F * yc;
        work += F * deriv(kQuartic, 0, 0, xc, yc);
    }
    NOADL(ctx, MEXP);
    double sum = 0, sx = 0, sy = 0, w = 0;
    const int dd[6][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}};
    for (int k = 1; k <= slab.IUZ; ++k) {
        double p[7];
        for (int d = 1; d <= 6; ++d) p[d] = loads.PN(d, k) - before(d, k);
        const double x = slab.XY(1, k), y = slab.XY(2, k);
        sum += p[1];
        sx += x * p[1] + p[2];
        sy += y * p[1] + p[3];
        for (int d = 1; d <= 6; ++d) w += p[d] * deriv(kQuartic, dd[d - 1][0], dd[d - 1][1], x, y);
    }
    EXPECT_NEAR(sum, total, 1e-11 * std::fabs(total) + 1e-11);
    EXPECT_NEAR(sx, mx, 1e-11 * std::fabs(mx) + 1e-11);
    EXPECT_NEAR(sy, my, 1e-11 * std::fabs(my) + 1e-11);
    EXPECT_NEAR(w, work, 1e-10 * std::fabs(work) + 1e-11);
    EXPECT_EQ(loads.INOD, 1);
}

TEST_F(Resultants, ForcesBelowTheThresholdCountForNothing) {
    loads.INOD = 2;
    put(tris[3].e, 0.99e-8, slab.XY(1, tris[3].n[0]), slab.XY(2, tris[3].n[0]));
    put(tris[5].e, -0.99e-8, slab.XY(1, tris[5].n[1]), slab.XY(2, tris[5].n[1]));
    loads.PN(1, 1) = 4.0;
    NOADL(ctx, MEXP);
    for (int k = 1; k <= slab.IUZ; ++k)
        for (int d = 1; d <= 6; ++d) EXPECT_EQ(loads.PN(d, k), (k == 1 && d == 1) ? 4.0 : 0.0);
    EXPECT_EQ(loads.INOD, 0);

    // at the threshold an element does count
    loads.INOD = 2;
    put(tris[3].e, 1.0e-8, slab.XY(1, tris[3].n[0]), slab.XY(2, tris[3].n[0]));
    NOADL(ctx, MEXP);
    EXPECT_EQ(loads.INOD, 2);
    EXPECT_NEAR(loads.PN(1, tris[3].n[0]), (tris[3].n[0] == 1 ? 4.0 : 0.0) + 1.0e-8, 1e-20);
}

// The control print shows INOD as it was on entry, then all 6 x 441 components, ten to a line.
TEST_F(Resultants, ControlPrintShowsINODBeforeTheResetAndTheWholeTable) {
    TempFolder tmp;
    rt::open(4, "report.txt");
    slab.IPRINT = 1;
    loads.INOD = 3;
    loads.PN(1, 1) = 1.5;
    NOADL(ctx, MEXP);
    EXPECT_EQ(loads.INOD, 0);
    rt::close(4);
    std::ifstream f("report.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u + 265u);  // 2646 values, ten to a line
    EXPECT_EQ(lines[0], "      3\r");
    EXPECT_EQ(lines[1].substr(0, 24), "    0.150D+01  0.000D+00");
    EXPECT_EQ(lines[1].size(), 2u + 10u * 11u + 1u);
    EXPECT_EQ(lines[265].size(), 2u + 6u * 11u + 1u);
}
