// slabrun's main program: the vehicle, the control file, the result directory and files, the
// one-slab contact solution of every load position and the stress table of all positions.
#pragma once

#include "model/run_context.hpp"

// The whole run on the context (created with slabrun's limits).
// Context: all of it; files by unit.
void TORIM(RunContext& ctx);

// The complete one-slab contact solution of load position IPOL: slab input with the position's
// circles, plate solution or restore, input echo, half-space, contact and result tables.
// Context: reads and writes slab, loads, slabs (IREA, WMAX, WMAXP), run (IAPX, NDES), vehicle (SIG),
//   element (AINV through the plate); files by unit.
void CONTACT_SOL(RunContext& ctx, int IPOL);
