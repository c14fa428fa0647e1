// The condensed plate triangle: rigid-body and constant-curvature fields, exact energies of
// polynomial fields on a patch, conformity along a shared side, symmetry, vertex order and
// translation invariance, and the consistent loads.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "mesh/element_matrices.hpp"
#include "mesh/plate_triangle.hpp"
#include "model/slab_model.hpp"
#include "runtime/failure.hpp"

namespace {

using K18 = rt::FArray<double, 18, 18>;
using F18 = rt::FArray<double, 18, 4>;

// Polynomial in x and y of degree up to 10: c[p][q] multiplies x^p y^q.
struct Poly {
    double c[11][11] = {};
    Poly dx() const {
        Poly r;
        for (int p = 1; p <= 10; ++p)
            for (int q = 0; q + p <= 10; ++q) r.c[p - 1][q] = p * c[p][q];
        return r;
    }
    Poly dy() const {
        Poly r;
        for (int p = 0; p <= 10; ++p)
            for (int q = 1; q + p <= 10; ++q) r.c[p][q - 1] = q * c[p][q];
        return r;
    }
    double at(double x, double y) const {
        double s = 0;
        for (int p = 0; p <= 10; ++p)
            for (int q = 0; p + q <= 10; ++q) s += c[p][q] * std::pow(x, p) * std::pow(y, q);
        return s;
    }
    Poly operator*(const Poly& o) const {
        Poly r;
        for (int p = 0; p <= 10; ++p)
            for (int q = 0; p + q <= 10; ++q)
                for (int s = 0; p + s <= 10; ++s)
                    for (int t = 0; p + q + s + t <= 10; ++t) r.c[p + s][q + t] += c[p][q] * o.c[s][t];
        return r;
    }
    // Exact integral over the rectangle [x0, x1] x [y0, y1].
    double integral(double x0, double x1, double y0, double y1) const {
        double s = 0;
        for (int p = 0; p <= 10; ++p)
            for (int q = 0; p + q <= 10; ++q)
                s += c[p][q] * (std::pow(x1, p + 1) - std::pow(x0, p + 1)) / (p + 1) *
                     (std::pow(y1, q + 1) - std::pow(y0, q + 1)) / (q + 1);
        return s;
    }
};

Poly poly(std::initializer_list<std::array<double, 3>> terms) {
    Poly r;
    for (const auto& t : terms) r.c[int(t[0])][int(t[1])] += t[2];
    return r;
}

// The six nodal DOFs of a field at a point: w, w,x, w,y, w,xx, w,xy, w,yy.
std::array<double, 6> nodal(const Poly& w, double x, double y) {
    const Poly wx = w.dx(), wy = w.dy();
    return {w.at(x, y), wx.at(x, y), wy.at(x, y), wx.dx().at(x, y), wx.dy().at(x, y), wy.dy().at(x, y)};
}

struct Plate : public ContextTest {
    void SetUp() override {
        slab.E = 3.0e4;
        slab.NU = 0.15;
        slab.H = 0.25;
        slab.NY = 5;
        AINV = AINV_EXACT;
        scale_plate_table(ctx);
        plate_integral_tables(ctx);
    }
    double D() const { return slab.E * slab.H * slab.H * slab.H / (12.0 * (1.0 - slab.NU * slab.NU)); }
    // Strain energy of a field over a rectangle, from the exact integral of its curvatures.
    double energy(const Poly& w, double x0, double x1, double y0, double y1) const {
        const Poly kxx = w.dx().dx(), kyy = w.dy().dy(), kxy = w.dx().dy();
        const double nu = slab.NU;
        const Poly dens = kxx * kxx;
        double u = dens.integral(x0, x1, y0, y1) + (kyy * kyy).integral(x0, x1, y0, y1) +
                   2 * nu * (kxx * kyy).integral(x0, x1, y0, y1) +
                   2 * (1 - nu) * (kxy * kxy).integral(x0, x1, y0, y1);
        return 0.5 * D() * u;
    }
};

struct Element {
    Xyt xyt;
    Tv TV;
    Tm TM;
    Cm CM;
    Dloc DLOC;
    K18 K;
    F18 F;
    double det = 0;
};

Element make(RunContext& ctx, std::array<std::array<double, 2>, 3> v) {
    SlabModel& slab = ctx.slab;
    Element el;
    for (int i = 1; i <= 3; ++i) {
        el.xyt(1, i) = v[i - 1][0];
        el.xyt(2, i) = v[i - 1][1];
    }
    TFIM(ctx, el.xyt, el.TV, el.TM, el.CM, el.DLOC);
    el.det = slab.DET;
    STIF(ctx, el.TV, el.TM, el.CM, el.DLOC, el.K, el.F);
    return el;
}

std::array<double, 18> element_dofs(const Element& el, const Poly& w) {
    std::array<double, 18> d{};
    for (int v = 1; v <= 3; ++v) {
        const auto n = nodal(w, el.xyt(1, v), el.xyt(2, v));
        for (int m = 0; m < 6; ++m) d[6 * (v - 1) + m] = n[m];
    }
    return d;
}

double max_abs(const K18& K) {
    double m = 0;
    for (double v : K) m = std::max(m, std::fabs(v));
    return m;
}

// Triangles of every kind the mesh has, in both orientations, and two general ones.
const std::vector<std::array<std::array<double, 2>, 3>> kTriangles = {
    {{{0, 0}, {1.5, 0}, {0, 2.5}}},       // right angle at vertex 1, counterclockwise
    {{{0, 0}, {0, 2.5}, {1.5, 0}}},       // the same clockwise
    {{{3, 4}, {3, 2}, {1, 4}}},           // right angle at vertex 1, legs along -y and -x
    {{{2, 1}, {5, 1}, {5, 3}}},           // right angle at vertex 2
    {{{0.3, 0.1}, {2.1, 0.7}, {0.9, 1.9}}},
    {{{-1.0, 2.0}, {0.5, -0.5}, {1.7, 1.1}}},
};

TEST_F(Plate, RigidBodyFieldsGiveNoForces) {
    const Poly w = poly({{0, 0, 0.7}, {1, 0, -1.3}, {0, 1, 2.1}});
    for (const auto& v : kTriangles) {
        const Element el = make(ctx, v);
        const auto d = element_dofs(el, w);
        for (int i = 1; i <= 18; ++i) {
            double f = 0;
            for (int j = 1; j <= 18; ++j) f += el.K(i, j) * d[j - 1];
            EXPECT_NEAR(f, 0.0, 1e-11 * max_abs(el.K)) << "row " << i;
        }
    }
}

// Energies of polynomial fields equal the exact integrals: constant curvatures in closed form,
// and on a rectangle split into two triangles along either diagonal a cubic and a quartic field
// (the element holds every quartic).
TEST_F(Plate, EnergiesOfPolynomialFieldsAreExact) {
    struct Case {
        Poly w;
        double factor;  // energy / (area * D / 2), or 0: compare with the exact integral
    };
    const std::vector<Case> cases = {
        {poly({{2, 0, 0.5}}), 1.0},
        {poly({{0, 2, 0.5}}), 1.0},
        {poly({{1, 1, 1.0}}), 2.0 * (1.0 - slab.NU)},
        {poly({{2, 0, 0.3}, {1, 1, -0.8}, {0, 2, 1.1}, {1, 0, 0.4}}), 0.0},
        {poly({{3, 0, 0.2}, {2, 1, -0.5}, {1, 2, 0.7}, {0, 3, 0.3}, {2, 0, 1.0}}), 0.0},
        {poly({{4, 0, 0.1}, {3, 1, 0.2}, {2, 2, -0.3}, {1, 3, 0.15}, {0, 4, -0.05}, {1, 2, 0.4}}), 0.0},
    };
    const double x0 = 1.25, x1 = 3.0, y0 = -0.5, y1 = 1.5;
    const std::array<std::array<std::array<double, 2>, 3>, 2> splits[2] = {
        {{{{{x0, y0}, {x1, y0}, {x0, y1}}}, {{{x1, y1}, {x0, y1}, {x1, y0}}}}},
        {{{{{x0, y0}, {x1, y0}, {x1, y1}}}, {{{x0, y0}, {x1, y1}, {x0, y1}}}}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const double exact = cases[c].factor > 0 ? 0.5 * D() * cases[c].factor * (x1 - x0) * (y1 - y0)
                                                 : energy(cases[c].w, x0, x1, y0, y1);
        ASSERT_NEAR(exact, energy(cases[c].w, x0, x1, y0, y1), 1e-12 * std::fabs(exact));
        for (const auto& split : splits) {
            double u = 0;
            for (const auto& tri : split) {
                const Element el = make(ctx, tri);
                const auto d = element_dofs(el, cases[c].w);
                for (int i = 1; i <= 18; ++i)
                    for (int j = 1; j <= 18; ++j) u += 0.5 * d[i - 1] * el.K(i, j) * d[j - 1];
            }
            EXPECT_NEAR(u, exact, 1e-10 * exact) << "case " << c;
        }
    }
}

TEST_F(Plate, StiffnessIsSymmetric) {
    for (const auto& v : kTriangles) {
        const Element el = make(ctx, v);
        const double tol = 1e-12 * max_abs(el.K);
        for (int i = 1; i <= 18; ++i)
            for (int j = 1; j < i; ++j) EXPECT_NEAR(el.K(i, j), el.K(j, i), tol) << i << "," << j;
    }
}

// Listing the vertices in another order, clockwise included, permutes K and F and changes
// nothing else.
TEST_F(Plate, VertexOrderDoesNotMatter) {
    const std::array<std::array<double, 2>, 3> v = {{{0.3, 0.1}, {2.1, 0.7}, {0.9, 1.9}}};
    const Element ref = make(ctx, v);
    const int perms[5][3] = {{0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& p : perms) {
        const Element el = make(ctx, {v[p[0]], v[p[1]], v[p[2]]});
        const double tol = 1e-11 * max_abs(ref.K);
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                for (int d = 1; d <= 6; ++d)
                    for (int e = 1; e <= 6; ++e)
                        EXPECT_NEAR(el.K(6 * a + d, 6 * b + e), ref.K(6 * p[a] + d, 6 * p[b] + e), tol);
        for (int a = 0; a < 3; ++a)
            for (int d = 1; d <= 6; ++d) {
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(el.F(6 * a + d, k + 1), ref.F(6 * p[a] + d, p[k] + 1), 1e-13);
                EXPECT_NEAR(el.F(6 * a + d, 4), ref.F(6 * p[a] + d, 4), 1e-13);
            }
    }
}

TEST_F(Plate, TranslationChangesNothing) {
    const Element a = make(ctx, {{{0.25, 0.5}, {2.0, 0.75}, {1.0, 2.5}}});
    const Element b = make(ctx, {{{1024.25, -511.5}, {1026.0, -511.25}, {1025.0, -509.5}}});
    for (int i = 1; i <= 18; ++i) {
        for (int j = 1; j <= 18; ++j) EXPECT_EQ(a.K(i, j), b.K(i, j));
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(a.F(i, k), b.F(i, k));
    }
}

// Column k of F is the work-equivalent load of the pressure shape s_k: for a linear field the
// work equals the exact integral of w * s_k. With w = 1 the w rows sum to area/3 and the area.
TEST_F(Plate, LoadsAreWorkEquivalent) {
    for (const auto& v : kTriangles) {
        const Element el = make(ctx, v);
        const double area = std::fabs(el.det) / 2;
        for (int k = 1; k <= 4; ++k) {
            double s = 0;
            for (int a = 0; a < 3; ++a) s += el.F(6 * a + 1, k);
            EXPECT_NEAR(s, k < 4 ? area / 3 : area, 1e-13 * area);
        }
        // w = x: the integral of x * s_k is area * (sum of vertex x + x_k) / 12 for the linear
        // shapes and area * mean x for the uniform one.
        const Poly w = poly({{1, 0, 1.0}});
        const auto d = element_dofs(el, w);
        const double xs = el.xyt(1, 1) + el.xyt(1, 2) + el.xyt(1, 3);
        for (int k = 1; k <= 4; ++k) {
            double work = 0;
            for (int i = 1; i <= 18; ++i) work += el.F(i, k) * d[i - 1];
            const double exact = k < 4 ? area * (xs + el.xyt(1, k)) / 12 : area * xs / 3;
            EXPECT_NEAR(work, exact, 1e-12 * (1 + std::fabs(exact))) << "column " << k;
        }
    }
}

// Field of an element inside it, from its 18 vertex DOFs: w and grad w at a physical point.
std::array<double, 3> field(RunContext& ctx, const Element& el, const std::array<double, 18>& d18, double x, double y) {
    auto& AINV = ctx.element.AINV;
    double r[22] = {};
    double nu[4] = {};
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 18; ++j) nu[k] += el.CM(k, j) * d18[j - 1];
    for (int v = 0; v < 3; ++v)
        for (int m = 1; m <= 6; ++m)
            for (int q = 1; q <= 6; ++q) r[6 * v + m] += el.TV(m, q) * d18[6 * v + q - 1];
    for (int k = 1; k <= 3; ++k) {
        for (int j = 1; j <= 18; ++j) r[18 + k] += el.TM(k, j) * d18[j - 1];
        r[18 + k] += el.TM(k, 18 + k) * nu[k];
    }
    const double a = el.xyt(1, 2) - el.xyt(1, 1), b = el.xyt(1, 3) - el.xyt(1, 1);
    const double c = el.xyt(2, 2) - el.xyt(2, 1), d = el.xyt(2, 3) - el.xyt(2, 1);
    const double det = a * d - b * c;
    const double px = x - el.xyt(1, 1), py = y - el.xyt(2, 1);
    const double xi = (d * px - b * py) / det, eta = (a * py - c * px) / det;
    double w = 0, wxi = 0, weta = 0;
    int n = 0;
    for (int deg = 0; deg <= 5; ++deg)
        for (int q = 0; q <= deg; ++q) {
            const int p = deg - q;
            ++n;
            double cn = 0;
            for (int i = 1; i <= 21; ++i) cn += AINV(n, i) * r[i];
            w += cn * std::pow(xi, p) * std::pow(eta, q);
            if (p > 0) wxi += cn * p * std::pow(xi, p - 1) * std::pow(eta, q);
            if (q > 0) weta += cn * q * std::pow(xi, p) * std::pow(eta, q - 1);
        }
    // w,xi = a w,x + c w,y and w,eta = b w,x + d w,y
    return {w, (d * wxi - c * weta) / det, (a * weta - b * wxi) / det};
}

// Two triangles that share a side agree along it on the deflection and on the normal slope,
// for arbitrary nodal values (the element is conforming).
TEST_F(Plate, NeighboursAgreeAlongTheSharedSide) {
    const std::array<double, 2> P = {0.2, 0.1}, Q = {2.3, 0.9}, A = {0.7, 1.8}, B = {1.9, -1.2};
    const Element left = make(ctx, {P, Q, A});   // the side PQ is side 1 here
    const Element right = make(ctx, {B, Q, P});  // and side 2 here, run the other way
    std::array<double, 6> vP, vQ, vA, vB;
    double s = 0.37;
    for (auto* v : {&vP, &vQ, &vA, &vB})
        for (double& x : *v) x = (s = std::fmod(s * 7.31 + 0.123, 2.0)) - 1.0;
    std::array<double, 18> dl{}, dr{};
    for (int m = 0; m < 6; ++m) {
        dl[m] = vP[m], dl[6 + m] = vQ[m], dl[12 + m] = vA[m];
        dr[m] = vB[m], dr[6 + m] = vQ[m], dr[12 + m] = vP[m];
    }
    const double tx = Q[0] - P[0], ty = Q[1] - P[1];
    const double len = std::hypot(tx, ty);
    for (double t : {0.0, 0.13, 0.5, 0.71, 0.94, 1.0}) {
        const double x = P[0] + t * tx, y = P[1] + t * ty;
        const auto fl = field(ctx, left, dl, x, y), fr = field(ctx, right, dr, x, y);
        EXPECT_NEAR(fl[0], fr[0], 1e-12) << t;
        const double nl = (-ty * fl[1] + tx * fl[2]) / len, nr = (-ty * fr[1] + tx * fr[2]) / len;
        EXPECT_NEAR(nl, nr, 1e-11) << t;
    }
    // the field does reproduce the nodal values at the vertices
    const auto atA = field(ctx, left, dl, A[0], A[1]);
    EXPECT_NEAR(atA[0], vA[0], 1e-12);
    EXPECT_NEAR(atA[1], vA[1], 1e-12);
    EXPECT_NEAR(atA[2], vA[2], 1e-12);
}

}  // namespace

namespace {

TEST_F(Plate, TriangleWithoutAreaEndsTheRun) {
    Xyt xyt;
    const double v[2][3] = {{1.0, 2.0, 2.0}, {0.0, 0.0, 0.0}};  // three points on one line
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) xyt(i, j) = v[i - 1][j - 1];
    Tv TV;
    Tm TM;
    Cm CM;
    Dloc DLOC;
    EXPECT_THROW(TFIM(ctx, xyt, TV, TM, CM, DLOC), rt::Failure);
}

}  // namespace
