// Values of a slab data file whose use would overflow or underflow, and loads that cannot act as
// written: found right after reading, before anything is computed from them.
#pragma once

#include <string>

#include "model/run_context.hpp"

// Dimensions, thickness and moduli of slab IS: each of them, and the scales the computation
// forms from them (area, plate stiffness, plate and half-space deflections, curling), must keep
// its square finite and normal. Ends the run with an input error naming the slab data file
// (unit 3), the slab and the value.
// Context: reads slab (LX, LY, H, E, E0, TCOEF, TGRAD).
void check_value_ranges(RunContext& ctx, int IS);

// The loads of slab IS as read: a circle of negative radius is an input error; a load rectangle
// with X1 > X2 or Y1 > Y2 loads nothing inside it, as written, and is reported on standard
// error; every load force must keep its square finite.
// Context: reads slab (LX, LY, IUZ); loads (IDRUH, NLOAD, Q, Q0, X1..Y2, QUZ, XQ, YQ, QQ, CIRC).
void check_load_values(RunContext& ctx, int IS);

// A value of slab IS's data file (or one formed from its values) that may be zero but must keep
// its square finite: else an input error naming the slab data file (unit 3), the slab, WHAT
// and the value. Context: none.
void require_bounded(int IS, const std::string& what, double v);

// The force of a circular load of radius r and pressure q: pi*r^2*q.
double circle_force(double r, double q);

// One circular load, centre (x, y), radius r, pressure q: a negative radius is an input error,
// and the centre values, the radius and the force must keep their squares finite. The message
// begins with `where` (the file), names the circle and the value (x_name, y_name for the
// centre). Context: none.
void check_circle_values(const std::string& where, const std::string& circle, const char* x_name,
                         const char* y_name, double x, double y, double r, double q);
