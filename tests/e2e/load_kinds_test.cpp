// slabnet on every load kind, end to end. For each example the contact stresses on file must
// carry exactly the load that stands on the slab (its resultant and both moments, worked out here
// from the input geometry), contact must mean equal deflections of slab and subgrade, released
// nodes must lie above the subgrade, and free edges must carry no normal moment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/slabnet_runner.hpp"

namespace {

constexpr double kPi = 3.1415926536;
constexpr double LX = 5.0, LY = 4.0, XC = 2.5, YC = 2.0;

// A load as force and its moments about the slab centre.
struct Load {
    double f = 0, mx = 0, my = 0;
    Load& operator+=(const Load& o) {
        f += o.f;
        mx += o.mx;
        my += o.my;
        return *this;
    }
};

Load uniform(double q, double x1, double y1, double x2, double y2) {
    const double a = (x2 - x1) * (y2 - y1) * q;
    return {a, a * ((x1 + x2) / 2 - XC), a * ((y1 + y2) / 2 - YC)};
}

// A polygon's area and first moments (counterclockwise corners).
Load polygon(double q, const std::vector<std::pair<double, double>>& p) {
    double a = 0, sx = 0, sy = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const auto [x0, y0] = p[k];
        const auto [x1, y1] = p[(k + 1) % p.size()];
        const double c = x0 * y1 - x1 * y0;
        a += c / 2;
        sx += (x0 + x1) * c / 6;
        sy += (y0 + y1) * c / 6;
    }
    return {q * a, q * (sx - XC * a), q * (sy - YC * a)};
}

// The part x <= 5 of a polygon (Sutherland-Hodgman against one half-plane).
std::vector<std::pair<double, double>> clip_at_side_2(const std::vector<std::pair<double, double>>& p) {
    std::vector<std::pair<double, double>> out;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const auto a = p[k], b = p[(k + 1) % p.size()];
        const bool ain = a.first <= LX, bin = b.first <= LX;
        if (ain) out.push_back(a);
        if (ain != bin) {
            const double t = (LX - a.first) / (b.first - a.first);
            out.push_back({LX, a.second + t * (b.second - a.second)});
        }
    }
    return out;
}

// A disc of radius r centred d inside side 2 (x = 5): its part over the slab.
Load disc_at_side_2(double q, double xc, double yc, double r) {
    const double d = LX - xc;
    const double seg = r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d);  // beyond x = 5
    const double seg_x = xc + 2.0 * std::pow(r * r - d * d, 1.5) / (3.0 * seg);  // its centroid
    const double full = kPi * r * r;
    const double a = full - seg;
    const double x = (full * xc - seg * seg_x) / a;
    return {q * a, q * a * (x - XC), q * a * (yc - YC)};
}

struct Case {
    const char* folder;
    const char* outname;
    int nx, ny;
    Load load;
    bool symmetric;
    bool lifts_off;
    // Symmetry holds to rounding, relative to the largest contact stress; the 21 x 21 plate
    // system is conditioned so that rounding reaches about 1e-5 of it.
    double symmetry_tolerance = 1e-9;
};

std::vector<Case> cases() {
    const Load self_weight = uniform(0.0048, 0, 0, LX, LY);
    std::vector<Case> c;
    {
        Load l = self_weight;
        l += {kPi * 0.15 * 0.15 * 0.7, 0, 0};
        c.push_back({"one-slab", "oneslab.txt", 11, 9, l, true, false});
        c.push_back({"fine-grid", "finegrid.txt", 21, 21, l, true, false, 3e-5});
    }
    {
        Load l = self_weight;
        l += uniform(0.05 - 0.0048, 3.0, 1.0, 4.5, 3.0);
        c.push_back({"rectangle-load", "rectload.txt", 11, 9, l, false, false});
    }
    {
        // 0.01 MN at the centre node, 0.004 MN at each corner
        c.push_back({"nodal-forces", "nodalf.txt", 5, 5, Load{0.026, 0, 0}, true, false});
    }
    {
        Load l = self_weight;
        l += polygon(0.7, clip_at_side_2({{4.6, 1.7}, {5.2, 1.8}, {5.1, 2.3}, {4.7, 2.2}}));
        c.push_back({"quadrilaterals", "quads.txt", 11, 9, l, false, false});
    }
    c.push_back({"curling", "curling.txt", 11, 9, self_weight, true, true});
    {
        Load l = self_weight;
        l += disc_at_side_2(0.7, 4.95, 2.0, 0.15);
        c.push_back({"wheel-at-edge", "edgewheel.txt", 11, 9, l, false, false});
    }
    return c;
}

