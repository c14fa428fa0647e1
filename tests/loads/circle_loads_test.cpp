// Circular loads against an independent disc-triangle intersection (Green's theorem along the
// boundary of the intersection): every triangle's share, the totals and first moments of the
// vertex forces, the degenerate placements, and the trace file.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "loads/circle_loads.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

const double kPi = std::acos(-1.0);

// Green's theorem on a straight piece from (ax, ay) to (bx, by):
// area = 1/2 closed integral of (x dy - y dx), int x dA = 1/2 of x^2 dy, int y dA = -1/2 of y^2 dx.
void add_line(Moments& m, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    m.a += 0.5 * (ax * dy - ay * dx);
    m.mx += 0.5 * dy * (ax * ax + ax * dx + dx * dx / 3.0);
    m.my -= 0.5 * dx * (ay * ay + ay * dy + dy * dy / 3.0);
}

// The same along the circle counterclockwise from angle p0 to p1, in closed form.
void add_arc(Moments& m, double xc, double yc, double R, double p0, double p1) {
    auto area = [&](double p) { return 0.5 * (R * xc * std::sin(p) - R * yc * std::cos(p) + R * R * p); };
    auto mx = [&](double p) {
        const double s = std::sin(p);
        return 0.5 * (R * xc * xc * s + 2 * xc * R * R * (p / 2 + std::sin(2 * p) / 4) + R * R * R * (s - s * s * s / 3));
    };
    auto my = [&](double p) {
        const double c = std::cos(p);
        return 0.5 * (-R * yc * yc * c + 2 * yc * R * R * (p / 2 - std::sin(2 * p) / 4) + R * R * R * (-c + c * c * c / 3));
    };
    m.a += area(p1) - area(p0);
    m.mx += mx(p1) - mx(p0);
    m.my += my(p1) - my(p0);
}

// Exact intersection of the disc (xc, yc, R) with the counterclockwise triangle v: the edge
// pieces inside the disc and the arcs inside the triangle. An arc counts when its midpoint is
// strictly inside, the side of each edge taken as the centre's side plus the radius part, so
// that a sliver cut off by a tangent edge falls on the side where it lies.
Moments disc_triangle(double xc, double yc, double R, const double vx[3], const double vy[3]) {
    auto inside = [&](double phi) {
        const double ux = std::cos(phi), uy = std::sin(phi);
        for (int e = 0; e < 3; ++e) {
            const int f = (e + 1) % 3;
            const double ex = vx[f] - vx[e], ey = vy[f] - vy[e];
            const double side = (ex * (yc - vy[e]) - ey * (xc - vx[e])) + R * (ex * uy - ey * ux);
            if (!(side > 0)) return false;
        }
        return true;
    };
    Moments m;
    std::vector<double> ang;
    for (int e = 0; e < 3; ++e) {
        const int f = (e + 1) % 3;
        const double dx = vx[f] - vx[e], dy = vy[f] - vy[e];
        const double fx = vx[e] - xc, fy = vy[e] - yc;
        const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - R * R;
        const double disc = qb * qb - 4 * qa * qc;
        if (disc <= 0) continue;
        const double sq = std::sqrt(disc);
        const double t[2] = {(-qb - sq) / (2 * qa), (-qb + sq) / (2 * qa)};
        const double lo = std::max(t[0], 0.0), hi = std::min(t[1], 1.0);
        if (lo < hi) add_line(m, vx[e] + lo * dx, vy[e] + lo * dy, vx[e] + hi * dx, vy[e] + hi * dy);
        for (double tt : t)
            if (tt >= 0 && tt <= 1) ang.push_back(std::atan2(fy + tt * dy, fx + tt * dx));
    }
    if (ang.empty()) {
        // The circle inside the triangle, perhaps touching an edge, or not in it at all.
        bool in = false;
        for (double p : {0.3, 2.4, 4.5}) in = in || inside(p);
        if (in) add_arc(m, xc, yc, R, 0, 2 * kPi);
        return m;
    }
    std::sort(ang.begin(), ang.end());
    for (std::size_t i = 0; i < ang.size(); ++i) {
        const double p0 = ang[i], p1 = i + 1 < ang.size() ? ang[i + 1] : ang[0] + 2 * kPi;
        if (!(p1 > p0)) continue;
        const double mid = 0.5 * (p0 + p1);
        if (inside(mid)) add_arc(m, xc, yc, R, p0, p1);
    }
    return m;
}

struct Tri {
    int n[3];  // nodes counterclockwise
    double x[3], y[3];
};

