#include "slabrun/slab_data_file.hpp"

#include <cstdio>
#include <string>

#include "input/slab_data_file.hpp"
#include "input/slab_value_ranges.hpp"
#include "loads/circle_loads.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/limits.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "model/unit_numbers.hpp"
#include "slabrun/vehicle_file.hpp"

namespace {

std::string str(int v) { return std::to_string(v); }

void log(const char* text) { rt::write_list(unit::RUNLOG, text); }

// Records 1 to 6 (with 4a) and the grid division, checked.
void read_slab_records(RunContext& ctx, int IS) {
    SlabModel& slab = ctx.slab;
    VehiclePass& vehicle = ctx.vehicle;
    clear_slab_switches(ctx);

    int unused = 0;
    rt::read_fmt(unit::SLABDATA, "(2F10.0)", slab.LX, slab.LY);
    rt::read_fmt(unit::SLABDATA, "(3F10.0)", slab.H, slab.E, slab.NU);
    rt::read_fmt(unit::SLABDATA, "(F10.0)", slab.TCOEF);
    rt::read_fmt(unit::SLABDATA, "(2F10.0)", slab.E0, slab.NU0);
    rt::read_fmt(unit::SLABDATA, "(2F10.0)", vehicle.GAMMA, vehicle.FCT);
    rt::read_fmt(unit::SLABDATA, "(6I5)", slab.INEROV, slab.IOKR, slab.IPRINT, slab.IRES, unused);
    rt::read_fmt(unit::SLABDATA, "(2I5)", slab.NX, slab.NY);
    if (vehicle.FCT < 1.0e-4) vehicle.FCT = 4.0;
    check_slab_values(ctx, IS);
    check_value_ranges(ctx, IS);
    if (slab.INEROV != 0) read_relative_division(ctx, IS);
}

}  // namespace

std::string position_text(RunContext& ctx, int p) {
    VehiclePass& vehicle = ctx.vehicle;
    char xy[64];
    std::snprintf(xy, sizeof xy, " (x = %.10g, y = %.10g)", vehicle.POS(p, 1), vehicle.POS(p, 2));
    return "load position " + str(p) + xy;
}

void INREAD(RunContext& ctx, int IS, int IPOL) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    SlabTables& slabs = ctx.slabs;
    read_slab_records(ctx, IS);
    convert_star_offsets(ctx);
    TRIG(ctx);
    log("PRED okraj");
    if (slab.IOKR > 0) OKRAJ(ctx);

    rt::read_fmt(unit::SLABDATA, "(2I5)", loads.IDRUH, loads.INOD);
    log("PRED xsub_load");
    XSUB_LOAD(ctx, IS, IPOL);
    log("ZA xsub_load");
    rt::read_fmt(unit::SLABDATA, "(F10.0)", slab.TGRAD);
    rt::read_fmt(unit::SLABDATA, "(3I5)", slabs.IREA(IS, 1), slabs.IREA(IS, 2), slabs.IREA(IS, 3));
    log("ZA READ IREA");

    keep_slab_grid(ctx, IS);
    log("ZA 70");

    // A restored plate solution brings the distributed loads of the earlier run.
    if (slabs.IREA(IS, 1) == 0) {
        log("FOR IDRUH=2");
        if (loads.IDRUH == 2) LOADN(ctx);
        log("FOR IDRUH=4");
    }
}

void check_run_input(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    VehiclePass& vehicle = ctx.vehicle;
    const int IS = 1;
    rt::open(unit::SLABDATA, slabs.fndata(IS));
    read_slab_records(ctx, IS);
    convert_star_offsets(ctx);
    TRIG(ctx);
    int idruh = 0, inod = 0;
    rt::read_fmt(unit::SLABDATA, "(2I5)", idruh, inod);
    double tgrad = 0.0;
    rt::read_fmt(unit::SLABDATA, "(F10.0)", tgrad);
    int irea[3] = {0, 0, 0};
    rt::read_fmt(unit::SLABDATA, "(3I5)", irea[0], irea[1], irea[2]);

    if (idruh == 4)
        reject_slab_data(IS, "IDRUH = 4: quadrilateral loads cannot be described in slabrun's slab data file; "
                             "the wheels and the self-weight need load kind 2");
    if (idruh != 2)
        reject_slab_data(IS, "IDRUH = " + str(idruh) +
                                 ": the wheel and self-weight circles reach the plate only with load kind 2");
    if (vehicle.NPOL > 1 && (irea[0] != 0 || irea[2] != 0))
        reject_slab_data(IS, "IREA = " + str(irea[0]) + " " + str(irea[1]) + " " + str(irea[2]) + " with NPOL = " +
                                 str(vehicle.NPOL) + " positions: a restored plate solution (first flag) or contact "
                                 "solution (third flag) belongs to one position, so these flags need NPOL = 1");
    if (!(vehicle.GAMMA >= 0.0))
        reject_slab_data(IS, "GAMMA = " + std::to_string(vehicle.GAMMA) +
                                 ", the specific weight of the slab must be 0 or above");
    // A position needs a load to press the slab onto the half-space: the self-weight or a wheel
    // with a positive force, whatever makes the others zero.
    const double self_weight = vehicle.GAMMA * slab.H * slab.LX * slab.LY;
    char gamma[48];
    std::snprintf(gamma, sizeof gamma, "GAMMA = %.10g", vehicle.GAMMA);
    for (int p = 1; p <= vehicle.NPOL; ++p) {
        bool loaded = self_weight > 0.0;
        for (int i = 1; i <= vehicle.NVEH && !loaded; ++i)
            loaded = wheel_on_slab(ctx, IS, p, i) && circle_force(vehicle.VEH(i, 3), vehicle.VEH(i, 4)) > 0.0;
        if (!loaded)
            reject_slab_data(IS, std::string(gamma) + " gives no self-weight and no wheel with a positive "
                                 "force (pi*r^2*q) stands on the slab at " + position_text(ctx, p) +
                                 ": that position carries no load, so the slab has no contact solution");
    }
    rt::close(unit::SLABDATA);

    for (int p = 1; p <= vehicle.NPOL; ++p) {
        int n = 0;
        for (int i = 1; i <= vehicle.NVEH; ++i) n += wheel_on_slab(ctx, IS, p, i) ? 1 : 0;
        if (n > lim::MXKR - 1)
            rt::bad_input("\"VEHICLE.TXT\": " + str(n) + " wheel centres lie on the slab at " + position_text(ctx, p) +
                          ", more than the " + str(lim::MXKR - 1) +
                          " wheels the load table holds beside the self-weight circle");
    }
}
