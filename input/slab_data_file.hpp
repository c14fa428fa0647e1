// The slab data file of one slab: dimensions, materials, half-space, switches, grid division,
// load description, temperature gradient and restart flags.
#pragma once

#include "model/run_context.hpp"

// Reads slab IS's data file on unit 3 into the working model, builds the mesh, keeps the node
// coordinates and grid size in the slab tables and, unless the plate solution is restored from
// an earlier run (IREA(IS,1) not 0), distributes the circular or quadrilateral loads.
// Values the model cannot take end the run with an input error naming the file.
void INREAD(RunContext& ctx, int IS);
