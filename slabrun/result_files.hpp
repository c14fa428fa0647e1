// Units of slabrun's own files.
#pragma once

constexpr int kRunLog = 22;       // "ZAZNAM_BEHU.TXT"
constexpr int kSummary = 4;       // "SOUHRN_VYSLEDKU.TXT"
constexpr int kVehicleFile = 10;  // "VEHICLE.TXT"
constexpr int kNodeTables = 44;   // "VYSLEDKY.TXT"
constexpr int kMomentMax = 45;    // "MOMENTY_MAX.TXT"
constexpr int kStressMax = 46;    // "STRESS_MAX.TXT"
constexpr int kStressCycle = 47;  // "STRESS_CYCLE.TXT"
