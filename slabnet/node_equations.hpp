// slabnet's node equations: the shared assembly plus a unit force at every edge node.
#pragma once

#include "model/limits.hpp"
#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Assembles ctx.plate.KB and PX of node K of slab IDES: external load, unit pressures and, with
// the stiffness, the unit force of every edge node on K (ctx.joints) in column NNS+1+m; MAXV(e)
// is the largest coverage code of element e. With IRES >= 1 only the external load column
// (unless plate.all_columns is set).
// Context: as assemble_node_equations; reads joints (NEDGN, NODEDG); writes plate (PX).
void SETEQ(RunContext& ctx, int IDES, int K, const rt::FArray<int, lim::MXPRV>& MAXV);
