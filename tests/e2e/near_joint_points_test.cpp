// Joint points that nearly coincide: two dowels side by side on one joint, dowels beside a corner
// where four slabs meet, dowels beside a T-junction. Such points act as one point as far as the
// joint tolerance lets them: the fields settle with every joint point within its tolerance, the
// contact stresses carry the load, the dowels carry a small part of it, and the results follow
// the distance between the points without a jump. Also fine joints between thick curling slabs,
// whose joint forces no rule may cut short, and a field that settles only with smaller steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using e2e::FieldSlab;
using e2e::kSanitized;

// Joint points that act as one point (slab, side, point of each) and the pattern of their
// mismatches that turns the slabs about next to no arm: the tolerance holds them to their mismatch
// less its part along that pattern.
struct OnePoint {
    std::vector<std::array<int, 3>> points;
    std::vector<double> free;  // unit length
};

// Two points of one joint side by side.
OnePoint side_by_side(int is, int l, int j1, int j2) {
    return {{{is, l, j1}, {is, l, j2}}, {std::sqrt(0.5), -std::sqrt(0.5)}};
}

// What a settled field shows: the largest mismatch against its point's tolerance, the largest
// joint force, the load the contact stresses carry, and every slab's final table.
struct Settled {
    int status = -1;
    std::string err;
    double worst = 0;    // largest |WDELTA| / (XTOL WMAX) over the last mismatch table, as held
    double force = 0;    // largest |joint force| in it
    double carried = 0;  // sum over the slabs of the load their contact stresses carry
    std::vector<std::vector<e2e::NodeRow>> tables;
};

Settled run_field(const std::vector<FieldSlab>& field, int IJOINT, const e2e::Settings& s,
                  const std::vector<OnePoint>& one = {}) {
    e2e::write_field(field, IJOINT, s);
    const e2e::Run r = e2e::run_slabnet();
    Settled out;
    out.status = r.status;
    out.err = r.err;
    if (r.status != 0) return out;
    const auto report = e2e::lines_of(e2e::read_file("field.txt"));
    std::vector<double> wmax(field.size() + 1, 0.0);
    for (std::size_t k = 1; k <= field.size(); ++k) {
        out.tables.push_back(e2e::final_table(report, int(k)));
        for (const auto& row : out.tables.back()) wmax[k] = std::max(wmax[k], std::fabs(row.v.at(7)));
        const FieldSlab& f = field[k - 1];
        out.carried += e2e::carried_by_slab(int(k), f.nx * f.ny, f.lx * f.ly);
    }
    const auto steps = e2e::joint_tables(report);
    if (steps.empty()) return out;
    std::map<std::array<int, 3>, double> held;
    for (const auto& row : steps.back()) {
        held[{row.is, row.l, row.j}] = row.wdelta;
        out.force = std::max(out.force, std::fabs(row.q));
    }
    for (const OnePoint& o : one) {
        double along = 0;
        for (std::size_t k = 0; k < o.points.size(); ++k) along += o.free[k] * held.at(o.points[k]);
        for (std::size_t k = 0; k < o.points.size(); ++k) held[o.points[k]] -= along * o.free[k];
    }
    for (const auto& [p, d] : held) out.worst = std::max(out.worst, std::fabs(d) / (s.XTOL * wmax[std::size_t(p[0])]));
    return out;
}

// The largest difference of My between two runs of one field, against the largest My of the first.
double my_difference(const Settled& a, const Settled& b) {
    double big = 0, diff = 0;
    for (std::size_t k = 0; k < a.tables.size(); ++k)
        for (std::size_t n = 0; n < a.tables[k].size(); ++n) {
            big = std::max(big, std::fabs(a.tables[k][n].v.at(5)));
            diff = std::max(diff, std::fabs(a.tables[k][n].v.at(5) - b.tables.at(k).at(n).v.at(5)));
        }
    return diff / big;
}

// The distances a family runs at; under the sanitizers, some twenty times slower, the middle one
// alone (the others take the same code paths).
std::vector<double> distances(std::vector<double> all) {
    if (kSanitized) return {all[all.size() / 2]};
    return all;
}

