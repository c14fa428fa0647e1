// Formatted writes: the reference cases of a standard Fortran runtime, rounding and field
// rules, layout control (slashes, moves, repeats, reversion), malformed layouts and units.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

using Lines = std::vector<std::string>;

// --- a tiny reader for the reference file: arrays, objects, strings and numbers ---
struct Json {
    enum Kind { Null, Number, String, Array, Object } kind = Null;
    std::string text;  // a number as written, or a string's value
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> fields;

    // Looks up a field by a straight scan, so the first entry wins if a key repeats. A missing key
    // returns a function-local static empty Json, which is a Null with no items. The reference
    // stays valid after the call, and a loop over the items of an absent key does nothing.
    const Json& operator[](const std::string& key) const {
        for (const auto& f : fields)
            if (f.first == key) return f.second;
        static const Json none;
        return none;
    }
};

class JsonReader {
public:
    explicit JsonReader(std::string s) : s_(std::move(s)) {}
    // Recursive descent over one value, leaving i_ just past it. Text after the top-level value is
    // not checked.
    Json value() {
        blanks();
        Json j;
        const char c = at();
        if (c == '[') {
            j.kind = Json::Array;
            ++i_;
            blanks();
            // An empty array: the comma expression steps past ']' and then returns the array with
            // no items.
            if (at() == ']') return ++i_, j;
            for (;;) {
                j.items.push_back(value());
                blanks();
                if (at() == ',') { ++i_; continue; }
                // After an item, anything other than ',' must be the closing bracket, or expect
                // throws with the position.
                expect(']');
                return j;
            }
        }
        if (c == '{') {
            j.kind = Json::Object;
            ++i_;
            blanks();
            if (at() == '}') return ++i_, j;
            for (;;) {
                blanks();
                // Object keys must be quoted, because string() starts with expect('"'). Fields
                // keep file order and duplicates are all stored.
                std::string key = string();
                blanks();
                expect(':');
                j.fields.emplace_back(key, value());
                blanks();
                if (at() == ',') { ++i_; continue; }
                expect('}');
                return j;
            }
        }
        if (c == '"') {
            j.kind = Json::String;
            j.text = string();
            return j;
        }
        // Anything else is read as a number: the longest run of sign, digit, point and exponent
        // characters, kept as text so the test can later choose between integer and real. Input
        // such as true or null gives empty text and throws.
        j.kind = Json::Number;
        while (i_ < s_.size() && std::string("+-0123456789.eE").find(s_[i_]) != std::string::npos) j.text += s_[i_++];
        if (j.text.empty()) throw std::runtime_error("bad JSON at " + std::to_string(i_));
        return j;
    }

private:
    // Returns '\0' past the end, so callers can compare without bounds checks, and expect() throws
    // at end of input.
    char at() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    void blanks() {
        while (i_ < s_.size() && std::isspace((unsigned char)s_[i_])) ++i_;
    }
    void expect(char c) {
        if (at() != c) throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(i_));
        ++i_;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (at() != '"') {
            // Needed because at() yields '\0' at end of input rather than a quote, so the loop
            // alone would never stop.
            if (i_ >= s_.size()) throw std::runtime_error("unterminated string");
            char c = s_[i_++];
            if (c == '\\') {
                const char e = s_[i_++];
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            }
            out += c;
        }
        // Steps over the closing quote.
        ++i_;
        return out;
    }
    std::string s_;
    std::size_t i_ = 0;
};

template <typename... A>
Lines lines(std::string_view fmt, const A&... a) {
    return rt::format_lines(fmt, rt::make_items(a...));
}

template <typename... A>
std::string one(std::string_view fmt, const A&... a) {
    const Lines l = lines(fmt, a...);
    EXPECT_EQ(l.size(), 1u) << fmt;
    return l.empty() ? std::string("<none>") : l.front();
}

}  // namespace

