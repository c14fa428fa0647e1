// Least-squares solution of an M by N system with one right-hand side (column-pivoted QR).
#pragma once

namespace rt {

// a: M by N, column-major with leading dimension m (overwritten); b: m values (overwritten).
// x receives the n values of the minimum-residual solution; rank-deficient systems get the
// basic solution of the pivoted QR with a numerical rank test.
void least_squares(int m, int n, double* a, double* b, double* x);

}  // namespace rt
