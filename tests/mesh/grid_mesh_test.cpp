// Mesh numbering, triangulation and node stars on odd, even and non-uniform grids.
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "mesh/grid_mesh.hpp"
#include "model/slab_model.hpp"
#include "tests/support/slab_fixture.hpp"

namespace {

using Tri = std::array<int, 3>;

// Sorting the three node numbers gives one key per triangle whatever order its vertices come in,
// so a set or map counts each triangle once.
Tri sorted(int a, int b, int c) {
    Tri t{a, b, c};
    std::sort(t.begin(), t.end());
    return t;
}

// The two triangles of every cell, from the diamond pattern about (NX2, NY2).
std::set<Tri> cell_pattern(int nx, int ny) {
    // The centre column and row of the diamond: nx = 5 gives 3, nx = 4 also gives 3, and nx = 21
    // gives 11.
    const int nx2 = nx / 2 + 1, ny2 = ny / 2 + 1;
    // Numbers nodes column by column, running down each column, the same rule as the mesh's own
    // numbering.
    auto node = [ny](int i, int j) { return (i - 1) * ny + j; };
    std::set<Tri> tris;
    for (int i = 1; i < nx; ++i) {
        for (int j = 1; j < ny; ++j) {
            // A cell left of the centre column and above the centre row, or right of it and below,
            // gets one diagonal; the other two quadrants get the other. This mirrors the diagonals
            // about the centre lines. On a 3 by 3 grid, cell (1,1) gets the first diagonal and
            // cell (2,1) the second.
            const bool left = i < nx2, upper = j < ny2;
            if (left == upper) {  // diagonal from (i+1, j) to (i, j+1)
                tris.insert(sorted(node(i, j), node(i, j + 1), node(i + 1, j)));
                tris.insert(sorted(node(i, j + 1), node(i + 1, j), node(i + 1, j + 1)));
            } else {  // diagonal from (i, j) to (i+1, j+1)
                tris.insert(sorted(node(i, j), node(i, j + 1), node(i + 1, j + 1)));
                tris.insert(sorted(node(i, j), node(i + 1, j), node(i + 1, j + 1)));
            }
        }
    }
    return tris;
}

}  // namespace

// 441 is 21 × 21, so the node and unknown counts both match the full grid, and NX2 is 21/2 + 1.
TEST(GridMesh, CountsAndBandsOfTheLargestGrid) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    make_grid(ctx, 21, 21, 5.0, 4.0);
    EXPECT_EQ(slab.IUZ, 441);
    EXPECT_EQ(slab.NN, 441);
    EXPECT_EQ(slab.NX2, 11);
    EXPECT_EQ(slab.NBAND(1), 23);
    EXPECT_EQ(slab.NBAND(2), 126);
    EXPECT_EQ(slab.NBAND(3), 132);
    EXPECT_EQ(slab.NBAND(4), 138);
}

TEST(GridMesh, NodeNumberingRunsDownEachColumn) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    make_grid(ctx, 3, 3, 2.0, 2.0);
    // node k = (i-1)*NY + j, row j counting down from y = LY
    const double expect[9][2] = {{0, 2}, {0, 1}, {0, 0}, {1, 2}, {1, 1}, {1, 0}, {2, 2}, {2, 1}, {2, 0}};
    for (int k = 1; k <= 9; ++k) {
        EXPECT_DOUBLE_EQ(slab.XY(1, k), expect[k - 1][0]) << k;
        EXPECT_DOUBLE_EQ(slab.XY(2, k), expect[k - 1][1]) << k;
        // Without symmetry, each node's equation number is its own node number.
        EXPECT_EQ(slab.IEQ(k), k);
    }
}

