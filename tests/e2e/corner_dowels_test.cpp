// Dowels beside a corner where four slabs meet, a distance e from it along each of the four joints:
// forces circling the corner then have couples of next to no arm and barely move a slab, so the
// joint steps must not push forces round that loop where forces as large as the load would not
// move a mismatch beyond the joint tolerance. Every such field settles as the dowels on the corner
// do: the joints agree, the contact stresses carry the load, and the dowels carry a small part of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using e2e::kSanitized;

enum class WheelAt { QuarterOnCorner, Beside, WholeOnCorner };

struct CornerCase {
    std::string name;
    int size = 2;            // size x size slabs of 5 x 4 m
    int nx = 11, ny = 9;     // grid lines of every slab
    WheelAt wheel = WheelAt::QuarterOnCorner;
    // Distance from the corner (5, 4) of the dowel on slab 1 side 2, slab 1 side 4, slab 2 side 4
    // and slab size + 1 side 2.
    double e[4] = {0, 0, 0, 0};
    bool every_corner = false;  // dowels beside every corner inside the field, not only at (5, 4)
    double XTOL = 1e-3;
    double bound = 0.1;  // largest joint force, a fraction of the load on the field
};

std::string e_name(double e) {
    char b[32];
    if (e == 0) return "0";
    if (e < 1e-3) std::snprintf(b, sizeof b, "%gum", e * 1e6);
    else if (e < 1e-2) std::snprintf(b, sizeof b, "%gmm", e * 1e3);
    else std::snprintf(b, sizeof b, "%gcm", e * 1e2);
    return b;
}

CornerCase at(double e, WheelAt wheel) {
    CornerCase c;
    c.name = "e_" + e_name(e) + (wheel == WheelAt::QuarterOnCorner ? "_quarter_wheel_on_corner" : "_wheel_beside");
    c.wheel = wheel;
    for (double& d : c.e) d = e;
    return c;
}

// Dowels from 0 to 1 cm from the corner, with a quarter wheel on the corner and a whole one beside it.
std::vector<CornerCase> distances() {
    std::vector<CornerCase> v;
    for (WheelAt w : {WheelAt::QuarterOnCorner, WheelAt::Beside})
        for (double e : {0.0, 1e-6, 1e-5, 1e-4, 1e-3, 2e-3, 5e-3, 1e-2}) v.push_back(at(e, w));
    return v;
}

// Unequal distances, a wheel right on the corner, larger fields and finer grids, and tight joint
// tolerances.
std::vector<CornerCase> variants() {
    std::vector<CornerCase> v;
    // Under the sanitizers the 2 x 2 fields on 11 x 9 grids run alone.
    auto add = [&](CornerCase c) {
        if ((c.nx == 11 && c.size == 2) || !kSanitized) v.push_back(c);
    };
    CornerCase c;
    c.name = "unequal_e_quarter_wheel_on_corner";
    c.e[0] = 1e-6, c.e[1] = 1e-4, c.e[2] = 2e-3, c.e[3] = 5e-3;
    add(c);
    c.name = "unequal_e_one_on_the_corner_wheel_beside";
    c.wheel = WheelAt::Beside;
    c.e[0] = 3e-3, c.e[1] = 1e-5, c.e[2] = 0.0, c.e[3] = 1e-3;
    add(c);
    c = CornerCase{};
    c.name = "unequal_e_whole_wheel_on_corner";
    c.wheel = WheelAt::WholeOnCorner;
    c.e[0] = 1e-4, c.e[1] = 2e-4, c.e[2] = 1e-4, c.e[3] = 1e-5;
    add(c);
    c = CornerCase{};
    c.name = "3x3_every_inner_corner_e_0.1mm_wheel_beside";
    c.size = 3;
    c.every_corner = true;
    c.wheel = WheelAt::Beside;
    for (double& d : c.e) d = 1e-4;
    add(c);
    c.name = "3x3_every_inner_corner_unequal_e_quarter_wheel_on_corner";
    c.wheel = WheelAt::QuarterOnCorner;
    c.e[0] = 1e-3, c.e[1] = 2e-3, c.e[2] = 5e-4, c.e[3] = 1e-5;
    add(c);
    c = at(1e-3, WheelAt::Beside);
    c.name = "grid21x21_" + c.name;
    c.nx = c.ny = 21;
    add(c);
    c = at(1e-5, WheelAt::QuarterOnCorner);
    c.name = "grid21x21_" + c.name;
    c.nx = c.ny = 21;
    add(c);
    for (double e : {1e-5, 1e-3}) {
        c = at(e, e < 1e-4 ? WheelAt::QuarterOnCorner : WheelAt::Beside);
        c.name = "XTOL_1e-4_" + c.name;
        c.XTOL = 1e-4;
        add(c);
    }
    // At this tolerance the loop of dowels 2 mm from the corner does matter: forces of the size of
    // the load along it move the mismatches by more than 1e-4 WMAX, so the steps close it with
    // forces the loop asks for (some 0.15 of the load), as they close every other mismatch.
    c = at(2e-3, WheelAt::Beside);
    c.name = "XTOL_1e-4_" + c.name;
    c.XTOL = 1e-4;
    c.bound = 1.0;
    add(c);
    return v;
}

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

