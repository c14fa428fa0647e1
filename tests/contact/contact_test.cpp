// Contact iteration on synthetic plate and half-space records whose answers are known:
// a rigid plate on springs (closed forms), a flexible plate made from smooth kernels (every
// contact condition checked by an independent superposition), the pass logic and its limits.
#include "contact/curling.hpp"
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "plate/block_solver.hpp"
#include "contact/contact.hpp"
#include "loads/circle_loads.hpp"
#include "slabnet/edge_nodes.hpp"
#include "loads/element_resultants.hpp"
#include "mesh/grid_mesh.hpp"
#include "halfspace/half_space_records.hpp"
#include "model/load_tables.hpp"
#include "mesh/plate_triangle.hpp"
#include "plate/plate_driver.hpp"
#include "loads/quadrilateral_loads.hpp"
#include "contact/result_tables.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "halfspace/slab_interaction.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"
#include "slabnet/contact.hpp"
#include "slabnet/half_space_records.hpp"
#include "slabnet/result_tables.hpp"

using rt::FArray;

namespace {

constexpr int kMaxRec = 441 + 1 + 84;

// Test-side copies of what the records hold, in static storage.
FArray<double, 441, 445> F;         // half-space record
FArray<double, kMaxRec, 441> WREC;  // deflection w(m) of plate record r
FArray<double, 2650> REC;
FArray<double, 441> A, MX, MY;      // hat integrals and first moments
FArray<double, 441> WN;
FArray<double, 445> SOL;

double dist(RunContext& ctx, int i, int m) {
    SlabModel& slab = ctx.slab;
    return std::hypot(slab.XY(1, i) - slab.XY(1, m), slab.XY(2, i) - slab.XY(2, m));
}

// Node of the mirror image of node m in x (mx) and/or y (my).
int mirror(RunContext& ctx, int m, bool mx, bool my) {
    SlabModel& slab = ctx.slab;
    int c = ICIF(ctx, m, 1), r = ICIF(ctx, m, 2);
    if (mx) c = slab.NX + 1 - c;
    if (my) r = slab.NY + 1 - r;
    return (c - 1) * slab.NY + r;
}

void reset_loads(RunContext& ctx) {
    LoadTables& loads = ctx.loads;
    JointData& joints = ctx.joints;
    loads.IDRUH = 0;
    loads.INOD = 0;
    loads.NLOAD = 0;
    loads.Q = loads.Q0 = 0.0;
    loads.X1 = loads.Y1 = loads.X2 = loads.Y2 = 0.0;
    loads.QUZ.fill(0.0);
    loads.PN.fill(0.0);
    loads.CIRC.fill(0.0);
    loads.LFLAG.fill(0);
    joints.QOKRAJ.fill(0.0);
}

// A uniform grid of nx by ny lines on lx by ly, with its edge nodes as slab IS.
void make_slab(RunContext& ctx, int IS, int nx, int ny, double lx, double ly) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    slab.TCOEF = slab.TGRAD = 0.0;
    slab.E = 30000.0;
    slab.H = 0.2;
    slab.NU = 0.15;
    make_grid(ctx, nx, ny, lx, ly);
    for (int l = 1; l <= 4; ++l) slabs.ITYPE(IS, l) = 0;
    DEFEDGE(ctx, IS);
    // Hat integrals and first moments from the triangles of every node's star.
    for (int i = 1; i <= slab.IUZ; ++i) A(i) = MX(i) = MY(i) = 0.0;
    each_star_triangle(ctx, [&](int i, int j, int k) {
        const double xi = slab.XY(1, i), yi = slab.XY(2, i);
        const double xj = slab.XY(1, j), yj = slab.XY(2, j);
        const double xk = slab.XY(1, k), yk = slab.XY(2, k);
        const double area = triangle_area(ctx, i, j, k);
        A(i) += area / 3.0;
        MX(i) += area * (2.0 * xi + xj + xk) / 12.0;
        MY(i) += area * (2.0 * yi + yj + yk) / 12.0;
    });
    reset_loads(ctx);
    WN.fill(0.0);
    run.IAPX = 0;
    run.NDES = 1;
    slabs.ISZAP(IS, IS, 1) = 1;
}

class Contact : public ContextTest {
protected:
    void SetUp() override {
        rt::open(4, "report.txt");
        rt::open(27, "plate.sol", rt::Form::Unformatted, rt::Access::Direct, 22000);
        rt::open(37, "hsflex", rt::Form::Unformatted, rt::Access::Direct, 1600000);
        rt::open(50, "contsol", rt::Form::Unformatted, rt::Access::Direct, 3600);
    }
    void TearDown() override {
        for (int u : {4, 8, 9, 10, 25, 27, 37, 50, 60}) rt::close(u);
        for (int u : {13, 15, 16, 17}) rt::close_delete(u);
        slab.TCOEF = slab.TGRAD = 0.0;
    }

    // Rigid plate (no elastic deflection at all) on independent springs of flexibility 1/k.
    void rigid_on_springs(int IS, double k) {
        const int N = slab.IUZ, K = joints.NEDGN(IS);
        WREC.fill(0.0);
        F.fill(0.0);
        for (int i = 1; i <= N; ++i) {
            F(i, i) = 1.0 / k;
            F(i, N + 1) = A(i);
            F(i, N + 2) = MX(i);
            F(i, N + 3) = MY(i);
        }
        write_records(N + 1 + K, 0.0, 0.0);
    }

    // Flexible plate: a unit pressure at node i deflects node m by g A(i) exp(-d/l), a unit
    // force at an edge node by g exp(-d/l); the external load is the nodal forces QUZ through
    // the same kernel. The half-space spreads a unit pressure likewise (h, l2).
    void flexible(int IS, double g, double l, double h, double l2) {
        const int N = slab.IUZ, K = joints.NEDGN(IS);
        WREC.fill(0.0);
        F.fill(0.0);
        for (int m = 1; m <= N; ++m) {
            for (int i = 1; i <= N; ++i) {
                const double e = std::exp(-dist(ctx, i, m) / l);
                WREC(1, m) += loads.QUZ(i) * g * e;
                WREC(1 + i, m) = g * A(i) * e;
                F(i, m) = h * A(i) * std::exp(-dist(ctx, i, m) / l2);
            }
            for (int k = 1; k <= K; ++k)
                WREC(N + 1 + k, m) = g * std::exp(-dist(ctx, joints.NODEDG(IS, k), m) / l);
        }
        for (int i = 1; i <= N; ++i) {
            F(i, N + 1) = A(i);
            F(i, N + 2) = MX(i);
            F(i, N + 3) = MY(i);
        }
        // Slopes: dw/dx twice and dw/dy three times the deflection, so that each side's
        // slope is recognisable; the joint-force records get other ratios.
        write_records(N + 1 + K, 2.0, 3.0);
    }

