/*
 * Models free-slab curling as the paraboloid −A·G/2·((LX − X)X + (LY − Y)Y), which is zero at all
 * four corners, with its x and y slopes.
 */
#include "contact/curling.hpp"

double WTEP(RunContext& ctx, double A, double G, double X, double Y) {
    SlabModel& slab = ctx.slab;
    return -0.5 * A * G * ((slab.LX - X) * X + (slab.LY - Y) * Y);
}

double WTDER(RunContext& ctx, double A, double G, double X, double Y, int K) {
    SlabModel& slab = ctx.slab;
    if (K == 1) return -0.5 * A * G * (slab.LX - 2.0 * X);
    return -0.5 * A * G * (slab.LY - 2.0 * Y);
}
