// Joint layouts the joint routines cannot take, found before the analysis starts.
#pragma once

#include "model/run_context.hpp"

// Ends the run with an input error when the points of the two sides of a joint do not meet, after
// all placement (dowel counts that differ, points more than 1 % of the shorter side apart along the
// joint in the common plane, edge-node joints of unequal sides or division), or when the settings
// ask for a constraint row with fewer than two joint force variables. Warns on standard error of
// joined sides that do not lie against each other within 1 % of the shorter side, and of dowels
// that a layout selector outside 0 to 10 leaves at position 0 beyond the edge nodes of their side,
// and of dowel joints with no dowel on either side, which leave their slabs unjoined.
// Context: reads slabs (XY0, ITYPE, NEIGH, NUMDOW); joints (EDGLEN, IDOW, NEDGS, VOSDOW, NTOTJ);
//   run (NDES, IJ2, KAPX).
void check_joint_layout(const RunContext& ctx, int IJOINT);
