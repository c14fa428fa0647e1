#include "joints/coinciding_forces.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/least_squares.hpp"

namespace {

// A matrix by columns.
struct Columns {
    int rows = 0, cols = 0;
    std::vector<double> v;
    Columns(int r, int c) : rows(r), cols(c), v(static_cast<std::size_t>(r) * static_cast<std::size_t>(c), 0.0) {}
    double& operator()(int i, int j) { return v[std::size_t(j) * std::size_t(rows) + std::size_t(i)]; }
    double operator()(int i, int j) const { return v[std::size_t(j) * std::size_t(rows) + std::size_t(i)]; }
};

// The groups' free patterns (Z) and a basis of all other force patterns (T): the groups' kept
// patterns and every other variable alone; N variables.
void split_patterns(int N, const std::vector<CoincidingPoints>& groups, Columns& Z, Columns& T) {
    std::vector<bool> grouped(std::size_t(N), false);
    int z = 0, t = 0;
    for (const CoincidingPoints& g : groups) {
        const std::size_t n = g.vars.size();
        for (int v : g.vars) grouped[std::size_t(v - 1)] = true;
        for (std::size_t c = 0; c < std::size_t(g.kept); ++c, ++t)
            for (std::size_t k = 0; k < n; ++k) T(g.vars[k] - 1, t) = g.basis[c * n + k];
        for (std::size_t c = 0; c < g.free.size() / n; ++c, ++z)
            for (std::size_t k = 0; k < n; ++k) Z(g.vars[k] - 1, z) = g.free[c * n + k];
    }
    for (int v = 0; v < N; ++v)
        if (!grouped[std::size_t(v)]) T(v, t++) = 1.0;
}

int free_count(const std::vector<CoincidingPoints>& groups) {
    int k = 0;
    for (const CoincidingPoints& g : groups) k += int(g.free.size() / g.vars.size());
    return k;
}

// A times B.
Columns times(const Columns& A, const Columns& B) {
    Columns R(A.rows, B.cols);
    for (int c = 0; c < B.cols; ++c)
        for (int v = 0; v < B.rows; ++v) {
            const double p = B(v, c);
            if (p == 0.0) continue;
            for (int r = 0; r < A.rows; ++r) R(r, c) += p * A(r, v);
        }
    return R;
}

// The largest Euclidean norm of a column of A.
double largest_column(const Columns& A) {
    double most = 0.0;
    for (int c = 0; c < A.cols; ++c) {
        double s = 0.0;
        for (int r = 0; r < A.rows; ++r) s += A(r, c) * A(r, c);
        most = std::max(most, s);
    }
    return std::sqrt(most);
}

// The closeness of every free pattern, in the order of the columns of Z.
std::vector<double> pattern_closeness(const std::vector<CoincidingPoints>& groups) {
    std::vector<double> c;
    for (const CoincidingPoints& g : groups) c.insert(c.end(), g.closeness.begin(), g.closeness.end());
    return c;
}

}  // namespace

int least_squares_step(rt::LeastSquaresSolver solve, int M, int N, const std::vector<double>& A_,
                       const std::vector<double>& b, const std::vector<double>& base,
                       const std::vector<CoincidingPoints>& groups, double RCOND, std::vector<double>& x) {
    const int k = free_count(groups), n = N - k;
    Columns A(M, N), Z(N, k), T(N, n);
    A.v = A_;
    split_patterns(N, groups, Z, T);
    // w0: the base forces' free part, which the step takes away; their share below puts back what
    // the closeness leaves them.
    std::vector<double> w0(std::size_t(k), 0.0);
    if (!base.empty())
        for (int c = 0; c < k; ++c)
            for (int v = 0; v < N; ++v) w0[std::size_t(c)] += Z(v, c) * base[std::size_t(v)];
    const Columns AZ = times(A, Z), AT = times(A, T);
    // One solve for the right-hand side without the base's free part and one per free pattern:
    // the other patterns y(w) = y_b - Y_Z w for a free part w of the forces.
    Columns rhs(M, 1 + k), Y(n, 1 + k);
    for (int r = 0; r < M; ++r) {
        rhs(r, 0) = b[std::size_t(r)];
        for (int c = 0; c < k; ++c) {
            rhs(r, 0) += AZ(r, c) * w0[std::size_t(c)];
            rhs(r, 1 + c) = AZ(r, c);
        }
    }
    {
        Columns work = AT, right = rhs;
        if (const int status = solve(M, n, 1 + k, work.v.data(), right.v.data(), Y.v.data(), RCOND)) return status;
    }
    // The mismatch left without a free part (rm) and what a free part w takes from it (C w).
    std::vector<double> rm(static_cast<std::size_t>(M));
    Columns C(M, k);
    for (int r = 0; r < M; ++r) {
        double v = rhs(r, 0);
        for (int j = 0; j < n; ++j) v -= AT(r, j) * Y(j, 0);
        rm[std::size_t(r)] = v;
        for (int c = 0; c < k; ++c) {
            double u = rhs(r, 1 + c);
            for (int j = 0; j < n; ++j) u -= AT(r, j) * Y(j, 1 + c);
            C(r, c) = u;
        }
    }
    // The free patterns' forces: least squares on what they add beyond the other patterns, each
    // held back by a weight that leaves a pattern alone one less its closeness of its own
    // least-squares force (|C_k|^2 c / (1 - c) on its square), so a pattern of closeness near 0
    // is solved as a force of separate points and one of closeness 1 takes none. What they add
    // is resolved against the whole system, as one pivoted QR of all the forces would resolve
    // it: a pattern whose part is below RCOND times the whole system's largest column (three
    // dowels side by side bent against one another) is dependent, not a force to take.
    const std::vector<double> closeness = pattern_closeness(groups);
    std::vector<int> take;
    for (int c = 0; c < k; ++c)
        if (closeness[std::size_t(c)] < 1.0) take.push_back(c);
    std::vector<double> w(std::size_t(k), 0.0);
    if (!take.empty()) {
        const int kk = int(take.size()), MM = M + kk;
        Columns work(MM, kk);
        std::vector<double> right(std::size_t(MM), 0.0), part(std::size_t(kk), 0.0);
        for (int r = 0; r < M; ++r) right[std::size_t(r)] = rm[std::size_t(r)];
        for (int j = 0; j < kk; ++j) {
            const int c = take[std::size_t(j)];
            double size = 0.0;
            for (int r = 0; r < M; ++r) {
                work(r, j) = C(r, c);
                size += C(r, c) * C(r, c);
            }
            const double cl = closeness[std::size_t(c)];
            work(M + j, j) = std::sqrt(size * cl / (1.0 - cl));
        }
        const double rcond_free = RCOND * largest_column(A) / largest_column(work);
        if (rcond_free < 1.0) {
            if (const int status = solve(MM, kk, 1, work.v.data(), right.data(), part.data(), rcond_free)) return status;
            for (int j = 0; j < kk; ++j) w[std::size_t(take[std::size_t(j)])] = part[std::size_t(j)];
        }
    }
    x.assign(std::size_t(N), 0.0);
    for (int c = 0; c < k; ++c)
        for (int v = 0; v < N; ++v) x[std::size_t(v)] += Z(v, c) * (w[std::size_t(c)] - w0[std::size_t(c)]);
    for (int j = 0; j < n; ++j) {
        double y = Y(j, 0);
        for (int c = 0; c < k; ++c) y -= Y(j, 1 + c) * w[std::size_t(c)];
        for (int v = 0; v < N; ++v) x[std::size_t(v)] += T(v, j) * y;
    }
    return 0;
}
