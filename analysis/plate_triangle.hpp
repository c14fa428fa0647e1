// The plate triangle: the constant interpolation table, the integral tables and the element
// driver of a slab's plate solution.
#pragma once

#include "runtime/farray.hpp"

// Turns the 21 degrees of freedom of the reference triangle into the coefficients of the
// complete quintic; the driver scales its column 20 by sqrt(2) once before any plate solution.
extern rt::FArray<double, 21, 21> AINV;

// Integral of xi^P eta^M over the reference triangle.
double FINT(int P, int M);
// Sets up the element tables of the current slab and solves its plate (ZOSTAV).
void DESKA(int IS);
