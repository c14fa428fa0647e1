// The slab data file of one slab: the value checks and the grid division both programs' readers
// share (each program has its own INREAD).
#pragma once

#include <string>

#include "model/run_context.hpp"

// Ends the run with an input error naming the slab data file on unit 3, slab IS and WHAT.
// Context: files by unit.
[[noreturn]] void reject_slab_data(int is, const std::string& what);

// The switches of the slab data file at their defaults before a slab is read: no load outside
// the rectangle, no reuse, no control print, no free edges, no symmetry, uniform division.
// Context: writes slab (INEROV, IOKR, IPRINT, IRES, ISYM); loads (Q0).
void clear_slab_switches(RunContext& ctx);

// Keeps the grid of the working mesh as slab IS's in the slab tables (node coordinates, grid size).
// Context: reads slab (IUZ, NX, NY, XY); writes slabs (NXS, NYS, XYS).
void keep_slab_grid(RunContext& ctx, int IS);

// Dimensions, materials, switches and grid size of ctx.slab, before anything is built from
// them: values the model cannot take end the run with an input error naming the file. Called
// right after the grid line NX NY is read: a grid size refused quotes that line, unit 3's line
// read last, with its number.
// Context: reads slab (E, E0, H, ISYM, LX, LY, NU, NU0, NX, NY); files by unit.
void check_slab_values(RunContext& ctx, int is);

// Records 7 and 8 (INEROV not 0): the relative positions of the first half in x and y from
// unit 3 into ctx.slab, checked, then mirrored about 0.5 into RX and RY.
// Context: reads slab (NX, NY); writes slab (RX, RY); files by unit.
void read_relative_division(RunContext& ctx, int is);