// Every star, taken as triangles (node, ring(t), ring(t+1)), covers exactly the cell pattern,
// each triangle from each of its three vertices; the element numbers are 1..2(NX-1)(NY-1) once each.
TEST(GridMesh, StarsAreExactlyTheTrianglesOfTheCellPattern) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    // One context is reused, so each make_grid call must fully rebuild the mesh state for the next
    // size. Odd and even counts in both directions move the diamond centre on and off a node.
    for (auto [nx, ny] : std::vector<std::pair<int, int>>{{3, 3}, {4, 3}, {3, 4}, {5, 7}, {10, 6}, {11, 9}, {21, 21}, {20, 21}}) {
        make_grid(ctx, nx, ny, 5.0, 4.0);
        const std::set<Tri> pattern = cell_pattern(nx, ny);
        std::map<Tri, int> seen;
        std::vector<int> numbers;
        for (int k = 1; k <= slab.IUZ; ++k) {
            rt::FArray<int, 10> ring{};
            int count = 0;
            // The ring holds count + 1 nodes, so ring(t + 1) is valid up to t = count; fan
            // triangle t is node, ring(t), ring(t + 1).
            NUMUZ(ctx, ICIF(ctx, k, 1), ICIF(ctx, k, 2), ring, count);
            for (int t = 1; t <= count; ++t) {
                const Tri tri = sorted(k, ring(t), ring(t + 1));
                ASSERT_TRUE(pattern.count(tri)) << nx << "x" << ny << " node " << k;
                // counterclockwise with x to the right and y up
                const double ax = slab.XY(1, ring(t)) - slab.XY(1, k), ay = slab.XY(2, ring(t)) - slab.XY(2, k);
                const double bx = slab.XY(1, ring(t + 1)) - slab.XY(1, k), by = slab.XY(2, ring(t + 1)) - slab.XY(2, k);
                EXPECT_GT(ax * by - ay * bx, 0.0) << nx << "x" << ny << " node " << k << " t " << t;
                // Each distinct triangle is numbered only the first time it is met. NUMB gets the
                // largest node first, which differs from the order in the next test.
                if (seen[tri]++ == 0) {
                    int nel = 0;
                    NUMB(ctx, tri[2], tri[0], tri[1], nel);
                    numbers.push_back(nel);
                }
            }
        }
        EXPECT_EQ(seen.size(), pattern.size()) << nx << "x" << ny;
        // Each triangle must come from the stars of all three of its vertices, no more.
        for (const auto& [tri, n] : seen) EXPECT_EQ(n, 3);
        std::sort(numbers.begin(), numbers.end());
        ASSERT_EQ(int(numbers.size()), 2 * (nx - 1) * (ny - 1));
        // After sorting, the element numbers must be exactly 1, 2, …, with no gaps and no repeats.
        for (std::size_t e = 0; e < numbers.size(); ++e) EXPECT_EQ(numbers[e], int(e) + 1);
    }
}

TEST(GridMesh, ElementNumbersRunStripByStrip) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    make_grid(ctx, 3, 3, 5.0, 4.0);
    auto node = [&](int i, int j) { return (i - 1) * 3 + j; };
    int nel = 0;
    // strip 1: left triangles from the top row down, then the right ones
    NUMB(ctx, node(1, 1), node(1, 2), node(2, 1), nel);
    EXPECT_EQ(nel, 1);
    NUMB(ctx, node(1, 2), node(1, 3), node(2, 3), nel);
    EXPECT_EQ(nel, 2);
    // Elements 3 and 4 are the second triangles of cells (1,1) and (1,2). Their vertices are
    // passed in an order unlike the first two.
    NUMB(ctx, node(2, 2), node(2, 1), node(1, 2), nel);
    EXPECT_EQ(nel, 3);
    NUMB(ctx, node(1, 2), node(2, 2), node(2, 3), nel);
    EXPECT_EQ(nel, 4);
}

