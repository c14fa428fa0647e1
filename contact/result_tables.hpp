// The result table of one slab: deflections, slopes, moments and contact stresses per node,
// and the extreme moments.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Node values of the last table: w, dw/dx, dw/dy, Mx, Mxy, My per node.
extern rt::FArray<double, 6, 441> VNODE;
// Extreme moments of the last table: component (Mx, Mxy, My) x (smallest, largest) x
// (value, x, y of its node).
extern rt::FArray<double, 3, 2, 3> EXT;

// Writes the result table of slab IS for the contact solution PSOL (contact stresses, W0,
// PHIX, PHIY). IFIN = 0 gives the control-print form; otherwise the final table with the
// subgrade settlement -WN.
void FORCE(RunContext& ctx, const rt::FArray<double, 445>& PSOL, double TCOEF, double TGRAD,
           const rt::FArray<double, 441>& WN, int IFIN, int IS);
