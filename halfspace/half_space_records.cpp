#include "halfspace/half_space_records.hpp"

#include "mesh/grid_mesh.hpp"
#include "halfspace/half_space_kernel.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "model/limits.hpp"
#include "runtime/farray.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

// One triangle of a node's star, set up for evaluation at many field points: the maps into
// its local frame and its one or two right triangles.
struct StarPiece {
    double a1 = 0, b1 = 0, c1 = 0;  // xi = a1 x + b1 y + c1
    double a2 = 0, b2 = 0, c2 = 0;  // eta = a2 x + b2 y + c2
    double w1 = 0, sg = 0;          // weights of the two right triangles
    bool first = false, second = false, flip = false;
    hs::KernelTriangle k1, k2;
};

// Work tables of this file, owned by the run context.
struct HalfSpaceRecordsWork {
    rt::FArray<double, lim::MXUZ, lim::MXEQC> F;  // the record being computed
    rt::FArray<double, 3, lim::MXPROT, lim::MXPROT> PROTAB;  // prototype influences of the corner triangle
    rt::FArray<double, lim::MXUZ> SUMS;  // column sums of the own-slab record
    rt::FArray<double, lim::MXEQC> ROW;  // one record row, contiguous for printing
    rt::FArray<double, lim::MXUZ> PX, PY;  // field points of the receiving nodes
    rt::FArray<double, lim::MXPROT> XU, YV;  // coordinates of the extended grid
    StarPiece PIECES[lim::MXSTAR];
};
static_assert(sizeof(HalfSpaceRecordsWork::F) == 1569960, "an HSFLEX record holds 441 x 445 values");

// Star triangle t as READY left it in GEO, PL1 and PL2.
void prepare_piece(RunContext& ctx, int t, StarPiece& p) {
    SlabModel& slab = ctx.slab;
    p.a1 = slab.PL1(1, t);
    p.b1 = slab.PL1(2, t);
    p.c1 = slab.PL1(3, t);
    p.a2 = slab.PL2(1, t);
    p.b2 = slab.PL2(2, t);
    p.c2 = slab.PL2(3, t);
    const double h = slab.GEO(1, t), d1 = slab.GEO(2, t), d2 = slab.GEO(3, t);
    p.w1 = slab.GEO(4, t);
    p.sg = slab.GEO(5, t);
    p.flip = p.sg > 0.1;
    // a right triangle with a leg along the edge shorter than the tolerance adds nothing
    p.first = d1 >= 1.0e-6;
    p.second = d2 >= 1.0e-6;
    if (p.first) hs::prepare(d1, h, p.k1);
    if (p.second) hs::prepare(d2, h, p.k2);
}

// Deflection at (x, y) of the slab frame under the hat shape on one star triangle.
inline double influence(const StarPiece& p, double c, double x, double y) {
    const double xi = p.a1 * x + p.b1 * y + p.c1;
    const double eta = p.a2 * x + p.b2 * y + p.c2;
    double w = 0.0;
    if (p.first) w += p.w1 * hs::deflection(p.k1, c, xi, eta);
    if (p.second) w += p.sg * hs::deflection(p.k2, c, p.flip ? -xi : xi, eta);
    return w;
}

// Row i of the record: F(i, n) for the n field points PX, PY under the star of READY.
void star_row(RunContext& ctx, int i, int count, int n, double c) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    auto& F = work.F;
    auto& PX = work.PX;
    auto& PY = work.PY;
    auto& PIECES = work.PIECES;
    for (int t = 1; t <= count; ++t) prepare_piece(ctx, t, PIECES[t - 1]);
    for (int m = 1; m <= n; ++m) {
        const double x = PX(m), y = PY(m);
        double s = 0.0;
        for (int t = 0; t < count; ++t) s += influence(PIECES[t], c, x, y);
        F(i, m) = s;
    }
}

