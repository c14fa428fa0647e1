// The dowel-force file "SPIN_S.DAT": dowel forces kept between runs.
#pragma once

#include "model/run_context.hpp"

// IMODE 0 reads the file into QDOW (then makes the facing sides opposite and spreads the forces
// onto the edge nodes), 1 writes QDOW to it.
// Context: reads slabs; run (NDES); writes joints (QDOW, QOKRAJ).
void R_W_SPIN_SILY(RunContext& ctx, int IMODE);

// Before any slab is set up, when the run reads the file (IRW 1 or more): opens it (an absent file
// is created empty) and ends the run with an input/output error unless it holds a readable force
// for every dowel of the owned joint sides, counted after the settings' dowel blocks. The edge-node
// model reads nothing from it.
// Context: reads slabs (ITYPE, NEIGH, NUMDOW); joints (IDOW); run (IJOINT, IRW, NDES); files by unit.
void check_dowel_force_file(const RunContext& ctx);
