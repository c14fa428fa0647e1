// slabnet's input echo page: 150 lines with the joint-side table.
#pragma once

#include "model/run_context.hpp"

// Composes the input echo page of slab IDES from ctx.slab, ctx.loads, ctx.slabs and ctx.joints
// and writes it as record IDES of unit 70. IJOINT: 0 edge-node joints, otherwise dowels.
// Context: as compose_echo_page; files by unit.
void INFO(RunContext& ctx, int IDES, int IJOINT);

// Appends the stored page of slab IDES to the report: three empty lines, then the used lines.
// Context: as write_echo_page; files by unit.
void WRINFO(RunContext& ctx, int IDES);
