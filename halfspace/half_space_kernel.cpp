/*
 * Prepares the elastic half-space kernel. kernel_factor gives (1 − ν0)/(4πG0) from the shear
 * modulus G0. READY splits node K's neighbourhood into triangles from the node to each edge of the
 * ring NUMUZ returns. For each triangle it stores in slab GEO, PL1 and PL2 the height, foot
 * distances, a position sign and two linear forms, and sums hat-function area moments into AM.
 * UVPOL evaluates the closed-form kernel W at (X, Y) for the ALEG × BLEG triangle from the edge
 * data AID gathers, and DIFER classifies a grid triangle from its three node numbers.
 */
#include "halfspace/half_space_kernel.hpp"

#include <cmath>
#include <utility>

#include "mesh/grid_mesh.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"

namespace hs {

double kernel_factor(double e0, double nu0) {
    // G0 = E0/(2(1 + ν0)); e.g. e0 = 100, nu0 = 0.25 gives G0 = 40 and a factor 0.75/(4π·40) ≈
    // 0.001492.
    const double g0 = e0 / ((nu0 + 1.0) * 2.0);
    return (1.0 - nu0) * 1.0 / (PI * 4.0 * g0);
}

}  // namespace hs

void READY(RunContext& ctx, int K, rt::FArray<double, 3>& AM, rt::FArray<int, lim::MXSTAR>& ring, int& count, int& MX, int& MY) {
    SlabModel& slab = ctx.slab;
    // Only the first ten triangle slots are cleared, and skipped degenerate edges keep their
    // zeros.
    for (int t = 1; t <= 10; ++t) {
        for (int l = 1; l <= 5; ++l) slab.GEO(l, t) = 0.0;
        for (int l = 1; l <= 3; ++l) {
            slab.PL1(l, t) = 0.0;
            slab.PL2(l, t) = 0.0;
        }
    }
    AM(1) = AM(2) = AM(3) = 0.0;
    MX = MY = 0;

    // The mirror about the middle grid line is the slab's own mirror only for an odd line
    // count; with an even count the node keeps its own star.
    int I = ICIF(ctx, K, 1), J = ICIF(ctx, K, 2);
    if (I > slab.NX2 && slab.NX % 2 == 1) {
        I = 2 * slab.NX2 - I;
        MX = 1;
    }
    if (J > slab.NY2 && slab.NY % 2 == 1) {
        J = 2 * slab.NY2 - J;
        MY = 1;
    }
    const int KM = grid_node(I, J, slab.NY);

    NUMUZ(ctx, I, J, ring, count);
    slab.NSTAR(K) = count;
    const double x0 = slab.XY(1, KM), y0 = slab.XY(2, KM);

    for (int t = 1; t <= count; ++t) {
        double x1 = slab.XY(1, ring(t)), y1 = slab.XY(2, ring(t));
        double x2 = slab.XY(1, ring(t + 1)), y2 = slab.XY(2, ring(t + 1));
        const double dx = x2 - x1, dy = y2 - y1;
        const double S = dx * dx + dy * dy;
        const double EL = std::sqrt(S);
        if (EL < 1.0e-6) continue;

        // Foot of the height from the node onto the opposite edge, seen from both ends.
        double rx = x0 - x1, ry = y0 - y1;
        const double dot = rx * dx + ry * dy;
        double px = dx * dot / S, py = dy * dot / S;
        double qx = px - dx, qy = py - dy;
        double D1 = std::sqrt(px * px + py * py);
        double D2 = std::sqrt(qx * qx + qy * qy);
        // Swaps the ends so that end 1 is the one farther from the foot (D1 ≥ D2), recomputing r
        // from the new end 1.
        if (D2 > D1) {
            double tmp = px;
            px = qx;
            qx = tmp;
            tmp = py;
            py = qy;
            qy = tmp;
            tmp = x1;
            x1 = x2;
            x2 = tmp;
            tmp = y1;
            y1 = y2;
            y2 = tmp;
            rx = x0 - x1;
            ry = y0 - y1;
            tmp = D1;
            D1 = D2;
            D2 = tmp;
        }
        // h runs from the node to the foot, so H is the triangle's height, and since h ⟂ p, |CR| =
        // H·D1.
        const double hx = px - rx, hy = py - ry;
        const double H = std::sqrt(hx * hx + hy * hy);
        const double CR = hx * py - px * hy;

        double SG = 0.0;
        const double pq = px * qx;
        // The sign is 1 when the foot lies strictly between the ends, −1 when it lies outside, and
        // 0 within tolerance of an end.
        if (pq < -1.0e-6) SG = 1.0;
        else if (pq > 1.0e-6) SG = -1.0;

        // A third of the area EL·H/2 is the integral of the hat that is 1 at the node and 0 on the
        // edge. AM(2) and AM(3) are its first moments, area/12·(2x0 + x1 + x2).
        const double a3 = H * EL / 6.0;
        AM(1) += a3;
        AM(2) += (2.0 * x0 + x1 + x2) * 0.25 * a3;
        AM(3) += (2.0 * y0 + y1 + y2) * 0.25 * a3;

        slab.GEO(1, t) = H;
        slab.GEO(2, t) = D1;
        slab.GEO(3, t) = D2;
        slab.GEO(4, t) = 1.0;
        slab.GEO(5, t) = SG;

        const double c1 = D1 / CR, c2 = H / CR;
        const double fx = px + x1, fy = py + y1;
        // PL1 vanishes on the height line and equals D1 at end 1. PL2 vanishes on the edge line
        // and equals H at the node.
        slab.PL1(1, t) = c1 * hy;
        slab.PL1(2, t) = -c1 * hx;
        slab.PL1(3, t) = (fy * hx - fx * hy) * c1;
        slab.PL2(1, t) = -c2 * py;
        slab.PL2(2, t) = c2 * px;
        slab.PL2(3, t) = (fx * py - fy * px) * c2;
    }
}

