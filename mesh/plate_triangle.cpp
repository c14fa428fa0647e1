// The plate triangle: the interpolation table of the 21-term quintic and the stiffness and
// load integrals of the reference triangle.
#include "mesh/plate_triangle.hpp"

#include <cmath>

#include "model/run_context.hpp"

void scale_plate_table(RunContext& ctx) {
    auto& AINV = ctx.element.AINV;
    const double root2 = std::sqrt(2.0);
    for (int i = 1; i <= 21; ++i) AINV(i, 20) = AINV(i, 20) * root2;
}

// Column l: coefficient of the l-th second derivative of each monomial.
const rt::FArray<double, 21, 3> DCOEF = {{
    0, 0, 0, 2, 0, 0, 6, 2, 0, 0, 12, 6, 2, 0, 0, 20, 12, 6, 2, 0, 0,
    0, 0, 0, 0, 1, 0, 0, 2, 2, 0, 0, 3, 4, 3, 0, 0, 4, 6, 6, 4, 0,
    0, 0, 0, 0, 0, 2, 0, 0, 2, 6, 0, 0, 2, 6, 12, 0, 0, 2, 6, 12, 20,
}};

double FINT(int P, int M) {
    double R = 1.0;
    for (int i = 2; i <= P; ++i) R = R * i;
    for (int i = 2; i <= M; ++i) R = R * i;
    for (int i = 2; i <= P + M + 2; ++i) R = R / i;
    return R;
}

namespace {

// Exponents of D1 of monomials 7..19, D2 of 8..20 and D3 of 9..21.
const int kDerivExp[13][2] = {{1, 0}, {0, 1}, {0, 0}, {0, 0}, {2, 0}, {1, 1}, {0, 2},
                              {0, 0}, {0, 0}, {3, 0}, {2, 1}, {1, 2}, {0, 3}};

void build_exponents(RunContext& ctx) {
    auto& MEXP = ctx.element.MEXP;
    auto& DEXP = ctx.element.DEXP;
    DEXP.fill(0);
    for (int l = 1; l <= 3; ++l)
        for (int k = 1; k <= 13; ++k) {
            DEXP(1, k + 5 + l, l) = kDerivExp[k - 1][0];
            DEXP(2, k + 5 + l, l) = kDerivExp[k - 1][1];
        }
    int n = 0;
    for (int deg = 0; deg <= 5; ++deg)
        for (int q = 0; q <= deg; ++q) {
            ++n;
            MEXP(1, n) = deg - q;
            MEXP(2, n) = q;
        }
}

// KINT(3(M-1)+L, a, b) = integral of DL phi_a * DM phi_b over the reference triangle.
void build_stiffness_integrals(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    auto& AINV = ctx.element.AINV;
    auto& DEXP = ctx.element.DEXP;
    rt::FArray<double, 21, 21> S{};  // integrals of DL m_i * DM m_j
    rt::FArray<double, 21, 21> T{};  // AINV(i,a) * S(i,j) for the column a in hand
    int nzrow[21 + 1]{};             // rows i with AINV(i,a) non-zero
    int nzcol[21 + 1][21]{};         // per such row, the columns j with S(i,j) non-zero
    int nzcount[21 + 1]{};
    for (int M = 1; M <= 3; ++M) {
        for (int L = 1; L <= 3; ++L) {
            const int IP = 3 * (M - 1) + L;
            for (int j = 1; j <= 21; ++j)
                for (int i = 1; i <= 21; ++i) {
                    if (std::fabs(DCOEF(i, L)) >= 1.0e-8 && std::fabs(DCOEF(j, M)) >= 1.0e-8) {
                        const int p = DEXP(1, i, L) + DEXP(1, j, M);
                        const int q = DEXP(2, i, L) + DEXP(2, j, M);
                        S(i, j) = DCOEF(i, L) * DCOEF(j, M) * FINT(p, q);
                    } else {
                        S(i, j) = 0.0;
                    }
                }
            // The sum runs over i outside and j inside, ascending; terms that are exactly zero
            // are left out, which cannot change a sum that starts at +0.
            for (int a = 1; a <= 21; ++a) {
                int nrow = 0;
                for (int i = 1; i <= 21; ++i) {
                    if (AINV(i, a) == 0.0) continue;
                    int nc = 0;
                    for (int j = 1; j <= 21; ++j) {
                        if (S(i, j) == 0.0) continue;
                        T(i, j) = AINV(i, a) * S(i, j);
                        nzcol[nrow][nc++] = j;
                    }
                    if (nc == 0) continue;
                    nzrow[nrow] = i;
                    nzcount[nrow] = nc;
                    ++nrow;
                }
                for (int b = 1; b <= 21; ++b) {
                    double sum = 0.0;
                    for (int r = 0; r < nrow; ++r) {
                        const int i = nzrow[r];
                        for (int c = 0; c < nzcount[r]; ++c) {
                            const int j = nzcol[r][c];
                            const double ajb = AINV(j, b);
                            if (ajb != 0.0) sum += T(i, j) * ajb;
                        }
                    }
                    slab.KINT(IP, a, b) = sum;
                }
            }
        }
    }
}

// RINT(n, k) = integral of m_n * s_k over the reference triangle.
void build_load_integrals(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    auto& MEXP = ctx.element.MEXP;
    // The load shapes as coefficients of (1, xi, eta), and the exponents of those terms.
    const double shape[4][3] = {{1, -1, -1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    const int term[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int k = 1; k <= 4; ++k)
        for (int n = 1; n <= 21; ++n) {
            double sum = 0.0;
            for (int t = 0; t < 3; ++t) {
                const double c = shape[k - 1][t];
                if (std::fabs(c) < 1.0e-8) continue;
                sum += c * FINT(MEXP(1, n) + term[t][0], MEXP(2, n) + term[t][1]);
            }
            slab.RINT(n, k) = sum;
        }
}

}  // namespace

void plate_integral_tables(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    build_exponents(ctx);
    build_stiffness_integrals(ctx);
    build_load_integrals(ctx);

    // Plane-stress matrix without the thickness factor.
    slab.DMAT.fill(0.0);
    const double e1 = slab.E / (1.0 - slab.NU * slab.NU);
    slab.DMAT(1, 1) = e1;
    slab.DMAT(2, 2) = e1;
    slab.DMAT(1, 2) = slab.NU * e1;
    slab.DMAT(2, 1) = slab.NU * e1;
    slab.DMAT(3, 3) = (1.0 - slab.NU) / 2.0 * e1;

    // Element-key multiplier and the key differences of the four orientation types.
    slab.M3 = 3 * slab.NY;
    slab.KDIFF(1) = slab.M3 + 2;
    slab.KDIFF(2) = 2 * slab.M3 + 1;
    slab.KDIFF(3) = slab.M3 + 1;
    slab.KDIFF(4) = 2 * slab.M3 - 1;
}
