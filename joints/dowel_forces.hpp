// Dowel forces spread onto the edge nodes around each dowel.
#pragma once

#include "model/run_context.hpp"

// Context: reads joints (QDOW, the dowel and edge tables); writes joints (QOKRAJ).
void TRQEDGE(RunContext& ctx);
