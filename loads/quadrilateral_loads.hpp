// Distribution of uniform loads on convex quadrilaterals onto the triangle mesh.
#pragma once

#include "model/run_context.hpp"

// Line through (X1, Y1) and (X2, Y2): C(1)*x + C(2)*y + C(3) = 0 with a unit normal on the right.
void SMKOS(double C[3], double X1, double X2, double Y1, double Y2);
// Context: reads slab (IPRINT, NX, NY, XY); loads (INOD, NLOAD, QQ, XQ, YQ); writes loads (CIRC,
//   ELQ, LFLAG, QUZ); files by unit.
void LOADOB(RunContext& ctx);
