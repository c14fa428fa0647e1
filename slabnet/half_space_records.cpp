/*
 * Two half-space steps. ZAPIS has assign_half_space_records fill ISZAP, IZAP and IZAPSU, then
 * prints that table to the report unit. POLPRS connects unit::SUBG to "subg.dat" only for the
 * duration of compute_flexibility_records for one slab.
 */
#include "slabnet/half_space_records.hpp"

#include "halfspace/half_space_records.hpp"
#include "model/unit_numbers.hpp"
#include "halfspace/slab_interaction.hpp"
#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {
// Report unit, matching unit 4 in the header.
constexpr int kReport = 4;
}

void ZAPIS(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    assign_half_space_records(ctx, false);
    const int ndes = run.NDES;
    // Every ordered pair is printed, I == J included: NDES * NDES lines, then IZAP rows.
    for (int I = 1; I <= ndes; ++I)
        for (int J = 1; J <= ndes; ++J)
            rt::write_list(kReport, "I,J,ISZAP:", I, J, slabs.ISZAP(I, J, 1), slabs.ISZAP(I, J, 2),
                           slabs.ISZAP(I, J, 3));
    rt::write_list(kReport, "IZAP=", slabs.IZAP);
    for (int r = 1; r <= slabs.IZAP; ++r)
        rt::write_list(kReport, "I,IZAPSU(I,1:2):", r, slabs.IZAPSU(r, 1), slabs.IZAPSU(r, 2));
}

void POLPRS(RunContext& ctx, int IS) {
    rt::open(unit::SUBG, "subg.dat");
    compute_flexibility_records(ctx, IS);
    // Closing keeps the file.
    rt::close(unit::SUBG);
}
