// The result table of one slab: deflections, slopes, moments and contact stresses per node,
// and the extreme moments.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Node values of the last table: w, dw/dx, dw/dy, Mx, Mxy, My per node.
// Held in the run context: ctx.contact.VNODE.
// Extreme moments of the last table: component (Mx, Mxy, My) x (smallest, largest) x
// (value, x, y of its node).
// Held in the run context: ctx.contact.EXT.

// Writes the result table of slab IS for the contact solution PSOL (contact stresses, W0,
// PHIX, PHIY). IFIN = 0 gives the control-print form; otherwise the final table with the
// subgrade settlement -WN.
// Context: reads slab (E, H, IUZ, LX, LY, NU, XY); joints (KPOS, KSIDE, NEDGN, QOKRAJ); writes
//   contact (EXT, VNODE); files by unit.
void FORCE(RunContext& ctx, const rt::FArray<double, lim::MXEQC>& PSOL, double TCOEF, double TGRAD,
           const rt::FArray<double, lim::MXUZ>& WN, int IFIN, int IS);
