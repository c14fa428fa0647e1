// Fields of 2 x 2 and 3 x 3 slabs on every grid from 11 x 9 to 21 x 21, in both joint models,
// with a wheel beside and on a corner where four slabs meet. At such a corner the forces of the
// four joints can circle round without moving a slab; the joint steps must treat that as the
// dependence it is, so every field settles: the joints agree, no joint force exceeds the load
// on the field, and the contact stresses carry that whole load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using e2e::kSanitized;

struct FieldCase {
    int IJOINT;    // 0 edge nodes; 1 a dowel on every edge node (the layout selector places none)
    int size;      // size x size slabs
    int nx, ny;    // grid lines of every slab
    bool on;       // wheel centre on the corner of slab 1 (a quarter of it on the slab), or beside it
};

std::string name_of(const FieldCase& c) {
    return std::string(c.IJOINT == 0 ? "edge_nodes" : "dowels") + "_" + std::to_string(c.size) + "x" +
           std::to_string(c.size) + "_grid" + std::to_string(c.nx) + "x" + std::to_string(c.ny) +
           (c.on ? "_on_corner" : "_beside_corner");
}

std::vector<FieldCase> all_cases() {
    std::vector<FieldCase> v;
    for (int IJOINT : {0, 1})
        for (int size : {2, 3})
            for (int g : {11, 15, 17, 21})
                for (bool on : {false, true})
                    if (g == 11 || !kSanitized) v.push_back({IJOINT, size, g, g == 11 ? 9 : g, on});
    return v;
}

void PrintTo(const FieldCase& c, std::ostream* os) { *os << name_of(c); }

class CornerField : public ::testing::TestWithParam<FieldCase> {};

}  // namespace

TEST_P(CornerField, SettlesWithTheJointsAgreedBoundedForcesAndTheLoadCarried) {
    const FieldCase c = GetParam();
    TempFolder tmp;
    auto field = e2e::grid_field(c.size, c.size, c.nx, c.ny, c.IJOINT == 0 ? 0 : -1);
    // Slab 1's top right corner is the bottom left one of slabs 2, size + 1 and size + 2.
    field[0].wheels.push_back(c.on ? e2e::Wheel{5.0, 4.0, e2e::kWheelRadius, e2e::kWheelPressure}
                                      : e2e::Wheel{4.6, 3.6, e2e::kWheelRadius, e2e::kWheelPressure});
    const e2e::Settings s = e2e::tolerances(1e-3, 1e-2);
    e2e::write_field(field, c.IJOINT, s, c.IJOINT == 0 ? 0 : 11);
    const e2e::Run r = e2e::run_slabnet();
    ASSERT_EQ(r.status, 0) << r.err << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);

    const auto report = e2e::lines_of(e2e::read_file("field.txt"));
    const int slabs = c.size * c.size, nodes = c.nx * c.ny;
    const double disc = e2e::kPi * e2e::kWheelRadius * e2e::kWheelRadius * e2e::kWheelPressure;
    const double load = disc / (c.on ? 4.0 : 1.0) + slabs * e2e::kSlabWeight;
    const e2e::FieldResults f = e2e::field_results(report, slabs, nodes);
    ASSERT_TRUE(f.complete);
    EXPECT_NEAR(f.carried, load, 1e-7 * load);

    // The last mismatch table: every point of every joint, each within XTOL of its owning slab's
    // largest subgrade deflection, and no force beyond the load on the whole field.
    const auto steps = e2e::joint_tables(report);
    ASSERT_FALSE(steps.empty());
    const int per_direction = c.size * (c.size - 1);  // joints of ny points, and as many of nx
    EXPECT_EQ(int(steps.back().size()), per_direction * (c.ny + c.nx));
    for (const auto& row : steps.back()) {
        EXPECT_LE(std::fabs(row.wdelta), s.XTOL * f.wmax[std::size_t(row.is)] * (1 + 1e-5))
            << "slab " << row.is << " side " << row.l << " point " << row.j;
        EXPECT_LE(std::fabs(row.q), load) << "slab " << row.is << " side " << row.l << " point " << row.j;
    }
}

INSTANTIATE_TEST_SUITE_P(GridsAndFields, CornerField, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return name_of(info.param); });
