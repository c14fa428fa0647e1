/*
 * Runs once every slab is set up and only warns, never ending the run. check_slab_field runs the
 * two checks in turn. The first compares each slab's stored half-space constants E0S and NU0S with
 * those of the last slab and gathers every slab that differs into one message. The second tests
 * each pair of slabs for a rectangle overlap along both axes, using the origins XY0 and the edge
 * lengths EDGLEN.
 */
#include "slabnet/slab_field_checks.hpp"

#include <algorithm>
#include <string>

#include "runtime/failure.hpp"
#include "runtime/format.hpp"

namespace {

// FNDATA is indexed from 0, so slab IS is entry IS-1; trailing blanks are trimmed from the file
// name.
std::string slab_file(const RunContext& ctx, int IS) {
    return "slab " + std::to_string(IS) + " (\"" + rt::trim_right(ctx.slabs.FNDATA[IS - 1]) + "\")";
}

void warn_half_space_constants(const RunContext& ctx) {
    const SlabTables& slabs = ctx.slabs;
    const int last = ctx.run.NDES;
    std::string differ;
    // Each slab before the last is compared exactly with the last one. A run of one slab makes no
    // loop pass and stays silent.
    for (int IS = 1; IS < last; ++IS)
        if (slabs.E0S(IS) != slabs.E0S(last) || slabs.NU0S(IS) != slabs.NU0S(last))
            differ += "; " + slab_file(ctx, IS) + " E0 = " + rt::message_number(slabs.E0S(IS)) +
                      ", NU0 = " + rt::message_number(slabs.NU0S(IS));
    if (differ.empty()) return;
    rt::warning("the half-space constants E0 and NU0 differ between the slab data files" + differ +
                "; the half-space is one, and the values of the last file read, " + slab_file(ctx, last) +
                " E0 = " + rt::message_number(slabs.E0S(last)) + ", NU0 = " + rt::message_number(slabs.NU0S(last)) +
                ", serve every slab");
}

void warn_overlapping_slabs(const RunContext& ctx) {
    const SlabTables& slabs = ctx.slabs;
    const JointData& joints = ctx.joints;
    // EDGLEN side 3 holds LX and side 1 holds LY, so axis 1 gives the x size and axis 2 the y
    // size.
    auto size = [&](int IS, int axis) { return joints.EDGLEN(IS, axis == 1 ? 3 : 1); };  // LX, LY
    for (int a = 1; a <= ctx.run.NDES; ++a)
        for (int b = a + 1; b <= ctx.run.NDES; ++b) {
            bool overlap = true;
            for (int axis = 1; axis <= 2; ++axis) {
                const double lo = std::max(slabs.XY0(a, axis), slabs.XY0(b, axis));
                const double hi = std::min(slabs.XY0(a, axis) + size(a, axis), slabs.XY0(b, axis) + size(b, axis));
                // The shared span must exceed 1 % of the smaller size along both axes. Slabs that
                // only meet edge to edge share a length of zero and pass. For example, x spans 0
                // to 5 and 4.98 to 9 share 0.02. That is below 1 % of 4.02, which is 0.0402, so
                // the pair does not count.
                overlap = overlap && hi - lo > 0.01 * std::min(size(a, axis), size(b, axis));
            }
            if (!overlap) continue;
            auto extent = [&](int IS) {
                return "x " + rt::message_number(slabs.XY0(IS, 1)) + " to " +
                       rt::message_number(slabs.XY0(IS, 1) + size(IS, 1)) + ", y " +
                       rt::message_number(slabs.XY0(IS, 2)) + " to " +
                       rt::message_number(slabs.XY0(IS, 2) + size(IS, 2));
            };
            rt::warning("control file \"INPUTFILE\": slabs " + std::to_string(a) + " and " + std::to_string(b) +
                        " overlap in the plane: slab " + std::to_string(a) + " covers " + extent(a) + ", slab " +
                        std::to_string(b) + " covers " + extent(b) + " (slab origins XY0 and sizes LX, LY)");
        }
}

}  // namespace

void check_slab_field(const RunContext& ctx) {
    warn_half_space_constants(ctx);
    warn_overlapping_slabs(ctx);
}
