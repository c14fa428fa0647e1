// Fixed-column reads: hostile fields, implied decimals, continuation lines, reads through a
// unit on a real file, and the messages of unreadable fields and of the end of the file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

TEST(FixedRead, IntegerFields) {
    struct Case {
        const char* fmt;
        const char* text;
        bool ok;
        int want;
    } cases[] = {
        {"(I5)", "   12", true, 12},
        {"(I5)", "  -12", true, -12},
        {"(I5)", "+  12", true, 12},
        {"(I5)", "1 2  ", true, 12},       // blanks inside are ignored
        {"(I5)", "     ", true, 0},
        {"(I5)", "", true, 0},             // a short line reads blanks
        {"(I5)", "   7", true, 7},
        {"(I3)", "  5xyz", true, 5},       // columns 1-3 only
        {"(I5)", "  +  ", false, 0},
        {"(I5)", "   - ", false, 0},
        {"(I5)", " 12a ", false, 0},
        {"(I5)", "1.0  ", false, 0},
        {"(I5)", "1e3  ", false, 0},
        {"(I5)", "\t12  ", false, 0},
        {"(I5)", "12-  ", false, 0},
        {"(I5)", "--1  ", false, 0},
        {"(I10)", "2147483647", true, 2147483647},
        {"(I10)", "2147483648", false, 0},
        {"(I11)", "-2147483648", true, -2147483647 - 1},
        {"(I11)", "-2147483649", false, 0},
        {"(I30)", "99999999999999999999999999999", false, 0},
        {"(TR10,I5)", "label     00042", true, 42},
    };
    for (const Case& c : cases) {
        int v = -99;
        EXPECT_EQ(rt::read_internal(c.text, c.fmt, v), c.ok) << c.fmt << " [" << c.text << "]";
        if (c.ok) {
            EXPECT_EQ(v, c.want) << c.fmt << " [" << c.text << "]";
        }
    }
}

TEST(FixedRead, RealFields) {
    struct Case {
        const char* fmt;
        const char* text;
        bool ok;
        double want;
    } cases[] = {
        {"(F10.0)", "      12.5", true, 12.5},
        {"(F10.0)", "12345", true, 12345.0},            // no point: a whole number
        {"(F10.0)", "   -.5", true, -0.5},
        {"(F10.0)", "5.", true, 5.0},
        {"(F10.0)", "1.5e3", true, 1500.0},
        {"(F10.0)", "1.5D3", true, 1500.0},
        {"(F10.0)", "1.5d-3", true, 0.0015},
        {"(F10.0)", "1.5E+03", true, 1500.0},
        {"(F10.0)", "1.5+3", true, 1500.0},             // a sign alone starts the exponent
        {"(F10.0)", "1.5-3", true, 0.0015},
        {"(F10.0)", " 1 2 . 5 ", true, 12.5},
        {"(F10.0)", "", true, 0.0},
        {"(F10.0)", "          ", true, 0.0},
        {"(F10.0)", "1e-999", true, 0.0},                // underflow reads as zero
        {"(F10.0)", "0.1", true, 0.1},                   // correctly rounded
        {"(F10.0)", "123456789012345678901234567890", true, 1234567890.0},  // columns 1-10
        {"(D20.10)", "12345", true, 12345e-10},          // implied decimals
        {"(D20.10)", "    0.1250000000D+02", true, 12.5},
        {"(D20.10)", "      0.1250000000D+02", false, 0},  // the exponent digits lie beyond
        {"(F10.3)", "1500", true, 1.5},
        {"(F10.3)", "15E2", true, 1.5},                  // implied decimals, then the exponent
        {"(F10.3)", "1.5", true, 1.5},                   // a written point overrides them
        {"(E10.2)", "-0", true, 0.0},
        {"(F10.0)", ".", false, 0},
        {"(F10.0)", "-", false, 0},
        {"(F10.0)", "+", false, 0},
        {"(F10.0)", "-.", false, 0},
        {"(F10.0)", "1.2.3", false, 0},
        {"(F10.0)", "1.5e", false, 0},
        {"(F10.0)", "1.5e+", false, 0},
        {"(F10.0)", "1.5e+-3", false, 0},
        {"(F10.0)", "1.5e3.0", false, 0},
        {"(F10.0)", "1.5e3e4", false, 0},
        {"(F10.0)", "e5", false, 0},
        {"(F10.0)", "+e5", false, 0},
        {"(F10.0)", "NaN", false, 0},
        {"(F10.0)", "Infinity", false, 0},
        {"(F10.0)", "inf", false, 0},
        {"(F10.0)", "1e999", false, 0},                  // beyond a double
        {"(F10.0)", "1,5", false, 0},
        {"(F10.0)", "\t1", false, 0},
        {"(F10.0)", "0x1p3", false, 0},
        {"(F10.0)", "1-+3", false, 0},
    };
    for (const Case& c : cases) {
        double v = -99.0;
        EXPECT_EQ(rt::read_internal(c.text, c.fmt, v), c.ok) << c.fmt << " [" << c.text << "]";
        if (c.ok) {
            EXPECT_EQ(v, c.want) << c.fmt << " [" << c.text << "]";
        }
    }
    double z = 1.0;
    ASSERT_TRUE(rt::read_internal("-0.0", "(F10.0)", z));
    EXPECT_TRUE(z == 0.0 && std::signbit(z));
}

