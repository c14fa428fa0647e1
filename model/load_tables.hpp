// The load description of the current slab (kept with the slab model, but for the
// quadrilateral corners).
#pragma once

#include "model/limits.hpp"
#include "runtime/farray.hpp"

using rt::FArray;

struct LoadTables {
    // --- kept in the slab model store ---
    FArray<double, lim::MXUZ> QUZ;       // nodal forces
    double Q = 0, Q0 = 0;          // rectangle load: inside and outside intensity
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // corners of the loaded rectangle
    FArray<double, lim::MXUZ> DIST;      // node distances from the circle in hand
    FArray<double, 4, lim::MXKR> CIRC;  // area loads: centre x, centre y, radius, intensity
    FArray<double, lim::MXPRV, 3> ELQ;    // element resultants and their first moments
    FArray<double, lim::MXDOF, lim::MXUZ> PN;  // consistent nodal load vectors
    int IDRUH = 0;                 // load kind
    int INOD = 0;                  // distribution switch
    int NLOAD = 0;                 // number of circles or quadrilaterals
    FArray<int, lim::MXPRV, lim::MXKR> LFLAG;  // element coverage codes per area load

    // --- not kept in the store ---
    FArray<double, 4, lim::MXQUAD> XQ, YQ;  // quadrilateral corners
    FArray<double, lim::MXQUAD> QQ;  // quadrilateral intensities
};

