// Record sharing between slab pairs, mirror nodes, and the subgrade deflection under a slab
// from the contact stresses of all slabs: shared records against computed ones, and the
// deflection under uniform stresses against the classical rectangle settlement.
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "halfspace/half_space_records.hpp"
#include "halfspace/slab_interaction.hpp"
#include "tests/support/half_space_test_support.hpp"
#include "tests/support/test_files.hpp"

using hst::SlabDef;

namespace {

class SlabInteraction : public hst::TempDirTest {
protected:
    void open_contsol() { rt::open(50, "contsol.bin", rt::Form::Unformatted, rt::Access::Direct, 3600); }
    // Contact solution of slab k: the stress s at each of its nodes.
    void write_stresses(int k, const std::vector<double>& s) {
        std::vector<double> rec(445, 0.0);
        std::copy(s.begin(), s.end(), rec.begin());
        rt::write_direct(50, k, rec.data(), rec.size() * sizeof(double));
    }
};

std::vector<std::vector<long>> report_rows(const std::string& label) {
    std::vector<std::vector<long>> rows;
    for (const std::string& line : file_lines("report.txt")) {
        std::istringstream in(line);
        std::string head;
        in >> head;
        if (head != label) continue;
        std::vector<long> v;
        long x;
        while (in >> x) v.push_back(x);
        rows.push_back(v);
    }
    return rows;
}

// A 3 x 3 field of equal slabs, slab k in column (k-1)%3 and row (k-1)/3.
std::vector<SlabDef> field3x3(int nx, int ny) {
    std::vector<SlabDef> defs;
    for (int k = 0; k < 9; ++k) defs.push_back(SlabDef(nx, ny, 4.0, 3.0, 4.0 * (k % 3), 3.0 * (k / 3), 1));
    return defs;
}

void compute_all_records(RunContext& ctx, const std::vector<SlabDef>& defs) {
    for (int is = 1; is <= int(defs.size()); ++is) {
        hst::load_slab(ctx, is, defs[is - 1]);
        POLPRS(ctx, is);
    }
}

}  // namespace

