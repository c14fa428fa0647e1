#include "runtime/least_squares.hpp"

#include <algorithm>
#include <limits>
#include <vector>

extern "C" {
void dgelsy_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b, const int* ldb,
             int* jpvt, const double* rcond, int* rank, double* work, const int* lwork, int* info);
void dgelss_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b, const int* ldb,
             double* s, const double* rcond, int* rank, double* work, const int* lwork, int* info);
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda, double* s,
             double* u, const int* ldu, double* vt, const int* ldvt, double* work, const int* lwork, int* info);
}

namespace rt {

namespace {

// Round-off alone makes a dependent column look independent below this fraction.
double rank_fraction(double rcond_wanted) {
    return std::max(rcond_wanted, 100.0 * std::numeric_limits<double>::epsilon());
}

// Singular values of the m by n matrix a (kept), largest first; none when they do not converge.
std::vector<double> singular_values(int m, int n, const double* a) {
    std::vector<double> copy(a, a + std::size_t(m) * std::size_t(n));
    std::vector<double> s(std::size_t(std::min(m, n)), 0.0);
    const char none = 'N';
    const int one = 1;
    double unused = 0.0, query = 0.0;
    int lwork = -1, info = 0;
    dgesvd_(&none, &none, &m, &n, copy.data(), &m, s.data(), &unused, &one, &unused, &one, &query, &lwork, &info);
    lwork = std::max(1, int(query));
    std::vector<double> work(static_cast<std::size_t>(lwork));
    dgesvd_(&none, &none, &m, &n, copy.data(), &m, s.data(), &unused, &one, &unused, &one, work.data(), &lwork,
            &info);
    if (info != 0) s.clear();
    return s;
}

}  // namespace

void least_squares(int m, int n, double* a, double* b, double* x, double rcond_wanted) {
    if (m <= 0 || n <= 0) return;
    const int nrhs = 1;
    const int lda = m;
    const int ldb = std::max(m, n);
    const double rcond = rank_fraction(rcond_wanted);
    std::vector<double> rhs(std::size_t(ldb), 0.0);
    std::copy(b, b + m, rhs.begin());
    std::vector<int> jpvt(std::size_t(n), 0);
    int rank = 0, info = 0;
    int lwork = -1;
    double query = 0.0;
    dgelsy_(&m, &n, &nrhs, a, &lda, rhs.data(), &ldb, jpvt.data(), &rcond, &rank, &query, &lwork,
            &info);
    lwork = std::max(1, int(query));
    std::vector<double> work(static_cast<std::size_t>(lwork));
    dgelsy_(&m, &n, &nrhs, a, &lda, rhs.data(), &ldb, jpvt.data(), &rcond, &rank, work.data(),
            &lwork, &info);
    std::copy(rhs.begin(), rhs.begin() + n, x);
    std::copy(rhs.begin(), rhs.begin() + m, b);
}

int least_squares(int m, int n, double* a, double* b, double* x, double rcond_wanted, double floor) {
    if (m <= 0 || n <= 0) return 0;
    int below = 0;
    double largest = 0.0;
    const std::vector<double> s = floor > 0.0 ? singular_values(m, n, a) : std::vector<double>();
    if (!s.empty()) {
        largest = s.front();
        const double kept = rank_fraction(rcond_wanted) * largest;
        for (double v : s) below += v > kept && v <= floor ? 1 : 0;
    }
    if (below == 0) {
        least_squares(m, n, a, b, x, rcond_wanted);
        return 0;
    }
    // Singular values at most rcond times the largest count as zero: the floor and the rcond rule
    // in one fraction.
    const int nrhs = 1;
    const int ldb = std::max(m, n);
    const double rcond = std::max(rank_fraction(rcond_wanted), floor / largest);
    std::vector<double> rhs(std::size_t(ldb), 0.0);
    std::copy(b, b + m, rhs.begin());
    std::vector<double> values(s.size(), 0.0);
    int rank = 0, info = 0;
    int lwork = -1;
    double query = 0.0;
    dgelss_(&m, &n, &nrhs, a, &m, rhs.data(), &ldb, values.data(), &rcond, &rank, &query, &lwork, &info);
    lwork = std::max(1, int(query));
    std::vector<double> work(static_cast<std::size_t>(lwork));
    dgelss_(&m, &n, &nrhs, a, &m, rhs.data(), &ldb, values.data(), &rcond, &rank, work.data(), &lwork, &info);
    std::copy(rhs.begin(), rhs.begin() + n, x);
    std::copy(rhs.begin(), rhs.begin() + m, b);
    return below;
}

}  // namespace rt
