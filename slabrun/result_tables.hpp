// slabrun's result tables: the node table with bending stresses kept in the stress store, the
// extreme moments, and the extreme stresses with the passes the fatigue law allows.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Writes the result table of slab IS at load position IPOL for the contact solution PSOL into
// the summary listing (unit 4) and "VYSLEDKY.TXT" (44), the extreme moments into unit 4 and
// "MOMENTY_MAX.TXT" (45), the extreme stresses and allowed passes into "STRESS_MAX.TXT" (46),
// and the stresses 6M/H^2 of every node into ctx.vehicle.SIG. IFIN = 0 is the control-print form.
// Context: reads slab (E0, H, IUZ, XY); vehicle (FCT, POS); writes vehicle (SIG); contact (EXT,
//   VNODE); files by unit.
void FORCE(RunContext& ctx, const rt::FArray<double, lim::MXEQC>& PSOL, double TCOEF, double TGRAD,
           const rt::FArray<double, lim::MXUZ>& WN, int IFIN, int IS, int IPOL);
