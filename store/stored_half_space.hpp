// The half-space records a restart keeps under the second restart flag, checked against the
// slab's mesh and half-space before the contact solution uses them.
#pragma once

#include "model/limits.hpp"
#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// The own-slab record of slab IS in HSFLEX, kept from an earlier run: the hat-shape integrals and
// first moments stored in it must be those of the slab's mesh, and two of its deflections those
// of the half-space constants E0 and NU0 in use; so must one deflection of every record towards
// another slab that slab IS computes, for the slab origins of the control file.
// Context: reads slab (mesh); run (NDES, FN37); slabs (ISZAP, XY0, XYS, NXS, NYS); writes slab (GEO, PL1,
// PL2, NSTAR: the star of node 1).
void check_stored_half_space(RunContext& ctx, int IS);

// Integral A(i) of the hat shape of every node of the working mesh and its first moments Mx(i),
// My(i) about x = 0 and y = 0, from the star triangles. Context: reads slab (XY, IUZ, NTAB).
void hat_integrals(RunContext& ctx, rt::FArray<double, lim::MXUZ>& A, rt::FArray<double, lim::MXUZ>& Mx,
                   rt::FArray<double, lim::MXUZ>& My);
