// Edge nodes, joint points, dowels and joint forces of all slabs.
#pragma once

#include "model/limits.hpp"
#include "runtime/farray.hpp"

using rt::FArray;

struct JointData {
    // --- edge nodes ---
    FArray<int, lim::MXDES> NEDGN;                                // edge nodes per slab, 2*NX + 2*NY
    FArray<int, lim::MXDES, lim::MXSID> ISTART;                   // first mesh node of each side
    FArray<int, lim::MXDES, lim::MXSID> ISTEP;                    // node step along each side
    FArray<int, lim::MXDES, lim::MXSID> NEDGS;                    // edge nodes on each side
    FArray<int, lim::MXDES, lim::MXEDG> NODEDG;                   // mesh node of each edge node
    FArray<int, lim::MXDES, lim::MXEDG> KSIDE;                    // side of each edge node
    FArray<int, lim::MXDES, lim::MXEDG> KPOS;                     // position of each edge node on its side
    FArray<int, lim::MXDES, lim::MXSID, lim::MXLNS> KEDG;         // edge node of a side position
    FArray<int, lim::MXDES, lim::MXSID, lim::MXLNS> NODESD;       // mesh node of a side position
    FArray<double, lim::MXDES, lim::MXEDG, lim::MXEDG> WEDGINFL;  // deflection at edge node K under a unit force at M
    FArray<double, lim::MXDES, lim::MXEDG, lim::MXEDG> EDGINF;    // the same, completed by the mirror symmetries
    FArray<double, lim::MXDES, lim::MXEDG, 2> EW;  // edge deflection and slope along the side (elastic part)
    FArray<double, lim::MXDES, lim::MXSID> EDGLEN;                // side lengths

    // --- joint points and forces ---
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> VOSDOW;  // position of joint point J along side L
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> WEDG;    // total deflection at the edge node of a joint point
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> QOKRAJ;  // joint force at the edge node of a side position
    FArray<int, lim::MXDES, lim::MXSID> IOFF;                  // 0-based number of a side's first force variable
    int NTOTJ = 0;                                             // number of joint force variables

    // --- dowels ---
    FArray<int, lim::MXDES, lim::MXSID, lim::MXJP> KDOW;         // dowel number of a side position
    FArray<int, lim::MXDES, lim::MXDOW> DSIDE;                   // side of each dowel
    FArray<int, lim::MXDES, lim::MXDOW> DPOS;                    // position of each dowel on its side
    FArray<int, lim::MXDES> NDOWS;                               // dowels per slab
    FArray<int, lim::MXDES, lim::MXSID> IDOW;                    // explicitly placed dowels per side
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> RDOW;      // their positions
    FArray<int, lim::MXDES> INERTRN;                             // slab has explicitly placed dowels
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> QDOW;      // dowel forces
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> WDOW;      // total deflection at each dowel
    FArray<double, lim::MXDES, lim::MXDOW, lim::MXDOW> DOWINFL;  // deflection at dowel K2 under a unit force at K

    // --- joint iteration ---
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> WDELTA;     // mismatch at each owned joint point
    FArray<double, 2, lim::MXDES, lim::MXSID, lim::MXJP> WDHIST;  // mismatch of the last two joint steps
    FArray<double, 5, lim::MXDES, lim::MXSID, lim::MXJP> QHIST;   // joint forces of the last two joint steps
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> ALPHA;      // secant stiffness per joint point
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> ALPHA_ONE;  // the same of coinciding points of one joint as one, at the first
    double ALPMIN = 0;  // smallest secant stiffness of the current secant step
    FArray<double, lim::MXJ> BJ;                                  // right-hand side of the joint system
    FArray<double, lim::MXJ> XJ;                                  // its solution
    FArray<double, lim::MXJ * lim::MXJ> AJ;                       // joint flexibility, NTOTJ by NTOTJ by columns
};