// Every case of the reference file, written exactly as a standard Fortran runtime writes it.
TEST(FormatOracle, EveryReferenceCaseIsReproduced) {
    // TEST_DATA_DIR is a string literal joined to the file name at compile time.
    const Json cases = JsonReader(file_text(TEST_DATA_DIR "/format-cases.json")).value();
    ASSERT_EQ(cases.kind, Json::Array);
    // Pins the size of the reference file, so a truncated or altered file fails here before any
    // case runs.
    ASSERT_EQ(cases.items.size(), 681u);
    int failures = 0;
    for (std::size_t k = 0; k < cases.items.size(); ++k) {
        const Json& c = cases.items[k];
        rt::Items items;
        // A value with no '.', 'e' or 'E' becomes an integer item via base-10 strtoll; any other
        // value becomes a double. For example, "3" is an integer, while "3.0" and "1e5" are reals.
        for (const Json& v : c["values"].items) {
            if (v.text.find_first_of(".eE") == std::string::npos)
                items.add(std::strtoll(v.text.c_str(), nullptr, 10));
            else
                items.add(std::strtod(v.text.c_str(), nullptr));
        }
        Lines want;
        for (const Json& l : c["lines"].items) want.push_back(l.text);
        const Lines got = rt::format_lines(c["format"].text, items);
        // Short-circuiting means failures only grows on a mismatch. Every mismatch is counted, but
        // only the first 20 are reported in detail.
        if (got != want && ++failures <= 20) {
            ADD_FAILURE() << "case " << k << " " << c["format"].text << " first value "
                          << (c["values"].items.empty() ? "-" : c["values"].items[0].text) << "\n got  ["
                          << (got.empty() ? "" : got[0]) << "]\n want [" << (want.empty() ? "" : want[0]) << "]";
        }
    }
    // Makes the test fail on the total, including mismatches past the twentieth.
    EXPECT_EQ(failures, 0);
}

// Exact decimal rounding with ties to even, signs of values that print as zero, the optional
// leading zero, exponent digits, and values a field cannot hold.
TEST(FormatFields, NumberEditing) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* fmt;
        double v;
        const char* want;
    } cases[] = {
        {"(F5.2)", 0.125, " 0.12"},    // exact tie: to even
        {"(F5.2)", 0.375, " 0.38"},    // exact tie: to even
        {"(F5.2)", 0.126, " 0.13"},
        {"(F3.0)", 2.5, " 2."},        // no decimals: the point stays
        {"(F3.0)", 3.5, " 4."},
        {"(F3.0)", 0.4, " 0."},
        {"(D9.2)", 0.125, " 0.12D+00"},
        {"(D9.2)", 0.135, " 0.14D+00"},  // 0.135 lies above the tie in binary
        {"(F7.2)", -0.0, "  -0.00"},
        {"(D14.6)", -0.0, " -0.000000D+00"},
        {"(F4.3)", 0.5, ".500"},       // only the leading zero did not fit
        {"(F4.2)", -0.5, "-.50"},
        {"(F3.2)", -0.5, "***"},
        {"(D10.4)", -1.0, "-.1000D+01"},
        {"(D9.4)", -1.0, "*********"},
        {"(F6.1)", 9999.96, "******"},   // rounds up to 10000.0
        {"(E12.4E3)", 1.0, " 0.1000E+001"},
        {"(E12.4E3)", -2.5e-300, "-0.2500E-299"},
        {"(E10.3E1)", 1e10, "**********"},
        {"(D12.4)", 1e300, "  0.1000+301"},
        {"(F10.2)", inf, "  Infinity"},
        {"(D5.2)", -inf, " -Inf"},
        {"(F2.0)", inf, "**"},
        {"(E10.3)", std::nan(""), "       NaN"},
    };
    // Each case formats a single double and must give exactly one line.
    for (const Case& c : cases) EXPECT_EQ(one(c.fmt, c.v), c.want) << c.fmt << " " << c.v;
}