// One dowel block per joint side of the field: a dowel e from each end of the side that is a
// corner inside the field (e[0..3] by the side's direction and end), or, on the one corner (5, 4),
// the four dowels around it, e[0..3] from it, and one in the middle of every other joint.
std::string blocks(const CornerCase& c, std::vector<e2e::FieldSlab>& field) {
    const int n = c.size;
    std::string b;
    for (int k = 1; k <= n * n; ++k) {
        const int row = (k - 1) / n, col = (k - 1) % n;
        for (int L : {2, 4}) {
            if ((L == 2 && col == n - 1) || (L == 4 && row == n - 1)) continue;
            std::vector<double> pos;
            // Side 2 runs along y from 0 to 4, side 4 along x from 0 to 5.
            const bool low_inner = L == 2 ? row > 0 : col > 0;
            const bool high_inner = L == 2 ? row < n - 1 : col < n - 1;
            const double len = L == 2 ? 4.0 : 5.0;
            const double e_high = L == 2 ? c.e[0] : c.e[1], e_low = L == 2 ? c.e[3] : c.e[2];
            if (c.every_corner) {
                if (high_inner) pos.push_back(len - e_high);
                if (low_inner) pos.push_back(e_low);
            } else if (k == 1) {
                pos.push_back(len - e_high);
            } else if ((k == 2 && L == 4) || (k == n + 1 && L == 2)) {
                pos.push_back(e_low);
            }
            if (pos.empty()) pos.push_back(len / 2);
            const int facing = L == 2 ? k + 1 : k + n;
            field[std::size_t(k - 1)].dowels[L - 1] = int(pos.size());
            field[std::size_t(facing - 1)].dowels[L == 2 ? 0 : 2] = int(pos.size());
            b += e2e::dowel_block(k, L, pos);
        }
    }
    return b;
}

class CornerDowels : public ::testing::TestWithParam<CornerCase> {};

}  // namespace

TEST_P(CornerDowels, SettleWithTheJointsAgreedTheLoadCarriedAndSmallDowelForces) {
    const CornerCase c = GetParam();
    TempFolder tmp;
    auto field = e2e::grid_field(c.size, c.size, c.nx, c.ny, 1);
    const double r = e2e::kWheelRadius, p = e2e::kWheelPressure;
    field[0].wheels.push_back(c.wheel == WheelAt::Beside ? e2e::Wheel{4.8, 3.8, r, p} : e2e::Wheel{5.0, 4.0, r, p});
    if (c.wheel == WheelAt::WholeOnCorner) {
        field[1].wheels.push_back({0.0, 4.0, r, p});
        field[std::size_t(c.size)].wheels.push_back({5.0, 0.0, r, p});
        field[std::size_t(c.size + 1)].wheels.push_back({0.0, 0.0, r, p});
    }
    e2e::Settings s;
    s.XTOL = c.XTOL;
    s.blocks = blocks(c, field);
    e2e::write_field(field, 1, s);
    const e2e::Run run = e2e::run_slabnet();
    ASSERT_EQ(run.status, 0) << run.err << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);

    const auto report = e2e::lines_of(e2e::read_file("field.txt"));
    const int slabs = c.size * c.size, nodes = c.nx * c.ny;
    const double disc = e2e::kPi * r * r * p;
    const double load = (c.wheel == WheelAt::QuarterOnCorner ? disc / 4 : disc) + slabs * e2e::kSlabWeight;
    const e2e::FieldResults f = e2e::field_results(report, slabs, nodes);
    ASSERT_TRUE(f.complete);
    EXPECT_NEAR(f.carried, load, 1e-7 * load);

    // The last mismatch table holds every dowel of every joint, each within XTOL of its owning
    // slab's largest subgrade deflection.
    const auto steps = e2e::joint_tables(report);
    ASSERT_FALSE(steps.empty());
    int dowels = 0;
    for (int k = 1; k <= slabs; ++k)
        for (int L : {2, 4}) dowels += field[std::size_t(k - 1)].dowels[L - 1];
    EXPECT_EQ(int(steps.back().size()), dowels);
    double largest = 0;
    for (const auto& row : steps.back()) {
        EXPECT_LE(std::fabs(row.wdelta), c.XTOL * f.wmax[std::size_t(row.is)] * (1 + 1e-5))
            << "slab " << row.is << " side " << row.l << " dowel " << row.j;
        largest = std::max(largest, std::fabs(row.q));
    }
    EXPECT_LE(largest, c.bound * load);
}

INSTANTIATE_TEST_SUITE_P(Distances, CornerDowels, ::testing::ValuesIn(distances()),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Variants, CornerDowels, ::testing::ValuesIn(variants()),
                         [](const ::testing::TestParamInfo<CornerCase>& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '.', '_');
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });
