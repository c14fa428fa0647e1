// Input values that the computation cannot carry, and loads that cannot act as written, end the
// run with exit status 2 and a message naming the slab data file, the slab and the value, before
// anything is computed from them; a load rectangle given the wrong way round only warns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/slabnet_runner.hpp"

TEST(InputValueMessages, ValuesOutOfRangeNameTheFileTheSlabAndTheValue) {
    struct Case {
        const char* example;
        std::vector<std::pair<int, const char*>> lines;  // slab data file lines replaced (0-based)
        const char* value;                               // what the message must show
    };
    const Case cases[] = {
        {"one-slab", {{0, "   1.0E308       4.0"}}, "LX = 1e+308"},
        {"one-slab", {{0, "       5.0  1.0E-200"}}, "LY = 1e-200"},
        {"one-slab", {{3, "  1.0E-300      0.35"}}, "E0 = 1e-300"},
        {"one-slab", {{1, "  1.0E-120   30000.0      0.15"}}, "the plate stiffness scale E*H^3 = 0"},
        {"one-slab", {{1, "       0.2   1.0E200      0.15"}}, "E = 1e+200"},
        {"one-slab", {{3, "   1.0E160      0.35"}}, "E0 = 1e+160"},
        {"one-slab", {{8, "       2.5       2.0     -0.15       0.7"}}, "circle 1: radius -0.15, must not be negative"},
        {"one-slab", {{8, "    1.E300       2.0      0.15       0.7"}}, "circle 1, centre x = 1e+300"},
        {"one-slab", {{9, "       2.5       2.0       5.0    1.E300"}}, "circle 2, its force"},
        {"quadrilaterals",
         {{8, "   -1.E300   -1.E300    1.E300   -1.E300    1.E300    1.E300   -1.E300"}},
         "quadrilateral 1, XQ(1) = -1e+300"},
        {"quadrilaterals",
         {{8, "       4.6       1.7       5.2       1.8       4.7       2.3       5.1"}, {9, "       2.2"}},
         "quadrilateral load 1 is not convex"},
        {"quadrilaterals",
         {{8, "       4.6       1.7       5.2       1.8       5.8       1.9       4.0"}, {9, "       1.6"}},
         "quadrilateral load 1 has no area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TempFolder tmp;
        e2e::copy_example(c.example);
        for (const auto& [index, text] : c.lines) e2e::replace_line("slab1.dat", index, text);
        const e2e::Run run = e2e::run_slabnet();
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.err.find("slab data file \"slab1.dat\" (slab 1): "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.value), std::string::npos) << run.err;
    }
}

TEST(InputValueMessages, ReversedLoadRectangleWarnsAndLoadsOnlyOutsideIt) {
    TempFolder tmp;
    e2e::copy_example("rectangle-load");
    e2e::replace_line("slab1.dat", 8, "       4.5       1.0");  // X1 Y1
    e2e::replace_line("slab1.dat", 9, "       3.0       3.0");  // X2 Y2: X1 > X2
    const e2e::Run run = e2e::run_slabnet();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.err.find("warning: slab data file \"slab1.dat\" (slab 1): the load rectangle"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("X1 > X2"), std::string::npos) << run.err;

    // The slab then carries Q0 alone: uniform, so the contact stresses are mirror-symmetric.
    const auto rows = e2e::final_table(e2e::lines_of(e2e::read_file("rectload.txt")), 1);
    ASSERT_EQ(rows.size(), 99u);
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 9; ++j) {
            const auto& a = rows[std::size_t(i * 9 + j)];
            const auto& b = rows[std::size_t((10 - i) * 9 + (8 - j))];
            EXPECT_NEAR(a.v[6], b.v[6], 1e-5 * (std::fabs(a.v[6]) + 1e-12)) << a.node << " " << b.node;
        }
}
