// Records read again come from memory: whatever the run wrote or another program changed in
// between, a read returns what the file holds; a batch of records is written as single writes
// would leave them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

constexpr int kRecl = 100;  // 400-byte records

double read_first(int unit, int rec) {
    double v[2] = {0, 0};
    rt::read_direct(unit, rec, v, sizeof v);
    return v[0] + v[1];
}

void write_pair(int unit, int rec, double a, double b) {
    const double v[2] = {a, b};
    rt::write_direct(unit, rec, v, sizeof v);
}

}  // namespace

TEST(RecordCache, ReadsAlwaysSeeTheFile) {
    TempFolder tmp;
    rt::UnitTable units;
    rt::open(30, "rec", rt::Form::Unformatted, rt::Access::Direct, kRecl);
    write_pair(30, 1, 1.0, 2.0);
    write_pair(30, 2, 10.0, 20.0);
    for (int k = 0; k < 5; ++k) ASSERT_EQ(read_first(30, 1), 3.0);  // kept from the third read
    write_pair(30, 1, 4.0, 5.0);                                     // a write drops what is kept
    EXPECT_EQ(read_first(30, 1), 9.0);
    for (int k = 0; k < 4; ++k) ASSERT_EQ(read_first(30, 2), 30.0);

    // No second unit writes the file behind the kept records: it cannot be connected.
    EXPECT_THROW(rt::open(31, "./rec", rt::Form::Unformatted, rt::Access::Direct, kRecl), rt::Failure);
    EXPECT_EQ(read_first(30, 2), 30.0);
    // A longer read than the kept bytes reads the file.
    double three[3] = {0, 0, 7};
    rt::read_direct(30, 2, three, sizeof three);
    EXPECT_EQ(three[0] + three[1], 30.0);
    EXPECT_EQ(three[2], 0.0);

    // Changed by another program while the unit was closed: read anew.
    for (int k = 0; k < 4; ++k) ASSERT_EQ(read_first(30, 1), 9.0);
    rt::close(30);
    std::string bytes = file_text("rec");
    const double other[2] = {40.0, 2.0};
    std::memcpy(&bytes[0], other, sizeof other);
    bytes.resize(bytes.size() + 400, '\0');  // and longer, so its size tells it changed
    write_file("rec", bytes);
    rt::open(30, "rec", rt::Form::Unformatted, rt::Access::Direct, kRecl);
    EXPECT_EQ(read_first(30, 1), 42.0);
    // Deleted and made anew under the same name: nothing kept survives.
    for (int k = 0; k < 4; ++k) ASSERT_EQ(read_first(30, 1), 42.0);
    rt::close_delete(30);
    rt::open(30, "rec", rt::Form::Unformatted, rt::Access::Direct, kRecl);
    write_pair(30, 1, 0.5, 0.25);
    EXPECT_EQ(read_first(30, 1), 0.75);
    rt::close_delete(30);
}

TEST(RecordCache, ABatchOfRecordsIsWhatSingleWritesLeave) {
    TempFolder tmp;
    rt::UnitTable units;
    std::vector<double> data(5 * 12);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = double(i) + 0.5;
    rt::open(40, "single", rt::Form::Unformatted, rt::Access::Direct, kRecl);
    rt::open(41, "batch", rt::Form::Unformatted, rt::Access::Direct, kRecl);
    for (int r = 0; r < 5; ++r) rt::write_direct(40, 3 + r, &data[std::size_t(r) * 12], sizeof(double) * 7);
    rt::write_direct_records(41, 3, 5, data.data(), sizeof(double) * 12, sizeof(double) * 7);
    EXPECT_EQ(rt::direct_record_count(41), 7);
    rt::close(40);
    rt::close(41);
    EXPECT_EQ(file_text("batch"), file_text("single"));
    EXPECT_EQ(file_text("batch").size(), std::size_t(7 * 4 * kRecl));
}
