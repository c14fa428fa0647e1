#include "loads/circle_loads.hpp"

#include <cmath>
#include <string>

#include "loads/circle_geometry.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

// The polygon of the kept points of one triangle: vertices in the disc and crossings, in
// counterclockwise order along the triangle's boundary.
struct KeptPolygon {
    int NP = 0;
    rt::FArray<double, 6, 2> PT;  // coordinates
    rt::FArray<int, 6> EDGE;      // edge the point came from
    rt::FArray<int, 6> KIND;      // 0 a vertex, 1 a crossing
    rt::FArray<double, 6> POS;    // position along the boundary: edge A runs from A-1 to A
};

// Work tables of this file, owned by the run context.
struct CircleLoadsWork {
    StarWalk walk;  // the star triangles of the slab in hand
    rt::FArray<int, lim::MXPRV> ICEN;  // centre-inside flag per element, -1 not yet computed
    KeptPolygon poly;
};

void write_corner_lines(RunContext& ctx, int JU, int L, int K) {
    SlabModel& slab = ctx.slab;
    auto& cgeo = ctx.cgeo;
    load_trace(ctx, "JU ... sour", JU, slab.XY(1, JU), slab.XY(2, JU));
    load_trace(ctx, "L ... sour", L, slab.XY(1, L), slab.XY(2, L));
    load_trace(ctx, "K ... sour", K, slab.XY(1, K), slab.XY(2, K));
    load_trace(ctx, "stred kruhu  sour", cgeo.XCC(1), cgeo.XCC(2));
}

void write_slot_table(RunContext& ctx) {
    auto& cgeo = ctx.cgeo;
    static const char* const head[3][3] = {
        {"(1) ISECP ...", "(1,1) SECP...", "(1,2) SECP..."},
        {"(2) ISECP ...", "(2,1) SECP...", "(2,2) SECP..."},
        {"(3) ISECP ...", "(3,1) SECP...", "(3,2) SECP..."}};
    const CircleGeometry& g = cgeo;
    for (int a = 1; a <= 3; ++a) {
        load_trace(ctx, head[a - 1][0], g.ISECP(a, 1), g.ISECP(a, 2));
        load_trace(ctx, head[a - 1][1], g.SECP(a, 1, 1), g.SECP(a, 1, 2));
        load_trace(ctx, head[a - 1][2], g.SECP(a, 2, 1), g.SECP(a, 2, 2));
    }
}

// The triangle's share as the polygon of its kept points plus the circular pieces beyond
// the chords where the boundary of the intersection follows the circle.
void polygon_assembly(RunContext& ctx, double R, double QL) {
    auto& work = ctx.work.get<CircleLoadsWork>(WorkSlot::CircleLoads);
    auto& cgeo = ctx.cgeo;
    auto& poly = work.poly;
    CircleGeometry& g = cgeo;
    KeptPolygon& p = poly;
    p.NP = 0;
    for (int a = 1; a <= 3; ++a) {
        for (int b = 1; b <= 2; ++b) {
            const int code = g.ISECP(a, b);
            if (code == 0) continue;
            // A vertex in the disc is end point 2 of one edge and end point 1 of the next.
            if (code == 1 && p.NP > 0 && ((b == 1 && p.EDGE(p.NP) == a - 1) || (b == 2 && a == 3))) continue;
            ++p.NP;
            p.PT(p.NP, 1) = g.SECP(a, b, 1);
            p.PT(p.NP, 2) = g.SECP(a, b, 2);
            p.EDGE(p.NP) = a;
            p.KIND(p.NP) = code == 1 ? 0 : 1;
            p.POS(p.NP) = double(a - 1) + g.TSECP(a, b);
        }
    }
    const int NP = p.NP;
    double TOT = g.FSUM(1);

    // Between two neighbouring points the boundary follows the circle exactly when a triangle
    // vertex (outside the disc, or it would be kept) lies between them.
    if (NP >= 2) {
        rt::FArray<double, 2, 2> chord;
        for (int a = 1; a <= NP; ++a) {
            const int b = a < NP ? a + 1 : 1;
            const double pos_b = p.POS(b) + (b == 1 ? 3.0 : 0.0);
            if (!(std::floor(p.POS(a)) + 1.0 < pos_b)) continue;
            chord(1, 1) = p.PT(a, 1);
            chord(1, 2) = p.PT(a, 2);
            chord(2, 1) = p.PT(b, 1);
            chord(2, 2) = p.PT(b, 2);
            SECAN(ctx, R, chord, g.FSUM, QL);
        }
    }

    double PA = 0.0, PMX = 0.0, PMY = 0.0;
    for (int k = 1; k <= NP - 2; ++k) {
        const double x1 = p.PT(1, 1), y1 = p.PT(1, 2);
        const double x2 = p.PT(k + 1, 1), y2 = p.PT(k + 1, 2);
        const double x3 = p.PT(k + 2, 1), y3 = p.PT(k + 2, 2);
        const double F = 0.5 * QL * ((x3 - x2) * y1 + (x2 - x1) * y3 + (x1 - x3) * y2);
        PA += F;
        PMX += (x1 + x2 + x3) * F / 3.0;
        PMY += (y1 + y2 + y3) * F / 3.0;
        TOT += F;
    }
    if (NP > 2) {
        load_trace(ctx, "int. plocha =", TOT);
        load_trace(ctx, "int. plocha mnohouh. =", PA);
    }
    g.FSUM(1) += PA;
    g.FSUM(2) += PMX;
    g.FSUM(3) += PMY;
}

