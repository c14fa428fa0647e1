// Curling of a free slab under a temperature gradient: its deflection and slopes.
#pragma once

#include "model/run_context.hpp"

// Thermal coefficients below this leave the curling out of the contact equations.
constexpr double kCurlingFrom = 1.0e-10;

// Curling deflection of the free slab at (X, Y) for thermal coefficient A and gradient G.
// Context: reads slab (LX, LY).
double WTEP(RunContext& ctx, double A, double G, double X, double Y);
// Curling slope of the free slab at (X, Y): in x for K = 1, in y for K = 2.
// Context: reads slab (LX, LY).
double WTDER(RunContext& ctx, double A, double G, double X, double Y, int K);
