#include "slabrun/vehicle_file.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "input/slab_value_ranges.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"
#include "model/unit_numbers.hpp"

namespace {

constexpr const char* kVehicleFile = "vehicle file \"VEHICLE.TXT\": ";
constexpr const char* kWheelLine = "(I2,TR3,4F10.0)";
constexpr int kHeaderLines = 3;
constexpr int kLastWheelLine = kHeaderLines + lim::MXVEH;  // the lines after it are not read

using rt::str;

// Wheel values (not all 0) under blank number columns 1-2: a wheel whose number was typed
// beyond them, or left out. The format skips such a line as one of wheel number 0.
bool holds_unnumbered_wheel(const std::string& line) {
    if (line.substr(0, 2).find_first_not_of(' ') != std::string::npos) return false;
    int K = 0;
    double v[4] = {0, 0, 0, 0};
    if (!rt::read_internal(line, kWheelLine, K, v[0], v[1], v[2], v[3])) return false;
    return v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0 || v[3] != 0.0;
}

// A line the table does not read that holds a wheel: its number in columns 1-2 (k, not 0), or
// wheel values under blank number columns (k = 0).
bool holds_wheel(const std::string& line, int& k) {
    if (rt::read_internal(line, "(I2)", k) && k != 0) return true;
    k = 0;
    return holds_unnumbered_wheel(line);
}

// What a warning says of a line that holds wheel values but no wheel number.
std::string unnumbered_text(int at, const std::string& line) {
    return "line " + str(at) + " holds wheel values but no wheel number (I2, columns 1-2, blank) in the line \"" +
           rt::message_text(line) + "\"";
}

// The end of a warning about wheels lost from line `from` on: that line and the wheels on the
// lines after it (read to the end of the file), with those beyond the 20 wheel lines and those
// without a wheel number.
std::string not_read_from(int from) {
    std::string line;
    int later = 0, first = 0, beyond = 0, unnumbered = 0;
    for (int l = from + 1; rt::read_line(unit::VEHICLE, line); ++l) {
        int k = 0;
        if (!holds_wheel(line, k)) continue;
        ++later;
        if (first == 0) first = l;
        if (l > kLastWheelLine) ++beyond;
        if (k == 0) ++unnumbered;
    }
    std::string text = "line " + str(from);
    if (later == 1) text += " and 1 wheel on a later line (line " + str(first) + ")";
    if (later > 1) text += " and " + str(later) + " wheels on later lines (from line " + str(first) + ")";
    text += later == 0 ? " was not read" : " were not read";
    std::string of_them;
    if (beyond > 0 && from <= kLastWheelLine)
        of_them = str(beyond) + " of them after the " + str(lim::MXVEH) + " wheel lines, which are never read";
    if (unnumbered > 0)
        of_them += (of_them.empty() ? "" : "; ") + str(unnumbered) +
                   " of them wheel values without a wheel number in columns 1-2";
    if (!of_them.empty()) text += " (" + of_them + ")";
    return text;
}

// A line of the wheel part that cannot be read ends the table there, as the format says.
void warn_table_end(int at, const std::string& why) {
    rt::warning(std::string(kVehicleFile) + "the wheel table ends at line " + str(at) + ", " + why + "; " +
                not_read_from(at));
}

// After the 20th wheel line the file is not read: a wheel there is lost.
void warn_wheels_after_the_table() {
    std::string line;
    for (int l = kLastWheelLine + 1; rt::read_line(unit::VEHICLE, line); ++l) {
        int k = 0;
        if (!holds_wheel(line, k)) continue;
        const std::string what = k != 0 ? "line " + str(l) + " holds wheel number " + str(k) +
                                               " (I2, columns 1-2) in the line \"" + rt::message_text(line) + "\""
                                         : unnumbered_text(l, line);
        rt::warning(std::string(kVehicleFile) + "the wheel table ends at line " + str(kLastWheelLine) + ", its " +
                    str(lim::MXVEH) + "th wheel line; " + what + "; " + not_read_from(l));
        return;
    }
}

// A wheel number typed beyond columns 1-2 leaves them blank: the line is skipped as one of
// wheel number 0, though it holds a wheel.
void warn_unnumbered(int at, const std::string& line) {
    if (!holds_unnumbered_wheel(line)) return;
    rt::warning(std::string(kVehicleFile) + unnumbered_text(at, line) +
                "; it is skipped as a line of wheel number 0 (a wheel needs its number in columns 1-2)");
}

// A wheel of radius or pressure 0 (a blank field, a line of a wheel number alone, a value typed
// across a column boundary) loads nothing wherever it stands; one of negative pressure pulls the
// slab up. Either is read as written.
void warn_wheel_force(RunContext& ctx, int i, const std::string& line) {
    const double r = ctx.vehicle.VEH(i, 3), q = ctx.vehicle.VEH(i, 4);
    std::string what;
    if (r == 0.0 && q == 0.0) what = "radius 0 (F10.0, columns 26-35) and pressure 0 (F10.0, columns 36-45)";
    else if (r == 0.0) what = "radius 0 (F10.0, columns 26-35)";
    else if (q == 0.0) what = "pressure 0 (F10.0, columns 36-45)";
    if (!what.empty()) {
        rt::warning(std::string(kVehicleFile) + wheel_text(ctx, i) + " has " + what + " in the line \"" +
                    rt::message_text(line) + "\": it loads nothing wherever it stands");
        return;
    }
    if (q < 0.0)
        rt::warning(std::string(kVehicleFile) + wheel_text(ctx, i) + " has the negative pressure " +
                    rt::message_number(q) + " (F10.0, columns 36-45) in the line \"" + rt::message_text(line) +
                    "\": it pulls the slab up wherever it stands");
}

// The header lines are never read as wheels: one that reads as a wheel line with a radius given
// with a decimal point is most likely a wheel below a header a line short.
void warn_wheel_in_header(int at, const std::string& line) {
    int K = 0;
    double v[4] = {0, 0, 0, 0};
    if (!rt::read_internal(line, kWheelLine, K, v[0], v[1], v[2], v[3]) || K == 0 || !(v[2] > 0.0)) return;
    if (line.size() <= 5 || line.find('.', 5) == std::string::npos) return;
    rt::warning(std::string(kVehicleFile) + "header line " + str(at) + " reads as a wheel line (wheel number " + str(K) +
                ") in the line \"" + rt::message_text(line) + "\"; the first " + str(kHeaderLines) +
                " lines are header lines and are never read as wheels (is a header line missing?)");
}

// Coordinate c = p + d of a wheel centre against the slab's span [a, b]: a centre that misses
// an edge only by the rounding of the sum (a few units in the last place of the largest of p,
// d and the span's ends) lies on that edge and is put there, so that it loads the slab as one
// given exactly on the edge.
double onto_edge(double p, double d, double a, double b) {
    const double c = p + d;
    const double tol = 4.0 * DBL_EPSILON * std::max({std::fabs(p), std::fabs(d), std::fabs(a), std::fabs(b)});
    if (std::fabs(c - a) <= tol) return a;
    if (std::fabs(c - b) <= tol) return b;
    return c;
}

}  // namespace

