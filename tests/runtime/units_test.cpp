// The unit table and the file kinds, checked at byte level in a fresh folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/failure.hpp"
#include "runtime/run_program.hpp"
#include "runtime/units.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

// Returns -1 when stat fails, so a missing file (-1) can be told from an empty one (0).
long long file_size(const std::string& name) {
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

// Blocks the file really occupies on disk: padding left to the file system costs none.
long long allocated_bytes(const std::string& name) {
    struct stat st;
    // st_blocks counts 512-byte units, so this is the space actually allocated, which can be less
    // than st_size when the file has holes.
    return ::stat(name.c_str(), &st) == 0 ? (long long)st.st_blocks * 512 : -1;
}

// Each test runs in its own TempFolder; TearDown closes every unit even when an assertion ended
// the test early.
class Units : public ::testing::Test {
protected:
    TempFolder tmp;
    void TearDown() override { rt::close_all(); }
};

}  // namespace

// Each written line, the empty one included, ends in CR LF, so the empty line leaves just those
// two bytes.
TEST_F(Units, TextLinesEndInCrLf) {
    rt::open(4, "report.txt");
    rt::write_line(4, "first");
    rt::write_line(4, "");
    rt::write_line(4, "  third");
    rt::close(4);
    EXPECT_EQ(file_text("report.txt"), "first\r\n\r\n  third\r\n");
}

// Opening alone does not truncate: the old text survives an open and close, and is replaced only
// once the run writes its first line.
TEST_F(Units, OldContentsGoOnlyWhenTheRunFirstWrites) {
    write_file("log.dat", "old line\r\n");
    rt::open(77, "log.dat");
    rt::close(77);
    EXPECT_EQ(file_text("log.dat"), "old line\r\n");  // opened, never written: kept whole
    rt::open(77, "log.dat");
    rt::write_line(77, "new");
    rt::close(77);
    EXPECT_EQ(file_text("log.dat"), "new\r\n");
}

// A size of 0 rather than -1 shows the open created the file; the failure then names the end of
// file, the unit and the file, and carries the I/O exit status.
TEST_F(Units, MissingInputIsCreatedEmptyAndItsFirstReadIsEndOfFile) {
    rt::open(3, "slab1.dat  ");  // trailing blanks of a 10-character field are not part of the name
    EXPECT_EQ(file_size("slab1.dat"), 0);
    try {
        rt::read_line_or_fail(3);
        FAIL() << "no end-of-file error";
    } catch (const rt::Failure& f) {
        const std::string msg = f.what();
        EXPECT_NE(msg.find("end of file"), std::string::npos) << msg;
        EXPECT_NE(msg.find("unit 3"), std::string::npos) << msg;
        EXPECT_NE(msg.find("\"slab1.dat\": it holds no line (it is empty, was not there before this run"),
                  std::string::npos)
            << msg;
        EXPECT_EQ(f.status(), rt::kExitIoError);
    }
}

// The last line has no terminator and is still returned whole; only the read after it reports the
// end, by returning false.
TEST_F(Units, LinesMayEndInLfOrCrLfAndTheCrNeverReachesTheText) {
    write_file("in.txt", "a\r\nb\nlast without end");
    rt::open(5, "in.txt");
    std::string line;
    ASSERT_TRUE(rt::read_line(5, line));
    EXPECT_EQ(line, "a");
    ASSERT_TRUE(rt::read_line(5, line));
    EXPECT_EQ(line, "b");
    ASSERT_TRUE(rt::read_line(5, line));
    EXPECT_EQ(line, "last without end");
    EXPECT_FALSE(rt::read_line(5, line));
}

TEST_F(Units, UnconnectedUnitWritesGoToFortN) {
    rt::write_line(8, "K =");
    rt::close(8);
    EXPECT_EQ(file_text("fort.8"), "K =\r\n");
}

