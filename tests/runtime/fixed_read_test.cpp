// Fixed-column reads: hostile fields, implied decimals, continuation lines, reads through a
// unit on a real file, and the messages of unreadable fields and of the end of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// Reads the second line of a file holding LINE with FMT into INTS then REALS; returns what the
// read said on standard error.
std::string read_second_line(const std::string& line, const char* fmt, std::vector<int>& ints,
                             std::vector<double>& reals) {
    write_file("data.txt", "first line\n" + line);
    rt::open(3, "data.txt");
    std::string first;
    rt::read_fmt(3, "(A)", first);
    rt::Targets t;
    for (int& v : ints) t.add(v);
    for (double& v : reals) t.add(v);
    testing::internal::CaptureStderr();
    rt::read_fmt_targets(3, fmt, t);
    const std::string err = testing::internal::GetCapturedStderr();
    rt::close(3);
    return err;
}

// Nothing said where no warning is expected, else exactly one line holding WARNING.
void expect_only_warning(const std::string& err, const std::string& warning) {
    if (warning.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(warning), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// A numeric field with blanks between its characters (as a value typed one column too wide
// leaves the field after it) is read as the format reads it, blanks ignored, and warns on
// standard error naming the file, the line, the field, its columns, the line and the value
// taken. Blanks only before or after a value, skipped label columns, text fields and text
// beyond the last field read say nothing.
TEST_F(FixedReadUnits, FieldsWithBlanksBetweenTheirCharactersWarn) {
    struct Case {
        const char* what;
        const char* fmt;  // integer fields first, then real fields
        std::string line;
        std::vector<int> ints;
        std::vector<double> reals;
        std::string warning;  // "" for none
    };
    const Case cases[] = {
        {"a radius one column too wide before a pressure", "(2F10.0)", "     0.1066       0.7", {}, {0.106, 60.0},
         "slabnet: warning: file \"data.txt\", line 2: the field \"6       0.\" (F10.0, columns 11-20) in the line "
         "\"     0.1066       0.7\" has blanks between its characters, which the read ignores: it is read as 60\n"},
        {"blanks before the values", "(2F10.0)", "       0.1       0.7", {}, {0.1, 0.7}, ""},
        {"blanks after the values", "(2F10.0)", "0.1       0.7       ", {}, {0.1, 0.7}, ""},
        {"an integer split", "(2I5)", "   11 1  1", {11, 11}, {},
         "line 2: the field \" 1  1\" (I5, columns 6-10) in the line \"   11 1  1\" has blanks between its "
         "characters, which the read ignores: it is read as 11\n"},
        {"a sign apart from its digits", "(I5,F10.0)", "   -1-  2.5", {-1}, {-2.5}, "(F10.0, columns 6-15)"},
        {"an exponent apart from its mantissa", "(F10.0)", "1.5 E+03", {}, {1500.0}, "it is read as 1500"},
        {"a label of blanks and digits in skipped columns", "(TR10,F10.0)", "XT 1 0 3      0.001", {}, {0.001}, ""},
        {"a note beyond the last field", "(F10.0)", "       0.5 note 1 2", {}, {0.5}, ""},
        {"a field of the layout beyond the values read", "(F10.0,F10.0)", "       0.5 1 2", {}, {0.5}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> ints(c.ints.size(), -9);
        std::vector<double> reals(c.reals.size(), -9.0);
        const std::string err = read_second_line(c.line + "\r\n", c.fmt, ints, reals);
        EXPECT_EQ(ints, c.ints);
        EXPECT_EQ(reals, c.reals);
        expect_only_warning(err, c.warning);
    }
}

// A record read over several lines names the line of the field; a text field is no number; a
// file read again in the same run (a second open, or a second unit table's run) warns once per
// run.
TEST_F(FixedReadUnits, BlanksBetweenCharactersNameTheLineOfTheFieldOncePerRun) {
    write_file("data.txt", "       1.0       2.0       3.0       4.0       5.0       6.0       7.0\n"
                           "       8.09       0.\n"
                           "ab  cd    1  2\n");
    auto read_all = [] {
        rt::open(3, "data.txt");
        double v[9] = {};
        rt::read_fmt(3, "(7F10.0)", rt::out_range(v, 9));
        EXPECT_EQ(v[8], 90.0);
        std::string name;
        int n = 0;
        rt::read_fmt(3, "(A10,I5)", name, n);
        EXPECT_EQ(name, "ab  cd    ");
        EXPECT_EQ(n, 12);
        rt::close(3);
    };
    testing::internal::CaptureStderr();
    read_all();
    read_all();
    std::string err = testing::internal::GetCapturedStderr();
    const std::string split = "file \"data.txt\", line 2: the field \"9       0.\" (F10.0, columns 11-20)";
    EXPECT_NE(err.find(split), std::string::npos) << err;
    EXPECT_NE(err.find("line 3: the field \"1  2\" (I5, columns 11-15)"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    {
        rt::UnitTable next_run;
        testing::internal::CaptureStderr();
        read_all();
        err = testing::internal::GetCapturedStderr();
    }
    EXPECT_NE(err.find(split), std::string::npos) << err;
}

// An internal read of a line that a unit read warns as that unit's line when the caller names
// the unit, and says nothing when it does not.
TEST_F(FixedReadUnits, InternalReadsWarnOnlyForTheUnitNamed) {
    write_file("veh.txt", "header\n 1        0.9       0.8      0.15     7 0.7\n");
    rt::open(10, "veh.txt");
    std::string line;
    ASSERT_TRUE(rt::read_line(10, line));
    ASSERT_TRUE(rt::read_line(10, line));
    int k = 0;
    double v[4] = {};
    testing::internal::CaptureStderr();
    ASSERT_TRUE(rt::read_internal(line, "(I2,TR3,4F10.0)", k, v[0], v[1], v[2], v[3]));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(rt::read_internal_targets(line, "(I2,TR3,4F10.0)", rt::make_targets(k, v[0], v[1], v[2], v[3]),
                                          nullptr, 10));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(v[3], 70.7);
    EXPECT_NE(err.find("file \"veh.txt\", line 2: the field \"   7 0.7\" (F10.0, columns 36-45)"), std::string::npos)
        << err;
}

// Two adjacent numeric fields touching with no blank between them, or a line's last numeric field
// running on into a digit or a point, as a value typed one column too wide leaves them: read as
// the format reads them, with a warning naming the fields and the values taken. A field that
// already warns of blanks inside says only that; fields apart by a blank, a skip or a text field,
// fields written in full to their last columns, a note after a blank, and a field whose last column
// is blank say nothing.
TEST_F(FixedReadUnits, TouchingFieldsAndFieldsRunningOnWarn) {
    struct Case {
        const char* what;
        const char* fmt;  // integer fields first, then real fields
        std::string line;
        int nints;
        std::vector<double> reals;
        std::string warning;  // "" for none
    };
    const Case cases[] = {
        {"a radius one column right of its field", "(4F10.0)", "       2.5       2.0       0.15", 0, {2.5, 2.0, 0.1, 5.0},
         "slabnet: warning: file \"data.txt\", line 2: the fields \"       0.1\" (F10.0, columns 21-30) and \"5\" "
         "(F10.0, columns 31-40) in the line \"       2.5       2.0       0.15\" touch with no blank between them, "
         "which the read ignores: they are read as 0.1 and 5\n"},
        {"a pressure pushed past the last field", "(4F10.0)", "       2.5       2.0      0.15        0.7", 0,
         {2.5, 2.0, 0.15, 0.0},
         "slabnet: warning: file \"data.txt\", line 2: the field \"        0.\" (F10.0, columns 31-40) in the line "
         "\"       2.5       2.0      0.15        0.7\" runs on into column 41 (\"7\"), which the read ignores: it "
         "is read as 0\n"},
        {"a point after the last field", "(F10.0)", "      1234.5", 0, {1234.0}, "runs on into column 11 (\".\")"},
        {"an integer pushed into a blank field", "(2I5)", "   123", 2, {}, "the fields \"   12\" (I5, columns 1-5) and \"3\""},
        {"an integer pushed into a field left blank after it", "(2I5,F10.0)", "   123           1.0", 2, {1.0},
         "they are read as 12 and 3"},
        {"full fields of integers", "(2I5,F10.0)", "1234567890       1.0", 2, {1.0}, ""},
        {"reals written in full", "(3F10.0)", "    0.200030000.0000    0.1500", 0, {0.2, 30000.0, 0.15}, ""},
        {"a blank between the values", "(2F10.0)", "      0.15       0.7", 0, {0.15, 0.7}, ""},
        {"a note after a blank", "(F10.0)", "       0.5 3 notes", 0, {0.5}, ""},
        {"a letter after the last field", "(F10.0)", "       0.5x", 0, {0.5}, ""},
        {"a skip between the fields", "(F10.0,TR1,F10.0)", "      0.151       0.7", 0, {0.15, 0.7}, ""},
        {"the last field blank at its end", "(TR10,I5)", "IRW            1", 1, {}, ""},
        {"a field of the layout beyond the values read", "(2F10.0)", "       0.51234567890", 0, {0.5}, "runs on into column 11"},
        {"blanks inside say only that", "(2F10.0)", "     0.2066       0.7", 0, {0.206, 60.0}, "has blanks between"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> ints(c.nints, -9);
        std::vector<double> reals(c.reals.size(), -9.0);
        const std::string err = read_second_line(c.line + "\n", c.fmt, ints, reals);
        EXPECT_EQ(reals, c.reals);
        expect_only_warning(err, c.warning);
    }
}

// An internal read of a record of a direct file names the record in place of a line.
TEST_F(FixedReadUnits, InternalReadsOfARecordNameTheRecord) {
    write_file("SPIN_S.DAT", "");
    rt::open(47, "SPIN_S.DAT", rt::Form::Formatted, rt::Access::Direct, 30);
    double q = 0;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(rt::read_internal_targets("  1  2  3         -0.01      5", "(TR10,D20.10)", rt::make_targets(q), nullptr,
                                          47, 3));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(q, -0.015);
    EXPECT_NE(err.find("file \"SPIN_S.DAT\", record 3: the field \"        -0.01      5\" (D20.10, columns 11-30) in "
                       "the record \"  1  2  3         -0.01      5\" has blanks between its characters, which the read "
                       "ignores: it is read as -0.015\n"),
              std::string::npos)
        << err;
}
