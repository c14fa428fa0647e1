// What slabrun keeps for the whole run besides the slab model: the vehicle, the load positions,
// the slab's specific weight and strength, and the stress store of all positions.
#pragma once

#include "model/limits.hpp"
#include "runtime/farray.hpp"

struct VehiclePass {
    rt::FArray<double, lim::MXVEH, 4> VEH;  // per wheel: x offset, y offset, radius, intensity
    int NVEH = 0;                           // wheels read
    rt::FArray<int, lim::MXVEH> wheel_line; // per wheel: its line in the vehicle file
    rt::FArray<double, lim::MXPOS, 2> POS;  // vehicle reference point of every load position
    int NPOL = 0;                           // load positions
    double GAMMA = 0;                       // specific weight of the slab
    double FCT = 0;                         // strength used by the fatigue law
    // Bending stresses 6M/H^2: slab, node, component (1 x, 2 xy, 3 y), load position.
    rt::FArray<double, lim::MXDES, lim::MXUZ, 3, lim::MXPOL> SIG;
};
