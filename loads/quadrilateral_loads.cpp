#include "loads/quadrilateral_loads.hpp"

#include <cmath>
#include <string>

#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"

void SMKOS(double C[3], double X1, double X2, double Y1, double Y2) {
    const double L = std::sqrt((Y2 - Y1) * (Y2 - Y1) + (X2 - X1) * (X2 - X1));
    C[0] = (Y2 - Y1) / L;
    C[1] = -(X2 - X1) / L;
    C[2] = (Y1 * X2 - Y2 * X1) / L;
}

namespace {

constexpr int MXPTS = 48;  // room for a clipped polygon, degenerate clips included

// Work tables of this file, owned by the run context.
struct QuadrilateralLoadsWork {
    StarWalk walk;  // the star triangles of the slab in hand
    // Corners of every quadrilateral, counterclockwise.
    rt::FArray<double, 4, lim::MXQUAD> QX, QY;
    // Working values of the quadrilateral in hand and of the current triangle.
    rt::FArray<double, 4, 4> LQS;  // per side: C1, C2, C3 and the inner sign SG
    rt::FArray<double, 4, 3> LTS;  // per triangle edge: the same
    rt::FArray<int, 3> VIN;  // per vertex: 1 in the quadrilateral
    rt::FArray<int, 4> QIN;  // per corner: 1 strictly inside the triangle
    // Crossings of the triangle's edges with the quadrilateral's sides: an edge meets each side at
    // most once, so four entries per edge hold every case, also the degenerate ones.
    rt::FArray<int, 3> NCE;  // crossings per edge
    rt::FArray<double, 2, 4, 3> XCE;  // their coordinates
    rt::FArray<int, 4, 3> SCE;  // their sides
    rt::FArray<int, 4> NCS;  // crossings per side
    rt::FArray<double, 2, MXPTS> PG;  // polygon being built
    int NPG = 0;
};

double DQ(RunContext& ctx, int s, double x, double y) {
    auto& work = ctx.work.get<QuadrilateralLoadsWork>(WorkSlot::QuadrilateralLoads);
    auto& LQS = work.LQS; return (LQS(1, s) * x + LQS(2, s) * y + LQS(3, s)) * LQS(4, s); }
double DT(RunContext& ctx, int e, double x, double y) {
    auto& work = ctx.work.get<QuadrilateralLoadsWork>(WorkSlot::QuadrilateralLoads);
    auto& LTS = work.LTS; return (LTS(1, e) * x + LTS(2, e) * y + LTS(3, e)) * LTS(4, e); }

int next4(int s) { return s % 4 + 1; }

// Checks that quadrilateral IQ can be distributed and stores its corners counterclockwise.
void take_quadrilateral(RunContext& ctx, int IQ) {
    auto& work = ctx.work.get<QuadrilateralLoadsWork>(WorkSlot::QuadrilateralLoads);
    LoadTables& loads = ctx.loads;
    auto& QX = work.QX;
    auto& QY = work.QY;
    double x[4], y[4];
    for (int n = 0; n < 4; ++n) {
        x[n] = loads.XQ(n + 1, IQ);
        y[n] = loads.YQ(n + 1, IQ);
    }
    const std::string name = "quadrilateral load " + std::to_string(IQ);
    for (int n = 0; n < 4; ++n) {
        const int m = (n + 1) % 4;
        if (x[n] == x[m] && y[n] == y[m])
            rt::bad_input(name + ": corners " + std::to_string(n + 1) + " and " + std::to_string(m + 1) +
                          " are the same point");
    }
    // The turn at every corner; a convex quadrilateral turns the same way at all four.
    bool left = false, right = false;
    int first_left = 0, first_right = 0;
    for (int n = 0; n < 4; ++n) {
        const int p = (n + 3) % 4, m = (n + 1) % 4;
        const double ax = x[n] - x[p], ay = y[n] - y[p];
        const double bx = x[m] - x[n], by = y[m] - y[n];
        const double turn = ax * by - ay * bx;
        const double scale = 1.0e-12 * std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
        if (turn > scale) {
            if (!left) first_left = n + 1;
            left = true;
        } else if (turn < -scale) {
            if (!right) first_right = n + 1;
            right = true;
        }
    }
    if (left && right) {
        rt::bad_input(name + " is not convex: it turns left at corner " + std::to_string(first_left) +
                      " and right at corner " + std::to_string(first_right));
    }
    if (!left && !right) rt::bad_input(name + " has no area: its corners lie on one line");
    // Clockwise corners are taken in the reverse order.
    const int order_ccw[4] = {0, 1, 2, 3}, order_cw[4] = {0, 3, 2, 1};
    const int* order = left ? order_ccw : order_cw;
    for (int n = 1; n <= 4; ++n) {
        QX(n, IQ) = x[order[n - 1]];
        QY(n, IQ) = y[order[n - 1]];
    }
}

// Fan from the first point: load PA and first moments of the polygon PG(1..np).
void fan(RunContext& ctx, int np, double QI, double& PA, double& PMX, double& PMY) {
    auto& work = ctx.work.get<QuadrilateralLoadsWork>(WorkSlot::QuadrilateralLoads);
    auto& PG = work.PG;  // polygon being built
    PA = PMX = PMY = 0.0;
    for (int k = 1; k <= np - 2; ++k) {
        const double x1 = PG(1, 1), y1 = PG(2, 1);
        const double x2 = PG(1, k + 1), y2 = PG(2, k + 1);
        const double x3 = PG(1, k + 2), y3 = PG(2, k + 2);
        const double F = 0.5 * QI * ((x3 - x2) * y1 + (x2 - x1) * y3 + (x1 - x3) * y2);
        PA += F;
        PMX += (x1 + x2 + x3) * F / 3.0;
        PMY += (y1 + y2 + y3) * F / 3.0;
    }
}

void add_point(RunContext& ctx, int npts, double x, double y) {
    auto& work = ctx.work.get<QuadrilateralLoadsWork>(WorkSlot::QuadrilateralLoads);
    auto& PG = work.PG;
    auto& NPG = work.NPG;
    if (NPG >= npts || NPG >= MXPTS) return;
    ++NPG;
    PG(1, NPG) = x;
    PG(2, NPG) = y;
}

// The clipped polygon by the walk along the triangle's boundary, following the quadrilateral
// through its corners inside the triangle after each crossing.
void corner_walk(RunContext& ctx, int IQ, const double vx[3], const double vy[3], int npts) {
    auto& work = ctx.work.get<QuadrilateralLoadsWork>(WorkSlot::QuadrilateralLoads);
    auto& QX = work.QX;
    auto& QY = work.QY;
    auto& VIN = work.VIN;  // per vertex: 1 in the quadrilateral
    auto& QIN = work.QIN;  // per corner: 1 strictly inside the triangle
    auto& NCE = work.NCE;  // crossings per edge
    auto& XCE = work.XCE;  // their coordinates
    auto& SCE = work.SCE;  // their sides
    auto& NCS = work.NCS;  // crossings per side
    auto& NPG = work.NPG;
    NPG = 0;
    for (int e = 1; e <= 3; ++e) {
        if (VIN(e) == 0 && NCE(e) == 0) continue;
        if (VIN(e) == 1) add_point(ctx, npts, vx[e - 1], vy[e - 1]);
        // Crossings in their order along the edge (at most two here).
        int ord[2] = {1, 2};
        if (NCE(e) == 2) {
            const double d1 = std::hypot(XCE(1, 1, e) - vx[e - 1], XCE(2, 1, e) - vy[e - 1]);
            const double d2 = std::hypot(XCE(1, 2, e) - vx[e - 1], XCE(2, 2, e) - vy[e - 1]);
            if (d2 < d1) {
                ord[0] = 2;
                ord[1] = 1;
            }
        }
        for (int c = 0; c < NCE(e); ++c) {
            const int j = ord[c];
            add_point(ctx, npts, XCE(1, j, e), XCE(2, j, e));
            const int s1 = next4(SCE(j, e));
            if (QIN(s1) == 1) {
                add_point(ctx, npts, QX(s1, IQ), QY(s1, IQ));
                int side = s1;
                for (int n = 0; n < 3; ++n, side = next4(side)) {
                    if (NCS(side) > 0) break;
                    add_point(ctx, npts, QX(next4(side), IQ), QY(next4(side), IQ));
                }
            }
        }
    }
}

// The clipped polygon by clipping the triangle against the four inner half-planes of the
// quadrilateral (exact for any convex pair, corners and vertices on edges included).
void half_plane_clip(RunContext& ctx, const double vx[3], const double vy[3]) {
    auto& work = ctx.work.get<QuadrilateralLoadsWork>(WorkSlot::QuadrilateralLoads);
    auto& PG = work.PG;
    auto& NPG = work.NPG;
    rt::FArray<double, 2, MXPTS> in{};
    NPG = 3;
    for (int v = 1; v <= 3; ++v) {
        PG(1, v) = vx[v - 1];
        PG(2, v) = vy[v - 1];
    }
    for (int s = 1; s <= 4 && NPG > 0; ++s) {
        const int nin = NPG;
        for (int k = 1; k <= nin; ++k) {
            in(1, k) = PG(1, k);
            in(2, k) = PG(2, k);
        }
        NPG = 0;
        for (int k = 1; k <= nin; ++k) {
            const int k2 = k < nin ? k + 1 : 1;
            const double px = in(1, k), py = in(2, k), qx = in(1, k2), qy = in(2, k2);
            const double dp = DQ(ctx, s, px, py), dq = DQ(ctx, s, qx, qy);
            if (dp >= 0.0 && NPG < MXPTS) {
                ++NPG;
                PG(1, NPG) = px;
                PG(2, NPG) = py;
            }
            if (((dp > 0.0 && dq < 0.0) || (dp < 0.0 && dq > 0.0)) && NPG < MXPTS) {
                const double t = dp / (dp - dq);
                ++NPG;
                PG(1, NPG) = px + t * (qx - px);
                PG(2, NPG) = py + t * (qy - py);
            }
        }
    }
}

// Vertex forces of the load PA with moments PMX, PMY on triangle (K, L, KK), or the element's
// resultant.
void distribute(RunContext& ctx, int K, int L, int KK, int EL, double PA, double PMX, double PMY) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    if (loads.INOD != 0) {
        loads.ELQ(EL, 1) += PA;
        loads.ELQ(EL, 2) += PMX;
        loads.ELQ(EL, 3) += PMY;
        return;
    }
    const double x1 = slab.XY(1, K), y1 = slab.XY(2, K);
    const double x2 = slab.XY(1, L), y2 = slab.XY(2, L);
    const double x3 = slab.XY(1, KK), y3 = slab.XY(2, KK);
    const double F = PA, MX = PMX, MY = PMY;
    const double DET = (x3 - x2) * y1 + (x2 - x1) * y3 + (x1 - x3) * y2;
    loads.QUZ(K) += ((x2 * y3 - x3 * y2) * F + (y2 - y3) * MX + (x3 - x2) * MY) / DET;
    loads.QUZ(L) += ((x3 * y1 - x1 * y3) * F + (y3 - y1) * MX + (x1 - x3) * MY) / DET;
    loads.QUZ(KK) += ((x1 * y2 - x2 * y1) * F + (y1 - y2) * MX + (x2 - x1) * MY) / DET;
}