void print_row(RunContext& ctx, int i, int iuz) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    auto& F = work.F;
    auto& ROW = work.ROW;
    for (int j = 1; j <= iuz + 3; ++j) ROW(j) = F(i, j);
    rt::write_fmt(unit::REPORT, "(TR6,'KE =',I5)", i);
    rt::write_fmt(unit::REPORT, "(TR6,6D15.6)", rt::range(ROW.data(), iuz + 3));
}

// Record towards slab J: slab J's nodes as field points in slab IS's frame.
void record_towards(RunContext& ctx, int IS, int J, double c) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    auto& PX = work.PX;
    auto& PY = work.PY;
    const double dx0 = slabs.XY0(J, 1) - slabs.XY0(IS, 1);
    const double dy0 = slabs.XY0(J, 2) - slabs.XY0(IS, 2);
    const int nj = slabs.NXS(J) * slabs.NYS(J);
    rt::FArray<double, 3> am;
    rt::FArray<int, lim::MXSTAR> ring;
    for (int i = 1; i <= slab.IUZ; ++i) {
        int count = 0, mx = 0, my = 0;
        READY(ctx, i, am, ring, count, mx, my);
        // the mirror that carries node i onto the node READY described carries the points along
        for (int n = 1; n <= nj; ++n) {
            double x = slabs.XYS(J, 1, n) + dx0;
            double y = slabs.XYS(J, 2, n) + dy0;
            if (mx == 1) x = slab.LX - x;
            if (my == 1) y = slab.LY - y;
            PX(n) = x;
            PY(n) = y;
        }
        star_row(ctx, i, count, nj, c);
    }
}

// Own-slab rows of the first quarter computed from the stars directly.
void own_rows_direct(RunContext& ctx, double c) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    SlabModel& slab = ctx.slab;
    auto& F = work.F;
    auto& PX = work.PX;
    auto& PY = work.PY;
    const int iuz = slab.IUZ;
    for (int n = 1; n <= iuz; ++n) {
        PX(n) = slab.XY(1, n);
        PY(n) = slab.XY(2, n);
    }
    rt::FArray<double, 3> am;
    rt::FArray<int, lim::MXSTAR> ring;
    for (int col = 1; col <= slab.NX2; ++col) {
        for (int row = 1; row <= slab.NY2; ++row) {
            const int i = grid_node(col, row, slab.NY);
            int count = 0, mx = 0, my = 0;
            READY(ctx, i, am, ring, count, mx, my);
            star_row(ctx, i, count, iuz, c);
            for (int k = 1; k <= 3; ++k) F(i, iuz + k) = am(k);
            if (slab.IPRINT != 0) print_row(ctx, i, iuz);
        }
    }
}