TEST_F(SlabInteraction, ZapisTableOfOneSlabAndOfTwoSlabsSideBySide) {
    open_work_files();
    hst::load_field(ctx, {SlabDef(5, 5, 4.0, 3.0)});
    ZAPIS(ctx);
    EXPECT_EQ(slabs.IZAP, 1);
    hst::load_field(ctx, {SlabDef(5, 5, 4.0, 3.0, 0.0, 0.0), SlabDef(5, 5, 4.0, 3.0, 4.0, 0.0)});
    ZAPIS(ctx);
    rt::close(4);

    using Rows = std::vector<std::vector<long>>;
    EXPECT_EQ(report_rows("I,J,ISZAP:"),
              (Rows{{1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, {1, 2, 2, 0, 0}, {2, 1, 2, -1, 1}, {2, 2, 1, 10, 10}}));
    EXPECT_EQ(report_rows("IZAP="), (Rows{{1}, {2}}));
    EXPECT_EQ(report_rows("I,IZAPSU(I,1:2):"), (Rows{{1, 1, 1}, {1, 1, 1}, {2, 1, 2}}));
}

// Pairs of slabs of two types: a pair reads an earlier record only when both types and the
// offset (equal or mirrored in each axis) agree.
TEST_F(SlabInteraction, ZapisSharesRecordsOnlyBetweenPairsOfTheSameTypes) {
    open_work_files();
    hst::load_field(ctx, {SlabDef(5, 5, 4.0, 3.0, 0.0, 0.0, 1), SlabDef(6, 4, 4.0, 3.0, 4.0, 0.0, 2),
                     SlabDef(5, 5, 4.0, 3.0, 8.0, 0.0, 1)});
    ZAPIS(ctx);
    const int expect[3][3][3] = {
        {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
        {{4, 0, 0}, {5, 0, 0}, {4, -1, 1}},
        {{3, -1, 1}, {2, -1, 1}, {1, 10, 10}},
    };
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int l = 1; l <= 3; ++l) EXPECT_EQ(slabs.ISZAP(i, j, l), expect[i - 1][j - 1][l - 1]) << i << j << l;
    EXPECT_EQ(slabs.IZAP, 5);
    const int owners[5][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(slabs.IZAPSU(r, 1), owners[r - 1][0]);
        EXPECT_EQ(slabs.IZAPSU(r, 2), owners[r - 1][1]);
    }
    hst::load_field(ctx, field3x3(5, 5));
    ZAPIS(ctx);
    EXPECT_EQ(slabs.IZAP, 9);
}

TEST_F(SlabInteraction, IsubstMirrorsWithinTheGivenSlabsGrid) {
    slabs.NXS(1) = 21;
    slabs.NYS(1) = 11;
    slabs.NXS(2) = 4;
    slabs.NYS(2) = 3;
    struct Case {
        int n, fx, fy, j, expect;
    };
    const Case cases[] = {
        {1, -1, 1, 1, 221}, {1, 1, -1, 1, 11},  {1, -1, -1, 1, 231}, {1, 10, 10, 1, 1},  {1, 0, 0, 1, 1},
        {12, -1, 1, 1, 210}, {2, -1, -1, 2, 11}, {12, -1, 1, 2, 3},   {12, 1, -1, 2, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(ISUBST(ctx, c.n, c.fx, c.fy, c.j), c.expect) << c.n << " " << c.fx << " " << c.fy;
}

// Hand-made records: mode 0 leaves the slab's own stresses out, mode 1 takes all and shifts
// WMAX into WMAXP; of equal largest values the first node wins.
TEST_F(SlabInteraction, NeighbModesAndTheLargestDeflection) {
    open_work_files();
    open_contsol();
    hst::load_field(ctx, {SlabDef(3, 3, 2.0, 2.0, 0.0, 0.0, 1), SlabDef(3, 3, 2.0, 2.0, 2.0, 0.0, 2)});
    slabs.ISZAP(1, 1, 1) = 1;
    slabs.ISZAP(2, 1, 1) = 2;
    for (int l = 2; l <= 3; ++l) slabs.ISZAP(1, 1, l) = slabs.ISZAP(2, 1, l) = 0;
    for (int rec = 1; rec <= 2; ++rec) {
        std::vector<double> f(hst::kRecordValues, 0.0);
        for (int i = 1; i <= 9; ++i) f[std::size_t(i - 1) * 442] = double(rec);  // rec times the identity
        rt::write_direct(37, rec, f.data(), f.size() * sizeof(double));
    }
    write_stresses(1, {0, -4, 2, 0, 0, 0, 4, 0, 0});
    write_stresses(2, {0, 0, 1, 0, 0, 0, 0, 0, 0});
    hst::load_slab(ctx, 1, SlabDef(3, 3, 2.0, 2.0));
    slabs.WMAX(1) = 7.5;

    rt::FArray<double, 441> wn;
    wn.fill(99.0);
    NEIGHB(ctx, 1, 0, wn);
    for (int i = 1; i <= 441; ++i) EXPECT_EQ(wn(i), i == 3 ? 2.0 : 0.0) << i;
    EXPECT_EQ(slabs.WMAX(1), 7.5);

    NEIGHB(ctx, 1, 1, wn);
    const double expect[9] = {0, -4, 4, 0, 0, 0, 4, 0, 0};
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(wn(i), expect[i - 1]) << i;
    EXPECT_EQ(slabs.WMAXP(1), 7.5);
    EXPECT_EQ(slabs.WMAX(1), 4.0);
    EXPECT_EQ(slabs.IWMAX(1), 2);

    write_stresses(1, std::vector<double>(9, 0.0));
    write_stresses(2, std::vector<double>(9, 0.0));
    NEIGHB(ctx, 1, 1, wn);
    EXPECT_EQ(slabs.WMAXP(1), 4.0);
    EXPECT_EQ(slabs.WMAX(1), 0.0);
    EXPECT_EQ(slabs.IWMAX(1), 1);
}

// In a 3 x 3 field of equal slabs nine records serve all 81 pairs; read through the reuse flags
// and mirror nodes, they equal the records that every pair computes for itself.
TEST_F(SlabInteraction, SharedRecordsOfAFieldEqualTheRecordsComputedForEachPair) {
    open_work_files();
    const std::vector<SlabDef> defs = field3x3(5, 3);
    hst::load_field(ctx, defs);
    ZAPIS(ctx);
    ASSERT_EQ(slabs.IZAP, 9);
    compute_all_records(ctx, defs);
    std::vector<hst::Record> shared;
    for (int r = 1; r <= 9; ++r) shared.push_back(hst::read_record(37, r));
    rt::FArray<int, 9, 9, 3> table = slabs.ISZAP;

    // every pair its own record
    rt::close(37);
    rt::open(37, "direct.bin", rt::Form::Unformatted, rt::Access::Direct, hst::kRecl);
    slabs.IZAP = 81;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) {
            const int r = (i - 1) * 9 + j;
            slabs.ISZAP(i, j, 1) = r;
            slabs.ISZAP(i, j, 2) = slabs.ISZAP(i, j, 3) = 0;
            slabs.IZAPSU(r, 1) = i;
            slabs.IZAPSU(r, 2) = j;
        }
    compute_all_records(ctx, defs);

    for (int k = 1; k <= 9; ++k) {
        for (int is = 1; is <= 9; ++is) {
            const hst::Record direct = hst::read_record(37, (k - 1) * 9 + is);
            const hst::Record& s = shared[std::size_t(table(k, is, 1) - 1)];
            const int fx = table(k, is, 2), fy = table(k, is, 3);
            for (int i = 1; i <= 15; ++i)
                for (int j = 1; j <= 15; ++j) {
                    const double got = s(ISUBST(ctx, j, fx, fy, k), ISUBST(ctx, i, fx, fy, is));
                    ASSERT_NEAR(got, direct(j, i), 1e-10 * direct(j, i))
                        << "pair (" << k << ", " << is << ") loaded node " << j << " receiving node " << i;
                }
        }
    }
}

// Uniform contact stresses -q_K under every slab K: the subgrade deflection at a node is minus
// the sum of q_K times the settlement of a uniformly loaded rectangle, from the other slabs
// (mode 0) or from all of them (mode 1). A 3 x 3 field of equal slabs, and a row of slabs whose
// grids differ (odd and even) and which share records across the mirror.
TEST_F(SlabInteraction, DeflectionUnderUniformStressesIsTheRectangleSettlement) {
    const std::vector<std::vector<SlabDef>> fields = {
        field3x3(5, 5),
        {SlabDef(5, 5, 4.0, 3.0, 0.0, 0.0, 1), SlabDef(6, 4, 4.0, 3.0, 4.0, 0.0, 2),
         SlabDef(5, 5, 4.0, 3.0, 8.0, 0.0, 1)},
    };
    for (const auto& defs : fields) {
        open_work_files();
        open_contsol();
        hst::load_field(ctx, defs);
        ZAPIS(ctx);
        compute_all_records(ctx, defs);
        const int nd = int(defs.size());
        std::vector<double> q(nd);
        for (int k = 1; k <= nd; ++k) {
            q[k - 1] = 0.5 + 0.25 * k;
            write_stresses(k, std::vector<double>(std::size_t(defs[k - 1].nx * defs[k - 1].ny), -q[k - 1]));
        }
        for (int is = 1; is <= nd; ++is) {
            hst::load_slab(ctx, is, defs[is - 1]);
            for (int mode : {0, 1}) {
                rt::FArray<double, 441> wn;
                NEIGHB(ctx, is, mode, wn);
                double largest = 0.0;
                for (int i = 1; i <= slab.IUZ; ++i) {
                    double expect = 0.0;
                    for (int k = 1; k <= nd; ++k)
                        if (mode == 1 || k != is)
                            expect -= q[k - 1] * hst::slab_settlement(ctx, defs[k - 1], defs[is - 1], i, slab.E0, slab.NU0, is);
                    EXPECT_NEAR(wn(i), expect, 1e-12 * std::fabs(expect))
                        << nd << " slabs, slab " << is << " mode " << mode << " node " << i;
                    largest = std::max(largest, std::fabs(wn(i)));
                }
                for (int i = slab.IUZ + 1; i <= 441; ++i) EXPECT_EQ(wn(i), 0.0);
                if (mode == 1) {
                    EXPECT_EQ(slabs.WMAX(is), largest);
                    EXPECT_EQ(std::fabs(wn(slabs.IWMAX(is))), largest);
                }
            }
        }
        for (int unit : {4, 37, 50}) rt::close(unit);
    }
}
