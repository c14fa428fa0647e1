/*
 * Both helpers branch on a restart flag of slab IS in IREA: nonzero means the kept result is
 * checked, zero means it is computed or solved. In either case the flag ends at 1.
 */
#include "store/kept_phases.hpp"

#include "model/slab_tables.hpp"
#include "store/restart_checks.hpp"
#include "store/stored_half_space.hpp"
#include "store/stored_contact.hpp"

bool take_or_compute_half_space(RunContext& ctx, int IS, const std::function<void()>& compute) {
    const bool kept = ctx.slabs.IREA(IS, 2) != 0;
    if (kept) check_stored_half_space(ctx, IS);
    else compute();
    ctx.slabs.IREA(IS, 2) = 1;
    return kept;
}

void take_or_solve_contact(RunContext& ctx, int IS, const std::function<void()>& solve,
                           const std::function<void()>& take) {
    if (ctx.slabs.IREA(IS, 3) == 0) {
        solve();
    } else {
        check_stored_contact(ctx, IS);
        // TAKE runs only after the check, and an empty TAKE is skipped.
        if (take) take();
    }
    ctx.slabs.IREA(IS, 3) = 1;
}