    void write_records(int nrec, double sx, double sy) {
        const int N = slab.IUZ;
        for (int r = 1; r <= nrec; ++r) {
            REC.fill(0.0);
            const bool joint = r > N + 1;
            for (int m = 1; m <= N; ++m) {
                REC(6 * m - 5) = WREC(r, m);
                REC(6 * m - 4) = (joint ? 5.0 : sx) * WREC(r, m);
                REC(6 * m - 3) = (joint ? 7.0 : sy) * WREC(r, m);
            }
            rt::write_direct(27, r, REC.data(), sizeof(REC));
        }
        rt::write_direct(37, 1, F.data(), sizeof(F));
    }

    // Rigid plate (no elastic deflection) on the elastic half-space: the slab's own record
    // computed by the half-space routines and read back for the checks.
    void rigid_on_half_space(int IS, double e0, double nu0) {
        rigid_on_half_space_record(IS, e0, nu0);
        const int N = slab.IUZ, K = joints.NEDGN(IS);
        WREC.fill(0.0);
        REC.fill(0.0);
        for (int r = 1; r <= N + 1 + K; ++r) rt::write_direct(27, r, REC.data(), sizeof(REC));
    }
    // The slab's own half-space record, computed and read back.
    void rigid_on_half_space_record(int IS, double e0, double nu0) {
        keep_slab_grid(ctx, IS);
        slabs.XY0(IS, 1) = slabs.XY0(IS, 2) = 0.0;
        slabs.IDTYP(IS) = 1;
        run.NDES = IS;  // slabs before IS: same type, far away
        for (int j = 1; j < IS; ++j) {
            slabs.IDTYP(j) = 1;
            slabs.XY0(j, 1) = 1000.0 * j;
        }
        slab.E0 = e0;
        slab.NU0 = nu0;
        ZAPIS(ctx);
        POLPRS(ctx, IS);
        rt::read_direct(37, slabs.ISZAP(IS, IS, 1), F.data(), sizeof(F));
    }

    void solve(int IS, int IJOINT = 0) {
        KONTAK(ctx, IS, IJOINT, WN);
        rt::read_direct(50, IS, SOL.data(), sizeof(SOL));
    }

    // Slab deflection and subgrade settlement of the solution in SOL, superposed here.
    void deflections(int IS, FArray<double, 441>& wdes, FArray<double, 441>& wpod) {
        const int N = slab.IUZ, K = joints.NEDGN(IS);
        const double W0 = SOL(N + 1), PHIX = SOL(N + 2), PHIY = SOL(N + 3);
        for (int m = 1; m <= N; ++m) {
            double w = WREC(1, m) + W0 + PHIX * (slab.XY(1, m) - slab.LX / 2) +
                       PHIY * (slab.XY(2, m) - slab.LY / 2);
            if (slab.TCOEF >= 1.0e-10) w += WTEP(ctx, slab.TCOEF, slab.TGRAD, slab.XY(1, m), slab.XY(2, m));
            double s = 0.0;
            for (int i = 1; i <= N; ++i) {
                w += SOL(i) * WREC(1 + i, m);
                s += SOL(i) * F(i, m);
            }
            for (int k = 1; k <= K; ++k)
                w += joints.QOKRAJ(IS, joints.KSIDE(IS, k), joints.KPOS(IS, k)) * WREC(N + 1 + k, m);
            wdes(m) = w;
            wpod(m) = -(s + WN(m));
        }
    }

    // The contact conditions of a converged solution: loads balanced, slab on the subgrade
    // where in contact, stress-free and above it where released. Returns the released count.
    int check_contact(int IS, double load, double mx, double my) {
        const int N = slab.IUZ;
        static FArray<double, 441> wdes, wpod;
        deflections(IS, wdes, wpod);
        double f = 0, fx = 0, fy = 0, wscale = 0, xscale = 0;
        for (int i = 1; i <= N; ++i) {
            f += SOL(i) * A(i);
            fx += SOL(i) * (MX(i) - slab.LX / 2 * A(i));
            fy += SOL(i) * (MY(i) - slab.LY / 2 * A(i));
            wscale = std::fmax(wscale, std::fabs(wdes(i)));
            xscale = std::fmax(xscale, std::fabs(SOL(i)));
        }
        const double scale = std::fabs(load) + std::fabs(mx) + std::fabs(my);
        EXPECT_NEAR(f, -load, 1e-10 * scale);
        EXPECT_NEAR(fx, -mx, 1e-10 * scale);
        EXPECT_NEAR(fy, -my, 1e-10 * scale);
        int released = 0;
        for (int m = 1; m <= N; ++m) {
            if (slabs.ICS(IS, m) == 1) {
                EXPECT_LE(SOL(m), -1.0e-12) << "node " << m;
                EXPECT_NEAR(wdes(m), wpod(m), 1e-9 * wscale) << "node " << m;
            } else {
                ++released;
                EXPECT_NEAR(SOL(m), 0.0, 1e-12 * xscale) << "node " << m;
                EXPECT_GE(wpod(m) - wdes(m), -1e-9 * wscale) << "node " << m;
            }
        }
        return released;
    }

    TempFolder tmp_;
};

// A 3 by 3 solve of the linear stress field a + b (x - XC) + c (y - YC) that balances the load:
// the rigid plate on springs presses the springs linearly.
void linear_field(RunContext& ctx, double R1, double R2, double R3, double& a, double& b, double& c) {
    SlabModel& slab = ctx.slab;
    const int N = slab.IUZ;
    const double XC = slab.LX / 2, YC = slab.LY / 2;
    double M[3][4] = {};
    for (int i = 1; i <= N; ++i) {
        const double row[3] = {A(i), MX(i) - XC * A(i), MY(i) - YC * A(i)};
        const double col[3] = {1.0, slab.XY(1, i) - XC, slab.XY(2, i) - YC};
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s) M[r][s] += row[r] * col[s];
    }
    M[0][3] = -R1;
    M[1][3] = -R2;
    M[2][3] = -R3;
    for (int j = 0; j < 3; ++j)
        for (int i = j + 1; i < 3; ++i) {
            const double f = M[i][j] / M[j][j];
            for (int k = j; k < 4; ++k) M[i][k] -= f * M[j][k];
        }
    double x[3];
    for (int i = 2; i >= 0; --i) {
        double s = M[i][3];
        for (int k = i + 1; k < 3; ++k) s -= M[i][k] * x[k];
        x[i] = s / M[i][i];
    }
    a = x[0];
    b = x[1];
    c = x[2];
}

}  // namespace

// --- curling of a free slab ---

TEST(Curling, VanishesAtTheCornersAndItsSlopesAreItsDerivatives) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    slab.LX = 5.0;
    slab.LY = 4.0;
    const double a = 1.0e-5, g = 30.0;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {0.0, 4.0}, {5.0, 4.0}})
        EXPECT_EQ(WTEP(ctx, a, g, x, y), 0.0);
    // The free slab curls into a paraboloid: centre value -a g (LX^2 + LY^2) / 8.
    EXPECT_NEAR(WTEP(ctx, a, g, 2.5, 2.0), -a * g * (25.0 + 16.0) / 8.0, 1e-15);
    for (auto [x, y] : {std::pair{0.7, 3.1}, {2.5, 2.0}, {4.9, 0.2}}) {
        const double e = 1e-4;
        EXPECT_NEAR(WTDER(ctx, a, g, x, y, 1), (WTEP(ctx, a, g, x + e, y) - WTEP(ctx, a, g, x - e, y)) / (2 * e), 1e-12);
        EXPECT_NEAR(WTDER(ctx, a, g, x, y, 2), (WTEP(ctx, a, g, x, y + e) - WTEP(ctx, a, g, x, y - e)) / (2 * e), 1e-12);
    }
    EXPECT_EQ(WTDER(ctx, a, g, 2.5, 1.0, 1), 0.0);  // flat across the centre lines
    EXPECT_EQ(WTDER(ctx, a, g, 1.0, 2.0, 2), 0.0);
}

