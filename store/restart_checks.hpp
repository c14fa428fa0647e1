// A restart takes a slab's model, half-space record or contact solution from the kept work
// files. These checks make sure what is read back belongs to the slab and cannot size a loop or
// index a table beyond the model: a damaged or foreign work file ends the run with an input
// error naming the file and what differs.
#pragma once

#include "model/limits.hpp"
#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// The mesh that the slab data file just read describes, kept before the stored model replaces it.
struct MeshAsRead {
    int NX = 0, NY = 0, INEROV = 0, NN = 0, NX2 = 0, NY2 = 0, IUZ = 0, NNS = 0;
    double LX = 0, LY = 0, H = 0, E = 0, NU = 0;
    rt::FArray<double, 21> RX, RY;
    rt::FArray<int, 4> NBAND;
    rt::FArray<int, 441> IEQ;
    rt::FArray<double, 2, 441> XY;
    rt::FArray<int, lim::MXUZ> NTYPE;
};

// Keeps the working model's mesh (built from the slab data file) before slab IS is restored;
// SLABSAVE must hold the slab's record. Reads of the context: slab (mesh), run (FN40), slabs.
void keep_mesh_for_restore(RunContext& ctx, int IS, MeshAsRead& m);

// The model of slab IS just restored from SLABSAVE: its grid, mesh, free edges, thickness and
// material must be those of the slab data file, and every count and index it stores must lie
// within the model limits.
// Reads of the context: slab, loads, run (FN40), slabs (FNDATA).
void check_restored_model(RunContext& ctx, int IS, const MeshAsRead& m);

// The plate of slab IS: solved anew (DESKA), or with the first restart flag set the stored model
// restored from SLABSAVE, checked against the slab data file just read, its stored plate
// solutions checked against its plate (check_plate_files), and given that file's thermal
// coefficient and gradient. Context: writes slab (TCOEF, TGRAD and what the solution or the
// restored record sets); element; files by unit.
void solve_or_restore_plate(RunContext& ctx, int IS);

// The own-slab record of slab IS in HSFLEX, kept from an earlier run: the hat-shape integrals and
// first moments stored in it must be those of the slab's mesh, and two of its deflections those
// of the half-space constants E0 and NU0 in use; so must one deflection of every record towards
// another slab that slab IS computes, for the slab origins of the control file. Reads of the context: slab (mesh),
// run (NDES, FN37), slabs (ISZAP, XY0, XYS, NXS, NYS); writes slab.GEO, PL1, PL2, NSTAR (the star of node 1).
void check_stored_half_space(RunContext& ctx, int IS);

// The contact solution of slab IS in CONTSOL, kept from an earlier run: finite, no tension, and,
// for a slab without joints, in equilibrium with the slab's loads. Reads of the context: slab,
// loads (through the load resultant), run (FN50), slabs (ITYPE).
void check_stored_contact(RunContext& ctx, int IS);

// Integral A(i) of the hat shape of every node of the working mesh and its first moments Mx(i),
// My(i) about x = 0 and y = 0, from the star triangles. Reads of the context: slab (XY, IUZ, NTAB).
void hat_integrals(RunContext& ctx, rt::FArray<double, 441>& A, rt::FArray<double, 441>& Mx,
                   rt::FArray<double, 441>& My);
