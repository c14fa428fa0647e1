// The slab model store: one record per slab on unit 40.
#pragma once

#include "model/run_context.hpp"

// IMODE < 1 stores the working model as record IS; IMODE >= 1 restores it.
// Context: reads slab (DET, E, GEO, H, IEQ, INEROV, IPRINT, ISYM, IUZ, KDIFF, KEY, KINT, KLASS,
//   KLS, LX, LY, M3, NBAND, NCLS, NE, NN, NNS, NSTAR, NTAB, NTYPE, NU, NX, NX2, NY, NY2, PL1, PL2,
//   RINT, RX, RY, TCOEF, TGRAD, WT, XY); loads (CIRC, DIST, ELQ, IDRUH, INOD, LFLAG, NLOAD, PN, Q,
//   Q0, QUZ, X1, X2, Y1, Y2); files by unit.
void SAVDAT(RunContext& ctx, int IS, int IMODE);
