// A test with a fresh run context of slabrun's own (its limits), with the names the routines use
// for its parts.
#pragma once

#include "tests/support/context_test.hpp"

class SlabrunContextTest : public ContextTest {
protected:
    SlabrunContextTest() : ContextTest(kSlabrunLimits) {}
    VehiclePass& vehicle = ctx.vehicle;
};
