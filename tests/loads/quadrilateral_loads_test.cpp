// Quadrilateral loads against an independent polygon clip (the quadrilateral clipped by each
// triangle, integrated by the shoelace formulas): every triangle's share, the totals and first
// moments of the vertex forces, corners on edges and nodes, clockwise corners, the rejection
// of non-convex quadrilaterals.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "loads/quadrilateral_loads.hpp"
#include "model/slab_model.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

// Plain point shared by the clip, the shoelace sums and the quadrilateral corners.
struct Pt {
    double x, y;
};

// Area and first moments of a simple polygon (counterclockwise positive).
Moments shoelace(const std::vector<Pt>& p) {
    // Sums over the fan of triangles (origin, a, b): c is twice each one's signed area and (a + b)
    // / 3 its centroid, so the moments gather c/2 times that. Unit square (0,0),(1,0),(1,1),(0,1)
    // gives c = 0, 1, 1, 0, so area 1 and mx = 2/6 + 1/6 = 0.5. An empty polygon gives zeros, a
    // clockwise one negatives.
    Moments m;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        const double c = a.x * b.y - b.x * a.y;
        m.a += c / 2;
        m.mx += (a.x + b.x) * c / 6;
        m.my += (a.y + b.y) * c / 6;
    }
    return m;
}

// Its sign gives the orientation, which counterclockwise() uses to decide whether to flip.
double signed_area(const std::vector<Pt>& p) { return shoelace(p).a; }

// The polygon p (counterclockwise) clipped by the counterclockwise triangle t.
std::vector<Pt> clip(std::vector<Pt> p, const Pt t[3]) {
    // Clips against the half plane of each triangle edge in turn, t taken as counterclockwise so
    // that the inside is to the left. Once nothing is left, the remaining edges are skipped.
    for (int e = 0; e < 3 && !p.empty(); ++e) {
        const Pt a = t[e], b = t[(e + 1) % 3];
        // Positive for q left of the directed edge a to b, zero on its line.
        auto side = [&](const Pt& q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
        std::vector<Pt> out;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Pt& c = p[i];
            const Pt& d = p[(i + 1) % p.size()];
            const double sc = side(c), sd = side(d);
            // Points on the edge line (sc == 0) are kept, and a crossing is added only when the
            // signs strictly differ, so a corner lying on the line is not doubled.
            if (sc >= 0) out.push_back(c);
            if ((sc > 0 && sd < 0) || (sc < 0 && sd > 0)) {
                // sc and sd have opposite signs, so u lies strictly between 0 and 1; for sc = 2
                // and sd = -1, u = 2/3.
                const double u = sc / (sc - sd);
                out.push_back({c.x + u * (d.x - c.x), c.y + u * (d.y - c.y)});
            }
        }
        p.swap(out);
    }
    return p;
}

// Element's node numbers and vertex coordinates, kept in the order triangles() gets them.
struct Tri {
    int n[3];
    Pt v[3];
};

std::vector<Tri> triangles(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    // One slot more than the element count so that the index is the element number from NUMB; slot
    // 0 stays unused. The 5 by 5 grid gives 2 * 4 * 4 + 1 = 33 slots.
    std::vector<Tri> t(std::size_t(2 * (slab.NX - 1) * (slab.NY - 1) + 1));
    each_star_triangle(ctx, [&](int k, int a, int b) {
        int e = 0;
        NUMB(ctx, k, a, b, e);
        const int nodes[3] = {k, a, b};
        for (int v = 0; v < 3; ++v) {
            t[std::size_t(e)].n[v] = nodes[v];
            t[std::size_t(e)].v[v] = {slab.XY(1, nodes[v]), slab.XY(2, nodes[v])};
        }
    });
    return t;
}

struct Quad {
    Pt c[4];
    double q;
};

// Each call clears the coverage codes, resultants and vertex forces first, so tests can call it
// repeatedly. Load i goes to column i + 1 of XQ, YQ and QQ, and IDRUH is set to 4 before LOADOB
// runs.
void distribute(RunContext& ctx, const std::vector<Quad>& qs, int inod) {
    LoadTables& loads = ctx.loads;
    loads.QUZ.fill(0.0);
    loads.LFLAG.fill(0);
    loads.ELQ.fill(0.0);
    loads.CIRC.fill(0.0);
    loads.IDRUH = 4;
    loads.INOD = inod;
    loads.NLOAD = int(qs.size());
    for (std::size_t i = 0; i < qs.size(); ++i) {
        for (int n = 0; n < 4; ++n) {
            loads.XQ(n + 1, int(i) + 1) = qs[i].c[n].x;
            loads.YQ(n + 1, int(i) + 1) = qs[i].c[n].y;
        }
        loads.QQ(int(i) + 1) = qs[i].q;
    }
    LOADOB(ctx);
}

