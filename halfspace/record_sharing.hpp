// The half-space record sharing checked against the slabs as read: slabs of one type must share
// one geometry and mesh, and a mesh that is not its own mirror image shares no mirrored record.
#pragma once

#include "model/run_context.hpp"

// After every slab is set up: ends the run with an input error when two slabs of one type differ
// in lengths, grid or division; gives every pair that would read a record mirrored across an
// axis in which a slab has an even number of grid lines a record of its own, and numbers the
// records again in the order of their pairs (reprinting the pair table when it changed).
// Context: reads slabs (IDTYP, NXS, NYS, XYS); run (NDES); writes slabs (ISZAP, IZAP, IZAPSU).
void check_record_sharing(RunContext& ctx);
