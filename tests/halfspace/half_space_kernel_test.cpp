// The half-space kernel against an independent quadrature and the Boussinesq point load; the
// star geometry of READY against the mesh; triangle types and vertex roles of DIFER.
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "mesh/grid_mesh.hpp"
#include "halfspace/half_space_kernel.hpp"
#include "model/slab_model.hpp"
#include "tests/support/half_space_test_support.hpp"
#include "tests/support/slab_fixture.hpp"

namespace {

using hst::kPi;

double adaptive_simpson(const std::function<double(double)>& f, double a, double b, double fa, double fm, double fb,
                        double whole, double tol, int depth) {
    const double m = 0.5 * (a + b);
    const double lm = 0.5 * (a + m), rm = 0.5 * (m + b);
    const double flm = f(lm), frm = f(rm);
    const double left = (m - a) / 6.0 * (fa + 4.0 * flm + fm);
    const double right = (b - m) / 6.0 * (fm + 4.0 * frm + fb);
    const double diff = left + right - whole;
    if (depth <= 0 || std::fabs(diff) <= 15.0 * tol) return left + right + diff / 15.0;
    return adaptive_simpson(f, a, m, fa, flm, fm, left, 0.5 * tol, depth - 1) +
           adaptive_simpson(f, m, b, fm, frm, fb, right, 0.5 * tol, depth - 1);
}

double integrate(const std::function<double(double)>& f, double a, double b, double tol) {
    const double fa = f(a), fm = f(0.5 * (a + b)), fb = f(b);
    return adaptive_simpson(f, a, b, fa, fm, fb, (b - a) / 6.0 * (fa + 4.0 * fm + fb), tol, 60);
}

// Integral of (eta/B)/r over the triangle (0,0), (A,0), (0,B) for the field point (x, y), by
// splitting the triangle into signed triangles with apex at the point. In each, polar
// integration along the ray cancels the 1/r singularity, leaving a smooth integral along the edge.
double quadrature(double A, double B, double x, double y) {
    const double vx[3] = {0.0, A, 0.0}, vy[3] = {0.0, 0.0, B};  // counterclockwise
    const double f0 = y / B, gx = 0.0, gy = 1.0 / B;             // the pressure and its gradient
    double sum = 0.0;
    for (int e = 0; e < 3; ++e) {
        const double ax = vx[e] - x, ay = vy[e] - y;
        const double ex = vx[(e + 1) % 3] - vx[e], ey = vy[(e + 1) % 3] - vy[e];
        const double cross = ax * ey - ay * ex;
        if (std::fabs(cross) < 1e-14) continue;  // the point is on this edge's line
        auto g = [&](double t) {
            const double wx = ax + t * ex, wy = ay + t * ey;
            return (f0 + 0.5 * (gx * wx + gy * wy)) / std::hypot(wx, wy);
        };
        sum += cross * integrate(g, 0.0, 1.0, 1e-13);
    }
    return sum;
}

double uvpol(RunContext& ctx, double A, double B, double x, double y) {
    auto& ALEG = ctx.kernel.ALEG;
    auto& BLEG = ctx.kernel.BLEG;
    ALEG = A;
    BLEG = B;
    double w = 0.0;
    UVPOL(ctx, x, y, w);
    return w;
}

struct Point {
    const char* where;
    double x, y;
};

// Field points for the legs A = 1.3, B = 0.7: inside, on the boundary, on the extension of a
// leg or the hypotenuse, and outside.
const Point kPoints[] = {
    {"inside", 0.3, 0.2},
    {"inside near the hypotenuse", 0.9, 0.2},
    {"right-angle vertex", 0.0, 0.0},
    {"vertex on x", 1.3, 0.0},
    {"vertex on y", 0.0, 0.7},
    {"middle of the x leg", 0.65, 0.0},
    {"middle of the y leg", 0.0, 0.35},
    {"middle of the hypotenuse", 0.65, 0.35},
    {"x leg extended beyond the vertex", 2.6, 0.0},
    {"x leg extended behind the origin", -0.5, 0.0},
    {"y leg extended beyond the vertex", 0.0, 1.5},
    {"y leg extended below the origin", 0.0, -0.8},
    {"hypotenuse extended", 2.6, -0.7},
    {"hypotenuse extended upwards", -0.65, 1.05},
    {"on the line y = B outside", 0.8, 0.7},
    {"outside", 2.0, 1.5},
    {"outside below left", -1.0, -1.0},
    {"outside above the hypotenuse", 0.9, 0.9},
    {"outside below", 0.4, -0.3},
    {"outside left", -0.6, 0.3},
};

}  // namespace

