/*
 * Solves least-squares systems with LAPACK's dgelsy. Each right-hand side is copied into a
 * zero-filled buffer with max(m, n) rows. The solver is called once to ask for its workspace size
 * and once to solve. The solution is then read back from that buffer into x.
 */
#include "runtime/least_squares.hpp"

#include <algorithm>
#include <limits>
#include <vector>

extern "C" {
void dgelsy_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b, const int* ldb,
             int* jpvt, const double* rcond, int* rank, double* work, const int* lwork, int* info);
}

namespace rt {

namespace {

// Round-off alone makes a dependent column look independent below this fraction.
double rank_fraction(double rcond_wanted) {
    // With rcond 0, the floor applies: 100 times about 2.2e-16 gives about 2.2e-14.
    return std::max(rcond_wanted, 100.0 * std::numeric_limits<double>::epsilon());
}

}  // namespace

int least_squares(int m, int n, double* a, double* b, double* x, double rcond_wanted) {
    return least_squares(m, n, 1, a, b, x, rcond_wanted);
}

int least_squares(int m, int n, int nrhs, double* a, double* b, double* x, double rcond_wanted) {
    // An empty dimension returns success without touching a, b or x.
    if (m <= 0 || n <= 0 || nrhs <= 0) return 0;
    const int lda = m;
    // dgelsy writes the n solution values into b's rows, so with m=3 and n=5 each column needs 5
    // rows, not 3.
    const int ldb = std::max(m, n);
    const double rcond = rank_fraction(rcond_wanted);
    std::vector<double> rhs(std::size_t(ldb) * std::size_t(nrhs), 0.0);
    for (int c = 0; c < nrhs; ++c)
        std::copy(b + std::size_t(c) * std::size_t(m), b + std::size_t(c + 1) * std::size_t(m),
                  rhs.begin() + std::ptrdiff_t(c) * ldb);
    std::vector<int> jpvt(std::size_t(n), 0);
    int rank = 0, info = 0;
    // An lwork of -1 asks dgelsy only for the optimal workspace size, which it returns in query.
    int lwork = -1;
    double query = 0.0;
    dgelsy_(&m, &n, &nrhs, a, &lda, rhs.data(), &ldb, jpvt.data(), &rcond, &rank, &query, &lwork,
            &info);
    if (info != 0) return info;
    lwork = std::max(1, int(query));
    std::vector<double> work(static_cast<std::size_t>(lwork));
    dgelsy_(&m, &n, &nrhs, a, &lda, rhs.data(), &ldb, jpvt.data(), &rcond, &rank, work.data(),
            &lwork, &info);
    if (info != 0) return info;
    for (int c = 0; c < nrhs; ++c) {
        auto col = rhs.begin() + std::ptrdiff_t(c) * ldb;
        // The first n rows of each buffer column hold that column's solution.
        std::copy(col, col + n, x + std::size_t(c) * std::size_t(n));
        std::copy(col, col + m, b + std::size_t(c) * std::size_t(m));
    }
    return 0;
}

}  // namespace rt
