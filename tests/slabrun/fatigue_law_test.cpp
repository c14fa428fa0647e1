// The fatigue law against hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/units.hpp"
#include "slabrun/fatigue_law.hpp"
#include "model/unit_numbers.hpp"
#include "tests/slabrun/slabrun_context.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

struct LawCase {
    double ratio;  // XSIG / FCT
    int passes;
};

class FatigueLaw : public SlabrunContextTest, public ::testing::WithParamInterface<LawCase> {};

}  // namespace

// N_C = 10^(16.61 - 17.61 XSIG/FCT) truncated, capped at 1.0D8 and then 9999999.
TEST_P(FatigueLaw, GivesTheHandValue) {
    TempFolder tmp;
    const LawCase c = GetParam();
    for (double fct : {4.0, 5.5}) {
        int n = -1;
        PREJEZDY(c.ratio * fct, fct, n);
        EXPECT_EQ(n, c.passes) << c.ratio << " " << fct;
    }
    rt::close(unit::RUNLOG);
}

INSTANTIATE_TEST_SUITE_P(
    HandValues, FatigueLaw,
    ::testing::Values(LawCase{0.6, 1106623},  // e = 6.044: 1106623.78...
                      LawCase{0.5, 9999999},  // 6.38D7 is beyond the top
                      LawCase{1.0, 0},        // e = -1: 0.1 passes
                      LawCase{0.0, 9999999},  // no positive stress: 1.0D8 capped
                      LawCase{-0.3, 9999999},
                      LawCase{9.61 / 17.61, 9999999},  // 10^7 itself is one past the top
                      LawCase{0.7, 19186},             // e = 4.283: 19186.687...
                      LawCase{2.0, 0}));

// A stress the law gives no number for allows no passes; the log shows the capped value.
class FatigueLawLog : public SlabrunContextTest {};

TEST_F(FatigueLawLog, NoNumberAllowsNoPassesAndTheLogShowsTheCappedValue) {
    TempFolder tmp;
    rt::open(unit::RUNLOG, "ZAZNAM_BEHU.TXT");
    int n = -1;
    PREJEZDY(std::numeric_limits<double>::quiet_NaN(), 4.0, n);
    EXPECT_EQ(n, 0);
    PREJEZDY(0.0, 4.0, n);
    rt::close(unit::RUNLOG);
    const auto lines = file_lines("ZAZNAM_BEHU.TXT");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].find(" XSIG,XNC,N_C ..."), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" 100000000.0"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("9999999"), std::string::npos) << lines[1];
}