TEST(GridMesh, StarSizesByPosition) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    make_grid(ctx, 7, 5, 5.0, 4.0);
    auto star = [&](int i, int j) {
        rt::FArray<int, 10> ring{};
        int count = 0;
        NUMUZ(ctx, i, j, ring, count);
        return count;
    };
    EXPECT_EQ(star(2, 2), 6);   // interior, off the middle lines
    // On 7 by 5 the centre is (4,3). Each of its four cells puts its diagonal away from it, so it
    // lies in one triangle of each cell.
    EXPECT_EQ(star(4, 3), 4);   // the diamond centre (NX2, NY2)
    EXPECT_EQ(star(1, 1), 1);   // corners
    EXPECT_EQ(star(7, 5), 1);
    EXPECT_EQ(star(1, 5), 1);
    EXPECT_EQ(star(7, 1), 1);
    EXPECT_EQ(star(1, 2), 3);   // edge nodes: three, or four on a middle line
    EXPECT_EQ(star(1, 3), 4);
    EXPECT_EQ(star(4, 1), 4);
    EXPECT_EQ(star(5, 5), 3);
}

TEST(GridMesh, RelativeDivisionAndFreeEdgeTypes) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    // The division lists are fractions of LX and LY, so the columns sit at x = 0, 2, 5, 8, 10.
    // Rows are measured down from y = LY.
    make_grid(ctx, 5, 3, 10.0, 2.0, {0, 0.2, 0.5, 0.8, 1}, {0, 0.5, 1});
    EXPECT_DOUBLE_EQ(slab.XY(1, 4), 2.0);  // column 2
    EXPECT_DOUBLE_EQ(slab.XY(2, 4), 2.0);  // row 1 is y = LY
    EXPECT_DOUBLE_EQ(slab.XY(2, 6), 0.0);
    OKRAJ(ctx);
    // Side-edge middles get 4, top and bottom edge nodes 6, and corners 10, the sum of the two;
    // interior nodes get 0.
    const int expect[15] = {10, 4, 10, 6, 0, 6, 6, 0, 6, 6, 0, 6, 10, 4, 10};
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(slab.NTYPE(k), expect[k - 1]) << k;
    slab.INEROV = 0;
}

TEST(GridMesh, NodeExactlyOneMicronFromAnEdgeIsInterior) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    make_grid(ctx, 3, 3, 2.0, 2.0);
    // Node 5 is the centre of the 3 by 3 grid, moved to 1e-6 from the x = 0 edge.
    slab.XY(1, 5) = 1.0e-6;
    slab.XY(2, 5) = 1.0;
    OKRAJ(ctx);
    EXPECT_EQ(slab.NTYPE(5), 0);
}

TEST(GridMesh, MirroredIndexFunctions) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    make_grid(ctx, 5, 4, 5.0, 4.0);
    // Columns past the centre column come back negative, counted from the far edge: column 4 gives
    // -2 and column 5 gives -1.
    const int cols[5] = {1, 2, 3, -2, -1};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(ICIFF(ctx, (i - 1) * 4 + 1, 1), cols[i - 1]);
    EXPECT_EQ(IUR(1, 5, 3), 1);
    EXPECT_EQ(IUR(5, 5, 3), 5);
    EXPECT_EQ(IUR(3, 5, 3), 3);
    EXPECT_EQ(IUR(4, 5, 3), 4);
}

TEST(GridMesh, SymmetryReducesTheComputedPartOnly) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    auto& slab = ctx.slab;
    slab.ISYM(1) = 1;
    slab.NX = 21;
    slab.NY = 11;
    slab.LX = slab.LY = 1.0;
    slab.INEROV = 0;
    // Builds the mesh with convert_star_offsets and TRIG, not make_grid, so the symmetry flag set
    // above is in force while it runs.
    convert_star_offsets(ctx);
    TRIG(ctx);
    // NNS is 11 columns × 11 rows, the computed half up to and including the centre column. IUZ
    // still counts all 21 × 11 nodes.
    EXPECT_EQ(slab.NNS, 121);
    EXPECT_EQ(slab.NBAND(1), 13);
    EXPECT_EQ(slab.IUZ, 231);
    EXPECT_EQ(slab.IEQ(231), 231);
    // The flag lives in this test's own context, yet it is set back to 0, as the other tests here
    // do with their settings.
    slab.ISYM(1) = 0;
}
