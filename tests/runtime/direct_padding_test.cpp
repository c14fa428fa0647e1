// A record written over a file of an earlier run is zero after its values: no old bytes remain
// in its padding, and the records not written keep theirs.
#include <gtest/gtest.h>

#include <string>

#include "runtime/units.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

TEST(DirectPadding, OldBytesUnderTheRecordPaddingAreZeroedOthersKept) {
    TempFolder tmp;
    rt::UnitTable units;
    constexpr int kRecl = 40000;  // 160000-byte records: the padding spans whole pages and a tail
    const std::string old(3 * 4 * kRecl + 100, '\xff');  // three records and a part of a fourth
    write_file("work", old);
    rt::open(50, "work", rt::Form::Unformatted, rt::Access::Direct, kRecl);
    const double values[3] = {1.0, 2.0, 3.0};
    rt::write_direct(50, 2, values, sizeof values);
    rt::write_direct(50, 2, values, sizeof values);  // a second write of the same record
    rt::write_direct(50, 4, values, sizeof values);  // the part of record 4 the file held
    rt::close(50);

    const std::string now = file_text("work");
    const std::size_t rec = 4 * kRecl;
    ASSERT_EQ(now.size(), 4 * rec);
    EXPECT_EQ(now.substr(0, rec), old.substr(0, rec));              // record 1 untouched
    EXPECT_EQ(now.substr(2 * rec, rec), old.substr(2 * rec, rec));  // record 3 untouched
    for (const std::size_t start : {rec, 3 * rec}) {
        EXPECT_EQ(now.compare(start, sizeof values, reinterpret_cast<const char*>(values), sizeof values), 0);
        EXPECT_EQ(now.substr(start + sizeof values, rec - sizeof values), std::string(rec - sizeof values, '\0'));
    }
}
