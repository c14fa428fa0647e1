// The plate driver: the element stage of a slab's plate set-up and the plate solution.
#pragma once

#include "model/run_context.hpp"

// Everything of the plate set-up before the solution: opens "xs13", builds the integral
// tables, turns element resultants into nodal loads, prints the nodal-force check and writes
// the element shape classes.
// Context: reads slab (IPRINT, IUZ); loads (INOD, QUZ); element (MEXP); files by unit.
void plate_element_stage(RunContext& ctx);
// The plate of the slab data file just read as a solution prepares it, but without solving it and
// without prints or trace lines: its area loads distributed (LOADN, LOADOB), then the element
// stage ("xs13" included). A restart holds the stored slab model against it.
// Context: as LOADN, LOADOB and plate_element_stage; slab.IPRINT and cgeo.quiet as they were.
void prepare_plate_quietly(RunContext& ctx);
// Sets up the element tables of the current slab and solves its plate (ZOSTAV).
// Context: only through the routines it calls.
void DESKA(RunContext& ctx, int IS);
