// Half-space flexibility records: the deflection at every node of a receiving slab under the
// hat pressure shape of every node of a loaded slab, one record of HSFLEX per slab pair that
// owns one.
#pragma once

#include "model/run_context.hpp"

// The work both programs' POLPRS share: every record that a pair (IS, J) owns is computed from
// ctx.slab and ctx.slabs and written to HSFLEX (unit 37, opened by the caller), its
// pressure-shape trace to unit 9 ("subg.dat", which the caller opens) and the control print to
// the report (unit 4) under IPRINT.
// Context: reads slab (E0, GEO, INEROV, IPRINT, IUZ, LX, LY, NU0, NX, NX2, NY, NY2, PL1, PL2, XY);
//   slabs (ISZAP, IZAP, IZAPSU, NXS, NYS, XY0, XYS); run (NDES); files by unit.
void compute_flexibility_records(RunContext& ctx, int IS);