// Every triangle of the mesh by element number, vertices counterclockwise.
std::vector<Tri> triangles(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    const int nel = 2 * (slab.NX - 1) * (slab.NY - 1);
    std::vector<Tri> t(std::size_t(nel + 1));
    each_star_triangle(ctx, [&](int k, int a, int b) {
        int e = 0;
        NUMB(ctx, k, a, b, e);
        Tri& tr = t[std::size_t(e)];
        const int nodes[3] = {k, a, b};
        for (int v = 0; v < 3; ++v) {
            tr.n[v] = nodes[v];
            tr.x[v] = slab.XY(1, nodes[v]);
            tr.y[v] = slab.XY(2, nodes[v]);
        }
    });
    return t;
}

struct Circle {
    double x, y, r, q;
};

void reset_loads(RunContext& ctx) {
    LoadTables& loads = ctx.loads;
    loads.QUZ.fill(0.0);
    loads.LFLAG.fill(0);
    loads.ELQ.fill(0.0);
    loads.CIRC.fill(0.0);
    loads.NLOAD = 0;
    loads.IDRUH = 2;
}

void distribute(RunContext& ctx, const std::vector<Circle>& cs, int inod) {
    LoadTables& loads = ctx.loads;
    reset_loads(ctx);
    loads.INOD = inod;
    loads.NLOAD = int(cs.size());
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const int il = int(i) + 1;
        loads.CIRC(1, il) = cs[i].x;
        loads.CIRC(2, il) = cs[i].y;
        loads.CIRC(3, il) = cs[i].r;
        loads.CIRC(4, il) = cs[i].q;
    }
    LOADN(ctx);
}

double tri_area(const Tri& t) {
    return 0.5 * ((t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.y[1] - t.y[0]) * (t.x[2] - t.x[0]));
}

// Share of circle il kept for element e: its resultant in ELQ plus, when wholly covered,
// the intensity times the triangle.
Moments wholly_covered(RunContext& ctx, const std::vector<Tri>& tris, int il, double q) {
    LoadTables& loads = ctx.loads;
    Moments m;
    for (std::size_t e = 1; e < tris.size(); ++e) {
        if (loads.LFLAG(int(e), il) != 10) continue;
        const Tri& t = tris[e];
        const double a = q * tri_area(t);
        m.a += a;
        m.mx += a * (t.x[0] + t.x[1] + t.x[2]) / 3;
        m.my += a * (t.y[0] + t.y[1] + t.y[2]) / 3;
    }
    return m;
}

// Checks one set of circles both ways: with INOD = 1 every element's resultant against the exact
// intersection, with INOD = 0 the vertex forces' totals and first moments. Returns false at a
// mismatch (reported with the given label).
bool check_circles(RunContext& ctx, const std::vector<Tri>& tris, const std::vector<Circle>& cs, const std::string& label) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    const double scale = 1.0 + slab.LX + slab.LY;
    double qarea = 0;
    for (const Circle& c : cs) qarea += std::fabs(c.q) * kPi * c.r * c.r;
    const double tol = 1e-9 * qarea, tolm = tol * scale;

    Moments total;
    distribute(ctx, cs, 1);
    bool ok = true;
    for (std::size_t e = 1; e < tris.size() && ok; ++e) {
        Moments want, got;
        got.a = loads.ELQ(int(e), 1);
        got.mx = loads.ELQ(int(e), 2);
        got.my = loads.ELQ(int(e), 3);
        for (std::size_t i = 0; i < cs.size(); ++i) {
            const Circle& c = cs[i];
            const Moments ex = disc_triangle(c.x, c.y, c.r, tris[e].x, tris[e].y);
            want.a += c.q * ex.a;
            want.mx += c.q * ex.mx;
            want.my += c.q * ex.my;
            if (loads.LFLAG(int(e), int(i) + 1) == 10) {
                const double a = c.q * tri_area(tris[e]);
                got.a += a;
                got.mx += a * (tris[e].x[0] + tris[e].x[1] + tris[e].x[2]) / 3;
                got.my += a * (tris[e].y[0] + tris[e].y[1] + tris[e].y[2]) / 3;
            }
        }
        total.a += want.a;
        total.mx += want.mx;
        total.my += want.my;
        EXPECT_NEAR(got.a, want.a, tol) << label << " element " << e;
        EXPECT_NEAR(got.mx, want.mx, tolm) << label << " element " << e;
        EXPECT_NEAR(got.my, want.my, tolm) << label << " element " << e;
        ok = std::fabs(got.a - want.a) <= tol && std::fabs(got.mx - want.mx) <= tolm &&
             std::fabs(got.my - want.my) <= tolm;
    }
    if (!ok) return false;

    distribute(ctx, cs, 0);
    Moments got;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const Moments w = wholly_covered(ctx, tris, int(i) + 1, cs[i].q);
        got.a += w.a;
        got.mx += w.mx;
        got.my += w.my;
    }
    add_nodal_forces(ctx, got);
    EXPECT_NEAR(got.a, total.a, tol) << label << " total";
    EXPECT_NEAR(got.mx, total.mx, tolm) << label << " x moment";
    EXPECT_NEAR(got.my, total.my, tolm) << label << " y moment";
    return std::fabs(got.a - total.a) <= tol && std::fabs(got.mx - total.mx) <= tolm &&
           std::fabs(got.my - total.my) <= tolm;
}

