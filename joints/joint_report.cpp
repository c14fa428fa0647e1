/*
 * Writes the joint-force table of one slab to the report unit. A heading comes first. Then, for
 * each side whose joint the slab owns (nonzero ITYPE and a neighbour not numbered below it), a
 * sub-heading and one row per point follow: its index, x, y and force. Edge-node rows take their
 * coordinates from the node table. Dowel rows place the dowel by its coordinate along the side,
 * with the other coordinate fixed at 0, LX or LY.
 */
#include "joints/joint_report.hpp"

#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/format.hpp"

namespace {
// One row: point index, two coordinates with two decimals, then the force in exponent form.
constexpr const char* kRow = "(TR4,I3,TR4,2(F7.2,TR3),D15.6)";
}  // namespace

void LINKFORC(RunContext& ctx, int IS, int IJOINT) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    rt::write_fmt(unit::REPORT, "(/,/,/,TR6,'SPINACI SILY NA SPARACH BETONOVE VOZOVKY')");
    // The heading is already written, so even the last slab's report carries it.
    if (IS == run.NDES) return;  // the last slab owns no joint
    for (int L = 1; L <= 4; ++L) {
        if (slabs.ITYPE(IS, L) == 0 || slabs.NEIGH(IS, L) < IS) continue;
        rt::write_fmt(unit::REPORT, "(TR6,'DESKA c. ',I1,', SPARA c. ',I1,/,/)", IS, L);
        if (IJOINT == 0) {
            rt::write_fmt(unit::REPORT, "(TR2,'UZEL c.',TR5,'X',TR8,'Y',TR11,'LinkQ',/,/)");
            for (int J = 1; J <= joints.NEDGS(IS, L); ++J) {
                const int node = joints.NODESD(IS, L, J);
                rt::write_fmt(unit::REPORT, kRow, J, slab.XY(1, node), slab.XY(2, node),
                              joints.QOKRAJ(IS, L, J));
            }
        } else {
            rt::write_fmt(unit::REPORT, "(TR2,'Trn  c.',TR5,'X',TR9,'Y',TR11,'LinkQ',/,/)");
            for (int J = 1; J <= slabs.NUMDOW(IS, L); ++J) {
                const double along = joints.VOSDOW(IS, L, J);
                // Example: side 2 with along = 1.5 gives x = LX, y = 1.5; side 3 gives x = 1.5, y
                // = 0.
                const double x = L == 1 ? 0.0 : L == 2 ? slab.LX : along;
                const double y = L == 3 ? 0.0 : L == 4 ? slab.LY : along;
                rt::write_fmt(unit::REPORT, kRow, J, x, y, joints.QDOW(IS, L, J));
            }
        }
    }
}
