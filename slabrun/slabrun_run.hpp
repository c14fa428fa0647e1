// slabrun's main program: the vehicle, the control file, the result directory and files, the
// one-slab contact solution of every load position and the stress table of all positions.
#pragma once

#include "model/run_context.hpp"

// The whole run on the context (created with slabrun's limits).
void TORIM(RunContext& ctx);

// The complete one-slab contact solution of load position IPOL: slab input with the position's
// circles, plate solution or restore, input echo, half-space, contact and result tables. Reads
// and writes ctx.slab, ctx.loads, ctx.slabs, ctx.run and ctx.vehicle (SIG).
void CONTACT_SOL(RunContext& ctx, int IPOL);
