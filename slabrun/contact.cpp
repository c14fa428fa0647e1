/*
 * Solves the contact of one slab at one load position by passing RESULT's load resultant and a
 * control-print hook to the shared contact_solution.
 */
#include "slabrun/contact.hpp"

#include "contact/contact.hpp"
#include "model/slab_model.hpp"
#include "slabrun/input_echo.hpp"
#include "slabrun/result_tables.hpp"

using rt::FArray;

void KONTAK(RunContext& ctx, int IPOL, int IS, const FArray<double, lim::MXUZ>& WN) {
    SlabModel& slab = ctx.slab;
    FArray<double, 3> R;
    RESULT(ctx, R);
    ContactHooks hooks;
    // The hook holds WN and ctx by reference, so it can run only while contact_solution is
    // running.
    hooks.control_print = [&ctx, &slab, IPOL, IS, &WN](const FArray<double, lim::MXEQC>& X) {
        WRINFO(ctx, IS);
        FORCE(ctx, X, slab.TCOEF, slab.TGRAD, WN, 0, IS, IPOL);
    };
    contact_solution(ctx, IS, WN, R, hooks);
}

void RESULT(RunContext& ctx, FArray<double, 3>& R) { load_resultant(ctx, R); }
