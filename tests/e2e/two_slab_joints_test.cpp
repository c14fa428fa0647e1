// Two slabs joined along x = 5 m, end to end in both joint models: mirror-symmetric loads leave
// the joint unloaded, a load on one slab is shared through the joint until the deflections agree,
// and the mirrored load gives the mirrored results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using e2e::Wheel;

constexpr double kPi = 3.1415926536;
const Wheel kWheelNearJoint{4.4, 2.0, 0.15, 0.7};
const Wheel kMirrorWheel{0.6, 2.0, 0.15, 0.7};
constexpr double kSelfWeight = 5.0 * 4.0 * 0.0048;
const double kWheelLoad = kPi * 0.15 * 0.15 * 0.7;

struct Model {
    const char* name;
    int IJOINT;
    int dowels;   // per joint side in the dowel model
    double XTOL;  // joint tolerance of the converged runs
};
// Five centred dowels lie between nodes but for the middle one, so the interpolation is at work.
// The secant steps of the dowel joint stall below about 1e-4 (their point stiffnesses collapse).
const Model kEdgeNodes{"edge_nodes", 0, 0, 1e-5};
const Model kDowels{"dowels", 1, 5, 1e-4};

struct Outcome {
    e2e::Run run;
    std::vector<std::string> report;
    std::vector<e2e::NodeRow> table[2];
    double carried[2];  // load carried by each slab's contact stresses
};

Outcome run_field(const std::vector<e2e::FieldSlab>& field, int IJOINT, const e2e::Settings& s) {
    e2e::write_field(field, IJOINT, s);
    Outcome o;
    o.run = e2e::run_slabnet();
    o.report = e2e::lines_of(e2e::read_file("field.txt"));
    for (int k = 0; k < 2; ++k) {
        o.table[k] = e2e::final_table(o.report, k + 1);
        o.carried[k] = e2e::carried_load(k + 1, 99);
    }
    return o;
}

double largest_settlement(const std::vector<e2e::NodeRow>& t) {
    double w = 0;
    for (const auto& r : t) w = std::max(w, std::fabs(r.v[7]));
    return w;
}

class TwoSlabJoint : public ::testing::TestWithParam<Model> {};

}  // namespace

TEST_P(TwoSlabJoint, MirrorLoadsLeaveTheJointUnloadedAtStepZero) {
    const Model m = GetParam();
    TempFolder tmp;
    const e2e::Settings s = e2e::tolerances(1e-9, 1e-3);
    const Outcome o = run_field(e2e::two_slabs({kWheelNearJoint}, {kMirrorWheel}, m.dowels), m.IJOINT, s);
    ASSERT_EQ(o.run.status, 0) << o.run.out << o.run.err;

    EXPECT_EQ(e2e::labelled_ints(o.report, "APROXIMACE STYKU c."), std::vector<long>{0});
    EXPECT_EQ(e2e::labelled_ints(o.report, "ISTYKDEL="), std::vector<long>{0});
    const auto steps = e2e::joint_tables(o.report);
    ASSERT_EQ(steps.size(), 1u);
    ASSERT_EQ(int(steps[0].size()), m.IJOINT == 0 ? 9 : m.dowels);
    for (const auto& r : steps[0]) {
        EXPECT_EQ(r.q, 0.0);
        EXPECT_NEAR(r.w1, r.w2, 1e-6 * std::fabs(r.w1));
    }
    // Each slab is the mirror image of the other about the joint.
    const double wmax = largest_settlement(o.table[0]);
    for (int i = 1; i <= 11; ++i)
        for (int j = 1; j <= 9; ++j) {
            const auto& a = o.table[0][std::size_t((i - 1) * 9 + j - 1)];
            const auto& b = o.table[1][std::size_t((11 - i) * 9 + j - 1)];
            EXPECT_NEAR(a.v[0], b.v[0], 1e-6 * wmax) << "node " << a.node;
            EXPECT_NEAR(a.v[1], -b.v[1], 1e-5 * wmax) << "node " << a.node;
            EXPECT_NEAR(a.v[3], b.v[3], 1e-5 * 0.01) << "node " << a.node;
        }
}