// --- the resultant of what the plate carries ---

namespace {

struct ResultantCase {
    const char* name;
    void (*setup)(RunContext& ctx);
    double r1, r2, r3;  // expected, from areas and centres worked out by hand
};

// 5 by 5 lines on 4 by 4: cells of 1 by 1, centre node 13 at (2, 2), XC = YC = 2.
void mark_cells(RunContext& ctx, int i0, int i1, int j0, int j1, int slot) {
    LoadTables& loads = ctx.loads;
    // Grid cells (i, j), i = i0..i1 columns, j = j0..j1 rows from the top: both triangles.
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            loads.LFLAG(2 * (i - 1) * 4 + j, slot) = 10;
            loads.LFLAG((2 * i - 1) * 4 + j, slot) = 10;
        }
}

const ResultantCase kResultants[] = {
    {"rectangle load on grid lines",
     [](RunContext& ctx) {
         LoadTables& loads = ctx.loads;
         loads.IDRUH = 0;
         loads.Q = 2.0;
         loads.Q0 = 0.5;
         loads.X1 = 1.0, loads.X2 = 3.0, loads.Y1 = 2.0, loads.Y2 = 4.0;
     },
     0.5 * 16 + 1.5 * 4, 0.0, 1.5 * 4 * (3.0 - 2.0)},
    {"uniform rectangle load, Q equal to Q0",
     [](RunContext& ctx) {
         LoadTables& loads = ctx.loads;
         loads.IDRUH = -1;
         loads.Q = loads.Q0 = 0.7;
         loads.X1 = 0.3, loads.X2 = 1.1, loads.Y1 = 0.2, loads.Y2 = 0.9;
     },
     0.7 * 16, 0.0, 0.0},
    {"self-weight, and a wheel over side 1 counted only with its forces on the slab",
     [](RunContext& ctx) {
         LoadTables& loads = ctx.loads;
         loads.IDRUH = 2;
         loads.NLOAD = 2;
         mark_cells(ctx, 1, 4, 1, 4, 1);
         loads.CIRC(3, 1) = 9.0, loads.CIRC(4, 1) = 0.3;
         loads.CIRC(1, 2) = 0.0, loads.CIRC(2, 2) = 2.0, loads.CIRC(3, 2) = 0.5, loads.CIRC(4, 2) = 10.0;
         loads.QUZ(3) = 2.0, loads.QUZ(2) = 0.5, loads.QUZ(4) = 0.5;  // nodes at x = 0
         loads.QUZ(13) = 1.0;                                         // the centre node counts
     },
     0.3 * 16 + 4.0, (0.0 - 2.0) * 3.0, (3.0 - 2.0) * 0.5 + (1.0 - 2.0) * 0.5},
    {"consistent nodal loads with their moment components, the centre node's included",
     [](RunContext& ctx) {
         LoadTables& loads = ctx.loads;
         loads.IDRUH = 2;
         loads.INOD = 1;
         loads.PN(1, 7) = 3.0, loads.PN(2, 7) = 0.25, loads.PN(3, 7) = -0.5;  // node 7 at (1, 3)
         loads.PN(1, 13) = 1.0, loads.PN(2, 13) = 0.1, loads.PN(3, 13) = 0.2;
         loads.PN(4, 13) = 9.0;           // curvature components carry no resultant
         loads.QUZ(1) = 100.0;            // not applied when the consistent loads are
     },
     4.0, 3.0 * (1.0 - 2.0) + 0.25 + 0.1, 3.0 * (3.0 - 2.0) - 0.5 + 0.2},
    {"circles that nothing distributes count not at all",
     [](RunContext& ctx) {
         LoadTables& loads = ctx.loads;
         loads.IDRUH = 3;
         loads.NLOAD = 2;
         loads.CIRC(1, 1) = 1.0, loads.CIRC(2, 1) = 1.0, loads.CIRC(3, 1) = 0.5, loads.CIRC(4, 1) = 7.0;
         loads.CIRC(1, 2) = 3.0, loads.CIRC(2, 2) = 1.0, loads.CIRC(3, 2) = 9.0, loads.CIRC(4, 2) = 7.0;
     },
     0.0, 0.0, 0.0},
    {"nodal forces alone, whatever the circle tables still hold",
     [](RunContext& ctx) {
         LoadTables& loads = ctx.loads;
         loads.IDRUH = 1;
         loads.NLOAD = 1;
         mark_cells(ctx, 1, 4, 1, 4, 1);
         loads.CIRC(4, 1) = 5.0;
         loads.QUZ(25) = 2.0;  // corner (4, 0)
         loads.QUZ(13) = 1.0;
     },
     3.0, 2.0 * 2.0, 2.0 * -2.0},
    {"quadrilateral covering a block of cells",
     [](RunContext& ctx) {
         LoadTables& loads = ctx.loads;
         loads.IDRUH = 4;
         loads.NLOAD = 1;
         mark_cells(ctx, 3, 4, 3, 4, 1);  // x 2..4, y 0..2
         loads.CIRC(4, 1) = 1.5;
     },
     1.5 * 4, 1.5 * 4 * (3.0 - 2.0), 1.5 * 4 * (1.0 - 2.0)},
    {"no area loads: covered marks of empty slots add nothing",
     [](RunContext& ctx) {
         LoadTables& loads = ctx.loads;
         loads.IDRUH = 2;
         loads.NLOAD = 0;
         mark_cells(ctx, 1, 4, 1, 4, 1);
         loads.CIRC(4, 1) = 5.0;
     },
     0.0, 0.0, 0.0},
    {"joint forces at their edge nodes",
     [](RunContext& ctx) {
         LoadTables& loads = ctx.loads;
         JointData& joints = ctx.joints;
         loads.IDRUH = 1;
         for (int j = 1; j <= 5; ++j) joints.QOKRAJ(1, 2, j) = 1.0;  // side 2, x = 4
         joints.QOKRAJ(1, 3, 1) = -2.0;                              // side 3 at (0, 0)
     },
     3.0, 5.0 * 2.0 - 2.0 * -2.0, -2.0 * -2.0},
};

}  // namespace

TEST(Resultant, BalancesExactlyWhatThePlateCarries) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    for (const ResultantCase& c : kResultants) {
        make_slab(ctx, 1, 5, 5, 4.0, 4.0);
        c.setup(ctx);
        FArray<double, 3> R;
        RESULT(ctx, R, 1);
        EXPECT_NEAR(R(1), c.r1, 1e-12) << c.name;
        EXPECT_NEAR(R(2), c.r2, 1e-12) << c.name;
        EXPECT_NEAR(R(3), c.r3, 1e-12) << c.name;
    }
}

