#include "halfspace/slab_interaction.hpp"

#include <cmath>

#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

// Work tables of this file, owned by the run context.
struct SlabInteractionWork {
    rt::FArray<double, lim::MXUZ, lim::MXEQC> FR;  // the flexibility record in use
    rt::FArray<double, lim::MXEQC> SIGMA;          // contact solution of the loaded slab
    rt::FArray<int, lim::MXUZ> LOADED;             // record row of every node of the loaded slab
};
// An HSFLEX record is a whole FR, a CONTSOL record a whole SIGMA.
static_assert(sizeof(SlabInteractionWork::FR) == 1569960, "an HSFLEX record holds 441 x 445 values");
static_assert(sizeof(SlabInteractionWork::SIGMA) == 3560, "a CONTSOL record holds 445 values");

// Whether the pair (I, J) with offset (dx, dy) can read the record of the pair (K, L): equal
// or opposite offsets in each axis; sets the reuse flags.
bool matches(RunContext& ctx, int I, int J, int K, int L, int& fx, int& fy) {
    SlabTables& slabs = ctx.slabs;
    const double dx = slabs.XY0(J, 1) - slabs.XY0(I, 1), dy = slabs.XY0(J, 2) - slabs.XY0(I, 2);
    const double ex = slabs.XY0(L, 1) - slabs.XY0(K, 1), ey = slabs.XY0(L, 2) - slabs.XY0(K, 2);
    const double ax = std::fabs(dx + ex), bx = std::fabs(dx - ex);
    const double ay = std::fabs(dy + ey), by = std::fabs(dy - ey);
    if (!(ax * bx < 1.0e-5 && ay * by < 1.0e-5)) return false;
    if (bx + by < 1.0e-5) {
        fx = fy = 10;
    } else {
        fx = (ax < 1.0e-5 && bx > 1.0e-5) ? -1 : 1;
        fy = (ay < 1.0e-5 && by > 1.0e-5) ? -1 : 1;
    }
    return true;
}

}  // namespace

void assign_half_space_records(RunContext& ctx, bool search_to_pair) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    slabs.IZAP = 1;
    slabs.ISZAP(1, 1, 1) = 1;
    slabs.ISZAP(1, 1, 2) = 0;
    slabs.ISZAP(1, 1, 3) = 0;
    slabs.IZAPSU(1, 1) = 1;
    slabs.IZAPSU(1, 2) = 1;
    int mb = 1;
    const int ndes = run.NDES;
    for (int I = 1; I <= ndes; ++I) {
        for (int J = 1; J <= ndes; ++J) {
            if (I == 1 && J == 1) continue;
            if (search_to_pair) mb = 1;
            if (I > mb) mb = I;
            if (J > mb) mb = J;
            // The pairs are searched in the order they were assigned, so the first match is the
            // pair that owns the record.
            bool done = false;
            for (int K = 1; K <= mb && !done; ++K) {
                if (slabs.IDTYP(K) != slabs.IDTYP(I)) continue;
                for (int L = 1; L <= mb && !done; ++L) {
                    if (K == I && L == J) {
                        slabs.IZAP += 1;
                        slabs.ISZAP(I, J, 1) = slabs.IZAP;
                        slabs.ISZAP(I, J, 2) = 0;
                        slabs.ISZAP(I, J, 3) = 0;
                        slabs.IZAPSU(slabs.IZAP, 1) = I;
                        slabs.IZAPSU(slabs.IZAP, 2) = J;
                        done = true;
                    } else if (slabs.IDTYP(L) == slabs.IDTYP(J)) {
                        int fx = 0, fy = 0;
                        if (matches(ctx, I, J, K, L, fx, fy)) {
                            slabs.ISZAP(I, J, 1) = slabs.ISZAP(K, L, 1);
                            slabs.ISZAP(I, J, 2) = fx;
                            slabs.ISZAP(I, J, 3) = fy;
                            done = true;
                        }
                    }
                }
            }
        }
    }
}

int ISUBST(RunContext& ctx, int N, int FX, int FY, int J) {
    SlabTables& slabs = ctx.slabs;
    const int n = slabs.NYS(J), m = slabs.NXS(J);
    int c = (N - 1) / n + 1;
    int r = N - (c - 1) * n;
    if (FX < 0) c = m + 1 - c;
    if (FY < 0) r = n + 1 - r;
    return (c - 1) * n + r;
}

void NEIGHB(RunContext& ctx, int IS, int MODE, rt::FArray<double, lim::MXUZ>& WN) {
    auto& work = ctx.work.get<SlabInteractionWork>(WorkSlot::SlabInteraction);
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    auto& FR = work.FR;
    auto& SIGMA = work.SIGMA;
    auto& LOADED = work.LOADED;
    WN.fill(0.0);
    const int iuz = slab.IUZ;
    for (int K = 1; K <= run.NDES; ++K) {
        if (MODE == 0 && K == IS) continue;
        rt::read_direct(unit::CONTSOL, K, SIGMA.data(), sizeof(SIGMA.data_));
        const int fx = slabs.ISZAP(K, IS, 2), fy = slabs.ISZAP(K, IS, 3);
        rt::read_direct(unit::HSFLEX, slabs.ISZAP(K, IS, 1), FR.data(), sizeof(FR.data_));
        // each slab's loop runs over its own nodes, so slabs of different grids pair up right
        const int nk = slabs.NXS(K) * slabs.NYS(K);
        for (int j = 1; j <= nk; ++j) LOADED(j) = ISUBST(ctx, j, fx, fy, K);
        for (int i = 1; i <= iuz; ++i) {
            const int m = ISUBST(ctx, i, fx, fy, IS);
            const double* col = &FR(1, m);
            double w = WN(i);
            for (int j = 1; j <= nk; ++j) w += SIGMA(j) * col[LOADED(j) - 1];
            WN(i) = w;
        }
    }
    if (MODE != 0) {
        slabs.WMAXP(IS) = slabs.WMAX(IS);
        double v = 0.0;
        int node = 1;
        for (int i = 1; i <= iuz; ++i) {
            if (std::fabs(WN(i)) > v) {
                v = std::fabs(WN(i));
                node = i;
            }
        }
        slabs.WMAX(IS) = v;
        slabs.IWMAX(IS) = node;
    }
}
