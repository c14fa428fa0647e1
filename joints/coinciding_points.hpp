// Joint points that nearly coincide: where they lie in the common plane, which of them act as one
// point, and the force patterns among them that no slab feels.
#pragma once

#include <vector>

#include "model/run_context.hpp"

// Joint points closer than this part of the shortest edge-node interval of the joined sides act as
// one point: the plate's influence coefficients, interpolated along the sides between edge nodes,
// hardly tell them apart.
constexpr double kCoincidingFraction = 0.05;

// A group of owned joint points that act as one point, with orthonormal bases of the force
// patterns among them that change some slab's net force and of the free patterns that do not
// (forces on two dowels side by side, or circling a corner), which only turn the slabs about
// next to no arm.
struct CoincidingPoints {
    std::vector<int> vars;      // joint force variables, 1-based, ascending
    int kept = 0;               // independent net forces the group puts on its slabs
    std::vector<double> basis;  // vars.size() by kept, column-major
    std::vector<double> free;   // the other patterns, no slab's net force: vars.size() by the rest
    double closeness = 1.0;     // 1 while the points lie within half the coinciding length, falling to 0 at it
    double spread = 0.0;        // the largest distance between two of the points
};

// The groups of owned joint points (chains of points each within the coinciding length of the
// next) that have more points than independent net forces on their slabs.
// Reads run.NDES, slabs (XY0, ITYPE, NEIGH, NUMDOW, XYS), joints (VOSDOW, EDGLEN, IOFF, NEDGS,
// NODESD).
std::vector<CoincidingPoints> coinciding_points(const RunContext& ctx, int IJOINT);

// The coinciding length of the field: kCoincidingFraction of the shortest edge-node interval of
// its joined sides. Reads as coinciding_points.
double coinciding_length(const RunContext& ctx);

// The point of the common plane where owned joint point J of side L of slab IS lies.
// Reads slabs.XY0, joints (VOSDOW, EDGLEN).
void joint_point_place(const RunContext& ctx, int IS, int L, int J, double& x, double& y);

// The mismatch the joint tolerance holds the points of the groups to: each point's own less the
// group's part along its free patterns, which no force of the group closes as one point, and
// which forces of separate points close (the share their closeness leaves them) as a joint step
// closes any mismatch. `mismatch` holds one value per joint force variable, in their order.
void as_one_point(const std::vector<CoincidingPoints>& groups, std::vector<double>& mismatch);