// Intensity times the whole triangle's area and first moments; it stands for a triangle coded 10,
// whose share is not held in ELQ.
Moments triangle_moments(const Tri& t, double q) {
    Moments m = shoelace({t.v[0], t.v[1], t.v[2]});
    m.a *= q;
    m.mx *= q;
    m.my *= q;
    return m;
}

// Swapping corners 2 and 4 keeps corner 1 and reverses the direction of travel, so the clip always
// receives a counterclockwise polygon.
std::vector<Pt> counterclockwise(const Quad& q) {
    std::vector<Pt> p(q.c, q.c + 4);
    if (signed_area(p) < 0) std::swap(p[1], p[3]);
    return p;
}

// Every element's share (its resultant, or the intensity over the whole triangle when wholly
// covered) against the clip, with INOD = 1; the totals and moments of the vertex forces with
// INOD = 0. False at a mismatch.
bool check_quads(RunContext& ctx, const std::vector<Tri>& tris, const std::vector<Quad>& qs, const std::string& label) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    double qarea = 0;
    for (const Quad& q : qs) qarea += std::fabs(q.q * signed_area(counterclockwise(q)));
    // The tolerance scales with the total absolute load, and the 1e-14 floor keeps it above zero.
    // Moments get an extra factor of 1 + LX + LY as a bound on the lever arm. A unit square with q
    // = 2 on the 3 by 2 slab gives tol of about 2e-9 and tolm six times that.
    const double tol = 1e-9 * qarea + 1e-14, tolm = tol * (1.0 + slab.LX + slab.LY);

    // First pass: with INOD = 1, each element's partial share stays in ELQ as a resultant and its
    // moments.
    distribute(ctx, qs, 1);
    Moments total;
    for (std::size_t e = 1; e < tris.size(); ++e) {
        Moments want, got;
        got.a = loads.ELQ(int(e), 1);
        got.mx = loads.ELQ(int(e), 2);
        got.my = loads.ELQ(int(e), 3);
        for (std::size_t i = 0; i < qs.size(); ++i) {
            const Moments ex = shoelace(clip(counterclockwise(qs[i]), tris[e].v));
            want.a += qs[i].q * ex.a;
            want.mx += qs[i].q * ex.mx;
            want.my += qs[i].q * ex.my;
            // Code 10 marks a wholly covered triangle. Its share is not in ELQ, so the full
            // triangle is added before the comparison.
            if (loads.LFLAG(int(e), int(i) + 1) == 10) {
                const Moments w = triangle_moments(tris[e], qs[i].q);
                got.a += w.a;
                got.mx += w.mx;
                got.my += w.my;
            }
        }
        // Exact totals over all elements, the reference for the vertex-force pass.
        total.a += want.a;
        total.mx += want.mx;
        total.my += want.my;
        const bool ok = std::fabs(got.a - want.a) <= tol && std::fabs(got.mx - want.mx) <= tolm &&
                        std::fabs(got.my - want.my) <= tolm;
        EXPECT_TRUE(ok) << label << " element " << e << ": load " << got.a << " moments " << got.mx << ", "
                        << got.my << " instead of " << want.a << ", " << want.mx << ", " << want.my;
        // Stops at the first mismatching element so that one bad placement reports once.
        if (!ok) return false;
    }

    // Second pass: with INOD = 0, partial shares become vertex forces. Wholly covered triangles
    // are summed here, and add_nodal_forces adds the vertex forces to the same sums.
    distribute(ctx, qs, 0);
    Moments got;
    for (std::size_t e = 1; e < tris.size(); ++e) {
        for (std::size_t i = 0; i < qs.size(); ++i) {
            if (loads.LFLAG(int(e), int(i) + 1) != 10) continue;
            const Moments w = triangle_moments(tris[e], qs[i].q);
            got.a += w.a;
            got.mx += w.mx;
            got.my += w.my;
        }
    }
    add_nodal_forces(ctx, got);
    const bool ok = std::fabs(got.a - total.a) <= tol && std::fabs(got.mx - total.mx) <= tolm &&
                    std::fabs(got.my - total.my) <= tolm;
    EXPECT_TRUE(ok) << label << ": vertex forces " << got.a << " moments " << got.mx << ", " << got.my
                    << " instead of " << total.a << ", " << total.mx << ", " << total.my;
    return ok;
}

