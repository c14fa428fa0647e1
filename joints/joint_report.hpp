// The joint-force report of one slab.
#pragma once

#include "model/run_context.hpp"

// Writes the joint forces of the joints that slab IS owns to the report, at the edge nodes
// (IJOINT = 0) or at the dowels (otherwise).
// Context: reads slab (LX, LY, XY); slabs (ITYPE, NEIGH, NUMDOW); joints (NEDGS, NODESD, QDOW,
//   QOKRAJ, VOSDOW); run (NDES); files by unit.
void LINKFORC(RunContext& ctx, int IS, int IJOINT);
