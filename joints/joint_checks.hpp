// Joint layouts the joint routines cannot take, found before the analysis starts.
#pragma once

#include "model/run_context.hpp"

// Ends the run with an input error when the two sides of an edge-node joint do not meet node for
// node, or when the settings ask for a constraint row with fewer than two joint force variables.
// Reads slabs, joints (EDGLEN, NEDGS, VOSDOW, NTOTJ), run (NDES, KAPX).
void check_joint_layout(const RunContext& ctx, int IJOINT);
