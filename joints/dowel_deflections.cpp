/*
 * For each slab, DEFL_1 fills DOWINFL, the deflection at every dowel from a unit force at each
 * dowel, using the slab's stored plate solutions. WDOWQTEM then reads that table to get each
 * dowel's total deflection WDOW. That total adds the slab's rigid lift and tilt, its curling, the
 * interpolated edge-node deflections and every dowel force times its influence. DEFL_1 must
 * therefore run before WDOWQTEM for the same slabs.
 */
#include "joints/dowel_deflections.hpp"

#include <vector>

#include "contact/curling.hpp"
#include "joints/joint_sides.hpp"
#include "model/limits.hpp"
#include "model/unit_numbers.hpp"
#include "store/slab_store.hpp"
#include "joints/dowel_locator.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

constexpr int kPlateSol = unit::SLABSOL;

// Plate solutions for a unit force at the edge nodes of the slab in memory, read once each.
class EdgeSolutions {
public:
    // One cache slot per edge node; an empty vector marks a solution not yet read.
    EdgeSolutions(int nedgn, int nns) : nns_(nns), rec_(std::size_t(nedgn)) {}
    const std::vector<double>& at(int edge) {
        std::vector<double>& r = rec_[std::size_t(edge - 1)];
        if (r.empty()) {
            r.resize(lim::MXSOL);
            // Edge-node solutions follow the first NNS+1 records, so edge node e sits in record
            // NNS+1+e. After this read the slot is non-empty, so each record is read at most once
            // per slab.
            rt::read_direct(kPlateSol, nns_ + 1 + edge, r.data(), sizeof(double) * lim::MXSOL);
        }
        return r;
    }

private:
    int nns_;
    std::vector<std::vector<double>> rec_;
};

// Slope along side L at node k of a plate solution: dw/dy on sides 1 and 2, dw/dx on 3 and 4.
double slope_along(const double* sol, int L, int k) { return runs_along_y(L) ? sol[6 * k - 4] : sol[6 * k - 5]; }

}  // namespace

void DEFL_1(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    std::vector<double> unit(lim::MXSOL);
    for (int IS = 1; IS <= run.NDES; ++IS) {
        // Reopening the solution unit per slab and building a fresh cache keeps solutions of one
        // slab from being used for another.
        SAVDAT(ctx, IS, 1);
        rt::open(kPlateSol, slabs.fnsol(IS), rt::Form::Unformatted, rt::Access::Direct, unit::kSolutionRecl);
        EdgeSolutions edge(joints.NEDGN(IS), slab.NNS);
        const int nd = joints.NDOWS(IS);
        for (int K = 1; K <= nd; ++K) {
            int L = 0, J1 = 0, J2 = 0;
            double XI = 0, DL = 0;
            DETNOD2(ctx, IS, K, L, J1, J2, XI, DL);
            // A unit force at the dowel: the unit forces at the two nodes around it, shared linearly.
            const std::vector<double>& r1 = edge.at(joints.KEDG(IS, L, J1));
            const std::vector<double>& r2 = edge.at(joints.KEDG(IS, L, J2));
            // XI runs from J1 (0) to J2 (1); at XI = 0.25 the blend is 0.75 r1 + 0.25 r2.
            for (int i = 0; i < lim::MXSOL; ++i) unit[std::size_t(i)] = (1.0 - XI) * r1[std::size_t(i)] + XI * r2[std::size_t(i)];
            for (int K2 = 1; K2 <= nd; ++K2) {
                int L2 = 0, I1 = 0, I2 = 0;
                double XI2 = 0, DL2 = 0;
                DETNOD2(ctx, IS, K2, L2, I1, I2, XI2, DL2);
                const int N1 = joints.NODESD(IS, L2, I1), N2 = joints.NODESD(IS, L2, I2);
                // A deflection (offset 6N-6) and a slope along the side at each of the two nodes
                // around dowel K2 is the form NONODEF interpolates at XI2 over DL2.
                const double V[4] = {unit[std::size_t(6 * N1 - 6)], slope_along(unit.data(), L2, N1),
                                     unit[std::size_t(6 * N2 - 6)], slope_along(unit.data(), L2, N2)};
                // Row K is the loaded dowel and column K2 the deflected one; WDOWQTEM reads it in
                // that order.
                joints.DOWINFL(IS, K, K2) = NONODEF(V, XI2, DL2);
            }
        }
    }
}

void WDOWQTEM(RunContext& ctx, int IS, double W0, double PHIX, double PHIY, double TCOEF, double TGRAD) {
    SlabModel& slab = ctx.slab;
    JointData& joints = ctx.joints;
    const int nd = joints.NDOWS(IS);
    for (int K = 1; K <= nd; ++K) {
        const int L = joints.DSIDE(IS, K), J = joints.DPOS(IS, K);
        const double p = joints.VOSDOW(IS, L, J);
        // Sides 1 and 2 lie at x = 0 and x = LX with the dowel's position along y; sides 3 and 4
        // lie at y = 0 and y = LY with it along x.
        const double X = L == 1 ? 0.0 : L == 2 ? slab.LX : p;
        const double Y = L == 3 ? 0.0 : L == 4 ? slab.LY : p;
        // Tilts act about the slab centre, so a dowel at X = LX rises by LX/2 times PHIX.
        double w = (X - slab.LX / 2) * PHIX + W0 + (Y - slab.LY / 2) * PHIY + WTEP(ctx, TCOEF, TGRAD, X, Y);
        int Ls = 0, J1 = 0, J2 = 0;
        double XI = 0, DL = 0;
        DETNOD2(ctx, IS, K, Ls, J1, J2, XI, DL);
        const int E1 = joints.KEDG(IS, L, J1), E2 = joints.KEDG(IS, L, J2);
        const double V[4] = {joints.EW(IS, E1, 1), joints.EW(IS, E1, 2), joints.EW(IS, E2, 1), joints.EW(IS, E2, 2)};
        w += NONODEF(V, XI, DL);
        for (int K2 = 1; K2 <= nd; ++K2)
            w += joints.QDOW(IS, joints.DSIDE(IS, K2), joints.DPOS(IS, K2)) * joints.DOWINFL(IS, K2, K);
        joints.WDOW(IS, L, J) = w;
    }
    // A slab without dowels has no first and last dowel to show.
    if (nd == 0) return;
    const double first = joints.WDOW(IS, joints.DSIDE(IS, 1), joints.DPOS(IS, 1));
    const double last = joints.WDOW(IS, joints.DSIDE(IS, nd), joints.DPOS(IS, nd));
    rt::write_fmt(rt::kConsole, "(TR3,'IS=',I3,', WDOW: ',2D17.6)", IS, first, last);
    rt::write_fmt(unit::REPORT, "(TR3,'IS=',I3,', WDOW: ',2D17.6)", IS, first, last);
}
