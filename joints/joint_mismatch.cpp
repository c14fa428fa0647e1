/*
 * Measures how far the deflections of the two sides of each joint disagree and picks the next
 * joint-force step. NEIGWEDG fills WDELTA and the residual pair RES; STYKDES has EDGEVAL count
 * points out of tolerance, then relaxes through APROXIM or, when the residual jumps, falls back
 * through CHANGEQ. IJOINT below 1 selects the edge-node arrays, otherwise the dowel arrays. The
 * text builders describe the final state for warnings.
 */
#include "joints/joint_mismatch.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "joints/coinciding_points.hpp"
#include "joints/joint_points.hpp"
#include "joints/joint_update.hpp"
#include "runtime/format.hpp"
#include "model/unit_numbers.hpp"

namespace {
constexpr int kReport = unit::REPORT;
constexpr int kLog = unit::VYSTUP;
}  // namespace

void NEIGWEDG(RunContext& ctx, int IJOINT, rt::FArray<double, 2>& RES) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    // RES(1) keeps the previous call's residual and RES(2) is rebuilt as the sum of |WDELTA|, so
    // STYKDES can compare the two steps.
    RES(1) = RES(2);
    RES(2) = 0.0;
    const bool edge = IJOINT < 1;
    FArray<double, 9, 4, 30>& W = edge ? joints.WEDG : joints.WDOW;
    FArray<double, 9, 4, 30>& Q = edge ? joints.QOKRAJ : joints.QDOW;
    for (int IS = 1; IS <= run.NDES - 1; ++IS) {
        for (int L = 1; L <= 4; ++L) {
            if (!owned_joint_side(slabs, IS, L)) continue;
            const int IB = slabs.NEIGH(IS, L), LO = facing_side(L);
            double S = 0.0;
            const char* head = "(TR3,'IDS  I  J      WDELTA         QOKRAJ',TR10,'deska ',I1,'   deska ',I1,/)";
            rt::write_fmt(rt::kConsole, head, IS, IB);
            rt::write_fmt(kLog, head, IS, IB);
            rt::write_fmt(kReport, head, IS, IB);
            const int N = edge ? joints.NEDGS(IS, L) : slabs.NUMDOW(IS, L);
            for (int J = 1; J <= N; ++J) {
                // Point J on the owned side meets point J of the facing side LO of neighbour IB;
                // WDELTA is owned minus facing, e.g. 1.2e-3 and 1.0e-3 give 2e-4.
                const double W1 = W(IS, L, J), W2 = W(IB, LO, J);
                joints.WDELTA(IS, L, J) = W1 - W2;
                const char* row = "(TR3,3I3,TR2,4D15.6)";
                rt::write_fmt(rt::kConsole, row, IS, L, J, joints.WDELTA(IS, L, J), Q(IS, L, J), W1, W2);
                rt::write_fmt(kReport, row, IS, L, J, joints.WDELTA(IS, L, J), Q(IS, L, J), W1, W2);
                S += Q(IS, L, J);
                RES(2) += std::fabs(joints.WDELTA(IS, L, J));
            }
            const char* sum = "(TR3,'DESKA c.',I2,', OKRAJ c.',I2,', VYSL.=',D15.6)";
            rt::write_fmt(kLog, sum, IS, L, S);
            rt::write_fmt(kReport, sum, IS, L, S);
            rt::write_fmt(rt::kConsole, sum, IS, L, S);
        }
    }
}

// The mismatch of every owned point in the order of the force variables, as the tolerance holds
// the points: those that nearly coincide as the one point they act as.
std::vector<double> held_mismatch(const RunContext& ctx, int IJOINT) {
    std::vector<double> d;
    // EDGEVAL reads this vector by one running index while walking the owned sides itself, so both
    // walks must visit the same points in the same order.
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) { d.push_back(ctx.joints.WDELTA(IS, L, J)); });
    as_one_point(coinciding_points(ctx, IJOINT), d);
    return d;
}

