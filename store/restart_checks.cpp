#include "store/restart_checks.hpp"


#include <memory>
#include <string>

#include "input/input_source.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "plate/block_solver.hpp"
#include "plate/plate_driver.hpp"
#include "runtime/failure.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"
#include "store/kept_file_refusal.hpp"
#include "store/slab_difference.hpp"
#include "store/slab_store.hpp"

namespace {

using rt::str;

using rt::quoted;

[[noreturn]] void contact_inputs_refused(RunContext& ctx, int is, const std::string& at, const std::string& what) {
    RunSettings& run = ctx.run;
    refuse_kept_file(is, "the contact solution in " + quoted(run.FN50) + " (record " + str(is) + ") that the third restart flag takes",
                     "was solved under the slab model stored with it in " + quoted(run.FN40) + " (record " + str(is) +
                         "), and the slab data file " + quoted(ctx.slabs.fndata(is)) + at +
                         (at.empty() ? " differs" : " differ") + " from that",
                     what, "the third restart flag 0 solves the contact with the values of the slab data file");
}

// With the third restart flag and the plate solved anew (DESKA): the slab data file just read
// against the stored model kept with the contact solution: the plate and curling before the
// solution, the free edges and the loads as the solution makes and distributes them after it, on
// the same mesh. Without that model nothing tells what the contact solution was solved under (a
// slab with joints is checked for tension alone), so the restart is refused. The working model
// stays the slab data file's.
void solve_under_stored_contact(RunContext& ctx, int is, const std::string& at) {
    const long long records = rt::direct_record_count(unit::SLABSAVE);
    if (records < is) {
        RunSettings& run = ctx.run;
        rt::bad_input("slab " + str(is) + ": the contact solution in " + quoted(run.FN50) + " (record " + str(is) +
                      ") that the third restart flag takes is checked against the slab model stored with it in " +
                      quoted(run.FN40) + " (record " + str(is) + "), and " + quoted(run.FN40) + " " +
                      records_held(records) + "; the third restart flag 0 solves the contact anew");
    }
    auto read = std::make_unique<ModelAsRead>();
    read->slab = ctx.slab;
    read->loads = ctx.loads;
    SAVDAT(ctx, is, 1);
    auto stored = std::make_unique<ModelAsRead>();
    stored->slab = ctx.slab;
    stored->loads = ctx.loads;
    ctx.slab = read->slab;
    ctx.loads = read->loads;
    const std::string what = slab_difference(stored->slab, ctx.slab, kCompareGrid | kComparePlate | kCompareCurling);
    if (!what.empty()) contact_inputs_refused(ctx, is, at, what);
    naming_slab_data_file(ctx, is, [&ctx, is] { DESKA(ctx, is); });
    // The free edges (IOKR) the contact solution was solved with, node by node.
    const std::string edges = slab_difference(stored->slab, ctx.slab, kCompareFreeEdges);
    if (!edges.empty()) contact_inputs_refused(ctx, is, at, edges);
    // A load count beyond the tables is the stored model's fault, which the contact check finds.
    if (!load_count_fits(stored->loads)) return;
    read->loads = ctx.loads;
    ctx.loads = stored->loads;
    const std::string loads = loads_difference(ctx, *read);
    ctx.loads = read->loads;
    if (!loads.empty()) contact_inputs_refused(ctx, is, at, "the loads differ: " + loads);
}

}  // namespace

void solve_or_restore_plate(RunContext& ctx, int IS, const std::string& at) {
    SlabModel& slab = ctx.slab;
    const bool stored_contact = ctx.slabs.IREA(IS, 3) != 0;
    if (ctx.slabs.IREA(IS, 1) == 0) {
        if (stored_contact) solve_under_stored_contact(ctx, IS, at);
        else naming_slab_data_file(ctx, IS, [&ctx, IS] { DESKA(ctx, IS); });
        return;
    }
    const double tcoef = slab.TCOEF, tgrad = slab.TGRAD;
    try {
        auto read = std::make_unique<ModelAsRead>();
        keep_model_as_read(ctx, IS, *read);
        SAVDAT(ctx, IS, 1);
        check_restored_model(ctx, IS, *read);
        check_restored_loads(ctx, IS, *read, at);
        check_plate_files(ctx, IS);
        // The model and loads agree; the temperature values that a restart takes from the slab
        // data file must be those the stored contact solution was solved under.
        if (stored_contact) {
            const std::string what = slab_difference(slab, read->slab, kCompareCurling);
            if (!what.empty()) contact_inputs_refused(ctx, IS, at, what);
        }
    } catch (const rt::Failure&) {
        // The class matrices were made for the check alone.
        rt::close_delete(unit::XS13);
        throw;
    }
    rt::close_delete(unit::XS13);
    slab.TCOEF = tcoef;
    slab.TGRAD = tgrad;
}
