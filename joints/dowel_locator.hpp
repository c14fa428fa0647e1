// Where a dowel lies between the edge nodes of its side, and the cubic interpolation along a side.
#pragma once

#include "model/run_context.hpp"

// Side L of dowel K of slab IS, the positions J1 < J2 (by coordinate along the side) of the two
// edge nodes around it, its local coordinate XI (0 at J1, 1 at J2) and their distance DL.
// Context: reads joints (DSIDE, DPOS, VOSDOW, NEDGS, NODESD); slabs (XYS).
void DETNOD2(const RunContext& ctx, int IS, int K, int& L, int& J1, int& J2, double& XI, double& DL);

// Cubic Hermite value at XI of a segment of length DL from the values V(1), V(3) and the slopes
// V(2), V(4) at its ends (slopes per unit length, towards growing XI).
double NONODEF(const double V[4], double XI, double DL);
