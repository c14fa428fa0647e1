// Work tables that several routines share within a run: the plate system row in hand, the
// element tables, the contact system and result values, the half-space kernel's triangle and
// the geometry of the circle and triangle being intersected.
#pragma once

#include "model/limits.hpp"
#include "runtime/farray.hpp"

// Block row of the node last assembled and its right-hand sides (see plate/node_equations.hpp).
struct PlateRow {
    rt::FArray<double, lim::MXDOF, lim::MXBAND> KB;  // KB(i, j): equation i at the unknown j-1 places on
    rt::FArray<double, lim::MXDOF, lim::MXRHS_MAX> PX;  // right-hand sides of the six equations
    rt::FArray<double, 6> assembled_diagonal;      // diagonal of each row before the supports
    // Set while the system is assembled to check stored solutions against it: the stiffness and
    // every load column are built whatever IRES says (all_columns), and a second assembly of the
    // same slab writes no trace lines (quiet).
    bool all_columns = false;
    bool quiet = false;
};

// Element tables: the plate triangle's interpolation table (column 20 scaled per run), the
// monomial exponents, the class geometry and the class matrix in hand.
struct ElementTables {
    ElementTables();
    rt::FArray<double, 21, 21> AINV;
    rt::FArray<int, 2, 21> MEXP;
    rt::FArray<int, 2, 21, 3> DEXP;
    rt::FArray<double, 2, 3, lim::MXPRV> ELGEO;
    rt::FArray<double, 18, 22> KFCL;
};

// The contact system and the values the result tables derive from a solution.
struct ContactTables {
    rt::FArray<double, lim::MXEQC, lim::MXEQC> AKON;  // equation m is column m
    rt::FArray<double, 6, lim::MXUZ> VNODE;           // nodal values of the result table
    rt::FArray<double, 3, 2, 3> EXT;                   // extreme values and their nodes
};

// The right triangle (0,0), (ALEG,0), (0,BLEG) of the half-space kernel and the edge data of the
// field point towards its vertices.
struct KernelTriangleData {
    double ALEG = 1.0, BLEG = 1.0;
    rt::FArray<double, 3> AIDD, AIDS, AIDG;
};

// The circle and triangle being intersected by the circular load distribution.
struct CircleGeometry {
    rt::FArray<double, 2> XCC;          // centre x, y of the circle being distributed
    rt::FArray<double, 3, 2> VTX;       // VTX(v, j): coordinate j of triangle vertex v (counterclockwise)
    rt::FArray<int, 3, 2> ISECP;        // per edge and slot: 0 empty, 1 end point in the disc, 2 crossing
    rt::FArray<double, 3, 2, 2> SECP;   // per edge, slot and coordinate: the point of that slot
    rt::FArray<double, 3, 2> TSECP;     // per edge and slot: the point's parameter along the edge
    rt::FArray<double, 3, 3> SEGL;      // per edge: load of the segment cut off by it, load*x, load*y
    rt::FArray<double, 3> FSUM;         // the triangle's load and its first moments about the origin
    int ITRX = 0;    // edges whose line stays out of the circle (counted with the centre inside)
    int ISUM = 0;    // sum of the six slot codes, set at the third edge
    int IINTER = 0;  // 1 when the centre lies strictly inside the triangle
    // Set while loads are distributed only to be compared with a stored model: no trace lines.
    bool quiet = false;
};