// The closed form equals (1 - nu0^2)/(pi E0) times the integral of (eta/B)/r for every kind of
// field point, for several half-space constants.
TEST(HalfSpaceKernel, MatchesQuadratureInsideOnTheBoundaryAndOutside) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    const double consts[][2] = {{1.0, 0.0}, {2.0, 0.3}, {150.0, 0.45}};
    for (const auto& c : consts) {
        slab.E0 = c[0];
        slab.NU0 = c[1];
        const double factor = (1.0 - c[1] * c[1]) / (kPi * c[0]);
        for (const Point& p : kPoints) {
            const double expect = factor * quadrature(1.3, 0.7, p.x, p.y);
            EXPECT_NEAR(uvpol(ctx, 1.3, 0.7, p.x, p.y), expect, 1e-11 * std::fabs(expect) + 1e-15)
                << p.where << " (" << p.x << ", " << p.y << ") E0=" << c[0] << " NU0=" << c[1];
        }
    }
}

// Other leg shapes, including a long and a very flat triangle.
TEST(HalfSpaceKernel, MatchesQuadratureForOtherLegs) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    slab.E0 = 1.0;
    slab.NU0 = 0.0;
    const double legs[][2] = {{1.0, 1.0}, {0.25, 2.0}, {3.0, 0.1}};
    const double rel[][2] = {{0.2, 0.3}, {0.0, 0.5}, {0.5, 0.5}, {1.0, 0.0}, {1.7, -0.4}, {-0.3, 1.8}, {0.6, 0.0}};
    for (const auto& l : legs) {
        for (const auto& r : rel) {
            const double x = r[0] * l[0], y = r[1] * l[1];
            const double expect = quadrature(l[0], l[1], x, y) / kPi;
            EXPECT_NEAR(uvpol(ctx, l[0], l[1], x, y), expect, 1e-9 * std::fabs(expect))
                << "legs " << l[0] << " x " << l[1] << " at (" << x << ", " << y << ")";
        }
    }
}

// Where a term is skipped (a logarithm or quotient of 0), the values beside the line join the
// value on it: points just inside and just outside the skip tolerance, on both sides.
TEST(HalfSpaceKernel, ContinuousAcrossTheLinesWhereTermsAreSkipped) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    slab.E0 = 1.0;
    slab.NU0 = 0.0;
    const double A = 1.3, B = 0.7;
    struct Line {
        const char* name;
        double x, y, nx, ny;  // a point on the line and the unit normal
    };
    const double hn = 1.0 / std::hypot(1.0 / A, 1.0 / B);
    const Line lines[] = {
        {"x leg", 0.5, 0.0, 0.0, 1.0},
        {"x leg extended", 2.2, 0.0, 0.0, 1.0},
        {"y leg", 0.0, 0.3, 1.0, 0.0},
        {"y leg extended", 0.0, -0.9, 1.0, 0.0},
        {"line y = B", 0.9, 0.7, 0.0, 1.0},
        {"hypotenuse", 0.4, 0.7 - 0.7 / 1.3 * 0.4, hn / A, hn / B},
        {"hypotenuse extended", 2.6, -0.7, hn / A, hn / B},
    };
    for (const Line& l : lines) {
        const double w0 = uvpol(ctx, A, B, l.x, l.y);
        for (double d : {-1e-5, -3e-7, 3e-7, 1e-5}) {
            const double w = uvpol(ctx, A, B, l.x + d * l.nx, l.y + d * l.ny);
            // the kernel is Lipschitz up to a logarithm: |dW| <= C |d| (1 + |ln d|)
            EXPECT_NEAR(w, w0, 2.0 * std::fabs(d) * (1.0 + std::fabs(std::log(std::fabs(d)))))
                << l.name << " offset " << d;
        }
    }
}

