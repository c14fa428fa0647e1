// Half-space flexibility records: the deflection at every node of a receiving slab under the
// hat pressure shape of every node of a loaded slab, one record of HSFLEX per slab pair that
// owns one.
#pragma once

#include "model/limits.hpp"
#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// The work both programs' POLPRS share: every record that a pair (IS, J) owns is computed from
// ctx.slab and ctx.slabs and written to HSFLEX (unit 37, opened by the caller), its
// pressure-shape trace to unit 9 ("subg.dat", which the caller opens) and the control print to
// the report (unit 4) under IPRINT.
// Context: reads slab (E0, GEO, INEROV, IPRINT, IUZ, LX, LY, NU0, NX, NX2, NY, NY2, PL1, PL2, XY);
//   slabs (ISZAP, IZAP, IZAPSU, NXS, NYS, XY0, XYS); run (NDES); files by unit.
void compute_flexibility_records(RunContext& ctx, int IS);

// Deflection at (x, y) of the slab frame under the hat pressure shape of node i of the working
// model, a node of the first quarter, with the half-space constants E0 and NU0 as they stand:
// one entry of the slab's own record, computed directly.
// Context: reads slab (mesh, E0, NU0); writes slab (GEO, PL1, PL2, and NSTAR(i): the star of node i,
//   as the records leave them).
double hat_deflection(RunContext& ctx, int i, double x, double y);

// The slab's own record computed anew in memory, nothing written or printed: entry (i, j) as in
// HSFLEX. The table is the records' work table, valid until the next record is computed.
// Context: reads as compute_flexibility_records; writes slab (GEO, PL1, PL2, NSTAR).
const rt::FArray<double, lim::MXUZ, lim::MXEQC>& own_record_anew(RunContext& ctx);
