// slabnet's node equations: the shared assembly plus a unit force at every edge node.
#pragma once

#include "analysis/limits.hpp"
#include "runtime/farray.hpp"

// Assembles KB and PX of node K of slab IDES: external load, unit pressures and, with the
// stiffness, the unit force of every edge node on K in column NNS+1+m.
void SETEQ(int IDES, int K, const rt::FArray<int, lim::MXPRV>& MAXV);
