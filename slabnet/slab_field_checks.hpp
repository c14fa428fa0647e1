// Checks across the slabs of a field once every slab is set up: values the slab data files
// give each slab but the run uses once for all, and slabs laid over each other.
#pragma once

#include "model/run_context.hpp"

// Warns on standard error when E0 or NU0 differ between the slab data files (the half-space is
// one: the values of the last file read serve every slab) and when two slabs overlap in the
// plane by more than 1 % of the smaller one's side.
// Context: reads slabs (E0S, FNDATA, NU0S, XY0); joints (EDGLEN); run (NDES).
void check_slab_field(const RunContext& ctx);