std::string describe(const Circle& c) {
    std::ostringstream s;
    s.precision(17);
    s << "circle (" << c.x << ", " << c.y << ") R " << c.r;
    return s.str();
}

class CircleLoads : public ContextTest {
protected:
    void SetUp() override {
        // Cells of 0.75 by 0.5: exact node coordinates, unequal legs.
        make_grid(ctx, 5, 5, 3.0, 2.0);
        tris_ = triangles(ctx);
    }
    void TearDown() override {
        rt::close(8);
        rt::close(4);
    }
    TempFolder tmp_;
    std::vector<Tri> tris_;
};

}  // namespace

// Random circles, half of them on a coarse lattice of centres and radii so that centres fall on
// nodes, grid lines and diagonals and vertices fall on circles.
TEST_F(CircleLoads, EveryTriangleTakesItsExactShareOfRandomCircles) {
    std::mt19937_64 rng(20240611);
    // radii spread evenly on a log scale: small circles near vertices are the hard cases
    std::uniform_real_distribution<double> ux(-0.6, 3.6), uy(-0.6, 2.6), ulogr(std::log(0.02), std::log(1.6)),
        uq(0.5, 2.0);
    std::uniform_int_distribution<int> lx(-5, 29), ly(-5, 21), lr(1, 12);
    for (int n = 0; n < 2000; ++n) {
        Circle c;
        if (n % 2 == 0) {
            c = {ux(rng), uy(rng), std::exp(ulogr(rng)), uq(rng)};
        } else {
            c = {0.125 * lx(rng), 0.125 * ly(rng), 0.125 * lr(rng), uq(rng)};
        }
        if (!check_circles(ctx, tris_, {c}, describe(c))) break;
    }
}

TEST_F(CircleLoads, DegeneratePlacements) {
    const double half_diag = std::sqrt(0.375 * 0.375 + 0.25 * 0.25);
    struct Case {
        const char* name;
        Circle c;
    } cases[] = {
        {"centre on a node, radius half a cell height", {0.75, 1.0, 0.25, 1.0}},
        {"centre on a node, neighbours above and below on the circle", {1.5, 1.0, 0.5, 1.0}},
        {"centre on a node, neighbours left and right on the circle", {1.5, 1.0, 0.75, 1.0}},
        {"centre on a vertical grid line between nodes", {1.5, 0.75, 0.3, 1.0}},
        {"centre on a horizontal grid line between nodes", {1.125, 1.0, 0.2, 1.0}},
        {"centre on a diagonal", {1.125, 1.25, 0.2, 1.0}},
        {"centre on a diagonal, four vertices on the circle", {1.125, 1.25, half_diag, 1.0}},
        {"centre on a slab edge", {1.5, 0.0, 0.3, 1.0}},
        {"centre on a slab corner", {3.0, 2.0, 0.6, 1.0}},
        {"circle overhanging a corner", {-0.2, -0.1, 0.6, 1.0}},
        {"tangent to a grid line from inside a cell", {1.0, 1.2, 0.2, 1.0}},
        {"near a vertex outside, up right", {0.84, 1.09, 0.12, 1.0}},
        {"near a vertex outside, up left", {0.66, 1.09, 0.12, 1.0}},
        {"near a vertex outside, down right", {0.84, 0.91, 0.12, 1.0}},
        {"near a vertex outside, down left", {0.66, 0.91, 0.12, 1.0}},
        {"self-weight", {1.5, 1.0, 2.0, 0.25}},
        {"negative intensity", {2.0, 0.6, 0.7, -1.5}},
    };
    for (const Case& c : cases) check_circles(ctx, tris_, {c.c}, c.name);
}

TEST_F(CircleLoads, SelfWeightCoversEveryTriangleWholly) {
    distribute(ctx, {{1.5, 1.0, 1.81, 0.25}}, 0);
    for (std::size_t e = 1; e < tris_.size(); ++e) EXPECT_EQ(loads.LFLAG(int(e), 1), 10) << e;
    for (int k = 1; k <= slab.IUZ; ++k) EXPECT_EQ(loads.QUZ(k), 0.0) << k;
}

