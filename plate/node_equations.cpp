// Assembly of one node's equations from the element shape classes.
#include "model/run_context.hpp"
#include "model/unit_numbers.hpp"
#include "plate/node_equations.hpp"

#include <algorithm>
#include <cmath>

#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "mesh/node_conditions.hpp"
#include "mesh/shape_classes.hpp"
#include "model/slab_model.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

// Removal indicators of the six DOFs of node n (non-zero = removed).
void removed_dofs(RunContext& ctx, int n, int (&lfix)[7]) {
    rt::FArray<int, 3> lcon;
    int lsum = 0;
    ULSYM(ctx, n, lcon, lsum);
    for (int d = 1; d <= 6; ++d) lfix[d] = LTEST(d, lcon, lsum);
}

void trace_line(RunContext& ctx, int K) {
    auto& PX = ctx.plate.PX;
    if (!ctx.plate.quiet) rt::write_list(unit::TRACE, "K =", K, " PX(1,1) =", PX(1, 1));
}

}  // namespace

void assemble_node_equations(RunContext& ctx, int K, const rt::FArray<int, lim::MXPRV>& MAXV) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    auto& KB = ctx.plate.KB;
    auto& PX = ctx.plate.PX;
    auto& assembled_diagonal = ctx.plate.assembled_diagonal;
    auto& KFCL = ctx.element.KFCL;
    const bool stiffness = slab.IRES <= 0 || ctx.plate.all_columns;
    const int b = slab.IEQ(K);
    const int centre = (slab.NN + 1) / 2;

    rt::FArray<int, lim::MXSTAR> ring;
    int ntri = 0;
    NUMUZ(ctx, ICIF(ctx, K, 1), ICIF(ctx, K, 2), ring, ntri);
    int lfix[7];
    removed_dofs(ctx, K, lfix);

    // Whole rows are cleared, so that nothing of an earlier slab stays past the live columns.
    KB.fill(0.0);
    PX.fill(0.0);

    int last_class = 0;
    for (int j = 1; j <= ntri; ++j) {
        const int nodes[3] = {K, ring(j), ring(j + 1)};
        int cls = 0, iori = 0, isw = 0;
        rt::FArray<int, 3> ivx;
        rt::FArray<double, 6> dsig;
        DEF(ctx, nodes[0], nodes[1], nodes[2], cls, iori, isw, ivx, dsig);
        // Types 3 and 4 without leg swap and types 1 and 2 with it see the prototype mirrored
        // about its diagonal: canonical vertices 2 and 3 change places.
        const bool exchange = 2 < iori * isw && iori * isw < 7;
        int v[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = ivx(i + 1);
            if (exchange && v[i] != 1) v[i] = 5 - v[i];
        }
        int s[7];
        for (int d = 1; d <= 6; ++d) s[d] = isw == 3 ? ISFX(d) : d;
        const int o = 6 * (v[0] - 1);

        if (cls != last_class) {
            rt::read_direct(unit::XS13, cls, KFCL.data(), sizeof(KFCL.data_));
            last_class = cls;
        }

        // Area load on the element (external load column).
        if (loads.IDRUH != 1) {
            int e = 0;
            NUMB(ctx, nodes[0], nodes[1], nodes[2], e);
            if (loads.IDRUH <= 0 || MAXV(e) >= 10) {
                const double xc = (slab.XY(1, nodes[0]) + slab.XY(1, nodes[1]) + slab.XY(1, nodes[2])) / 3.0;
                const double yc = (slab.XY(2, nodes[0]) + slab.XY(2, nodes[1]) + slab.XY(2, nodes[2])) / 3.0;
                const double q = LOAD(ctx, xc, yc, e);
                if (std::fabs(q) >= 1.0e-8)
                    for (int d = 1; d <= 6; ++d)
                        if (lfix[d] == 0) PX(d, 1) += q * dsig(d) * KFCL(o + s[d], 22);
            }
        }

        if (!stiffness) continue;
        for (int i = 0; i < 3; ++i) {
            const int n = nodes[i];
            const int vn = v[i];
            const int a = slab.IEQ(n);
            int nfix[7];
            removed_dofs(ctx, n, nfix);
            // Only the couplings to the node's own and later blocks are stored.
            if (a >= b) {
                const int col0 = 6 * (a - b);
                for (int d = 1; d <= 6; ++d) {
                    if (lfix[d] != 0) continue;
                    for (int e = 1; e <= 6; ++e)
                        if (nfix[e] == 0)
                            KB(d, col0 + e) += dsig(d) * dsig(e) * KFCL(o + s[d], 6 * (vn - 1) + s[e]);
                }
            }
            // Unit pressure at n, linear over the triangle.
            for (int d = 1; d <= 6; ++d)
                if (lfix[d] == 0) PX(d, 1 + a) += dsig(d) * KFCL(o + s[d], 18 + vn);
        }
    }

    for (int d = 1; d <= 6; ++d) assembled_diagonal(d) = KB(d, d);
    if (stiffness) {
        // A removed DOF keeps an empty row and column: its solution is 0.
        for (int d = 1; d <= 6; ++d)
            if (lfix[d] != 0) KB(d, d) = 1.0;
        // Rigid-body support of the free plate: the centre's w, w,x and w,y diagonals become 1.
        if (K == centre)
            for (int d = 1; d <= 3; ++d) KB(d, d) = 1.0;
        // Diagonal first: row i starts at its own unknown.
        const int nb = slab.NBAND(4);
        for (int i = 2; i <= 6; ++i) {
            for (int j = 1; j <= nb - i + 1; ++j) KB(i, j) = KB(i, j + i - 1);
            for (int j = nb - i + 2; j <= nb; ++j) KB(i, j) = 0.0;
        }
    }

    // Nodal loads of the external load column.
    if (loads.IDRUH >= 1) {
        if (loads.INOD > 0) {
            for (int d = K == centre ? 4 : 1; d <= 6; ++d) {
                if (lfix[d] != 0) continue;
                PX(d, 1) += loads.PN(d, K);
                trace_line(ctx, K);
            }
        } else if (K != centre) {
            PX(1, 1) += loads.QUZ(K);
            trace_line(ctx, K);
        }
    }
}

std::vector<double> external_load_column(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    PlateRow& plate = ctx.plate;
    rt::FArray<int, lim::MXPRV> MAXV;
    for (int e = 1; e <= lim::MXPRV; ++e) {
        int m = 0;
        for (int i = 1; i <= lim::MXKR; ++i) m = std::max(m, ctx.loads.LFLAG(e, i));
        MAXV(e) = m;
    }
    // The load column alone: no stiffness, no unit-pressure columns, no trace.
    const int ires = slab.IRES;
    const bool all = plate.all_columns, quiet = plate.quiet;
    slab.IRES = 1;
    plate.all_columns = false;
    plate.quiet = true;
    std::vector<double> px;
    px.reserve(std::size_t(6 * slab.IUZ));
    for (int k = 1; k <= slab.IUZ; ++k) {
        if (slab.IEQ(k) < 0) continue;
        assemble_node_equations(ctx, k, MAXV);
        for (int d = 1; d <= 6; ++d) px.push_back(plate.PX(d, 1));
    }
    slab.IRES = ires;
    plate.all_columns = all;
    plate.quiet = quiet;
    return px;
}
