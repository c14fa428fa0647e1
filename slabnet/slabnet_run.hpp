// slabnet's main program: start-up, the set-up of every slab, the half-space and contact
// solutions, the coupled iterations of several slabs and the final output.
#pragma once

#include "model/run_context.hpp"

// Context: reads slab (INEROV, IUZ, LX, LY, NNS, NX, NY); slabs (E0S, FNDATA, FNFACT, FNSOL, ITYPE,
//   IWMAX, NEIGH, NU0S, NUMDOW, XY0); joints (NEDGN, NEDGS, NODEDG, VOSDOW); run (FN37, FN40, FN50, FN60,
//   FN70, IRW, OUTNAME); writes slab (RX, RY, TCOEF, TGRAD); loads (ELQ, LFLAG, PN, QUZ); slabs
//   (ICS, IREA, WMAX, WMAXP); joints (EDGLEN, IDOW, INERTRN, IOFF, NTOTJ, QDOW, QHIST, QOKRAJ,
//   RDOW, WDOW, WEDG, WEDGINFL); run (IAPX, IJ2, IJOINT, NDES, T0, TCAS, TST, XINI, XRED1, XRED2,
//   XRED3, XTOL); element (AINV); files by unit.
void TORIM_2X1(RunContext& ctx);
