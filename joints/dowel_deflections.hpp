// Dowel influence coefficients and the deflections at the dowels of a slab.
#pragma once

#include "model/run_context.hpp"

// Deflection at every dowel of every slab under a unit force at every dowel of the same slab.
// Restores each slab (SAVDAT) and reads its SLABSOL file.
// Context: reads run (NDES); slabs; writes slab (each slab restored in turn); joints (DOWINFL).
void DEFL_1(RunContext& ctx);
// Total deflection WDOW at every dowel of slab IS from the edge values EW, the rigid-body
// terms W0, PHIX, PHIY and the curling of the slab.
// Context: reads slab (LX, LY); joints (EW, QDOW, DOWINFL, dowel tables); writes joints (WDOW).
void WDOWQTEM(RunContext& ctx, int IS, double W0, double PHIX, double PHIY, double TCOEF, double TGRAD);
