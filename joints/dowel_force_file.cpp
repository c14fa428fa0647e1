#include "joints/dowel_force_file.hpp"

#include "joints/dowel_forces.hpp"
#include "joints/joint_points.hpp"
#include "joints/joint_update.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "model/unit_numbers.hpp"

namespace {
constexpr int kUnit = unit::SPINS;
constexpr const char* kRecord = "(TR2,I1,TR1,I2,TR1,I2,TR1,D20.10)";

// The dowel force of record n: columns 11 to 30; the rest of the record is a label. A force
// with blanks between its characters warns naming the file and the record.
double force_of(const std::string& rec, int n) {
    double q = 0.0;
    if (!rt::read_internal_targets(rec, "(TR10,D20.10)", rt::make_targets(q), nullptr, kUnit, n))
        rt::io_error(kUnit, "record " + std::to_string(n) + ": the dowel force in columns 11 to 30 is no number");
    return q;
}
}  // namespace

void check_dowel_force_file(const RunContext& ctx) {
    const SlabTables& slabs = ctx.slabs;
    const JointData& joints = ctx.joints;
    if (ctx.run.IJOINT <= 0) return;
    // One record per dowel of the owned joint sides, counted as the settings' dowel blocks leave them.
    int n = 0;
    for (int IS = 1; IS <= ctx.run.NDES - 1; ++IS)
        for (int L = 1; L <= 4; ++L)
            if (owned_joint_side(slabs, IS, L)) n += joints.IDOW(IS, L) > 0 ? joints.IDOW(IS, L) : slabs.NUMDOW(IS, L);
    rt::open(kUnit, "SPIN_S.DAT", rt::Form::Formatted, rt::Access::Direct, 30);
    const long long held = rt::direct_record_count(kUnit);
    if (held < n)
        rt::io_error(kUnit, (held == 0 ? rt::empty_file_note("record")
                                       : "the file holds " + rt::counted(held, "whole record") + " of 30 characters") +
                                ", but IRW = " + std::to_string(ctx.run.IRW) +
                                (n == 1 ? std::string(" reads one force for the 1 dowel of the joints")
                                        : " reads one force for each of the " + std::to_string(n) + " dowels of the joints"));
    for (int k = 1; k <= n; ++k) force_of(rt::read_direct_text(kUnit, k), k);
    rt::close(kUnit);
}

void R_W_SPIN_SILY(RunContext& ctx, int IMODE) {
    JointData& joints = ctx.joints;
    rt::open(kUnit, "SPIN_S.DAT", rt::Form::Formatted, rt::Access::Direct, 30);
    int n = 0, mislabelled = 0, first_bad = 0;
    for_owned_points(ctx, 1, [&](int IS, int L, int J) {
        ++n;
        if (IMODE == 0) {
            const std::string rec = rt::read_direct_text(kUnit, n);
            joints.QDOW(IS, L, J) = force_of(rec, n);
            // A label that names another dowel tells of a file written for another layout: it still
            // reads, but says so. A blank label names none.
            const std::string label = rt::write_internal(30, kRecord, IS, L, J, 0.0).substr(0, 10);
            const bool blank = rec.compare(0, 10, std::string(10, ' ')) == 0;
            if (!blank && rec.substr(0, 10) != label && ++mislabelled == 1) first_bad = n;
        } else if (IMODE == 1) {
            rt::write_direct_text(kUnit, n, rt::write_internal(30, kRecord, IS, L, J, joints.QDOW(IS, L, J)));
        }
    });
    rt::close(kUnit);
    if (IMODE != 0) return;
    if (mislabelled > 0)
        rt::warning("\"SPIN_S.DAT\": " + std::to_string(mislabelled) + " of " + rt::counted(n, "record") +
                    (mislabelled == 1 ? " is" : " are") + " labelled for other dowels than those they are read for (first: record " +
                    std::to_string(first_bad) + "); the file was written for another dowel layout");
    NEIGQEDG(ctx, 1);
    TRQEDGE(ctx);
}