TEST_F(Units, ReopeningOnTheSameFileChangesNothingAndAnotherFileClosesTheOld) {
    rt::open(4, "a.txt");
    rt::write_line(4, "one");
    rt::open(4, "a.txt");  // same file: the connection and its pending line stay
    rt::write_line(4, "two");
    rt::open(4, "b.txt");  // another file: a.txt is closed first
    rt::write_line(4, "three");
    rt::close(4);
    EXPECT_EQ(file_text("a.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(file_text("b.txt"), "three\r\n");
}

// A second unit on a file that one unit holds, under any name, would write over the records the
// first one keeps there: the open is an error, and the file stays as the first unit left it.
TEST_F(Units, OneFileIsNeverConnectedToTwoUnits) {
    const double rec[2] = {1.5, -2.5};
    rt::open(37, "hsflex", rt::Form::Unformatted, rt::Access::Direct, 4);
    rt::write_direct(37, 1, rec, sizeof rec);
    // A symbolic link, a path spelled with ./ and a hard link are three further names for the one
    // file; each must be recognised as already held by unit 37.
    ASSERT_EQ(::symlink("hsflex", "link"), 0);
    ASSERT_EQ(::link("hsflex", "hard"), 0);
    for (const char* second : {"link", "./hsflex", "hard"}) {
        SCOPED_TRACE(second);
        try {
            rt::open(40, second, rt::Form::Unformatted, rt::Access::Direct, 2);
            FAIL() << "a second unit was connected";
        } catch (const rt::Failure& f) {
            const std::string msg = f.what();
            EXPECT_EQ(f.status(), rt::kExitIoError);
            EXPECT_NE(msg.find("connected to unit 37"), std::string::npos) << msg;
            EXPECT_NE(msg.find("unit 40, file \"" + std::string(second) + "\""), std::string::npos) << msg;
        }
        EXPECT_FALSE(rt::is_open(40));
    }
    double back[2] = {};
    rt::read_direct(37, 1, back, sizeof back);
    EXPECT_EQ(back[0], 1.5);
    EXPECT_EQ(back[1], -2.5);
    rt::close(37);
    rt::open(40, "link", rt::Form::Unformatted, rt::Access::Direct, 2);  // free again once closed
    EXPECT_TRUE(rt::is_open(40));
}

// Record 3 starts at 2 * 88000 = 176000 bytes; its 2650 doubles fill 21200 bytes, and the file
// still ends at the full record, 3 * 88000 = 264000 bytes.
TEST_F(Units, DirectRecordsSitAtTheirOffsetsWithZeroPaddingAsHoles) {
    const int recl = 22000;  // 88000-byte records
    rt::open(27, "sol.bin", rt::Form::Unformatted, rt::Access::Direct, recl);
    std::vector<double> v(2650);
    for (int k = 0; k < 2650; ++k) v[k] = k + 0.5;
    rt::write_direct(27, 3, v.data(), v.size() * sizeof(double));
    rt::close(27);
    const std::string bytes = file_text("sol.bin");
    ASSERT_EQ((long long)bytes.size(), 3LL * 4 * recl);  // extended over the whole record
    double first = 0, last = 0;
    std::memcpy(&first, bytes.data() + 2 * 88000, 8);
    std::memcpy(&last, bytes.data() + 2 * 88000 + 2649 * 8, 8);
    EXPECT_EQ(first, 0.5);
    EXPECT_EQ(last, 2649.5);
    // Everything before record 3 and everything after its 21200 bytes reads as zero.
    for (std::size_t b = 0; b < std::size_t(2 * 88000); ++b) ASSERT_EQ(bytes[b], 0) << b;
    for (std::size_t b = 2 * 88000 + 21200; b < bytes.size(); ++b) ASSERT_EQ(bytes[b], 0) << b;
    // Expects a file system with sparse files: fewer allocated bytes than the 264000-byte length
    // show the zeros were never written.
    EXPECT_LT(allocated_bytes("sol.bin"), 3LL * 88000);  // holes, not written zeros
}

TEST_F(Units, DirectRecordsAreNeverTruncatedAndPiecesFollowEachOther) {
    // Record 2 goes in two pieces, 16 bytes of doubles then 12 bytes of int32, laid back to back
    // from offset 32, filling 28 of its 32 bytes.
    rt::open(40, "store.bin", rt::Form::Unformatted, rt::Access::Direct, 8);  // 32-byte records
    const double d[2] = {1.0, 2.0};
    const std::int32_t n[3] = {7, 8, 9};
    rt::write_direct(40, 2, {{d, sizeof d}, {n, sizeof n}});
    rt::write_direct(40, 1, d, sizeof d);
    rt::close(40);
    EXPECT_EQ(file_size("store.bin"), 64);  // writing record 1 later does not cut record 2
    rt::open(40, "store.bin", rt::Form::Unformatted, rt::Access::Direct, 8);
    double d2[2];
    std::int32_t n2[3];
    rt::read_direct(40, 2, {{d2, sizeof d2}, {n2, sizeof n2}});
    EXPECT_EQ(d2[1], 2.0);
    EXPECT_EQ(n2[2], 9);
    EXPECT_EQ(rt::direct_record_count(40), 2);
}

// Records hold 4 * 4 = 16 bytes and only record 1 exists: record 2 lies past the end, 24 bytes
// exceed a record for read and write alike, and record 0 is below the first.
TEST_F(Units, ReadingPastTheEndOrMoreThanARecordIsAnError) {
    rt::open(50, "cont.bin", rt::Form::Unformatted, rt::Access::Direct, 4);
    double v[2] = {1, 2};
    rt::write_direct(50, 1, v, sizeof v);
    EXPECT_THROW(rt::read_direct(50, 2, v, sizeof v), rt::Failure);
    double big[3];
    EXPECT_THROW(rt::read_direct(50, 1, big, sizeof big), rt::Failure);
    EXPECT_THROW(rt::read_direct(50, 0, v, sizeof v), rt::Failure);
    EXPECT_THROW(rt::write_direct(50, 1, big, sizeof big), rt::Failure);
}

// Each record is its byte count as a 4-byte integer, the data, then the count again: 4 + 16 + 4
// plus 4 + 8 + 4 gives 40 bytes, with the first closing count at offset 20.
TEST_F(Units, SequentialRecordsAreFramedByTheirLength) {
    rt::open(25, "fact.bin", rt::Form::Unformatted, rt::Access::Sequential);
    const double a[2] = {1.5, -2.5};
    const double b[1] = {3.0};
    rt::write_sequential(25, a, sizeof a);
    rt::write_sequential(25, b, sizeof b);
    rt::close(25);
    const std::string bytes = file_text("fact.bin");
    ASSERT_EQ(bytes.size(), std::size_t(4 + 16 + 4 + 4 + 8 + 4));
    std::int32_t head = 0, tail = 0;
    std::memcpy(&head, bytes.data(), 4);
    std::memcpy(&tail, bytes.data() + 20, 4);
    EXPECT_EQ(head, 16);
    EXPECT_EQ(tail, 16);
    double x = 0;
    std::memcpy(&x, bytes.data() + 4, 8);
    EXPECT_EQ(x, 1.5);

    // Rewind and read back; a longer record may be read in part; reading past the end fails.
    rt::open(25, "fact.bin", rt::Form::Unformatted, rt::Access::Sequential);
    double r[2];
    // Reading 8 bytes of the 16-byte record 1 skips its rest, so the next read starts at record 2.
    rt::read_sequential(25, r, sizeof(double));
    EXPECT_EQ(r[0], 1.5);
    rt::read_sequential(25, r, sizeof(double));
    EXPECT_EQ(r[0], 3.0);
    EXPECT_THROW(rt::read_sequential(25, r, sizeof(double)), rt::Failure);
    rt::rewind(25);
    // After rewind the 16-byte read takes all of record 1; the next asks 16 bytes of the 8-byte
    // record 2.
    EXPECT_NO_THROW(rt::read_sequential(25, r, sizeof r));
    EXPECT_THROW(rt::read_sequential(25, r, sizeof r), rt::Failure);  // record of one value, two asked
}

// Three 40-byte records are written, then rewind and one write leave only 4 + 32 + 4 = 40 bytes: a
// write after rewind cuts what followed.
TEST_F(Units, RewritingAfterRewindLeavesOnlyTheNewRecords) {
    rt::open(25, "fact.bin", rt::Form::Unformatted, rt::Access::Sequential);
    const double a[4] = {1, 2, 3, 4};
    for (int k = 0; k < 3; ++k) rt::write_sequential(25, a, sizeof a);
    rt::rewind(25);
    rt::write_sequential(25, a, sizeof a);
    rt::close(25);
    EXPECT_EQ(file_size("fact.bin"), 4 + 32 + 4);
}

TEST_F(Units, FormattedDirectRecordsHaveNoLineEnds) {
    // In a formatted direct file the record length counts characters: 30 bytes per record, no line
    // end, and a short record is blank-filled.
    rt::open(47, "SPIN_S.DAT", rt::Form::Formatted, rt::Access::Direct, 30);
    rt::write_direct_text(47, 2, "  1  2  1 0.5");
    rt::write_direct_text(47, 1, "first");
    rt::close(47);
    const std::string bytes = file_text("SPIN_S.DAT");
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(bytes.substr(0, 30), "first" + std::string(25, ' '));
    EXPECT_EQ(bytes.substr(30, 13), "  1  2  1 0.5");
    rt::open(47, "SPIN_S.DAT", rt::Form::Formatted, rt::Access::Direct, 30);
    // A read returns the whole 30-character record, and record 3 lies past the 60-byte end.
    EXPECT_EQ(rt::read_direct_text(47, 2).size(), 30u);
    EXPECT_THROW(rt::read_direct_text(47, 3), rt::Failure);
}

TEST_F(Units, CloseWithDeletionAndClosingAnUnopenedUnit) {
    rt::open(13, "xs13", rt::Form::Unformatted, rt::Access::Direct, 3200);
    double v = 1;
    rt::write_direct(13, 1, &v, sizeof v);
    // After deletion stat fails, so the size is -1; closing unit 15, never opened, is no error in
    // either form.
    rt::close_delete(13);
    EXPECT_EQ(file_size("xs13"), -1);
    EXPECT_NO_THROW(rt::close(15));
    EXPECT_NO_THROW(rt::close_delete(15));
    EXPECT_FALSE(rt::is_open(13));
}

namespace {
// Writes one line to the report, then reads from a file that does not exist; as in the end-of-file
// test above, the open makes it empty and the read fails.
void failing_run() {
    rt::open(4, "report.txt");
    rt::write_line(4, "how far the run came");
    rt::open(3, "empty.dat");
    rt::read_line_or_fail(3);
}
}  // namespace

TEST_F(Units, AFailedRunFlushesAndKeepsItsFilesAndExitsNonZero) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // run_program catches the failure and returns its status; the same message goes to stdout and
    // stderr, and the report line is on disk.
    const int status = rt::run_program(failing_run);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, rt::kExitIoError);
    EXPECT_NE(out.find("end of file, unit 3, file \"empty.dat\""), std::string::npos) << out;
    EXPECT_EQ(out, err);
    EXPECT_EQ(file_text("report.txt"), "how far the run came\r\n");
}
