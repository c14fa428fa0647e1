// Least-squares solution of an M by N system with one right-hand side (column-pivoted QR, or the
// singular value decomposition where an absolute floor on the directions applies).
#pragma once

namespace rt {

// a: M by N, column-major with leading dimension m (overwritten); b: m values (overwritten).
// x receives the n values of the minimum-residual solution of least norm within the numerical
// rank: columns that the pivoted QR resolves no better than rcond times its largest diagonal
// (never less than 100 times the machine epsilon) count as dependent.
void least_squares(int m, int n, double* a, double* b, double* x, double rcond = 0.0);

// As above, and a direction of unknowns that the system maps to no more than `floor` (in the
// units of b per unit of x: a singular value at most `floor`) counts as dependent too, whatever
// the other columns. When the system has such a direction that the rcond rule keeps, x is the
// least-norm solution of the system without those directions, from its singular values;
// otherwise x is the pivoted QR's solution above, to the last bit. Returns the number of
// directions left out for the floor (0 when the pivoted QR solved the system).
int least_squares(int m, int n, double* a, double* b, double* x, double rcond, double floor);

}  // namespace rt
