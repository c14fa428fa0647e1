// What a kept file holds, in a refusal: its record count, grammatical for one record.
#include <gtest/gtest.h>

#include <string>

#include "store/kept_file_refusal.hpp"

namespace {

TEST(KeptFileRefusal, RecordsHeldReadsGrammaticallyForAnyCount) {
    const struct {
        long long records;
        const char* text;
    } cases[] = {{1, "the file holds 1 record"}, {2, "the file holds 2 records"}, {12, "the file holds 12 records"}};
    for (const auto& c : cases) EXPECT_EQ(records_held(c.records), c.text);
    EXPECT_NE(records_held(0).find("record"), std::string::npos);
    EXPECT_EQ(records_held(0).find("holds 0"), std::string::npos);
}

}  // namespace
