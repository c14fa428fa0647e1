#include "joints/dowel_force_file.hpp"

#include <iostream>

#include "joints/dowel_forces.hpp"
#include "joints/joint_mismatch.hpp"
#include "joints/joint_points.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "model/unit_numbers.hpp"

namespace {
constexpr int kUnit = unit::SPINS;
constexpr const char* kRecord = "(TR2,I1,TR1,I2,TR1,I2,TR1,D20.10)";
}  // namespace

void R_W_SPIN_SILY(RunContext& ctx, int IMODE) {
    JointData& joints = ctx.joints;
    rt::open(kUnit, "SPIN_S.DAT", rt::Form::Formatted, rt::Access::Direct, 30);
    int n = 0, mislabelled = 0, first_bad = 0;
    for_owned_points(ctx, 1, [&](int IS, int L, int J) {
        ++n;
        if (IMODE == 0) {
            const std::string rec = rt::read_direct_text(kUnit, n);
            double q = 0.0;
            if (!rt::read_internal(std::string_view(rec).substr(10, 20), "(D20.10)", q))
                rt::io_error(kUnit, "record " + std::to_string(n) + ": the dowel force in columns 11 to 30 is no number");
            joints.QDOW(IS, L, J) = q;
            // The label must name this dowel; a file written for another layout still reads, but says so.
            const std::string label = rt::write_internal(30, kRecord, IS, L, J, 0.0).substr(0, 10);
            if (rec.substr(0, 10) != label && ++mislabelled == 1) first_bad = n;
        } else if (IMODE == 1) {
            rt::write_direct_text(kUnit, n, rt::write_internal(30, kRecord, IS, L, J, joints.QDOW(IS, L, J)));
        }
    });
    rt::close(kUnit);
    if (IMODE != 0) return;
    if (mislabelled > 0)
        std::cerr << rt::program_name() << ": warning: \"SPIN_S.DAT\": " << mislabelled << " of " << n
                  << " records are labelled for other dowels than those they are read for (first: record "
                  << first_bad << "); the file was written for another dowel layout\n";
    NEIGQEDG(ctx, 1);
    TRQEDGE(ctx);
}
