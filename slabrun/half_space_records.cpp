/*
 * Binds slabrun's half-space steps to the shared routines: record assignment, and a flexibility
 * computation whose trace file subg.dat exists only during the call.
 */
#include "slabrun/half_space_records.hpp"

#include "halfspace/half_space_records.hpp"
#include "model/unit_numbers.hpp"
#include "halfspace/slab_interaction.hpp"
#include "runtime/units.hpp"

void ZAPIS(RunContext& ctx) { assign_half_space_records(ctx, true); }

void POLPRS(RunContext& ctx, int IS) {
    rt::open(unit::SUBG, "subg.dat");
    compute_flexibility_records(ctx, IS);
    rt::close_delete(unit::SUBG);
}