// A small circle at a triangle's centroid: that triangle carries the whole disc in equal thirds,
// every other triangle is marked examined without a load, and the walk stops there.
TEST_F(CircleLoads, CircleInsideOneTriangle) {
    const Tri& t = tris_[7];
    const double cx = (t.x[0] + t.x[1] + t.x[2]) / 3, cy = (t.y[0] + t.y[1] + t.y[2]) / 3;
    const double R = 0.05, Q = 3.0;
    distribute(ctx, {{cx, cy, R, Q}}, 0);
    for (std::size_t e = 1; e < tris_.size(); ++e) EXPECT_EQ(loads.LFLAG(int(e), 1), 1) << e;
    const double third = kPi * R * R * Q / 3;
    for (int k = 1; k <= slab.IUZ; ++k) {
        const bool vertex = k == t.n[0] || k == t.n[1] || k == t.n[2];
        EXPECT_NEAR(loads.QUZ(k), vertex ? third : 0.0, 1e-14) << k;
    }
    rt::close(8);
    const std::string trace = file_text("load.dat");
    EXPECT_NE(trace.find("ITRX=3"), std::string::npos);
    // only the triangles before it in the walk were looked at
    std::size_t looked = 0;
    for (std::size_t at = trace.find("vrcholy"); at != std::string::npos; at = trace.find("vrcholy", at + 1)) ++looked;
    EXPECT_LT(looked, tris_.size() - 1);
}

// Circles add up; each keeps its own column of coverage codes.
TEST_F(CircleLoads, SeveralCirclesAddUp) {
    const std::vector<Circle> cs = {{1.1, 0.7, 0.6, 1.0}, {1.3, 0.9, 0.4, 2.0}, {1.5, 1.0, 2.5, 0.1}};
    check_circles(ctx, tris_, cs, "three circles");
    distribute(ctx, cs, 0);
    int wholly1 = 0, wholly3 = 0;
    for (std::size_t e = 1; e < tris_.size(); ++e) {
        wholly1 += loads.LFLAG(int(e), 1) == 10;
        wholly3 += loads.LFLAG(int(e), 3) == 10;
    }
    EXPECT_GT(wholly1, 0);
    EXPECT_LT(wholly1, int(tris_.size()) - 1);
    EXPECT_EQ(wholly3, int(tris_.size()) - 1);
}

TEST_F(CircleLoads, ElementResultantsLeaveNodalForcesAlone) {
    distribute(ctx, {{1.2, 0.8, 0.5, 1.0}}, 1);
    for (int k = 1; k <= slab.IUZ; ++k) EXPECT_EQ(loads.QUZ(k), 0.0);
    rt::close(8);
    const std::string trace = file_text("load.dat");
    EXPECT_NE(trace.find("vrcholy"), std::string::npos);
    EXPECT_EQ(trace.find("RESULTANT LOAD"), std::string::npos);
    EXPECT_EQ(trace.find("VRCHOLY"), std::string::npos);
}

TEST_F(CircleLoads, NoCirclesWriteNothing) {
    distribute(ctx, {}, 0);
    rt::close(8);
    EXPECT_EQ(file_text("load.dat"), "");
}

// The trace of a circle at the centroid of the first triangle of a 3 by 3 grid, carrying a
// unit load: a third at each of its vertices.
TEST_F(CircleLoads, TraceLines) {
    make_grid(ctx, 3, 3, 2.0, 2.0);
    const double R = 0.1;
    distribute(ctx, {{1.0 / 3, 5.0 / 3, R, 1.0 / (kPi * R * R)}}, 0);
    rt::close(8);
    const std::vector<std::string> lines = file_lines("load.dat");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], " IUZ =            9");
    EXPECT_EQ(lines[1], " vrcholy JU,L,K:           1           2           4");
    auto at = std::find(lines.begin(), lines.end(), "     VRCHOLY c.     1  sourad.    0.00000   2.00000");
    ASSERT_NE(at, lines.end());
    ASSERT_LT(at + 3, lines.end());
    EXPECT_EQ(at[1], "     VRCHOLY c.     2  sourad.    0.00000   1.00000");
    EXPECT_EQ(at[2], "     VRCHOLY c.     4  sourad.    1.00000   2.00000");
    EXPECT_EQ(at[3], "     Q1,Q2,Q3 ...   0.333333D+00   0.333333D+00   0.333333D+00");

    auto res = std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind(" RESULTANT LOAD = ", 0) == 0; });
    ASSERT_NE(res, lines.end());
    EXPECT_EQ(res[-1], " LOADING NO.            1");
    const char* table[] = {
        "        1      3        0.333333D+00   0.000000D+00", "        2      2        0.333333D+00   0.333333D+00",
        "        4      6        0.333333D+00   0.000000D+00", "        5      5        0.000000D+00   0.000000D+00",
        "        7      9        0.000000D+00   0.000000D+00", "        8      8        0.000000D+00   0.000000D+00",
    };
    ASSERT_EQ(lines.end() - res, 7);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(res[1 + i], table[i]);
}
