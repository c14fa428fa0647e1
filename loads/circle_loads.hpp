// Distribution of circular area loads onto the triangle mesh.
#pragma once

#include "model/run_context.hpp"

void LOADN(RunContext& ctx);
