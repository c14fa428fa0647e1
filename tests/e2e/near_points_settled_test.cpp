// A field that ends with exit 0 is settled at every joint point: each printed mismatch is within
// its tolerance but for the part it shares with points that act as one with it, exempt by their
// closeness. The check reads only the report: the dowel places of its input echo, the last
// mismatch table and the tolerances of the last joint step. Fields with chains of near dowels,
// pairs beside a T-junction, dowels round a corner and a pair 2 um apart beside an L.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using e2e::FieldSlab;

int facing(int l) { return l <= 2 ? 3 - l : 7 - l; }

// Dowel places along every side, from the report's echo of each slab's input: a column of places
// under each side number of the "HRANA:" line.
std::map<std::pair<int, int>, std::vector<double>> printed_dowels(const std::vector<std::string>& report) {
    std::map<std::pair<int, int>, std::vector<double>> at;
    int slab = 0;
    std::vector<std::pair<int, std::size_t>> sides;  // side and the column its number ends in
    auto tokens = [](const std::string& l, std::size_t from) {
        std::vector<std::pair<std::string, std::size_t>> t;  // token and the column it ends in
        for (std::size_t k = from; k < l.size();) {
            if (l[k] == ' ') {
                ++k;
                continue;
            }
            const std::size_t e = l.find(' ', k);
            const std::size_t end = e == std::string::npos ? l.size() : e;
            t.push_back({l.substr(k, end - k), end});
            k = end;
        }
        return t;
    };
    for (const std::string& l : report) {
        if (l.find("VSTUPNI UDAJE PRUZNE DESKY c.") != std::string::npos) {
            slab = std::stoi(l.substr(l.find("c.") + 2));
            sides.clear();
        } else if (l.find("HRANA:") != std::string::npos) {
            sides.clear();
            for (const auto& [t, end] : tokens(l, l.find("HRANA:") + 6)) sides.push_back({std::stoi(t), end});
        } else if (l.find("VSTUPNI UDAJE") != std::string::npos) {
            sides.clear();
        } else if (slab > 0 && !sides.empty()) {
            const auto t = tokens(l, 0);
            for (std::size_t k = 1; k < t.size(); ++k) {
                // The side whose number ends nearest the place's last digit.
                std::size_t best = 0;
                for (std::size_t c = 1; c < sides.size(); ++c)
                    if (std::abs(long(sides[c].second) - long(t[k].second)) <
                        std::abs(long(sides[best].second) - long(t[k].second)))
                        best = c;
                at[{slab, sides[best].first}].push_back(std::stod(t[k].first));
            }
        }
    }
    return at;
}

// Each slab's tolerance XTOL WMAX in the last joint step.
std::map<int, double> printed_tolerances(const std::vector<std::string>& report) {
    std::map<int, double> t;
    for (const std::string& l : report) {
        const auto k = l.find("EDGEVAL: IDS,WDELMAX ...");
        if (k == std::string::npos) continue;
        std::istringstream in(l.substr(k + 24));
        int is = 0;
        double v = 0;
        if (in >> is >> v) t[is] = v;
    }
    return t;
}

// Adds to the orthonormal `basis` what v holds beyond it; false when nothing.
bool extend(std::vector<std::vector<double>>& basis, std::vector<double> v) {
    double size = 0;
    for (double x : v) size += x * x;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& b : basis) {
            double d = 0;
            for (std::size_t i = 0; i < v.size(); ++i) d += v[i] * b[i];
            for (std::size_t i = 0; i < v.size(); ++i) v[i] -= d * b[i];
        }
    double left = 0;
    for (double x : v) left += x * x;
    if (!(left > 1e-18 * size)) return false;
    for (double& x : v) x /= std::sqrt(left);
    basis.push_back(v);
    return true;
}

struct Point {
    int is, ib;
    double x, y, d;
};

