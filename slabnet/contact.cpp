/*
 * Solves one slab's contact problem and sums its loads. KONTAK first has RESULT total the slab's
 * load and moments, joint forces included. It then fills a ContactHooks with the edge-node count
 * and two callbacks and passes them, with that resultant, to contact_solution. RESULT adds each
 * edge node's joint force QOKRAJ as a point load to the resultant of load_resultant.
 */
#include "slabnet/contact.hpp"

#include "contact/contact.hpp"
#include "joints/dowel_deflections.hpp"
#include "joints/joint_report.hpp"
#include "model/joint_data.hpp"
#include "model/slab_model.hpp"
#include "slabnet/input_echo.hpp"
#include "slabnet/result_tables.hpp"

using rt::FArray;

void KONTAK(RunContext& ctx, int IS, int IJOINT, const FArray<double, lim::MXUZ>& WN) {
    SlabModel& slab = ctx.slab;
    FArray<double, 3> R;
    RESULT(ctx, R, IS);
    ContactHooks hooks;
    hooks.nedge = ctx.joints.NEDGN(IS);
    // Only the dowel model updates dowel deflections, from the three solution values that follow
    // the IUZ node values.
    if (IJOINT > 0)
        hooks.before_output = [&ctx, &slab, IS](const FArray<double, lim::MXEQC>& X) {
            const int N = slab.IUZ;
            WDOWQTEM(ctx, IS, X(N + 1), X(N + 2), X(N + 3), slab.TCOEF, slab.TGRAD);
        };
    hooks.control_print = [&ctx, &slab, IS, IJOINT, &WN](const FArray<double, lim::MXEQC>& X) {
        WRINFO(ctx, IS);
        FORCE(ctx, X, slab.TCOEF, slab.TGRAD, WN, 0, IS);
        LINKFORC(ctx, IS, IJOINT);
    };
    contact_solution(ctx, IS, WN, R, hooks);
}

// Example: LX = 4 puts XC at 2; a node at x = 3.5 with F = 2 adds 2 to R(1) and (3.5 - 2) * 2 = 3
// to R(2).
void RESULT(RunContext& ctx, FArray<double, 3>& R, int IDES) {
    SlabModel& slab = ctx.slab;
    JointData& joints = ctx.joints;
    load_resultant(ctx, R);
    const double XC = slab.LX * 0.5, YC = slab.LY * 0.5;
    for (int k = 1; k <= joints.NEDGN(IDES); ++k) {
        const int n = joints.NODEDG(IDES, k);
        const double F = joints.QOKRAJ(IDES, joints.KSIDE(IDES, k), joints.KPOS(IDES, k));
        R(1) += F;
        R(2) += (slab.XY(1, n) - XC) * F;
        R(3) += (slab.XY(2, n) - YC) * F;
    }
}
