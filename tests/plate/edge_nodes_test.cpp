// Edge-node tables and the mirror completion of the edge influence matrix.
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plate/edge_nodes.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "tests/support/slab_fixture.hpp"

namespace {

// Edge nodes of an nx by ny grid on 5 by 4 as slab 1, every computed coefficient numbered
// 1000 m + k, then completed; returns the number of edge nodes.
int complete_numbered(RunContext& ctx, int nx, int ny) {
    JointData& joints = ctx.joints;
    make_grid(ctx, nx, ny, 5.0, 4.0);
    DEFEDGE(ctx, 1);
    const int n = joints.NEDGN(1);
    for (int m = 1; m <= n; ++m)
        for (int k = 1; k <= n; ++k) joints.WEDGINFL(1, m, k) = 1000.0 * m + k;
    EDGEINF(ctx, 1);
    return n;
}

// Point of edge node k of slab 1.
void point(RunContext& ctx, int k, double& x, double& y) {
    SlabModel& slab = ctx.slab;
    JointData& joints = ctx.joints;
    const int node = joints.NODEDG(1, k);
    x = slab.XY(1, node);
    y = slab.XY(2, node);
}

}  // namespace

TEST(EdgeNodes, ThreeByThreeGridTables) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slabs = ctx.slabs;
    auto& joints = ctx.joints;
    make_grid(ctx, 3, 3, 2.0, 2.0);
    for (int l = 1; l <= 4; ++l) slabs.ITYPE(1, l) = 0;
    slabs.ITYPE(1, 2) = 1;
    joints.VOSDOW.fill(-1.0);
    DEFEDGE(ctx, 1);
    EXPECT_EQ(joints.NEDGN(1), 12);
    const int nodes[12] = {1, 2, 3, 7, 8, 9, 3, 6, 9, 1, 4, 7};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(joints.NODEDG(1, k), nodes[k - 1]) << k;
        EXPECT_EQ(joints.KSIDE(1, k), (k - 1) / 3 + 1);
        EXPECT_EQ(joints.KPOS(1, k), (k - 1) % 3 + 1);
        EXPECT_EQ(joints.KEDG(1, joints.KSIDE(1, k), joints.KPOS(1, k)), k);
    }
    // Only the joint side gets positions: y of its nodes from the top down.
    EXPECT_DOUBLE_EQ(joints.VOSDOW(1, 2, 1), 2.0);
    EXPECT_DOUBLE_EQ(joints.VOSDOW(1, 2, 3), 0.0);
    EXPECT_EQ(joints.VOSDOW(1, 1, 1), -1.0);
    EXPECT_EQ(joints.VOSDOW(1, 3, 2), -1.0);
    slabs.ITYPE(1, 2) = 0;
}

// A coefficient field that depends only on mirror-invariant quantities comes back unchanged,
// and every entry is written, on odd and even grids.
TEST(EdgeNodes, CompletionKeepsASymmetricFieldAndFillsEveryEntry) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& joints = ctx.joints;
    for (auto [nx, ny] : {std::pair{3, 3}, {5, 4}, {4, 7}, {21, 21}, {20, 11}, {7, 9}}) {
        make_grid(ctx, nx, ny, 5.0, 4.0);
        DEFEDGE(ctx, 1);
        const int n = joints.NEDGN(1);
        for (int m = 1; m <= n; ++m) {
            for (int k = 1; k <= n; ++k) {
                double xm, ym, xk, yk;
                point(ctx, m, xm, ym);
                point(ctx, k, xk, yk);
                const double d = std::hypot(xm - xk, ym - yk);
                const double cm = std::hypot(xm - 2.5, ym - 2.0), ck = std::hypot(xk - 2.5, yk - 2.0);
                joints.WEDGINFL(1, m, k) = std::exp(-d) + 0.01 * cm * ck * ck;
                joints.EDGINF(1, m, k) = std::numeric_limits<double>::quiet_NaN();
            }
        }
        EDGEINF(ctx, 1);
        for (int m = 1; m <= n; ++m)
            for (int k = 1; k <= n; ++k)
                ASSERT_NEAR(joints.EDGINF(1, m, k), joints.WEDGINFL(1, m, k), 1e-12)
                    << nx << "x" << ny << " (" << m << "," << k << ")";
    }
}

// Whatever the computed coefficients, the completed matrix has both mirror symmetries.
TEST(EdgeNodes, CompletedMatrixIsMirrorSymmetric) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& joints = ctx.joints;
    const int nx = 5, ny = 7;
    const int n = complete_numbered(ctx, nx, ny);
    // mirror images of an edge node: in x and in y
    auto mirror_x = [&](int k) {
        const int side = joints.KSIDE(1, k), pos = joints.KPOS(1, k);
        if (side == 1) return ny + pos;
        if (side == 2) return pos;
        return joints.KEDG(1, side, nx + 1 - pos);
    };
    auto mirror_y = [&](int k) {
        const int side = joints.KSIDE(1, k), pos = joints.KPOS(1, k);
        if (side == 3) return 2 * ny + nx + pos;
        if (side == 4) return 2 * ny + pos;
        return joints.KEDG(1, side, ny + 1 - pos);
    };
    for (int m = 1; m <= n; ++m) {
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(joints.EDGINF(1, m, k), joints.EDGINF(1, mirror_x(m), mirror_x(k)));
            EXPECT_EQ(joints.EDGINF(1, m, k), joints.EDGINF(1, mirror_y(m), mirror_y(k)));
        }
    }
}

// An even grid is no mirror image of itself: its computed coefficients stand as they are.
TEST(EdgeNodes, EvenGridKeepsItsComputedCoefficients) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& joints = ctx.joints;
    for (auto [nx, ny] : {std::pair{4, 5}, {5, 6}, {20, 16}}) {
        const int n = complete_numbered(ctx, nx, ny);
        for (int m = 1; m <= n; ++m)
            for (int k = 1; k <= n; ++k) ASSERT_EQ(joints.EDGINF(1, m, k), 1000.0 * m + k) << nx << "x" << ny;
    }
}
