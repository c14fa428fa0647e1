// The reference triangle: the interpolation table against its functionals, the monomial
// integrals, the stiffness and load integrals against exact polynomial integrals, the material
// and key constants, and the element stage of the plate driver.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "model/load_tables.hpp"
#include "mesh/grid_mesh.hpp"
#include "mesh/plate_triangle.hpp"
#include "plate/plate_driver.hpp"
#include "model/slab_model.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

// The 21 monomials xi^p eta^q by degree, falling power of xi.
void exponents(int n, int& p, int& q) {
    int deg = 0;
    while ((deg + 1) * (deg + 2) / 2 < n) ++deg;
    q = n - deg * (deg + 1) / 2 - 1;
    p = deg - q;
}

double ipow(double x, int p) { return p == 0 ? 1.0 : std::pow(x, p); }

// d^(i+j)/dxi^i deta^j of xi^p eta^q at (x, y).
double deriv(int p, int q, int i, int j, double x, double y) {
    if (i > p || j > q) return 0.0;
    double c = 1;
    for (int k = 0; k < i; ++k) c *= p - k;
    for (int k = 0; k < j; ++k) c *= q - k;
    return c * ipow(x, p - i) * ipow(y, q - j);
}

// Row r of the interpolation matrix applied to monomial n (unscaled side-2 functional).
double functional(int r, int n) {
    int p, q;
    exponents(n, p, q);
    static const int d[6][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}};
    static const double vx[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    if (r <= 18) {
        const int v = (r - 1) / 6, k = (r - 1) % 6;
        return deriv(p, q, d[k][0], d[k][1], vx[v][0], vx[v][1]);
    }
    if (r == 19) return deriv(p, q, 0, 1, 0.5, 0.0);
    if (r == 20) return deriv(p, q, 1, 0, 0.5, 0.5) + deriv(p, q, 0, 1, 0.5, 0.5);
    return deriv(p, q, 1, 0, 0.0, 0.5);
}

// Exact integral of xi^p eta^q over the reference triangle, p! q! / (p+q+2)!.
double exact_fint(int p, int q) {
    double num = 1, den = 1;
    for (int k = 2; k <= p; ++k) num *= k;
    for (int k = 2; k <= q; ++k) num *= k;
    for (int k = 2; k <= p + q + 2; ++k) den *= k;
    return num / den;
}

}  // namespace

TEST(PlateTable, IsTheExactInverseOfTheInterpolationMatrix) {
    // All entries are small dyadic fractions, so both products are exact.
    for (int i = 1; i <= 21; ++i)
        for (int j = 1; j <= 21; ++j) {
            double left = 0, right = 0;
            for (int k = 1; k <= 21; ++k) {
                left += AINV_EXACT(i, k) * functional(k, j);
                right += functional(i, k) * AINV_EXACT(k, j);
            }
            EXPECT_EQ(left, i == j ? 1.0 : 0.0) << i << "," << j;
            EXPECT_EQ(right, i == j ? 1.0 : 0.0) << i << "," << j;
        }
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(AINV_EXACT(i, 20), i == 13 ? -8.0 : (i == 18 || i == 19) ? 8.0 : 0.0) << i;
}

TEST(PlateTable, ScalingTouchesColumn20Only) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& AINV = ctx.element.AINV;
    AINV = AINV_EXACT;
    scale_plate_table(ctx);
    const double root2 = std::sqrt(2.0);
    for (int i = 1; i <= 21; ++i)
        for (int j = 1; j <= 21; ++j)
            EXPECT_EQ(AINV(i, j), j == 20 ? AINV_EXACT(i, j) * root2 : AINV_EXACT(i, j));
}

