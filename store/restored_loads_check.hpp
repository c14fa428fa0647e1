// The loads of a restored slab model against those of the slab data file just read, both as
// distributed on the mesh: a restart takes the stored loads with the stored plate solutions.
#pragma once

#include <string>

#include "model/run_context.hpp"
#include "store/restored_model_check.hpp"

// How the loads of the slab data file (M), distributed on this mesh, differ from those in
// ctx.loads (a stored model's, on the same mesh): "" where they agree to 1e-9 of their largest
// value of a kind. Reads of the context: slab, loads (left as they were).
std::string loads_difference(RunContext& ctx, const ModelAsRead& m);

// The loads of the model just restored against those the slab data file describes (M), both as
// distributed on this mesh: the external load column of the plate and the resultant must agree
// to 1e-9 of their largest value of a kind; otherwise the run ends with an input error naming
// the slab data file, the stored model, the load that differs and its two values. AT tells where
// the loads come from beyond the slab data file ("" in slabnet; slabrun's load position).
// Reads of the context: slab, loads, run (FN40), slabs (FNDATA); writes loads back as restored.
void check_restored_loads(RunContext& ctx, int IS, const ModelAsRead& m, const std::string& at);