// A rectangle whose edges cut through cells loads the elements whose centroids lie inside,
// as the plate's assembly does; an edge through a centroid counts it in.
TEST(Resultant, RectangleCountsTheElementsTheAssemblyLoads) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& loads = ctx.loads;
    make_slab(ctx, 1, 5, 5, 4.0, 4.0);
    loads.IDRUH = 0;
    loads.Q = 3.0;
    // Cell (1, 4) spans x 0..1, y 0..1 and, a left lower cell, has its diagonal from (0, 1)
    // to (1, 0): its triangles have their centroids at (1/3, 1/3) and (2/3, 2/3). Only the
    // first lies in x <= 1/3, y <= 1; the other cells of column 1 have theirs above y = 1.
    loads.X1 = 0.0, loads.X2 = 1.0 / 3.0, loads.Y1 = 0.0, loads.Y2 = 1.0;
    FArray<double, 3> R;
    RESULT(ctx, R, 1);
    EXPECT_DOUBLE_EQ(R(1), 3.0 * 0.5);
    EXPECT_DOUBLE_EQ(R(2), 1.5 * (1.0 / 3.0 - 2.0));
    EXPECT_DOUBLE_EQ(R(3), 1.5 * (1.0 / 3.0 - 2.0));
}

// Wheels distributed onto the mesh count with exactly their area over the slab: a wheel wholly
// inside, one overhanging side 1 (only its segment over the slab), and the self-weight circle;
// the same through the vertex forces and through the consistent nodal loads.
TEST(Resultant, DistributedWheelsCountWithTheirAreaOverTheSlab) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    auto& loads = ctx.loads;
    auto& AINV = ctx.element.AINV;
    auto& MEXP = ctx.element.MEXP;
    TempFolder tmp;
    const double r1 = 0.4, q1 = 0.7;             // inside, centre (3.3, 1.2)
    const double r2 = 0.3, d = 0.1, q2 = 0.9;    // centre (-0.1, 2.1), outside side 1 by d
    const double q3 = 0.005;                     // self-weight
    const double seg = r2 * r2 * std::acos(d / r2) - d * std::sqrt(r2 * r2 - d * d);
    const double seg_x = -d + 2.0 / 3.0 * std::pow(r2 * r2 - d * d, 1.5) / seg;
    const double f1 = PI * r1 * r1 * q1, f2 = seg * q2, f3 = 5.0 * 4.0 * q3;
    for (int inod : {0, 1}) {
        make_slab(ctx, 1, 11, 9, 5.0, 4.0);
        slab.IPRINT = 0;
        loads.ELQ.fill(0.0);
        loads.IDRUH = 2;
        loads.INOD = inod;
        loads.NLOAD = 3;
        const double circ[3][4] = {{3.3, 1.2, r1, q1}, {-d, 2.1, r2, q2}, {2.5, 2.0, 10.0, q3}};
        for (int i = 1; i <= 3; ++i)
            for (int c = 1; c <= 4; ++c) loads.CIRC(c, i) = circ[i - 1][c - 1];
        LOADN(ctx);
        rt::close(8);
        if (inod == 1) {
            AINV = AINV_EXACT;
            scale_plate_table(ctx);
            plate_integral_tables(ctx);
            NOADL(ctx, MEXP);
            ASSERT_EQ(loads.INOD, 1);
        }
        FArray<double, 3> R;
        RESULT(ctx, R, 1);
        const double tol = 1e-9 * (f1 + f2 + f3);
        EXPECT_NEAR(R(1), f1 + f2 + f3, tol) << inod;
        EXPECT_NEAR(R(2), f1 * (3.3 - 2.5) + f2 * (seg_x - 2.5), tol) << inod;
        EXPECT_NEAR(R(3), f1 * (1.2 - 2.0) + f2 * (2.1 - 2.0), tol) << inod;
    }
}

TEST(Resultant, QuadrilateralOverhangingAnEdgeCountsWithItsPartOverTheSlab) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& loads = ctx.loads;
    TempFolder tmp;
    make_slab(ctx, 1, 11, 9, 5.0, 4.0);
    loads.ELQ.fill(0.0);
    loads.IDRUH = 4;
    loads.NLOAD = 1;
    const double xq[4] = {-0.3, 1.2, 1.2, -0.3}, yq[4] = {0.7, 0.7, 1.6, 1.6};
    for (int n = 1; n <= 4; ++n) {
        loads.XQ(n, 1) = xq[n - 1];
        loads.YQ(n, 1) = yq[n - 1];
    }
    loads.QQ(1) = 2.0;
    LOADOB(ctx);
    FArray<double, 3> R;
    RESULT(ctx, R, 1);
    const double f = 2.0 * 1.2 * 0.9;  // x from 0 to 1.2, y from 0.7 to 1.6
    EXPECT_NEAR(R(1), f, 1e-12);
    EXPECT_NEAR(R(2), f * (0.6 - 2.5), 1e-12);
    EXPECT_NEAR(R(3), f * (1.15 - 2.0), 1e-12);
}

// --- the pass logic ---

TEST(ContactPasses, FlagRule) {
    struct Case {
        int icon;
        double x, wpod, wdes;
        int flag;
    } cases[] = {
        {1, -1.0e-12, 0.0, 0.0, 1},           // at the bound: stays in contact
        {1, -0.9e-12, 0.0, 0.0, 0},           // just above it: released
        {1, 0.0, -5.0, 1.0, 0},               // contact nodes are not restored by position
        {0, 0.0, 1.0, 1.0, 0},                // level with the subgrade: stays released
        {0, 0.0, 1.0 - 2e-12, 1.0, 1},        // pressing into it: restored
        {0, 0.0, 1.0 - 0.5e-12, 1.0, 0},      // within the tolerance: stays released
        {0, 0.0, -2.0, -1.0, 1},              // slab lifted less than the subgrade surface
        {0, 0.0, -1.0, -2.0, 0},              // slab lifted more: stays released
        {0, -2.0e-12, 5.0, 0.0, 1},           // compression brings a released node back
    };
    for (const Case& c : cases)
        EXPECT_EQ(contact_flag(c.icon, c.x, c.wpod, c.wdes), c.flag)
            << c.icon << " " << c.x << " " << c.wpod << " " << c.wdes;
}

TEST(ContactPasses, PivotNeedsOnePercentMoreAndEachCandidateRaisesTheBar) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& AKON = ctx.contact.AKON;
    struct Case {
        std::vector<double> coef;  // coefficient of unknown 1 in equations 1, 2, ...
        int pivot;
    } cases[] = {
        {{1.0, 1.0, -1.0}, 1},                // equal magnitudes: the earlier equation
        {{1.0, 1.0099}, 1},                   // just under 1 % more
        {{1.0, -1.01}, 2},                    // 1 % more in magnitude
        {{1.0, 1.01, 1.015}, 2},              // the bar is now 1.01 * 1.01
        {{1.0, 1.01, 1.015, 1.0202}, 4},
        {{0.0, 0.0, 0.0}, 3},                 // from a zero candidate even a zero is as large
        {{0.0, 3.0, 0.0}, 2},
        {{-2.0, 0.5, 1.9}, 1},
    };
    for (const Case& c : cases) {
        const int n = int(c.coef.size());
        for (int i = 1; i <= n; ++i) AKON(1, i) = c.coef[i - 1];
        EXPECT_EQ(contact_pivot(ctx, 1, n), c.pivot);
    }
    // Only equations from j on take part, and only their coefficient of unknown j.
    AKON(2, 1) = 100.0, AKON(2, 2) = 1.0, AKON(2, 3) = 1.02, AKON(3, 3) = 500.0;
    EXPECT_EQ(contact_pivot(ctx, 2, 3), 3);
}

