// The plate solution of a slab: solutions against a dense solve and against closed-form plate
// fields, symmetry, free edges, reciprocity of the edge coefficients, the files at byte level,
// the reuse of a stored factor, the control print and the runs that must stop.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plate/block_solver.hpp"
#include "plate/edge_nodes.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "plate/node_equations.hpp"
#include "mesh/plate_triangle.hpp"
#include "plate/plate_driver.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

constexpr int kSolBytes = 88000;  // SLABSOL, LOADSOL and "xs17" records
constexpr int kSolValues = 2650;

std::string file_bytes(const std::string& name, std::size_t limit = std::string::npos) {
    std::ifstream f(name, std::ios::binary);
    std::string bytes(std::min<std::size_t>(limit, std::filesystem::file_size(name)), '\0');
    f.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// Solution record c of a file of 88000-byte records.
std::vector<double> solution(const std::string& bytes, int c) {
    std::vector<double> x(kSolValues);
    std::memcpy(x.data(), bytes.data() + std::size_t(c - 1) * kSolBytes, sizeof(double) * kSolValues);
    return x;
}

bool zero_from(const std::string& bytes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] != '\0') return false;
    return true;
}

struct PlateSolver : public ContextTest {
    TempFolder tmp;

    void SetUp() override {
        AINV = AINV_EXACT;
        scale_plate_table(ctx);
        open_slab_files("slab");
        for (int is = 1; is <= 9; ++is) slabs.IREA(is, 1) = 0;
    }
    void TearDown() override {
        scratch_away();
        for (int u : {4, 8, 25, 27, 60}) rt::close(u);
        slab.IRES = 0;
        slab.IPRINT = 0;
        slab.ISYM(1) = slab.ISYM(2) = 0;
    }
    // The per-slab files as the driver opens them.
    void open_slab_files(const std::string& stem) {
        rt::open(25, stem + ".fac", rt::Form::Unformatted, rt::Access::Sequential);
        rt::open(27, stem + ".sol", rt::Form::Unformatted, rt::Access::Direct, 22000);
        rt::open(60, "loadsol", rt::Form::Unformatted, rt::Access::Direct, 22000);
    }
    // The driver deletes the plate scratch files before the next slab.
    void scratch_away() {
        for (int u : {13, 15, 16, 17}) rt::close_delete(u);
    }
    // Mesh and edge nodes of slab ides; loads cleared, the rectangle load kind.
    void make_slab(const PlateSlab& s, int ides = 1) {
        make_plate(ctx, s, ides);
        loads.IDRUH = 0;
    }
    void rectangle(double q, double q0, double x1, double y1, double x2, double y2) {
        loads.IDRUH = 0;
        loads.Q = q, loads.Q0 = q0;
        loads.X1 = x1, loads.Y1 = y1, loads.X2 = x2, loads.Y2 = y2;
    }
    int ncol(int ides = 1) { return slab.NNS + 1 + joints.NEDGN(ides); }
    int node(int i, int j) { return (i - 1) * slab.NY + j; }
};

// Dense solve with partial pivoting in extended precision: A (n x n, column-major) X = B.
std::vector<long double> dense_solve(std::vector<long double> A, std::vector<long double> B, int n, int m) {
    auto a = [&](int i, int j) -> long double& { return A[std::size_t(j) * n + i]; };
    auto b = [&](int i, int c) -> long double& { return B[std::size_t(c) * n + i]; };
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(a(i, k)) > std::fabs(a(p, k))) p = i;
        for (int j = 0; j < n; ++j) std::swap(a(k, j), a(p, j));
        for (int c = 0; c < m; ++c) std::swap(b(k, c), b(p, c));
        for (int i = k + 1; i < n; ++i) {
            const long double f = a(i, k) / a(k, k);
            if (f == 0) continue;
            for (int j = k; j < n; ++j) a(i, j) -= f * a(k, j);
            for (int c = 0; c < m; ++c) b(i, c) -= f * b(k, c);
        }
    }
    for (int c = 0; c < m; ++c)
        for (int i = n - 1; i >= 0; --i) {
            long double s = b(i, c);
            for (int j = i + 1; j < n; ++j) s -= a(i, j) * b(j, c);
            b(i, c) = s / a(i, i);
        }
    return B;
}

}  // namespace

