// The settings file "MURVELT.INI": tolerances and factors of the iterations, the dowel-force
// file mode, and dowels placed by hand with their initial forces.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Reads "MURVELT.INI" on unit 19: XINI(1..5), the secant parameters, IRW and the dowel blocks
// (positions into RDOW and counts into IDOW on both sides of the joint, INERTRN of both slabs,
// forces into QDOW). The caller zeroes the outputs beforehand. An end of file after line 7 ends
// the reading quietly, except on a block's RAPX line. In a run of several slabs TST and XTOL must be
// above 0; a block for a side that is no joint, or in the edge-node model, draws a warning.
// Context: reads slabs (ITYPE, NEIGH); run (ALPMAX, CBLEND, IJOINT, IQIN, KAPX, NDES, RAPX); writes joints (QDOW);
//   files by unit.
void READINI(RunContext& ctx, rt::FArray<double, 5>& XINI, rt::FArray<int, lim::MXDES, lim::MXSID>& IDOW,
             rt::FArray<double, lim::MXDES, lim::MXSID, lim::MXJP>& RDOW, rt::FArray<int, lim::MXDES>& INERTRN, int& IRW);