// The largest printed mismatch against its tolerance, less for every loop of points (two dowels
// of one joint, one dowel on each joint round a corner) lying within the coinciding length `near`
// of one another the part along the loop's pattern, times the loop's closeness.
double worst_held(const std::vector<std::string>& report, const std::vector<FieldSlab>& field, double near) {
    const auto dowels = printed_dowels(report);
    const auto tol = printed_tolerances(report);
    const auto steps = e2e::joint_tables(report);
    if (steps.empty()) return HUGE_VAL;
    std::vector<Point> pts;
    for (const auto& r : steps.back()) {
        const FieldSlab& s = field[std::size_t(r.is - 1)];
        const double p = dowels.at({r.is, r.l}).at(std::size_t(r.j - 1));
        const double x = r.l == 1 ? s.x0 : r.l == 2 ? s.x0 + s.lx : s.x0 + p;
        const double y = r.l == 3 ? s.y0 : r.l == 4 ? s.y0 + s.ly : s.y0 + p;
        pts.push_back({r.is, s.neigh[r.l - 1], x, y, r.wdelta});
    }
    const std::size_t n = pts.size();
    auto apart = [&](std::size_t a, std::size_t b) { return std::hypot(pts[a].x - pts[b].x, pts[a].y - pts[b].y); };
    struct Loop {
        double c;
        std::vector<double> v;
    };
    std::vector<Loop> loops;
    std::function<void(std::vector<std::size_t>&)> grow = [&](std::vector<std::size_t>& set) {
        if (set.size() >= 2) {
            std::vector<int> slabs;
            for (std::size_t a : set)
                for (int s : {pts[a].is, pts[a].ib})
                    if (std::find(slabs.begin(), slabs.end(), s) == slabs.end()) slabs.push_back(s);
            if (slabs.size() == (set.size() == 2 ? 2 : set.size())) {
                std::vector<std::vector<double>> b;
                for (int s : slabs) {
                    std::vector<double> row;
                    for (std::size_t a : set) row.push_back(pts[a].is == s ? 1.0 : pts[a].ib == s ? -1.0 : 0.0);
                    extend(b, row);
                }
                if (b.size() + 1 == set.size()) {
                    for (std::size_t k = 0; k < set.size() && b.size() < set.size(); ++k) {
                        std::vector<double> u(set.size(), 0.0);
                        u[k] = 1.0;
                        extend(b, u);
                    }
                    const auto& z = b.back();
                    if (std::all_of(z.begin(), z.end(), [](double x) { return std::fabs(x) > 1e-9; })) {
                        double spread = 0;
                        for (std::size_t a : set)
                            for (std::size_t c : set) spread = std::max(spread, apart(a, c));
                        const double c = std::clamp(2.0 * (1.0 - spread / near), 0.0, 1.0);
                        std::vector<double> v(n, 0.0);
                        for (std::size_t k = 0; k < set.size(); ++k) v[set[k]] = z[k];
                        if (c > 0) loops.push_back({c, v});
                    }
                }
            }
        }
        if (set.size() == 4) return;
        for (std::size_t next = set.back() + 1; next < n; ++next) {
            if (!std::all_of(set.begin(), set.end(), [&](std::size_t a) { return apart(a, next) < near; })) continue;
            set.push_back(next);
            grow(set);
            set.pop_back();
        }
    };
    for (std::size_t a = 0; a < n; ++a) {
        std::vector<std::size_t> set = {a};
        grow(set);
    }
    std::stable_sort(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) { return a.c > b.c; });
    std::vector<std::vector<double>> basis;
    std::vector<double> held(n);
    for (std::size_t k = 0; k < n; ++k) held[k] = pts[k].d;
    for (const Loop& l : loops) {
        if (!extend(basis, l.v)) continue;
        double along = 0;
        for (std::size_t k = 0; k < n; ++k) along += basis.back()[k] * pts[k].d;
        for (std::size_t k = 0; k < n; ++k) held[k] -= l.c * along * basis.back()[k];
    }
    double worst = 0;
    for (std::size_t k = 0; k < n; ++k) worst = std::max(worst, std::fabs(held[k]) / tol.at(pts[k].is));
    return worst;
}

// Points the last mismatch table shows beyond their tolerance.
int printed_out(const std::vector<std::string>& report) {
    const auto tol = printed_tolerances(report);
    const auto tables = e2e::joint_tables(report);
    int out = 0;
    for (const auto& r : tables.back()) out += std::fabs(r.wdelta) > tol.at(r.is);
    return out;
}

