#include "joints/coinciding_points.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "joints/joint_points.hpp"

namespace {

struct Place {
    int var, IS, IB;
    double x, y;
};

int find_root(std::vector<int>& parent, int k) {
    while (parent[std::size_t(k)] != k) k = parent[std::size_t(k)] = parent[std::size_t(parent[std::size_t(k)])];
    return k;
}

// Adds to the orthonormal `basis` what each of `vectors` holds beyond it, by Gram-Schmidt done
// twice; the vectors hold small integers, so a remainder below 1e-9 of one is a dependence.
void extend_basis(std::vector<std::vector<double>>& basis, const std::vector<std::vector<double>>& vectors) {
    for (std::vector<double> v : vectors) {
        const double size = std::sqrt(std::inner_product(v.begin(), v.end(), v.begin(), 0.0));
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& b : basis) {
                const double d = std::inner_product(v.begin(), v.end(), b.begin(), 0.0);
                for (std::size_t i = 0; i < v.size(); ++i) v[i] -= d * b[i];
            }
        const double left = std::sqrt(std::inner_product(v.begin(), v.end(), v.begin(), 0.0));
        if (!(left > 1e-9 * size)) continue;
        for (double& x : v) x /= left;
        basis.push_back(std::move(v));
    }
}

}  // namespace

void joint_point_place(const RunContext& ctx, int IS, int L, int J, double& x, double& y) {
    const double p = ctx.joints.VOSDOW(IS, L, J);
    x = ctx.slabs.XY0(IS, 1);
    y = ctx.slabs.XY0(IS, 2);
    // Sides 1 and 2 run along y, sides 3 and 4 along x; EDGLEN(IS, 3) is LX, EDGLEN(IS, 1) LY.
    if (L <= 2) {
        x += L == 2 ? ctx.joints.EDGLEN(IS, 3) : 0.0;
        y += p;
    } else {
        x += p;
        y += L == 4 ? ctx.joints.EDGLEN(IS, 1) : 0.0;
    }
}

double coinciding_length(const RunContext& ctx) {
    const SlabTables& slabs = ctx.slabs;
    const JointData& joints = ctx.joints;
    double shortest = HUGE_VAL;
    for (int IS = 1; IS <= ctx.run.NDES; ++IS)
        for (int L = 1; L <= 4; ++L) {
            if (slabs.ITYPE(IS, L) == 0) continue;
            const int c = L <= 2 ? 2 : 1;  // the coordinate along the side
            for (int m = 1; m < joints.NEDGS(IS, L); ++m) {
                const double d = std::fabs(slabs.XYS(IS, c, joints.NODESD(IS, L, m + 1)) -
                                           slabs.XYS(IS, c, joints.NODESD(IS, L, m)));
                if (d > 0.0) shortest = std::min(shortest, d);
            }
        }
    return shortest < HUGE_VAL ? kCoincidingFraction * shortest : 0.0;
}

double closeness_at(double spread, double near) {
    return near > 0.0 ? std::clamp(2.0 * (1.0 - spread / near), 0.0, 1.0) : 0.0;
}

namespace {

// A free pattern of a few points: its values on them and its closeness.
struct Pattern {
    std::vector<int> points;  // indices into the places, ascending
    std::vector<double> values;
    double closeness;
};

// The pattern of `points` that leaves every slab's net force unchanged, when there is exactly one
// and it moves every one of them (a loop: two dowels of one joint, or one dowel on each joint
// round a corner); otherwise none.
bool loop_pattern(const std::vector<Place>& places, const std::vector<int>& points, std::vector<double>& values) {
    const std::size_t n = points.size();
    std::vector<int> slabs;
    for (int a : points)
        for (int IS : {places[std::size_t(a)].IS, places[std::size_t(a)].IB})
            if (std::find(slabs.begin(), slabs.end(), IS) == slabs.end()) slabs.push_back(IS);
    // A loop of n joints touches n slabs (two dowels of one joint: two), each by two of its points.
    if (slabs.size() != (n == 2 ? 2u : n)) return false;
    std::vector<std::vector<double>> rows;
    for (int IS : slabs) {
        std::vector<double> row(n, 0.0);
        for (std::size_t k = 0; k < n; ++k) {
            const Place& p = places[std::size_t(points[k])];
            if (p.IS == IS) row[k] = 1.0;
            if (p.IB == IS) row[k] = -1.0;
        }
        rows.push_back(row);
    }
    std::vector<std::vector<double>> basis;
    extend_basis(basis, rows);
    if (basis.size() + 1 != n) return false;
    std::vector<std::vector<double>> units(n, std::vector<double>(n, 0.0));
    for (std::size_t k = 0; k < n; ++k) units[k][k] = 1.0;
    extend_basis(basis, units);
    values = basis.back();
    for (double v : values)
        if (!(std::fabs(v) > 1e-9)) return false;
    if (values.front() < 0.0)
        for (double& v : values) v = -v;
    return true;
}

}  // namespace

