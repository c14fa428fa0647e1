// Least-squares solution of an M by N system with one right-hand side (column-pivoted QR).
#pragma once

namespace rt {

// a: M by N, column-major with leading dimension m (overwritten); b: m values (overwritten).
// x receives the n values of the minimum-residual solution of least norm within the numerical
// rank: columns that the pivoted QR resolves no better than rcond times its largest diagonal
// (never less than 100 times the machine epsilon) count as dependent.
void least_squares(int m, int n, double* a, double* b, double* x, double rcond = 0.0);

}  // namespace rt
