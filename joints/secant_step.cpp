/*
 * Performs the secant joint step. First pass: each owned point learns a stiffness from its two
 * history slots, and the smallest stiffness, scaled by the point's count, becomes ALPMIN. Second
 * pass: a step stiffness blended from its own stiffness and ALPMIN moves each force against its
 * last mismatch. Coinciding groups then share those forces. The result goes to the owned sides, is
 * mirrored to the facing sides, and is stored in the other history slot.
 */
#include "joints/secant_step.hpp"

#include <cmath>

#include "joints/joint_points.hpp"
#include "joints/joint_update.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/format.hpp"

bool learn_stiffness(double D1, double D2, double Q1, double Q2, double XRED, double& alpha) {
    // With no change in mismatch the old alpha stays in place, carried over from an earlier step.
    if (std::fabs(D2 - D1) <= 1.0e-12) return false;
    // Example: Q1 = 10, Q2 = 4, D1 = 0.5, D2 = 0.2, XRED = 1 gives |6 / -0.3| = 20.
    alpha = std::fabs((Q1 - Q2) * XRED / (D2 - D1));
    return true;
}

std::vector<double> stiffness_counts(const std::vector<CoincidingPoints>& groups, int N) {
    std::vector<double> count(std::size_t(N), 1.0);
    for (const CoincidingPoints& g : groups) {
        const std::size_t n = g.vars.size();
        for (std::size_t k = 0; k < n; ++k) {
            double P = 0.0;
            // free holds the group's patterns one after another, n values each, so free.size() / n
            // is the pattern count.
            for (std::size_t c = 0; c < g.free.size() / n; ++c) P += g.closeness[c] * g.free[c * n + k] * g.free[c * n + k];
            count[std::size_t(g.vars[k] - 1)] = 1.0 + double(n) * P;
        }
    }
    return count;
}

double blended_stiffness(double alpha, double ALPMIN, double CBLEND, double ALPMAX, double count) {
    // Example: CBLEND 0.25, ALPMIN 8, alpha 20, count 2 gives 3 + 5 = 8; with ALPMAX 12 the bound
    // 6 wins.
    const double A = (1.0 - CBLEND) * ALPMIN / count + CBLEND * alpha;
    return A > ALPMAX / count ? ALPMAX / count : A;
}

void share_as_one(const std::vector<CoincidingPoints>& groups, std::vector<double>& q) { as_one_point(groups, q); }

void secant_step(RunContext& ctx, int IJOINT, int& IIAPX, double XRED, const std::vector<CoincidingPoints>& pairs) {
    JointData& joints = ctx.joints;
    const RunSettings& run = ctx.run;
    FArray<double, 9, 4, 30>& Q = joint_forces(joints, IJOINT);
    // The other history slot: 1 becomes 2 and 2 becomes 1.
    const int KO = 3 - IIAPX;
    std::vector<double> count = stiffness_counts(pairs, joints.NTOTJ);
    double& ALPMIN = joints.ALPMIN;
    // Starting at ALPMAX keeps ALPMIN from exceeding it.
    ALPMIN = run.ALPMAX;
    std::size_t K = 0;
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
        double& alpha = joints.ALPHA(IS, L, J);
        // K follows the same owned-point order as the force variables, so count[K] belongs to this
        // point.
        if (learn_stiffness(joints.WDHIST(IIAPX, IS, L, J), joints.WDHIST(KO, IS, L, J), joints.QHIST(IIAPX, IS, L, J),
                            joints.QHIST(KO, IS, L, J), XRED, alpha) &&
            count[K] * alpha < ALPMIN)
            ALPMIN = count[K] * alpha;
        ++K;
    });
    rt::console(" ALPMIN=", ALPMIN);
    rt::write_list(unit::VYSTUP, " ALPMIN=", ALPMIN);
    std::vector<double> q;
    K = 0;
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
        const double A = blended_stiffness(joints.ALPHA(IS, L, J), ALPMIN, run.CBLEND, run.ALPMAX, count[K++]);
        // New force: last force less step stiffness times last mismatch.
        q.push_back(joints.QHIST(IIAPX, IS, L, J) - A * joints.WDHIST(IIAPX, IS, L, J));
    });
    share_as_one(pairs, q);
    K = 0;
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) { Q(IS, L, J) = q[K++]; });
    // Must follow the owned-side writes, since the facing sides copy their negatives.
    NEIGQEDG(ctx, IJOINT);
    // The slot turns first, so the new forces overwrite the older history entry.
    IIAPX = KO;
    for_all_joint_points(ctx, IJOINT, [&](int IS, int L, int J) { joints.QHIST(IIAPX, IS, L, J) = Q(IS, L, J); });
}
