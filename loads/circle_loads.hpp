// Distribution of circular area loads onto the triangle mesh.
#pragma once

#include "model/run_context.hpp"

// Quiet (cgeo.quiet): no "load.dat" and no trace lines.
// Context: reads slab (IPRINT, IUZ, LY, NX, NY, NY2, XY); loads (CIRC, INOD, NLOAD); cgeo; writes
//   loads (DIST, ELQ, LFLAG, QUZ); cgeo (XCC); files by unit.
void LOADN(RunContext& ctx);