// --- rigid plate on springs: closed forms ---

TEST_F(Contact, UniformLoadOnARigidPlatePressesEverySpringEqually) {
    make_slab(ctx, 1, 5, 7, 4.0, 6.0);
    const double k = 80.0, q = 0.6;
    loads.IDRUH = 0;
    loads.Q = loads.Q0 = q;
    rigid_on_springs(1, k);
    solve(1);
    const int N = slab.IUZ;
    for (int m = 1; m <= N; ++m) {
        EXPECT_NEAR(SOL(m), -q, 1e-11 * q) << m;
        EXPECT_EQ(slabs.ICS(1, m), 1);
    }
    EXPECT_NEAR(SOL(N + 1), q / k, 1e-15);
    EXPECT_NEAR(SOL(N + 2), 0.0, 1e-15);
    EXPECT_NEAR(SOL(N + 3), 0.0, 1e-15);
    EXPECT_FALSE(std::filesystem::exists("xs10"));  // the scratch file goes with the call
}

TEST_F(Contact, EccentricLoadWithinTheKernTiltsTheRigidPlate) {
    make_slab(ctx, 1, 7, 5, 6.0, 4.0);
    const double k = 50.0;
    loads.IDRUH = 0;
    loads.Q0 = 0.4;
    loads.Q = 1.0;
    loads.X1 = 3.0, loads.X2 = 5.0, loads.Y1 = 0.0, loads.Y2 = 2.0;
    rigid_on_springs(1, k);
    FArray<double, 3> R;
    RESULT(ctx, R, 1);
    solve(1);
    double a, b, c;
    linear_field(ctx, R(1), R(2), R(3), a, b, c);
    const int N = slab.IUZ;
    for (int m = 1; m <= N; ++m)
        EXPECT_NEAR(SOL(m), a + b * (slab.XY(1, m) - 3.0) + c * (slab.XY(2, m) - 2.0), 1e-12) << m;
    EXPECT_NEAR(SOL(N + 1), -a / k, 1e-14);
    EXPECT_NEAR(SOL(N + 2), -b / k, 1e-14);
    EXPECT_NEAR(SOL(N + 3), -c / k, 1e-14);
    EXPECT_LT(b, 0.0);  // more pressure (more negative stress) towards the loaded side
}

// A load far off centre on a rigid plate lifts the far part; the release passes find where.
TEST_F(Contact, EccentricLoadLiftsTheFarSide) {
    make_slab(ctx, 1, 5, 5, 4.0, 4.0);
    loads.IDRUH = 1;
    loads.QUZ(17) = 10.0;  // at (3, 3), far outside the kern of the square
    rigid_on_springs(1, 100.0);
    solve(1);
    const int released = check_contact(1, 10.0, 10.0, 10.0);
    EXPECT_GT(released, 0);
    EXPECT_EQ(slabs.ICS(1, 5), 0);  // the opposite corner (0, 0) lifts
    EXPECT_EQ(slabs.ICS(1, 17), 1);
}

TEST_F(Contact, CurlingEntersFromTheThresholdOn) {
    make_slab(ctx, 1, 5, 5, 4.0, 4.0);
    loads.IDRUH = 0;
    loads.Q = loads.Q0 = 1.0;
    rigid_on_springs(1, 100.0);
    slab.TGRAD = -10.0;  // a centre that sags into the springs: every node stays in contact
    for (double tcoef : {1.0e-10, 0.99e-10}) {
        slab.TCOEF = tcoef;
        solve(1);
        const int N = slab.IUZ;
        const bool on = tcoef >= 1.0e-10;
        // Closed form: X(m) = -k (W0 + WT(m)), the load balanced by sum A X.
        double sa = 0, saw = 0;
        for (int m = 1; m <= N; ++m) {
            const double wt = on ? WTEP(ctx, tcoef, -10.0, slab.XY(1, m), slab.XY(2, m)) : 0.0;
            EXPECT_EQ(slab.WT(m), wt);
            sa += A(m);
            saw += A(m) * wt;
        }
        const double W0 = (16.0 / 100.0 - saw) / sa;
        EXPECT_NEAR(SOL(N + 1), W0, 1e-15);
        for (int m = 1; m <= N; ++m) EXPECT_NEAR(SOL(m), -100.0 * (W0 + slab.WT(m)), 1e-12) << m;
    }
}

// --- rigid plate on the elastic half-space ---

// A rigid square plate under a uniform load settles without tilting; the half-space answers
// with the rigid-punch pressure, concentrated at the edges and most of all at the corners,
// symmetric and balancing the load; the plate settles a little less than the mean settlement
// of the same load spread uniformly.
TEST_F(Contact, RigidPlateOnTheHalfSpacePressesHardestAtItsEdges) {
    make_slab(ctx, 1, 11, 11, 4.0, 4.0);
    const int N = slab.IUZ;
    const double q = 0.05, e0 = 100.0, nu0 = 0.3;
    loads.IDRUH = 0;
    loads.Q = loads.Q0 = q;
    rigid_on_half_space(1, e0, nu0);
    solve(1);
    check_contact(1, q * 16.0, 0.0, 0.0);
    EXPECT_NEAR(SOL(N + 2), 0.0, 1e-12 * SOL(N + 1));
    EXPECT_NEAR(SOL(N + 3), 0.0, 1e-12 * SOL(N + 1));
    for (int m = 1; m <= N; ++m)
        for (auto [mx, my] : {std::pair{true, false}, {false, true}, {true, true}})
            EXPECT_NEAR(SOL(m), SOL(mirror(ctx, m, mx, my)), 1e-9 * q) << m;
    // Every edge node presses harder than any interior node, the corners hardest; the centre
    // carries less than the mean pressure. (Next to a corner the point-collocated model gives a
    // slight tension, so that node is released: pressure shapes one element wide cannot follow
    // the singular corner pressure more closely.)
    double edge_min = 1e300, inner_max = 0.0;
    for (int m = 1; m <= N; ++m) {
        const bool edge = ICIF(ctx, m, 1) == 1 || ICIF(ctx, m, 1) == 11 || ICIF(ctx, m, 2) == 1 || ICIF(ctx, m, 2) == 11;
        if (edge) {
            EXPECT_EQ(slabs.ICS(1, m), 1) << m;
            edge_min = std::fmin(edge_min, -SOL(m));
            if (m != 1 && m != 11 && m != 111 && m != 121) {
                EXPECT_LT(-SOL(m), -SOL(1)) << m;
            }
        } else {
            inner_max = std::fmax(inner_max, -SOL(m));
        }
    }
    EXPECT_GT(edge_min, 2.0 * inner_max);
    EXPECT_LT(-SOL(61), q);
    // Mean settlement of the uniform load, from the closed form of a loaded rectangle.
    double mean = 0.0, area = 0.0;
    for (int m = 1; m <= N; ++m) {
        const double x = slab.XY(1, m), y = slab.XY(2, m);
        auto c = [&](double a, double b) {
            const double d = std::hypot(a, b);
            return (a == 0.0 || b == 0.0) ? 0.0 : a * std::log((b + d) / a) + b * std::log((a + d) / b);
        };
        // Integral of 1/r over the square seen from (x, y): four corner rectangles.
        const double s = c(x, y) + c(4 - x, y) + c(x, 4 - y) + c(4 - x, 4 - y);
        mean += A(m) * q * (1 - nu0 * nu0) / (PI * e0) * s;
        area += A(m);
    }
    mean /= area;
    EXPECT_LT(SOL(N + 1), mean);
    EXPECT_GT(SOL(N + 1), 0.85 * mean);
}

