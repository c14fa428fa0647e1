// Half-space records shared between slabs of one type: shared and all-computed records give the
// same field, on grids that are their own mirror images and on grids that are not; slabs of one
// type with another geometry are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

struct Grid {
    const char* name;
    int nx, ny;
};

class RecordSharing : public ::testing::TestWithParam<Grid> {};

// Two joined slabs, a wheel beside the joint on slab 1; types 1 and `type2`.
std::vector<std::vector<e2e::NodeRow>> run_pair(const Grid& g, int type2) {
    auto field = e2e::two_slabs({{4.4, 2.0, 0.15, 0.7}}, {});
    for (auto& s : field) {
        s.nx = g.nx;
        s.ny = g.ny;
    }
    field[1].type = type2;
    const e2e::Settings s = e2e::tolerances(1e-9, 1e-5);
    e2e::write_field(field, 0, s);
    const e2e::Run r = e2e::run_slabnet();
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const auto report = e2e::lines_of(e2e::read_file("field.txt"));
    return {e2e::final_table(report, 1), e2e::final_table(report, 2)};
}

}  // namespace

TEST_P(RecordSharing, SharedRecordsGiveTheFieldOfRecordsAllComputed) {
    TempFolder tmp;
    const auto shared = run_pair(GetParam(), 1);
    const auto own = run_pair(GetParam(), 2);
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(shared[k].size(), std::size_t(GetParam().nx * GetParam().ny));
        ASSERT_EQ(own[k].size(), shared[k].size());
        std::vector<double> big(shared[k][0].v.size(), 0.0);
        for (const auto& row : own[k])
            for (std::size_t c = 0; c < big.size(); ++c) big[c] = std::max(big[c], std::fabs(row.v[c]));
        for (std::size_t n = 0; n < own[k].size(); ++n)
            for (std::size_t c = 0; c < big.size(); ++c)
                EXPECT_NEAR(shared[k][n].v[c], own[k][n].v[c], 1e-5 * big[c])
                    << "slab " << k + 1 << " node " << n + 1 << " column " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, RecordSharing, ::testing::Values(Grid{"odd", 11, 9}, Grid{"even", 10, 8}),
                         [](const ::testing::TestParamInfo<Grid>& info) { return std::string(info.param.name); });

TEST(RecordSharingInput, SlabsOfOneTypeWithAnotherGeometryAreRefusedNamingBoth) {
    struct Case {
        int ny;
        double lx;
        const char* why;  // what the message must show of the difference
    };
    // Another grid division; another length (node coordinates shown as the input writes them).
    const Case cases[] = {{7, 5.0, "grids of 11 x 9 and 11 x 7 lines"}, {9, 4.5, "(0.5, 4) and (0.45, 4)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempFolder tmp;
        auto field = e2e::two_slabs({{4.4, 2.0, 0.15, 0.7}}, {});
        field[1].ny = c.ny;
        field[1].lx = c.lx;
        field[0].neigh[1] = field[1].neigh[0] = 0;  // no joint: only the shared records tie them
        e2e::write_field(field, 0, e2e::Settings{});
        const e2e::Run r = e2e::run_slabnet();
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.err.find("slabs 1 and 2"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("type 1"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    }
}
