// Slab interaction through the half-space: which slab pairs share a flexibility record, the
// mirror node within a slab, and the subgrade deflection under a slab caused by the contact
// stresses of the slabs.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// The body both programs' ZAPIS share: assigns the HSFLEX records to the slab pairs of
// ctx.slabs (ISZAP, IZAP, IZAPSU) from XY0 and IDTYP. Earlier pairs are searched among the slabs
// up to the running maximum of all pairs visited, or, with SEARCH_TO_PAIR, up to the larger
// slab number of the pair in hand.
// Context: reads slabs (IDTYP, XY0); run (NDES); writes slabs (ISZAP, IZAP, IZAPSU).
void assign_half_space_records(RunContext& ctx, bool search_to_pair);
// Node number of the mirror image of node N within slab J's grid under the reuse flags FX, FY
// (a negative flag mirrors that axis).
// Context: reads slabs (NXS, NYS).
int ISUBST(RunContext& ctx, int N, int FX, int FY, int J);
// Subgrade deflection WN at the nodes of slab IS from the contact stresses on file: of the
// other slabs (MODE 0) or of all slabs (any other MODE, which also updates WMAX, WMAXP, IWMAX).
// Context: reads slab (IUZ); slabs (ISZAP, NXS, NYS); run (NDES); writes slabs (IWMAX, WMAX,
//   WMAXP); files by unit.
void NEIGHB(RunContext& ctx, int IS, int MODE, rt::FArray<double, lim::MXUZ>& WN);
