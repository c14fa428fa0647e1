// The state one run works on: the working slab model, the load tables, the tables of all slabs,
// the joint data, the run settings, the shared work tables, the program's limits, its unit
// table and the least-squares solver of the joint steps. The program creates one context and hands it by reference to the routines.
#pragma once

#include "model/joint_data.hpp"
#include "model/limits.hpp"
#include "model/load_tables.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/vehicle_pass.hpp"
#include "model/work_areas.hpp"
#include "model/work_tables.hpp"
#include "runtime/least_squares.hpp"
#include "runtime/units.hpp"

// The limits that differ between the two programs.
struct ProgramLimits {
    int MXRHS;   // load columns of the plate system
    int MXLINE;  // lines of an input echo page
};
constexpr ProgramLimits kSlabnetLimits{lim::MXRHS_MAX, lim::MXLINE_MAX};
constexpr ProgramLimits kSlabrunLimits{445, 60};
static_assert(kSlabrunLimits.MXRHS <= lim::MXRHS_MAX && kSlabrunLimits.MXLINE <= lim::MXLINE_MAX,
              "the tables sized by the larger limits hold slabrun's");

struct RunContext {
    explicit RunContext(ProgramLimits l = kSlabnetLimits) : limits(l) {}
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    const ProgramLimits limits;
    rt::UnitTable units;  // the files of this run, addressed by unit number
    // Every table starts at zero, as the system's tables do when a program starts.
    SlabModel slab{};
    LoadTables loads{};
    SlabTables slabs{};
    JointData joints{};
    RunSettings run{};
    VehiclePass vehicle{};  // slabrun only
    PlateRow plate{};
    ElementTables element{};
    ContactTables contact{};
    KernelTriangleData kernel{};
    CircleGeometry cgeo{};
    WorkAreas work;
    // The least-squares solver of the joint steps (a test may hand one that fails).
    rt::LeastSquaresSolver least_squares_solver = rt::least_squares;
};
