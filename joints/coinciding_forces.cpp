#include "joints/coinciding_forces.hpp"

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

// The free part w of least size whose mismatch rm - C w lies within limit at rows 0 to N - 1:
// along the singular directions of C, w(lambda) = V diag(s / (s^2 + lambda^2)) U^T rm with lambda
// as large as the limits allow, found by halving its logarithm. The part stays small along a
// pattern the joints hardly feel. `fallback` where no lambda meets the limits.
std::vector<double> least_free_part(const Columns& C, const std::vector<double>& rm, int N,
                                    const std::vector<double>& limit, const std::vector<double>& fallback) {
    const int M = C.rows, k = C.cols;
    auto within = [&](const std::vector<double>& r) {
        for (int i = 0; i < N; ++i)
            if (!(std::fabs(r[std::size_t(i)]) <= limit[std::size_t(i)])) return false;
        return true;
    };
    std::vector<double> w(std::size_t(k), 0.0);
    if (k == 0 || within(rm)) return w;
    const std::size_t kk = static_cast<std::size_t>(k), mm = static_cast<std::size_t>(M);
    std::vector<double> s(kk), U(mm * kk), VT(kk * kk), proj(kk, 0.0);
    if (!rt::singular_value_decomposition(M, k, C.v.data(), s.data(), U.data(), VT.data()) || !(s[0] > 0.0))
        return fallback;
    for (std::size_t c = 0; c < kk; ++c)
        for (std::size_t r = 0; r < mm; ++r) proj[c] += U[c * mm + r] * rm[r];
    auto left_at = [&](double lambda, std::vector<double>& part) {
        std::vector<double> r = rm;
        std::fill(part.begin(), part.end(), 0.0);
        for (std::size_t c = 0; c < kk; ++c) {
            const double sc = s[c];
            if (!(sc > 0.0)) continue;
            const double filter = sc * sc / (sc * sc + lambda * lambda);
            for (std::size_t i = 0; i < mm; ++i) r[i] -= U[c * mm + i] * filter * proj[c];
            for (std::size_t j = 0; j < kk; ++j) part[j] += VT[j * kk + c] * filter / sc * proj[c];
        }
        return r;
    };
    // From e^-40 to e^40 of the largest singular value.
    double lo = std::log(s[0]) - 40.0, hi = std::log(s[0]) + 40.0;
    if (!within(left_at(std::exp(lo), w))) return fallback;
    for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (lo + hi);
        if (within(left_at(std::exp(mid), w))) lo = mid;
        else hi = mid;
    }
    left_at(std::exp(lo), w);
    return w;
}

}  // namespace

std::vector<double> least_squares_step(int M, int N, const std::vector<double>& A_, const std::vector<double>& b,
                                       const std::vector<double>& base, const std::vector<CoincidingPoints>& groups,
                                       const std::vector<double>& limit, double RCOND) {
    const int k = free_count(groups), n = N - k;
    Columns A(M, N), Z(N, k), T(N, n);
    A.v = A_;
    split_patterns(N, groups, Z, T);
    // w0: the base forces' free part, which the step takes away unless the limits need it.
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
        rt::least_squares(M, n, 1 + k, work.v.data(), right.v.data(), Y.v.data(), RCOND);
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
    // Where the limits cannot be met, the free patterns take their least-squares part.
    std::vector<double> whole(std::size_t(k), 0.0);
    {
        Columns work = C;
        std::vector<double> right = rm;
        rt::least_squares(M, k, work.v.data(), right.data(), whole.data(), RCOND);
    }
    const std::vector<double> w = least_free_part(C, rm, N, limit, whole);
    std::vector<double> x(std::size_t(N), 0.0);
    for (int c = 0; c < k; ++c)
        for (int v = 0; v < N; ++v) x[std::size_t(v)] += Z(v, c) * (w[std::size_t(c)] - w0[std::size_t(c)]);
    for (int j = 0; j < n; ++j) {
        double y = Y(j, 0);
        for (int c = 0; c < k; ++c) y -= Y(j, 1 + c) * w[std::size_t(c)];
        for (int v = 0; v < N; ++v) x[std::size_t(v)] += T(v, j) * y;
    }
    return x;
}

void free_patterns_of_step(int N, const std::vector<double>& AJ, const std::vector<double>& D,
                           const std::vector<double>& q_before, std::vector<double>& q,
                           const std::vector<CoincidingPoints>& groups, const std::vector<double>& slack) {
    const int k = free_count(groups);
    if (k == 0) return;
    Columns A(N, N), Z(N, k), T(N, N - k);
    A.v = AJ;
    split_patterns(N, groups, Z, T);
    // The step's own free part, and the mismatch the flexibility predicts for the step (r) and
    // for it without its free part (rm).
    std::vector<double> ws(std::size_t(k), 0.0);
    for (int c = 0; c < k; ++c)
        for (int v = 0; v < N; ++v) ws[std::size_t(c)] += Z(v, c) * q[std::size_t(v)];
    std::vector<double> qm = q;
    for (int c = 0; c < k; ++c)
        for (int v = 0; v < N; ++v) qm[std::size_t(v)] -= Z(v, c) * ws[std::size_t(c)];
    std::vector<double> r = D, rm = D, limit(static_cast<std::size_t>(N));
    for (int c = 0; c < N; ++c)
        for (int i = 0; i < N; ++i) {
            r[std::size_t(i)] += A(i, c) * (q[std::size_t(c)] - q_before[std::size_t(c)]);
            rm[std::size_t(i)] += A(i, c) * (qm[std::size_t(c)] - q_before[std::size_t(c)]);
        }
    for (int i = 0; i < N; ++i) limit[std::size_t(i)] = std::fabs(r[std::size_t(i)]) + slack[std::size_t(i)];
    // A free part w adds A Z w to rm: as mismatch left, rm - C w with C = -A Z.
    Columns C = times(A, Z);
    for (double& v : C.v) v = -v;
    const std::vector<double> w = least_free_part(C, rm, N, limit, ws);
    q = qm;
    for (int c = 0; c < k; ++c)
        for (int v = 0; v < N; ++v) q[std::size_t(v)] += Z(v, c) * w[std::size_t(c)];
}
