// slabrun's node equations: external load and unit pressures, no edge-node unit forces.
#pragma once

#include "analysis/limits.hpp"
#include "runtime/farray.hpp"

// Assembles KB and PX of node K (load columns 1 and 1+IEQ(k)); MAXV(e) is the largest coverage
// code of element e.
void SETEQ(int K, const rt::FArray<int, lim::MXPRV>& MAXV);
