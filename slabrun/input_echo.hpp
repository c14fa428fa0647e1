// slabrun's input echo page: 60 lines (ctx.limits), no joint-side table.
#pragma once

#include "model/run_context.hpp"

// Composes the input echo page of slab IDES from ctx.slab and ctx.loads (the position's wheel
// circles and the self-weight) and writes it as record IDES of unit 70.
void INFO(RunContext& ctx, int IDES);

// Appends the stored page of slab IDES to the summary listing: three empty lines, then the used
// lines.
void WRINFO(RunContext& ctx, int IDES);