// The block solver solves the assembled system: its solutions equal a dense solve of the matrix
// built from the node blocks (upper band completed by symmetry) for the external load, unit
// pressures and unit edge forces, on uniform and relatively divided grids.
TEST_F(PlateSolver, SolutionsEqualADenseSolveOfTheAssembledSystem) {
    const std::vector<PlateSlab> cases = {
        {5, 4, 6.0, 3.5},
        {6, 5, 4.0, 5.0, 1, 3.0e4, 0.2, 0.25, {0, 0.2, 0.45, 0.55, 0.8, 1}, {0, 0.3, 0.5, 0.7, 1}},
    };
    for (const PlateSlab& s : cases) {
        make_slab(s);
        rectangle(1.5, 0.2, 0.25 * s.lx, 0.1 * s.ly, 0.6 * s.lx, 0.7 * s.ly);
        plate_element_stage(ctx);
        const int n = 6 * slab.NNS, nc = ncol();
        const int nns = slab.NNS;
        const std::vector<int> cols = {1, 2, 1 + (slab.NN + 1) / 2, nns + 1, nns + 2, nns + 1 + slab.NY, nc};
        std::vector<long double> A(std::size_t(n) * n, 0.0L), B(std::size_t(n) * cols.size(), 0.0L);
        const rt::FArray<int, 800> maxv = load_coverage(ctx);
        for (int k = 1; k <= slab.IUZ; ++k) {
            SETEQ(ctx, 1, k, maxv);
            const int e0 = 6 * (k - 1);
            for (int i = 1; i <= 6; ++i) {
                for (int j = 1; j <= 138; ++j)
                    if (KB(i, j) != 0.0) {
                        const int col = e0 + i + j - 2;
                        A[std::size_t(col) * n + e0 + i - 1] = KB(i, j);
                        A[std::size_t(e0 + i - 1) * n + col] = KB(i, j);
                    }
                for (std::size_t c = 0; c < cols.size(); ++c) B[c * n + e0 + i - 1] = PX(i, cols[c]);
            }
        }
        const std::vector<long double> X = dense_solve(A, B, n, int(cols.size()));

        ZOSTAV(ctx, 1);
        rt::flush_all();
        const std::string sol = file_bytes("slab.sol");
        ASSERT_EQ(sol.size(), std::size_t(nc) * kSolBytes);
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const std::vector<double> x = solution(sol, cols[c]);
            long double big = 0;
            for (int e = 0; e < n; ++e) big = std::max(big, std::fabs(X[c * n + e]));
            ASSERT_GT(big, 0.0L);
            for (int k = 1; k <= nns; ++k)
                for (int d = 1; d <= 6; ++d) {
                    const int t = slab.NTYPE(k);
                    if ((t == 4 || t == 6) && d == t) continue;  // recovered after the solve
                    const int e = 6 * (k - 1) + d - 1;
                    ASSERT_NEAR(x[std::size_t(e)], double(X[c * n + e]), 1e-9 * double(big))
                        << s.nx << "x" << s.ny << " column " << cols[c] << " node " << k << " dof " << d;
                }
            for (int e = n; e < kSolValues; ++e) ASSERT_EQ(x[std::size_t(e)], 0.0);
        }
        scratch_away();
    }
}

