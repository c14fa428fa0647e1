// A test with a fresh run context of its own: the state every routine works on, with the names
// the routines use for its parts.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"

class ContextTest : public ::testing::Test {
protected:
    // slabnet's limits unless a derived test asks for another program's.
    explicit ContextTest(ProgramLimits limits = kSlabnetLimits) : owner(std::make_unique<RunContext>(limits)) {}
    std::unique_ptr<RunContext> owner;
    RunContext& ctx = *owner;
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    rt::FArray<double, 21, 21>& AINV = ctx.element.AINV;
    CircleGeometry& cgeo = ctx.cgeo;
    decltype(PlateRow::KB)& KB = ctx.plate.KB;
    decltype(PlateRow::PX)& PX = ctx.plate.PX;
    decltype(PlateRow::assembled_diagonal)& assembled_diagonal = ctx.plate.assembled_diagonal;
    decltype(ContactTables::AKON)& AKON = ctx.contact.AKON;
    decltype(ContactTables::VNODE)& VNODE = ctx.contact.VNODE;
    decltype(ContactTables::EXT)& EXT = ctx.contact.EXT;
    decltype(ElementTables::ELGEO)& ELGEO = ctx.element.ELGEO;
    decltype(ElementTables::KFCL)& KFCL = ctx.element.KFCL;
    decltype(ElementTables::MEXP)& MEXP = ctx.element.MEXP;
};
