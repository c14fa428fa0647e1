// Node equations of slabnet's plate system: the block row of one mesh node in upper-band
// storage and its rows of every right-hand side.
#pragma once

#include "model/run_context.hpp"
#include "model/limits.hpp"
#include "runtime/farray.hpp"


// Block row of the node last assembled: KB(i, j) is the coefficient of the node's equation i
// (DOF i) at the unknown j-1 places after it, the diagonal in column 1.
// Held in the run context: ctx.plate.KB.
// The diagonal of each row of KB as assembled, before the removed DOFs and the rigid-body
// support at the grid centre set it to 1.0 (the scale of the row for the pivot test).
// Held in the run context: ctx.plate.assembled_diagonal.

// Assembles KB and PX of node K of slab IDES from the class matrices in "xs13"; MAXV(e) is the
// largest coverage code of element e. With IRES >= 1 only the external load column is built.
// Context: reads slab (IEQ, IRES, NBAND, NN, NNS, XY); loads (IDRUH, INOD, PN, QUZ); joints (NEDGN,
//   NODEDG); writes plate (KB, PX, assembled_diagonal); element (KFCL); files by unit.
void SETEQ(RunContext& ctx, int IDES, int K, const rt::FArray<int, lim::MXPRV>& MAXV);
