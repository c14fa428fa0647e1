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

// The pieces of the result table both programs' FORCE are made of, in their order of use.
// Report heading of slab IS (unit 4); IFIN = 0 the control-print form, otherwise the final one.
// Context: files by unit.
void write_table_heading(int IS, int IFIN);
// ctx.contact.VNODE of every node for the contact solution PSOL (contact stresses, W0, PHIX,
// PHIY): rigid motion, curling, the plate solutions of SLABSOL (unit 27) with NEDGE joint-force
// records (QOKRAJ) after the unit pressures, and the moments from the curvatures.
// Context: reads slab (E, H, IUZ, LX, LY, NU, XY); joints (KPOS, KSIDE, QOKRAJ); writes contact
//   (VNODE); files by unit.
void node_values(RunContext& ctx, const rt::FArray<double, lim::MXEQC>& PSOL, double TCOEF, double TGRAD, int IS, int nedge);
// Node row m of the table on unit OUT from ctx.contact.VNODE: 7 values with IFIN = 0, 8 with the
// subgrade settlement -WN.
// Context: reads slab (XY); contact (VNODE); files by unit.
void write_node_row(RunContext& ctx, int out, int m, const rt::FArray<double, lim::MXEQC>& PSOL,
                    const rt::FArray<double, lim::MXUZ>& WN, int IFIN);
// ctx.contact.EXT from VNODE: per component the smallest and largest moment (0 when none is
// below or above) and the node that reaches it first in node order.
// Context: reads slab (IUZ, XY); contact (VNODE); writes contact (EXT).
void extreme_moments(RunContext& ctx);
// The extreme-moment block of slab IS on unit OUT, from ctx.contact.EXT.
// Context: reads contact (EXT); files by unit.
void write_extreme_moments(RunContext& ctx, int out, int IS);