// Own-slab rows of the first quarter of a uniform grid from the prototypes of the corner
// triangle, looked up by translation and reflection.
void own_rows_uniform(RunContext& ctx, double c) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    SlabModel& slab = ctx.slab;
    auto& F = work.F;
    auto& PROTAB = work.PROTAB;  // prototype influences of the corner triangle
    auto& XU = work.XU;
    auto& YV = work.YV;  // coordinates of the extended grid
    const int nx = slab.NX, ny = slab.NY, iuz = slab.IUZ;
    const int nxm = nx - 2, nym = ny - 2;
    for (int u = 1; u <= 2 * nx - 2; ++u)
        XU(u) = u > nxm ? slab.XY(1, grid_node(u - nxm, 1, ny)) : -slab.XY(1, grid_node(nx - u, 1, ny));
    for (int v = 1; v <= 2 * ny - 2; ++v)
        YV(v) = v > nym ? slab.XY(2, v - nym) : 2.0 * slab.LY - slab.XY(2, ny - v);

    // The corner triangle (nodes 1, 2, NY+1) seen from each of its vertices.
    rt::FArray<double, 3> am;
    rt::FArray<int, lim::MXSTAR> ring;
    const int proto[3] = {1, 2, ny + 1};
    for (int r = 1; r <= 3; ++r) {
        int count = 0, mx = 0, my = 0;
        READY(ctx, proto[r - 1], am, ring, count, mx, my);
        // the other two vertices of the corner triangle, as seen from this one
        const int o1 = proto[r % 3], o2 = proto[(r + 1) % 3];
        int tc = 0;
        for (int t = 1; t <= count; ++t) {
            const int a = ring(t), b = ring(t + 1);
            if ((a == o1 && b == o2) || (a == o2 && b == o1)) tc = t;
        }
        StarPiece p;
        prepare_piece(ctx, tc, p);
        for (int v = 1; v <= 2 * ny - 2; ++v)
            for (int u = 1; u <= 2 * nx - 2; ++u) PROTAB(r, u, v) += influence(p, c, XU(u), YV(v));
    }

    static const int sx_of[4] = {-1, 1, -1, 1}, sy_of[4] = {-1, 1, 1, -1};
    for (int col = 1; col <= slab.NX2; ++col) {
        for (int row = 1; row <= slab.NY2; ++row) {
            const int i = grid_node(col, row, ny);
            for (int n = 1; n <= nx * ny; ++n) F(i, n) = 0.0;
            int count = 0, mx = 0, my = 0;
            READY(ctx, i, am, ring, count, mx, my);
            for (int t = 1; t <= count; ++t) {
                rt::FArray<int, 3> tri;
                tri(1) = i;
                tri(2) = ring(t);
                tri(3) = ring(t + 1);
                int ic = 0, jc = 0, role = 0, typ = 0;
                DIFER(ctx, tri, ic, jc, role, typ);
                const int sx = sx_of[typ - 1], sy = sy_of[typ - 1];
                for (int c2 = 1; c2 <= nx; ++c2) {
                    const int u = (ic - c2) * sx + nx - 1;
                    for (int r2 = 1; r2 <= ny; ++r2) {
                        const int v = (jc - r2) * sy + ny - 1;
                        F(i, grid_node(c2, r2, ny)) += PROTAB(role, u, v);
                    }
                }
            }
            for (int k = 1; k <= 3; ++k) F(i, iuz + k) = am(k);
            if (slab.IPRINT != 0) print_row(ctx, i, iuz);
        }
    }
}

// The rows outside the first quarter from their mirror rows, by the mirror symmetry of the slab.
void own_rows_by_symmetry(RunContext& ctx) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    SlabModel& slab = ctx.slab;
    auto& F = work.F;
    const int nx = slab.NX, ny = slab.NY, iuz = slab.IUZ;
    for (int col = 1; col <= nx; ++col) {
        for (int row = 1; row <= ny; ++row) {
            const bool mc = col > slab.NX2, mr = row > slab.NY2;
            if (!mc && !mr) continue;
            const int i = grid_node(col, row, ny);
            const int cs = mc ? nx + 1 - col : col, rs = mr ? ny + 1 - row : row;
            const int is = grid_node(cs, rs, ny);
            for (int k = 1; k <= 3; ++k) F(i, iuz + k) = F(is, iuz + k);
            if (mc) F(i, iuz + 2) = slab.LX * F(i, iuz + 1) - F(i, iuz + 2);
            if (mr) F(i, iuz + 3) = slab.LY * F(i, iuz + 1) - F(i, iuz + 3);
            for (int c2 = 1; c2 <= nx; ++c2) {
                const int c2s = mc ? nx + 1 - c2 : c2;
                for (int r2 = 1; r2 <= ny; ++r2) {
                    const int r2s = mr ? ny + 1 - r2 : r2;
                    F(i, grid_node(c2, r2, ny)) = F(is, grid_node(c2s, r2s, ny));
                }
            }
        }
    }
    // The middle node's star is symmetric about its row, which is the slab's centre line only
    // for an odd row count; with an even count its computed row stays as it is.
    if (ny % 2 == 1) {
        const int centre = grid_node(slab.NX2, slab.NY2, ny);
        for (int c2 = 1; c2 <= nx; ++c2)
            for (int r2 = slab.NY2 + 1; r2 <= ny; ++r2)
                F(centre, grid_node(c2, r2, ny)) = F(centre, grid_node(c2, ny + 1 - r2, ny));
    }
}

