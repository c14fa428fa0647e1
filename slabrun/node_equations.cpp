/*
 * Passes slabrun's node assembly unchanged to the shared plate routine.
 */
#include "slabrun/node_equations.hpp"

#include "plate/node_equations.hpp"

void SETEQ(RunContext& ctx, int K, const rt::FArray<int, lim::MXPRV>& MAXV) { assemble_node_equations(ctx, K, MAXV); }
