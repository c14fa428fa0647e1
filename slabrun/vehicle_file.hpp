// The vehicle file "VEHICLE.TXT" and the wheel and self-weight circles of a load position.
#pragma once

#include "model/run_context.hpp"

// Reads the wheel table VEH and its count NVEH (ctx.vehicle) from "VEHICLE.TXT" on unit 10:
// three header lines, then at most 20 wheel lines; a line with wheel number 0 (a blank line too)
// is skipped and counted, and the end of the file or an unreadable line ends the table. When
// later wheel lines hold wheels, an unreadable line says so on standard error. Every wheel
// gets the value checks of a circular load (an input error naming the file, wheel and value).
// Context: writes vehicle (NVEH, VEH); files by unit.
void VEHICLE(RunContext& ctx);

// Whether wheel i stands on slab IS at position IPOL: its centre lies in the closed slab
// rectangle. Reads ctx.vehicle, ctx.slab (LX, LY) and ctx.slabs (XY0).
// Context: reads slab (LX, LY); slabs (XY0); vehicle (POS, VEH).
bool wheel_on_slab(RunContext& ctx, int IS, int IPOL, int i);

// The circles of position IPOL on slab IS into ctx.loads (CIRC, NLOAD): the wheels whose
// centres lie on the slab, in vehicle-file order (none for a load kind above 10), then the
// self-weight circle GAMMA H. Reads ctx.vehicle, ctx.slab, ctx.slabs, IDRUH.
// Context: reads slab (H, LX, LY); slabs (XY0); loads (IDRUH); vehicle (GAMMA, NVEH, POS, VEH);
//   writes loads (CIRC, NLOAD).
void XSUB_LOAD(RunContext& ctx, int IS, int IPOL);
