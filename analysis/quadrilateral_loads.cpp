/*
 * SMKOS and LOADOB each only pass their own name to rt::not_built.
 */
#include "analysis/quadrilateral_loads.hpp"

#include "runtime/failure.hpp"

void SMKOS(double[3], double, double, double, double) { rt::not_built("SMKOS"); }
void LOADOB() { rt::not_built("LOADOB"); }
