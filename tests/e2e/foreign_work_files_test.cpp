// A restart reads back only work files that belong to the slab: files of another slab or damaged
// ones are refused with exit status 2 and a message naming the file, never a crash or wrong tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "tests/e2e/slabnet_runner.hpp"

namespace {

constexpr int kRestartLine = 11;  // IREA(1..3) of the slab data file

// Overwrites bytes of a file in place at offset.
void patch(const std::string& file, long long offset, const void* bytes, std::size_t n) {
    // Opening for both input and output keeps the file's length and every byte not overwritten. A
    // file that is not there is not created.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // The offset is a byte count from the start. Offsets built from doubles step by 8.
    f.seekp(offset);
    f.write(static_cast<const char*>(bytes), std::streamsize(n));
}

// The value is written as raw bytes in the machine's own byte order, 4 bytes for an int32 and 8
// for a double.
void patch_int(const std::string& file, long long offset, std::int32_t v) { patch(file, offset, &v, 4); }
void patch_double(const std::string& file, long long offset, double v) { patch(file, offset, &v, 8); }

// Byte offset of integer `pos` (1-based) of the slab model store record 1.
long long store_int(int pos) { return 92288 + 4LL * (pos - 1); }

// Holds the whole contents of the two work files as strings, so they outlive the temporary folder
// they came from.
struct Folder {
    std::string hsflex, contsol;
};

// The work files of a finished run of an example.
Folder work_files_of(const std::string& example) {
    TempFolder tmp;
    e2e::copy_example(example);
    const e2e::Run run = e2e::run_slabnet();
    // EXPECT, not ASSERT, because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_EQ(run.status, 0) << run.out;
    // The files are read while tmp still exists. The returned strings are built before tmp's
    // destructor removes the folder.
    return {e2e::read_file("hsflex"), e2e::read_file("contsol")};
}

}  // namespace

TEST(ForeignWorkFiles, RestartsWithFilesOfAnotherSlabOrDamagedOnesAreRefused) {
    // The fine-grid example's work files are made once, before any case, and serve as files of
    // another slab.
    const Folder fine = work_files_of("fine-grid");
    struct Case {
        const char* what;
        const char* flags;
        std::function<void()> edit;
        // A substring sought in standard output. The words "input error" are sought separately in
        // standard error.
        const char* names;  // the file the message must name
    };
    const Case cases[] = {
        {"half-space and contact of a 21 x 21 slab", "    0    1    1",
         [&] {
             // Both files are replaced, matching the flags that restore both half-space and
             // contact.
             e2e::write_file("hsflex", fine.hsflex);
             e2e::write_file("contsol", fine.contsol);
         },
         "\"hsflex\""},
        {"half-space of a 21 x 21 slab", "    0    1    0", [&] { e2e::write_file("hsflex", fine.hsflex); },
         "\"hsflex\""},
        {"contact solution of a 21 x 21 slab", "    0    0    1", [&] { e2e::write_file("contsol", fine.contsol); },
         "\"contsol\""},
        {"half-space computed for E0 = 100, used with 200", "    0    1    0",
         [] { e2e::replace_line("slab1.dat", 3, "     200.0      0.35"); }, "\"hsflex\""},
        {"half-space computed for NU0 = 0.35, used with 0.25", "    0    1    0",
         [] { e2e::replace_line("slab1.dat", 3, "     100.0      0.25"); }, "\"hsflex\""},
        {"empty half-space file", "    0    1    0", [] { e2e::write_file("hsflex", ""); }, "\"hsflex\""},
        {"empty contact file", "    0    0    1", [] { e2e::write_file("contsol", ""); }, "\"contsol\""},
        {"hat integral of node 5 changed", "    0    1    0",
         [] { patch_double("hsflex", (99LL * 441 + 4) * 8, 1.0); }, "\"hsflex\""},
        {"a deflection that is not a number", "    0    1    0",
         [] { patch_double("hsflex", 8 * 7, std::numeric_limits<double>::quiet_NaN()); }, "\"hsflex\""},
        {"tension at node 1", "    0    0    1", [] { patch_double("contsol", 0, 1.0); }, "\"contsol\""},
        {"contact stresses halved", "    0    0    1",
         [] {
             // Reads slab 1's 99 contact stresses as its own run left them. The loop then writes
             // each back at half its value, at 8-byte steps from byte 0.
             const auto v = e2e::direct_values("contsol", 1, 14400, 99);
             for (int k = 0; k < 99; ++k) patch_double("contsol", 8LL * k, v[std::size_t(k)] * 0.5);
         },
         "\"contsol\""},
        {"plate solved for H = 0.2, restored with 0.25", "    1    0    0",
         [] { e2e::replace_line("slab1.dat", 1, "      0.25   30000.0      0.15"); }, "\"slabsave\""},
        {"stored node count 100000", "    1    0    0", [] { patch_int("slabsave", store_int(8), 100000); },
         "\"slabsave\""},
        {"stored node count 100000, all phases restored", "    1    1    1",
         [] { patch_int("slabsave", store_int(8), 100000); }, "\"slabsave\""},
        {"stored class count 5000", "    1    0    0", [] { patch_int("slabsave", store_int(16), 5000); },
         "\"slabsave\""},
        {"stored circle count 1000", "    1    0    0", [] { patch_int("slabsave", store_int(27), 1000); },
         "\"slabsave\""},
        {"stored block number of node 3", "    1    0    0", [] { patch_int("slabsave", store_int(910 + 2), -7); },
         "\"slabsave\""},
        {"stored star size of node 9", "    1    0    0", [] { patch_int("slabsave", store_int(28 + 8), 1 << 20); },
         "\"slabsave\""},
        {"stored node coordinate", "    1    0    0", [] { patch_double("slabsave", 8LL * (4659 - 1), 0.5); },
         "\"slabsave\""},
        {"stored load that is not a number", "    1    0    0",
         [] { patch_double("slabsave", 8LL * (6431 - 1), std::numeric_limits<double>::infinity()); },
         "\"slabsave\""},
        {"model store of no record", "    1    0    0", [] { e2e::write_file("slabsave", ""); }, "\"slabsave\""},
    };
    // Each case starts in a fresh folder with a complete first run, so every work file exists
    // before the edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        e2e::copy_example("one-slab");
        ASSERT_EQ(e2e::run_slabnet().status, 0);
        c.edit();
        // The flags are set after the edit, because some edits replace other lines of slab1.dat,
        // and both changes must remain.
        e2e::replace_line("slab1.dat", kRestartLine, c.flags);
        // A snapshot of the slab data file as the restart will see it. The refused run must leave
        // it byte for byte.
        const std::string data = e2e::read_file("slab1.dat");
        const e2e::Run run = e2e::run_slabnet();
        // Status 2 is the refusal. A crash or a normal finish both fail here.
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(c.names), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("input error"), std::string::npos) << run.err;
        EXPECT_EQ(e2e::read_file("slab1.dat"), data);
    }
}

