// The plate triangle: the interpolation table and the integral tables of the reference triangle.
#pragma once

#include "model/run_context.hpp"
#include "model/constant_tables.hpp"
#include "runtime/farray.hpp"

// The table the element routines use is the context's AINV (ElementTables), a copy of
// AINV_EXACT (model/constant_tables.hpp); the driver scales its column 20 by sqrt(2) once
// before any plate solution (scale_plate_table).
// Multiplies column 20 of AINV by sqrt(2): the side-2 mid-side slope becomes the derivative
// along the unit normal of the hypotenuse.
// Context: writes element (AINV).
void scale_plate_table(RunContext& ctx);

// Second-derivative coefficients of the 21 monomials: d2/dxi2, d2/dxi deta, d2/deta2.
extern const rt::FArray<double, 21, 3> DCOEF;
// Exponents (p, q) of the monomials xi^p eta^q, and of their three second derivatives.
// Held in the run context: ctx.element.MEXP.
// Held in the run context: ctx.element.DEXP.

// Integral of xi^P eta^M over the reference triangle.
double FINT(int P, int M);
// The tables that depend only on the reference triangle, the material and NY: MEXP, DEXP,
// KINT, RINT, DMAT, M3 and KDIFF.
// Context: reads slab (E, NU, NY); element (AINV); writes slab (DMAT, KDIFF, KINT, M3, RINT);
//   element (DEXP, MEXP).
void plate_integral_tables(RunContext& ctx);
