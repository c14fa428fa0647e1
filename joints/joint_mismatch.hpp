// Deflection mismatch across the joints and the control of the joint steps.
#pragma once

#include "runtime/farray.hpp"

// Mismatch at every joint point, its tables, and the residual sums RES (previous, current).
void NEIGWEDG(int IJOINT, rt::FArray<double, 2>& RES);
// One joint step: counts the points out of tolerance and, when there are any, sets new forces.
void STYKDES(int ISTYKAP, int& IIAPX, int& ISTYKDEL, int IJOINT, rt::FArray<double, 2>& RES, int& INASILI,
             double XTOL);
// Counts the owned points whose mismatch exceeds XTOL times their slab's WMAX and keeps the
// mismatch in history slot KSLOT.
void EDGEVAL(int KSLOT, int& ISTYKDEL, int IJOINT, double XTOL);
// Divergence fall-back: forces pushed on from the last regular step, or back to it after ten.
void CHANGEQ(int IJOINT, int INASILI);
// The higher-numbered slab of every joint gets the opposite forces of the lower-numbered one.
void NEIGQEDG(int IJOINT);

#include <string>

// The mismatch NEIGWEDG left, in words: points out of tolerance and the largest mismatch
// relative to its tolerance.
std::string mismatch_left(int IJOINT, double XTOL);
