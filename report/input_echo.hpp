// The input echo page of a slab: composed while the slab's model is in memory, kept as one
// record of the echo file (unit 70) and copied into the report (unit 4) later.
#pragma once

#include "model/run_context.hpp"

// Characters per line.
constexpr int ECHO_WIDTH = 120;

// Composes the input echo page of slab IDES from the working model and the slab tables and
// writes it as record IDES of unit 70. IJOINT: 0 edge-node joints, otherwise dowels.
// Context: reads slab (E, E0, H, INEROV, LX, LY, NU, NU0, NX2, NY2, RX, RY, TCOEF, TGRAD); loads
//   (CIRC, IDRUH, NLOAD, Q, X1, X2, Y1, Y2); slabs (ITYPE, NUMDOW); joints (NEDGS, VOSDOW); files
//   by unit.
void INFO(RunContext& ctx, int IDES, int IJOINT);

// Appends the stored page of slab IDES to the report: three empty lines, then the used lines.
// Context: only through the routines it calls; files by unit.
void WRINFO(RunContext& ctx, int IDES);
