// New joint forces of a regular joint step: least-squares steps on the joint flexibility, then
// secant steps point by point.
#pragma once

#include "runtime/farray.hpp"

// One regular joint step of mode IRAD (0 new forces, 1 increments, 2 secant) with factor XRED.
void APROXIM(int ISTYKAP, int IJOINT, int& IIAPX, int IRAD, double XRED);
// Assembles the joint flexibility and solves it for the right-hand side BJ into XJ.
void APROX0(int IJOINT, const rt::FArray<double, 300>& BJ, rt::FArray<double, 300>& XJ);
// Joint flexibility AJ (NTOTJ by NTOTJ, by columns): mismatch at each variable per unit force at each.
void NULAPR(int IJOINT, rt::FArray<double, 90000>& AJ, int& N);
// Least-squares solution of the N by N system AJ (M = N + 1 adds the row x(I1) = RAPX x(I2));
// X holds the right-hand side on entry and the solution on return.
void SOLVEQ(const rt::FArray<double, 90000>& AJ, int M, int N, rt::FArray<double, 300>& X, double RAPX);
