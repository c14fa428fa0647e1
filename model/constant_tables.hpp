// Constant tables of the model: the signs and canonical vertices of the triangle orientation
// types, the node-star offsets as written for NY = 10 and the exact interpolation inverse of the
// plate triangle.
#pragma once

#include "runtime/farray.hpp"

// Signs of w,x and w,y for orientation types 2 to 4.
extern const rt::FArray<double, 2, 3> SGN;
// Canonical vertices (lowest, middle) per orientation type.
extern const rt::FArray<int, 2, 4> VAB;
// Node-star offsets per position class, written for NY = 10.
extern const rt::FArray<int, 6, 25> NTAB0;
// Turns the 21 degrees of freedom of the reference triangle into the coefficients of the
// complete quintic, exactly as derived (column 20 unscaled).
extern const rt::FArray<double, 21, 21> AINV_EXACT;
