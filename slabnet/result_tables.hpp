// slabnet's result table of one slab.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Writes the result table of slab IS for the contact solution PSOL (contact stresses, W0,
// PHIX, PHIY), joint forces (ctx.joints) included, to the report (unit 4). IFIN = 0 gives the
// control-print form; otherwise the final table with the subgrade settlement -WN.
// Context: reads slab (IUZ, XY); joints (NEDGN); writes contact (EXT, VNODE); files by unit.
void FORCE(RunContext& ctx, const rt::FArray<double, lim::MXEQC>& PSOL, double TCOEF, double TGRAD,
           const rt::FArray<double, lim::MXUZ>& WN, int IFIN, int IS);
