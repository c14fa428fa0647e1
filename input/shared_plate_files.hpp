// Slabs may share a plate-solution file (SLABSOL), and a factor file (SLABFACT), only when they
// share the plate: the last slab solved leaves its unit-load solutions and factor there for the
// others. Checked before the first plate is solved, from the plate values of the slab data files.
#pragma once

#include "model/run_context.hpp"

// Ends the run with an input error naming both slabs and the file when two slabs of the control
// file share a plate-solution file, or share a factor file that one of them reads (IRES >= 1),
// and their slab data files describe different plates: grid and its division, dimensions,
// thickness, modulus, Poisson's ratio or free edges (the edge nodes follow from the grid).
// Reads the records up to the division of the slab data files concerned, and only those, without
// creating or changing a file; a file that cannot be read so is left to the slab's own set-up,
// which reports it.
// Context: reads run (NDES); slabs (FNDATA, FNFACT, FNSOL).
void check_shared_plate_files(RunContext& ctx);
