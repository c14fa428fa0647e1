// Dowels of the dowel model: placement along the sides and numbering.
#pragma once

#include "model/run_context.hpp"

// Evenly spaced dowel positions of every side of slab IS (layout selector IJ2: 0 centred, 1 to 10
// from the corner; any other value places nothing).
// Context: reads slabs (NUMDOW); joints (EDGLEN); writes joints (VOSDOW).
void READNEDG(RunContext& ctx, int IS, int IJ2);
// Dowel numbers of slab IS, side by side.
// Context: reads slabs (NUMDOW); writes joints (KDOW, DSIDE, DPOS, NDOWS).
void DOWEDGE(RunContext& ctx, int IS);
// Explicit dowel counts and positions of the settings file for slab IS.
// Context: reads joints (EDGLEN); writes slabs (NUMDOW); joints (VOSDOW).
void DETVOSDW(RunContext& ctx, int IS, const rt::FArray<int, lim::MXDES, lim::MXSID>& IDOW,
              const rt::FArray<double, lim::MXDES, lim::MXSID, lim::MXJP>& RDOW);
