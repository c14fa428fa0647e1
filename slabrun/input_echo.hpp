// slabrun's input echo page: 60 lines (ctx.limits), no joint-side table.
#pragma once

#include "model/run_context.hpp"

// Composes the input echo page of slab IDES from ctx.slab and ctx.loads (the position's wheel
// circles and the self-weight) and writes it as record IDES of unit 70.
// Context: as compose_echo_page; files by unit.
void INFO(RunContext& ctx, int IDES);

// Appends the stored page of slab IDES to the summary listing: three empty lines, then the used
// lines.
// Context: as write_echo_page; files by unit.
void WRINFO(RunContext& ctx, int IDES);
