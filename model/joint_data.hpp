// Edge nodes, joint points, dowels and joint forces of all slabs.
#pragma once

#include "model/limits.hpp"
#include "runtime/farray.hpp"

using rt::FArray;

struct JointData {
    // --- edge nodes ---
    FArray<int, 9> NEDGN;           // edge nodes per slab, 2*NX + 2*NY
    FArray<int, 9, 4> ISTART;       // first mesh node of each side
    FArray<int, 9, 4> ISTEP;        // node step along each side
    FArray<int, 9, 4> NEDGS;        // edge nodes on each side
    FArray<int, 9, 84> NODEDG;      // mesh node of each edge node
    FArray<int, 9, 84> KSIDE;       // side of each edge node
    FArray<int, 9, 84> KPOS;        // position of each edge node on its side
    FArray<int, 9, 4, 21> KEDG;     // edge node of a side position
    FArray<int, 9, 4, 21> NODESD;   // mesh node of a side position
    FArray<double, 9, 84, 84> WEDGINFL;  // deflection at edge node K under a unit force at M
    FArray<double, 9, 84, 84> EDGINF;    // the same, completed by the mirror symmetries
    FArray<double, 9, 84, 2> EW;    // edge deflection and slope along the side (elastic part)
    FArray<double, 9, 4> EDGLEN;    // side lengths

    // --- joint points and forces ---
    FArray<double, 9, 4, 30> VOSDOW;  // position of joint point J along side L
    FArray<double, 9, 4, 30> WEDG;    // total deflection at the edge node of a joint point
    FArray<double, 9, 4, 30> QOKRAJ;  // joint force at the edge node of a side position
    FArray<int, 9, 4> IOFF;           // 0-based number of a side's first force variable
    int NTOTJ = 0;                    // number of joint force variables

    // --- dowels ---
    FArray<int, 9, 4, 30> KDOW;     // dowel number of a side position
    FArray<int, 9, 120> DSIDE;      // side of each dowel
    FArray<int, 9, 120> DPOS;       // position of each dowel on its side
    FArray<int, 9> NDOWS;           // dowels per slab
    FArray<int, 9, 4> IDOW;         // explicitly placed dowels per side
    FArray<double, 9, 4, 30> RDOW;  // their positions
    FArray<int, 9> INERTRN;         // slab has explicitly placed dowels
    FArray<double, 9, 4, 30> QDOW;  // dowel forces
    FArray<double, 9, 4, 30> WDOW;  // total deflection at each dowel
    FArray<double, 9, 120, 120> DOWINFL;  // deflection at dowel K2 under a unit force at K

    // --- joint iteration ---
    FArray<double, 9, 4, 30> WDELTA;     // mismatch at each owned joint point
    FArray<double, 2, 9, 4, 30> WDHIST;  // mismatch of the last two joint steps
    FArray<double, 5, 9, 4, 30> QHIST;   // joint forces of the last two joint steps
    FArray<double, 9, 4, 30> ALPHA;      // secant stiffness per joint point
    FArray<double, 9, 4, 30> ALPHA_ONE;  // the same of coinciding points of one joint as one, at the first
    double ALPMIN = 0;                   // smallest secant stiffness of the current secant step
    FArray<double, 300> BJ;              // right-hand side of the joint system
    FArray<double, 300> XJ;              // its solution
    FArray<double, 90000> AJ;            // joint flexibility, NTOTJ by NTOTJ by columns
};

