// The unit numbers of the files of a run, named once.
#pragma once

namespace unit {

constexpr int SLABDATA = 3;    // the slab data file being read
constexpr int REPORT = 4;      // the report file
constexpr int CONTROL = 5;     // the control file
constexpr int TRACE = 8;       // the load and node-equation trace ("load.dat" or "fort.8")
constexpr int SUBG = 9;        // the half-space trace "subg.dat"
constexpr int XS10 = 10;       // scratch: contact equations
constexpr int VEHICLE = 10;    // slabrun: the vehicle file "VEHICLE.TXT" (read before "xs10" takes the unit)
constexpr int XS13 = 13;       // scratch: element shape classes
constexpr int XS15 = 15;       // scratch: eliminated block rows
constexpr int XS16 = 16;       // scratch: reduced right-hand sides
constexpr int XS17 = 17;       // scratch: solutions per load case
constexpr int SETTINGS = 19;   // the settings file "MURVELT.INI"
constexpr int RUNLOG = 22;     // slabrun: the run log "ZAZNAM_BEHU.TXT"
constexpr int SLABFACT = 25;   // the stored factor of the current slab
constexpr int SLABSOL = 27;    // the plate solutions of the current slab
constexpr int HSFLEX = 37;     // the half-space flexibility records
constexpr int SLABSAVE = 40;   // the slab model store
constexpr int NODETABLES = 44;   // slabrun: "VYSLEDKY.TXT"
constexpr int MOMENTMAX = 45;    // slabrun: "MOMENTY_MAX.TXT"
constexpr int STRESSMAX = 46;    // slabrun: "STRESS_MAX.TXT"
constexpr int STRESSCYCLE = 47;  // slabrun: "STRESS_CYCLE.TXT"
constexpr int CONTSOL = 50;    // the contact solutions
constexpr int SPINS = 47;      // the dowel-force file "SPIN_S.DAT"
constexpr int LOADSOL = 60;    // the external-load plate solutions
constexpr int ECHOPAGE = 70;   // the input echo pages
constexpr int VYSTUP = 77;     // the joint-iteration log "VYSTUP.DAT"

// Record lengths of the direct-access work files, in 4-byte units.
constexpr int kSolutionRecl = 22000;   // plate solutions: "xs17", SLABSOL, LOADSOL
constexpr int kSlabSaveRecl = 220000;  // the slab model store SLABSAVE

}  // namespace unit