TEST(FixedRead, TextFields) {
    std::string a = "old", b = "old";
    ASSERT_TRUE(rt::read_internal("abc", "(A10)", a));
    EXPECT_EQ(a, "abc       ");
    ASSERT_TRUE(rt::read_internal("abcdef", "(A3,A5)", a, b));
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b, "def  ");
    ASSERT_TRUE(rt::read_internal("12 rest of it  ", "(TR2,A)", a));
    EXPECT_EQ(a, " rest of it  ");
    ASSERT_TRUE(rt::read_internal("12", "(TR5,A)", a));
    EXPECT_EQ(a, "");
}

// A field written by the program reads back as the written value.
TEST(FixedRead, WrittenFieldsReadBack) {
    const double values[] = {12.5, -3.0e-7, 0.1, 123456.789012345, -9.87654321e30};
    for (double v : values) {
        const std::string rec = rt::write_internal(30, "(TR2,I1,TR1,I2,TR1,I2,TR1,D20.10)", 1, 2, 30, v);
        double back = 0.0;
        int is = 0, l = 0, j = 0;
        ASSERT_TRUE(rt::read_internal(rec, "(TR2,I1,TR1,I2,TR1,I2)", is, l, j)) << rec;
        EXPECT_EQ(is * 10000 + l * 100 + j, 10230);
        ASSERT_TRUE(rt::read_internal(std::string_view(rec).substr(10), "(D20.10)", back)) << rec;
        EXPECT_NEAR(back, v, std::fabs(v) * 5e-10) << rec;
    }
}

TEST(FixedRead, InternalReadsTakeOneRecord) {
    int a = 0, b = 0;
    EXPECT_TRUE(rt::read_internal("    1    2", "(2I5)", a, b));
    EXPECT_EQ(a + b, 3);
    EXPECT_FALSE(rt::read_internal("    1    2", "(I5)", a, b));  // would need a second line
    EXPECT_FALSE(rt::read_internal("    1", "(I5,/,I5)", a, b));
    EXPECT_TRUE(rt::read_internal("", "(I5)"));
    // fields of the layout beyond the targets are not read
    EXPECT_TRUE(rt::read_internal("    7 junk", "(I5,I5)", a));
    EXPECT_EQ(a, 7);
    EXPECT_THROW(rt::read_internal("x", "('x',I5)", a), rt::Failure);
    EXPECT_THROW(rt::read_internal("x", "(I5", a), rt::Failure);
}