TEST(FormatFields, SinglePrecisionItemsFormatTheFloatValue) {
    // 0.1f is 0.100000001490116...: its ninth significant digit shows
    EXPECT_EQ(one("(D16.9)", 0.1f), " 0.100000001D+00");
    // The double 0.1 differs from one tenth far below the ninth digit, so it prints zeros there.
    EXPECT_EQ(one("(D16.9)", 0.1), " 0.100000000D+00");
    EXPECT_EQ(one("(F12.9)", 0.1f), " 0.100000001");
}

TEST(FormatFields, IntegersAndTexts) {
    EXPECT_EQ(one("(I5)", -1234), "-1234");
    // -1234 needs five positions, so a width of four fills the field with asterisks.
    EXPECT_EQ(one("(I4)", -1234), "****");
    EXPECT_EQ(one("(I3)", 7LL), "  7");
    // The most negative long long takes exactly 20 positions with its sign.
    EXPECT_EQ(one("(I20)", std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(one("(A)", "abc"), "abc");
    EXPECT_EQ(one("(A5)", "abc"), "  abc");
    // A width narrower than the text keeps the leftmost characters; a wider one, as above, pads on
    // the left.
    EXPECT_EQ(one("(A2)", "abc"), "ab");
    EXPECT_EQ(one("(A,I2,'/',I2)", "x", 3, 14), "x 3/14");
    // The repeat count exceeds the number of values; writing stops when the values run out, after
    // the third string.
    EXPECT_EQ(one("(120A)", "UZEL", std::string("  "), "1"), "UZEL  1");
    EXPECT_EQ(one("(A)", ""), "");
}

// Slashes, moves, repeats, texts, the end of the values and reversion.
TEST(FormatLayout, LineControl) {
    // Each case lists the whole expected line vector. For example, (3I2) with seven values writes
    // three per line: " 1 2 3", " 4 5 6", " 7". In the reversion case, the first pass writes 1,
    // then 2/ and 3/, then 4. Reversion then restarts at 2(I2,'/') with its repeat, giving " 5/ 6/
    // 7".
    struct Case {
        const char* fmt;
        rt::Items items;
        Lines want;
    } cases[] = {
        {"(/,/)", {}, {"", "", ""}},
        {"(/,/,TR6,'KONTROLNI TISKY SUBROUTINY  LOADN',/)", {},
         {"", "", "      KONTROLNI TISKY SUBROUTINY  LOADN", ""}},
        {"('1')", {}, {"1"}},
        {"()", {}, {""}},
        {"(I3)", {}, {""}},
        {"(TR6,'RX =',8D13.5)", {}, {"      RX ="}},
        {"(TR6,'RX =',8D13.5)", rt::make_items(1.0), {"      RX =  0.10000D+01"}},
        {"(I2,TR5)", rt::make_items(1), {" 1"}},                          // a move at the end adds nothing
        {"(I2,TR5,'|')", rt::make_items(1), {" 1     |"}},
        {"(I2,TR3,TR2,I1)", rt::make_items(1, 2), {" 1     2"}},           // moves add up
        {"(2X,I1)", rt::make_items(4), {"  4"}},
        {"(I2,'a',I2,'b',I2)", rt::make_items(1, 2), {" 1a 2b"}},      // texts before the missing field
        {"(I2//I2)", rt::make_items(1, 2), {" 1", "", " 2"}},            // slashes need no commas
        {"('a',2/,'b')", {}, {"a", "", "b"}},
        {"(3I2)", rt::make_items(1, 2, 3, 4, 5, 6, 7), {" 1 2 3", " 4 5 6", " 7"}},
        // reversion to the last group of the outer level, with its repeat count
        {"(I1,2(I2,'/'),I3)", rt::make_items(1, 2, 3, 4, 5, 6, 7), {"1 2/ 3/  4", " 5/ 6/  7"}},
        {"('>',2(I1,1(I1,',')),'<')", rt::make_items(1, 2, 3, 4, 5), {">12,34,<", "5"}},
        {"(TR1,2(I1,2(TR1,I1)))", rt::make_items(1, 2, 3, 4, 5, 6, 7), {" 1 2 34 5 6", "7"}},
        {"('It''s',\"a \"\"b\"\"\")", {}, {"It'sa \"b\""}},
        {"( tr2 , i 3 , f6.2 , d 1 0 . 3 )", rt::make_items(5, 1.5, 2.0), {"    5  1.50 0.200D+01"}},
        {"(' a  b ')", {}, {" a  b "}},
    };
    // Compares the full vector, so extra or missing empty lines count as failures.
    for (const Case& c : cases) EXPECT_EQ(rt::format_lines(c.fmt, c.items), c.want) << c.fmt;
}

TEST(FormatLayout, MalformedLayoutsEndTheRun) {
    // Each layout must throw rt::Failure rather than write anything. These cover unbalanced or
    // empty parentheses, stray commas, missing separators, zero or missing widths and repeats, and
    // unterminated texts.
    const char* bad[] = {
        "",          "I3",        "(I3",       "(I3))",    "(I3,)",       "(,I3)",    "(I3 I4)",
        "(Q3)",      "(I)",       "(I0)",      "(0I3)",    "(F5)",        "(F5.)",    "(D10.0)",
        "('abc)",    "(())",      "(TR)",      "(X)",      "(2TR3)",      "(3'ab')",  "(I99999)",
        "(E10.3E)",  "(TL3,I2)",  "(I3)x",     "(2(I2)",   "(P,F5.2)",    "(I3,,I4)",
    };
    for (const char* f : bad) EXPECT_THROW(lines(f, 1), rt::Failure) << f;
    // The explicit length 5 keeps the embedded NUL inside the layout text.
    EXPECT_THROW(lines(std::string_view("(I3\0)", 5), 1), rt::Failure);
    // Forty nested groups around one field must be rejected.
    std::string deep(40, '(');
    deep += "I1" + std::string(40, ')');
    EXPECT_THROW(lines(deep, 1), rt::Failure);
    // The failure message must quote the layout text. If nothing were thrown, the catch would be
    // skipped, but the EXPECT_THROW above already covers that.
    try {
        lines("(Q3)", 1);
    } catch (const rt::Failure& f) {
        EXPECT_NE(std::string(f.what()).find("(Q3)"), std::string::npos) << f.what();
    }
}

// Layouts that would repeat texts or line ends without end are stopped, not carried out.
TEST(FormatLayout, RunawayLayoutsEndTheRun) {
    // Three nested repeats of 32767 ask for about 3.5e13 texts, which must fail instead of being
    // carried out.
    EXPECT_THROW(lines("(32767(32767(32767'x')),I3)", 1), rt::Failure);
    // With no values, only line ends would repeat.
    EXPECT_THROW(lines("(32767(32767(32767/)))"), rt::Failure);
    EXPECT_THROW(lines("(32767(32767(32767(TR32767))),'x')"), rt::Failure);
    // Moves alone produce no visible output, yet the runaway count must still be stopped.
    EXPECT_THROW(lines("(32767(32767(32767(32767(TR1)))))"), rt::Failure);
}

// A value of the wrong kind, or values that no field can take, are faults of the calling
// code: an assertion in debug builds; asterisks or an end of the write in release builds.
TEST(FormatLayoutDeathTest, ProgrammingErrors) {
    // The threadsafe style runs each death statement in a fresh child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In debug builds the inner statement must die with a message matching "wrong kind". In other
    // builds it runs, and the inner EXPECT_EQ checks the asterisk output instead.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(one("(I3)", "ab"), "***"), "wrong kind");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(one("(D9.2)", 1), "*********"), "wrong kind");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(one("(I2,A3)", 1, 2.0), " 1***"), "wrong kind");
    // A layout with no fields cannot take the values, so they are left over.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(lines("('abc')", 1, 2), Lines{"abc"}), "left over");
    // Reversion here lands on a group without fields, so the values after the first are left over.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(lines("(I1,(TR1))", 1, 2, 3), Lines{"1"}), "left over");
}

TEST(FormatLayout, EachLayoutTextIsItsOwnCacheEntry) {
    // The same buffer holding another layout must not find the old parse.
    std::string f = "(I3)";
    EXPECT_EQ(one(f, 5), "  5");
    // Changes the layout in place to "(I4)" with the same buffer and length; the second call must
    // reflect the new width.
    f[2] = '4';
    EXPECT_EQ(one(f, 5), "   5");
    f = "(I3)";
    EXPECT_EQ(one(f, 5), "  5");
}

TEST(FormatInternal, WritesOneRecordOfTheGivenLength) {
    // The result always has exactly the record length, padded with blanks on the right.
    EXPECT_EQ(rt::write_internal(12, "(F12.6)", 3.25), "    3.250000");
    EXPECT_EQ(rt::write_internal(6, "(I3)", 42), " 42   ");
    // A field wider than the record leaves a record of three blanks.
    EXPECT_EQ(rt::write_internal(3, "(I6)", 42), "   ");
    // Only the first record is returned; the line after the slash is dropped.
    EXPECT_EQ(rt::write_internal(4, "(I2,/,I2)", 1, 2), " 1  ");
    // as an argument of another write
    EXPECT_EQ(one("(A,'|',I2)", rt::write_internal(5, "(I3)", 7), 8), "  7  | 8");
}

class FormatUnits : public ::testing::Test {
protected:
    TempFolder tmp;
    // Closing every unit after each test keeps a failed test from leaving a unit open for the next
    // one.
    void TearDown() override { rt::close_all(); }
};

TEST_F(FormatUnits, WritesGoToTheUnitAsTextLines) {
    rt::open(4, "report.txt");
    const double v[3] = {1.0, -2.0, 0.5};
    rt::write_fmt(4, "(/,TR6,'KOEFICIENT PRESNOSTI  TST =',D15.6)", 0.001);
    // Three values across (2D11.3): reversion puts the third on a new line. With range(v, 0) on
    // the next call, only "  8" is written.
    rt::write_fmt(4, "(TR2,I1,(2D11.3))", 7, rt::range(v, 3));
    rt::write_fmt(4, "(TR2,I1,(2D11.3))", 8, rt::range(v, 0));
    rt::close(4);
    // Lines written to a unit file end in CR LF, while console lines end in LF alone.
    EXPECT_EQ(file_text("report.txt"),
              "\r\n      KOEFICIENT PRESNOSTI  TST =   0.100000D-02\r\n"
              "  7  0.100D+01 -0.200D+01\r\n  0.500D+00\r\n"
              "  8\r\n");
}

TEST_F(FormatUnits, ConsoleWritesGoToStandardOutput) {
    ::testing::internal::CaptureStdout();
    rt::write_fmt(rt::kConsole, "(TR1,'IS=',I2,/,'x')", 3);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " IS= 3\nx\n");
}

TEST(FormatText, TrimRight) {
    // Only trailing blanks go; leading and inner blanks stay.
    EXPECT_EQ(rt::trim_right("ab  "), "ab");
    EXPECT_EQ(rt::trim_right("  a b"), "  a b");
    EXPECT_EQ(rt::trim_right("   "), "");
}

// A count with its noun, singular for 1 only.
TEST(MessageText, CountsTakeTheirNounsSingularForOne) {
    struct Case {
        long long n;
        const char* one;
        const char* many;
        const char* want;
    } cases[] = {
        {1, "dowel", "", "1 dowel"},
        {0, "dowel", "", "0 dowels"},
        {2, "whole record", "", "2 whole records"},
        {1, "pass", "passes", "1 pass"},
        {3, "pass", "passes", "3 passes"},
        {-1, "record", "", "-1 records"},
    };
    // An empty plural form means the singular plus "s". Every count other than 1, including 0 and
    // -1, takes the plural.
    for (const Case& c : cases) EXPECT_EQ(rt::counted(c.n, c.one, c.many), c.want) << c.n << " " << c.one;
}