void VEHICLE(RunContext& ctx) {
    VehiclePass& vehicle = ctx.vehicle;
    vehicle.NVEH = 0;
    rt::open(unit::VEHICLE, "VEHICLE.TXT");
    std::string header;
    for (int l = 1; l <= kHeaderLines; ++l) {
        rt::read_fmt(unit::VEHICLE, "(A)", header);
        warn_wheel_in_header(l, header);
    }
    for (int l = kHeaderLines + 1; l <= kLastWheelLine; ++l) {
        std::string line;
        if (!rt::read_line(unit::VEHICLE, line)) return;
        int K = 0;
        double v[4] = {0, 0, 0, 0};
        std::string why;
        if (!rt::read_internal_targets(line, kWheelLine, rt::make_targets(K, v[0], v[1], v[2], v[3]), &why)) {
            warn_table_end(l, why);
            return;
        }
        if (K == 0) {
            warn_unnumbered(l, line);
            continue;
        }
        // A wheel's values read once more, now naming the file and line to warn of a field
        // with blanks between its characters; the values are the same.
        rt::read_internal_targets(line, kWheelLine, rt::make_targets(K, v[0], v[1], v[2], v[3]), nullptr,
                                  unit::VEHICLE);
        ++vehicle.NVEH;
        for (int j = 1; j <= 4; ++j) vehicle.VEH(vehicle.NVEH, j) = v[j - 1];
        vehicle.wheel_line(vehicle.NVEH) = l;
        // Every wheel read is checked, whether or not it ever stands on the slab.
        check_circle_values(kVehicleFile, wheel_text(ctx, vehicle.NVEH), "x offset", "y offset", v[0], v[1], v[2],
                            v[3]);
        warn_wheel_force(ctx, vehicle.NVEH, line);
    }
    warn_wheels_after_the_table();
}