// A patch test through assembly and solver. The field w = a(x-xc)^2 - NU a(y-yc)^2 +
// b(x-xc)(y-yc) lies in the element space; its moments are Mx = E H^3 a/6, My = 0 and
// Mxy = E H^3 b/(12(1+NU)), so its consistent loads are the edge moments on x = 0 and x = LX
// (on w,x, and on w,xy where neighbouring segments differ) and the corner forces 2 Mxy. Loaded
// so (no free-edge conditions), the plate must return the field: it is zero with its slopes at
// the grid centre, so the rigid-body support holds it where it stands.
TEST_F(PlateSolver, PatchTestConstantCurvatureAndTwistComeBack) {
    for (const PlateSlab& s : {PlateSlab{5, 7, 4.0, 6.0, 0},
                               PlateSlab{7, 5, 6.0, 4.0, 0, 3.0e4, 0.2, 0.25, {0, 0.1, 0.3, 0.5, 0.7, 0.9, 1},
                                         {0, 0.35, 0.5, 0.65, 1}}}) {
        make_slab(s);
        const double a = 2.0e-3, b = -1.3e-3;
        const double xc = s.lx / 2, yc = s.ly / 2;
        const double mx = s.E * s.H * s.H * s.H * a / 6.0;
        const double mxy = s.E * s.H * s.H * s.H * b / (12.0 * (1.0 + s.NU));
        loads.IDRUH = 1;
        for (int side : {1, s.nx}) {
            const double sgn = side == 1 ? -1.0 : 1.0;
            for (int j = 1; j <= s.ny; ++j) {
                const int k = node(side, j);
                const double up = j > 1 ? slab.XY(2, k - 1) - slab.XY(2, k) : 0.0;
                const double down = j < s.ny ? slab.XY(2, k) - slab.XY(2, k + 1) : 0.0;
                loads.PN(2, k) += sgn * mx * (up + down) / 2.0;
                loads.PN(5, k) += sgn * mx * (up * up - down * down) / 12.0;
            }
        }
        loads.PN(1, node(s.nx, 1)) += 2.0 * mxy;  // (LX, LY)
        loads.PN(1, node(1, s.ny)) += 2.0 * mxy;  // (0, 0)
        loads.PN(1, node(1, 1)) -= 2.0 * mxy;     // (0, LY)
        loads.PN(1, node(s.nx, s.ny)) -= 2.0 * mxy;
        plate_element_stage(ctx);
        loads.INOD = 1;  // the element stage found no element resultants and cleared it
        ZOSTAV(ctx, 1);
        rt::flush_all();
        const std::vector<double> x = solution(file_bytes("slab.sol"), 1);
        double big[7] = {};
        std::vector<double> u(std::size_t(6 * slab.NNS));
        for (int k = 1; k <= slab.NNS; ++k) {
            const double dx = slab.XY(1, k) - xc, dy = slab.XY(2, k) - yc;
            const double f[6] = {a * dx * dx - s.NU * a * dy * dy + b * dx * dy, 2 * a * dx + b * dy,
                                 -2 * s.NU * a * dy + b * dx,                    2 * a,
                                 b,                                              -2 * s.NU * a};
            for (int d = 1; d <= 6; ++d) {
                u[std::size_t(6 * (k - 1) + d - 1)] = f[d - 1];
                big[d] = std::max(big[d], std::fabs(f[d - 1]));
            }
        }
        for (int k = 1; k <= slab.NNS; ++k)
            for (int d = 1; d <= 6; ++d) {
                const std::size_t e = std::size_t(6 * (k - 1) + d - 1);
                ASSERT_NEAR(x[e], u[e], 1e-8 * big[d]) << s.nx << "x" << s.ny << " node " << k << " dof " << d;
            }
        scratch_away();
    }
}

// A load symmetric about both centre lines gives a solution symmetric about them (slopes and
// twist change sign with the mirror), the unit pressure at a node mirrors the one at its mirror
// node, and on every free edge the normal moment vanishes in every solution: w,xx = -NU w,yy on
// x = 0 and x = LX, w,yy = -NU w,xx on y = 0 and y = LY, and free corners have no curvature.
TEST_F(PlateSolver, SymmetricLoadSymmetricSolutionAndFreeEdges) {
    make_slab({7, 5, 6.0, 4.0});
    rectangle(0.8, 0.1, 2.0, 1.5, 4.0, 2.5);
    plate_element_stage(ctx);
    ZOSTAV(ctx, 1);
    rt::flush_all();
    const std::string sol = file_bytes("slab.sol");
    const int nx = slab.NX, ny = slab.NY;
    // sign of DOF d under the mirror in x (mode 1) or y (mode 2)
    auto sign = [&](int d, int mode) { return (d == 5 || d == (mode == 1 ? 2 : 3)) ? -1.0 : 1.0; };
    auto mirror_check = [&](const std::vector<double>& x, const std::vector<double>& y, int mode, const char* what) {
        double big = 0;
        for (double v : x) big = std::max(big, std::fabs(v));
        for (int i = 1; i <= nx; ++i)
            for (int j = 1; j <= ny; ++j) {
                const int k = node(i, j), m = mode == 1 ? node(nx + 1 - i, j) : node(i, ny + 1 - j);
                for (int d = 1; d <= 6; ++d)
                    ASSERT_NEAR(y[std::size_t(6 * (m - 1) + d - 1)], sign(d, mode) * x[std::size_t(6 * (k - 1) + d - 1)],
                                1e-10 * big)
                        << what << " node " << k << " dof " << d << " mirror " << mode;
            }
    };
    const std::vector<double> ext = solution(sol, 1);
    mirror_check(ext, ext, 1, "external load");
    mirror_check(ext, ext, 2, "external load");
    for (int k : {node(2, 2), node(1, 3), node(3, 1)}) {
        const int mx = node(nx + 1 - ICIF(ctx, k, 1), ICIF(ctx, k, 2)), my = node(ICIF(ctx, k, 1), ny + 1 - ICIF(ctx, k, 2));
        mirror_check(solution(sol, 1 + k), solution(sol, 1 + mx), 1, "unit pressure");
        mirror_check(solution(sol, 1 + k), solution(sol, 1 + my), 2, "unit pressure");
    }

    for (int c = 1; c <= ncol(); ++c) {
        const std::vector<double> x = solution(sol, c);
        for (int k = 1; k <= slab.NNS; ++k) {
            const double* v = &x[std::size_t(6 * (k - 1))];
            switch (slab.NTYPE(k)) {
                case 4: ASSERT_EQ(v[3], -slab.NU * v[5]) << "column " << c << " node " << k; break;
                case 6: ASSERT_EQ(v[5], -slab.NU * v[3]) << "column " << c << " node " << k; break;
                case 10:
                    ASSERT_EQ(v[3], 0.0);
                    ASSERT_EQ(v[4], 0.0);
                    ASSERT_EQ(v[5], 0.0);
                    break;
                default: break;
            }
        }
    }
    EXPECT_NE(ext[6 * (node(1, 3) - 1) + 5], 0.0);  // the edges do bend along themselves
    EXPECT_NE(ext[6 * (node(4, 1) - 1) + 3], 0.0);
}