// The triangle's load FSUM to the element table, or as three vertex forces (the load times
// the linear shape functions at its centre of action) to the nodal forces.
void distribute(RunContext& ctx, int JU, int L, int K, int e) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    auto& cgeo = ctx.cgeo;
    const CircleGeometry& g = cgeo;
    if (loads.INOD != 0) {
        for (int m = 1; m <= 3; ++m) loads.ELQ(e, m) += g.FSUM(m);
        return;
    }
    const double x1 = slab.XY(1, JU), y1 = slab.XY(2, JU);
    const double x2 = slab.XY(1, L), y2 = slab.XY(2, L);
    const double x3 = slab.XY(1, K), y3 = slab.XY(2, K);
    const double F = g.FSUM(1), MX = g.FSUM(2), MY = g.FSUM(3);
    const double DET = (x3 - x2) * y1 + (x2 - x1) * y3 + (x1 - x3) * y2;
    const double F1 = ((x2 * y3 - x3 * y2) * F + (y2 - y3) * MX + (x3 - x2) * MY) / DET;
    const double F2 = ((x3 * y1 - x1 * y3) * F + (y3 - y1) * MX + (x1 - x3) * MY) / DET;
    const double F3 = ((x1 * y2 - x2 * y1) * F + (y1 - y2) * MX + (x2 - x1) * MY) / DET;
    loads.QUZ(JU) += F1;
    loads.QUZ(L) += F2;
    loads.QUZ(K) += F3;
    if (std::fabs(F1) + std::fabs(F2) + std::fabs(F3) > 1.0e-8) {
        const int nodes[3] = {JU, L, K};
        for (int n : nodes)
            load_trace_fmt(ctx, "(TR5,'VRCHOLY c. ',I5,'  sourad. ',2F10.5)", n, slab.XY(1, n), slab.XY(2, n));
        load_trace_fmt(ctx, "(TR5,'Q1,Q2,Q3 ...',3D15.6)", F1, F2, F3);
    }
}

// One triangle of circle IL; true when the whole disc lies in it, which ends the walk.
bool circle_triangle(RunContext& ctx, int IL, int JU, int L, int K, int e, double R, double QL, double RE, int NEL) {
    auto& work = ctx.work.get<CircleLoadsWork>(WorkSlot::CircleLoads);
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    auto& cgeo = ctx.cgeo;
    auto& ICEN = work.ICEN;  // centre-inside flag per element, -1 not yet computed
    auto& poly = work.poly;
    CircleGeometry& g = cgeo;
    g.ITRX = 0;
    if (loads.LFLAG(e, IL) > 0) return false;  // examined from an earlier star

    load_trace(ctx, "vrcholy JU,L,K:", JU, L, K);
    const int nodes[3] = {JU, L, K};
    for (int v = 1; v <= 3; ++v) {
        g.VTX(v, 1) = slab.XY(1, nodes[v - 1]);
        g.VTX(v, 2) = slab.XY(2, nodes[v - 1]);
    }
    g.FSUM.fill(0.0);
    g.ISECP.fill(0);
    g.SECP.fill(0.0);
    g.TSECP.fill(0.0);
    g.SEGL.fill(0.0);
    poly.NP = 0;

    if (loads.DIST(K) < RE && loads.DIST(JU) < RE && loads.DIST(L) < RE) {
        loads.LFLAG(e, IL) = 10;  // wholly covered: uniform pressure in the plate solution
        return false;
    }

    if (ICEN(e) >= 0) {
        g.IINTER = ICEN(e);
    } else {
        INTTRI(ctx, g.IINTER);
        ICEN(e) = g.IINTER;
    }
    if (g.IINTER > 0) {
        load_trace(ctx, "IINTER.GT.0 ...JU,L,K", JU, L, K);
        write_corner_lines(ctx, JU, L, K);
    }

    g.ISUM = 0;
    g.ITRX = 0;
    for (int i = 1; i <= 3; ++i) ISEC(ctx, R, i, g.IINTER, QL, g.FSUM, g.ITRX, g.ISUM);

    if (g.ITRX == 3) {
        // The disc lies in this triangle: no other triangle takes up the circle.
        for (int el = 1; el <= NEL; ++el)
            if (loads.LFLAG(el, IL) == 0) loads.LFLAG(el, IL) = 1;
        load_trace(ctx, "ITRX=3 ...,JU,L,K", JU, L, K);
        write_corner_lines(ctx, JU, L, K);
    } else {
        if (g.ISUM > 0) write_slot_table(ctx);
        if (circle_needs_polygon(ctx, g.IINTER, g.ITRX, g.ISUM)) polygon_assembly(ctx, R, QL);
    }
    distribute(ctx, JU, L, K, e);
    if (loads.LFLAG(e, IL) == 0) loads.LFLAG(e, IL) = 1;
    return g.ITRX == 3;
}

}  // namespace

