// Times the half-space flexibility records of a 3 x 3 field of equal 21 x 21 slabs: the record
// assignment and every slab's records written to a temporary HSFLEX.
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>

#include "mesh/grid_mesh.hpp"
#include "halfspace/half_space_records.hpp"
#include "model/limits.hpp"
#include "model/run_settings.hpp"
#include "halfspace/slab_interaction.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/run_program.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "slabnet/half_space_records.hpp"

namespace {

constexpr double kLx = 5.0, kLy = 4.0;
constexpr int kRow = 3;  // slabs per row and per column: the field holds the most slabs a run takes
static_assert(kRow * kRow == lim::MXDES, "the bench field is the largest field");

// Slab is of the field as the current slab: a uniform grid of the most lines, its origin and type.
void set_slab(RunContext& ctx, int is) {
    SlabTables& slabs = ctx.slabs;
    make_grid(ctx, lim::MXLNS, lim::MXLNS, kLx, kLy);
    keep_slab_grid(ctx, is);
    slabs.XY0(is, 1) = kLx * ((is - 1) % kRow);
    slabs.XY0(is, 2) = kLy * ((is - 1) / kRow);
    slabs.IDTYP(is) = 1;
}

void body(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    slab.E0 = 120.0;
    slab.NU0 = 0.35;
    run.NDES = lim::MXDES;
    for (int is = 1; is <= run.NDES; ++is) set_slab(ctx, is);

    rt::open(4, "report.txt");
    rt::open(37, "hsflex.bin", rt::Form::Unformatted, rt::Access::Direct, 1600000);
    const auto t0 = std::chrono::steady_clock::now();
    ZAPIS(ctx);
    for (int is = 1; is <= run.NDES; ++is) {
        set_slab(ctx, is);
        POLPRS(ctx, is);
    }
    rt::flush_all();
    const auto t1 = std::chrono::steady_clock::now();
    rt::close(37);
    rt::close(4);
    const double secs = std::chrono::duration<double>(t1 - t0).count();
    std::printf("half_space_field: %d x %d slabs of %d x %d nodes, %d records computed for %d pairs, %.3f s\n", kRow,
                kRow, lim::MXLNS, lim::MXLNS, slabs.IZAP, lim::MXREC, secs);
}

}  // namespace

int main() {
    TempFolder folder;  // the work files go to a fresh folder, removed at the end
    rt::set_program_name("half_space_field");
    auto ctx = std::make_unique<RunContext>(kSlabnetLimits);
    return rt::run_program([&] { body(*ctx); });
}