struct Field {
    std::vector<FieldSlab> slabs;
    std::string blocks;
    double near;  // a twentieth of the shortest edge-node interval
};

// Dowels on both sides of the joint of slab a side l.
std::string both_sides(const std::vector<FieldSlab>& f, int a, int l, const std::vector<double>& pos) {
    const int b = f[std::size_t(a - 1)].neigh[l - 1];
    return e2e::dowel_block(a, l, pos) + e2e::dowel_block(b, facing(l), pos);
}

void join(std::vector<FieldSlab>& f, int a, int l, int b, int n) {
    f[std::size_t(a - 1)].neigh[l - 1] = b;
    f[std::size_t(b - 1)].neigh[facing(l) - 1] = a;
    f[std::size_t(a - 1)].dowels[l - 1] = f[std::size_t(b - 1)].dowels[facing(l) - 1] = n;
}

// Slab 1 joined on its side 2 to slab 2 by dowels at `pos`, a wheel on slab 1 at (4.7, 2.0).
Field pair_field(const std::vector<double>& pos, int nx = 11, int ny = 9) {
    Field f;
    f.slabs.resize(2);
    f.slabs[1].x0 = 5.0;
    for (auto& s : f.slabs) s.nx = nx, s.ny = ny;
    f.slabs[0].wheels.push_back({4.7, 2.0, e2e::kWheelRadius, e2e::kWheelPressure});
    join(f.slabs, 1, 2, 2, int(pos.size()));
    f.blocks = both_sides(f.slabs, 1, 2, pos);
    f.near = 0.05 * std::min(4.0 / (ny - 1), 5.0 / (nx - 1));
    return f;
}

// Slab 1, 10 x 4 m, below slabs 2 and 3 (a T-junction at (5, 4)); a pair e and 2 e from the
// junction on the joint of 2 and 3, a dowel of slab 1 e from it; a wheel on slab 2 or curling.
Field t_junction(double e, int n = 11, bool curling = false) {
    Field f;
    f.slabs.resize(3);
    f.slabs[0].lx = 10.0, f.slabs[0].nx = 21, f.slabs[0].ny = n == 11 ? 9 : n;
    f.slabs[1].y0 = 4.0, f.slabs[2].x0 = 5.0, f.slabs[2].y0 = 4.0;
    for (int k : {1, 2}) f.slabs[std::size_t(k)].type = 2, f.slabs[std::size_t(k)].nx = n, f.slabs[std::size_t(k)].ny = n == 11 ? 9 : n;
    if (curling)
        f.slabs[1].tgrad = 40.0;
    else
        f.slabs[1].wheels.push_back({4.6, 0.5, e2e::kWheelRadius, e2e::kWheelPressure});
    join(f.slabs, 1, 4, 2, 3);
    join(f.slabs, 2, 2, 3, 3);
    f.blocks = both_sides(f.slabs, 1, 4, {1.0, 2.5, 5.0 - e}) + both_sides(f.slabs, 2, 2, {3.5, 2 * e, e});
    const int ny = f.slabs[1].ny;
    f.near = 0.05 * std::min(4.0 / (ny - 1), 5.0 / (n - 1));
    return f;
}

// Four slabs meeting at (5, 4), a dowel e from the corner on each joint, a wheel on slab 1.
Field corner(double e) {
    Field f;
    f.slabs.resize(4);
    f.slabs[1].x0 = 5.0, f.slabs[2].y0 = 4.0, f.slabs[3].x0 = 5.0, f.slabs[3].y0 = 4.0;
    f.slabs[0].wheels.push_back({4.8, 3.8, e2e::kWheelRadius, e2e::kWheelPressure});
    join(f.slabs, 1, 2, 2, 2), join(f.slabs, 1, 4, 3, 2), join(f.slabs, 2, 4, 4, 2), join(f.slabs, 3, 2, 4, 2);
    f.blocks = both_sides(f.slabs, 1, 2, {4 - e, 2.0}) + both_sides(f.slabs, 1, 4, {2.5, 5 - e}) +
               both_sides(f.slabs, 2, 4, {e, 2.5}) + both_sides(f.slabs, 3, 2, {2.0, e});
    f.near = 0.025;
    return f;
}

