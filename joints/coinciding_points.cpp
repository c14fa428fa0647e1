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

std::vector<CoincidingPoints> coinciding_points(const RunContext& ctx, int IJOINT) {
    std::vector<Place> places;
    int K = 0;
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
        Place p{++K, IS, ctx.slabs.NEIGH(IS, L), 0.0, 0.0};
        joint_point_place(ctx, IS, L, J, p.x, p.y);
        places.push_back(p);
    });
    const double near = coinciding_length(ctx);
    const int n = int(places.size());
    std::vector<int> parent(static_cast<std::size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const Place &p = places[std::size_t(a)], &q = places[std::size_t(b)];
            if (std::hypot(p.x - q.x, p.y - q.y) <= near) parent[std::size_t(find_root(parent, a))] = find_root(parent, b);
        }
    std::vector<CoincidingPoints> groups;
    for (int root = 0; root < n; ++root) {
        std::vector<int> members;
        for (int a = 0; a < n; ++a)
            if (find_root(parent, a) == root) members.push_back(a);
        if (members.size() < 2) continue;
        // The net force on every slab the group touches: +1 on the lower-numbered slab of a
        // joint, -1 on the other.
        std::vector<std::vector<double>> rows;
        for (int IS = 1; IS <= ctx.run.NDES; ++IS) {
            std::vector<double> row(members.size(), 0.0);
            bool touched = false;
            for (std::size_t k = 0; k < members.size(); ++k) {
                const Place& p = places[std::size_t(members[k])];
                if (p.IS == IS) row[k] = 1.0, touched = true;
                if (p.IB == IS) row[k] = -1.0, touched = true;
            }
            if (touched) rows.push_back(row);
        }
        std::vector<std::vector<double>> basis;
        extend_basis(basis, rows);
        const std::size_t kept = basis.size();
        if (kept >= members.size()) continue;
        // The free patterns: what the unit patterns hold beyond the kept ones.
        std::vector<std::vector<double>> units(members.size(), std::vector<double>(members.size(), 0.0));
        for (std::size_t k = 0; k < members.size(); ++k) units[k][k] = 1.0;
        extend_basis(basis, units);
        CoincidingPoints g;
        for (int a : members) g.vars.push_back(places[std::size_t(a)].var);
        double spread = 0.0;
        for (int a : members)
            for (int b : members)
                spread = std::max(spread, std::hypot(places[std::size_t(a)].x - places[std::size_t(b)].x,
                                                     places[std::size_t(a)].y - places[std::size_t(b)].y));
        // Points on one spot to the rounding of their coordinates lie apart by nothing.
        g.spread = spread <= 1e-9 * near ? 0.0 : spread;
        g.closeness = std::clamp(2.0 * (1.0 - spread / near), 0.0, 1.0);
        g.kept = int(kept);
        for (std::size_t c = 0; c < basis.size(); ++c)
            (c < kept ? g.basis : g.free).insert((c < kept ? g.basis : g.free).end(), basis[c].begin(), basis[c].end());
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
            for (std::size_t k = 0; k < n; ++k) part[k] += g.free[c * n + k] * along;
        }
        for (std::size_t k = 0; k < n; ++k) mismatch[std::size_t(g.vars[k] - 1)] -= part[k];
    }
}
