// slabrun's slab data file: as slabnet's, with the specific weight and strength of the slab and
// without load records (the loads of every position come from the vehicle).
#pragma once

#include <string>

#include "model/run_context.hpp"

// Reads the slab data file on unit 3 for load position IPOL into ctx.slab, ctx.loads,
// ctx.slabs and ctx.vehicle (GAMMA, FCT): the slab, its mesh, the circles of the position
// (XSUB_LOAD) and, unless the plate is restored (IREA(IS,1) not 0), their distribution.
// Progress lines go to the run log.
// Context: writes slab (E, E0, H, INEROV, IOKR, IPRINT, IRES, ISYM, IUZ, LX, LY, NU, NU0, NX, NY,
//   RX, RY, TCOEF, TGRAD, XY); loads (CIRC, IDRUH, INOD, NLOAD, Q0); slabs (IREA, NXS, NYS, XYS);
//   vehicle (FCT, GAMMA); reads vehicle (NVEH, POS, VEH); files by unit.
void INREAD(RunContext& ctx, int IS, int IPOL);

// Reads the whole slab data file of the control file once before anything is written, with
// every value check, builds the mesh and closes the file again; then checks what the run needs
// of the positions, the vehicle and the load kind (ctx.vehicle). Each unusable value ends the
// run with an input error naming the file, the value and the limit. Warnings tell where the
// load of a position is not what its label suggests: a vehicle file without a wheel (once), a
// position labelled as one with the self-weight alone (x below -1) at which a wheel stands on
// the slab, one labelled as a vehicle position with no wheel centre on the slab, and a wheel of
// a vehicle position whose centre lies off the slab while its disc reaches onto it.
// Context: as INREAD for the slab; reads slabs (FNDATA); vehicle (NPOL, NVEH, POS, VEH, wheel_line);
//   files by unit.
void check_run_input(RunContext& ctx);

// "load position P (x = 0.5, y = 2)" for the messages.
// Context: reads vehicle (POS).
std::string position_text(RunContext& ctx, int P);
