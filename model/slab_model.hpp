// The working model of the current slab: geometry, material, mesh and element data.
// Only one slab's model is in memory at a time; the slab model store keeps the others.
#pragma once

#include "model/limits.hpp"
#include "runtime/farray.hpp"

using rt::FArray;

struct SlabModel {
    // --- kept in the slab model store ---
    double LX = 0, LY = 0;  // slab lengths in x and y
    double E = 0, NU = 0;   // modulus and Poisson's ratio of the slab
    double H = 0;           // thickness
    double DET = 0;         // twice the signed area of the triangle last transformed
    FArray<double, lim::MXLNS> RX, RY;  // relative positions of the grid lines
    FArray<double, 5, lim::MXSTAR> GEO;  // star geometry of the node last prepared (half-space)
    FArray<double, 3, lim::MXSTAR> PL1, PL2;  // local coordinate maps of the star triangles
    FArray<double, lim::MXUZ> WT;          // curling deflection of the free slab
    FArray<double, 9, 21, 21> KINT;  // stiffness integrals of the reference triangle
    FArray<double, 21, 4> RINT;      // load integrals of the reference triangle
    FArray<double, 2, lim::MXUZ> XY;       // node coordinates, slab-local
    double TCOEF = 0, TGRAD = 0;     // thermal coefficient and temperature gradient

    int NX = 0, NY = 0;    // grid lines in x and y
    int NN = 0;            // NX*NY
    int NX2 = 0, NY2 = 0;  // middle grid column and row
    FArray<int, 2> ISYM;   // symmetry switches in x and y
    int IUZ = 0;           // number of nodes
    int NNS = 0;           // nodes of the computed part
    FArray<int, 4> NBAND;  // band sizes of the plate system
    int NE = 0;            // number of elements
    int M3 = 0;            // multiplier of the element key, 3*NY
    int NCLS = 0;          // number of element shape classes
    FArray<int, lim::MXUZ> NSTAR;      // triangles of each node's star
    FArray<int, lim::MXUZ> NTYPE;      // free-edge node type
    FArray<int, lim::MXUZ> IEQ;        // block number of each node
    int IPRINT = 0;              // control-print switch
    FArray<int, 6, 25> NTAB;     // node-star offsets for this slab's NY
    int INEROV = 0;              // 0 uniform division, otherwise relative positions
    FArray<int, lim::MXPRV> KLASS;      // shape class of every element
    FArray<int, lim::MXPRV> KEY;        // element keys in ascending order
    FArray<int, 4> KDIFF;        // orientation keys
    FArray<int, lim::MXCLS> KLS;  // representative element of each class

    // --- not kept in the store ---
    double E0 = 0, NU0 = 0;      // half-space modulus and Poisson's ratio (last slab file read)
    FArray<double, 3, 3> DMAT;   // plane-stress matrix without the thickness factor
    int IRES = 0;                // plate solution mode: 1 or more reuses the stored factor
    int IOKR = 0;                // above 0: mark the free-edge nodes
};

