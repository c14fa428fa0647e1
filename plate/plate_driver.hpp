// The plate driver: the element stage of a slab's plate set-up and the plate solution.
#pragma once

#include "model/run_context.hpp"

// Everything of the plate set-up before the solution: opens "xs13", builds the integral
// tables, turns element resultants into nodal loads, prints the nodal-force check and writes
// the element shape classes.
// Context: reads slab (IPRINT, IUZ); loads (INOD, QUZ); element (MEXP); files by unit.
void plate_element_stage(RunContext& ctx);
// Sets up the element tables of the current slab and solves its plate (ZOSTAV).
// Context: only through the routines it calls.
void DESKA(RunContext& ctx, int IS);