class LoadKind : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(LoadKind, ContactStressesBalanceTheLoadAndMeetTheContactConditions) {
    const Case& c = GetParam();
    TempFolder tmp;
    e2e::copy_example(c.folder);
    const e2e::Run run = e2e::run_slabnet();
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    // Equilibrium from the files: contact stresses (CONTSOL) over the hat shapes (HSFLEX).
    const int n = c.nx * c.ny;
    const std::vector<double> sol = e2e::direct_values("contsol", 1, 14400, 445);
    Load carried;
    for (int i = 1; i <= n; ++i) {
        const double a = e2e::hsflex_entry("hsflex", 1, i, n + 1);
        const double sx = e2e::hsflex_entry("hsflex", 1, i, n + 2);
        const double sy = e2e::hsflex_entry("hsflex", 1, i, n + 3);
        carried += {sol[i - 1] * a, sol[i - 1] * (sx - XC * a), sol[i - 1] * (sy - YC * a)};
    }
    const double tol = 1e-9 * c.load.f * LX;
    EXPECT_NEAR(-carried.f, c.load.f, 1e-9 * c.load.f);
    EXPECT_NEAR(-carried.mx, c.load.mx, tol);
    EXPECT_NEAR(-carried.my, c.load.my, tol);

    // Contact conditions and free edges from the report's final table.
    const auto report = e2e::lines_of(e2e::read_file(c.outname));
    const auto table = e2e::final_table(report, 1);
    ASSERT_EQ(int(table.size()), n);
    double wmax = 0, mmax = 0;
    for (const auto& r : table) {
        wmax = std::max(wmax, std::fabs(r.v[0]));
        mmax = std::max({mmax, std::fabs(r.v[3]), std::fabs(r.v[5])});
    }
    int released = 0;
    for (const auto& r : table) {
        const double w = r.v[0], sigma = r.v[6], ground = r.v[7];
        if (sigma < 0) {
            EXPECT_NEAR(w, ground, 2e-6 * wmax) << c.folder << " node " << r.node;
        } else {
            ++released;
            EXPECT_EQ(sigma, 0.0) << c.folder << " node " << r.node;
            EXPECT_LE(w, ground + 2e-6 * wmax) << c.folder << " node " << r.node;
        }
        if (r.x < 1e-9 || std::fabs(r.x - LX) < 1e-9) {
            EXPECT_LE(std::fabs(r.v[3]), 1e-9 * mmax) << c.folder << " MX at node " << r.node;
        }
        if (r.y < 1e-9 || std::fabs(r.y - LY) < 1e-9) {
            EXPECT_LE(std::fabs(r.v[5]), 1e-9 * mmax) << c.folder << " MY at node " << r.node;
        }
    }
    if (c.lifts_off) {
        EXPECT_GT(released, 0) << c.folder;
    }

    // A load symmetric about both centre lines gives symmetric contact stresses on file.
    if (c.symmetric) {
        const int nx = c.nx, ny = c.ny;
        double smax = 0;
        for (int k = 1; k <= n; ++k) smax = std::max(smax, std::fabs(sol[k - 1]));
        const double stol = c.symmetry_tolerance * smax;
        for (int i = 1; i <= nx; ++i) {
            for (int j = 1; j <= ny; ++j) {
                const int k = (i - 1) * ny + j;
                const int kx = (nx - i) * ny + j, ky = (i - 1) * ny + (ny + 1 - j);
                EXPECT_NEAR(sol[k - 1], sol[kx - 1], stol) << c.folder << " node " << k;
                EXPECT_NEAR(sol[k - 1], sol[ky - 1], stol) << c.folder << " node " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, LoadKind, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.folder;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });
