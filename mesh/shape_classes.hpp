// Element shape classes: the sorted element keys, the grouping of the triangles by their two
// leg lengths, and one stiffness and load matrix per class in the scratch file "xs13".
#pragma once

#include "model/run_context.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/farray.hpp"

// "xs13": unit 13, direct access, 3200 four-byte units per record; record m holds the class
// matrix KFCL(18,22) of class m column after column (3168 bytes), the rest zero.
constexpr int kXs13Recl = 3200;

// Per element: smallest and largest x, smallest and largest y, shorter and longer leg.
// Held in the run context: ctx.element.ELGEO.
// Class matrix of the class last opened: stiffness in columns 1..18, loads in 19..22.
// Held in the run context: ctx.element.KFCL.

// Lists the elements (NE, KEY), groups them into classes (KLASS, KLS, NCLS, ELGEO) and writes
// each class matrix as a record of unit 13.
// Context: reads slab (IUZ, M3, NX, NY, XY); writes slab (KEY, KLASS, KLS, NCLS, NE); element
//   (ELGEO, KFCL); files by unit.
void STIFM(RunContext& ctx);
