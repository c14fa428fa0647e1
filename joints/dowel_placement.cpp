/*
 * Places the dowels of slab IS along its sides and numbers them. READNEDG spaces NUMDOW dowels
 * evenly, DETVOSDW takes counts and positions from the settings, and DOWEDGE numbers the dowels
 * side by side from NUMDOW as it stands at the call.
 */
#include "joints/dowel_placement.hpp"

#include <string>

#include "joints/joint_sides.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"

namespace {
using rt::str;
}  // namespace

void READNEDG(RunContext& ctx, int IS, int IJ2) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    // Any other selector places nothing: the dowels keep the edge-node positions of their side.
    if (IJ2 < 0 || IJ2 > 10) return;
    for (int L = 1; L <= 4; ++L) {
        const int n = slabs.NUMDOW(IS, L);
        if (n == 0) continue;
        const double len = joints.EDGLEN(IS, L);
        // Each dowel owns a share D: len 3 and 3 dowels give D 1, so selector 0 puts them at 0.5,
        // 1.5, 2.5 and selectors 1 to 10 at 0, 1, 2, mirrored from len on sides 1 and 2.
        const double D = len / n;
        const bool down = runs_along_y(L);  // sides 1 and 2 run from y = LY downwards
        double first;
        if (IJ2 == 0)
            first = down ? len - 0.5 * D : 0.5 * D;
        else
            first = down ? len : 0.0;
        joints.VOSDOW(IS, L, 1) = first;
        for (int J = 2; J <= n; ++J)
            joints.VOSDOW(IS, L, J) = joints.VOSDOW(IS, L, J - 1) + (down ? -D : D);
    }
}

void DOWEDGE(RunContext& ctx, int IS) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    int K = 0;
    for (int L = 1; L <= 4; ++L) {
        for (int J = 1; J <= slabs.NUMDOW(IS, L); ++J) {
            ++K;
            joints.DSIDE(IS, K) = L;
            joints.DPOS(IS, K) = J;
            // KDOW maps side and position to K, and DSIDE, DPOS map K back: 2 dowels on side 1
            // make the first dowel of side 2 K 3.
            joints.KDOW(IS, L, J) = K;
        }
    }
    joints.NDOWS(IS) = K;
}

void DETVOSDW(RunContext& ctx, int IS, const rt::FArray<int, lim::MXDES, lim::MXSID>& IDOW,
              const rt::FArray<double, lim::MXDES, lim::MXSID, lim::MXJP>& RDOW) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    for (int L = 1; L <= 4; ++L) {
        const int n = IDOW(IS, L);
        if (n == 0) continue;
        const double len = joints.EDGLEN(IS, L);
        for (int J = 1; J <= n; ++J) {
            const double p = RDOW(IS, L, J);
            // The dowel locator searches the side's own nodes: a position off the side has none.
            if (!(p >= -1.0e-9 * len && p <= len * (1.0 + 1.0e-9)))
                rt::bad_input("settings file \"MURVELT.INI\": dowel " + str(J) + " of side " + str(L) + " of slab " +
                              str(IS) + " at " + rt::message_number(p) + ", must lie on the side (0 to " +
                              rt::message_number(len) + ")");
        }
        slabs.NUMDOW(IS, L) = n;
        for (int J = 1; J <= n; ++J) joints.VOSDOW(IS, L, J) = RDOW(IS, L, J);
    }
}
