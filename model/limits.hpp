// Model limits: the fixed table sizes of the system. Input beyond one is an input error.
#pragma once

namespace lim {

constexpr int MXDES = 9;     // slabs
constexpr int MXSID = 4;     // sides per slab
constexpr int MXJP = 30;     // joint points per side
constexpr int MXEDG = 84;    // edge nodes per slab
constexpr int MXDOW = 120;   // dowels per slab
constexpr int MXJ = 300;     // joint force variables
constexpr int MXREC = 81;    // half-space flexibility records

constexpr int MXLNS = 21;    // grid lines per direction
constexpr int MXUZ = 441;    // nodes
constexpr int MXPRV = 800;   // triangles
constexpr int MXDOF = 6;     // degrees of freedom per node
constexpr int MXCLS = 100;   // element shape classes
constexpr int MXBAND = 138;  // columns of a node block
constexpr int MXEQC = 445;   // entries of a contact equation
constexpr int MXSOL = 2650;  // values of a plate solution record
constexpr int MXRHS_MAX = 529;   // storage for load columns (the larger program limit)
constexpr int MXLINE_MAX = 150;  // storage for echo-page lines (the larger program limit)

constexpr int MXKR = 15;     // area loads per slab
constexpr int MXQUAD = 8;    // quadrilaterals
constexpr int MXVEH = 20;    // wheels
constexpr int MXPOS = 20;    // stored load positions
constexpr int MXPOL = 10;    // positions in the stress store

constexpr int MXSTAR = 10;   // ring entries of a node star
constexpr int MXPROT = 40;   // extent of the uniform-mesh prototype table

}  // namespace lim