// Far from the triangle the deflection tends to the Boussinesq value P (1 - nu0^2)/(pi E0 r)
// of the resultant P = A B / 6 at the load's centroid (A/4, B/2); the remainder falls as 1/r^3.
TEST(HalfSpaceKernel, TendsToTheBoussinesqPointLoad) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    slab.E0 = 3.0;
    slab.NU0 = 0.25;
    const double A = 1.3, B = 0.7;
    const double P = A * B / 6.0, factor = (1.0 - 0.25 * 0.25) / (kPi * 3.0);
    for (double angle : {0.3, 1.9, 3.5, 5.0}) {
        double err_prev = 0.0;
        for (double r : {10.0, 20.0, 40.0}) {
            const double x = A / 4.0 + r * std::cos(angle), y = B / 2.0 + r * std::sin(angle);
            const double point = P * factor / r;
            const double err = std::fabs(uvpol(ctx, A, B, x, y) - point) / point;
            EXPECT_LT(err, 0.2 / (r * r)) << "angle " << angle << " r " << r;
            if (err_prev > 0.0) {
                EXPECT_GT(err_prev / err, 3.0) << "angle " << angle << " r " << r;
            }
            err_prev = err;
        }
    }
}

// The hat integral and first moments of every first-quarter node equal the exact values from
// the triangles of the cell pattern; the local maps put the node at (0, H), the foot at (0, 0)
// and the opposite edge on eta = 0, so the hat shape is eta/H.
TEST(HalfSpaceKernelStar, HatIntegralsMomentsAndLocalFrames) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    make_grid(ctx, 7, 5, 6.0, 4.0, {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}, {0.0, 0.2, 0.5, 0.8, 1.0});
    for (int c = 1; c <= slab.NX2; ++c) {
        for (int r = 1; r <= slab.NY2; ++r) {
            const int k = (c - 1) * slab.NY + r;
            rt::FArray<double, 3> am;
            rt::FArray<int, 10> ring;
            int count = 0, mx = -1, my = -1;
            READY(ctx, k, am, ring, count, mx, my);
            EXPECT_EQ(mx, 0);
            EXPECT_EQ(my, 0);
            EXPECT_EQ(slab.NSTAR(k), count);
            double a, ex, ey;
            hst::hat_from_cells(ctx, k, a, ex, ey);
            EXPECT_NEAR(am(1), a, 1e-13) << k;
            EXPECT_NEAR(am(2), ex, 1e-13) << k;
            EXPECT_NEAR(am(3), ey, 1e-13) << k;
            for (int t = 1; t <= count; ++t) {
                auto xi = [&](int n) {
                    return slab.PL1(1, t) * slab.XY(1, n) + slab.PL1(2, t) * slab.XY(2, n) + slab.PL1(3, t);
                };
                auto eta = [&](int n) {
                    return slab.PL2(1, t) * slab.XY(1, n) + slab.PL2(2, t) * slab.XY(2, n) + slab.PL2(3, t);
                };
                const double H = slab.GEO(1, t), D1 = slab.GEO(2, t), D2 = slab.GEO(3, t);
                EXPECT_NEAR(eta(k), H, 1e-12);
                EXPECT_NEAR(xi(k), 0.0, 1e-12);
                const int n1 = ring(t), n2 = ring(t + 1);
                EXPECT_NEAR(eta(n1), 0.0, 1e-12);
                EXPECT_NEAR(eta(n2), 0.0, 1e-12);
                // the ends of the opposite edge at D1 and at -D2 (right-angle vertex) or D2 = 0
                const double lo = std::min(xi(n1), xi(n2)), hi = std::max(xi(n1), xi(n2));
                EXPECT_NEAR(hi, D1, 1e-12);
                EXPECT_GE(D1, D2);
                if (slab.GEO(5, t) > 0.5) {
                    EXPECT_NEAR(lo, -D2, 1e-12);
                } else {
                    EXPECT_EQ(slab.GEO(5, t), 0.0);
                    EXPECT_NEAR(lo, 0.0, 1e-12);
                    EXPECT_NEAR(D2, 0.0, 1e-12);
                }
                // half the base times the height is the triangle's area
                EXPECT_NEAR(0.5 * (D1 + D2) * H, triangle_area(ctx, k, n1, n2), 1e-12);
            }
        }
    }
}

// On square cells the right-angle vertex sees its hypotenuse split in two equal halves.
TEST(HalfSpaceKernelStar, RightAngleVertexOfSquareCellsSplitsEvenly) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    make_grid(ctx, 5, 5, 4.0, 4.0);
    rt::FArray<double, 3> am;
    rt::FArray<int, 10> ring;
    int count = 0, mx = 0, my = 0;
    READY(ctx, 1, am, ring, count, mx, my);  // the corner node: one triangle, right angle at the node
    ASSERT_EQ(count, 1);
    EXPECT_EQ(slab.GEO(5, 1), 1.0);
    EXPECT_NEAR(slab.GEO(2, 1), slab.GEO(3, 1), 1e-14);
    EXPECT_NEAR(slab.GEO(1, 1), std::sqrt(0.5), 1e-14);
    READY(ctx, 2, am, ring, count, mx, my);  // below the corner: acute vertex of that triangle
    EXPECT_EQ(slab.GEO(5, count), 0.0);
    EXPECT_EQ(slab.GEO(3, count), 0.0);
}

