// Tables of all slabs: layout from the control file, per-slab grids, restart flags,
// contact state and the half-space pair table.
#pragma once

#include <string>

#include "model/limits.hpp"
#include "runtime/farray.hpp"

using rt::FArray;

// Slab sides: 1 is x = 0, 2 is x = LX, 3 is y = 0, 4 is y = LY. The side of a neighbour that
// faces side L: 3-L for sides 1 and 2, 7-L for sides 3 and 4.
inline int facing_side(int L) { return L <= 2 ? 3 - L : 7 - L; }

struct SlabTables {
    FArray<double, 9, 2> XY0;    // slab origins in the common plane
    FArray<int, 9> IDTYP;        // slab types
    FArray<int, 9> IDTYP2;       // second number of the type record (unused)
    FArray<int, 9, 4> NEIGH;     // neighbour across each side, 0 for none
    FArray<int, 9, 4> ITYPE;     // joint flag per side
    FArray<int, 9, 4> NUMDOW;    // dowels per side
    std::string FNDATA[9], FNFACT[9], FNSOL[9];  // per-slab file names (10 characters)
    FArray<int, 9, 3> IREA;      // restart flags
    FArray<double, 9, 2, lim::MXUZ> XYS;  // node coordinates of every slab
    FArray<int, 9> NXS, NYS;     // grid size of every slab
    FArray<double, 9> E0S, NU0S;  // half-space modulus and Poisson's ratio of every slab data file
    FArray<int, 9, lim::MXUZ> ICS;     // contact state: 1 in contact, 0 released
    FArray<double, 9> WMAX, WMAXP;  // largest subgrade deflection, this and previous pass
    FArray<int, 9> IWMAX;        // node of WMAX
    FArray<int, 9, 9, 3> ISZAP;  // half-space record and reuse flags per slab pair
    int IZAP = 0;                // number of records
    FArray<int, 81, 2> IZAPSU;   // the pair that computes each record

    std::string& fndata(int is) { return FNDATA[is - 1]; }
    std::string& fnfact(int is) { return FNFACT[is - 1]; }
    std::string& fnsol(int is) { return FNSOL[is - 1]; }
};

