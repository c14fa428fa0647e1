// What slabrun keeps for the whole run besides the slab model: the vehicle, the load positions,
// the slab's specific weight and strength, and the stress store of all positions.
#pragma once

#include "analysis/limits.hpp"
#include "runtime/farray.hpp"

using rt::FArray;

// slabrun's limits that differ from slabnet's: load columns of the plate system (no edge-node
// unit forces) and lines of the input echo page.
constexpr int SLABRUN_MXRHS = 445;
constexpr int SLABRUN_MXLINE = 60;

struct VehiclePass {
    FArray<double, lim::MXVEH, 4> VEH;  // per wheel: x offset, y offset, radius, intensity
    int NVEH = 0;                       // wheels read
    FArray<double, lim::MXPOS, 2> POS;  // vehicle reference point of every load position
    int NPOL = 0;                       // load positions
    double GAMMA = 0;                   // specific weight of the slab
    double FCT = 0;                     // strength used by the fatigue law
    // Bending stresses 6M/H^2: slab, node, component (1 x, 2 xy, 3 y), load position.
    FArray<double, lim::MXDES, lim::MXUZ, 3, lim::MXPOL> SIG;
};

extern VehiclePass vpass;

// Units of slabrun's own files.
constexpr int kRunLog = 22;        // "ZAZNAM_BEHU.TXT"
constexpr int kSummary = 4;        // "SOUHRN_VYSLEDKU.TXT"
constexpr int kVehicleFile = 10;   // "VEHICLE.TXT"
constexpr int kNodeTables = 44;    // "VYSLEDKY.TXT"
constexpr int kMomentMax = 45;     // "MOMENTY_MAX.TXT"
constexpr int kStressMax = 46;     // "STRESS_MAX.TXT"
constexpr int kStressCycle = 47;   // "STRESS_CYCLE.TXT"
