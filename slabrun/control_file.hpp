// slabrun's control file "INPUTFILE.TXT": result directory, work files, the slab's three files
// and the load positions.
#pragma once

#include "model/run_context.hpp"

// Reads the control file on unit 5 into ctx.run (names), ctx.slabs (the slab's files) and
// ctx.vehicle (positions), sets the one-slab layout (NDES 1, origin 0, type 1, no neighbours)
// and checks the values.
void IDENT(RunContext& ctx);