TEST(PlateTable, MonomialIntegrals) {
    EXPECT_DOUBLE_EQ(FINT(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(FINT(1, 0), 1.0 / 6);
    EXPECT_DOUBLE_EQ(FINT(2, 1), 1.0 / 60);
    for (int p = 0; p <= 8; ++p)
        for (int q = 0; q <= 8; ++q) EXPECT_NEAR(FINT(p, q), exact_fint(p, q), 1e-15 * exact_fint(p, q));
}

namespace {

struct Tables : public ContextTest {
    void SetUp() override {
        AINV = AINV_EXACT;
        scale_plate_table(ctx);
        slab.E = 0.96;
        slab.NU = 0.2;
        slab.NY = 21;
        plate_integral_tables(ctx);
    }
    // Reference DOFs (scaled table) of a polynomial sum c[n] * m_n.
    void dofs(const double (&c)[22], double (&d)[22]) {
        for (int r = 1; r <= 21; ++r) {
            d[r] = 0;
            for (int n = 1; n <= 21; ++n) d[r] += functional(r, n) * c[n];
        }
        d[20] /= std::sqrt(2.0);
    }
};

}  // namespace

// For any quintic w, d^T KINT(3(M-1)+L) d is the integral of DL w * DM w, computed here from the
// product of the two derivative polynomials and exact monomial integrals.
TEST_F(Tables, StiffnessIntegralsOfAQuinticAreExact) {
    double c[22], d[22];
    for (int n = 1; n <= 21; ++n) c[n] = std::sin(1.7 * n) + 0.25 * n;
    dofs(c, d);
    const int dd[3][2] = {{2, 0}, {1, 1}, {0, 2}};
    for (int M = 1; M <= 3; ++M)
        for (int L = 1; L <= 3; ++L) {
            double exact = 0;
            for (int i = 1; i <= 21; ++i)
                for (int j = 1; j <= 21; ++j) {
                    int p, q, s, t;
                    exponents(i, p, q);
                    exponents(j, s, t);
                    if (p < dd[L - 1][0] || q < dd[L - 1][1] || s < dd[M - 1][0] || t < dd[M - 1][1]) continue;
                    const double ci = deriv(p, q, dd[L - 1][0], dd[L - 1][1], 1, 1);  // coefficient
                    const double cj = deriv(s, t, dd[M - 1][0], dd[M - 1][1], 1, 1);
                    exact += c[i] * c[j] * ci * cj *
                             exact_fint(p - dd[L - 1][0] + s - dd[M - 1][0], q - dd[L - 1][1] + t - dd[M - 1][1]);
                }
            double got = 0;
            for (int a = 1; a <= 21; ++a)
                for (int b = 1; b <= 21; ++b) got += d[a] * slab.KINT(3 * (M - 1) + L, a, b) * d[b];
            EXPECT_NEAR(got, exact, 1e-11 * std::fabs(exact)) << "L " << L << " M " << M;
        }
}

TEST_F(Tables, StiffnessIntegralSymmetriesAndLinearFields) {
    for (int L = 1; L <= 3; ++L)
        for (int M = 1; M <= 3; ++M)
            for (int a = 1; a <= 21; ++a)
                for (int b = 1; b <= 21; ++b)
                    EXPECT_NEAR(slab.KINT(3 * (M - 1) + L, a, b), slab.KINT(3 * (L - 1) + M, b, a),
                                1e-12 * (1 + std::fabs(slab.KINT(3 * (M - 1) + L, a, b))));
    // w = 0.3 + 1.1 xi - 0.7 eta has no second derivatives: no forces.
    double c[22] = {}, d[22];
    c[1] = 0.3, c[2] = 1.1, c[3] = -0.7;
    dofs(c, d);
    for (int ip = 1; ip <= 9; ++ip)
        for (int a = 1; a <= 21; ++a) {
            double f = 0;
            for (int b = 1; b <= 21; ++b) f += slab.KINT(ip, a, b) * d[b];
            EXPECT_NEAR(f, 0.0, 1e-11) << ip << " " << a;
        }
}

TEST_F(Tables, LoadIntegrals) {
    EXPECT_DOUBLE_EQ(slab.RINT(1, 4), 0.5);
    for (int k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(slab.RINT(1, k), 1.0 / 6);
    for (int n = 1; n <= 21; ++n) {
        int p, q;
        exponents(n, p, q);
        const double scale = exact_fint(p, q);
        EXPECT_NEAR(slab.RINT(n, 4), scale, 1e-15 * scale);
        EXPECT_NEAR(slab.RINT(n, 2), exact_fint(p + 1, q), 1e-15 * scale);
        EXPECT_NEAR(slab.RINT(n, 3), exact_fint(p, q + 1), 1e-15 * scale);
        // the three linear shapes add up to the uniform one
        EXPECT_NEAR(slab.RINT(n, 1) + slab.RINT(n, 2) + slab.RINT(n, 3), slab.RINT(n, 4), 1e-15 * scale);
    }
}

TEST_F(Tables, MaterialAndKeyConstants) {
    EXPECT_DOUBLE_EQ(slab.DMAT(1, 1), 1.0);
    EXPECT_DOUBLE_EQ(slab.DMAT(2, 2), 1.0);
    EXPECT_DOUBLE_EQ(slab.DMAT(1, 2), 0.2);
    EXPECT_DOUBLE_EQ(slab.DMAT(2, 1), 0.2);
    EXPECT_DOUBLE_EQ(slab.DMAT(3, 3), 0.4);
    EXPECT_EQ(slab.DMAT(1, 3), 0.0);
    EXPECT_EQ(slab.DMAT(3, 2), 0.0);
    EXPECT_EQ(slab.M3, 63);
    EXPECT_EQ(slab.KDIFF(1), 65);
    EXPECT_EQ(slab.KDIFF(2), 127);
    EXPECT_EQ(slab.KDIFF(3), 64);
    EXPECT_EQ(slab.KDIFF(4), 125);
}

namespace {

// Runs the element stage of the plate driver in a fresh folder on a 3 x 3 grid.
struct ElementStage : public ContextTest {
    TempFolder tmp;
    void SetUp() override {
        AINV = AINV_EXACT;
        scale_plate_table(ctx);
        slab.E = 3.0e4;
        slab.NU = 0.15;
        slab.H = 0.2;
        make_grid(ctx, 3, 3, 2.0, 2.0);
        clear_load_tables(ctx);
        rt::open(4, "report.txt");
    }
    void TearDown() override {
        rt::close_delete(13);
        rt::close(4);
        slab.IPRINT = 0;
    }
};

}  // namespace

TEST_F(ElementStage, QuietWithoutPrintSwitchAndNoResultantsWithoutINOD) {
    slab.IPRINT = 0;
    loads.INOD = 0;
    loads.ELQ(1, 1) = 5.0;  // would load node 1 if the resultants were distributed
    plate_element_stage(ctx);
    rt::flush_all();
    EXPECT_EQ(file_text("report.txt"), "");
    for (double v : loads.PN) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(loads.INOD, 0);
    // one class on the uniform grid: one record of 3200 four-byte units
    EXPECT_EQ(std::filesystem::file_size("xs13"), 12800u);
}

TEST_F(ElementStage, DistributesResultantsWhenINODIsSet) {
    loads.INOD = 1;
    loads.ELQ(1, 1) = 5.0;
    loads.ELQ(1, 2) = 5.0 * slab.XY(1, 1);  // centre of action at node 1
    loads.ELQ(1, 3) = 5.0 * slab.XY(2, 1);
    plate_element_stage(ctx);
    EXPECT_NEAR(loads.PN(1, 1), 5.0, 1e-12);
    EXPECT_EQ(loads.INOD, 1);
}

TEST_F(ElementStage, PrintsTheNodalForceCheck) {
    slab.IPRINT = 1;
    for (int k = 1; k <= 9; ++k) loads.QUZ(k) = 0.5 * k;  // sums to 22.5
    plate_element_stage(ctx);
    rt::flush_all();
    const std::string text = file_text("report.txt");
    EXPECT_NE(text.find("      KONTROLA VYPOCTU UZLOVYCH SIL  QUZ()"), std::string::npos);
    EXPECT_NE(text.find("   0.500000D+00   0.100000D+01   0.150000D+01   0.200000D+01   0.250000D+01   0.300000D+01\r\n"
                        "   0.350000D+01   0.400000D+01   0.450000D+01\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("      VYSLEDNICE KONTROLOVANYCH UZLOVYCH SIL  =   0.225000D+02"), std::string::npos);
}
