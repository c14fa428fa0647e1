// Deflection mismatch across the joints and the control of the joint steps.
#pragma once

#include "runtime/farray.hpp"

// Mismatch at every joint point, its tables, and the residual sums RES (previous, current).
void NEIGWEDG(int IJOINT, rt::FArray<double, 2>& RES);
// One joint step: counts the points out of tolerance and, when there are any, sets new forces.
void STYKDES(int ISTYKAP, int& IIAPX, int& ISTYKDEL, int IJOINT, rt::FArray<double, 2>& RES, int& INASILI,
             double XTOL);
