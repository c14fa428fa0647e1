/*
 * Checks that the slab and load values keep the intermediate products of the computation within
 * double range. A scale must have a square that is finite and normal, so zero, underflowing and
 * overflowing values are refused; other values only need a finite square, so zero passes.
 * check_value_ranges covers dimensions and materials, and check_load_values covers the load form
 * selected by IDRUH.
 */
#include "input/slab_value_ranges.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

std::string source(int is) {
    return "slab data file \"" + rt::file_name(unit::SLABDATA) + "\" (slab " + std::to_string(is) + "): ";
}

// A scale the computation squares and divides by: its square must be finite and normal.
bool carried(double v) {
    // For example, v = 1e-200 squares to 0 (not normal) and v = 1e200 squares to infinity; both
    // fail, as do 0 and NaN.
    const double sq = v * v;
    return std::isfinite(sq) && std::isnormal(sq);
}

// A value that may be zero but must not overflow when squared.
bool bounded(double v) { return std::isfinite(v * v); }

void require_scale(int is, const std::string& what, double v) {
    // The message says "underflows" when the square is finite, which here means zero or subnormal,
    // and "overflows" otherwise.
    if (!carried(v))
        rt::bad_input(source(is) + what + " = " + rt::message_number(v) +
                      " is out of the range the computation can carry (its square " + rt::message_number(v * v) +
                      (std::isfinite(v * v) ? " underflows)" : " overflows)"));
}

void require_bounded_in(const std::string& where, const std::string& what, double v) {
    if (!bounded(v))
        rt::bad_input(where + what + " = " + rt::message_number(v) +
                      " is too large for the computation (its square overflows)");
}

}  // namespace

void require_bounded(int is, const std::string& what, double v) { require_bounded_in(source(is), what, v); }

// The force of a uniform pressure q on a circle of radius r.
double circle_force(double r, double q) {
    constexpr double kPi = 3.14159265358979323846;
    return kPi * r * r * q;
}

void check_circle_values(const std::string& where, const std::string& circle, const char* x_name,
                         const char* y_name, double x, double y, double r, double q) {
    // A NaN radius passes this test but is caught by the bounded check of the radius below.
    if (r < 0.0) rt::bad_input(where + circle + ": radius " + rt::message_number(r) + ", must not be negative");
    require_bounded_in(where, circle + ", " + x_name, x);
    require_bounded_in(where, circle + ", " + y_name, y);
    require_bounded_in(where, circle + ", radius", r);
    // q itself is not checked on its own; only the force pi*r^2*q must have a finite square.
    require_bounded_in(where, circle + ", its force pi*r^2*q", circle_force(r, q));
}

void check_value_ranges(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    const double lx = slab.LX, ly = slab.LY, h = slab.H, e = slab.E, e0 = slab.E0;
    require_scale(is, "LX", lx);
    require_scale(is, "LY", ly);
    require_scale(is, "H", h);
    require_scale(is, "E", e);
    require_scale(is, "E0", e0);
    // The larger side stands for the span in the scales below; for example LX = 5 and LY = 4 gives
    // span 5.
    const double span = std::max(lx, ly);
    require_scale(is, "the slab area LX*LY", lx * ly);
    require_scale(is, "the plate stiffness scale E*H^3", e * h * h * h);
    require_scale(is, "the plate deflection scale (LX or LY)^4/(E*H^3)", span * span * span * span / (e * h * h * h));
    require_scale(is, "the half-space deflection scale (LX or LY)/E0", span / e0);
    // This scale is only bounded, because a zero TCOEF or TGRAD is allowed.
    require_bounded(is, "the curling scale TCOEF*TGRAD*(LX or LY)^2", slab.TCOEF * slab.TGRAD * span * span);
}

void check_load_values(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    const double area = slab.LX * slab.LY;
    const int kind = loads.IDRUH;
    // IDRUH at or below 0 is the uniform and rectangle load, 1 gives values per node, 4 gives
    // quadrilaterals, and any other value gives circles.
    if (kind <= 0) {
        require_bounded(is, "the force of Q0 on the slab, Q0*LX*LY", loads.Q0 * area);
        require_bounded(is, "the force of Q on the slab, Q*LX*LY", loads.Q * area);
        const double corners[4] = {loads.X1, loads.Y1, loads.X2, loads.Y2};
        const char* const names[4] = {"X1", "Y1", "X2", "Y2"};
        for (int k = 0; k < 4; ++k) require_bounded(is, names[k], corners[k]);
        // A reversed rectangle, such as X1 = 2 with X2 = 1, only raises a warning and the run goes
        // on.
        if (loads.X1 > loads.X2 || loads.Y1 > loads.Y2) {
            rt::warning(source(is) + "the load rectangle X1 = " + rt::message_number(loads.X1) +
                        ", Y1 = " + rt::message_number(loads.Y1) + " to X2 = " + rt::message_number(loads.X2) +
                        ", Y2 = " + rt::message_number(loads.Y2) + " has " +
                        (loads.X1 > loads.X2 ? "X1 > X2" : "Y1 > Y2") + ": Q loads nothing, Q0 acts on the whole slab");
        }
    } else if (kind == 1) {
        for (int k = 1; k <= slab.IUZ; ++k) require_bounded(is, "QUZ(" + std::to_string(k) + ")", loads.QUZ(k));
    } else if (kind == 4) {
        for (int i = 1; i <= loads.NLOAD; ++i) {
            const std::string q = "quadrilateral " + std::to_string(i);
            for (int n = 1; n <= 4; ++n) {
                require_bounded(is, q + ", XQ(" + std::to_string(n) + ")", loads.XQ(n, i));
                require_bounded(is, q + ", YQ(" + std::to_string(n) + ")", loads.YQ(n, i));
            }
            require_bounded(is, q + ", its force on the slab QQ*LX*LY", loads.QQ(i) * area);
        }
    } else {
        for (int i = 1; i <= loads.NLOAD; ++i) {
            const std::string c = "circle " + std::to_string(i);
            check_circle_values(source(is), c, "centre x", "centre y", loads.CIRC(1, i), loads.CIRC(2, i),
                                loads.CIRC(3, i), loads.CIRC(4, i));
            // The circle's q also acts over the whole area LX*LY, so that product is checked as
            // well.
            require_bounded(is, c + ", its force as self-weight LX*LY*q", area * loads.CIRC(4, i));
        }
    }
}
