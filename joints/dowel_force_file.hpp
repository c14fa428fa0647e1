// The dowel-force file "SPIN_S.DAT": dowel forces kept between runs.
#pragma once

#include "model/run_context.hpp"

// IMODE 0 reads the file into QDOW (then makes the facing sides opposite and spreads the forces
// onto the edge nodes), 1 writes QDOW to it. Reads slabs, run.NDES; writes joints.QDOW, QOKRAJ.
void R_W_SPIN_SILY(RunContext& ctx, int IMODE);