TEST_P(TwoSlabJoint, LoadOnOneSlabIsSharedUntilTheJointAgreesAndMirrorsExactly) {
    const Model m = GetParam();
    TempFolder tmp;
    e2e::Settings s;
    // Contact stresses invert the smoothing half-space flexibility: mirrored runs agree in them
    // only when the joint and the coupled passes are converged well beyond the deflections.
    s.TST = 1e-9;
    s.XTOL = m.XTOL;

    const Outcome joined = run_field(e2e::two_slabs({kWheelNearJoint}, {}, m.dowels), m.IJOINT, s);
    ASSERT_EQ(joined.run.status, 0) << joined.run.out << joined.run.err;
    const auto steps = e2e::joint_tables(joined.report);
    ASSERT_GE(steps.size(), 2u);  // the first check finds the joint open
    EXPECT_EQ(e2e::labelled_ints(joined.report, "ISTYKDEL=").back(), 0);

    // The two slabs' contact stresses carry the whole load; the joint forces are internal.
    const double total = kWheelLoad + 2 * kSelfWeight;
    EXPECT_NEAR(joined.carried[0] + joined.carried[1], total, 1e-9 * total);
    // The joint moved load from the loaded slab onto the other.
    EXPECT_LT(joined.carried[0], kWheelLoad + kSelfWeight - 0.01 * kWheelLoad);

    // After the last step every joint point agrees within XTOL times the owning slab's WMAX.
    const double wmax = largest_settlement(joined.table[0]);
    for (const auto& r : steps.back()) EXPECT_LE(std::fabs(r.wdelta), s.XTOL * wmax * (1 + 1e-6)) << "point " << r.j;

    // Without the joint the loaded slab sinks deeper along the joint and the other one less: at
    // the point beside the wheel and on average over the joint. (The corners of the loaded slab
    // lift off their neighbour's when free, so there the joint pulls the loaded slab down.)
    auto apart = e2e::two_slabs({kWheelNearJoint}, {}, m.dowels);
    apart[0].neigh[1] = 0;
    apart[1].neigh[0] = 0;
    const Outcome free = run_field(apart, m.IJOINT, s);
    ASSERT_EQ(free.run.status, 0) << free.run.out << free.run.err;
    double mean_joined[2] = {0, 0}, mean_free[2] = {0, 0};
    for (int j = 1; j <= 9; ++j) {
        const std::size_t at_joint[2] = {std::size_t(10 * 9 + j - 1), std::size_t(j - 1)};
        for (int k = 0; k < 2; ++k) {
            mean_joined[k] += joined.table[k][at_joint[k]].v[0] / 9;
            mean_free[k] += free.table[k][at_joint[k]].v[0] / 9;
        }
        if (j == 5) {
            EXPECT_LT(joined.table[0][at_joint[0]].v[0], free.table[0][at_joint[0]].v[0]);
            EXPECT_GT(joined.table[1][at_joint[1]].v[0], free.table[1][at_joint[1]].v[0]);
        }
    }
    EXPECT_LT(mean_joined[0], mean_free[0]);
    EXPECT_GT(mean_joined[1], mean_free[1]);

    // The load on the other slab at the mirror position gives the mirrored field.
    const Outcome mirrored = run_field(e2e::two_slabs({}, {kMirrorWheel}, m.dowels), m.IJOINT, s);

    ASSERT_EQ(mirrored.run.status, 0) << mirrored.run.out << mirrored.run.err;
    const double tol = 10 * s.XTOL * wmax;
    double smax = 0;
    for (const auto& r : joined.table[0]) smax = std::max(smax, std::fabs(r.v[6]));
    for (int k = 0; k < 2; ++k)
        for (int i = 1; i <= 11; ++i)
            for (int j = 1; j <= 9; ++j) {
                const auto& a = joined.table[k][std::size_t((i - 1) * 9 + j - 1)];
                const auto& b = mirrored.table[1 - k][std::size_t((11 - i) * 9 + j - 1)];
                EXPECT_NEAR(a.v[0], b.v[0], tol) << "slab " << k + 1 << " node " << a.node;
                EXPECT_NEAR(a.v[6], b.v[6], 100 * s.XTOL * smax) << "slab " << k + 1 << " node " << a.node;
            }
}

INSTANTIATE_TEST_SUITE_P(Models, TwoSlabJoint, ::testing::Values(kEdgeNodes, kDowels),
                         [](const ::testing::TestParamInfo<Model>& info) { return std::string(info.param.name); });