// Lifting off the elastic half-space: a load far off centre releases the far side, and the
// released nodes stay above the settled subgrade surface.
TEST_F(Contact, RigidPlateOnTheHalfSpaceLiftsOffUnderAnOffCentreLoad) {
    make_slab(ctx, 1, 9, 7, 4.0, 3.0);
    loads.IDRUH = 1;
    loads.QUZ(55) = 1.0;  // column 8, row 6: (3.5, 0.5)
    rigid_on_half_space(1, 100.0, 0.3);
    solve(1);
    EXPECT_GT(check_contact(1, 1.0, 1.0 * (3.5 - 2.0), 1.0 * (0.5 - 1.5)), 0);
    EXPECT_EQ(slabs.ICS(1, 1), 0);  // corner (0, 3) lifts
}

// --- the real plate on the elastic half-space ---

namespace {

// Free concrete slab 5 by 4 on a 11 by 9 grid over the elastic half-space: distributes the
// circles in CIRC, solves the plate and computes the half-space record, as the set-up does.
void real_slab_on_half_space(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    auto& AINV = ctx.element.AINV;
    const int N = slab.IUZ;
    slab.E = 3.0e4;
    slab.H = 0.2;
    slab.NU = 0.15;
    slab.IOKR = 1;
    OKRAJ(ctx);
    slabs.IREA(1, 1) = 0;
    loads.ELQ.fill(0.0);
    loads.IDRUH = 2;
    loads.INOD = 0;
    LOADN(ctx);
    rt::close(8);
    AINV = AINV_EXACT;
    scale_plate_table(ctx);
    rt::open(25, "slab.fac", rt::Form::Unformatted, rt::Access::Sequential);
    rt::open(60, "loadsol", rt::Form::Unformatted, rt::Access::Direct, 22000);
    plate_element_stage(ctx);
    ZOSTAV(ctx, 1);
    for (int u : {13, 15, 16, 17}) rt::close_delete(u);
    for (int r = 1; r <= N + 1 + joints.NEDGN(1); ++r) {
        rt::read_direct(27, r, REC.data(), sizeof(REC));
        for (int m = 1; m <= N; ++m) WREC(r, m) = REC(6 * m - 5);
    }
}

}  // namespace

// A wheel overhanging side 1 with the self-weight: the contact stresses carry the load that
// is on the slab, the slab lies on the subgrade where in contact, and the superposed plate
// solution is still at the grid centre node, whose modified diagonals therefore carry nothing:
// every plate equation holds, those three rows included.
TEST_F(Contact, OverhangingWheelOnTheRealPlateLeavesNoForceAtTheSupport) {
    make_slab(ctx, 1, 11, 9, 5.0, 4.0);
    const int N = slab.IUZ, K = joints.NEDGN(1), centre = (N + 1) / 2;
    const double r = 0.3, d = 0.1, q = 0.9, g = 0.005;
    loads.NLOAD = 2;
    const double circ[2][4] = {{-d, 1.3, r, q}, {2.5, 2.0, 10.0, g}};
    for (int i = 1; i <= 2; ++i)
        for (int c = 1; c <= 4; ++c) loads.CIRC(c, i) = circ[i - 1][c - 1];
    real_slab_on_half_space(ctx);
    rigid_on_half_space_record(1, 100.0, 0.35);
    ASSERT_EQ(loads.QUZ(centre), 0.0);  // nothing was dropped at the centre node
    solve(1);

    const double seg = r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d);
    const double seg_x = -d + 2.0 / 3.0 * std::pow(r * r - d * d, 1.5) / seg;
    const double fw = q * seg, fg = g * 20.0;
    check_contact(1, fw + fg, fw * (seg_x - 2.5), fw * (1.3 - 2.0));

    double scale = 0.0;
    static FArray<double, 2650> el;
    el.fill(0.0);
    for (int rec = 1; rec <= N + 1 + K; ++rec) {
        rt::read_direct(27, rec, REC.data(), sizeof(REC));
        const double c = rec == 1 ? 1.0 : rec <= N + 1 ? SOL(rec - 1) : 0.0;
        for (int v = 1; v <= 6 * N; ++v) el(v) += c * REC(v);
    }
    for (int m = 1; m <= N; ++m) scale = std::fmax(scale, std::fabs(el(6 * m - 5)));
    ASSERT_GT(scale, 0.0);
    for (int dof = 1; dof <= 3; ++dof)
        EXPECT_NEAR(el(6 * centre - 6 + dof), 0.0, 1e-9 * scale) << "dof " << dof;
}

// A load symmetric about both centre lines: symmetric deflections, moments and contact
// stresses (slopes and twist turning sign with each mirror), and no normal moment along the
// free edges.
TEST_F(Contact, SymmetricLoadOnTheRealPlate) {
    make_slab(ctx, 1, 11, 9, 5.0, 4.0);
    const int N = slab.IUZ;
    loads.NLOAD = 5;
    const double circ[5][4] = {{1.3, 1.1, 0.3, 0.6}, {3.7, 1.1, 0.3, 0.6}, {1.3, 2.9, 0.3, 0.6},
                               {3.7, 2.9, 0.3, 0.6}, {2.5, 2.0, 10.0, 0.005}};
    for (int i = 1; i <= 5; ++i)
        for (int c = 1; c <= 4; ++c) loads.CIRC(c, i) = circ[i - 1][c - 1];
    real_slab_on_half_space(ctx);
    rigid_on_half_space_record(1, 100.0, 0.35);
    slab.TCOEF = 1.0e-5;
    slab.TGRAD = 30.0;
    solve(1);
    check_contact(1, 4 * 0.6 * PI * 0.09 + 0.1, 0.0, 0.0);
    FORCE(ctx, SOL, slab.TCOEF, slab.TGRAD, WN, 1, 1);

    double big[7] = {};
    for (int m = 1; m <= N; ++m) {
        for (int j = 1; j <= 6; ++j) big[j] = std::fmax(big[j], std::fabs(VNODE(j, m)));
        big[0] = std::fmax(big[0], std::fabs(SOL(m)));
    }
    // Sign of each value under the mirror in x, in y: w, dw/dx, dw/dy, Mx, Mxy, My.
    const double sx[7] = {1, 1, -1, 1, 1, -1, 1}, sy[7] = {1, 1, 1, -1, 1, -1, 1};
    for (int m = 1; m <= N; ++m)
        for (auto [mx, my] : {std::pair{true, false}, {false, true}, {true, true}}) {
            const int n = mirror(ctx, m, mx, my);
            EXPECT_NEAR(SOL(m), SOL(n), 1e-9 * big[0]) << m;
            for (int j = 1; j <= 6; ++j) {
                const double sign = (mx ? sx[j] : 1.0) * (my ? sy[j] : 1.0);
                EXPECT_NEAR(VNODE(j, m), sign * VNODE(j, n), 1e-9 * big[j]) << m << " value " << j;
            }
        }
    for (int m = 1; m <= N; ++m) {
        if (ICIF(ctx, m, 1) == 1 || ICIF(ctx, m, 1) == 11) {
            EXPECT_NEAR(VNODE(4, m), 0.0, 1e-9 * big[4]) << m;
        }
        if (ICIF(ctx, m, 2) == 1 || ICIF(ctx, m, 2) == 9) {
            EXPECT_NEAR(VNODE(6, m), 0.0, 1e-9 * big[6]) << m;
        }
    }
    EXPECT_GT(big[4], 0.0);
}

