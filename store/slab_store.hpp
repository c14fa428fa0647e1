// The slab model store: one record per slab on unit 40.
#pragma once

#include "model/run_context.hpp"

// IMODE < 1 stores the working model as record IS; IMODE >= 1 restores it.
void SAVDAT(RunContext& ctx, int IS, int IMODE);