void LOADN(RunContext& ctx) {
    auto& work = ctx.work.get<CircleLoadsWork>(WorkSlot::CircleLoads);
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    auto& cgeo = ctx.cgeo;
    auto& walk = work.walk;  // the star triangles of the slab in hand
    auto& ICEN = work.ICEN;
    if (loads.NLOAD > lim::MXKR)
        rt::bad_input("circular loads: " + std::to_string(loads.NLOAD) + " circles, at most " +
                      std::to_string(lim::MXKR) + " allowed");
    if (!cgeo.quiet) rt::open(unit::TRACE, "load.dat");
    if (slab.IPRINT > 0) rt::write_fmt(unit::REPORT, "(/,/,TR6,'KONTROLNI TISKY SUBROUTINY  LOADN',/)");
    const int NEL = (2 * slab.NX - 2) * (slab.NY - 1);
    build_star_walk(ctx, walk);

    for (int IL = 1; IL <= loads.NLOAD; ++IL) {
        const double XC = loads.CIRC(1, IL), YC = loads.CIRC(2, IL);
        const double R = loads.CIRC(3, IL), QL = loads.CIRC(4, IL);
        cgeo.XCC(1) = XC;
        cgeo.XCC(2) = YC;
        const double RE = R + 1.0e-10;
        load_trace(ctx, "IUZ = ", slab.IUZ);
        for (int k = 1; k <= slab.IUZ; ++k) {
            const double dx = slab.XY(1, k) - XC, dy = slab.XY(2, k) - YC;
            loads.DIST(k) = std::sqrt(dx * dx + dy * dy);
        }
        for (int e = 1; e <= NEL; ++e) ICEN(e) = -1;

        for (int n = 1; n <= walk.NENT; ++n) {
            if (circle_triangle(ctx, IL, walk.ENT(1, n), walk.ENT(2, n), walk.ENT(3, n), walk.ENT(4, n), R, QL, RE,
                                NEL))
                break;
        }

        double RES = 0.0;
        for (int k = 1; k <= slab.IUZ; ++k) RES += loads.QUZ(k);
        if (loads.INOD <= 0) {
            load_trace(ctx, "LOADING NO. ", IL);
            load_trace(ctx, "RESULTANT LOAD = ", RES);
            for (int i = 1; i <= slab.NX; ++i) {
                for (int j = 1; j <= slab.NY2; ++j) {
                    const int n1 = grid_node(i, j, slab.NY);
                    const int n2 = grid_node(i, slab.NY - j + 1, slab.NY);
                    load_trace_fmt(ctx, "(TR6,I3,TR4,I3,TR5,2D15.6)", n1, n2, loads.QUZ(n1), loads.QUZ(n2));
                }
            }
        }
    }

    if (loads.INOD != 0) {
        // Element pairs mirrored about the middle row.
        const int ny1 = slab.NY - 1;
        for (int a = 1; a <= 2 * (slab.NX - 1); ++a) {
            for (int b = 1; b <= ny1 / 2; ++b) {
                const int e1 = (a - 1) * ny1 + b;
                const int e2 = (a - 1) * ny1 + ny1 - b + 1;
                load_trace_fmt(ctx, "(TR3,I3,TR2,4D15.7)", e1, loads.ELQ(e1, 1), loads.ELQ(e1, 2), loads.ELQ(e1, 3),
                              slab.LY * loads.ELQ(e1, 1));
                load_trace_fmt(ctx, "(TR3,I3,TR2,4D15.7)", e2, loads.ELQ(e2, 1), loads.ELQ(e2, 2), loads.ELQ(e2, 3),
                              loads.ELQ(e1, 3) + loads.ELQ(e2, 3));
            }
        }
    }
}