// Three slabs in an L: a pair `gap` apart at y = 0.25 on the joint of 1 and 2, three dowels on
// the joint of 1 and 3, a wheel beside the pair.
Field l_field(double gap) {
    Field f;
    f.slabs.resize(3);
    f.slabs[1].x0 = 5.0, f.slabs[2].y0 = 4.0;
    f.slabs[0].wheels.push_back({4.7, 0.6, e2e::kWheelRadius, e2e::kWheelPressure});
    join(f.slabs, 1, 2, 2, 4), join(f.slabs, 1, 4, 3, 3);
    f.blocks = both_sides(f.slabs, 1, 2, {3.5, 2.0, 0.25 + gap, 0.25}) + both_sides(f.slabs, 1, 4, {0.5, 2.5, 4.5});
    f.near = 0.025;
    return f;
}

std::vector<double> row(double from, double step, int n) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(from - step * k);
    return v;
}

struct Case {
    std::string name;
    std::function<Field()> field;
    double XTOL;
    bool settles;       // must end with exit 0, else exit 0 or 3
    int max_steps = 0;  // joint steps it settles in at most (0: no bound)
};

std::vector<Case> cases() {
    std::vector<Case> v = {
        {"chain_of_30_dowels_24mm_apart_xtol_1e_3",
         [] {
             std::vector<double> p = {3.5};
             for (double y : row(2.3, 0.024, 28)) p.push_back(y);
             p.push_back(0.5);
             return pair_field(p);
         },
         1e-3, true},
        {"five_dowels_24_999mm_apart_xtol_1e_5", [] { return pair_field(row(2.1, 0.024999, 5)); }, 1e-5, false},
        {"five_dowels_25_000mm_apart_xtol_1e_4",
         [] {
             std::vector<double> p = {3.5};
             for (double y : row(2.1, 0.025, 5)) p.push_back(y);
             p.push_back(0.5);
             return pair_field(p);
         },
         1e-4, true, 40},
        {"t_junction_e_2mm", [] { return t_junction(0.002); }, 1e-3, true},
        {"t_junction_e_9mm", [] { return t_junction(0.009); }, 1e-3, true},
        {"t_junction_e_14mm", [] { return t_junction(0.014); }, 1e-3, true},
        {"t_junction_e_17mm", [] { return t_junction(0.017); }, 1e-3, true},
        {"t_junction_e_20mm", [] { return t_junction(0.020); }, 1e-3, false},
        {"t_junction_e_14mm_xtol_1e_4", [] { return t_junction(0.014); }, 1e-4, false},
        {"t_junction_grid15x15_e_8mm", [] { return t_junction(0.008, 15); }, 1e-3, true},
        {"t_junction_curling_e_14mm", [] { return t_junction(0.014, 11, true); }, 1e-3, true},
        {"corner_e_12_5mm", [] { return corner(0.0125); }, 1e-4, true},
        {"corner_e_15mm", [] { return corner(0.015); }, 1e-4, false},
        {"corner_e_17_676mm", [] { return corner(0.017676); }, 1e-4, false},
        {"l_field_pair_2um_apart", [] { return l_field(2e-6); }, 1e-3, true, 40},
        {"l_field_pair_2um_apart_xtol_1e_2", [] { return l_field(2e-6); }, 1e-2, true, 40},
    };
    if (e2e::kSanitized) v.resize(2);
    return v;
}

