// The plate triangle: the constant interpolation table, the integral tables and the element
// driver of a slab's plate solution.
#pragma once

#include "model/run_context.hpp"
#include "model/constant_tables.hpp"
#include "runtime/farray.hpp"

// The table the element routines use is the context's AINV (ElementTables), a copy of
// AINV_EXACT (model/constant_tables.hpp); the driver scales its column 20 by sqrt(2) once
// before any plate solution (scale_plate_table).
// Multiplies column 20 of AINV by sqrt(2): the side-2 mid-side slope becomes the derivative
// along the unit normal of the hypotenuse.
void scale_plate_table(RunContext& ctx);

// Second-derivative coefficients of the 21 monomials: d2/dxi2, d2/dxi deta, d2/deta2.
extern const rt::FArray<double, 21, 3> DCOEF;
// Exponents (p, q) of the monomials xi^p eta^q, and of their three second derivatives.
extern rt::FArray<int, 2, 21> MEXP;
extern rt::FArray<int, 2, 21, 3> DEXP;

// Integral of xi^P eta^M over the reference triangle.
double FINT(int P, int M);
// The tables that depend only on the reference triangle, the material and NY: MEXP, DEXP,
// KINT, RINT, DMAT, M3 and KDIFF.
void plate_integral_tables(RunContext& ctx);
// Everything of the plate set-up before the solution: opens "xs13", builds the integral
// tables, turns element resultants into nodal loads, prints the nodal-force check and writes
// the element shape classes.
void plate_element_stage(RunContext& ctx);
// Sets up the element tables of the current slab and solves its plate (ZOSTAV).
void DESKA(RunContext& ctx, int IS);
