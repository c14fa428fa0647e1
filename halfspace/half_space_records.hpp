// Half-space flexibility records: the deflection at every node of a receiving slab under the
// hat pressure shape of every node of a loaded slab, one record of HSFLEX per slab pair that
// owns one.
#pragma once

#include "model/run_context.hpp"

// Flexibility records of slab IS as the loaded slab: every record that a pair (IS, J) owns is
// computed and written to HSFLEX (unit 37, opened by the caller), its pressure-shape trace to
// "subg.dat" (unit 9), and the control print to the report (unit 4) under IPRINT.
void POLPRS(RunContext& ctx, int IS);

// The work of POLPRS without opening and closing "subg.dat": the records of slab IS, their
// trace lines on unit 9 (which the caller has opened) and the control print.
void compute_flexibility_records(RunContext& ctx, int IS);
