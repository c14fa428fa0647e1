#include "loads/circle_geometry.hpp"

#include <cmath>

#include "model/unit_numbers.hpp"
#include "runtime/format.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Shape of the circular segment cut off by a chord at the distance H from the centre with the
// half length A: W (the area is R*R*W/2) and the distance D of its centroid from the centre.
// A segment too thin to measure (W not above 0) has no area; its centroid is then taken at
// the arc, the limit of D, so that nothing undefined reaches the loads.
void segment_shape(double R, double A, double H, double& W, double& D) {
    const double alpha = std::atan2(A, H);
    const double s = A / R;
    W = 2.0 * alpha - std::sin(2.0 * alpha);
    if (W > 0.0) {
        D = 4.0 * R * s * s * s / (3.0 * W);
    } else {
        W = 0.0;
        D = R;
    }
}

}  // namespace

void XLINE(rt::FArray<double, 3>& C, const rt::FArray<double, 2, 2>& P) {
    const double DX = P(1, 1) - P(2, 1);
    const double DY = P(1, 2) - P(2, 2);
    const double L = std::sqrt(DY * DY + DX * DX);
    double C1 = -DY / L;
    double C2 = DX / L;
    double C3 = -(C2 * P(1, 2) + C1 * P(1, 1));
    // Normal pointing away from the origin, C3 the distance of the line from it.
    if (C3 > 0.0) {
        C1 = -C1;
        C2 = -C2;
    } else {
        C3 = -C3;
    }
    C(1) = C1;
    C(2) = C2;
    C(3) = C3;
}

void SIDE(const rt::FArray<double, 2, 2>& P, const rt::FArray<double, 2>& X, double& T, int& IN) {
    IN = 0;
    T = 0.0;
    for (int j = 1; j <= 2; ++j) {
        const double D = P(2, j) - P(1, j);
        if (std::fabs(D) >= 1.0e-10) {
            T = (X(j) - P(1, j)) / D;
            IN = (T > 0.0 && T <= 1.0) ? 1 : 0;
            return;
        }
    }
}

void INTTRI(RunContext& ctx, int& IINTER) {
    auto& cgeo = ctx.cgeo;
    const CircleGeometry& g = cgeo;
    int inside = 0;
    rt::FArray<double, 2, 2> P;
    rt::FArray<double, 3> C;
    for (int J = 1; J <= 3; ++J) {
        const int J1 = J % 3 + 1;
        const int J2 = J1 % 3 + 1;
        P(1, 1) = g.VTX(J, 1);
        P(1, 2) = g.VTX(J, 2);
        P(2, 1) = g.VTX(J1, 1);
        P(2, 2) = g.VTX(J1, 2);
        XLINE(C, P);
        const double s1 = C(1) * g.XCC(1) + C(2) * g.XCC(2) - C(3);
        const double s2 = C(1) * g.VTX(J2, 1) + C(2) * g.VTX(J2, 2) - C(3);
        if (s1 * s2 > 0.0) ++inside;
    }
    IINTER = inside == 3 ? 1 : 0;
}

