// Edge nodes of a slab and its edge influence matrix.
#pragma once

#include "model/run_context.hpp"

// Edge-node tables of slab IS from the working mesh; joint sides get their node positions.
// Context: reads slab (NN, NX, NY, XY); slabs (ITYPE); writes joints (ISTART, ISTEP, KEDG, KPOS,
//   KSIDE, NEDGN, NEDGS, NODEDG, NODESD, VOSDOW).
void DEFEDGE(RunContext& ctx, int IS);
// Completes EDGINF of slab IS from WEDGINFL by the two mirror symmetries of the slab.
// Context: reads slab (NX, NY); joints (NEDGN, WEDGINFL); writes joints (EDGINF).
void EDGEINF(RunContext& ctx, int IS);
// Copies WEDGINFL(IS, A1, B1) to EDGINF at (A1, B1) and at its three mirror images.
// Context: reads joints (WEDGINFL); writes joints (EDGINF).
void EDGECOEF(RunContext& ctx, int IS, int A1, int A2, int A3, int A4, int B1, int B2, int B3, int B4);
