// slabnet's half-space routines: record assignment of the slab pairs and flexibility records.
#pragma once

#include "model/run_context.hpp"

// Assigns the HSFLEX records to the slab pairs (ctx.slabs: ISZAP, IZAP, IZAPSU) and prints the
// table to the report (unit 4).
// Context: reads slabs (IDTYP, XY0); run (NDES); writes slabs (ISZAP, IZAP, IZAPSU); files by unit.
void ZAPIS(RunContext& ctx);

// Flexibility records of slab IS as the loaded slab: every record that a pair (IS, J) owns is
// computed and written to HSFLEX (unit 37, opened by the caller), its pressure-shape trace to
// "subg.dat" (unit 9), and the control print to the report (unit 4) under IPRINT.
// Context: as compute_flexibility_records; files by unit.
void POLPRS(RunContext& ctx, int IS);
