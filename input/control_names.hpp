// The first six lines of both programs' control files: the output name and the names of the
// five work files.
#pragma once

#include "model/run_context.hpp"

// Reads OUTNAME and FN37, FN40, FN50, FN60, FN70 (A10 each) from the control file's unit.
// Context: writes run (FN37, FN40, FN50, FN60, FN70, OUTNAME); files by unit.
void read_control_names(RunContext& ctx);