// One triangle of quadrilateral IQ; true when the whole quadrilateral lies in it.
bool quadrilateral_triangle(RunContext& ctx, int IQ, double QI, int K, int L, int KK, int EL, int NEL) {
    auto& work = ctx.work.get<QuadrilateralLoadsWork>(WorkSlot::QuadrilateralLoads);
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    auto& QX = work.QX;
    auto& QY = work.QY;
    auto& LQS = work.LQS;  // per side: C1, C2, C3 and the inner sign SG
    auto& LTS = work.LTS;  // per triangle edge: the same
    auto& VIN = work.VIN;
    auto& QIN = work.QIN;
    auto& NCE = work.NCE;
    auto& XCE = work.XCE;
    auto& SCE = work.SCE;
    auto& NCS = work.NCS;
    auto& NPG = work.NPG;
    const int nodes[3] = {K, L, KK};
    double vx[3], vy[3];
    for (int v = 0; v < 3; ++v) {
        vx[v] = slab.XY(1, nodes[v]);
        vy[v] = slab.XY(2, nodes[v]);
    }
    for (int e = 1; e <= 3; ++e) {
        const int e1 = e % 3 + 1, e2 = e1 % 3 + 1;
        double C[3];
        SMKOS(C, vx[e - 1], vx[e1 - 1], vy[e - 1], vy[e1 - 1]);
        LTS(1, e) = C[0];
        LTS(2, e) = C[1];
        LTS(3, e) = C[2];
        LTS(4, e) = (C[0] * vx[e2 - 1] + C[1] * vy[e2 - 1] + C[2]) < 0.0 ? -1.0 : 1.0;
    }

    int NIN = 0;
    for (int v = 1; v <= 3; ++v) {
        VIN(v) = 1;
        for (int s = 1; s <= 4; ++s)
            if (DQ(ctx, s, vx[v - 1], vy[v - 1]) < -1.0e-6) VIN(v) = 0;
        NIN += VIN(v);
    }
    if (NIN == 3) {
        loads.LFLAG(EL, IQ) = 10;  // wholly covered: uniform pressure in the plate solution
        return false;
    }
    loads.LFLAG(EL, IQ) = 1;

    int in_triangle = 0, nqin = 0;
    for (int n = 1; n <= 4; ++n) {
        bool in = true, strict = true;
        for (int e = 1; e <= 3; ++e) {
            const double d = DT(ctx, e, QX(n, IQ), QY(n, IQ));
            if (d < 0.0) in = false;
            if (!(d > 1.0e-6)) strict = false;
        }
        in_triangle += in ? 1 : 0;
        QIN(n) = strict ? 1 : 0;
        nqin += QIN(n);
    }

    double PA = 0.0, PMX = 0.0, PMY = 0.0;
    if (in_triangle == 4) {
        NPG = 0;
        for (int n = 1; n <= 4; ++n) add_point(ctx, 4, QX(n, IQ), QY(n, IQ));
        fan(ctx, 4, QI, PA, PMX, PMY);
        distribute(ctx, K, L, KK, EL, PA, PMX, PMY);
        for (int el = 1; el <= NEL; ++el)
            if (loads.LFLAG(el, IQ) == 0) loads.LFLAG(el, IQ) = 1;
        return true;
    }

    // Crossings of the edges with the sides.
    int ncross = 0;
    for (int s = 1; s <= 4; ++s) NCS(s) = 0;
    for (int e = 1; e <= 3; ++e) {
        NCE(e) = 0;
        const int e1 = e % 3 + 1;
        const double x1 = vx[e - 1], y1 = vy[e - 1], x2 = vx[e1 - 1], y2 = vy[e1 - 1];
        for (int s = 1; s <= 4; ++s) {
            const int s1 = next4(s);
            const double DEN = LTS(1, e) * LQS(2, s) - LTS(2, e) * LQS(1, s);
            if (std::fabs(DEN) < 1.0e-6) continue;  // parallel
            const double XI = (LTS(2, e) * LQS(3, s) - LTS(3, e) * LQS(2, s)) / DEN;
            const double YI = (LTS(3, e) * LQS(1, s) - LTS(1, e) * LQS(3, s)) / DEN;
            const bool on_edge = (x1 - XI) * (x2 - XI) <= -1.0e-6 || (y1 - YI) * (y2 - YI) <= -1.0e-6;
            const bool on_side = (QX(s, IQ) - XI) * (QX(s1, IQ) - XI) <= 1.0e-6 &&
                                 (QY(s, IQ) - YI) * (QY(s1, IQ) - YI) <= 1.0e-6;
            if (!(on_edge && on_side)) continue;
            ++ncross;
            ++NCE(e);
            XCE(1, NCE(e), e) = XI;
            XCE(2, NCE(e), e) = YI;
            SCE(NCE(e), e) = s;
            ++NCS(s);
        }
    }

    const int NPTS = NIN + ncross + nqin;
    if (NPTS < 3) return false;
    if (slab.IPRINT > 0) rt::write_fmt(unit::REPORT, "(TR5,16I5)", K, L, KK, NPTS);

    // The corner walk serves wherever it yields the clipped region; where it does not (a
    // corner on an edge, a crossing that its tolerances lose, more than two crossings on an
    // edge) the half-plane clip takes its place.
    double CA, CMX, CMY;
    half_plane_clip(ctx, vx, vy);
    fan(ctx, NPG, QI, CA, CMX, CMY);
    bool walk_ok = NCE(1) <= 2 && NCE(2) <= 2 && NCE(3) <= 2;
    if (walk_ok) {
        corner_walk(ctx, IQ, vx, vy, NPTS);
        fan(ctx, NPG, QI, PA, PMX, PMY);
        const double area = 0.5 * std::fabs((vx[2] - vx[1]) * vy[0] + (vx[1] - vx[0]) * vy[2] + (vx[0] - vx[2]) * vy[1]);
        double span = 0.0;
        for (int v = 0; v < 3; ++v) span = std::fmax(span, std::fmax(std::fabs(vx[v]), std::fabs(vy[v])));
        const double tol = 1.0e-9 * std::fabs(QI) * area;
        const double tolm = tol * (span + std::sqrt(area));
        walk_ok = std::fabs(PA - CA) <= tol && std::fabs(PMX - CMX) <= tolm && std::fabs(PMY - CMY) <= tolm;
    }
    if (!walk_ok) {
        PA = CA;
        PMX = CMX;
        PMY = CMY;
    }
    distribute(ctx, K, L, KK, EL, PA, PMX, PMY);
    return false;
}

}  // namespace