class FixedReadUnits : public ::testing::Test {
protected:
    TempFolder tmp;
    void TearDown() override { rt::close_all(); }
};

TEST_F(FixedReadUnits, ContinuationLinesAndConsumedLines) {
    write_file("data.txt",
               "       1.0       2.0       3.0       4.0       5.0       6.0       7.0   ignored\r\n"
               "       8.0      9.0\r\n"  // the CR would fall inside the second field
               "skipped by a read without targets\n"
               "   42    7\n"
               "    3\r\n"
               "       1.5 first only\n"
               "       2.5\n"
               "   11\n"
               "\n");
    rt::open(5, "data.txt");
    double v[9] = {};
    rt::read_fmt(5, "(7F10.0)", rt::out_range(v, 9));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(v[i], i + 1.0);
    rt::read_fmt(5, "(I5)");
    int a = 0, b = 0, c = 0;
    rt::read_fmt(5, "(2I5)", a, b, c);
    EXPECT_EQ(a * 10000 + b * 100 + c, 420703);
    double x = 0, y = 0;
    rt::read_fmt(5, "(F10.0)", x);
    rt::read_fmt(5, "(F10.0)", y);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 2.5);
    rt::read_fmt(5, "(I5,/)", a);  // the slash after the last field still moves on a line
    EXPECT_EQ(a, 11);
    EXPECT_EQ(rt::read_fmt_status(5, "(I5)", a), rt::ReadStatus::End);
}

TEST_F(FixedReadUnits, StatusReads) {
    write_file("veh.txt", " 1   2.0\n 2   x.0\n");
    rt::open(10, "veh.txt");
    int k = 0;
    double q = 0;
    EXPECT_EQ(rt::read_fmt_status(10, "(I2,TR3,F5.0)", k, q), rt::ReadStatus::Ok);
    EXPECT_EQ(q, 2.0);
    EXPECT_EQ(rt::read_fmt_status(10, "(I2,TR3,F5.0)", k, q), rt::ReadStatus::Error);
    EXPECT_EQ(rt::read_fmt_status(10, "(I2,TR3,F5.0)", k, q), rt::ReadStatus::End);
}

TEST_F(FixedReadUnits, ErrorsNameTheUnitTheFileAndTheField) {
    write_file("slab.dat", "    5   1.2.3  \tend\n");
    const std::string bad = failure_of([] {
        rt::open(3, "slab.dat");
        int n = 0;
        double v = 0;
        rt::read_fmt(3, "(I5,F10.0)", n, v);
    }).what();
    EXPECT_NE(bad.find("unreadable field \"   1.2.3  \""), std::string::npos) << bad;
    EXPECT_NE(bad.find("columns 6-15"), std::string::npos) << bad;
    EXPECT_NE(bad.find("    5   1.2.3  \\tend"), std::string::npos) << bad;
    EXPECT_NE(bad.find("unit 3"), std::string::npos) << bad;
    EXPECT_NE(bad.find("\"slab.dat\""), std::string::npos) << bad;

    const std::string end = failure_of([] {
        int n = 0;
        rt::read_fmt(3, "(I5)", n);
    }).what();
    EXPECT_NE(end.find("end of file"), std::string::npos) << end;
    EXPECT_NE(end.find("unit 3"), std::string::npos) << end;
    EXPECT_NE(end.find("\"slab.dat\""), std::string::npos) << end;
    EXPECT_EQ(end.find("holds no line"), std::string::npos) << end;

    // a missing input file is created empty: its first read is the end of the file, and the
    // message says the file may not have been there
    const std::string missing = failure_of([] {
        rt::open(19, "MURVELT.INI");
        double t = 0;
        rt::read_fmt(19, "(TR10,F10.0)", t);
    }).what();
    EXPECT_NE(missing.find("end of file, unit 19, file \"MURVELT.INI\": it holds no line (it is empty, was not "
                           "there before this run, or is no regular file)"),
              std::string::npos)
        << missing;
}