// Exit 0, every joint point within its tolerance, the load carried.
void expect_settled(const Settled& r, double load) {
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LE(r.worst, 1.0 + 1e-5);
    EXPECT_NEAR(r.carried, load, 1e-7 * load);
}

// --- two dowels side by side on one joint ------------------------------------------------------

// Two 5 x 4 m slabs joined at slab 1 side 2 by dowels at y = 3.5, 2 + e, 2 and 0.5.
struct PairCase {
    std::string name;
    double h = 0.2, XTOL = 1e-3;
    int nx = 11, ny = 9;
    e2e::Wheel wheel{4.7, 3.5, 0.15, 0.7};
    int wheel_slab = 0;
};

std::vector<FieldSlab> pair_field(const PairCase& c, double e, e2e::Settings& s) {
    auto field = e2e::two_slabs({}, {});
    for (auto& f : field) {
        f.h = c.h;
        f.nx = c.nx;
        f.ny = c.ny;
    }
    field[std::size_t(c.wheel_slab)].wheels.push_back(c.wheel);
    field[0].dowels[1] = field[1].dowels[0] = 4;
    s.XTOL = c.XTOL;
    s.blocks = e2e::dowel_block(1, 2, {3.5, 2.0 + e, 2.0, 0.5});
    return field;
}

std::vector<PairCase> pair_cases() {
    std::vector<PairCase> v;
    PairCase c;
    c.name = "wheel_at_the_far_end";
    v.push_back(c);
    c.name = "thick_loose_tolerance_wheel_on_the_other_slab";
    c.h = 0.35, c.XTOL = 1e-2, c.wheel = {0.3, 1.0, 0.15, 0.7}, c.wheel_slab = 1;
    v.push_back(c);
    c = PairCase{};
    c.name = "tight_tolerance_wheel_in_the_middle";
    c.h = 0.25, c.XTOL = 1e-4, c.wheel = {2.5, 2.0, 0.15, 0.7};
    v.push_back(c);
    if (!kSanitized) {
        c = PairCase{};
        c.name = "grid21x21_wheel_at_the_far_end";
        c.nx = c.ny = 21;
        v.push_back(c);
    }
    return v;
}

class NearPair : public ::testing::TestWithParam<PairCase> {};

}  // namespace

