// Small routines of the node equations: how a class matrix maps onto a triangle of the mesh,
// which DOFs a node removes, and the area-load intensity of an element.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Describes the triangle with the nodes N1, N2, N3 (any order): its shape class KL, its
// orientation type IORI (1..4), the leg swap flag ISW (3 when its leg along x is longer than
// the one along y by more than 1.0E-5, else 1), the canonical vertex IVX(i) of the i-th given
// node and the signs DSIG of the six nodal DOFs. A stiffness entry of the class matrix maps onto
// the triangle as DSIG(d)*DSIG(e)*KFCL(6(v-1)+s(d), 6(u-1)+s(e)), with s = ISFX when ISW = 3,
// after exchanging canonical vertices 2 and 3 when 2 < IORI*ISW < 7.
// Context: reads slab (KDIFF, KEY, KLASS, M3, NE, XY).
void DEF(RunContext& ctx, int N1, int N2, int N3, int& KL, int& IORI, int& ISW, rt::FArray<int, 3>& IVX,
         rt::FArray<double, 6>& DSIG);
// DOF number d with the x and y derivatives exchanged.
int ISFX(int d);
// Removed-DOF list LCON of node N (free edge, free corner, symmetry lines) and its sum.
// Context: reads slab (ISYM, NTYPE, NX2, NY2).
void ULSYM(RunContext& ctx, int N, rt::FArray<int, 3>& LCON, int& LSUM);
// Non-zero when DOF d is removed at a node with the list LCON.
int LTEST(int d, const rt::FArray<int, 3>& LCON, int LSUM);
// Area-load intensity of element e whose centroid is (XC, YC).
// Context: reads loads (CIRC, IDRUH, LFLAG, NLOAD, Q, Q0, X1, X2, Y1, Y2).
double LOAD(RunContext& ctx, double XC, double YC, int e);