std::string describe(const Quad& q) {
    std::ostringstream s;
    // Seventeen digits print each coordinate exactly, so a failing case can be rerun as printed.
    s.precision(17);
    s << "quadrilateral";
    for (const Pt& p : q.c) s << " (" << p.x << ", " << p.y << ")";
    return s.str();
}

// Corners in counterclockwise order whenever x1 < x2 and y1 < y2.
Quad rect(double x1, double y1, double x2, double y2, double q) { return {{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, q}; }

// Same swap as counterclockwise(); it gives the opposite orientation of any quadrilateral.
Quad reversed(Quad q) {
    std::swap(q.c[1], q.c[3]);
    return q;
}

bool strictly_convex(const Quad& q) {
    int left = 0, right = 0;
    for (int n = 0; n < 4; ++n) {
        const Pt& p = q.c[(n + 3) % 4];
        const Pt& c = q.c[n];
        const Pt& d = q.c[(n + 1) % 4];
        // Cross product of the incoming and outgoing sides at corner n. A zero, as at a corner in
        // line with its neighbours, counts on neither side, so such a quadrilateral fails.
        const double t = (c.x - p.x) * (d.y - c.y) - (c.y - p.y) * (d.x - c.x);
        left += t > 0;
        right += t < 0;
    }
    // All four turns must share one strict sign; a bow tie mixes them.
    return left == 4 || right == 4;
}

class QuadrilateralLoads : public ContextTest {
protected:
    void SetUp() override {
        make_grid(ctx, 5, 5, 3.0, 2.0);  // cells of 0.75 by 0.5
        tris_ = triangles(ctx);
    }
    // Unit 4 receives the control print, read back as fort.4.
    void TearDown() override { rt::close(4); }
    TempFolder tmp_;
    std::vector<Tri> tris_;
};

// Runs a distribution that must fail and returns the failure's message.
std::string message_of(RunContext& ctx, const std::vector<Quad>& qs) {
    return failure_of([&] { distribute(ctx, qs, 0); }).what();
}

}  // namespace