// The particular solutions come from one symmetric matrix (the rigid-body support replaces
// diagonal entries only), so the edge influence coefficients are reciprocal. They are the w
// values of the unit edge-force solutions; a corner's two edge nodes have one solution; on a
// grid mirrored about its centre lines the mirror completion changes nothing; the console
// shows the first coefficient.
TEST_F(PlateSolver, EdgeInfluenceCoefficientsAreReciprocal) {
    make_slab({5, 7, 4.0, 5.0});
    plate_element_stage(ctx);
    testing::internal::CaptureStdout();
    ZOSTAV(ctx, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    rt::flush_all();
    const int ne = joints.NEDGN(1), nns = slab.NNS;
    ASSERT_EQ(ne, 24);
    const std::string sol = file_bytes("slab.sol");
    double big = 0;
    for (int m = 1; m <= ne; ++m)
        for (int k = 1; k <= ne; ++k) big = std::max(big, std::fabs(joints.WEDGINFL(1, m, k)));
    for (int m = 1; m <= ne; ++m) {
        const std::vector<double> x = solution(sol, nns + 1 + m);
        for (int k = 1; k <= ne; ++k) {
            EXPECT_EQ(joints.WEDGINFL(1, m, k), x[std::size_t(6 * joints.NODEDG(1, k) - 6)]);
            EXPECT_NEAR(joints.WEDGINFL(1, m, k), joints.WEDGINFL(1, k, m), 1e-9 * big) << m << "," << k;
            EXPECT_NEAR(joints.EDGINF(1, m, k), joints.WEDGINFL(1, m, k), 1e-9 * big) << m << "," << k;
        }
    }
    // node 1 is edge node 1 (side 1) and edge node 2 NY + NX + 1 (side 4)
    EXPECT_EQ(solution(sol, nns + 2), solution(sol, nns + 1 + 2 * slab.NY + slab.NX + 1));
    char expect[64];
    std::snprintf(expect, sizeof expect, " WEDGINFL(IDES,1,1)=  %.15f     \n", joints.WEDGINFL(1, 1, 1));
    EXPECT_NE(out.find(expect), std::string::npos) << out;
    EXPECT_GT(joints.WEDGINFL(1, 1, 1), 0.1);
}

// Every file at byte level on a small slab (IDES 2), against a plain implementation of the
// block-by-block procedure: eliminate pivot row after pivot row, reducing the rows of later
// blocks and all right-hand sides; then solve column after column from the last block up and
// set the dependent second derivatives of the free edges.
TEST_F(PlateSolver, FilesHoldWhatTheBlockByBlockProcedureLeaves) {
    const int ides = 2;
    make_slab({4, 5, 3.0, 4.5}, ides);
    rectangle(1.2, 0.3, 0.5, 1.0, 2.0, 3.0);
    plate_element_stage(ctx);
    const int nns = slab.NNS, nc = ncol(ides);
    using Kb = rt::FArray<double, 6, 138>;
    using Px = rt::FArray<double, 6, 529>;
    std::vector<Kb> kb(std::size_t(nns) + 1);
    std::vector<Px> px(std::size_t(nns) + 1);
    const rt::FArray<int, 800> maxv = load_coverage(ctx);
    for (int b = 1; b <= nns; ++b) {
        SETEQ(ctx, ides, b, maxv);
        kb[std::size_t(b)] = KB;
        px[std::size_t(b)] = PX;
    }
    int w = slab.NBAND(2) + 13;
    for (int b = 1; b <= nns; ++b) {
        if (b > nns - slab.NBAND(1) + 1) w -= 6;
        Kb& K = kb[std::size_t(b)];
        Px& P = px[std::size_t(b)];
        for (int i = 1; i <= 6; ++i) {
            const double p = K(i, 1);
            for (int j = 2; j <= w - i; ++j) {
                const int t = i + j - 1;
                const int tb = b + (t - 1) / 6, r = t - 6 * ((t - 1) / 6);
                const double f = K(i, j) / p;
                if (std::fabs(f) < 1.0e-10) continue;
                Kb& KT = kb[std::size_t(tb)];
                Px& PT = px[std::size_t(tb)];
                for (int l = 1; l <= w - i - j + 1; ++l) KT(r, l) -= f * K(i, l + j - 1);
                for (int c = 1; c <= nc; ++c) PT(r, c) -= f * P(i, c);
            }
        }
    }
    std::vector<std::vector<double>> X(std::size_t(nc) + 1, std::vector<double>(kSolValues, 0.0));
    for (int c = 1; c <= nc; ++c) {
        std::vector<double>& x = X[std::size_t(c)];
        for (int b = nns; b >= 1; --b) {
            const int q = std::min(6 * (nns - b), slab.NBAND(3));
            for (int r = 6; r >= 1; --r) {
                const int e = 6 * (b - 1) + r;
                double sum = 0.0;
                for (int l = 2; l <= q + 7 - r; ++l) sum += kb[std::size_t(b)](r, l) * x[std::size_t(e + l - 2)];
                x[std::size_t(e - 1)] = (px[std::size_t(b)](r, c) - sum) / kb[std::size_t(b)](r, 1);
            }
        }
        for (int n = 1; n <= nns; ++n) {
            const int t = slab.NTYPE(n);
            if (t == 4 || t == 6) x[std::size_t(6 * (n - 1) + t - 1)] = -slab.NU * x[std::size_t(6 * (n - 1) + 10 - t - 1)];
        }
    }

    ZOSTAV(ctx, ides);
    rt::flush_all();
    const std::string xs15 = file_bytes("xs15"), xs16 = file_bytes("xs16"), xs17 = file_bytes("xs17");
    const std::string sol = file_bytes("slab.sol"), fac = file_bytes("slab.fac"), load = file_bytes("loadsol");
    ASSERT_EQ(xs15.size(), std::size_t(nns) * 26800);
    ASSERT_EQ(xs16.size(), std::size_t(nns) * 104000);
    ASSERT_EQ(xs17.size(), std::size_t(nc) * kSolBytes);
    ASSERT_EQ(sol, xs17);
    ASSERT_EQ(fac.size(), std::size_t(nns) * (6624 + 8));
    for (int b = 1; b <= nns; ++b) {
        const std::size_t r15 = std::size_t(b - 1) * 26800, r16 = std::size_t(b - 1) * 104000;
        EXPECT_EQ(std::memcmp(xs15.data() + r15, kb[std::size_t(b)].data(), 6624), 0) << "xs15 record " << b;
        EXPECT_TRUE(zero_from(xs15, r15 + 6624, r15 + 26800));
        EXPECT_EQ(std::memcmp(xs16.data() + r16, px[std::size_t(b)].data(), 25392), 0) << "xs16 record " << b;
        EXPECT_TRUE(zero_from(xs16, r16 + 25392, r16 + 104000));
        const std::size_t f = std::size_t(b - 1) * 6632;
        std::uint32_t head, tail;
        std::memcpy(&head, fac.data() + f, 4);
        std::memcpy(&tail, fac.data() + f + 4 + 6624, 4);
        EXPECT_EQ(head, 6624u);
        EXPECT_EQ(tail, 6624u);
        EXPECT_EQ(std::memcmp(fac.data() + f + 4, kb[std::size_t(b)].data(), 6624), 0) << "SLABFACT record " << b;
    }
    for (int c = 1; c <= nc; ++c) {
        const std::size_t r = std::size_t(c - 1) * kSolBytes;
        EXPECT_EQ(std::memcmp(xs17.data() + r, X[std::size_t(c)].data(), 21200), 0) << "xs17 record " << c;
        EXPECT_TRUE(zero_from(xs17, r + 21200, r + kSolBytes));
    }
    ASSERT_EQ(load.size(), 2u * kSolBytes);
    EXPECT_TRUE(zero_from(load, 0, kSolBytes));
    EXPECT_EQ(std::memcmp(load.data() + kSolBytes, X[1].data(), 21200), 0);
    EXPECT_TRUE(zero_from(load, kSolBytes + 21200, 2 * kSolBytes));
}

// Reuse of a stored factor (IRES >= 1): the external load is solved with the stored factor and
// comes out bit for bit as on the full path; the unit-load records, the factor and the edge
// coefficients stay as stored; LOADSOL gets the new solution.
TEST_F(PlateSolver, ReusePathReproducesTheFullPathBitForBit) {
    const PlateSlab s{5, 5, 4.0, 4.0};
    make_slab(s);
    rectangle(1.0, 0.1, 1.0, 1.0, 2.5, 3.0);
    plate_element_stage(ctx);
    ZOSTAV(ctx, 1);
    rt::flush_all();
    const std::string sol_a = file_bytes("slab.sol"), fac_a = file_bytes("slab.fac");
    const auto wedg_a = joints.WEDGINFL;
    scratch_away();

    // the same load again with the stored factor
    slab.IRES = 1;
    plate_element_stage(ctx);
    ZOSTAV(ctx, 1);
    rt::flush_all();
    EXPECT_EQ(file_bytes("slab.sol"), sol_a);
    EXPECT_EQ(file_bytes("slab.fac"), fac_a);
    EXPECT_EQ(file_bytes("xs17"), sol_a);
    scratch_away();

    // another load: first the full path on files of its own, then the reuse path on the stored ones
    rectangle(0.4, 0.9, 0.0, 2.0, 3.0, 4.0);
    slab.IRES = 0;
    open_slab_files("other");
    plate_element_stage(ctx);
    ZOSTAV(ctx, 1);
    rt::flush_all();
    const std::string sol_b = file_bytes("other.sol");
    scratch_away();
    open_slab_files("slab");
    slab.IRES = 3;
    plate_element_stage(ctx);
    ZOSTAV(ctx, 1);
    rt::flush_all();
    const std::string sol = file_bytes("slab.sol");
    ASSERT_EQ(sol.size(), sol_a.size());
    EXPECT_EQ(sol.compare(0, kSolBytes, sol_b, 0, kSolBytes), 0) << "record 1 differs from the full path";
    EXPECT_NE(sol.compare(0, kSolBytes, sol_a, 0, kSolBytes), 0);
    EXPECT_EQ(sol.compare(kSolBytes, std::string::npos, sol_a, kSolBytes, std::string::npos), 0);
    EXPECT_EQ(sol.compare(kSolBytes, std::string::npos, sol_b, kSolBytes, std::string::npos), 0);
    EXPECT_EQ(file_bytes("slab.fac"), fac_a);
    EXPECT_EQ(file_bytes("loadsol"), sol.substr(0, kSolBytes));
    for (int m = 1; m <= joints.NEDGN(1); ++m)
        for (int k = 1; k <= joints.NEDGN(1); ++k) ASSERT_EQ(joints.WEDGINFL(1, m, k), wedg_a(1, m, k));
}

// The stored files must belong to the slab: a factor with another number of blocks (a first run
// with IRES set, another slab's factor, a broken frame) or too few stored solutions stop the
// run with an input error naming the file. A negative IRES takes the full path.
TEST_F(PlateSolver, ReusePathRefusesFilesOfAnotherSlab) {
    auto run = [&](const PlateSlab& s, int ires) {
        make_slab(s);
        rectangle(1.0, 1.0, 0, 0, 0, 0);
        slab.IRES = ires;
        plate_element_stage(ctx);
        ZOSTAV(ctx, 1);
        rt::flush_all();
        scratch_away();
    };
    auto refused = [&](const PlateSlab& s, const std::string& file) {
        try {
            run(s, 1);
            ADD_FAILURE() << "the reuse path ran on " << file;
        } catch (const rt::Failure& f) {
            EXPECT_EQ(f.status(), rt::kExitBadInput) << f.what();
            EXPECT_NE(std::string(f.what()).find("\"" + file + "\""), std::string::npos) << f.what();
        }
        scratch_away();
    };
    const PlateSlab small{3, 3, 2.0, 2.0}, large{5, 5, 4.0, 4.0};
    refused(large, "slab.fac");  // nothing stored yet
    run(large, -1);              // full path
    EXPECT_EQ(std::filesystem::file_size("slab.fac"), 25u * 6632);
    run(large, 1);
    refused(small, "slab.fac");  // 25 blocks for a slab of 9

    // too few stored solutions
    rt::close(27);
    std::filesystem::resize_file("slab.sol", std::uintmax_t(10) * kSolBytes);
    rt::open(27, "slab.sol", rt::Form::Unformatted, rt::Access::Direct, 22000);
    refused(large, "slab.sol");

    // a broken frame
    run(large, 0);
    rt::close(25);
    {
        std::fstream f("slab.fac", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(3 * 6632 + 4 + 6624);
        const std::uint32_t bad = 6620;
        f.write(reinterpret_cast<const char*>(&bad), 4);
    }
    rt::open(25, "slab.fac", rt::Form::Unformatted, rt::Access::Sequential);
    refused(large, "slab.fac");
}

// A symmetric reduction of the mesh is not solved (its band and load columns do not fit the
// whole-mesh numbering): the run stops instead of writing wrong solutions.
TEST_F(PlateSolver, SymmetryReductionIsRefused) {
    make_slab({5, 5, 4.0, 4.0});
    slab.ISYM(1) = 1;
    TRIG(ctx);
    OKRAJ(ctx);
    plate_element_stage(ctx);
    try {
        ZOSTAV(ctx, 1);
        ADD_FAILURE() << "solved a reduced mesh";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.status(), rt::kExitBadInput);
        EXPECT_NE(std::string(f.what()).find("ISYM"), std::string::npos) << f.what();
    }
}

// Systems that cannot be solved end the run with a numerical failure that names the slab, the
// node and the DOF, before any solution is written: a centre diagonal assembled at the 1.0 that
// replaces it (the rigid-body support then holds nothing), no stiffness at all, and a material
// that makes the stiffness infinite.
TEST_F(PlateSolver, SingularSystemsStopWithTheEquationNamed) {
    const PlateSlab base{5, 5, 4.0, 3.0};
    // E that puts the assembled centre diagonal of DOF d at 1.0 (stiffness is linear in E)
    auto unit_diagonal_E = [&](int d) {
        PlateSlab s = base;
        s.E = 1.0;
        make_slab(s);
        plate_element_stage(ctx);
        SETEQ(ctx, 1, 13, load_coverage(ctx));
        scratch_away();
        return 1.0 / assembled_diagonal(d);
    };
    struct Case {
        double E, NU;
        std::string names;
    };
    const std::vector<Case> cases = {
        {unit_diagonal_E(1), 0.15, "slab 1 are singular at node 13, degree of freedom 1 (w)"},
        {unit_diagonal_E(3), 0.15, "slab 1 are singular at node 13, degree of freedom 3 (w,y)"},
        {0.0, 0.15, "slab 1 are singular at node 1, degree of freedom 1 (w)"},
        {3.0e4, 1.0, "slab 1 are singular at node 1, degree of freedom 1 (w)"},
    };
    for (const Case& c : cases) {
        PlateSlab s = base;
        s.E = c.E;
        s.NU = c.NU;
        make_slab(s);
        rectangle(1.0, 1.0, 0, 0, 0, 0);
        plate_element_stage(ctx);
        try {
            ZOSTAV(ctx, 1);
            ADD_FAILURE() << "solved with E = " << c.E << ", NU = " << c.NU;
        } catch (const rt::Failure& f) {
            EXPECT_EQ(f.status(), rt::kExitNumerical) << f.what();
            EXPECT_NE(std::string(f.what()).find(c.names), std::string::npos) << f.what();
        }
        rt::flush_all();
        EXPECT_EQ(std::filesystem::file_size("slab.sol"), 0u);
        EXPECT_EQ(std::filesystem::file_size("loadsol"), 0u);
        scratch_away();
    }
    // the support only fails near 1.0: one part in a thousand off is solved
    PlateSlab s = base;
    s.E = unit_diagonal_E(1) * 1.001;
    make_slab(s);
    rectangle(1.0, 1.0, 0, 0, 0, 0);
    plate_element_stage(ctx);
    EXPECT_NO_THROW(ZOSTAV(ctx, 1));
}

// Well-posed slabs of any grid from 3 to 21 lines, with moduli and thicknesses across the
// realistic range and lengths in metres or centimetres, pass the pivot test with finite
// solutions.
TEST_F(PlateSolver, WellPosedSlabsPass) {
    const std::vector<PlateSlab> cases = {
        {3, 3, 5.0, 4.0, 1, 1.0e3, 0.15, 0.05},
        {3, 21, 20.0, 5.0, 0, 1.0e5, 0.2, 1.0},
        {21, 3, 5.0, 20.0, 1, 1.0e3, 0.35, 0.05},
        {4, 6, 3.5, 3.5, 1, 1.0e5, 0.15, 0.05},
        {9, 7, 7.5, 4.5, 1, 3.0e4, 0.15, 0.2, {0, 0.1, 0.2, 0.35, 0.5, 0.65, 0.8, 0.9, 1}, {0, 0.1, 0.3, 0.5, 0.7, 0.9, 1}},
        {21, 21, 500.0, 400.0, 1, 3.0e3, 0.15, 20.0},  // cm and kN/cm2
        {21, 15, 5.0, 4.0, 0, 1.0e3, 0.15, 1.0},
    };
    for (const PlateSlab& s : cases) {
        make_slab(s);
        rectangle(1.0, 1.0, 0, 0, 0, 0);
        plate_element_stage(ctx);
        ASSERT_NO_THROW(ZOSTAV(ctx, 1)) << s.nx << "x" << s.ny << " E " << s.E << " H " << s.H;
        rt::flush_all();
        const std::vector<double> x = solution(file_bytes("slab.sol", kSolBytes), 1);
        for (int e = 0; e < 6 * slab.NNS; ++e) ASSERT_TRUE(std::isfinite(x[std::size_t(e)]));
        scratch_away();
    }
}

// The control print of every solved column: a head, the column number and one line per node
// with its six values; nothing with the print switch off.
TEST_F(PlateSolver, ControlPrintOfEverySolution) {
    rt::open(4, "report.txt");
    make_slab({3, 3, 2.0, 2.0});
    rectangle(1.0, 1.0, 0, 0, 0, 0);
    plate_element_stage(ctx);
    ZOSTAV(ctx, 1);
    rt::flush_all();
    EXPECT_EQ(std::filesystem::file_size("report.txt"), 0u);
    scratch_away();

    plate_element_stage(ctx);
    slab.IPRINT = 1;
    ZOSTAV(ctx, 1);
    rt::close(4);
    const std::string sol = file_bytes("slab.sol");
    std::istringstream in(file_bytes("report.txt"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        ASSERT_FALSE(l.empty() || l.back() != '\r') << "lines end CR LF";
        l.pop_back();
        lines.push_back(l);
    }
    const int nc = ncol();
    ASSERT_EQ(nc, 22);
    ASSERT_EQ(lines.size(), std::size_t(nc) * (6 + 9));
    for (int c = 1; c <= nc; ++c) {
        const std::size_t at = std::size_t(c - 1) * 15;
        char head[40];
        std::snprintf(head, sizeof head, "      RESENI PRIPADU C.%4d", c);
        EXPECT_EQ(lines[at], "      KONTROLA RESENI DESKY PRO PRAVOU STRANU OD ZATIZENI");
        EXPECT_EQ(lines[at + 1] + lines[at + 2] + lines[at + 3], "");
        EXPECT_EQ(lines[at + 4], head);
        EXPECT_EQ(lines[at + 5], "");
        const std::vector<double> x = solution(sol, c);
        for (int n = 1; n <= 9; ++n) {
            const std::string& l = lines[at + 5 + std::size_t(n)];
            ASSERT_EQ(l.size(), 6u + 3 + 6 * 16) << l;
            EXPECT_EQ(std::atoi(l.substr(6, 3).c_str()), n);
            for (int d = 1; d <= 6; ++d) {
                std::string field = l.substr(9 + 16 * (d - 1), 16);
                ASSERT_EQ(field[12], 'D') << field;
                field[12] = 'E';
                const double v = x[std::size_t(6 * (n - 1) + d - 1)];
                EXPECT_NEAR(std::strtod(field.c_str(), nullptr), v, 5e-7 * std::fabs(v)) << l;
            }
        }
    }
}