// From 1 um to 5 mm apart the pair acts as one dowel: no force beyond a fifth of the load, My
// within 1 % of the same field with both dowels on one point up to 0.1 mm apart, and beyond
// changing with the distance without a jump.
TEST_P(NearPair, ActsAsOneDowelWithSmallForcesAndMomentsThatFollowTheDistance) {
    const PairCase c = GetParam();
    TempFolder tmp;
    e2e::Settings s;
    const auto on_one = pair_field(c, 0.0, s);
    const double load = e2e::field_load(on_one);
    const std::vector<OnePoint> pair = {side_by_side(1, 2, 2, 3)};
    const Settled one = run_field(on_one, 1, s, pair);
    expect_settled(one, load);
    double previous_e = 0.0;
    Settled previous = one;
    for (double e : distances({1e-6, 1e-5, 1e-4, 1e-3, 2e-3, 5e-3})) {
        SCOPED_TRACE(::testing::Message() << "e " << e);
        const Settled r = run_field(pair_field(c, e, s), 1, s, pair);
        expect_settled(r, load);
        if (r.status != 0) continue;
        EXPECT_LE(r.force, 0.2 * load);
        if (e <= 1e-4) {
            EXPECT_LE(my_difference(one, r), 0.01);
        }
        // From one distance to the next My changes by no more than the 1 % the joint tolerance
        // leaves it and 2.5 % of the largest per millimetre.
        EXPECT_LE(my_difference(previous, r), 0.01 + 25.0 * (e - previous_e)) << "from e " << previous_e;
        previous = r;
        previous_e = e;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, NearPair, ::testing::ValuesIn(pair_cases()),
                         [](const ::testing::TestParamInfo<PairCase>& info) { return info.param.name; });

// Three dowels s apart at y = 2, 2 + s and 2 + 2 s: forces bent against one another (the middle
// one against both others) change neither net force nor moment and are resolved worse still than
// a pair's; across the distances where the three act as one point, pass over to separate points
// and are separate, the field settles with small forces.
namespace {

// The patterns of three dowels side by side that no slab feels: the first against the last, and
// the middle one against both.
const std::vector<OnePoint> three_side_by_side = {
    {{{1, 2, 2}, {1, 2, 3}, {1, 2, 4}}, {std::sqrt(0.5), 0.0, -std::sqrt(0.5)}},
    {{{1, 2, 2}, {1, 2, 3}, {1, 2, 4}}, {1 / std::sqrt(6.0), -2 / std::sqrt(6.0), 1 / std::sqrt(6.0)}}};

// The pair's field with three dowels spacing apart from y on, between the dowels at 3.5 and 0.5.
std::vector<FieldSlab> triple_field(const PairCase& c, double y, double spacing, e2e::Settings& s) {
    auto field = pair_field(c, 0.0, s);
    field[0].dowels[1] = field[1].dowels[0] = 5;
    s.blocks = e2e::dowel_block(1, 2, {3.5, y + 2 * spacing, y + spacing, y, 0.5});
    return field;
}

}  // namespace

TEST(NearTriple, SettlesWithSmallForcesWhereverTheThreeActAsOnePointOrAsThree) {
    TempFolder tmp;
    const PairCase c;
    const std::vector<OnePoint>& three = three_side_by_side;
    for (double spacing : distances({2e-3, 7e-3, 10e-3, 20e-3, 30e-3})) {
        SCOPED_TRACE(::testing::Message() << "spacing " << spacing);
        e2e::Settings s;
        const auto field = triple_field(c, 2.0, spacing, s);
        const double load = e2e::field_load(field);
        const Settled r = run_field(field, 1, s, spacing < 25e-3 ? three : std::vector<OnePoint>{});
        expect_settled(r, load);
        EXPECT_LE(r.force, 0.2 * load);
    }
}

// On a 21 x 21 grid the three act as one point while the lone dowel at 3.5 m, beside the wheel,
// still moves: the three's steps must not learn from its pull a stiffness near 0 that then holds
// back every other point's steps until the step bound.
TEST(NearTriple, SettlesOnAFineGridWhileALoneDowelBesideTheWheelStillMoves) {
    if (kSanitized) GTEST_SKIP() << "a 21 x 21 field runs too long under the sanitizers";
    TempFolder tmp;
    PairCase c;
    c.nx = c.ny = 21;
    c.wheel = {4.7, 2.2, 0.15, 0.7};
    e2e::Settings s;
    const auto field = triple_field(c, 2.1, 2e-3, s);
    const double load = e2e::field_load(field);
    const Settled r = run_field(field, 1, s, three_side_by_side);
    expect_settled(r, load);
    EXPECT_LE(r.force, 0.2 * load);
}

namespace {

// --- dowels beside a corner where four slabs meet --------------------------------------------

// Four 5 x 4 m slabs round the corner (5, 4), a dowel e from the corner on each of the four joints
// and one in the middle of each.
std::vector<FieldSlab> corner_field(double e, double h, int grid, e2e::Settings& s) {
    auto field = e2e::grid_field(2, 2, grid, grid == 11 ? 9 : grid, 2);
    for (auto& f : field) f.h = h;
    s.blocks = e2e::dowel_block(1, 2, {4.0 - e, 2.0}) + e2e::dowel_block(1, 4, {2.5, 5.0 - e}) +
               e2e::dowel_block(2, 4, {e, 2.5}) + e2e::dowel_block(3, 2, {2.0, e});
    return field;
}

struct CornerCase {
    std::string name;
    double h = 0.2, XTOL = 1e-3, E0 = 100.0, tgrad = 0.0;
    int grid = 11;
    int wheel_slab = 0;
    e2e::Wheel wheel{4.8, 3.8, 0.15, 0.7};
};

std::vector<CornerCase> corner_cases() {
    std::vector<CornerCase> v;
    CornerCase c;
    c.name = "thick_loose_tolerance";
    c.h = 0.35, c.XTOL = 1e-2;
    v.push_back(c);
    c = CornerCase{};
    c.name = "soft_subgrade_wheel_on_the_slab_across_the_corner";
    c.E0 = 30.0, c.wheel_slab = 3, c.wheel = {0.3, 0.2, 0.15, 0.7};
    v.push_back(c);
    c = CornerCase{};
    c.name = "curling_slab_tight_tolerance";
    c.tgrad = 40.0, c.XTOL = 1e-4, c.h = 0.3;
    v.push_back(c);
    if (!kSanitized) {
        c = CornerCase{};
        c.name = "grid15_wheel_on_the_next_slab";
        c.grid = 15, c.wheel_slab = 1, c.wheel = {0.4, 3.5, 0.15, 0.7};
        v.push_back(c);
    }
    return v;
}

class NearCorner : public ::testing::TestWithParam<CornerCase> {};

}  // namespace

TEST_P(NearCorner, SettlesWithTheJointsAgreedAndTheLoadCarried) {
    const CornerCase c = GetParam();
    TempFolder tmp;
    for (double e : distances({1e-6, 1e-3, 5e-3})) {
        SCOPED_TRACE(::testing::Message() << "e " << e);
        e2e::Settings s;
        s.XTOL = c.XTOL;
        auto field = corner_field(e, c.h, c.grid, s);
        for (auto& f : field) f.e0 = c.E0;
        field[0].tgrad = c.tgrad;
        field[std::size_t(c.wheel_slab)].wheels.push_back(c.wheel);
        const double load = e2e::field_load(field);
        // The four dowels beside the corner, the joints 1-2, 1-3, 2-4 and 3-4: forces +t, -t, +t,
        // -t circle it.
        const OnePoint corner{{{1, 2, 1}, {1, 4, 2}, {2, 4, 1}, {3, 2, 2}}, {0.5, -0.5, 0.5, -0.5}};
        const Settled r = run_field(field, 1, s, {corner});
        expect_settled(r, load);
        if (c.tgrad == 0.0) {
            EXPECT_LE(r.force, 0.2 * load);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, NearCorner, ::testing::ValuesIn(corner_cases()),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return info.param.name; });

namespace {

// --- dowels beside a T-junction ---------------------------------------------------------------

// Slab 1 (10 x 4 m) below slabs 2 and 3 (5 x 4 m): slab 1 joined to slab 2 by three dowels, slab 2
// to slab 3 by dowels at y = 3.5, 2, 0.1 + e and 0.1 beside the junction (5, 4); a wheel on each
// side of the joint of slabs 2 and 3.
struct JunctionCase {
    std::string name;
    double h = 0.2, XTOL = 1e-3;
};

std::vector<FieldSlab> junction_field(const JunctionCase& c, double e, e2e::Settings& s) {
    std::vector<FieldSlab> field(3);
    field[0].lx = 10.0, field[0].nx = 21, field[0].type = 1;
    field[1].y0 = 4.0, field[1].type = 2;
    field[2].x0 = 5.0, field[2].y0 = 4.0, field[2].type = 2;
    field[0].neigh[3] = 2, field[1].neigh[2] = 1;
    field[1].neigh[1] = 3, field[2].neigh[0] = 2;
    field[0].dowels[3] = field[1].dowels[2] = 3;
    field[1].dowels[1] = field[2].dowels[0] = 4;
    // Slab 3's side 3 lies on slab 1's side 4 without a joint: a slab names one neighbour a side.
    field[2].itype[2] = 0;
    for (auto& f : field) f.h = c.h;
    field[1].wheels.push_back({4.6, 0.5, 0.15, 0.7});
    field[2].wheels.push_back({0.4, 0.5, 0.15, 0.7});
    s.XTOL = c.XTOL;
    s.blocks = e2e::dowel_block(1, 4, {1.0, 2.5, 4.0}) + e2e::dowel_block(2, 2, {3.5, 2.0, 0.1 + e, 0.1});
    return field;
}

class NearJunction : public ::testing::TestWithParam<JunctionCase> {};

}  // namespace

TEST_P(NearJunction, SettlesWithTheJointsAgreedTheLoadCarriedAndSmallForces) {
    const JunctionCase c = GetParam();
    TempFolder tmp;
    for (double e : distances({1e-6, 1e-4, 1e-3, 5e-3})) {
        SCOPED_TRACE(::testing::Message() << "e " << e);
        e2e::Settings s;
        const auto field = junction_field(c, e, s);
        const double load = e2e::field_load(field);
        const Settled r = run_field(field, 1, s, {side_by_side(2, 2, 3, 4)});
        expect_settled(r, load);
        EXPECT_LE(r.force, 0.2 * load);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, NearJunction,
                         ::testing::Values(JunctionCase{"thin", 0.2, 1e-3}, JunctionCase{"thick_loose", 0.3, 1e-2},
                                           JunctionCase{"tight_tolerance", 0.2, 1e-4}),
                         [](const ::testing::TestParamInfo<JunctionCase>& info) { return info.param.name; });

// Groups whose points stand at unequal distances, where the secant steps (from joint step 6 on)
// decide whether the field settles: four dowels round a corner, two of them 1 mm from it and two
// 13.5 or 13.7 mm; a pair 5 mm apart on slab 1's side at the junction (5, 4), with dowels at and
// 20 mm from the junction on the joint of slabs 2 and 3. Each settles with the load carried and
// small forces.
TEST(NearPointsAtUnequalDistances, SettleWithTheLoadCarriedAndSmallForces) {
    TempFolder tmp;
    struct Field {
        std::string name;
        std::function<std::vector<FieldSlab>(e2e::Settings&)> make;
    };
    auto corner = [](double e) {
        return [e](e2e::Settings& s) {
            auto field = e2e::grid_field(2, 2, 11, 9, 3);
            field[0].wheels.push_back({4.8, 3.8, 0.15, 0.7});
            s.blocks = e2e::dowel_block(1, 2, {4.0 - e, 2.0, 1.0}) + e2e::dowel_block(1, 4, {1.0, 2.5, 4.999}) +
                       e2e::dowel_block(2, 4, {e, 2.5, 4.0}) + e2e::dowel_block(3, 2, {3.0, 2.0, 0.001});
            return field;
        };
    };
    const std::vector<Field> fields = {
        {"corner 13.5 and 1 mm", corner(13.5e-3)},
        {"corner 13.7 and 1 mm", corner(13.7e-3)},
        {"pair at a T-junction",
         [](e2e::Settings& s) {
             auto field = junction_field(JunctionCase{}, 0.0, s);
             field[0].dowels[3] = field[1].dowels[2] = 4;
             s.blocks = e2e::dowel_block(1, 4, {1.0, 2.5, 4.995, 5.0}) + e2e::dowel_block(2, 2, {3.5, 2.0, 0.02, 0.0});
             return field;
         }},
    };
    for (const Field& f : kSanitized ? std::vector<Field>{fields[0]} : fields) {
        SCOPED_TRACE(f.name);
        e2e::Settings s;
        const auto field = f.make(s);
        const double load = e2e::field_load(field);
        const Settled r = run_field(field, 1, s);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NEAR(r.carried, load, 1e-7 * load);
        EXPECT_LE(r.force, 0.2 * load);
    }
}

namespace {

// --- joints between thick curling slabs ---------------------------------------------------------

// Two 5 x 4 m slabs joined node by node, one flat and one curling: the joint forces vary smoothly
// along the joint, and a loose joint tolerance moves My by little against a tight one. (Where the
// slabs curl alike, the joints may agree within a loose tolerance before any force acts.)
struct CurlingCase {
    std::string name;
    double h = 0.45, tgrad1 = 0.0, tgrad2 = 80.0;
    int grid = 21;
    bool wheel = false;
};

std::vector<FieldSlab> curling_field(const CurlingCase& c) {
    auto field = e2e::two_slabs({}, {});
    for (auto& f : field) {
        f.h = c.h;
        f.nx = f.ny = c.grid;
    }
    field[0].tgrad = c.tgrad1;
    field[1].tgrad = c.tgrad2;
    if (c.wheel) field[0].wheels.push_back({4.8, 2.0, 0.15, 0.7});
    return field;
}

std::vector<CurlingCase> curling_cases() {
    std::vector<CurlingCase> v;
    const int fine = kSanitized ? 11 : 21;
    v.push_back({"flat_against_curling", 0.45, 0.0, 80.0, fine, false});
    v.push_back({"flat_against_curling_wheel_at_the_joint", 0.45, 0.0, 80.0, fine, true});
    v.push_back({"thinner_curling_down", 0.35, -60.0, 0.0, kSanitized ? 11 : 15, false});
    return v;
}

class CurlingJoint : public ::testing::TestWithParam<CurlingCase> {};

}  // namespace

TEST_P(CurlingJoint, LooseToleranceMovesMyByLittle) {
    const CurlingCase c = GetParam();
    TempFolder tmp;
    const auto field = curling_field(c);
    const double load = e2e::field_load(field);
    const Settled tight = run_field(field, 0, e2e::tolerances(1e-3, 1e-4));
    expect_settled(tight, load);
    for (double XTOL : {1e-2, 5e-2}) {
        SCOPED_TRACE(::testing::Message() << "XTOL " << XTOL);
        const Settled r = run_field(field, 0, e2e::tolerances(1e-3, XTOL));
        expect_settled(r, load);
        if (r.status == 0 && tight.status == 0) {
            EXPECT_LE(my_difference(tight, r), 0.025);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, CurlingJoint, ::testing::ValuesIn(curling_cases()),
                         [](const ::testing::TestParamInfo<CurlingCase>& info) { return info.param.name; });

// Three dowels between a flat and a curling 3 x 3 m slab: the set of forces balances itself, its
// middle dowel carrying about the whole load on the field, as the curling asks. No bound of the
// load may stop it.
TEST(CurlingDowels, CarryForcesBeyondTheLoadWhereCurlingAsksForThem) {
    TempFolder tmp;
    auto field = e2e::two_slabs({}, {}, 3);
    for (auto& f : field) f.lx = f.ly = 3.0, f.h = 0.4;
    field[1].x0 = 3.0;
    field[1].tgrad = 80.0;
    const double load = e2e::field_load(field);
    const Settled r = run_field(field, 1, e2e::tolerances(1e-5, 1e-3));
    expect_settled(r, load);
    EXPECT_GT(r.force, 0.9 * load);
}

// Two 0.2 m slabs, one flat and one curling: full steps overshoot until a contact solution cycles;
// the run ends naming the relaxation factors, and at half steps the joints settle.
TEST(CurlingDowels, AFieldThatSettlesOnlyWithShorterStepsSaysSo) {
    TempFolder tmp;
    auto field = e2e::two_slabs({}, {});
    field[1].tgrad = 80.0;
    e2e::Settings s = e2e::tolerances(1e-5, 1e-3);
    const Settled full = run_field(field, 0, s);
    EXPECT_EQ(full.status, 3);
    EXPECT_NE(full.err.find("smaller relaxation factors XRED1, XRED2 and XRED3 in \"MURVELT.INI\" (now 1, 1 and 1;"),
              std::string::npos)
        << full.err;
    s.XRED1 = s.XRED2 = s.XRED3 = 0.5;
    expect_settled(run_field(field, 0, s), e2e::field_load(field));
}

namespace {

// --- scans through the distances where the rule changes --------------------------------------

// A field at distances e0, e0 + step, ... (n of them): each settles, and from one to the next My
// changes by no more than `my` of its largest.
template <typename Field>
void scan(Field field_at, double e0, double step, int n, double my) {
    Settled previous;
    for (int k = 0; k < n; ++k) {
        const double e = e0 + step * k;
        SCOPED_TRACE(::testing::Message() << "e " << e);
        e2e::Settings s;
        std::vector<OnePoint> one;
        const auto field = field_at(e, s, one);
        const Settled r = run_field(field, 1, s, one);
        expect_settled(r, e2e::field_load(field));
        if (r.status == 0 && previous.status == 0) {
            EXPECT_LE(my_difference(previous, r), my);
        }
        previous = r;
    }
}

// The corner field of the earlier joint-step rule, one dowel on each joint e from the corner and a
// wheel beside it, at TST 1e-6.
std::vector<FieldSlab> corner_alone(double e, double XTOL, e2e::Settings& s, std::vector<OnePoint>& one) {
    auto field = e2e::grid_field(2, 2, 11, 9, 1);
    field[0].wheels.push_back({4.8, 3.8, 0.15, 0.7});
    s.TST = 1e-6;
    s.XTOL = XTOL;
    s.blocks = e2e::dowel_block(1, 2, {4.0 - e}) + e2e::dowel_block(1, 4, {5.0 - e}) + e2e::dowel_block(2, 4, {e}) +
               e2e::dowel_block(3, 2, {e});
    one = {{{{1, 2, 1}, {1, 4, 1}, {2, 4, 1}, {3, 2, 1}}, {0.5, -0.5, 0.5, -0.5}}};
    return field;
}

// Scans are 11 runs 2 um apart, a tenth of the narrowest band seen to fail (4.74 to 4.76 mm);
// under the sanitizers each scan runs its middle distance alone.
constexpr double kScanStep = 2e-6;
int scan_runs() { return kSanitized ? 1 : 11; }
double scan_start(double middle) { return kSanitized ? middle : middle - 5 * kScanStep; }

// One scan: the joint tolerance and the distance it centres on.
struct ScanCase {
    const char* name;
    double XTOL;
    double middle;
    double my = 0.0;  // the largest change of My from one step to the next, of its largest
};

std::string scan_name(const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; }

}  // namespace

// The corner field through the distances where a rule changes, each scan a case of its own, so
// that they run side by side:
// - the bands where the earlier rule's switch between two solvers ended with exit 3: 4.74 to 4.76
//   mm at XTOL 1e-3 and 1.50 to 1.52 mm at 1e-4, where My moves by up to 1 %;
// - where the dowels round the corner (2 e apart across it) begin to take forces round it (e 6.25
//   mm, half the coinciding length of 25 mm apart), take all of them (12.5 mm) and are no group
//   any more (17.68 mm, each 25 mm from the next). From one 2 um step to the next My moves by up
//   to 2.5 % of its largest, what XTOL 1e-3 leaves it (a joint step more or less) and no more at a
//   threshold than beside it.
class CornerFieldScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CornerFieldScan, SettlesAndFollowsTheDistanceThroughTheThreshold) {
    TempFolder tmp;
    const ScanCase c = GetParam();
    scan([&](double e, e2e::Settings& s, std::vector<OnePoint>& one) { return corner_alone(e, c.XTOL, s, one); },
         scan_start(c.middle), kScanStep, scan_runs(), c.my);
}

INSTANTIATE_TEST_SUITE_P(CoincidingScans, CornerFieldScan,
                         ::testing::Values(ScanCase{"earlier_band_xtol_1em3_around_4_75mm", 1e-3, 4.75e-3, 0.01},
                                           ScanCase{"earlier_band_xtol_1em4_around_1_51mm", 1e-4, 1.51e-3, 0.01},
                                           ScanCase{"around_6_25mm", 1e-3, 6.25e-3, 0.025},
                                           ScanCase{"around_12_5mm", 1e-3, 12.5e-3, 0.025},
                                           ScanCase{"around_17_68mm", 1e-3, 17.6777e-3, 0.025}),
                         scan_name);

// The same for two dowels side by side: they begin to act as two 12.5 mm apart and are two at 25
// mm, at a tight and a loose tolerance. Two dowels 25 mm apart or more (no group) settle from one
// 2 um step to the next with My up to 2.6 % (XTOL 1e-4) or 10 % (1e-2) of its largest apart: that
// much the tolerance allows, and no more on either side of the threshold.
class PairScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PairScan, SettlesAndFollowsTheDistanceThroughTheThreshold) {
    TempFolder tmp;
    const ScanCase c = GetParam();
    PairCase pair;
    pair.XTOL = c.XTOL;
    scan([&](double e, e2e::Settings& s, std::vector<OnePoint>& one) {
             one = {side_by_side(1, 2, 2, 3)};
             return pair_field(pair, e, s);
         },
         scan_start(c.middle), kScanStep, scan_runs(), c.XTOL < 1e-3 ? 0.04 : 0.15);
}

INSTANTIATE_TEST_SUITE_P(CoincidingScans, PairScan,
                         ::testing::Values(ScanCase{"xtol_1em2_around_12_5mm", 1e-2, 12.5e-3},
                                           ScanCase{"xtol_1em2_around_25mm", 1e-2, 25e-3},
                                           ScanCase{"xtol_1em4_around_12_5mm", 1e-4, 12.5e-3},
                                           ScanCase{"xtol_1em4_around_25mm", 1e-4, 25e-3}),
                         scan_name);