// Two slabs side by side without a joint: slab 1 computes the record towards slab 2. Kept, it
// serves a restart of the same layout and is refused when slab 2 has moved since.
TEST(ForeignWorkFiles, RecordTowardsAnotherSlabMustFitTheLayout) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    std::filesystem::copy_file("slab1.dat", "slab2.dat");
    const std::string control =
        "twoslab\nhsflex\nslabsave\ncontsol\nloadsol\nechopage\n    2\n    0    0\n"
        "       0.0       0.0\n    1    1\n    0    0    0    0\n    0    0    0    0\nslab1.dat slab1.fac slab1.sol\n"
        "       6.0       0.0\n    1    1\n    0    0    0    0\n    0    0    0    0\nslab2.dat slab2.fac slab2.sol\n";
    e2e::write_file("INPUTFILE", control);
    const e2e::Run first = e2e::run_slabnet();
    // Status 2 would be the refusal, so the first run must not end with it. Status 0 and status 4
    // are both accepted.
    ASSERT_NE(first.status, 2) << first.out;
    ASSERT_TRUE(first.status == 0 || first.status == 4) << first.out;  // 4: a build without joints

    // Restart of slab 1 that reads back only the half-space file the first run left.
    e2e::replace_line("slab1.dat", kRestartLine, "    0    1    0");
    const e2e::Run same = e2e::run_slabnet();
    // With the layout unchanged, the kept records fit, and the run ends as the first one did.
    EXPECT_EQ(same.status, first.status) << same.out;

    // Moving slab 2 from x = 6.0 to 7.0 leaves record 2 of hsflex computed for the old layout. The
    // message must name that record and slab 2's first node.
    e2e::replace_line("INPUTFILE", 13, "       7.0       0.0");  // slab 2 one metre further away
    const e2e::Run moved = e2e::run_slabnet();
    EXPECT_EQ(moved.status, 2) << moved.out;
    EXPECT_NE(moved.err.find("the half-space record 2 in \"hsflex\""), std::string::npos) << moved.err;
    EXPECT_NE(moved.err.find("node 1 of slab 2"), std::string::npos) << moved.err;
}
