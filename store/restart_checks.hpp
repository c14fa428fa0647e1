// A restart takes a slab's model, half-space record or contact solution from the kept work
// files. These checks make sure what is read back belongs to the slab and cannot size a loop or
// index a table beyond the model: a damaged or foreign work file ends the run with an input
// error naming the file and what differs.
#pragma once

#include <string>

#include "model/run_context.hpp"
#include "store/restored_loads_check.hpp"
#include "store/restored_model_check.hpp"

// The plate of slab IS: solved anew (DESKA), or with the first restart flag set the stored model
// restored from SLABSAVE, checked against the slab data file just read (model and loads; AT as in
// check_restored_loads), its stored plate solutions checked against its plate
// (check_plate_files), and given that file's thermal coefficient and gradient. The scratch file
// "xs13" that the check makes is removed after it, also when the check refuses.
// Context: writes slab (TCOEF, TGRAD and what the solution or the restored record sets); element;
// files by unit.
void solve_or_restore_plate(RunContext& ctx, int IS, const std::string& at = "");
