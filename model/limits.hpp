// Model limits: the fixed table sizes of the system. Input beyond one is an input error.
#pragma once

namespace lim {

constexpr int MXLNS = 21;    // grid lines per direction

constexpr int MXDES = 9;     // slabs
constexpr int MXSID = 4;     // sides per slab
constexpr int MXJP = 30;     // joint points per side
constexpr int MXEDG = MXSID * MXLNS;  // edge nodes per slab (84)
constexpr int MXDOW = MXSID * MXJP;   // dowels per slab (120)
constexpr int MXJ = 300;     // joint force variables
constexpr int MXREC = MXDES * MXDES;  // half-space flexibility records, one per slab pair (81)

constexpr int MXUZ = MXLNS * MXLNS;   // nodes (441)
constexpr int MXPRV = 800;   // triangles
constexpr int MXDOF = 6;     // degrees of freedom per node
constexpr int MXCLS = 100;   // element shape classes
constexpr int MXBAND = 138;  // columns of a node block
constexpr int MXEQC = MXUZ + 4;  // entries of a contact equation: one per node, three rigid-body unknowns and the
                                 // right-hand side (445)
constexpr int MXSOL = 2650;  // values of a plate solution record
constexpr int MXRHS_MAX = 529;   // storage for load columns (the larger program limit)
constexpr int MXLINE_MAX = 150;  // storage for echo-page lines (the larger program limit)

constexpr int MXKR = 15;     // area loads per slab
constexpr int MXQUAD = 8;    // quadrilaterals
constexpr int MXVEH = 20;    // wheels
constexpr int MXPOS = 20;    // stored load positions
constexpr int MXPOL = 10;    // positions in the stress store

constexpr int MXSTAR = 10;   // ring entries of a node star
constexpr int MXPROT = 2 * MXLNS - 2;  // extent of the uniform-mesh prototype table (40)

static_assert(MXRHS_MAX >= MXUZ + 1 + MXEDG,
              "slabnet's load columns: the external load, a unit pressure at each node, a unit force at each edge node");
static_assert(MXSOL >= MXDOF * MXUZ, "a plate solution record holds every DOF of every node");
static_assert(MXBAND >= MXDOF * (MXLNS + 2), "a node block holds the band of the finest grid, 6 (NY + 2) columns");

}  // namespace lim
