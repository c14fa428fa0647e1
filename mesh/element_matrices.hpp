// Matrices of one plate triangle from its vertex coordinates: the transformation onto the
// reference triangle, the cubic normal-slope constraint, the condensed 18 x 18 stiffness and
// the 18 x 4 load matrix.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

using Xyt = rt::FArray<double, 2, 3>;      // x, y of vertices 1, 2, 3
using Tv = rt::FArray<double, 6, 6>;       // physical -> reference DOFs of one vertex
using Tm = rt::FArray<double, 3, 21>;      // reference mid-side DOF of each side
using Cm = rt::FArray<double, 3, 18>;      // normal slope at each side midpoint (cubic constraint)
using Dloc = rt::FArray<double, 3, 3>;     // bending matrix on the reference second derivatives

// Transformation of a triangle: sets DET and builds TV, TM and CM.
// Context: writes slab (DET).
void TIM(RunContext& ctx, const Xyt& XYT, Tv& TV, Tm& TM, Cm& CM);
// TIM plus the bending matrix DLOC (reads H and DMAT).
// Context: reads slab (DET, DMAT, H).
void TFIM(RunContext& ctx, const Xyt& XYT, Tv& TV, Tm& TM, Cm& CM, Dloc& DLOC);
// MODE < 1: C(21,21) = A(21,21) * G.  MODE >= 1: C(21,N) = G^T * A(21,N).
// G is the element transformation built from TV (per vertex) and TM (mid-side rows).
// Defined for column extents NC = 1, 4, 18 and 21.
template <int NC>
void MULTL(const rt::FArray<double, 21, NC>& A, const Tv& TV, const Tm& TM,
           rt::FArray<double, 21, NC>& C, int MODE, int N);
// B = A * [I; CM].
void MATRE(const rt::FArray<double, 21, 21>& A, rt::FArray<double, 21, 18>& B, const Cm& CM);
// C = [I; CM]^T * A for columns 1..N. Defined for NC = 1, 4 and 18.
template <int NC>
void MATRET(const rt::FArray<double, 21, NC>& A, rt::FArray<double, 18, NC>& C, const Cm& CM, int N);
// Condensed stiffness K and load matrix F (columns: unit linear pressure at vertex 1, 2, 3,
// uniform unit pressure) in the physical DOFs of the three vertices.
// Context: reads slab (DET, KINT, RINT); element (AINV).
void STIF(RunContext& ctx, const Tv& TV, const Tm& TM, const Cm& CM, const Dloc& DLOC, rt::FArray<double, 18, 18>& K,
          rt::FArray<double, 18, 4>& F);