void EDGEVAL(RunContext& ctx, int KSLOT, int& ISTYKDEL, int IJOINT, double XTOL) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    ISTYKDEL = 0;
    const int k = KSLOT < 1 ? 1 : KSLOT;
    const std::vector<double> held = held_mismatch(ctx, IJOINT);
    std::size_t K = 0;
    for (int IS = 1; IS <= run.NDES - 1; ++IS) {
        // The tolerance scales with the slab's WMAX: XTOL 0.01 and WMAX 2e-3 give 2e-5, so a held
        // mismatch of 3e-5 counts as out.
        const double T = XTOL * slabs.WMAX(IS);
        rt::console("EDGEVAL: IDS,WDELMAX ...", IS, T);
        rt::write_list(kReport, "EDGEVAL: IDS,WDELMAX ...", IS, T);
        for (int L = 1; L <= 4; ++L) {
            if (!owned_joint_side(slabs, IS, L)) continue;
            const int N = joint_point_count(ctx, IS, L, IJOINT);
            for (int J = 1; J <= N; ++J) {
                // The history keeps the raw mismatch, while the count uses the held value of the
                // same point.
                joints.WDHIST(k, IS, L, J) = joints.WDELTA(IS, L, J);
                if (std::fabs(held[K++]) > T) ++ISTYKDEL;
            }
        }
    }
}

void STYKDES(RunContext& ctx, int ISTYKAP, int& IIAPX, int& ISTYKDEL, int IJOINT, rt::FArray<double, 2>& RES,
             int& INASILI, double XTOL) {
    RunSettings& run = ctx.run;
    ISTYKDEL = 0;
    // Steps 0 and 1 record into slots 1 and 2; from step 2 on the slot is IIAPX.
    EDGEVAL(ctx, ISTYKAP < 2 ? ISTYKAP + 1 : IIAPX, ISTYKDEL, IJOINT, XTOL);
    rt::console("ISTYKAP=", ISTYKAP);
    rt::write_list(kReport, "ISTYKAP=", ISTYKAP);
    rt::write_list(kLog, "ISTYKAP=", ISTYKAP);
    // No point out of tolerance: the forces stay as they are.
    if (ISTYKDEL == 0) return;
    // From step 2 on, a residual more than ten times the previous one is taken as divergence:
    // INASILI counts these and CHANGEQ replaces the relaxation step.
    if (ISTYKAP >= 2 && RES(2) > 10.0 * RES(1)) {
        ++INASILI;
        CHANGEQ(ctx, IJOINT, INASILI);
        return;
    }
    int IRAD = 2;
    double XRED = run.XRED3;
    const char* label = "IRAD,XRED3=";
    // Relaxation by step: step 0 uses IRAD 0 with XRED1, steps 1 to 5 IRAD 1 with XRED2, later
    // steps IRAD 2 with XRED3.
    if (ISTYKAP == 0) {
        IRAD = 0;
        XRED = run.XRED1;
        label = "IRAD,XRED1=";
    } else if (ISTYKAP <= 5) {
        IRAD = 1;
        XRED = run.XRED2;
        label = "IRAD,XRED2=";
    }
    APROXIM(ctx, ISTYKAP, IJOINT, IIAPX, IRAD, XRED);
    rt::console(label, IRAD, XRED);
    rt::write_list(kReport, label, IRAD, XRED);
}

void CHANGEQ(RunContext& ctx, int IJOINT, int INASILI) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    const char* head = "(TR3,'  IDS    I    J       QOKRAJ',/)";
    rt::write_fmt(kReport, head);
    rt::write_fmt(rt::kConsole, head);
    FArray<double, 9, 4, 30>& Q = IJOINT < 1 ? joints.QOKRAJ : joints.QDOW;
    for (int IS = 1; IS <= run.NDES; ++IS) {
        for (int L = 1; L <= 4; ++L) {
            // Every joined side of every slab is reset, not only the owned sides.
            if (slabs.ITYPE(IS, L) == 0) continue;
            const int N = IJOINT < 1 ? joints.NEDGS(IS, L) : slabs.NUMDOW(IS, L);
            for (int J = 1; J <= N; ++J) {
                // Up to ten divergences the force is pushed past QHIST slot 1 again, e.g. 5 with
                // history 3 becomes 7; afterwards it is set back to the history value.
                if (INASILI <= 10)
                    Q(IS, L, J) = 2.0 * Q(IS, L, J) - joints.QHIST(1, IS, L, J);
                else
                    Q(IS, L, J) = joints.QHIST(1, IS, L, J);
                rt::write_fmt(rt::kConsole, "(TR3,3I5,TR2,D15.6)", IS, L, J, Q(IS, L, J));
                rt::write_fmt(kReport, "(TR3,3I5,TR2,D15.6)", IS, L, J, Q(IS, L, J));
            }
        }
    }
}

