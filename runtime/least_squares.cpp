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
    return std::max(rcond_wanted, 100.0 * std::numeric_limits<double>::epsilon());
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

}  // namespace rt