void AID(RunContext& ctx, double X, double Y) {
    auto& ALEG = ctx.kernel.ALEG;
    auto& BLEG = ctx.kernel.BLEG;
    auto& AIDD = ctx.kernel.AIDD;
    auto& AIDS = ctx.kernel.AIDS;
    auto& AIDG = ctx.kernel.AIDG;
    // Fills the three edge-data slots for the point shifted by −BLEG in y, by −ALEG in x, and
    // unshifted, in the order UVPOL passes them on.
    hs::edge_data(X, Y - BLEG, AIDD(1), AIDS(1), AIDG(1));
    hs::edge_data(X - ALEG, Y, AIDD(2), AIDS(2), AIDG(2));
    hs::edge_data(X, Y, AIDD(3), AIDS(3), AIDG(3));
}

void UVPOL(RunContext& ctx, double X, double Y, double& W) {
    SlabModel& slab = ctx.slab;
    auto& ALEG = ctx.kernel.ALEG;
    auto& BLEG = ctx.kernel.BLEG;
    auto& AIDD = ctx.kernel.AIDD;
    auto& AIDS = ctx.kernel.AIDS;
    auto& AIDG = ctx.kernel.AIDG;
    hs::KernelTriangle k;
    hs::prepare(ALEG, BLEG, k);
    // AID must refill AIDD, AIDS and AIDG for this point before closed_form reads them.
    AID(ctx, X, Y);
    W = hs::closed_form(k, hs::kernel_factor(slab.E0, slab.NU0), X, Y, AIDD.data(), AIDS.data(), AIDG.data());
}

void DIFER(RunContext& ctx, const rt::FArray<int, 3>& N, int& IC, int& JC, int& ROLE, int& TYP) {
    SlabModel& slab = ctx.slab;
    int lo = N(1), mid = N(2), hi = N(3);
    if (lo > mid) std::swap(lo, mid);
    if (mid > hi) std::swap(mid, hi);
    if (lo > mid) std::swap(lo, mid);
    const int ny = slab.NY;
    const int d = mid - lo;
    // Nodes are compared in sorted order. With NY = 5, {7, 8, 12} gives TYP 1, {7, 11, 12} TYP 2,
    // {7, 8, 13} TYP 3 and {7, 12, 13} TYP 4.
    if (d == 1) TYP = (hi - mid == ny) ? 3 : 1;
    else TYP = (d < ny) ? 2 : 4;

    const int p = N(1) == lo ? 1 : (N(1) == mid ? 2 : 3);
    static const int role[4][3] = {{1, 2, 3}, {3, 2, 1}, {2, 1, 3}, {3, 1, 2}};
    // ROLE depends on where N(1) falls after sorting; IC and JC are the grid indices of the sorted
    // node that right_angle_at picks for this TYP.
    ROLE = role[TYP - 1][p - 1];

    static const int right_angle_at[4] = {1, 3, 2, 2};
    const int sorted[3] = {lo, mid, hi};
    const int ra = sorted[right_angle_at[TYP - 1] - 1];
    IC = ICIF(ctx, ra, 1);
    JC = ICIF(ctx, ra, 2);
}
