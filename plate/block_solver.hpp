// Plate solution of one slab for all its load columns.
#pragma once

#include "model/run_context.hpp"
#include "plate/node_equations.hpp"

// Assembles, eliminates and solves the plate system of slab IDES, writing the plate-solution
// files; called by the plate element driver. Each program defines its own version.
// Context: reads slab (NNS); joints (NEDGN) in slabnet; otherwise as solve_plate_system.
void ZOSTAV(RunContext& ctx, int IDES);

// The body both programs' ZOSTAV share: NCOL load columns (external load, unit pressures, then
// any edge-node unit forces), right-hand-side records of 6 x ctx.limits.MXRHS values in "xs16"
// of record length XS16_RECL, nodes assembled by SETEQ. Solutions of edge-node columns (beyond
// NNS+1) go to WEDGINFL.
// Context: reads slab (IEQ, IPRINT, IRES, ISYM, IUZ, NBAND, NN, NNS, NTYPE, NU); loads (LFLAG); slabs
//   (IREA); joints (NEDGN, NODEDG); plate (KB, PX, assembled_diagonal); limits (MXRHS); writes joints
//   (WEDGINFL); plate (all_columns while the reuse path assembles); files by unit.
// With KEEP the full solution is kept in the context, and a later call with the very same
// assembled system solves only the external load (same files and results bit for bit).
// On the reuse path (IRES >= 1) the stored factor and every stored unit-load solution are checked
// against the system assembled in the same pass (plate/stored_plate_files.hpp) before any kept
// file is written; with CHECK_ONCE only at the first call of the run (slabrun: one slab, one plate).
void solve_plate_system(RunContext& ctx, int IDES, int ncol, int xs16_recl, NodeAssembly seteq, bool keep,
                        bool check_once);

// The restart check of the program's plate (check_stored_solutions of plate/stored_plate_files.hpp
// with its load columns and node equations); declared once, defined per program like ZOSTAV.
// Context: as check_stored_solutions; reads joints (NEDGN) in slabnet.
void check_plate_files(RunContext& ctx, int IDES);
