// The side geometry of a slab: which coordinate runs along each side and where the side lies.
#include <gtest/gtest.h>

#include "joints/joint_sides.hpp"
#include "model/slab_tables.hpp"

namespace {

// A slab of LX = 4 by LY = 3 with its corner at the origin; side L is the segment between
// corners a and b: side 1 at x = 0, side 2 at x = LX, side 3 at y = 0, side 4 at y = LY.
struct SideCase {
    int L;
    double a[2], b[2];
};
constexpr double LX = 4.0, LY = 3.0;
const SideCase kSides[] = {
    {1, {0, 0}, {0, LY}},
    {2, {LX, 0}, {LX, LY}},
    {3, {0, 0}, {LX, 0}},
    {4, {0, LY}, {LX, LY}},
};

TEST(JointSides, CoordinatesAlongAndAcrossEachSide) {
    for (const SideCase& s : kSides) {
        SCOPED_TRACE("side " + std::to_string(s.L));
        const int along = along_coordinate(s.L), across = across_coordinate(s.L);
        EXPECT_NE(along, across);
        // The side's ends differ only in the coordinate along it.
        EXPECT_NE(s.a[along - 1], s.b[along - 1]);
        EXPECT_EQ(s.a[across - 1], s.b[across - 1]);
        EXPECT_EQ(along_name(s.L)[0], along == 1 ? 'x' : 'y');
        EXPECT_EQ(across_name(s.L)[0], across == 1 ? 'x' : 'y');
        EXPECT_EQ(runs_along_y(s.L), along == 2);
        // The side lies at 0 or at the slab's extent across it: LX is the length of side 3, LY of side 1.
        const double extent = across_extent_side(s.L) == 3 ? LX : LY;
        EXPECT_EQ(s.a[across - 1], at_far_end(s.L) ? extent : 0.0);
    }
}

TEST(JointSides, FacingSidesShareTheirLineAndLieAtOppositeEnds) {
    for (const SideCase& s : kSides) {
        const int F = facing_side(s.L);
        SCOPED_TRACE("side " + std::to_string(s.L) + " facing " + std::to_string(F));
        EXPECT_EQ(along_coordinate(F), along_coordinate(s.L));
        EXPECT_EQ(across_extent_side(F), across_extent_side(s.L));
        EXPECT_NE(at_far_end(F), at_far_end(s.L));
    }
}

}  // namespace
