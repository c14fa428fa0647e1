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
    FArray<double, lim::MXDES, 2> XY0;             // slab origins in the common plane
    FArray<int, lim::MXDES> IDTYP;                 // slab types
    FArray<int, lim::MXDES> IDTYP2;                // second number of the type record (unused)
    FArray<int, lim::MXDES, lim::MXSID> NEIGH;     // neighbour across each side, 0 for none
    FArray<int, lim::MXDES, lim::MXSID> ITYPE;     // joint flag per side
    FArray<int, lim::MXDES, lim::MXSID> NUMDOW;    // dowels per side
    std::string FNDATA[lim::MXDES], FNFACT[lim::MXDES], FNSOL[lim::MXDES];  // per-slab file names (10 characters)
    FArray<int, lim::MXDES, 3> IREA;               // restart flags
    FArray<double, lim::MXDES, 2, lim::MXUZ> XYS;  // node coordinates of every slab
    FArray<int, lim::MXDES> NXS, NYS;              // grid size of every slab
    FArray<double, lim::MXDES> E0S, NU0S;          // half-space modulus and Poisson's ratio of every slab data file
    FArray<int, lim::MXDES, lim::MXUZ> ICS;        // contact state: 1 in contact, 0 released
    FArray<double, lim::MXDES> WMAX, WMAXP;        // largest subgrade deflection, this and previous pass
    FArray<int, lim::MXDES> IWMAX;                 // node of WMAX
    FArray<int, lim::MXDES, lim::MXDES, 3> ISZAP;  // half-space record and reuse flags per slab pair
    int IZAP = 0;                                  // number of records
    FArray<int, lim::MXREC, 2> IZAPSU;             // the pair that computes each record

    std::string& fndata(int is) { return FNDATA[is - 1]; }
    std::string& fnfact(int is) { return FNFACT[is - 1]; }
    std::string& fnsol(int is) { return FNSOL[is - 1]; }
};

