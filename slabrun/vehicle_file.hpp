// The vehicle file "VEHICLE.TXT" and the wheel and self-weight circles of a load position.
#pragma once

#include <string>

#include "model/run_context.hpp"

// Reads the wheel table VEH and its count NVEH (ctx.vehicle) from "VEHICLE.TXT" on unit 10:
// three header lines, then at most 20 wheel lines; a line with wheel number 0 (a blank line too)
// is skipped and counted, and the end of the file or an unreadable line ends the table. What
// the table loses says so on standard error: an unreadable line (with the wheels after it), a
// wheel after the 20th wheel line, a line of wheel values whose number columns are blank (in
// the table or after its end). Every wheel gets the value checks of a circular load (an input
// error naming the file, wheel and value); a wheel of radius or pressure 0, which loads nothing,
// or of negative pressure draws a warning.
// Context: writes vehicle (NVEH, VEH, wheel_line); files by unit.
void VEHICLE(RunContext& ctx);

// Wheel i as messages name it: "wheel 4 (line 7)", its order and its line in the vehicle file.
// Context: reads vehicle (wheel_line).
std::string wheel_text(const RunContext& ctx, int i);

// The centre (x, y) of wheel i at position IPOL, and whether it stands on slab IS: in the
// closed slab rectangle. A centre that misses an edge only by the rounding of position plus
// offset is put onto that edge.
// Context: reads slab (LX, LY); slabs (XY0); vehicle (POS, VEH).
bool wheel_centre(RunContext& ctx, int IS, int IPOL, int i, double& x, double& y);
// Whether wheel i stands on slab IS at position IPOL (its centre as wheel_centre puts it).
// Context: reads slab (LX, LY); slabs (XY0); vehicle (POS, VEH).
bool wheel_on_slab(RunContext& ctx, int IS, int IPOL, int i);
// How far the centre of wheel i at position IPOL (as wheel_centre puts it) lies off slab IS: the
// distance to the nearest point (nx, ny) of the slab rectangle, 0 when it stands on the slab.
// Context: reads slab (LX, LY); slabs (XY0); vehicle (POS, VEH).
double wheel_off_slab(RunContext& ctx, int IS, int IPOL, int i, double& nx, double& ny);

// Whether the disc of wheel i at position IPOL reaches onto slab IS: its centre lies off the slab
// (off, to the nearest slab point (nx, ny), as wheel_off_slab gives them) by less than its
// radius, beyond the rounding of position plus offset (4 units in the last place of the largest
// of the position, the offset, the radius and the slab's ends). A disc that only touches an edge
// from outside does not reach onto the slab, however its sum rounds.
// Context: reads slab (LX, LY); slabs (XY0); vehicle (POS, VEH).
bool disc_reaches_onto_slab(RunContext& ctx, int IS, int IPOL, int i, double& off, double& nx, double& ny);

// Whether the result heads name position IPOL as one with the slab's self-weight alone: its
// x below -1.
// Context: reads vehicle (POS).
bool self_weight_label(const RunContext& ctx, int IPOL);

// The circles of position IPOL on slab IS into ctx.loads (CIRC, NLOAD): the wheels whose
// centres lie on the slab (as wheel_centre puts them), in vehicle-file order (none for a load kind
// above 10), then the self-weight circle GAMMA H.
// Context: reads slab (H, LX, LY); slabs (XY0); loads (IDRUH); vehicle (GAMMA, NVEH, POS, VEH);
//   writes loads (CIRC, NLOAD).
void XSUB_LOAD(RunContext& ctx, int IS, int IPOL);
