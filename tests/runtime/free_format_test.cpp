// Free-format (list-directed) lines: the number forms worked out by hand from the G-editing
// rules, texts and their blanks, the break before column 80, and the empty write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

using Lines = std::vector<std::string>;

template <typename... A>
Lines lines(const A&... a) {
    return rt::list_lines(rt::make_items(a...));
}

}  // namespace

TEST(FreeFormat, DoublesTake24ColumnsWith15Digits) {
    struct Case {
        double v;
        const char* want;
    } cases[] = {
        {0.0, "  0.000000000000000E+000"},
        {-0.0, " -0.000000000000000E+000"},
        {1.0, "   1.00000000000000     "},
        {0.1, "  0.100000000000000     "},
        {-2.5, "  -2.50000000000000     "},
        {123456.789, "   123456.789000000     "},
        {1.0e15, "  0.100000000000000E+016"},
        {1.0e-200, "  0.100000000000000E-199"},
        {-1.0e-5, " -0.100000000000000E-004"},
        {6.02214076e23, "  0.602214076000000E+024"},
        // just below 0.1: 0.09999999999999999167... rounds to 0.100000000000000, so fixed
        {0.09999999999999999, "  0.100000000000000     "},
        {0.0999999999999, "  0.999999999999000E-001"},
        // just below 10^15: 999999999999999.875 rounds to 10^15, so the exponent form
        {999999999999999.9, "  0.100000000000000E+016"},
        {999999999999999.0, "   999999999999999.     "},
        {-999999999999999.0, "  -999999999999999.     "},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.v), Lines{c.want}) << c.v;
}

TEST(FreeFormat, SinglesTake15ColumnsWith7Digits) {
    struct Case {
        float v;
        const char* want;
    } cases[] = {
        {0.0f, "  0.0000000E+00"},
        {1.0f, "   1.000000    "},
        {0.1f, "  0.1000000    "},     // 0.100000001490116 to 7 digits
        {-1.5f, "  -1.500000    "},
        {1.0e7f, "  0.1000000E+08"},
        {9999999.0f, "   9999999.    "},
        {0.099999994f, "  0.9999999E-01"},  // the float below 0.1 stays below it
        {3.0e-30f, "  0.3000000E-29"},
        {-1.0e-45f, " -0.1401298E-44"},    // the smallest subnormal
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.v), Lines{c.want}) << c.v;
}

TEST(FreeFormat, IntegersAndTexts) {
    EXPECT_EQ(lines(5), Lines{"           5"});
    EXPECT_EQ(lines(-2147483647 - 1), Lines{" -2147483648"});
    EXPECT_EQ(lines(1234567890123456LL), Lines{"1234567890123456"});
    EXPECT_EQ(lines("K =", 5), Lines{" K =           5"});
    EXPECT_EQ(lines("a", "b"), Lines{" ab"});  // a text right after a text gets no blank
    EXPECT_EQ(lines(5, "x", 7), Lines{"           5 x           7"});
    EXPECT_EQ(lines("x", 1.0, "y"), Lines{" x   1.00000000000000      y"});
    EXPECT_EQ(lines("IS,ISTR,VQDOW ... ", 1), Lines{" IS,ISTR,VQDOW ...            1"});
}

TEST(FreeFormat, LinesBreakBeforeColumn80) {
    const double v[4] = {1.0, 2.0, 3.0, 4.0};
    EXPECT_EQ(lines(rt::range(v, 4)), (Lines{std::string("   1.00000000000000     ") + "   2.00000000000000     " +
                                                 "   3.00000000000000     ",
                                             "   4.00000000000000     "}));
    const int k[6] = {1, 2, 3, 4, 5, 6};
    std::string six;
    for (int i = 1; i <= 6; ++i) six += "           " + std::to_string(i);
    // 72 columns and a text of 7 with its blank end exactly at column 80
    EXPECT_EQ(lines(rt::range(k, 6), "abcdefg"), Lines{six + " abcdefg"});
    // one more character passes it: the text goes to the next line, again with its blank
    EXPECT_EQ(lines(rt::range(k, 6), "abcdefgh"), (Lines{six, " abcdefgh"}));
    // a text after a text at the break also starts its line with a blank
    EXPECT_EQ(lines(rt::range(k, 6), "abcdef", "gh"), (Lines{six + " abcdef", " gh"}));
    // an item longer than a line stands alone on its line
    const std::string wide(100, 'w');
    EXPECT_EQ(lines(1, wide, 2), (Lines{"           1", " " + wide, "           2"}));
    EXPECT_EQ(lines(wide), Lines{" " + wide});
}

TEST(FreeFormat, AWriteWithoutItemsWritesAnEmptyLine) {
    EXPECT_EQ(rt::list_lines(rt::Items()), Lines{""});
}

TEST(FreeFormat, UnitsAndTheConsole) {
    TempFolder tmp;
    rt::open(8, "load.dat");
    rt::write_list(8, "IUZ = ", 9);
    rt::write_list(8);
    rt::close(8);
    EXPECT_EQ(file_text("load.dat"), " IUZ =            9\r\n\r\n");

    ::testing::internal::CaptureStdout();
    rt::console("VYPOCET", 2.5f);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " VYPOCET   2.500000    \n");
    rt::close_all();
}