std::string wheel_text(const RunContext& ctx, int i) {
    return "wheel " + str(i) + " (line " + str(ctx.vehicle.wheel_line(i)) + ")";
}

bool wheel_centre(RunContext& ctx, int IS, int IPOL, int i, double& x, double& y) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    VehiclePass& vehicle = ctx.vehicle;
    const double x0 = slabs.XY0(IS, 1), y0 = slabs.XY0(IS, 2);
    x = onto_edge(vehicle.POS(IPOL, 1), vehicle.VEH(i, 1), x0, x0 + slab.LX);
    y = onto_edge(vehicle.POS(IPOL, 2), vehicle.VEH(i, 2), y0, y0 + slab.LY);
    return x >= x0 && x <= x0 + slab.LX && y >= y0 && y <= y0 + slab.LY;
}

bool wheel_on_slab(RunContext& ctx, int IS, int IPOL, int i) {
    double x = 0, y = 0;
    return wheel_centre(ctx, IS, IPOL, i, x, y);
}

double wheel_off_slab(RunContext& ctx, int IS, int IPOL, int i, double& nx, double& ny) {
    const double x0 = ctx.slabs.XY0(IS, 1), y0 = ctx.slabs.XY0(IS, 2);
    double x = 0, y = 0;
    wheel_centre(ctx, IS, IPOL, i, x, y);
    nx = std::clamp(x, x0, x0 + ctx.slab.LX);
    ny = std::clamp(y, y0, y0 + ctx.slab.LY);
    return std::hypot(x - nx, y - ny);
}

bool disc_reaches_onto_slab(RunContext& ctx, int IS, int IPOL, int i, double& off, double& nx, double& ny) {
    const SlabModel& slab = ctx.slab;
    const VehiclePass& vehicle = ctx.vehicle;
    const double x0 = ctx.slabs.XY0(IS, 1), y0 = ctx.slabs.XY0(IS, 2), r = vehicle.VEH(i, 3);
    off = wheel_off_slab(ctx, IS, IPOL, i, nx, ny);
    // A disc that only touches an edge from outside misses r by the rounding of position plus
    // offset: the allowance of onto_edge, over both coordinates and the radius.
    const double tol = 4.0 * DBL_EPSILON *
                       std::max({std::fabs(vehicle.POS(IPOL, 1)), std::fabs(vehicle.VEH(i, 1)),
                                 std::fabs(vehicle.POS(IPOL, 2)), std::fabs(vehicle.VEH(i, 2)), std::fabs(x0),
                                 std::fabs(x0 + slab.LX), std::fabs(y0), std::fabs(y0 + slab.LY), std::fabs(r)});
    return off < r - tol;
}

bool self_weight_label(const RunContext& ctx, int IPOL) { return ctx.vehicle.POS(IPOL, 1) < -1.0; }

void XSUB_LOAD(RunContext& ctx, int IS, int IPOL) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    VehiclePass& vehicle = ctx.vehicle;
    int n = 0;
    if (loads.IDRUH <= 10) {
        for (int i = 1; i <= vehicle.NVEH; ++i) {
            double x = 0, y = 0;
            if (!wheel_centre(ctx, IS, IPOL, i, x, y)) continue;
            // The run's input checks keep one circle free for the self-weight.
            if (n + 1 >= lim::MXKR)
                rt::bad_input("\"VEHICLE.TXT\": more than " + str(lim::MXKR - 1) +
                              " wheels stand on the slab at load position " + str(IPOL));
            ++n;
            loads.CIRC(1, n) = x;
            loads.CIRC(2, n) = y;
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
