// A test with a fresh run context of slabrun's own (its limits), with the names the routines use
// for its parts.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "model/run_context.hpp"

class SlabrunContextTest : public ::testing::Test {
protected:
    std::unique_ptr<RunContext> owner = std::make_unique<RunContext>(kSlabrunLimits);
    RunContext& ctx = *owner;
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    VehiclePass& vehicle = ctx.vehicle;
    decltype(ContactTables::VNODE)& VNODE = ctx.contact.VNODE;
    decltype(ContactTables::EXT)& EXT = ctx.contact.EXT;
};
