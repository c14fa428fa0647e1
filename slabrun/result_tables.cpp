/*
 * Writes the results of one slab at one load position. FORCE writes headings, computes node
 * values, stores each node's stresses 6M/H^2 in the vehicle's stress store and writes node rows to
 * two units. It then writes the extreme moments and extreme stresses. The subgrade header appears
 * only at position 1 and the position lines only for slab 1, so the files depend on the order of
 * slabs and positions.
 */
#include "slabrun/result_tables.hpp"

#include <cassert>

#include "contact/result_tables.hpp"
#include "model/slab_model.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "slabrun/fatigue_law.hpp"
#include "slabrun/vehicle_file.hpp"
#include "model/unit_numbers.hpp"

namespace {

// The position line of units 45 and 46, after two empty lines.
void position_line(RunContext& ctx, int out, int IPOL) {
    VehiclePass& vehicle = ctx.vehicle;
    rt::write_list(out);
    rt::write_list(out);
    // A self-weight label replaces the vehicle coordinates with a note that the position carries
    // only the slab's weight.
    if (!self_weight_label(ctx, IPOL))
        rt::write_fmt(out, "(' POZICE ZATIZENI =  ',I2,',  X_VOZ =',F7.3,', Y_VOZ =',F7.3)", IPOL,
                      vehicle.POS(IPOL, 1), vehicle.POS(IPOL, 2));
    else
        rt::write_fmt(out, "(' POZICE ZATIZENI =  ',I2,',  POUZE VLASTNI TIZE DESKY')", IPOL);
}

// The stress extremes of slab IS (f = 6/H^2 times the extreme moments) with the allowed passes of
// the largest x and y stresses.
void stress_extremes(RunContext& ctx, int IS, double f) {
    auto& EXT = ctx.contact.EXT;
    rt::write_fmt(unit::STRESSMAX, "(/,/,TR6,'EXTREMNI HODNOTY NAPETI DESKY c. ',I2,/)", IS);
    static const char* const heads[3] = {
        "(/,TR6,'NAPETI SIGx       SOUR x      SOUR y          N_c',/)",
        "(/,TR6,'NAPETI SIGxy      SOUR x      SOUR y',/)",
        "(/,TR6,'NAPETI SIGy       SOUR x      SOUR y          N_c',/)",
    };
    for (int c = 1; c <= 3; ++c) {
        rt::write_fmt(unit::STRESSMAX, heads[c - 1]);
        rt::write_fmt(unit::STRESSMAX, "(TR3,D15.6,TR3,F9.4,TR3,F9.4)", f * EXT(c, 1, 1), EXT(c, 1, 2), EXT(c, 1, 3));
        // The shear component prints both extreme rows and has no pass count, because the fatigue
        // law is applied only to the x and y stresses.
        if (c == 2) {
            rt::write_fmt(unit::STRESSMAX, "(TR3,D15.6,TR3,F9.4,TR3,F9.4)", f * EXT(c, 2, 1), EXT(c, 2, 2), EXT(c, 2, 3));
            continue;
        }
        int N_C = 0;
        // The second extreme row goes to the fatigue law; with f*EXT = 0.5*FCT the exponent is
        // 16.61 - 8.805 = 7.805, which gives about 6.4e7 passes.
        PREJEZDY(f * EXT(c, 2, 1), ctx.vehicle.FCT, N_C);
        rt::write_fmt(unit::STRESSMAX, "(TR3,D15.6,TR3,F9.4,TR3,F9.4,TR3,I10)", f * EXT(c, 2, 1), EXT(c, 2, 2),
                      EXT(c, 2, 3), N_C);
    }
}

}  // namespace

void FORCE(RunContext& ctx, const rt::FArray<double, lim::MXEQC>& PSOL, double TCOEF, double TGRAD,
           const rt::FArray<double, lim::MXUZ>& WN, int IFIN, int IS, int IPOL) {
    SlabModel& slab = ctx.slab;
    VehiclePass& vehicle = ctx.vehicle;
    auto& VNODE = ctx.contact.VNODE;
    // IPOL indexes the stress store, which holds MXPOL positions.
    assert(IPOL >= 1 && IPOL <= lim::MXPOL);
    if (IPOL == 1) {
        rt::write_fmt(unit::STRESSMAX, "(/,/,'  MODUL PODLOZI =',F8.2,' MPa')", slab.E0);
        rt::write_fmt(unit::STRESSMAX, "(/,'  TEPLOTNI ROZDIL =',F6.2)", TGRAD);
    }
    if (IS == 1) {
        rt::write_fmt(unit::NODETABLES, "(' POZICE ZATIZENI =  ',I2)", IPOL);
        position_line(ctx, unit::MOMENTMAX, IPOL);
        position_line(ctx, unit::STRESSMAX, IPOL);
    }
    rt::write_fmt(unit::NODETABLES, "(' DESKA           =  ',I2)", IS);

    write_table_heading(IS, IFIN);
    node_values(ctx, PSOL, TCOEF, TGRAD, IS, 0);
    // f turns a moment per unit width into a bending stress; with H = 0.2, f = 6/0.04 = 150.
    const double f = 6.0 / (slab.H * slab.H);
    for (int m = 1; m <= slab.IUZ; ++m) {
        // Rows 4 to 6 of VNODE for each node become the three stresses in SIG and replace any
        // earlier values for this slab and position.
        for (int k = 1; k <= 3; ++k) vehicle.SIG(IS, m, k, IPOL) = f * VNODE(3 + k, m);
        write_node_row(ctx, unit::REPORT, m, PSOL, WN, IFIN);
        write_node_row(ctx, unit::NODETABLES, m, PSOL, WN, IFIN);
    }
    extreme_moments(ctx);
    write_extreme_moments(ctx, unit::REPORT, IS);
    write_extreme_moments(ctx, unit::MOMENTMAX, IS);
    stress_extremes(ctx, IS, f);
}
