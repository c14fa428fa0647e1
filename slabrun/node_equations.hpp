// slabrun's node equations: external load and unit pressures, no edge-node unit forces.
#pragma once

#include "model/limits.hpp"
#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Assembles ctx.plate.KB and PX of node K (load columns 1 and 1+IEQ(k)) from ctx.slab and
// ctx.loads; MAXV(e) is the largest coverage code of element e.
// Context: as assemble_node_equations.
void SETEQ(RunContext& ctx, int K, const rt::FArray<int, lim::MXPRV>& MAXV);
