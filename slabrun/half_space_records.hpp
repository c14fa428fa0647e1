// slabrun's half-space routines: the one record of the one slab.
#pragma once

#include "model/run_context.hpp"

// Assigns the HSFLEX records to the slab pairs (ctx.slabs); with one slab only the pair (1, 1)
// and its record 1. Nothing is written.
// Context: as assign_half_space_records.
void ZAPIS(RunContext& ctx);

// The flexibility record of slab IS into HSFLEX (unit 37); its trace "subg.dat" is deleted at
// the end of the call; the control print goes to the summary listing (unit 4) under IPRINT.
// Context: as compute_flexibility_records; files by unit.
void POLPRS(RunContext& ctx, int IS);
