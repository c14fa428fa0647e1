// Transformation, stiffness and condensation of one plate triangle.
#include "model/run_context.hpp"
#include "mesh/element_matrices.hpp"

#include <cmath>
#include <string>

#include "mesh/plate_triangle.hpp"
#include "model/slab_model.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"

namespace {

// First DOF offsets of the two end vertices of each side: 1-2, 2-3, 1-3.
const int kSide[3][2] = {{0, 6}, {6, 12}, {0, 12}};

}  // namespace

// Maps the reference triangle (0,0), (1,0), (0,1) onto this one by x = x1 + a*xi + b*eta, y = y1 +
// c*xi + d*eta, so DET is twice the signed area. Each vertex carries six DOFs in the order w, w,x,
// w,y, w,xx, w,xy, w,yy, and DOFs 19..21 are the mid-side normal slopes.
void TIM(RunContext& ctx, const Xyt& XYT, Tv& TV, Tm& TM, Cm& CM) {
    SlabModel& slab = ctx.slab;
    const double a = XYT(1, 2) - XYT(1, 1);
    const double b = XYT(1, 3) - XYT(1, 1);
    const double c = XYT(2, 2) - XYT(2, 1);
    const double d = XYT(2, 3) - XYT(2, 1);
    slab.DET = a * d - b * c;
    // Coinciding grid lines make a triangle without area; its matrices would be all NaN.
    if (slab.DET == 0.0)
        rt::bad_input("a plate triangle has no area (vertices (" + rt::message_number(XYT(1, 1)) + ", " +
                      rt::message_number(XYT(2, 1)) + "), (" + rt::message_number(XYT(1, 2)) + ", " +
                      rt::message_number(XYT(2, 2)) + "), (" + rt::message_number(XYT(1, 3)) + ", " +
                      rt::message_number(XYT(2, 3)) + ")): two grid lines coincide");

    // Row r is reference DOF r of a vertex written with the chain rule; for example, w,xixi = a²
    // w,xx + 2ac w,xy + c² w,yy gives row 4.
    TV.fill(0.0);
    TV(1, 1) = 1.0;
    TV(2, 2) = a;
    TV(2, 3) = c;
    TV(3, 2) = b;
    TV(3, 3) = d;
    TV(4, 4) = a * a;
    TV(4, 5) = 2.0 * a * c;
    TV(4, 6) = c * c;
    TV(5, 4) = a * b;
    TV(5, 5) = a * d + b * c;
    TV(5, 6) = c * d;
    TV(6, 4) = b * b;
    TV(6, 5) = 2.0 * b * d;
    TV(6, 6) = d * d;

    // The hypotenuse 2-3 has the reference normal (1,1)/sqrt 2, so its image is the sum of the xi
    // and eta images divided by sqrt 2.
    const double root2 = std::sqrt(2.0);
    // Physical images of the reference unit normals of sides 1, 2 and 3.
    const double g[3][2] = {{b, d}, {(a + b) / root2, (c + d) / root2}, {a, c}};
    TM.fill(0.0);
    CM.fill(0.0);
    for (int k = 1; k <= 3; ++k) {
        // Offset 0 is vertex 1, offset 6 is vertex 2 and offset 12 is vertex 3, so side 3 runs
        // from vertex 1 to vertex 3.
        const int oB = kSide[k - 1][0], oE = kSide[k - 1][1];
        const int vB = oB / 6 + 1, vE = oE / 6 + 1;
        const double dx = XYT(1, vE) - XYT(1, vB);
        const double dy = XYT(2, vE) - XYT(2, vB);
        // L cannot be zero here, because coinciding vertices make DET zero and the check above
        // stops first.
        const double L = std::sqrt(dx * dx + dy * dy);
        const double cs = dx / L, sn = dy / L;
        const double gx = g[k - 1][0], gy = g[k - 1][1];
        const double t = cs * gx + sn * gy;  // part along the side
        const double n = cs * gy - sn * gx;  // part along the normal (-sn, cs)

        // Reference mid-side DOF = t * (side slope at the midpoint of the side quintic) + n * nu_k.
        TM(k, 18 + k) = n;
        // The midpoint slope of the side quintic is 15/8 of the chord slope, minus 7/16 of each
        // end slope, plus L/32 times the end-minus-start second derivative along the side. Writing
        // those as cs w,x + sn w,y and cs² w,xx + 2 cs sn w,xy + sn² w,yy spreads each term over
        // the physical DOFs.
        TM(k, oB + 1) = -(15.0 / 8.0) * t / L;
        TM(k, oE + 1) = (15.0 / 8.0) * t / L;
        TM(k, oB + 2) = -(7.0 / 16.0) * cs * t;
        TM(k, oE + 2) = -(7.0 / 16.0) * cs * t;
        TM(k, oB + 3) = -(7.0 / 16.0) * sn * t;
        TM(k, oE + 3) = -(7.0 / 16.0) * sn * t;
        TM(k, oB + 4) = -(1.0 / 32.0) * L * t * cs * cs;
        TM(k, oE + 4) = (1.0 / 32.0) * L * t * cs * cs;
        TM(k, oB + 5) = -(1.0 / 16.0) * L * t * cs * sn;
        TM(k, oE + 5) = (1.0 / 16.0) * L * t * cs * sn;
        TM(k, oB + 6) = -(1.0 / 32.0) * L * t * sn * sn;
        TM(k, oE + 6) = (1.0 / 32.0) * L * t * sn * sn;

        // nu_k = midpoint value of the cubic through the end normal slopes and their
        // derivatives along the side.
        CM(k, oB + 2) = -sn / 2.0;
        CM(k, oE + 2) = -sn / 2.0;
        CM(k, oB + 3) = cs / 2.0;
        CM(k, oE + 3) = cs / 2.0;
        CM(k, oB + 4) = -(1.0 / 8.0) * L * cs * sn;
        CM(k, oE + 4) = (1.0 / 8.0) * L * cs * sn;
        CM(k, oB + 5) = (1.0 / 8.0) * L * (cs * cs - sn * sn);
        CM(k, oE + 5) = -(1.0 / 8.0) * L * (cs * cs - sn * sn);
        CM(k, oB + 6) = (1.0 / 8.0) * L * cs * sn;
        CM(k, oE + 6) = -(1.0 / 8.0) * L * cs * sn;
    }
}

