/*
 * Shares each dowel force between the two edge nodes around the dowel, in proportion to closeness,
 * and lists the dowel forces of each joined side.
 */
#include "joints/dowel_forces.hpp"

#include "joints/dowel_locator.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/format.hpp"

void TRQEDGE(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    // Cleared first because each dowel adds to its nodes, and a node between two dowels collects
    // from both.
    joints.QOKRAJ.fill(0.0);
    for (int IS = 1; IS <= run.NDES; ++IS) {
        for (int K = 1; K <= joints.NDOWS(IS); ++K) {
            const int J = joints.DPOS(IS, K);
            int L = 0, J1 = 0, J2 = 0;
            double XI = 0, DL = 0;
            DETNOD2(ctx, IS, K, L, J1, J2, XI, DL);
            const double Q = joints.QDOW(IS, L, J);
            // XI 0.25 and Q 4 give 3 to J1 and 1 to J2; the sum stays Q.
            joints.QOKRAJ(IS, L, J1) += (1.0 - XI) * Q;
            joints.QOKRAJ(IS, L, J2) += XI * Q;
        }
        for (int L = 1; L <= 4; ++L) {
            if (slabs.ITYPE(IS, L) == 0) continue;
            rt::Items items;
            items.add("IS,ISTR,VQDOW ... ").add(IS).add(L);
            for (int J = 1; J <= slabs.NUMDOW(IS, L); ++J) items.add(joints.QDOW(IS, L, J));
            rt::write_list_items(unit::REPORT, items);
            rt::write_list_items(rt::kConsole, items);
        }
    }
}
