// Half-space influence kernel: the star of a node's hat pressure shape as right triangles,
// the closed-form surface deflection under a linearly rising pressure on a right triangle,
// and the type and vertex roles of a mesh triangle.
#pragma once

#include "model/run_context.hpp"
#include <cmath>

#include "runtime/farray.hpp"

// Edge data of the last field point given to AID, one value per reference vertex.
// Held in the run context: ctx.kernel.AIDD, ctx.kernel.AIDS, ctx.kernel.AIDG.

// Star of node K as right triangles in GEO, PL1, PL2; a node past the middle line of an odd
// line count is described by its mirror node (MX, MY = 1). AM gets the integral of the hat
// shape of the node described and its first moments about x = 0 and y = 0.
// Context: reads slab (NX, NX2, NY, NY2, XY); writes slab (GEO, NSTAR, PL1, PL2).
void READY(RunContext& ctx, int K, rt::FArray<double, 3>& AM, rt::FArray<int, lim::MXSTAR>& ring, int& count, int& MX, int& MY);
// Surface deflection W at (X, Y) under the pressure eta/BLEG on the right triangle of legs
// ALEG, BLEG, in the triangle's local frame.
// Context: reads slab (E0, NU0); kernel (AIDD, AIDG, AIDS, ALEG, BLEG).
void UVPOL(RunContext& ctx, double X, double Y, double& W);
// Edge data AIDD, AIDS, AIDG of the field point (X, Y) towards the three vertices.
// Context: reads kernel (AIDD, AIDG, AIDS, ALEG, BLEG).
void AID(RunContext& ctx, double X, double Y);
// Grid column IC and row JC of the right-angle vertex of the mesh triangle N, the role of
// N(1) in it (1 right angle, 2 same column, 3 same row) and its type 1..4.
// Context: reads slab (NY).
void DIFER(RunContext& ctx, const rt::FArray<int, 3>& N, int& IC, int& JC, int& ROLE, int& TYP);

namespace hs {

// The factor (1 - nu0)/(4 pi G0) of the closed form, from the half-space constants.
double kernel_factor(double e0, double nu0);

// A right triangle set up once for evaluation at many field points: every value of the
// closed form that depends only on the legs, computed exactly as UVPOL computes it.
struct KernelTriangle {
    double A = 0, B = 0;
    double L2 = 0, L = 0;  // hypotenuse squared and hypotenuse
    double AB = 0;         // A*B
    double BBL2 = 0;       // B*B + L2
    double DEN4 = 0;       // B*L2*L
};

inline void prepare(double a, double b, KernelTriangle& k) {
    k.A = a;
    k.B = b;
    k.L2 = a * a + b * b;
    k.L = std::sqrt(k.L2);
    k.AB = a * b;
    k.BBL2 = b * b + k.L2;
    k.DEN4 = b * k.L2 * k.L;
}

// Edge data of the field point relative to one vertex: (u, v) is the point minus the vertex.
inline void edge_data(double u, double v, double& d, double& s, double& g) {
    d = 0.0;
    s = -1.0;
    g = 1.0;
    if (std::fabs(v) >= 1.0e-6) {
        d = std::fabs(v) / std::sqrt(u * u + v * v);
        s = -u * d / v;
        // The sign test a u - b v < 0 with a, b >= 0 needs the square roots only when u and v
        // have the same sign; otherwise the signs of u and v decide it.
        if ((u > 0.0) == (v > 0.0) && u != 0.0) {
            if (std::sqrt(std::fabs((s + 1.0) * 0.5)) * u - std::sqrt(std::fabs((1.0 - s) * 0.5)) * v < 0.0) g = -1.0;
        } else if (v > 0.0) {
            g = -1.0;
        }
    } else {
        if (u > 1.0e-6) g = -1.0;
        else if (std::fabs(u) < 1.0e-6) g = 0.0;
    }
}

// The closed form given the edge data d, s, g of the three vertices (0,B), (A,0), (0,0).
inline double closed_form(const KernelTriangle& k, double c, double x, double y, const double* d, const double* s,
                          const double* g) {
    const double A = k.A, B = k.B, L = k.L;
    const double D = y * A + x * B - k.AB;
    const double s1 = 2.0 * x * y / B;
    const double s2 = x * x / B;
    const double s3 = D * D / k.L2;
    const double s4 = (k.BBL2 * y - (x - A) * A * B) * D / k.DEN4;
    const double s5 = y * y / B;

    double t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
    // Vertices 1 and 3: the logarithm of |s/(d+1)| and the quotient g/s.
    {
        const double r = std::fabs(s[0] / (d[0] + 1.0));
        if (r >= 1.0e-6) {
            t1 += g[0] * std::log(r);
            t2 -= g[0] / s[0];
        }
    }
    {
        const double r = std::fabs(s[2] / (d[2] + 1.0));
        if (r >= 1.0e-6) {
            t1 -= g[2] * std::log(r);
            t2 += g[2] / s[2];
        }
    }
    // Vertices 1 and 2: terms along the hypotenuse.
    {
        const double cc = A * d[0] - B * s[0];
        if (std::fabs(cc) >= 1.0e-6) {
            t3 -= g[0] / cc;
            t4 += g[0] * std::log((B * d[0] + A * s[0] + L) / std::fabs(cc));
        }
    }
    {
        const double cc = A * d[1] - B * s[1];
        if (std::fabs(cc) >= 1.0e-6) {
            t3 += g[1] / cc;
            t4 -= g[1] * std::log((B * d[1] + A * s[1] + L) / std::fabs(cc));
        }
    }
    // Vertices 2 and 3: terms along the leg on the local x axis.
    if (d[1] >= 1.0e-6) t5 += g[1] * std::log((s[1] + 1.0) / d[1]);
    if (d[2] >= 1.0e-6) t5 -= g[2] * std::log((s[2] + 1.0) / d[2]);

    return -c * (s1 * t1 + s2 * t2 + s3 * t3 + s4 * t4 + s5 * t5);
}

// Surface deflection at (x, y) of the triangle's local frame; the same value as UVPOL.
inline double deflection(const KernelTriangle& k, double c, double x, double y) {
    double d[3], s[3], g[3];
    edge_data(x, y - k.B, d[0], s[0], g[0]);
    edge_data(x - k.A, y, d[1], s[1], g[1]);
    edge_data(x, y, d[2], s[2], g[2]);
    return closed_form(k, c, x, y, d, s, g);
}

}  // namespace hs
