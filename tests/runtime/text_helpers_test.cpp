// The small pieces of message text: whole numbers and quoted file names.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "runtime/text_helpers.hpp"

namespace {

// LLONG_MIN is the case whose magnitude has no positive long long counterpart.
TEST(TextHelpers, WholeNumbers) {
    const struct {
        long long v;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-12, "-12"}, {INT_MAX, "2147483647"}, {LLONG_MIN, "-9223372036854775808"}};
    for (const auto& c : cases) EXPECT_EQ(rt::str(c.v), c.text);
}

// Only trailing blanks are cut: the leading and inner blanks of " A B " stay, and an empty name
// still yields its two quotes.
TEST(TextHelpers, FileNamesQuotedWithoutTrailingBlanks) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"HSFLEX", "\"HSFLEX\""}, {"SLABSOL   ", "\"SLABSOL\""}, {" A B ", "\" A B\""}, {"", "\"\""}};
    for (const auto& c : cases) EXPECT_EQ(rt::quoted(c.name), c.text);
}

}  // namespace
