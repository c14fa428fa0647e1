#include "slabrun/node_equations.hpp"

#include "analysis/node_equations.hpp"

void SETEQ(int K, const rt::FArray<int, lim::MXPRV>& MAXV) { assemble_node_equations(K, MAXV); }
