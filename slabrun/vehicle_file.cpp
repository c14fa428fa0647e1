#include "slabrun/vehicle_file.hpp"

#include <cmath>
#include <string>

#include "input/slab_value_ranges.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "model/unit_numbers.hpp"

namespace {

constexpr const char* kVehicleFile = "vehicle file \"VEHICLE.TXT\": ";

// The wheel table ended at an unreadable line (line `at` of the file); the lines after it up to
// the last wheel line are read only to tell the user of any wheel they hold that was dropped.
void note_dropped_wheels(int at, int last, const std::string& why) {
    std::string line;
    int dropped = 0, first = 0;
    for (int l = at + 1; l <= last && rt::read_line(unit::VEHICLE, line); ++l) {
        int k = 0;
        if (rt::read_internal(line, "(I2)", k) && k != 0) {
            ++dropped;
            if (first == 0) first = l;
        }
    }
    if (dropped == 0) return;
    rt::warning(std::string(kVehicleFile) + "the wheel table ends at line " + std::to_string(at) + ", " + why + "; " +
                std::to_string(dropped) +
                (dropped == 1 ? " wheel on a later line (line " : " wheels on later lines (from line ") +
                std::to_string(first) + (dropped == 1 ? ") was not read" : ") were not read"));
}

}  // namespace

void VEHICLE(RunContext& ctx) {
    VehiclePass& vehicle = ctx.vehicle;
    vehicle.NVEH = 0;
    rt::open(unit::VEHICLE, "VEHICLE.TXT");
    std::string header;
    constexpr int kHeaderLines = 3;
    for (int l = 1; l <= kHeaderLines; ++l) rt::read_fmt(unit::VEHICLE, "(A)", header);
    for (int l = 1; l <= lim::MXVEH; ++l) {
        int K = 0;
        double v[4] = {0, 0, 0, 0};
        std::string why;
        const rt::ReadStatus st = rt::read_fmt_status_targets(unit::VEHICLE, "(I2,TR3,4F10.0)",
                                                              rt::make_targets(K, v[0], v[1], v[2], v[3]), &why);
        if (st == rt::ReadStatus::Error) note_dropped_wheels(kHeaderLines + l, kHeaderLines + lim::MXVEH, why);
        if (st != rt::ReadStatus::Ok) break;
        if (K == 0) continue;
        ++vehicle.NVEH;
        for (int j = 1; j <= 4; ++j) vehicle.VEH(vehicle.NVEH, j) = v[j - 1];
        // Every wheel read is checked, whether or not it ever stands on the slab.
        check_circle_values(kVehicleFile, "wheel " + std::to_string(vehicle.NVEH) + " (line " +
                                              std::to_string(kHeaderLines + l) + ")",
                            "x offset", "y offset", v[0], v[1], v[2], v[3]);
    }
}

bool wheel_on_slab(RunContext& ctx, int IS, int IPOL, int i) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    VehiclePass& vehicle = ctx.vehicle;
    const double x0 = slabs.XY0(IS, 1), y0 = slabs.XY0(IS, 2);
    const double x = vehicle.POS(IPOL, 1) + vehicle.VEH(i, 1);
    const double y = vehicle.POS(IPOL, 2) + vehicle.VEH(i, 2);
    return x >= x0 && x <= x0 + slab.LX && y >= y0 && y <= y0 + slab.LY;
}

void XSUB_LOAD(RunContext& ctx, int IS, int IPOL) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    VehiclePass& vehicle = ctx.vehicle;
    int n = 0;
    if (loads.IDRUH <= 10) {
        for (int i = 1; i <= vehicle.NVEH; ++i) {
            if (!wheel_on_slab(ctx, IS, IPOL, i)) continue;
            // The run's input checks keep one circle free for the self-weight.
            if (n + 1 >= lim::MXKR)
                rt::bad_input("\"VEHICLE.TXT\": more than " + std::to_string(lim::MXKR - 1) +
                              " wheels stand on the slab at load position " + std::to_string(IPOL));
            ++n;
            loads.CIRC(1, n) = vehicle.POS(IPOL, 1) + vehicle.VEH(i, 1);
            loads.CIRC(2, n) = vehicle.POS(IPOL, 2) + vehicle.VEH(i, 2);
            loads.CIRC(3, n) = vehicle.VEH(i, 3);
            loads.CIRC(4, n) = vehicle.VEH(i, 4);
        }
    }
    ++n;
    loads.CIRC(1, n) = 0.5 * slab.LX;
    loads.CIRC(2, n) = 0.5 * slab.LY;
    loads.CIRC(3, n) = std::sqrt(slab.LX * slab.LX + slab.LY * slab.LY);
    loads.CIRC(4, n) = vehicle.GAMMA * slab.H;
    loads.NLOAD = n;
}
