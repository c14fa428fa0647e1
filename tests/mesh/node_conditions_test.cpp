// Triangle descriptions for the node equations, removed DOFs of a node and element load
// intensities.
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "mesh/node_conditions.hpp"
#include "mesh/plate_triangle.hpp"
#include "model/slab_model.hpp"
#include "tests/support/slab_fixture.hpp"

namespace {

void grid(RunContext& ctx, int nx, int ny, double lx, double ly) {
    SlabModel& slab = ctx.slab;
    slab.E = 1.0;
    slab.NU = 0.2;
    make_grid(ctx, nx, ny, lx, ly);
    plate_integral_tables(ctx);
}

}  // namespace

// For every triangle, in any node order: canonical vertex 1 is the right-angle corner, the leg
// swap is set exactly when the leg along x is the longer one, and the slope signs point the
// canonical legs along +x and +y. All four orientation types occur.
TEST(Triangles, DescriptionMatchesTheGeometry) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    for (auto [lx, ly] : std::vector<std::pair<double, double>>{{8.0, 3.0}, {3.0, 8.0}}) {
        grid(ctx, 5, 5, lx, ly);
        std::set<int> types;
        for (int k = 1; k <= slab.IUZ; ++k) {
            rt::FArray<int, 10> ring{};
            int count = 0;
            NUMUZ(ctx, ICIF(ctx, k, 1), ICIF(ctx, k, 2), ring, count);
            for (int t = 1; t <= count; ++t) {
                const int n[3] = {ring(t + 1), k, ring(t)};
                int cls, iori, isw;
                rt::FArray<int, 3> ivx;
                rt::FArray<double, 6> dsig;
                DEF(ctx, n[0], n[1], n[2], cls, iori, isw, ivx, dsig);
                types.insert(iori);
                int at[4] = {};
                for (int i = 1; i <= 3; ++i) at[ivx(i)] = n[i - 1];
                ASSERT_TRUE(at[1] && at[2] && at[3]);
                const double ax = slab.XY(1, at[2]) - slab.XY(1, at[1]), ay = slab.XY(2, at[2]) - slab.XY(2, at[1]);
                const double bx = slab.XY(1, at[3]) - slab.XY(1, at[1]), by = slab.XY(2, at[3]) - slab.XY(2, at[1]);
                EXPECT_NEAR(ax * bx + ay * by, 0.0, 1e-12) << "right angle at canonical vertex 1";
                const double xleg = std::fabs(ax) + std::fabs(bx), yleg = std::fabs(ay) + std::fabs(by);
                EXPECT_EQ(isw, xleg > yleg ? 3 : 1);
                // the leg along x and the one along y, signed as the slopes are
                EXPECT_EQ(dsig(2), (ax + bx) > 0 ? 1.0 : -1.0);
                EXPECT_EQ(dsig(3), (ay + by) > 0 ? 1.0 : -1.0);
                EXPECT_EQ(dsig(5), dsig(2) * dsig(3));
                EXPECT_EQ(dsig(1) + dsig(4) + dsig(6), 3.0);
            }
        }
        EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4}));
    }
}

TEST(Triangles, ExchangeOfXAndYDerivatives) {
    const int swapped[7] = {0, 1, 3, 2, 6, 5, 4};
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(ISFX(d), swapped[d]);
}

// Removed DOFs: free edges, free corners and symmetry lines.
TEST(RemovedDofs, ByNodePosition) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    grid(ctx, 5, 5, 4.0, 4.0);
    OKRAJ(ctx);
    auto node = [&](int i, int j) { return (i - 1) * slab.NY + j; };
    struct Case {
        int i, j, isym1, isym2;
        std::set<int> removed;
    };
    const std::vector<Case> cases = {
        {2, 2, 0, 0, {}},         // interior
        {1, 2, 0, 0, {4}},        // x = 0: w,xx
        {5, 4, 0, 0, {4}},        // x = LX
        {2, 1, 0, 0, {6}},        // y = LY: w,yy
        {1, 1, 0, 0, {4, 5, 6}},  // free corner
        {5, 5, 0, 0, {4, 5, 6}},
        {3, 3, 1, 1, {2, 3, 5}},  // on both symmetry lines
        {3, 2, 1, 0, {2, 5}},     // on the x symmetry line
        {2, 3, 0, 1, {3, 5}},     // on the y symmetry line
        {1, 3, 0, 1, {4, 5}},     // a free edge replaces the y-symmetry entry
        {3, 3, 0, 0, {}},
    };
    for (const Case& c : cases) {
        slab.ISYM(1) = c.isym1;
        slab.ISYM(2) = c.isym2;
        rt::FArray<int, 3> lcon;
        int lsum = -1;
        ULSYM(ctx, node(c.i, c.j), lcon, lsum);
        EXPECT_EQ(lsum, lcon(1) + lcon(2) + lcon(3));
        for (int d = 1; d <= 6; ++d)
            EXPECT_EQ(LTEST(d, lcon, lsum) != 0, c.removed.count(d) == 1) << c.i << "," << c.j << " dof " << d;
    }
    slab.ISYM(1) = slab.ISYM(2) = 0;
    for (int k = 1; k <= slab.IUZ; ++k) slab.NTYPE(k) = 0;
}

TEST(ElementLoad, RectangleAndWhollyCoveringAreaLoads) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& loads = ctx.loads;
    clear_load_tables(ctx);
    loads.IDRUH = 0;
    loads.Q = 2.0;
    loads.Q0 = 0.5;
    loads.X1 = 1.0, loads.X2 = 3.0, loads.Y1 = -1.0, loads.Y2 = 2.0;
    EXPECT_EQ(LOAD(ctx, 2.0, 0.0, 1), 2.0);
    EXPECT_EQ(LOAD(ctx, 1.0, 2.0, 1), 2.0);  // the rectangle is closed
    EXPECT_EQ(LOAD(ctx, 3.0, -1.0, 1), 2.0);
    EXPECT_EQ(LOAD(ctx, 3.0 + 1e-12, 0.0, 1), 0.5);
    EXPECT_EQ(LOAD(ctx, 2.0, -1.0 - 1e-12, 1), 0.5);

    loads.IDRUH = 2;
    loads.NLOAD = 3;
    loads.CIRC(4, 1) = 0.7;
    loads.CIRC(4, 2) = 1.1;
    loads.CIRC(4, 3) = 2.5;
    loads.LFLAG(9, 1) = 10;
    loads.LFLAG(9, 2) = 1;  // examined, not wholly covered
    loads.LFLAG(9, 3) = 10;
    EXPECT_DOUBLE_EQ(LOAD(ctx, 0, 0, 9), 3.2);
    EXPECT_EQ(LOAD(ctx, 0, 0, 8), 0.0);
    clear_load_tables(ctx);
}
