// The result table of one slab: deflections, slopes, moments and contact stresses per node,
// and the extreme moments.
#pragma once

#include "runtime/farray.hpp"

// Node values of the last table: w, dw/dx, dw/dy, Mx, Mxy, My per node.
extern rt::FArray<double, 6, 441> VNODE;
// Extreme moments of the last table: component (Mx, Mxy, My) x (smallest, largest) x
// (value, x, y of its node).
extern rt::FArray<double, 3, 2, 3> EXT;

// The pieces of the result table both programs' FORCE are made of, in their order of use.
// Report heading of slab IS (unit 4); IFIN = 0 the control-print form, otherwise the final one.
void write_table_heading(int IS, int IFIN);
// VNODE of every node for the contact solution PSOL (contact stresses, W0, PHIX, PHIY): rigid
// motion, curling, the plate solutions of SLABSOL (unit 27) with NEDGE joint-force records after
// the unit pressures, and the moments from the curvatures.
void node_values(const rt::FArray<double, 445>& PSOL, double TCOEF, double TGRAD, int IS, int nedge);
// Node row m of the table on UNIT: 7 values with IFIN = 0, 8 with the subgrade settlement -WN.
void write_node_row(int unit, int m, const rt::FArray<double, 445>& PSOL, const rt::FArray<double, 441>& WN,
                    int IFIN);
// EXT from VNODE: per component the smallest and largest moment (0 when none is below or above)
// and the node that reaches it first in node order.
void extreme_moments();
// The extreme-moment block of slab IS on UNIT.
void write_extreme_moments(int unit, int IS);
