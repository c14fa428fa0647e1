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
    double closeness = 1.0;     // 1 for points on one spot, falling to 0 as they spread to the coinciding length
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
