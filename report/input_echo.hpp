// The input echo page of a slab: composed while the slab's model is in memory, kept as one
// record of the echo file (unit 70) and copied into the report (unit 4) later.
#pragma once

#include "model/run_context.hpp"

// Characters per line.
constexpr int ECHO_WIDTH = 120;

// The body both programs' INFO share: composes the input echo page of slab IDES from ctx.slab,
// ctx.loads and the slab tables, ctx.limits.MXLINE lines, with the joint-side table (ctx.joints)
// when JOINT_SIDES (IJOINT: 0 edge-node joints, otherwise dowels), and writes it as record IDES
// of unit 70.
// Context: reads slab (E, E0, H, INEROV, LX, LY, NU, NU0, NX2, NY2, RX, RY, TCOEF, TGRAD); loads
//   (CIRC, IDRUH, NLOAD, Q, X1, X2, Y1, Y2); slabs (ITYPE, NUMDOW); joints (NEDGS, VOSDOW); limits
//   (MXLINE); files by unit.
void compose_echo_page(RunContext& ctx, int IDES, int IJOINT, bool joint_sides);

// The body both programs' WRINFO share: appends the stored page of slab IDES to the report
// (unit 4): three empty lines, then the used lines.
// Context: reads limits (MXLINE); files by unit.
void write_echo_page(RunContext& ctx, int IDES);