// --- flexible plate: every contact condition, symmetry, edge values ---

TEST_F(Contact, FlexiblePlateUnderSymmetricLoadsCurlingAndJointForces) {
    make_slab(ctx, 1, 7, 5, 6.0, 4.0);
    const int N = slab.IUZ, K = joints.NEDGN(1);
    loads.IDRUH = 1;
    // Symmetric nodal forces about both centre lines: the centre node and four mirror nodes.
    loads.QUZ(18) = 6.0;
    for (int m : {7, 9, 27, 29}) loads.QUZ(m) = 2.0;
    for (int j = 1; j <= 5; ++j) joints.QOKRAJ(1, 1, j) = joints.QOKRAJ(1, 2, j) = 0.3;
    slab.TCOEF = 1.0e-5;
    slab.TGRAD = 200.0;  // the slab curls up around the loaded centre node
    for (int m = 1; m <= N; ++m) WN(m) = -1.0e-4 * (1.0 + 0.1 * std::fabs(slab.XY(1, m) - 3.0));
    flexible(1, 2.0e-3, 1.5, 4.0e-3, 0.8);
    solve(1);

    const double load = 6.0 + 8.0 + 10 * 0.3;
    EXPECT_GT(check_contact(1, load, 0.0, 0.0), 0);  // equilibrium and contact conditions
    EXPECT_EQ(slabs.ICS(1, 18), 1);

    double xs = 0;
    for (int m = 1; m <= N; ++m) xs = std::fmax(xs, std::fabs(SOL(m)));
    for (int m = 1; m <= N; ++m)
        for (auto [mx, my] : {std::pair{true, false}, {false, true}, {true, true}}) {
            EXPECT_NEAR(SOL(m), SOL(mirror(ctx, m, mx, my)), 1e-9 * xs) << m;
            EXPECT_EQ(slabs.ICS(1, m), slabs.ICS(1, mirror(ctx, m, mx, my))) << m;
        }
    EXPECT_NEAR(SOL(N + 2), 0.0, 1e-12);
    EXPECT_NEAR(SOL(N + 3), 0.0, 1e-12);

    // Edge values: the elastic part of the external load and the contact stresses only, the
    // slope along each side; the joint deflections the total slab deflection.
    static FArray<double, 441> wdes, wpod;
    deflections(1, wdes, wpod);
    for (int k = 1; k <= K; ++k) {
        const int n = joints.NODEDG(1, k), side = joints.KSIDE(1, k);
        double w = WREC(1, n);
        for (int i = 1; i <= N; ++i) w += SOL(i) * WREC(1 + i, n);
        EXPECT_NEAR(joints.EW(1, k, 1), w, 1e-12) << k;
        EXPECT_NEAR(joints.EW(1, k, 2), (side <= 2 ? 3.0 : 2.0) * joints.EW(1, k, 1), 1e-12) << k;
        EXPECT_NEAR(joints.WEDG(1, side, joints.KPOS(1, k)), wdes(n), 1e-12) << k;
    }
    // A corner node sets the joint deflection of both its sides.
    EXPECT_EQ(joints.WEDG(1, 1, 1), joints.WEDG(1, 4, 1));
}

// Restarting from the flags of the previous solution: with IAPX = 0 every node starts in
// contact whatever ICS holds; from IAPX = 1 on, ICS is the start.
TEST_F(Contact, StartFlags) {
    make_slab(ctx, 1, 5, 5, 4.0, 4.0);
    loads.IDRUH = 0;
    loads.Q = loads.Q0 = 1.0;
    rigid_on_springs(1, 100.0);
    slabs.ICS.fill(0);
    solve(1);
    EXPECT_NEAR(SOL(1), -1.0, 1e-13);
    for (int m = 1; m <= slab.IUZ; ++m) slabs.ICS(1, m) = 0;
    run.IAPX = 1;
    try {
        solve(1);
        ADD_FAILURE() << "a start without contact has no solution";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.status(), rt::kExitNumerical);
        EXPECT_NE(std::string(f.what()).find("slab 1, pass 0"), std::string::npos) << f.what();
    }
    run.IAPX = 0;
}

// A slab without any load releases every node after pass 0; nothing then holds its rigid-body
// motion, and the run stops with the reason instead of dividing by zero.
TEST_F(Contact, NoLoadStopsAtTheZeroPivotNamingSlabAndPass) {
    make_slab(ctx, 2, 5, 5, 4.0, 4.0);
    slabs.ISZAP(2, 2, 1) = 1;
    rigid_on_springs(2, 100.0);
    try {
        solve(2);
        ADD_FAILURE() << "no failure";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.status(), rt::kExitNumerical);
        const std::string what = f.what();
        EXPECT_NE(what.find("slab 2, pass 1"), std::string::npos) << what;
        EXPECT_NE(what.find("no node is in contact"), std::string::npos) << what;
    }
    EXPECT_FALSE(std::filesystem::exists("xs10"));
}

TEST_F(Contact, NonFiniteDataStop) {
    make_slab(ctx, 1, 5, 5, 4.0, 4.0);
    loads.IDRUH = 0;
    loads.Q = loads.Q0 = 1.0;
    rigid_on_springs(1, 100.0);
    WN(7) = std::numeric_limits<double>::quiet_NaN();
    try {
        solve(1);
        ADD_FAILURE() << "no failure";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.status(), rt::kExitNumerical);
        EXPECT_NE(std::string(f.what()).find("not finite"), std::string::npos) << f.what();
    }
}

