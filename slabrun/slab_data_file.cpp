#include "slabrun/slab_data_file.hpp"

#include <cmath>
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
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"
#include "model/unit_numbers.hpp"
#include "slabrun/vehicle_file.hpp"

namespace {

using rt::str;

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

std::string num(double v) { return rt::message_number(v); }

}  // namespace

std::string position_text(RunContext& ctx, int p) {
    const VehiclePass& vehicle = ctx.vehicle;
    return "load position " + str(p) + " (x = " + num(vehicle.POS(p, 1)) + ", y = " + num(vehicle.POS(p, 2)) + ")";
}

namespace {

// The wheels whose centres lie on slab IS at position p.
int wheels_on_slab(RunContext& ctx, int IS, int p) {
    int n = 0;
    for (int i = 1; i <= ctx.vehicle.NVEH; ++i) n += wheel_on_slab(ctx, IS, p, i) ? 1 : 0;
    return n;
}

// Where a wheel centre off the slab lies beyond it: the edge or corner of the nearest slab
// point (nx, ny) to the centre (x, y).
std::string beyond_text(double x, double y, double nx, double ny) {
    if (x != nx && y != ny) return "beyond the slab's corner (x = " + num(nx) + ", y = " + num(ny) + ")";
    return x != nx ? "beyond the slab's edge x = " + num(nx) : "beyond the slab's edge y = " + num(ny);
}

// What a position carries that its label or the wheels' discs do not tell, once each: a vehicle
// file without a wheel (every position carries the self-weight alone); per position, a label of
// self-weight alone (x below -1) with a wheel centre on the slab, a label of a vehicle position
// with no wheel centre on the slab, and a wheel of a vehicle position whose centre lies off the
// slab while its disc reaches onto it (only the centre decides, so the wheel is not carried).
void warn_position_loads(RunContext& ctx, int IS) {
    VehiclePass& vehicle = ctx.vehicle;
    const std::string control = "control file \"" + rt::file_name(unit::CONTROL) + "\": ";
    int vehicle_positions = 0;
    for (int p = 1; p <= vehicle.NPOL; ++p) vehicle_positions += self_weight_label(ctx, p) ? 0 : 1;
    if (vehicle.NVEH == 0) {
        if (vehicle_positions > 0)
            rt::warning("vehicle file \"VEHICLE.TXT\": no wheel was read, so every load position carries the "
                        "slab's self-weight alone (" + str(vehicle_positions) + " of the " + str(vehicle.NPOL) +
                        " positions are labelled as vehicle positions, x -1 or above)");
        return;
    }
    for (int p = 1; p <= vehicle.NPOL; ++p) {
        const bool alone = self_weight_label(ctx, p);
        if (!alone && wheels_on_slab(ctx, IS, p) == 0)
            rt::warning(control + position_text(ctx, p) + " is labelled as a vehicle position (x -1 or above), but "
                        "no wheel centre of \"VEHICLE.TXT\" lies on the slab there: its results are those of the "
                        "slab's self-weight alone");
        for (int i = 1; i <= vehicle.NVEH; ++i) {
            double x = 0, y = 0;
            const bool stands = wheel_centre(ctx, IS, p, i, x, y);
            const std::string centre = " (centre x = " + num(x) + ", y = " + num(y) + ")";
            if (alone && stands)
                rt::warning(control + position_text(ctx, p) + " is labelled as one with the slab's self-weight alone "
                            "(x below -1), but " + wheel_text(ctx, i) + " of \"VEHICLE.TXT\"" + centre +
                            " stands on the slab there: its results carry that wheel and the self-weight");
            if (alone || stands || vehicle.VEH(i, 4) == 0.0) continue;
            double off = 0, nx = 0, ny = 0;
            if (!disc_reaches_onto_slab(ctx, IS, p, i, off, nx, ny)) continue;
            rt::warning(control + position_text(ctx, p) + ": " + wheel_text(ctx, i) + " of \"VEHICLE.TXT\"" + centre +
                        " lies " + num(off) + " " + beyond_text(x, y, nx, ny) + ", while its disc (radius " +
                        num(vehicle.VEH(i, 3)) + ") reaches onto the slab: only a wheel whose centre lies on the slab "
                        "is carried, so this one is not");
        }
    }
}

}  // namespace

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
        reject_slab_data(IS, "GAMMA = " + num(vehicle.GAMMA) +
                                 ", the specific weight of the slab must be 0 or above");
    // The self-weight is a circle like the wheels: its value and the force of the circle that
    // carries it (radius the slab's diagonal, pressure GAMMA*H) keep their squares finite.
    require_bounded(IS, "GAMMA", vehicle.GAMMA);
    require_bounded(IS, "the self-weight circle (r = sqrt(LX^2+LY^2), q = GAMMA*H), its force pi*r^2*q",
                    circle_force(std::sqrt(slab.LX * slab.LX + slab.LY * slab.LY), vehicle.GAMMA * slab.H));
    // A position needs a load to press the slab onto the half-space: the self-weight or a wheel
    // with a positive force, whatever makes the others zero.
    const double self_weight = vehicle.GAMMA * slab.H * slab.LX * slab.LY;
    const std::string gamma = "GAMMA = " + num(vehicle.GAMMA);
    for (int p = 1; p <= vehicle.NPOL; ++p) {
        bool loaded = self_weight > 0.0;
        for (int i = 1; i <= vehicle.NVEH && !loaded; ++i)
            loaded = wheel_on_slab(ctx, IS, p, i) && circle_force(vehicle.VEH(i, 3), vehicle.VEH(i, 4)) > 0.0;
        if (!loaded)
            reject_slab_data(IS, gamma + " gives no self-weight and no wheel with a positive "
                                 "force (pi*r^2*q) stands on the slab at " + position_text(ctx, p) +
                                 ": that position carries no load, so the slab has no contact solution");
    }
    rt::close(unit::SLABDATA);

    for (int p = 1; p <= vehicle.NPOL; ++p) {
        const int n = wheels_on_slab(ctx, IS, p);
        if (n > lim::MXKR - 1)
            rt::bad_input("\"VEHICLE.TXT\": " + str(n) + " wheel centres lie on the slab at " + position_text(ctx, p) +
                          ", more than the " + str(lim::MXKR - 1) +
                          " wheels the load table holds beside the self-weight circle");
    }

    warn_position_loads(ctx, IS);
}
