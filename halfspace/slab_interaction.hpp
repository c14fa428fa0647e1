// Slab interaction through the half-space: which slab pairs share a flexibility record, the
// mirror node within a slab, and the subgrade deflection under a slab caused by the contact
// stresses of the slabs.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Assigns the HSFLEX records to the slab pairs (ISZAP, IZAP, IZAPSU) and prints the table.
// Context: reads slabs (IDTYP, XY0); run (NDES); writes slabs (ISZAP, IZAP, IZAPSU); files by unit.
void ZAPIS(RunContext& ctx);
// Node number of the mirror image of node N within slab J's grid under the reuse flags FX, FY
// (a negative flag mirrors that axis).
// Context: reads slabs (NXS, NYS).
int ISUBST(RunContext& ctx, int N, int FX, int FY, int J);
// Subgrade deflection WN at the nodes of slab IS from the contact stresses on file: of the
// other slabs (MODE 0) or of all slabs (any other MODE, which also updates WMAX, WMAXP, IWMAX).
// Context: reads slab (IUZ); slabs (ISZAP, NXS, NYS); run (NDES); writes slabs (IWMAX, WMAX,
//   WMAXP); files by unit.
void NEIGHB(RunContext& ctx, int IS, int MODE, rt::FArray<double, lim::MXUZ>& WN);