// A node whose spring pulls the wrong way is released in tension and pressed back in when
// free: the flags would alternate forever. The run stops at the repeat, after the output
// step of pass 0 has written the two-sided solution.
TEST_F(Contact, RepeatedFlagsStopTheCycle) {
    make_slab(ctx, 1, 5, 5, 4.0, 4.0);
    loads.IDRUH = 0;
    loads.Q = loads.Q0 = 1.0;
    rigid_on_springs(1, 100.0);
    F(13, 13) = -1.0 / 100.0;
    WN(13) = 1.0;  // pulls the centre node into tension while in contact
    rt::write_direct(37, 1, F.data(), sizeof(F));
    try {
        KONTAK(ctx, 1, 0, WN);
        ADD_FAILURE() << "no failure";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.status(), rt::kExitNumerical);
        const std::string what = f.what();
        EXPECT_NE(what.find("slab 1, pass 1"), std::string::npos) << what;
        EXPECT_NE(what.find("cycle"), std::string::npos) << what;
    }
    rt::read_direct(50, 1, SOL.data(), sizeof(SOL));
    EXPECT_GT(SOL(13), 0.0);  // pass 0: every node bonded, the centre node in tension
    EXPECT_LT(SOL(1), 0.0);
}

// CONTSOL record IS: 445 values at byte 14400 (IS - 1): the stresses, W0, PHIX, PHIY, zeros.
TEST_F(Contact, ContactSolutionRecordLayout) {
    make_slab(ctx, 3, 3, 3, 2.0, 2.0);
    slabs.ISZAP(3, 3, 1) = 1;
    loads.IDRUH = 0;
    loads.Q = loads.Q0 = 2.0;
    rigid_on_springs(3, 10.0);
    KONTAK(ctx, 3, 0, WN);
    rt::close(50);
    std::ifstream in("contsol", std::ios::binary);
    in.seekg(2 * 14400);
    double v[445];
    in.read(reinterpret_cast<char*>(v), sizeof v);
    ASSERT_TRUE(in.good());
    for (int m = 0; m < 9; ++m) EXPECT_NEAR(v[m], -2.0, 1e-13);
    EXPECT_NEAR(v[9], 0.2, 1e-15);
    EXPECT_NEAR(v[10], 0.0, 1e-15);
    EXPECT_NEAR(v[11], 0.0, 1e-15);
    for (int k = 12; k < 445; ++k) EXPECT_EQ(v[k], 0.0) << k;
    EXPECT_GE(std::filesystem::file_size("contsol"), std::uintmax_t(2 * 14400 + 3560));
}

namespace {

std::vector<std::string> report_lines() {
    rt::close(4);
    return file_lines("report.txt");
}

// Flag lines: 5 blanks, then up to 20 flags of 5 columns.
bool flag_line(const std::string& s) {
    if (s.size() < 10 || (s.size() - 5) % 5 != 0 || s.compare(0, 5, "     ") != 0) return false;
    for (std::size_t k = 5; k < s.size(); k += 5)
        if (s.compare(k, 4, "    ") != 0 || (s[k + 4] != '0' && s[k + 4] != '1')) return false;
    return true;
}

}  // namespace

// Without the print switch a call writes the single line "1", also when it takes many passes.
TEST_F(Contact, EveryCallWritesTheLineOne) {
    make_slab(ctx, 1, 5, 5, 4.0, 4.0);
    loads.IDRUH = 1;
    loads.QUZ(17) = 10.0;
    rigid_on_springs(1, 100.0);
    KONTAK(ctx, 1, 0, WN);
    run.IAPX = 1;
    KONTAK(ctx, 1, 0, WN);
    run.IAPX = 0;
    EXPECT_EQ(report_lines(), (std::vector<std::string>{"1", "1"}));
}

// With the print switch: the heading and the curling deflections once; after pass 0 and after
// the final pass the settlement and deflection pairs and the flags; the control print (result
// table and joint-force report) only after pass 0 of a first solution.
TEST_F(Contact, PrintsOfTheOutputSteps) {
    make_slab(ctx, 1, 5, 5, 4.0, 4.0);
    const int N = slab.IUZ;
    loads.IDRUH = 1;
    loads.QUZ(17) = 10.0;
    rigid_on_springs(1, 100.0);
    slab.IPRINT = 1;
    run.NDES = 1;
    // The slab's input echo page: two lines.
    static char page[150][120];
    std::memset(page, ' ', sizeof page);
    std::memcpy(page[0], "ECHO LINE 1", 11);
    std::memcpy(page[1], "ECHO LINE 2", 11);
    std::memcpy(page[149], "  2", 3);
    rt::open(70, "echopage", rt::Form::Unformatted, rt::Access::Direct, 18000);
    rt::write_direct(70, 1, page, sizeof page);
    KONTAK(ctx, 1, 0, WN);
    rt::close(70);
    const std::vector<std::string> lines = report_lines();
    slab.IPRINT = 0;

    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
              (std::vector<std::string>{"1", "", "", "", "      KONTAKT DESKY S PODLOZIM - INFORMATIVNI UDAJE",
                                        "", "", ""}));
    // Curling deflections (none here): 25 values, six a line, pairs 5 blanks apart; only the
    // first line starts with 5 blanks.
    const std::string zero = "    0.00000D+00";
    const std::string six = zero + zero + "     " + zero + zero + "     " + zero + zero;
    EXPECT_EQ(lines[8], "     " + six);
    for (int l = 9; l < 12; ++l) EXPECT_EQ(lines[l], six) << l;
    EXPECT_EQ(lines[12], zero);

    // Two flag blocks of two lines (20 + 5 flags); the second holds the final flags.
    std::vector<int> starts;
    for (std::size_t l = 0; l < lines.size(); ++l)
        if (flag_line(lines[l]) && (l == 0 || !flag_line(lines[l - 1]))) starts.push_back(int(l));
    ASSERT_EQ(starts.size(), 2u);
    std::string final_flags;
    for (int m = 1; m <= N; ++m) final_flags += "    " + std::to_string(slabs.ICS(1, m));
    EXPECT_EQ(lines[starts[1]].substr(5) + lines[starts[1] + 1].substr(5), final_flags);
    EXPECT_EQ(lines[starts[1] + 1].size(), 5u + 5 * 5);
    // Each flag block follows its 9 lines of pairs (50 values, six a line, two on the last).
    for (int s : starts) {
        EXPECT_EQ(lines[s - 9].size(), 5u + 6 * 15 + 2 * 5);
        EXPECT_EQ(lines[s - 1].size(), 2u * 15);
    }
    // The control print comes between the two output steps, once: the echo page, the result
    // table, the joint-force report.
    std::vector<int> at;
    for (const char* head : {"ECHO LINE 2", "      PRUHYBY, POOTOCENI, MOMENTY A KONTAKTNI NAPETI",
                             "      SPINACI SILY NA SPARACH BETONOVE VOZOVKY"}) {
        int count = 0;
        for (int l = starts[0]; l < starts[1]; ++l)
            if (rt::trim_right(lines[l]) == head) {
                ++count;
                at.push_back(l);
            }
        EXPECT_EQ(count, 1) << head;
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_TRUE(at[0] < at[1] && at[1] < at[2]);
    EXPECT_EQ(lines.back(), lines[starts[1] + 1]);  // nothing after the final flags
}
