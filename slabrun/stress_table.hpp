// The stress table of all positions, "STRESS_CYCLE.TXT".
#pragma once

#include "model/run_context.hpp"

// Writes every node's bending stresses at every load position from the stress store
// ctx.vehicle.SIG (node coordinates from ctx.slab) to unit 47, rows in the order x, y, xy, and
// closes the unit.
// Context: reads slab (IUZ, XY); run (NDES); vehicle (NPOL, SIG); files by unit.
void STRESS_SORT(RunContext& ctx);
