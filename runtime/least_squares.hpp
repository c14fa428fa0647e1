// Least-squares solution of an M by N system (column-pivoted QR), and the singular value
// decomposition of a small matrix.
#pragma once

namespace rt {

// a: M by N, column-major with leading dimension m (overwritten); b: m values (overwritten).
// x receives the n values of the minimum-residual solution of least norm within the numerical
// rank: columns that the pivoted QR resolves no better than rcond times its largest diagonal
// (never less than 100 times the machine epsilon) count as dependent.
void least_squares(int m, int n, double* a, double* b, double* x, double rcond = 0.0);

// As above for nrhs right-hand sides at once: b is m by nrhs and x n by nrhs, column-major with
// leading dimensions m and n.
void least_squares(int m, int n, int nrhs, double* a, double* b, double* x, double rcond = 0.0);

// Thin singular value decomposition a = U diag(s) V^T of the m by n matrix a (m >= n, kept):
// s the n singular values, largest first, U m by n and vt (V^T) n by n, column-major. False when
// the decomposition does not converge.
bool singular_value_decomposition(int m, int n, const double* a, double* s, double* u, double* vt);

}  // namespace rt
