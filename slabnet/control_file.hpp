// The control file "INPUTFILE": output and work-file names, the slabs, their joints and
// their per-slab files.
#pragma once

#include "model/run_context.hpp"

// Reads the control file on unit 5 into the run settings and the slab tables and checks it.
// IJOINT and IJ2 receive the joint model switch and the dowel layout selector (also kept in
// the run settings).
// Context: writes slabs (FNDATA, FNFACT, FNSOL, IDTYP, IDTYP2, ITYPE, NEIGH, NUMDOW, XY0); run
//   (FN37, FN40, FN50, FN60, FN70, IJ2, IJOINT, NDES, OUTNAME); files by unit.
void IDENT(RunContext& ctx, int& IJOINT, int& IJ2);

// Ends the run with an input error when the values read from the control file cannot be used:
// counts outside the tables, joints not described from both sides, unusable or clashing file
// names. Every check of the control file is made here, before any output file is opened, but for
// IJOINT, which IDENT checks before it reads the slab records, and the joint points, which are
// checked once every slab is placed.
// Context: reads slabs (FNDATA, FNFACT, FNSOL, ITYPE, NEIGH, NUMDOW); run (FN37, FN40, FN50, FN60,
//   FN70, NDES, OUTNAME).
void check_control_file(RunContext& ctx, int IJOINT);