// A node of the far half is described by its mirror node in the first quarter on an odd
// grid; on an even grid the middle line is not the slab's centre line and the node keeps its own star.
TEST(HalfSpaceKernelStar, FarHalfNodesUseTheirMirrorOnOddGridsOnly) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    rt::FArray<double, 3> am, am_m;
    rt::FArray<int, 10> ring, ring_m;
    int count = 0, count_m = 0, mx = 0, my = 0;

    make_grid(ctx, 5, 7, 4.0, 6.0);
    const int k = (4 - 1) * 7 + 6;    // column 4, row 6
    const int km = (2 - 1) * 7 + 2;   // its mirror: column 2, row 2
    READY(ctx, km, am_m, ring_m, count_m, mx, my);
    READY(ctx, k, am, ring, count, mx, my);
    EXPECT_EQ(mx, 1);
    EXPECT_EQ(my, 1);
    EXPECT_EQ(count, count_m);
    EXPECT_EQ(slab.NSTAR(k), count_m);
    for (int l = 1; l <= 3; ++l) EXPECT_EQ(am(l), am_m(l));
    for (int t = 1; t <= count; ++t) EXPECT_EQ(ring(t), ring_m(t));

    make_grid(ctx, 6, 4, 5.0, 3.0);
    const int ke = (5 - 1) * 4 + 4;  // column 5 of 6 (past the middle column 4), last row
    READY(ctx, ke, am, ring, count, mx, my);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(my, 0);
    double a, ex, ey;
    hst::hat_from_cells(ctx, ke, a, ex, ey);
    EXPECT_NEAR(am(1), a, 1e-13);
    EXPECT_NEAR(am(2), ex, 1e-13);
    EXPECT_NEAR(am(3), ey, 1e-13);
}

// Over every triangle of the mesh and every vertex order: the right-angle vertex, the vertex in
// its column and the one in its row, and the type from where the right angle sits in its cell.
TEST(HalfSpaceKernelDifer, TypesRolesAndRightAngleVertexOfEveryTriangle) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    for (const auto& g : {std::pair<int, int>{5, 4}, std::pair<int, int>{4, 7}, std::pair<int, int>{21, 21}}) {
        make_grid(ctx, g.first, g.second, 3.0, 2.0);
        const int nx = slab.NX, ny = slab.NY, nx2 = slab.NX2, ny2 = slab.NY2;
        auto id = [ny](int i, int j) { return (i - 1) * ny + j; };
        struct Tri {
            int n[3];
            int ra, typ;
        };
        std::vector<Tri> tris;
        for (int i = 1; i < nx; ++i)
            for (int j = 1; j < ny; ++j) {
                const int ul = id(i, j), ll = id(i, j + 1), ur = id(i + 1, j), lr = id(i + 1, j + 1);
                if ((i < nx2) == (j < ny2)) {
                    tris.push_back({{ul, ll, ur}, ul, 1});
                    tris.push_back({{ll, ur, lr}, lr, 2});
                } else {
                    tris.push_back({{ul, ll, lr}, ll, 3});
                    tris.push_back({{ul, ur, lr}, ur, 4});
                }
            }
        for (const Tri& t : tris) {
            int perm[3] = {0, 1, 2};
            do {
                rt::FArray<int, 3> n;
                for (int l = 0; l < 3; ++l) n(l + 1) = t.n[perm[l]];
                int ic = 0, jc = 0, role = 0, typ = 0;
                DIFER(ctx, n, ic, jc, role, typ);
                EXPECT_EQ(typ, t.typ);
                EXPECT_EQ(ic, ICIF(ctx, t.ra, 1));
                EXPECT_EQ(jc, ICIF(ctx, t.ra, 2));
                const int v = n(1);
                const int expect_role = v == t.ra ? 1 : (ICIF(ctx, v, 1) == ic ? 2 : 3);
                EXPECT_EQ(role, expect_role);
                if (expect_role == 3) {
                    EXPECT_EQ(ICIF(ctx, v, 2), jc);
                }
            } while (std::next_permutation(perm, perm + 3));
        }
    }
}
