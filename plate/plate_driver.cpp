/*
 * Sets up and solves one slab's plate. plate_element_stage opens "xs13", builds the integral
 * tables, turns element resultants into nodal loads when INOD is positive, optionally prints the
 * nodal forces, and ends with STIFM. prepare_plate_quietly runs that stage with printing off and
 * the trace quiet. DESKA runs the stage and then ZOSTAV.
 */
#include "plate/plate_driver.hpp"

#include "loads/circle_loads.hpp"
#include "loads/element_resultants.hpp"
#include "loads/quadrilateral_loads.hpp"
#include "mesh/plate_triangle.hpp"
#include "mesh/shape_classes.hpp"
#include "model/unit_numbers.hpp"
#include "plate/block_solver.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

void plate_element_stage(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    auto& MEXP = ctx.element.MEXP;
    rt::open(unit::XS13, "xs13", rt::Form::Unformatted, rt::Access::Direct, kXs13Recl);
    plate_integral_tables(ctx);
    if (loads.INOD > 0) NOADL(ctx, MEXP);
    if (slab.IPRINT != 0) {
        rt::write_fmt(unit::REPORT, "(/,/,TR6,'KONTROLA VYPOCTU UZLOVYCH SIL  QUZ()',/,/)");
        rt::write_fmt(unit::REPORT, "(6D15.6)", rt::range(&loads.QUZ(1), slab.IUZ));
        double sum = 0.0;
        // The sum of QUZ over all IUZ nodes is printed as their resultant, so it can be checked
        // against the applied load.
        for (int k = 1; k <= slab.IUZ; ++k) sum += loads.QUZ(k);
        rt::write_fmt(unit::REPORT, "(/,/,TR6,'VYSLEDNICE KONTROLOVANYCH UZLOVYCH SIL  =',D15.6,/)", sum);
    }
    STIFM(ctx);
}

namespace {

// Print switch off and the load trace quiet while it lives.
class QuietPreparation {
public:
    explicit QuietPreparation(RunContext& ctx) : ctx_(ctx), iprint_(ctx.slab.IPRINT) {
        ctx.slab.IPRINT = 0;
        ctx.cgeo.quiet = true;
    }
    ~QuietPreparation() {
        ctx_.slab.IPRINT = iprint_;
        ctx_.cgeo.quiet = false;
    }
    QuietPreparation(const QuietPreparation&) = delete;
    QuietPreparation& operator=(const QuietPreparation&) = delete;

private:
    RunContext& ctx_;
    int iprint_;
};

}  // namespace

void prepare_plate_quietly(RunContext& ctx) {
    // The guard resets IPRINT when the function returns or throws.
    const QuietPreparation quiet(ctx);
    // Load kind 2 is distributed by LOADN and kind 4 by LOADOB; any other kind goes straight to
    // the element stage.
    if (ctx.loads.IDRUH == 2) LOADN(ctx);
    else if (ctx.loads.IDRUH == 4) LOADOB(ctx);
    plate_element_stage(ctx);
}

void DESKA(RunContext& ctx, int IS) {
    plate_element_stage(ctx);
    ZOSTAV(ctx, IS);
}