void own_record(RunContext& ctx, double c) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    SlabModel& slab = ctx.slab;
    auto& F = work.F;
    auto& SUMS = work.SUMS;
    const int iuz = slab.IUZ;
    if (slab.INEROV == 0) own_rows_uniform(ctx, c);
    else own_rows_direct(ctx, c);
    own_rows_by_symmetry(ctx);
    for (int j = 1; j <= iuz; ++j) SUMS(j) = 0.0;
    for (int i = 1; i <= iuz; ++i)
        for (int j = 1; j <= iuz; ++j) SUMS(j) += F(i, j);
    if (slab.IPRINT > 0) rt::write_fmt(unit::REPORT, "(TR6,6D15.6)", rt::range(SUMS.data(), iuz));
}

// Pressure-shape integrals of every node pair mirrored about the middle row; a record towards
// another slab has none and shows zeros.
void trace_lines(RunContext& ctx, bool own) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    SlabModel& slab = ctx.slab;
    auto& F = work.F;
    const int ny = slab.NY, iuz = slab.IUZ;
    for (int col = 1; col <= slab.NX; ++col) {
        for (int row = 1; row <= slab.NY2; ++row) {
            const int a = grid_node(col, row, ny);
            const int b = grid_node(col, ny + 1 - row, ny);
            for (int node : {a, b}) {
                if (own) {
                    rt::write_fmt(unit::SUBG, "(TR3,I3,TR5,3D15.6)", node, F(node, iuz + 1), F(node, iuz + 2),
                                  F(node, iuz + 3));
                } else {
                    rt::write_fmt(unit::SUBG, "(TR3,I3,TR5,3D15.6)", node, 0.0, 0.0, 0.0);
                }
            }
        }
    }
}

}  // namespace

void compute_flexibility_records(RunContext& ctx, int IS) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    auto& F = work.F;
    auto& PROTAB = work.PROTAB;
    PROTAB.fill(0.0);
    if (slab.IPRINT > 0) rt::write_fmt(unit::REPORT, "(/,/,TR6,'KONTROLA VYPOCTU PRUHYBU POLOPROSTORU',/)");
    if (slabs.IZAPSU(slabs.IZAP, 1) < IS) return;

    const double c = hs::kernel_factor(slab.E0, slab.NU0);
    for (int J = 1; J <= run.NDES; ++J) {
        if (slabs.ISZAP(IS, J, 2) != 0) continue;
        // cleared whole, so that no value of an earlier record of another grid size stays
        F.fill(0.0);
        if (J == IS) own_record(ctx, c);
        else record_towards(ctx, IS, J, c);
        rt::write_direct(unit::HSFLEX, slabs.ISZAP(IS, J, 1), F.data(), sizeof(F.data_));
        trace_lines(ctx, J == IS);
    }
}

double hat_deflection(RunContext& ctx, int i, double x, double y) {
    SlabModel& slab = ctx.slab;
    rt::FArray<double, 3> AM;
    rt::FArray<int, lim::MXSTAR> ring;
    int count = 0, MX = 0, MY = 0;
    READY(ctx, i, AM, ring, count, MX, MY);
    const double c = hs::kernel_factor(slab.E0, slab.NU0);
    double w = 0.0;
    for (int t = 1; t <= count; ++t) {
        StarPiece p;
        prepare_piece(ctx, t, p);
        w += influence(p, c, x, y);
    }
    return w;
}

const rt::FArray<double, lim::MXUZ, lim::MXEQC>& own_record_anew(RunContext& ctx) {
    auto& work = ctx.work.get<HalfSpaceRecordsWork>(WorkSlot::HalfSpaceRecords);
    SlabModel& slab = ctx.slab;
    const int iprint = slab.IPRINT;
    slab.IPRINT = 0;
    work.PROTAB.fill(0.0);
    work.F.fill(0.0);
    own_record(ctx, hs::kernel_factor(slab.E0, slab.NU0));
    slab.IPRINT = iprint;
    return work.F;
}
