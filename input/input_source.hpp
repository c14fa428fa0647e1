// Input errors found deep inside a slab's set-up (a load shape, a plate triangle, the shape
// classes) name the slab data file and the slab they come from.
#pragma once

#include <functional>

#include "model/run_context.hpp"

// Runs one set-up step of slab IS; an input error raised in it that names neither the slab data
// file nor one of the slab's plate files gets the slab data file and the slab put in front of its
// text.
// Context: reads slabs (FNDATA, FNFACT, FNSOL); run (FN60); and what STEP reads and writes.
void naming_slab_data_file(RunContext& ctx, int IS, const std::function<void()>& step);