void SECAN(RunContext& ctx, double R, const rt::FArray<double, 2, 2>& P, rt::FArray<double, 3>& FSUM, double Q) {
    auto& cgeo = ctx.cgeo;
    const double xc = cgeo.XCC(1), yc = cgeo.XCC(2);
    const double x1 = P(1, 1), y1 = P(1, 2), x2 = P(2, 1), y2 = P(2, 2);
    const double ex = x2 - x1, ey = y2 - y1;
    const double chord = std::sqrt(ex * ex + ey * ey);
    double F = 0.0, FX = 0.0, FY = 0.0;
    // Two points that coincide to rounding bound no segment (and give the chord no direction).
    if (chord > 1.0e-9 * (R + std::fabs(xc) + std::fabs(yc))) {
        rt::FArray<double, 3> C;
        XLINE(C, P);
        const double HS = C(1) * xc + C(2) * yc - C(3);
        const double H = std::fabs(HS);
        double W, D;
        segment_shape(R, 0.5 * chord, H, W, D);
        const double FS = 0.5 * R * R * W * Q;
        double Gx, Gy;
        if (H > 0.0) {
            Gx = xc - (D / H) * HS * C(1);
            Gy = yc - (D / H) * HS * C(2);
        } else {
            // Chord through the centre: the half disc on the right of the chord.
            Gx = xc + D * ey / chord;
            Gy = yc - D * ex / chord;
        }
        F = FS;
        FX = FS * Gx;
        FY = FS * Gy;
        // The kept polygon lies on the left of the chord; with the centre on the right (an
        // arc of more than half the circle) the part beyond the chord is the disc less the
        // segment on the centre's far side.
        const double centre_left = ex * (yc - y1) - ey * (xc - x1);
        if (H > 0.0 && W > 0.0 && centre_left < 0.0) {
            const double AD = kPi * R * R * Q;
            F = AD - FS;
            FX = AD * xc - FS * Gx;
            FY = AD * yc - FS * Gy;
        }
    }
    FSUM(1) += F;
    FSUM(2) += FX;
    FSUM(3) += FY;
    load_trace(ctx, "zapocet v SECAN, OBJ =", F);
    load_trace(ctx, "1. bod :", x1, y1);
    load_trace(ctx, "2. bod :", x2, y2);
}

bool circle_needs_polygon(RunContext& ctx, int IINTER, int ITRX, int ISUM) {
    auto& cgeo = ctx.cgeo;
    const CircleGeometry& g = cgeo;
    if (ISUM == 0) return false;
    if (ISUM >= 5) return true;
    int crossed_edges = 0;
    for (int a = 1; a <= 3; ++a) {
        if (g.ISECP(a, 1) == 1 || g.ISECP(a, 2) == 1) return true;
        if (g.ISECP(a, 1) == 2 || g.ISECP(a, 2) == 2) ++crossed_edges;
    }
    if (IINTER == 1) return ITRX == 0;
    return crossed_edges > 1;
}

