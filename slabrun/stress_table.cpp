/*
 * Writes the stress table of all load positions, one block per slab and three rows per node. Each
 * row gathers one stress component across every position from the store.
 */
#include "slabrun/stress_table.hpp"

#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "model/unit_numbers.hpp"

void STRESS_SORT(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    RunSettings& run = ctx.run;
    VehiclePass& vehicle = ctx.vehicle;
    const int npol = vehicle.NPOL;
    // Reused by every row; it holds at most MXPOL values.
    double row[lim::MXPOL];
    // The store keeps x, xy, y; the table shows x, y, xy.
    auto stresses = [&](int is, int node, int k) {
        for (int p = 1; p <= npol; ++p) row[p - 1] = vehicle.SIG(is, node, k, p);
        return rt::range(row, npol);
    };
    for (int is = 1; is <= run.NDES; ++is) {
        rt::write_fmt(unit::STRESSCYCLE, "(TR2,'DESKA =',I2)", is);
        rt::write_fmt(unit::STRESSCYCLE, "(/,TR2,'BOD C.      X     Y     SIG           ','POZICE ZATIZENI',/)");
        // Each node's coordinates appear on its x row only.
        for (int node = 1; node <= slab.IUZ; ++node) {
            rt::write_fmt(unit::STRESSCYCLE, "(TR4,I3,TR2,2F7.3,A12,10D15.6)", node, slab.XY(1, node), slab.XY(2, node),
                          "   SIG_X :  ", stresses(is, node, 1));
            // Component 3 of the store is y and component 2 is xy, which gives the table order x,
            // y, xy.
            rt::write_fmt(unit::STRESSCYCLE, "(TR23,A12,10D15.6)", "   SIG_Y :  ", stresses(is, node, 3));
            rt::write_fmt(unit::STRESSCYCLE, "(TR23,A12,10D15.6)", "   SIG_XY:  ", stresses(is, node, 2));
        }
        rt::write_list(unit::STRESSCYCLE);
    }
    // The unit is closed here, so STRESS_SORT can run only once per run.
    rt::close(unit::STRESSCYCLE);
}