// a, b, c and d are recomputed because TIM keeps only DET. The area factor |DET| and the bending
// factor H³/12 are folded into DLOC so that STIF can integrate over the reference triangle.
void TFIM(RunContext& ctx, const Xyt& XYT, Tv& TV, Tm& TM, Cm& CM, Dloc& DLOC) {
    SlabModel& slab = ctx.slab;
    TIM(ctx, XYT, TV, TM, CM);
    const double a = XYT(1, 2) - XYT(1, 1);
    const double b = XYT(1, 3) - XYT(1, 1);
    const double c = XYT(2, 2) - XYT(2, 1);
    const double d = XYT(2, 3) - XYT(2, 1);
    const double det2 = slab.DET * slab.DET;

    // (w,xx, w,yy, 2 w,xy) from (w,xixi, w,xieta, w,etaeta).
    rt::FArray<double, 3, 3> Q;
    // Q inverts the chain rule through DET². For example, w,xx = (d² w,xixi - 2cd w,xieta + c²
    // w,etaeta)/DET², and row 3 already holds the factor 2 of the twist.
    Q(1, 1) = d * d / det2;
    Q(1, 2) = -2.0 * c * d / det2;
    Q(1, 3) = c * c / det2;
    Q(2, 1) = b * b / det2;
    Q(2, 2) = -2.0 * a * b / det2;
    Q(2, 3) = a * a / det2;
    Q(3, 1) = -2.0 * b * d / det2;
    Q(3, 2) = 2.0 * (a * d + b * c) / det2;
    Q(3, 3) = -2.0 * a * c / det2;

    const double factor = std::fabs(slab.DET) * slab.H * slab.H * slab.H / 12.0;
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) {
            double sum = 0.0;
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l) sum += Q(k, i) * slab.DMAT(k, l) * Q(l, j);
            DLOC(i, j) = factor * sum;
        }
}

// G is never formed. Its only non-zero parts are TV on the three diagonal vertex blocks and TM in
// rows 19..21, where (k, 18+k) is the only mid-side entry. With MODE < 1, only the 21-column
// instance computes anything; the others return with C untouched.
template <int NC>
void MULTL(const rt::FArray<double, 21, NC>& A, const Tv& TV, const Tm& TM,
           rt::FArray<double, 21, NC>& C, int MODE, int N) {
    if (MODE < 1) {
        if constexpr (NC == 21) {
            for (int v = 1; v <= 3; ++v)
                for (int r = 1; r <= 6; ++r) {
                    const int j = 6 * (v - 1) + r;
                    for (int i = 1; i <= 21; ++i) {
                        double sum = 0.0;
                        for (int m = 1; m <= 6; ++m) sum += A(i, 6 * (v - 1) + m) * TV(m, r);
                        for (int k = 1; k <= 3; ++k) sum += A(i, 18 + k) * TM(k, j);
                        C(i, j) = sum;
                    }
                }
            for (int k = 1; k <= 3; ++k)
                for (int i = 1; i <= 21; ++i) C(i, 18 + k) = A(i, 18 + k) * TM(k, 18 + k);
        }
        return;
    }
    for (int col = 1; col <= N; ++col) {
        for (int v = 1; v <= 3; ++v)
            for (int r = 1; r <= 6; ++r) {
                const int j = 6 * (v - 1) + r;
                double sum = 0.0;
                for (int m = 1; m <= 6; ++m) sum += TV(m, r) * A(6 * (v - 1) + m, col);
                for (int k = 1; k <= 3; ++k) sum += TM(k, j) * A(18 + k, col);
                C(j, col) = sum;
            }
        for (int k = 1; k <= 3; ++k) C(18 + k, col) = TM(k, 18 + k) * A(18 + k, col);
    }
}

