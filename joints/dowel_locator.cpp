/*
 * Locates a dowel between two edge nodes of its side and interpolates along a side segment;
 * TRQEDGE uses DETNOD2 to share each dowel force between those nodes.
 */
#include "joints/dowel_locator.hpp"

#include <string>

#include "joints/joint_sides.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"

namespace {
// Coordinate along side L of the side's m-th node.
double along(const RunContext& ctx, int IS, int L, int m) {
    return ctx.slabs.XYS(IS, along_coordinate(L), ctx.joints.NODESD(IS, L, m));
}
}  // namespace

void DETNOD2(const RunContext& ctx, int IS, int K, int& L, int& J1, int& J2, double& XI, double& DL) {
    const JointData& joints = ctx.joints;
    L = joints.DSIDE(IS, K);
    const double P = joints.VOSDOW(IS, L, joints.DPOS(IS, K));
    const int n = joints.NEDGS(IS, L);
    int m = 1;
    for (; m < n; ++m)
        if ((P - along(ctx, IS, L, m)) * (P - along(ctx, IS, L, m + 1)) <= 1.0e-12) break;
    if (m >= n)
        rt::bad_input("slab " + std::to_string(IS) + ", side " + std::to_string(L) + ": dowel " + std::to_string(K) +
                      " at " + rt::message_number(P) + " lies between no two nodes of the side");
    // On sides running along y the two nodes are swapped, so XI counts from node m+1.
    if (runs_along_y(L)) {
        J1 = m + 1;
        J2 = m;
    } else {
        J1 = m;
        J2 = m + 1;
    }
    const double c1 = along(ctx, IS, L, J1);
    DL = along(ctx, IS, L, J2) - c1;
    XI = (P - c1) / DL;
}

double NONODEF(const double V[4], double XI, double DL) {
    const double A0 = V[0];
    // Slopes times DL become slopes per unit XI; the coefficients give V(1) at XI 0 and V(3) at XI
    // 1.
    const double A1 = DL * V[1];
    const double A2 = 3.0 * (V[2] - V[0]) - (2.0 * V[1] + V[3]) * DL;
    const double A3 = (V[1] + V[3]) * DL - 2.0 * (V[2] - V[0]);
    return ((A3 * XI + A2) * XI + A1) * XI + A0;
}
