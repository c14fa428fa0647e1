// Joint points that nearly coincide: where they lie in the common plane, which of them act as one
// point, and the force patterns among them that no slab feels.
#pragma once

#include <vector>

#include "model/run_context.hpp"

// Joint points closer than this part of the shortest edge-node interval of the joined sides act as
// one point: the plate's influence coefficients, interpolated along the sides between edge nodes,
// hardly tell them apart.
constexpr double kCoincidingFraction = 0.05;

// Owned joint points tied by force patterns that no slab feels (opposite forces on two dowels of
// one joint side by side, forces circling a corner), which only turn the slabs about next to no
// arm: orthonormal bases of those free patterns and of the patterns that change some slab's net
// force. Each free pattern has its own closeness, that of the points it moves: 1 while they lie
// within half the coinciding length of one another, falling to 0 at it.
struct CoincidingPoints {
    std::vector<int> vars;      // joint force variables, 1-based, ascending
    int kept = 0;               // patterns that change some slab's net force
    std::vector<double> basis;  // vars.size() by kept, column-major
    std::vector<double> free;   // the free patterns: vars.size() by the rest
    std::vector<double> closeness;  // one for each free pattern
};

// The closeness of points whose largest distance apart is `spread`, for the coinciding length
// `near`: 1 up to half of it, falling linearly to 0 at it.
double closeness_at(double spread, double near);

// The owned dowels tied by free patterns whose points lie within the coinciding length of one
// another: pairs on one joint and, with `loops`, one dowel on each joint round a corner or a
// T-junction. The patterns are taken closest first and made orthonormal in that order; points
// tied by none are no group. The edge nodes of edge-node joints (IJOINT 0) are separate points:
// the corner nodes of such fields coincide exactly, and treating them as one gained nothing
// against tight runs.
// Reads run.NDES, slabs (XY0, ITYPE, NEIGH, NUMDOW, XYS), joints (VOSDOW, EDGLEN, IOFF, NEDGS,
// NODESD).
std::vector<CoincidingPoints> coinciding_points(const RunContext& ctx, int IJOINT, bool loops = true);

// The coinciding length of the field: kCoincidingFraction of the shortest edge-node interval of
// its joined sides. Reads as coinciding_points.
double coinciding_length(const RunContext& ctx);

// The point of the common plane where owned joint point J of side L of slab IS lies.
// Reads slabs.XY0, joints (VOSDOW, EDGLEN).
void joint_point_place(const RunContext& ctx, int IS, int L, int J, double& x, double& y);

// The mismatch the joint tolerance holds the points to: each point's own less, for every free
// pattern, its closeness times the mismatch's part along it (a part no force of points acting as
// one closes). `mismatch` holds one value per joint force variable, in their order.
void as_one_point(const std::vector<CoincidingPoints>& groups, std::vector<double>& mismatch);