std::vector<CoincidingPoints> coinciding_points(const RunContext& ctx, int IJOINT, bool loops) {
    if (IJOINT == 0) return {};
    std::vector<Place> places;
    int K = 0;
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
        Place p{++K, IS, ctx.slabs.NEIGH(IS, L), 0.0, 0.0};
        joint_point_place(ctx, IS, L, J, p.x, p.y);
        places.push_back(p);
    });
    const double near = coinciding_length(ctx);
    const int n = int(places.size());
    auto apart = [&](int a, int b) {
        const Place &p = places[std::size_t(a)], &q = places[std::size_t(b)];
        return std::hypot(p.x - q.x, p.y - q.y);
    };
    // Each point's neighbours: the later points within the coinciding length of it.
    std::vector<std::vector<int>> next(static_cast<std::size_t>(n));
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (apart(a, b) < near) next[std::size_t(a)].push_back(b);
    auto is_next = [&](int a, int b) {
        const auto& v = next[std::size_t(std::min(a, b))];
        return std::find(v.begin(), v.end(), std::max(a, b)) != v.end();
    };
    // Every loop of two to four points each within the coinciding length of the others: a joint
    // meets at most three others at one spot, so no loop of near points is longer.
    std::vector<Pattern> patterns;
    auto consider = [&](const std::vector<int>& points) {
        if (points.size() > 2 && !loops) return;
        std::vector<double> values;
        if (!loop_pattern(places, points, values)) return;
        double spread = 0.0;
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j) spread = std::max(spread, apart(points[i], points[j]));
        // Points on one spot to the rounding of their coordinates lie apart by nothing.
        if (spread <= 1e-9 * near) spread = 0.0;
        const double c = closeness_at(spread, near);
        if (c > 0.0) patterns.push_back({points, values, c});
    };
    for (int a = 0; a < n; ++a)
        for (int b : next[std::size_t(a)]) {
            consider({a, b});
            for (int c : next[std::size_t(b)]) {
                if (!is_next(a, c)) continue;
                consider({a, b, c});
                for (int d : next[std::size_t(c)])
                    if (is_next(a, d) && is_next(b, d)) consider({a, b, c, d});
            }
        }
    // The points tied by patterns, joined wherever a pattern ties them.
    std::vector<int> parent(static_cast<std::size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    for (const Pattern& p : patterns)
        for (int a : p.points) parent[std::size_t(find_root(parent, a))] = find_root(parent, p.points.front());
    // Closest first; of equally close ones, in the order found.
    std::stable_sort(patterns.begin(), patterns.end(),
                     [](const Pattern& a, const Pattern& b) { return a.closeness > b.closeness; });
    std::vector<CoincidingPoints> groups;
    for (int root = 0; root < n; ++root) {
        std::vector<int> members;
        for (int a = 0; a < n; ++a)
            if (find_root(parent, a) == root) members.push_back(a);
        if (members.size() < 2) continue;
        const std::size_t m = members.size();
        auto slot = [&](int a) { return std::size_t(std::find(members.begin(), members.end(), a) - members.begin()); };
        // The free patterns, each made orthonormal to the closer ones before it; one that adds
        // nothing to them is dropped.
        std::vector<std::vector<double>> free;
        std::vector<double> closeness;
        for (const Pattern& p : patterns) {
            if (find_root(parent, p.points.front()) != root) continue;
            std::vector<double> v(m, 0.0);
            for (std::size_t k = 0; k < p.points.size(); ++k) v[slot(p.points[k])] = p.values[k];
            const std::size_t before = free.size();
            extend_basis(free, {v});
            if (free.size() > before) closeness.push_back(p.closeness);
        }
        // The kept patterns: what the unit patterns hold beyond the free ones.
        std::vector<std::vector<double>> all = free;
        std::vector<std::vector<double>> units(m, std::vector<double>(m, 0.0));
        for (std::size_t k = 0; k < m; ++k) units[k][k] = 1.0;
        extend_basis(all, units);
        CoincidingPoints g;
        for (int a : members) g.vars.push_back(places[std::size_t(a)].var);
        g.kept = int(all.size() - free.size());
        for (std::size_t c = free.size(); c < all.size(); ++c) g.basis.insert(g.basis.end(), all[c].begin(), all[c].end());
        for (const auto& f : free) g.free.insert(g.free.end(), f.begin(), f.end());
        g.closeness = closeness;
        groups.push_back(std::move(g));
    }
    return groups;
}

void as_one_point(const std::vector<CoincidingPoints>& groups, std::vector<double>& mismatch) {
    for (const CoincidingPoints& g : groups) {
        const std::size_t n = g.vars.size();
        std::vector<double> part(n, 0.0);
        for (std::size_t c = 0; c < g.free.size() / n; ++c) {
            double along = 0.0;
            for (std::size_t k = 0; k < n; ++k) along += g.free[c * n + k] * mismatch[std::size_t(g.vars[k] - 1)];
            for (std::size_t k = 0; k < n; ++k) part[k] += g.closeness[c] * g.free[c * n + k] * along;
        }
        for (std::size_t k = 0; k < n; ++k) mismatch[std::size_t(g.vars[k] - 1)] -= part[k];
    }
}