template void MULTL<1>(const rt::FArray<double, 21, 1>&, const Tv&, const Tm&, rt::FArray<double, 21, 1>&, int, int);
template void MULTL<4>(const rt::FArray<double, 21, 4>&, const Tv&, const Tm&, rt::FArray<double, 21, 4>&, int, int);
template void MULTL<18>(const rt::FArray<double, 21, 18>&, const Tv&, const Tm&, rt::FArray<double, 21, 18>&, int, int);
template void MULTL<21>(const rt::FArray<double, 21, 21>&, const Tv&, const Tm&, rt::FArray<double, 21, 21>&, int, int);

// Once MULTL has run, DOFs 19..21 are the physical normal slopes nu_k, and CM row k gives nu_k
// from the 18 vertex DOFs. Folding column 18+k through that row eliminates them.
void MATRE(const rt::FArray<double, 21, 21>& A, rt::FArray<double, 21, 18>& B, const Cm& CM) {
    for (int j = 1; j <= 18; ++j)
        for (int i = 1; i <= 21; ++i) {
            double sum = A(i, j);
            for (int k = 1; k <= 3; ++k) sum += A(i, 18 + k) * CM(k, j);
            B(i, j) = sum;
        }
}

// This is the row-side counterpart of MATRE, so MATRE followed by MATRET gives [I; CM]^T A [I;
// CM].
template <int NC>
void MATRET(const rt::FArray<double, 21, NC>& A, rt::FArray<double, 18, NC>& C, const Cm& CM, int N) {
    for (int col = 1; col <= N; ++col)
        for (int j = 1; j <= 18; ++j) {
            double sum = A(j, col);
            for (int k = 1; k <= 3; ++k) sum += A(18 + k, col) * CM(k, j);
            C(j, col) = sum;
        }
}

template void MATRET<1>(const rt::FArray<double, 21, 1>&, rt::FArray<double, 18, 1>&, const Cm&, int);
template void MATRET<4>(const rt::FArray<double, 21, 4>&, rt::FArray<double, 18, 4>&, const Cm&, int);
template void MATRET<18>(const rt::FArray<double, 21, 18>&, rt::FArray<double, 18, 18>&, const Cm&, int);

// TFIM must run first on the same triangle, because the area factor reads the DET it left in the
// slab.
void STIF(RunContext& ctx, const Tv& TV, const Tm& TM, const Cm& CM, const Dloc& DLOC, rt::FArray<double, 18, 18>& K,
          rt::FArray<double, 18, 4>& F) {
    SlabModel& slab = ctx.slab;
    auto& AINV = ctx.element.AINV;
    rt::FArray<double, 21, 21> KL{}, W{};
    rt::FArray<double, 21, 18> B{};
    rt::FArray<double, 21, 4> RL{}, R{};

    // Stiffness in reference DOFs.
    for (int j = 1; j <= 21; ++j)
        for (int i = 1; i <= 21; ++i) {
            double sum = 0.0;
            for (int a = 1; a <= 3; ++a)
                for (int b = 1; b <= 3; ++b) sum += DLOC(b, a) * slab.KINT(3 * (a - 1) + b, i, j);
            KL(i, j) = sum;
        }
    // W = KL G and then KL = G^T W; a separate buffer is needed because the second product
    // overwrites KL.
    MULTL(KL, TV, TM, W, 0, 21);
    MULTL(W, TV, TM, KL, 1, 21);

    // Shape functions against the four load shapes, then to physical DOFs and the true area.
    for (int k = 1; k <= 4; ++k)
        for (int i = 1; i <= 21; ++i) {
            double sum = 0.0;
            for (int n = 1; n <= 21; ++n) sum += AINV(n, i) * slab.RINT(n, k);
            RL(i, k) = sum;
        }
    MULTL(RL, TV, TM, R, 1, 4);
    // |DET| is the Jacobian of the map, so the loads keep their sign whichever way the vertices
    // run.
    const double area2 = std::fabs(slab.DET);
    for (int k = 1; k <= 4; ++k)
        for (int i = 1; i <= 21; ++i) R(i, k) = area2 * R(i, k);
    MATRET(R, F, CM, 4);

    MATRE(KL, B, CM);
    MATRET(B, K, CM, 18);
}
