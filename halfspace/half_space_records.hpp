// Half-space flexibility records: the deflection at every node of a receiving slab under the
// hat pressure shape of every node of a loaded slab, one record of HSFLEX per slab pair that
// owns one.
#pragma once

#include "model/run_context.hpp"

// Flexibility records of slab IS as the loaded slab: every record that a pair (IS, J) owns is
// computed and written to HSFLEX (unit 37, opened by the caller), its pressure-shape trace to
// "subg.dat" (unit 9), and the control print to the report (unit 4) under IPRINT.
// Context: only through the routines it calls; files by unit.
void POLPRS(RunContext& ctx, int IS);

// The work of POLPRS without opening and closing "subg.dat": the records of slab IS, their
// trace lines on unit 9 (which the caller has opened) and the control print.
// Context: reads slab (E0, GEO, INEROV, IPRINT, IUZ, LX, LY, NU0, NX, NX2, NY, NY2, PL1, PL2, XY);
//   slabs (ISZAP, IZAP, IZAPSU, NXS, NYS, XY0, XYS); run (NDES); files by unit.
void compute_flexibility_records(RunContext& ctx, int IS);

// Deflection at (x, y) of the slab frame under the hat pressure shape of node i of the working
// model, a node of the first quarter, with the half-space constants E0 and NU0 as they stand:
// one entry of the slab's own record, computed directly. Reads of the context: slab (mesh, E0,
// NU0); writes slab.GEO, PL1, PL2 and NSTAR(i) (the star of node i, as the records leave them).
double hat_deflection(RunContext& ctx, int i, double x, double y);
