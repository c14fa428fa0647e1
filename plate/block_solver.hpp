// Plate solution of one slab for all its load columns (each program has its own version).
#pragma once

#include "model/run_context.hpp"

// Assembles, eliminates and solves the plate system of slab IDES, writing the plate-solution
// files; called by the plate element driver.
// Context: reads slab (IEQ, IPRINT, IRES, ISYM, IUZ, NBAND, NN, NNS, NTYPE, NU); loads (LFLAG);
//   slabs (IREA); joints (NEDGN, NODEDG); plate (KB, PX, assembled_diagonal); writes joints
//   (WEDGINFL); files by unit.
void ZOSTAV(RunContext& ctx, int IDES);