void ISEC(RunContext& ctx, double R, int I, int IINTER, double Q, rt::FArray<double, 3>& FSUM, int& ITRX, int& ISUM) {
    auto& cgeo = ctx.cgeo;
    CircleGeometry& g = cgeo;
    const int I1 = I % 3 + 1;
    const int I2 = I1 % 3 + 1;
    const double xc = g.XCC(1), yc = g.XCC(2);
    rt::FArray<double, 2, 2> P;
    P(1, 1) = g.VTX(I, 1);
    P(1, 2) = g.VTX(I, 2);
    P(2, 1) = g.VTX(I1, 1);
    P(2, 2) = g.VTX(I1, 2);
    const double QS = IINTER > 0 ? -Q : Q;

    // End points in the disc. A vertex on the circle, to rounding, counts as inside: it is a
    // corner of the intersection whichever way its edges leave it.
    const double on_circle = 1.0e-11 * (R + std::fabs(xc) + std::fabs(yc));
    double DV[3];
    int inside_end = 0;
    for (int k = 1; k <= 2; ++k) {
        const double dx = P(k, 1) - xc, dy = P(k, 2) - yc;
        DV[k] = std::sqrt(dx * dx + dy * dy);
        if (DV[k] < R + on_circle) {
            g.ISECP(I, k) = 1;
            g.SECP(I, k, 1) = P(k, 1);
            g.SECP(I, k, 2) = P(k, 2);
            g.TSECP(I, k) = double(k - 1);
            inside_end = k;
        }
    }
    const bool inside1 = g.ISECP(I, 1) == 1, inside2 = g.ISECP(I, 2) == 1;

    if (!(inside1 && inside2)) {
        rt::FArray<double, 3> C;
        XLINE(C, P);
        const double HS = C(1) * xc + C(2) * yc - C(3);
        const double H = std::fabs(HS);
        load_trace(ctx, "I = ", I, " DARD = ", H);
        if (H >= R) {
            if (IINTER != 0) ++ITRX;
        } else {
            // Crossings: the ends of the chord, each on the side of an end point outside.
            const double F0x = xc - HS * C(1), F0y = yc - HS * C(2);
            const double HC = std::sqrt(R * R - H * H);
            int recorded = 0;
            bool have1 = false;
            double T1 = 0.0;
            for (int k = 1; k <= 2; ++k) {
                if (g.ISECP(I, k) == 1) continue;
                const double DX = P(k, 1) - F0x, DY = P(k, 2) - F0y;
                const double len = std::sqrt(DX * DX + DY * DY);
                rt::FArray<double, 2> XP;
                XP(1) = F0x + HC * DX / len;
                XP(2) = F0y + HC * DY / len;
                double T;
                int IN;
                SIDE(P, XP, T, IN);
                if (IN == 0) continue;
                if (k == 2 && have1 && std::fabs(T1 - T) < 1.0e-8) continue;
                const int slot = inside_end != 0 ? 3 - inside_end : k;
                g.ISECP(I, slot) = 2;
                g.SECP(I, slot, 1) = XP(1);
                g.SECP(I, slot, 2) = XP(2);
                g.TSECP(I, slot) = T;
                if (k == 1) {
                    have1 = true;
                    T1 = T;
                }
                ++recorded;
                load_trace(ctx, "J,PD,DX,DY,FSIDE ...", k, F0x, F0y, DX, DY, T);
            }
            if (recorded == 2) {
                if (g.TSECP(I, 1) > g.TSECP(I, 2)) {
                    for (int j = 1; j <= 2; ++j) {
                        const double t = g.SECP(I, 1, j);
                        g.SECP(I, 1, j) = g.SECP(I, 2, j);
                        g.SECP(I, 2, j) = t;
                    }
                    const double t = g.TSECP(I, 1);
                    g.TSECP(I, 1) = g.TSECP(I, 2);
                    g.TSECP(I, 2) = t;
                }
                // The segment beyond the chord.
                const double A = std::sqrt(R * R - HS * HS);
                double W, D;
                segment_shape(R, A, H, W, D);
                const double S3 = C(1) * g.VTX(I2, 1) + C(2) * g.VTX(I2, 2) - C(3);
                double Gx, Gy;
                if (H > 0.0) {
                    Gx = xc - (D / H) * HS * C(1);
                    Gy = yc - (D / H) * HS * C(2);
                } else {
                    // Chord through the centre (the centre is then not inside): the half
                    // disc on the side of the opposite vertex.
                    const double side = S3 > 0.0 ? 1.0 : -1.0;
                    Gx = xc + side * D * C(1);
                    Gy = yc + side * D * C(2);
                }
                const double FS = QS * 0.5 * R * R * W;
                bool keep = true;
                if (IINTER == 0) {
                    const double SG = C(1) * Gx + C(2) * Gy - C(3);
                    keep = !(SG * S3 < 0.0);
                }
                if (keep) {
                    g.SEGL(I, 1) = FS;
                    g.SEGL(I, 2) = FS * Gx;
                    g.SEGL(I, 3) = FS * Gy;
                    load_trace(ctx, "teziste vysece: ", Gx, Gy);
                    load_trace(ctx, "SIS =", QS, " OBJ = ", FS);
                }
            }
        }
    }

    if (I != 3) return;
    ISUM = 0;
    for (int a = 1; a <= 3; ++a) ISUM += g.ISECP(a, 1) + g.ISECP(a, 2);
    // Configurations beyond a disc less whole edge segments, or one edge segment, are left to
    // the caller's polygon assembly.
    if (circle_needs_polygon(ctx, IINTER, ITRX, ISUM)) return;
    if (IINTER == 1 && ITRX > 0) {
        const double AD = kPi * R * R * Q;
        FSUM(1) += AD;
        FSUM(2) += AD * xc;
        FSUM(3) += AD * yc;
        for (int m = 1; m <= 3; ++m) FSUM(m) += g.SEGL(1, m) + g.SEGL(2, m) + g.SEGL(3, m);
        load_trace(ctx, "ITR =", ITRX, " ISUM =", ISUM);
        load_trace(ctx, "zapocet plochy kruhu =", AD);
        load_trace(ctx, "vysledna plocha bez odseku =", FSUM(1));
    } else if (IINTER == 0) {
        for (int m = 1; m <= 3; ++m) FSUM(m) += g.SEGL(1, m) + g.SEGL(2, m) + g.SEGL(3, m);
    }
}
