// slabrun's control file "INPUTFILE.TXT": result directory, work files, the slab's three files
// and the load positions.
#pragma once

#include "model/run_context.hpp"

// Reads the control file on unit 5 into ctx.run (names), ctx.slabs (the slab's files) and
// ctx.vehicle (positions), sets the one-slab layout (NDES 1, origin 0, type 1, no neighbours)
// and checks the values.
// Context: writes run (NDES, OUTNAME, FN37, FN40, FN50, FN60, FN70); slabs (FNDATA, FNFACT, FNSOL,
//   IDTYP, IDTYP2, ITYPE, NEIGH, XY0); vehicle (NPOL, POS); files by unit.
void IDENT(RunContext& ctx);