class SettledAtEveryPoint : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(SettledAtEveryPoint, ExitZeroOnlyWithEveryPointWithinItsToleranceOrExempt) {
    const Case c = GetParam();
    TempFolder tmp;
    const Field f = c.field();
    e2e::Settings s;
    s.TST = 1e-5;
    s.XTOL = c.XTOL;
    s.blocks = f.blocks;
    e2e::write_field(f.slabs, 1, s);
    const e2e::Run r = e2e::run_slabnet();
    const auto report = e2e::lines_of(e2e::read_file("field.txt"));
    if (c.settles) {
        ASSERT_EQ(r.status, 0) << r.err;
    }
    if (r.status == 0) {
        EXPECT_LE(worst_held(report, f.slabs, f.near), 1.0 + 1e-5);
        if (c.max_steps > 0) {
            EXPECT_LE(int(e2e::joint_tables(report).size()), c.max_steps);
        }
        return;
    }
    ASSERT_EQ(r.status, 3) << r.err;
    // A field that does not settle is told by the points the report's last table shows out.
    if (r.err.find("did not settle") != std::string::npos) {
        EXPECT_NE(r.err.find(" " + std::to_string(printed_out(report)) + " of "), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(NearDowels, SettledAtEveryPoint, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

namespace {

// My of every node of every slab's final table, and the largest |My|, of a settled run.
struct Moments {
    std::vector<double> my;
    double largest = 0;
};

Moments run_moments(const Field& f, double XTOL) {
    e2e::Settings s;
    s.TST = 1e-5;
    s.XTOL = XTOL;
    s.blocks = f.blocks;
    e2e::write_field(f.slabs, 1, s);
    const e2e::Run r = e2e::run_slabnet();
    EXPECT_EQ(r.status, 0) << r.err;
    Moments m;
    const auto report = e2e::lines_of(e2e::read_file("field.txt"));
    for (std::size_t k = 1; k <= f.slabs.size(); ++k)
        for (const auto& row : e2e::final_table(report, int(k))) {
            m.my.push_back(row.v.at(5));
            m.largest = std::max(m.largest, std::fabs(row.v.at(5)));
        }
    return m;
}

// The largest change of My between two runs against the larger largest |My|.
double my_change(const Moments& a, const Moments& b) {
    if (a.my.size() != b.my.size() || a.my.empty()) return HUGE_VAL;
    double d = 0;
    for (std::size_t k = 0; k < a.my.size(); ++k) d = std::max(d, std::fabs(a.my[k] - b.my[k]));
    return d / std::max(a.largest, b.largest);
}

struct Scan {
    std::string name;
    std::function<Field(double)> field;
    double middle, XTOL;
};

std::vector<Scan> scans() {
    auto pair = [](double e) { return pair_field({3.5, 2.0 + e, 2.0, 0.5}); };
    auto third = [](double d) { return pair_field({3.5, 2.014 + d, 2.014, 2.0, 0.5}); };
    return {
        {"pair_begins_to_part_at_12_5mm", pair, 0.0125, 1e-3},
        {"pair_parts_at_25mm", pair, 0.025, 1e-3},
        {"third_dowel_25mm_beside_a_pair_14mm_apart", third, 0.025, 1e-3},
        {"third_dowel_25mm_beside_a_pair_14mm_apart_xtol_1e_4", third, 0.025, 1e-4},
        {"corner_loop_begins_to_part_at_6_25mm", corner, 0.00625, 1e-3},
        {"corner_loop_parts_at_12_5mm_xtol_1e_2", corner, 0.0125, 1e-2},
    };
}

class ThresholdScan : public ::testing::TestWithParam<Scan> {};

}  // namespace

// Through a threshold of the rule in steps of 1 um, My moves from one step to the next by no more
// than the tolerance itself moves it there: the largest change between XTOL and XTOL / 10 at the
// scan's ends and middle.
TEST_P(ThresholdScan, MyFollowsTheDistanceByNoMoreThanTheToleranceMovesIt) {
    const Scan c = GetParam();
    TempFolder tmp;
    const int half = e2e::kSanitized ? 0 : 2;
    std::vector<Moments> at;
    for (int k = -half; k <= half; ++k) at.push_back(run_moments(c.field(c.middle + 1e-6 * k), c.XTOL));
    double yardstick = 0;
    for (int k : {-half, 0, half}) {
        const Moments& here = at[std::size_t(k + half)];
        yardstick = std::max(yardstick, my_change(here, run_moments(c.field(c.middle + 1e-6 * k), c.XTOL / 10)));
    }
    for (std::size_t k = 1; k < at.size(); ++k)
        EXPECT_LE(my_change(at[k - 1], at[k]), yardstick) << "from " << c.middle + 1e-6 * (double(k) - 1 - half) << " m";
}

INSTANTIATE_TEST_SUITE_P(NearDowels, ThresholdScan, ::testing::ValuesIn(scans()),
                         [](const ::testing::TestParamInfo<Scan>& info) { return info.param.name; });
