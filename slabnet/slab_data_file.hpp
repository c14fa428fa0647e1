// slabnet's slab data file: dimensions, materials, half-space, switches, grid division, load
// description, temperature gradient and restart flags.
#pragma once

#include "model/run_context.hpp"

// Reads slab IS's data file on unit 3 into ctx.slab and ctx.loads, builds the mesh, keeps the
// node coordinates and grid size in ctx.slabs and, unless the plate solution is restored from an
// earlier run (IREA(IS,1) not 0), distributes the circular or quadrilateral loads.
// Values the model cannot take end the run with an input error naming the file.
// Context: reads slab (XY); slabs (ITYPE, NEIGH); run (IJOINT); writes slab (E, E0, H, INEROV,
//   IOKR, IPRINT, IRES, ISYM, IUZ, LX, LY, NU, NU0, NX, NY, RX, RY, TCOEF, TGRAD); loads (CIRC,
//   IDRUH, INOD, NLOAD, Q, Q0, QQ, QUZ, X1, X2, XQ, Y1, Y2, YQ); slabs (E0S, IREA, NU0S, NXS, NYS, XYS); files
//   by unit.
void INREAD(RunContext& ctx, int IS);
