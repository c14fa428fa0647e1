// Dowel forces spread onto the edge nodes around each dowel.
#pragma once

#include "model/run_context.hpp"

// Reads joints.QDOW and the dowel and edge tables; rewrites joints.QOKRAJ.
void TRQEDGE(RunContext& ctx);
