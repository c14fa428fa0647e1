// Run-wide values: file names of the control file, the slab count and joint model, the
// settings file's values and the counters of the iterations.
#pragma once

#include <string>

#include "runtime/farray.hpp"

using rt::FArray;

struct RunSettings {
    std::string OUTNAME;                     // output name (10 characters)
    std::string FN37, FN40, FN50, FN60, FN70;  // work files HSFLEX .. ECHOPAGE
    int NDES = 1;      // number of slabs
    int IJOINT = 0;    // joint model: 0 edge nodes, above 0 dowels
    int IJ2 = 0;       // dowel layout selector
    int IAPX = 0;      // contact pass counter
    double TST = 0;    // relative tolerance of the coupled contact loop
    double XTOL = 0;   // relative joint tolerance
    double XRED1 = 0, XRED2 = 0, XRED3 = 0;  // relaxation factors of the joint steps
    FArray<double, 5> XINI;  // settings values 1 to 5
    double ALPMAX = 0, CBLEND = 0;  // secant parameters
    int IRW = 0;       // dowel-force file mode
    int KAPX = 0;      // above 0: constraint row in the joint system
    double RAPX = 0;   // ratio of the constraint row
    int IQIN = 0;      // dowel blocks carry forces
    float T0 = 0, TCAS = 0;  // timer start and elapsed seconds
};

// The stored constant pi of the system.
constexpr double PI = 3.1415926536;
