// A 3 x 3 field of equal slabs joined by dowels, a wheel at the centre of the middle slab: the
// field is symmetric about both of its centre lines, the four slabs at every inner corner keep
// finite joint forces, and the contact stresses of all slabs carry the whole load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

constexpr double kPi = 3.1415926536;

// Slab k (1..9) in row r, column c (0-based, row 0 at y = 0) and its mirror images.
int mirror_x(int k) { return (k - 1) / 3 * 3 + (2 - (k - 1) % 3) + 1; }
int mirror_y(int k) { return (2 - (k - 1) / 3) * 3 + (k - 1) % 3 + 1; }
// Node index (0-based) of an 11 x 9 grid and its mirror images: columns along x, rows from the top.
int node_x(int i) { return (10 - i / 9) * 9 + i % 9; }
int node_y(int i) { return i / 9 * 9 + (8 - i % 9); }

std::vector<e2e::FieldSlab> field_3x3(int dowels) {
    std::vector<e2e::FieldSlab> f = e2e::grid_field(3, 3, 11, 9, dowels);
    f[4].wheels.push_back({2.5, 2.0, 0.15, 0.7});
    return f;
}

}  // namespace

TEST(Field3x3, SymmetricAboutBothCentreLinesAndBalancedWithFiniteCornerForces) {
    TempFolder tmp;
    const e2e::Settings s = e2e::tolerances(1e-6, 1e-3);
    e2e::write_field(field_3x3(5), 1, s);
    const e2e::Run r = e2e::run_slabnet();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto report = e2e::lines_of(e2e::read_file("field.txt"));

    std::vector<e2e::NodeRow> t[10];
    std::vector<double> sigma[10];
    double wmax = 0, mmax = 0, smax = 0, carried = 0;
    for (int k = 1; k <= 9; ++k) {
        t[k] = e2e::final_table(report, k);
        ASSERT_EQ(t[k].size(), 99u) << "slab " << k;
        sigma[k] = e2e::direct_values("contsol", k, 14400, 99);
        for (const auto& row : t[k]) {
            wmax = std::max(wmax, std::fabs(row.v[0]));
            mmax = std::max({mmax, std::fabs(row.v[3]), std::fabs(row.v[5])});
        }
        for (double v : sigma[k]) smax = std::max(smax, std::fabs(v));
        carried += e2e::carried_load(k, 99);
    }
    const double load = kPi * 0.15 * 0.15 * 0.7 + 9 * 5.0 * 4.0 * 0.0048;
    EXPECT_NEAR(carried, load, 1e-9 * load);

    // The slabs are solved in order, so the field is symmetric only as far as the coupled passes
    // (TST) and the joints (XTOL) are converged; the contact stresses, which invert the smoothing
    // half-space, show that the most.
    const double wtol = 2 * s.XTOL * wmax, mtol = 10 * s.XTOL * mmax, stol = 20 * s.XTOL * smax;
    for (int k = 1; k <= 9; ++k)
        for (int i = 0; i < 99; ++i) {
            const auto& a = t[k][std::size_t(i)];
            const auto& bx = t[mirror_x(k)][std::size_t(node_x(i))];
            const auto& by = t[mirror_y(k)][std::size_t(node_y(i))];
            EXPECT_NEAR(a.v[0], bx.v[0], wtol) << "slab " << k << " node " << i + 1;
            EXPECT_NEAR(a.v[0], by.v[0], wtol) << "slab " << k << " node " << i + 1;
            EXPECT_NEAR(a.v[3], bx.v[3], mtol) << "slab " << k << " node " << i + 1;
            EXPECT_NEAR(a.v[5], by.v[5], mtol) << "slab " << k << " node " << i + 1;
            EXPECT_NEAR(sigma[k][std::size_t(i)], sigma[mirror_x(k)][std::size_t(node_x(i))], stol)
                << "slab " << k << " node " << i + 1;
            EXPECT_NEAR(sigma[k][std::size_t(i)], sigma[mirror_y(k)][std::size_t(node_y(i))], stol)
                << "slab " << k << " node " << i + 1;
        }

    // Every joint of the field appears in the last step's tables with finite forces, and the
    // forces of each joint are small against the wheel.
    const auto steps = e2e::joint_tables(report);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().size(), 12u * 5u);
    for (const auto& row : steps.back()) {
        EXPECT_TRUE(std::isfinite(row.q));
        EXPECT_LT(std::fabs(row.q), kPi * 0.15 * 0.15 * 0.7);
    }
}
