// The extreme-value tables of a position's result: ties and one-signed components.
#include <gtest/gtest.h>

#include "contact/result_tables.hpp"
#include "tests/slabrun/slabrun_context.hpp"

class ExtremeMoments : public SlabrunContextTest {};

TEST_F(ExtremeMoments, TiesGoToTheFirstNodeAndOneSignedComponentsKeepZero) {
    slab.IUZ = 3;
    const double xy[3][2] = {{0.5, 1.0}, {1.5, 2.0}, {2.5, 3.0}};
    const double m[3][3] = {{1.0, -2.0, -1.0}, {5.0, -2.0, -3.0}, {5.0, 0.0, -3.0}};  // Mx, Mxy, My
    for (int n = 1; n <= 3; ++n) {
        slab.XY(1, n) = xy[n - 1][0];
        slab.XY(2, n) = xy[n - 1][1];
        for (int c = 1; c <= 3; ++c) VNODE(3 + c, n) = m[n - 1][c - 1];
    }
    extreme_moments(ctx);
    // Mx: all positive, the largest tied at nodes 2 and 3
    EXPECT_EQ(EXT(1, 1, 1), 0.0);
    EXPECT_EQ(EXT(1, 1, 2), 0.0);
    EXPECT_EQ(EXT(1, 1, 3), 0.0);
    EXPECT_EQ(EXT(1, 2, 1), 5.0);
    EXPECT_EQ(EXT(1, 2, 2), 1.5);
    EXPECT_EQ(EXT(1, 2, 3), 2.0);
    // Mxy: the smallest tied at nodes 1 and 2, nothing above 0
    EXPECT_EQ(EXT(2, 1, 1), -2.0);
    EXPECT_EQ(EXT(2, 1, 2), 0.5);
    EXPECT_EQ(EXT(2, 2, 1), 0.0);
    // My: all negative
    EXPECT_EQ(EXT(3, 1, 1), -3.0);
    EXPECT_EQ(EXT(3, 1, 2), 1.5);
    EXPECT_EQ(EXT(3, 2, 1), 0.0);
    EXPECT_EQ(EXT(3, 2, 2), 0.0);
}