void LOADOB(RunContext& ctx) {
    auto& work = ctx.work.get<QuadrilateralLoadsWork>(WorkSlot::QuadrilateralLoads);
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    auto& walk = work.walk;  // the star triangles of the slab in hand
    auto& QX = work.QX;
    auto& QY = work.QY;
    auto& LQS = work.LQS;
    if (loads.NLOAD > lim::MXQUAD)
        rt::bad_input("quadrilateral loads: " + std::to_string(loads.NLOAD) + " quadrilaterals, at most " +
                      std::to_string(lim::MXQUAD) + " allowed");
    for (int IQ = 1; IQ <= loads.NLOAD; ++IQ) take_quadrilateral(ctx, IQ);

    const int NEL = (2 * slab.NX - 2) * (slab.NY - 1);
    build_star_walk(ctx, walk);

    for (int IQ = 1; IQ <= loads.NLOAD; ++IQ) {
        const double QI = loads.QQ(IQ);
        loads.CIRC(4, IQ) = QI;
        for (int s = 1; s <= 4; ++s) {
            const int s1 = next4(s), s2 = next4(s1), s3 = next4(s2);
            double C[3];
            SMKOS(C, QX(s, IQ), QX(s1, IQ), QY(s, IQ), QY(s1, IQ));
            // Inner side from the corner after the side; a corner in line with the side
            // (a straight angle) gives way to the next one.
            double V = C[0] * QX(s2, IQ) + C[1] * QY(s2, IQ) + C[2];
            const double V3 = C[0] * QX(s3, IQ) + C[1] * QY(s3, IQ) + C[2];
            if (std::fabs(V3) > std::fabs(V) && V3 * V <= 0.0) V = V3;
            LQS(1, s) = C[0];
            LQS(2, s) = C[1];
            LQS(3, s) = C[2];
            LQS(4, s) = V < 0.0 ? -1.0 : 1.0;
        }

        bool inside_one = false;
        for (int n = 1; n <= walk.NENT; ++n) {
            const int EL = walk.ENT(4, n);
            if (loads.LFLAG(EL, IQ) >= 1) continue;
            if (quadrilateral_triangle(ctx, IQ, QI, walk.ENT(1, n), walk.ENT(2, n), walk.ENT(3, n), EL, NEL)) {
                inside_one = true;
                break;
            }
        }
        if ((loads.INOD != 0 || inside_one) && slab.IPRINT > 0)
            rt::write_fmt(unit::REPORT, "(TR5,16I5)", rt::range(&loads.LFLAG(1, IQ), NEL));
    }
}