std::string joint_point_text(const RunContext& ctx, int IJOINT, int IS, int L, int J) {
    (void)IJOINT;
    return "slab " + std::to_string(IS) + " side " + std::to_string(L) + " at " + (L <= 2 ? "y" : "x") + " = " +
           rt::message_number(ctx.joints.VOSDOW(IS, L, J)) + " m (joint with slab " +
           std::to_string(ctx.slabs.NEIGH(IS, L)) + ")";
}

std::string mismatch_left(const RunContext& ctx, int IJOINT, double XTOL) {
    const SlabTables& slabs = ctx.slabs;
    const JointData& joints = ctx.joints;
    int out = 0, all = 0, worst_is = 0, worst_l = 0, worst_j = 0;
    // Starting below any real excess, the first point whose excess is a number always becomes the
    // worst.
    double sum = 0.0, worst = -HUGE_VAL;
    // Counted and named by the mismatch the report's tables print.
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
        const double d = std::fabs(joints.WDELTA(IS, L, J));
        const double T = XTOL * slabs.WMAX(IS);
        ++all;
        sum += d;
        if (d > T) ++out;
        // The worst point has the largest excess d − T, not ratio: d 5e-5 over T 2e-5 (excess
        // 3e-5) loses to d 4e-5 over T 5e-6 (excess 3.5e-5).
        if (d - T > worst) {
            worst = d - T;
            worst_is = IS;
            worst_l = L;
            worst_j = J;
        }
    });
    std::string s = "the joint mismatch left: " + std::to_string(out) + " of " + std::to_string(all) +
                    " joint points out of tolerance, sum of |WDELTA| " + rt::message_number(sum) + " m";
    if (worst_is > 0)
        s += ", largest at " + joint_point_text(ctx, IJOINT, worst_is, worst_l, worst_j) + ": " +
             rt::message_number(joints.WDELTA(worst_is, worst_l, worst_j)) + " m against the tolerance " +
             rt::message_number(XTOL * slabs.WMAX(worst_is)) + " m";
    return s + "; the result tables were written, with the forces of the last contact solutions, but the joint "
               "forces are not converged";
}

std::string forces_on_slab(const RunContext& ctx, int IJOINT, int IS) {
    const FArray<double, 9, 4, 30>& Q = IJOINT == 0 ? ctx.joints.QOKRAJ : ctx.joints.QDOW;
    struct ForcePoint {
        int L, J;
        double q;
    };
    std::vector<ForcePoint> on;
    for_slab_joint_points(ctx, IJOINT, IS, [&](int, int L, int J) {
        // A force that is no number differs from 0, so it is listed too.
        if (Q(IS, L, J) != 0.0) on.push_back({L, J, Q(IS, L, J)});
    });
    // Largest first, a force that is no number before all; the first few named.
    auto size = [](const ForcePoint& p) { return std::isnan(p.q) ? HUGE_VAL : std::fabs(p.q); };
    // stable_sort keeps the visiting order among equal sizes, so ties are named in point order.
    std::stable_sort(on.begin(), on.end(), [&](const ForcePoint& a, const ForcePoint& b) { return size(a) > size(b); });
    constexpr std::size_t kNamed = 8;
    std::string s;
    for (std::size_t k = 0; k < std::min(on.size(), kNamed); ++k)
        s += (k == 0 ? "" : "; ") + joint_point_text(ctx, IJOINT, IS, on[k].L, on[k].J) + " " +
             rt::message_number(on[k].q) + " MN";
    // Points beyond the eighth are counted, not named.
    if (on.size() > kNamed) s += "; and " + std::to_string(on.size() - kNamed) + " more joint points";
    return s;
}

std::string relaxation_hint(const RunContext& ctx) {
    const RunSettings& run = ctx.run;
    // These are the factors STYKDES hands to APROXIM for step 0, steps 1 to 5 and later steps.
    return "smaller relaxation factors XRED1, XRED2 and XRED3 in \"MURVELT.INI\" (now " +
           rt::message_number(run.XRED1) + ", " + rt::message_number(run.XRED2) + " and " +
           rt::message_number(run.XRED3) + "; 0.5 or 0.2, for instance) make shorter joint steps and may let the "
           "joints settle";
}
