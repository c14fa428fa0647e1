/*
 * FORCE writes one slab's result table to unit 4: heading, node values with NEDGN edge nodes, one
 * row per contact node, then extreme moments.
 */
#include "slabnet/result_tables.hpp"

#include "contact/result_tables.hpp"
#include "model/joint_data.hpp"
#include "model/slab_model.hpp"

void FORCE(RunContext& ctx, const rt::FArray<double, lim::MXEQC>& PSOL, double TCOEF, double TGRAD,
           const rt::FArray<double, lim::MXUZ>& WN, int IFIN, int IS) {
    SlabModel& slab = ctx.slab;
    write_table_heading(IS, IFIN);
    node_values(ctx, PSOL, TCOEF, TGRAD, IS, ctx.joints.NEDGN(IS));
    for (int m = 1; m <= slab.IUZ; ++m) write_node_row(ctx, 4, m, PSOL, WN, IFIN);
    // Computed only after the rows are written, then written out.
    extreme_moments(ctx);
    write_extreme_moments(ctx, 4, IS);
}