TEST(Quadrilateral, SideLinesHaveTheUnitNormalOnTheRight) {
    struct Case {
        double x1, y1, x2, y2, px, py, dist;
    } cases[] = {
        {0, 0, 1, 0, 0.5, -1, 1},     // right of +x is -y
        {0, 0, 0, 2, 3, 1, 3},        // right of +y is +x
        {1, 1, 3, 3, 3, 1, std::sqrt(2.0)},
        {3, 3, 1, 1, 3, 1, -std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        double C[3];
        // C arrives as the unit normal and offset, so C[0] x + C[1] y + C[2] is the signed
        // distance, positive on the right. The coordinates are passed as x1, x2, y1, y2.
        SMKOS(C, c.x1, c.x2, c.y1, c.y2);
        EXPECT_NEAR(C[0] * C[0] + C[1] * C[1], 1.0, 1e-15);
        EXPECT_NEAR(C[0] * c.x1 + C[1] * c.y1 + C[2], 0.0, 1e-15);
        EXPECT_NEAR(C[0] * c.px + C[1] * c.py + C[2], c.dist, 1e-15);
    }
}

// Random convex quadrilaterals (corners on ellipses), half of them with corners on a lattice
// finer than the mesh, so that corners fall on nodes, grid lines and diagonals and sides run
// along edges; every other one given clockwise.
TEST_F(QuadrilateralLoads, EveryTriangleTakesItsExactShareOfRandomQuadrilaterals) {
    const double kPi = std::acos(-1.0);
    // A fixed seed replays the same quadrilaterals on every run.
    std::mt19937_64 rng(7031);
    std::uniform_real_distribution<double> ux(-0.5, 3.5), uy(-0.5, 2.5), ua(std::log(0.03), std::log(2.0)),
        uphi(0, 2 * kPi), uq(0.5, 2.0);
    int done = 0;
    for (int n = 0; done < 1500 && n < 10000; ++n) {
        const double cx = ux(rng), cy = uy(rng), a = std::exp(ua(rng)), b = std::exp(ua(rng)), rot = uphi(rng);
        double ang[4];
        for (double& t : ang) t = uphi(rng);
        // Sorted angles walk the ellipse in order, so the corners form a convex quadrilateral
        // until rounding may spoil it.
        std::sort(ang, ang + 4);
        Quad q;
        q.q = uq(rng);
        for (int k = 0; k < 4; ++k) {
            const double ex = a * std::cos(ang[k]), ey = b * std::sin(ang[k]);
            double x = cx + ex * std::cos(rot) - ey * std::sin(rot);
            double y = cy + ex * std::sin(rot) + ey * std::cos(rot);
            if (n % 2 == 1) {
                // A 0.125 lattice holds every node (cells are 6 by 4 steps) and every
                // cell-diagonal midpoint such as (0.375, 0.25). Rounding can collapse corners or
                // make them collinear.
                x = 0.125 * std::round(x / 0.125);
                y = 0.125 * std::round(y / 0.125);
            }
            q.c[k] = {x, y};
        }
        // Rejected shapes do not count toward the 1500, and the limit of 10000 tries keeps the
        // loop finite.
        if (!strictly_convex(q)) continue;
        // n % 4 of 2 or 3 reverses, so both random and lattice quadrilaterals appear in both
        // orientations.
        if (n % 4 >= 2) q = reversed(q);
        ++done;
        if (!check_quads(ctx, tris_, {q}, describe(q))) break;
    }
    EXPECT_EQ(done, 1500);
}

TEST_F(QuadrilateralLoads, DegeneratePlacements) {
    struct Case {
        const char* name;
        Quad q;
    } cases[] = {
        {"corner on a diagonal", {{{1.125, 1.25}, {2.0, 0.8}, {2.4, 1.7}, {1.3, 1.9}}, 1.0}},
        {"corners on nodes", {{{0.75, 0.5}, {2.25, 1.0}, {1.5, 1.5}, {0.75, 1.5}}, 1.0}},
        {"corner on a vertical grid line", {{{1.5, 0.8}, {2.6, 0.3}, {2.7, 1.4}, {1.9, 1.6}}, 1.0}},
        {"triangle vertex on a side", {{{0.3, 0.2}, {1.2, 0.8}, {0.9, 1.4}, {0.2, 0.9}}, 1.0}},
        {"side along a diagonal, in part", {{{0.75, 1.0}, {1.125, 1.25}, {1.0, 1.7}, {0.5, 1.3}}, 1.0}},
        {"rectangle cutting through cells", rect(0.4, 0.3, 2.6, 1.2, 2.0)},
        {"rectangle with two sides on grid lines", rect(0.75, 0.3, 2.25, 1.2, 1.0)},
        {"corner in line with its neighbours", {{{0.3, 0.3}, {1.3, 0.3}, {2.3, 0.3}, {1.1, 1.6}}, 1.0}},
        {"overhanging the slab", {{{-0.5, -0.4}, {1.0, -0.2}, {1.2, 0.9}, {-0.3, 1.1}}, 1.0}},
        {"whole slab", rect(0.0, 0.0, 3.0, 2.0, 1.0)},
        {"larger than the slab", rect(-1.0, -1.0, 4.0, 3.0, 1.0)},
        {"negative intensity", {{{0.2, 0.1}, {2.9, 0.4}, {2.5, 1.8}, {0.4, 1.5}}, -0.5}},
    };
    // Each placement is checked as written and again in the opposite orientation.
    for (const Case& c : cases) {
        check_quads(ctx, tris_, {c.q}, c.name);
        check_quads(ctx, tris_, {reversed(c.q)}, std::string(c.name) + ", clockwise");
    }
}

// A rectangle on grid lines: the triangles inside are wholly covered, those outside get
// nothing though they touch it, and no vertex force arises.
TEST_F(QuadrilateralLoads, RectangleOnGridLinesCoversWholeTriangles) {
    const Quad q = rect(0.75, 0.5, 2.25, 1.5, 3.0);
    for (const Quad& qq : {q, reversed(q)}) {
        distribute(ctx, {qq}, 0);
        double covered = 0;
        for (std::size_t e = 1; e < tris_.size(); ++e) {
            const Tri& t = tris_[e];
            const double cx = (t.v[0].x + t.v[1].x + t.v[2].x) / 3, cy = (t.v[0].y + t.v[1].y + t.v[2].y) / 3;
            // The centroid decides the side, because triangles just outside share whole edges with
            // the rectangle.
            const bool inside = cx > 0.75 && cx < 2.25 && cy > 0.5 && cy < 1.5;
            EXPECT_EQ(loads.LFLAG(int(e), 1), inside ? 10 : 1) << e;
            if (inside) covered += signed_area({t.v[0], t.v[1], t.v[2]});
        }
        // The rectangle spans two cells each way, 1.5 by 1.0, and its coordinates are binary
        // exact, so the sum is compared exactly.
        EXPECT_EQ(covered, 1.5);
        for (int k = 1; k <= slab.IUZ; ++k) EXPECT_EQ(loads.QUZ(k), 0.0) << k;
        // distribute cleared CIRC, so this intensity was written by LOADOB itself.
        EXPECT_EQ(loads.CIRC(4, 1), 3.0);
    }
}

TEST_F(QuadrilateralLoads, WholeSlabCoversEveryTriangle) {
    distribute(ctx, {reversed(rect(0.0, 0.0, 3.0, 2.0, 1.5))}, 1);
    for (std::size_t e = 1; e < tris_.size(); ++e) {
        EXPECT_EQ(loads.LFLAG(int(e), 1), 10) << e;
        EXPECT_EQ(loads.ELQ(int(e), 1), 0.0) << e;
    }
}

// A small quadrilateral inside one triangle: its load at its centroid as three vertex forces,
// every other triangle marked without a load; the control print then lists the marks.
TEST_F(QuadrilateralLoads, QuadrilateralInsideOneTriangle) {
    const Tri& t = tris_[10];
    const double cx = (t.v[0].x + t.v[1].x + t.v[2].x) / 3, cy = (t.v[0].y + t.v[1].y + t.v[2].y) / 3;
    const Quad q = {{{cx - 0.04, cy - 0.02}, {cx + 0.04, cy - 0.02}, {cx + 0.04, cy + 0.02}, {cx - 0.04, cy + 0.02}}, 2.0};
    slab.IPRINT = 1;
    distribute(ctx, {q}, 0);
    // Intensity 2 times the 0.08 by 0.04 area, shared equally by the three vertices.
    const double third = 2.0 * 0.08 * 0.04 / 3;
    for (int k = 1; k <= slab.IUZ; ++k) {
        const bool vertex = k == t.n[0] || k == t.n[1] || k == t.n[2];
        EXPECT_NEAR(loads.QUZ(k), vertex ? third : 0.0, 1e-15) << k;
    }
    for (std::size_t e = 1; e < tris_.size(); ++e) EXPECT_EQ(loads.LFLAG(int(e), 1), 1) << e;
    rt::close(4);
    const std::vector<std::string> lines = file_lines("fort.4");
    std::string ones;
    // 32 coverage codes, 16 to a line, give two lines of ones.
    for (int i = 0; i < 16; ++i) ones += "    1";
    EXPECT_EQ(lines, (std::vector<std::string>{"     " + ones, "     " + ones}));
}

TEST_F(QuadrilateralLoads, SeveralQuadrilateralsAddUp) {
    check_quads(ctx, tris_,
                {{{{0.2, 0.1}, {1.7, 0.3}, {1.5, 1.2}, {0.4, 1.0}}, 1.0},
                 rect(1.0, 0.5, 2.0, 1.5, 2.0),
                 reversed({{{2.9, 1.9}, {1.6, 1.8}, {2.1, 0.6}, {2.8, 0.9}}, 0.5})},
                "three quadrilaterals");
}

TEST_F(QuadrilateralLoads, QuadrilateralsThatAreNotConvexAreRejected) {
    struct Case {
        Quad q;
        const char* why;
    } cases[] = {
        {{{{0, 0}, {2, 0}, {0.5, 0.5}, {0, 2}}, 1.0}, "not convex"},  // dent at corner 3
        {{{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 1.0}, "not convex"},      // sides crossing
        {{{{0, 0}, {1, 0}, {1, 0}, {0, 1}}, 1.0}, "same point"},
        {{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 1.0}, "no area"},
    };
    for (const Case& c : cases) {
        // A valid rectangle comes first, so the message must name the second load.
        const std::string msg = message_of(ctx, {rect(0.2, 0.2, 0.8, 0.8, 1.0), c.q});
        EXPECT_NE(msg.find("quadrilateral load 2"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.why), std::string::npos) << msg;
    }
    // checked before anything is distributed
    EXPECT_EQ(loads.LFLAG(1, 1), 0);
}
