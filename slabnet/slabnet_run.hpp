// slabnet's main program: start-up, the set-up of every slab, the half-space and contact
// solutions, the coupled iterations of several slabs and the final output.
#pragma once

#include "model/run_context.hpp"

void TORIM_2X1(RunContext& ctx);
