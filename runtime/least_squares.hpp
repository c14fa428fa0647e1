// Least-squares solution of an M by N system (column-pivoted QR).
#pragma once

namespace rt {

// a: M by N, column-major with leading dimension m (overwritten); b: m values (overwritten).
// x receives the n values of the minimum-residual solution of least norm within the numerical
// rank: columns that the pivoted QR resolves no better than rcond times its largest diagonal
// (never less than 100 times the machine epsilon) count as dependent. Returns the solver's
// status: 0 when it solved the system, otherwise x holds nothing to use.
[[nodiscard]] int least_squares(int m, int n, double* a, double* b, double* x, double rcond = 0.0);

// As above for nrhs right-hand sides at once: b is m by nrhs and x n by nrhs, column-major with
// leading dimensions m and n.
[[nodiscard]] int least_squares(int m, int n, int nrhs, double* a, double* b, double* x, double rcond = 0.0);

// A least-squares solver of the second form, for the routines that take theirs from the run.
using LeastSquaresSolver = int (*)(int m, int n, int nrhs, double* a, double* b, double* x, double rcond);

}  // namespace rt
