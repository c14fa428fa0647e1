// The settings file: the values, the end-of-file rules line by line, the dowel blocks copied
// to both sides of a joint, and every rejected value.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/run_settings.hpp"
#include "slabnet/settings_file.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

// Builds a real-valued settings line: the label left-justified in columns 1-10, then the value as
// a 10-wide %g field in columns 11-20; for example, real("TST", 0.001) gives "TST" and seven
// blanks, then "     0.001".
std::string real(const char* label, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-10s%10.9g", label, v);
    return buf;
}

// Builds an integer settings line: the same 10-column label, then the value right-justified in
// columns 11-15.
std::string integer(const char* label, int v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-10s%5d", label, v);
    return buf;
}

// The seven lines every settings file must hold, in order: five values that land in XINI(1) to
// XINI(5), then ALPMAX and CBLEND, which land in run. Fewer lines end the run with an I/O error
// (see MissingOrShortFileEndsTheRunNamingUnitAndFile).
const std::vector<std::string> kSeven = {real("TST", 0.001),   real("XTOL", 0.01),   real("XRED1", 0.5),
                                         real("XRED2", 0.6),   real("XRED3", 0.7),   real("ALPMAX", 2.0),
                                         real("CBLEND", 0.25)};

// A dowel block: slab, side, count, KAPX, RAPX, IQIN, then per dowel its position and, when
// IQIN is not 0, its force.
std::vector<std::string> block(int s, int l, const std::vector<double>& pos, int iqin,
                               const std::vector<double>& force = {}, int kapx = 1, double rapx = 0.5) {
    // COUNT comes from pos.size(), so the header always matches the POS lines that follow; the six
    // header lines always come first.
    std::vector<std::string> b = {integer("SLAB", s),    integer("SIDE", l),    integer("COUNT", int(pos.size())),
                                  integer("KAPX", kapx), real("RAPX", rapx), integer("IQIN", iqin)};
    // Each dowel adds one POS line, and one FORCE line only when iqin is not 0. Callers then pass
    // one force per position, since force is indexed by the same j. A block is therefore 6 + count
    // lines, or 6 + 2 * count with forces.
    for (std::size_t j = 0; j < pos.size(); ++j) {
        b.push_back(real("POS", pos[j]));
        if (iqin != 0) b.push_back(real("FORCE", force[j]));
    }
    return b;
}

// Takes the left list by value and appends the right one, so tests can join the fixed lines and
// several blocks in one expression without changing kSeven.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds the arrays READINI fills besides the run, slabs and joints tables of the context; indexing
// is 1-based throughout, as the tests read XINI(1) to XINI(5).
class SettingsFile : public ContextTest {
protected:
    TempFolder tmp;
    rt::FArray<double, 5> XINI{};
    // Dowel count per slab (1-9) and side (1-4); 0 means no block gave that side dowels.
    rt::FArray<int, 9, 4> IDOW{};
    // Dowel positions per slab, side and dowel, up to 30 per side; a count of 31 is rejected.
    rt::FArray<double, 9, 4, 30> RDOW{};
    // Per slab, 1 once a complete block gave dowels to one of its sides, either directly or as the
    // facing slab.
    rt::FArray<int, 9> INERTRN{};
    int IRW = 0;

    // Resets every output and table, because the looped tests call SetUp again so that each case
    // starts fresh. QDOW is cleared too, since the reader writes only the forces it reads.
    void SetUp() override {
        clear_slab_tables(ctx);
        run = RunSettings{};
        joints.QDOW.fill(0.0);
        XINI.fill(0.0);
        IDOW.fill(0);
        RDOW.fill(0.0);
        INERTRN.fill(0);
        IRW = 0;
        // Two slabs joined along x: side 2 of slab 1 faces side 1 of slab 2.
        run.NDES = 2;
        slabs.NEIGH(1, 2) = 2;
        slabs.ITYPE(1, 2) = 1;
        slabs.NEIGH(2, 1) = 1;
        slabs.ITYPE(2, 1) = 1;
    }
    // Closes every unit, so a read that stopped on an error leaves nothing open for the next test.
    void TearDown() override { rt::close_all(); }

    // Writes the lines with CR LF endings, so every test also reads a file with DOS line ends.
    void read(const std::vector<std::string>& lines) {
        write_lines("MURVELT.INI", lines, "\r\n");
        READINI(ctx, XINI, IDOW, RDOW, INERTRN, IRW);
    }

    // Runs the read under failure_of to catch the rt::Failure, then closes all units so the next
    // case in a loop starts with unit 19 closed.
    rt::Failure failure(const std::vector<std::string>& lines) {
        const rt::Failure f = failure_of([&] { read(lines); });
        rt::close_all();
        return f;
    }

    // Checks every slab and side, not only the two slabs of the joint.
    void expect_no_explicit_dowels() {
        for (int s = 1; s <= 9; ++s) {
            EXPECT_EQ(INERTRN(s), 0) << s;
            for (int l = 1; l <= 4; ++l) EXPECT_EQ(IDOW(s, l), 0) << s << " " << l;
        }
    }
};

// The end of file right after the seven lines ends the reading quietly: IRW and the block values
// stay 0, no dowels are set, and unit 19 is closed again.
TEST_F(SettingsFile, SevenLinesSetTheTolerancesAndNothingElse) {
    read(kSeven);
    const double want[5] = {0.001, 0.01, 0.5, 0.6, 0.7};
    for (int k = 1; k <= 5; ++k) EXPECT_DOUBLE_EQ(XINI(k), want[k - 1]) << k;
    EXPECT_DOUBLE_EQ(run.ALPMAX, 2.0);
    EXPECT_DOUBLE_EQ(run.CBLEND, 0.25);
    EXPECT_EQ(IRW, 0);
    EXPECT_EQ(run.KAPX, 0);
    EXPECT_DOUBLE_EQ(run.RAPX, 0.0);
    EXPECT_EQ(run.IQIN, 0);
    expect_no_explicit_dowels();
    EXPECT_FALSE(rt::is_open(19));
}

// An eighth line sets IRW; an end of file after it means no dowel blocks.
TEST_F(SettingsFile, EightLinesSetTheDowelForceFileMode) {
    read(kSeven + std::vector<std::string>{integer("IRW", 2)});
    EXPECT_EQ(IRW, 2);
    expect_no_explicit_dowels();
    EXPECT_FALSE(rt::is_open(19));
}

// The labels are replaced by digits and dashes, yet only the value columns from 11 on are read.
TEST_F(SettingsFile, LabelsAreNeverRead) {
    std::vector<std::string> lines = kSeven;
    lines[0] = "1234567890     0.003";
    lines.push_back("-9-9-9-9-9    1");
    read(lines);
    EXPECT_DOUBLE_EQ(XINI(1), 0.003);
    EXPECT_EQ(IRW, 1);
}

// Keeps 0, 4 and 6 of the seven lines: an empty file and two files cut short all fail with the I/O
// status, naming unit 19 and the file.
TEST_F(SettingsFile, MissingOrShortFileEndsTheRunNamingUnitAndFile) {
    for (std::size_t keep : {0u, 4u, 6u}) {
        SCOPED_TRACE(keep);
        const rt::Failure f = failure(std::vector<std::string>(kSeven.begin(), kSeven.begin() + keep));
        EXPECT_EQ(f.status(), rt::kExitIoError) << f.what();
        EXPECT_NE(std::string(f.what()).find("unit 19, file \"MURVELT.INI\""), std::string::npos) << f.what();
    }
}

// The good file has 18 lines: 8 fixed lines, then a 10-line block. The indexes spoiled are XRED1,
// IRW, SLAB, SIDE, KAPX, RAPX, IQIN and the first POS. A cut at several of these ends the reading
// quietly, but an unreadable value fails.
TEST_F(SettingsFile, UnreadableFieldsEndTheRunEvenWhereTheEndOfFileWouldNot) {
    const std::vector<std::string> good =
        kSeven + std::vector<std::string>{integer("IRW", 0)} + block(1, 2, {3.5, 2.0}, 1, {10.0, -4.0});
    for (std::size_t line : {2u, 7u, 8u, 9u, 11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(line);
        std::vector<std::string> lines = good;
        // Keeps the 10-column label and puts the unreadable "   x5" in columns 11-15.
        lines[line] = lines[line].substr(0, 10) + "   x5";
        const rt::Failure f = failure(lines);
        EXPECT_EQ(f.status(), rt::kExitIoError) << f.what();
        EXPECT_NE(std::string(f.what()).find("unit 19, file \"MURVELT.INI\""), std::string::npos) << f.what();
        // the field, its columns and the line, as every reader shows them
        EXPECT_NE(std::string(f.what()).find("unreadable field \"   x5"), std::string::npos) << f.what();
        EXPECT_NE(std::string(f.what()).find("columns 11-"), std::string::npos) << f.what();
        EXPECT_NE(std::string(f.what()).find("in the line \"" + lines[line] + "\""), std::string::npos) << f.what();
    }
}

// One block names side 2 of slab 1. Its positions are copied to side 1 of slab 2, its forces are
// copied there with the sign flipped, both slabs are flagged, slab 3 is not, and KAPX, RAPX and
// IQIN go to run.
TEST_F(SettingsFile, BlockWithForcesReachesBothSidesOfTheJoint) {
    const auto lines = kSeven + std::vector<std::string>{integer("IRW", 0)} +
                       block(1, 2, {3.5, 2.0, 0.5}, 1, {10.0, -4.0, 2.5}, 1, 0.75);
    // 8 fixed lines, 6 header lines and 2 lines for each of the 3 dowels: 20.
    ASSERT_EQ(lines.size(), 8u + 6u + 3u * 2u);
    read(lines);
    const double pos[3] = {3.5, 2.0, 0.5}, force[3] = {10.0, -4.0, 2.5};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_DOUBLE_EQ(RDOW(1, 2, j), pos[j - 1]);
        EXPECT_DOUBLE_EQ(RDOW(2, 1, j), pos[j - 1]);
        EXPECT_DOUBLE_EQ(joints.QDOW(1, 2, j), force[j - 1]);
        EXPECT_DOUBLE_EQ(joints.QDOW(2, 1, j), -force[j - 1]);
    }
    EXPECT_EQ(IDOW(1, 2), 3);
    EXPECT_EQ(IDOW(2, 1), 3);
    EXPECT_EQ(INERTRN(1), 1);
    EXPECT_EQ(INERTRN(2), 1);
    EXPECT_EQ(INERTRN(3), 0);
    EXPECT_EQ(run.KAPX, 1);
    EXPECT_DOUBLE_EQ(run.RAPX, 0.75);
    EXPECT_EQ(run.IQIN, 1);
    EXPECT_FALSE(rt::is_open(19));
}

// The preset forces 7 and 8 on dowel 1 show which sides get written. With IQIN 0 there are no
// FORCE lines and both forces stay. With IQIN -1 only the named side (2,1) gets 5 and 6, while
// (1,2) keeps 7.
TEST_F(SettingsFile, ForcesByTheSignOfIQIN) {
    // IQIN = 0: position lines only, forces untouched; IQIN < 0: the named side's forces only.
    for (int iqin : {0, -1}) {
        SCOPED_TRACE(iqin);
        SetUp();
        joints.QDOW(1, 2, 1) = 7.0;
        joints.QDOW(2, 1, 1) = 8.0;
        const auto lines =
            kSeven + std::vector<std::string>{integer("IRW", 0)} + block(2, 1, {1.0, 3.0}, iqin, {5.0, 6.0});
        ASSERT_EQ(lines.size(), 8u + 6u + 2u * (iqin == 0 ? 1u : 2u));
        read(lines);
        EXPECT_EQ(IDOW(1, 2), 2);
        EXPECT_EQ(IDOW(2, 1), 2);
        EXPECT_DOUBLE_EQ(RDOW(1, 2, 2), 3.0);
        EXPECT_DOUBLE_EQ(RDOW(2, 1, 2), 3.0);
        EXPECT_DOUBLE_EQ(joints.QDOW(1, 2, 1), 7.0);
        EXPECT_DOUBLE_EQ(joints.QDOW(2, 1, 1), iqin == 0 ? 8.0 : 5.0);
        EXPECT_DOUBLE_EQ(joints.QDOW(2, 1, 2), iqin == 0 ? 0.0 : 6.0);
        EXPECT_EQ(run.IQIN, iqin);
    }
}

// The joint of slabs 1 and 2 is given twice, from opposite sides. The third block replaces the
// first block's count of 3 with 2, and its forces -6 and -7 on (2,1) become 6 and 7 on (1,2). The
// second block reaches slab 3 and flags it.
TEST_F(SettingsFile, LaterBlocksReplaceEarlierOnesOnBothSides) {
    // Slab 1 also has a neighbour 3 across side 4.
    run.NDES = 3;
    slabs.NEIGH(1, 4) = 3;
    slabs.NEIGH(3, 3) = 1;
    const auto lines = kSeven + std::vector<std::string>{integer("IRW", 0)} +
                       block(1, 2, {3.5, 2.0, 0.5}, 1, {1.0, 2.0, 3.0}, 1, 0.5) +
                       block(1, 4, {0.5}, 0, {}, 0, 0.0) +
                       block(2, 1, {3.0, 1.0}, 1, {-6.0, -7.0}, 2, 0.25);
    read(lines);
    EXPECT_EQ(IDOW(1, 2), 2);
    EXPECT_EQ(IDOW(2, 1), 2);
    EXPECT_DOUBLE_EQ(RDOW(1, 2, 1), 3.0);
    EXPECT_DOUBLE_EQ(RDOW(1, 2, 2), 1.0);
    EXPECT_DOUBLE_EQ(joints.QDOW(2, 1, 1), -6.0);
    EXPECT_DOUBLE_EQ(joints.QDOW(1, 2, 1), 6.0);
    EXPECT_DOUBLE_EQ(joints.QDOW(1, 2, 2), 7.0);
    EXPECT_EQ(IDOW(1, 4), 1);
    EXPECT_EQ(IDOW(3, 3), 1);
    EXPECT_DOUBLE_EQ(RDOW(3, 3, 1), 0.5);
    EXPECT_EQ(INERTRN(3), 1);
    EXPECT_EQ(run.KAPX, 2);  // the last block read wins
    EXPECT_DOUBLE_EQ(run.RAPX, 0.25);
    EXPECT_EQ(run.IQIN, 1);
}

// A block for a side that an earlier block gave its dowels (the same side, or the facing side
// of its joint) is taken as read, the later block winning, and warns naming both blocks with
// their lines, the sides and what replaces what. Blocks of different joints say nothing.
TEST_F(SettingsFile, ABlockGivenTwiceForAJointWarnsAndTheLaterWins) {
    // warnings holds substrings that must all appear in the single line written to standard error.
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        std::vector<std::string> warnings;  // parts of the one warning; empty: none
    };
    const auto first = block(1, 2, {3.5, 2.0}, 1, {10.0, -4.0});  // lines 9-18
    const char* head = "slabnet: warning: settings file \"MURVELT.INI\", dowel block 2 (lines 19-";
    const Case cases[] = {
        {"the same side, with forces", first + block(1, 2, {3.0}, 1, {6.0}),
         {std::string(head) + "26): it gives the dowels of side 2 of slab 1 and side 1 of slab 2, which dowel block 1 "
                              "(lines 9-18) gave already (naming side 2 of slab 1); the later block wins: its dowel "
                              "count and positions replace the earlier ones on both sides, and its forces (opposite "
                              "on the facing side)\n"}},
        {"the facing side, without forces", first + block(2, 1, {3.0}, 0),
         {std::string(head) + "25): it gives the dowels of side 1 of slab 2 and side 2 of slab 1, which dowel block 1 "
                              "(lines 9-18) gave already (naming side 2 of slab 1)",
          "; the forces of the earlier block stay, as this one gives none\n"}},
        {"the facing side, forces on the named side only", first + block(2, 1, {3.0}, -1, {6.0}),
         {"(lines 19-26): it gives the dowels of side 1 of slab 2",
          "and its forces on side 1 of slab 2 only; side 2 of slab 1 keeps the forces of the earlier block\n"}},
        {"the same side, forces on it only, after forces on both", first + block(1, 2, {3.0}, -1, {6.0}),
         {"(lines 19-26): it gives the dowels of side 2 of slab 1",
          "and its forces on side 2 of slab 1 only; side 1 of slab 2 keeps the forces of the earlier block\n"}},
        {"another joint", first + block(1, 4, {3.0}, 1, {6.0}), {}},
    };
    // Each case starts fresh and adds slab 3 across side 4 of slab 1, so the "another joint" block
    // has a real neighbour; IJOINT = 1 selects the joints whose dowels are used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        run.NDES = 3;
        run.IJOINT = 1;
        slabs.NEIGH(1, 4) = 3;
        slabs.ITYPE(1, 4) = 1;
        slabs.NEIGH(3, 3) = 1;
        slabs.ITYPE(3, 3) = 1;
        testing::internal::CaptureStderr();
        read(kSeven + std::vector<std::string>{integer("IRW", 0)} + c.blocks);
        const std::string err = testing::internal::GetCapturedStderr();
        // A block for another joint neither warns nor changes the first block's count of 2 on
        // (1,2).
        if (c.warnings.empty()) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(IDOW(1, 2), 2);
            continue;
        }
        EXPECT_EQ(err.rfind(head, 0), 0u) << err;
        for (const std::string& part : c.warnings) EXPECT_NE(err.find(part), std::string::npos) << part << "\n" << err;
        // Exactly one newline: all the parts belong to one warning line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // the later block's count and position on both sides of the joint
        EXPECT_EQ(IDOW(1, 2), 1);
        EXPECT_EQ(IDOW(2, 1), 1);
        EXPECT_DOUBLE_EQ(RDOW(1, 2, 1), 3.0);
        EXPECT_DOUBLE_EQ(RDOW(2, 1, 1), 3.0);
    }
}

// Blocks that give forces on one side only: the later block's warning says which side keeps the
// earlier block's forces, and says nothing of them where the earlier block gave none there.
TEST_F(SettingsFile, ABlockGivenTwiceWithForcesOnOneSideSaysWhichSideKeepsTheEarlierForces) {
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        const char* ending;  // of the one warning
        int ks, kl;          // the facing side of the later block's named side
        double kept;         // its force of dowel 1
    };
    // In the first case the earlier block's force of 4 sits on (1,2), which is the facing side of
    // the later block's side, so it is kept. In the second case both blocks name (1,2): the facing
    // side (2,1) never had a force and stays 0, so the warning has no "keeps" clause.
    const Case cases[] = {
        {"the earlier forces on the facing side", block(1, 2, {3.0}, -1, {4.0}) + block(2, 1, {3.0}, -1, {6.0}),
         "and its forces on side 1 of slab 2 only; side 2 of slab 1 keeps the forces of the earlier block\n", 1, 2, 4.0},
        {"the earlier forces on the same side", block(1, 2, {3.0}, -1, {4.0}) + block(1, 2, {3.0}, -1, {6.0}),
         "and its forces on side 2 of slab 1 only\n", 2, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        run.IJOINT = 1;
        testing::internal::CaptureStderr();
        read(kSeven + std::vector<std::string>{integer("IRW", 0)} + c.blocks);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        const std::string ending = c.ending;
        // min() makes the start 0 when err is shorter than ending, so the comparison fails instead
        // of substr throwing.
        EXPECT_EQ(err.substr(err.size() - std::min(err.size(), ending.size())), ending) << err;
        EXPECT_DOUBLE_EQ(joints.QDOW(c.ks, c.kl, 1), c.kept);
    }
}

// With edge-node joints no block's dowels are used, so a block given twice says that instead of
// which block wins.
TEST_F(SettingsFile, ABlockGivenTwiceWithEdgeNodeJointsSaysNeitherIsUsed) {
    run.IJOINT = 0;
    testing::internal::CaptureStderr();
    read(kSeven + std::vector<std::string>{integer("IRW", 0)} + block(1, 2, {3.0}, 1, {4.0}) +
         block(2, 1, {2.0}, 0));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("dowel block 2 (lines 17-23): it gives the dowels of side 1 of slab 2 and side 2 of slab 1, "
                       "which dowel block 1 (lines 9-16) gave already (naming side 2 of slab 1); the joints are "
                       "edge-node joints (IJOINT = 0), so the dowel counts, positions and forces of neither block "
                       "are used\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("the later block wins"), std::string::npos) << err;
}

// A zero slab, a zero or negative side, or a zero count ends the blocks. The full block written
// after them is never read, so there are no dowels, KAPX stays 0 and QDOW stays 0.
TEST_F(SettingsFile, ZeroSlabSideOrCountEndsTheBlocks) {
    const std::vector<std::vector<std::string>> ends = {
        {integer("SLAB", 0)},
        {integer("SLAB", 1), integer("SIDE", 0)},
        {integer("SLAB", 1), integer("SIDE", -3)},
        {integer("SLAB", 1), integer("SIDE", 2), integer("COUNT", 0)},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.size());
        SetUp();
        read(kSeven + std::vector<std::string>{integer("IRW", 1)} + end + block(1, 2, {1.0}, 1, {5.0}));
        expect_no_explicit_dowels();
        EXPECT_EQ(run.KAPX, 0);
        EXPECT_DOUBLE_EQ(joints.QDOW(1, 2, 1), 0.0);
        EXPECT_FALSE(rt::is_open(19));
    }
}

// A block cut after every one of its lines: only the RAPX line needs the lines after it;
// everything else ends the reading quietly, keeping what was read.
TEST_F(SettingsFile, BlockEndingAtEveryLine) {
    // The head ends with IRW 3. The full block is 10 lines: 6 header lines, then POS and FORCE for
    // each of two dowels, with KAPX 4 and RAPX 0.75.
    const auto head = kSeven + std::vector<std::string>{integer("IRW", 3)};
    const auto full = block(1, 2, {3.5, 2.0}, 1, {10.0, -4.0}, 4, 0.75);
    ASSERT_EQ(full.size(), 10u);
    // The 99 preset on dowel 2 of (1,2) shows that its force is written only once its FORCE line,
    // the tenth, has been read.
    for (std::size_t keep = 0; keep <= full.size(); ++keep) {
        SCOPED_TRACE(keep);
        SetUp();
        joints.QDOW(1, 2, 2) = 99.0;
        const auto lines = head + std::vector<std::string>(full.begin(), full.begin() + keep);
        // keep == 4 means the file ends after KAPX, before RAPX; this is the only cut that fails.
        if (keep == 4) {  // end of file on RAPX
            const rt::Failure f = failure(lines);
            EXPECT_EQ(f.status(), rt::kExitIoError) << f.what();
            EXPECT_NE(std::string(f.what()).find("unit 19, file \"MURVELT.INI\""), std::string::npos) << f.what();
            continue;
        }
        read(lines);
        EXPECT_FALSE(rt::is_open(19));
        EXPECT_EQ(IRW, 3);
        EXPECT_EQ(run.KAPX, keep >= 4 ? 4 : 0);
        EXPECT_DOUBLE_EQ(run.RAPX, keep >= 5 ? 0.75 : 0.0);
        EXPECT_EQ(run.IQIN, keep >= 6 ? 1 : 0);
        EXPECT_DOUBLE_EQ(joints.QDOW(1, 2, 1), keep >= 8 ? 10.0 : 0.0);
        EXPECT_DOUBLE_EQ(joints.QDOW(1, 2, 2), keep >= 10 ? -4.0 : 99.0);
        const bool complete = keep == full.size();
        EXPECT_EQ(IDOW(1, 2), complete ? 2 : 0);
        EXPECT_EQ(IDOW(2, 1), complete ? 2 : 0);
        EXPECT_EQ(INERTRN(1), complete ? 1 : 0);
        EXPECT_EQ(INERTRN(2), complete ? 1 : 0);
        EXPECT_DOUBLE_EQ(RDOW(2, 1, 1), complete ? 3.5 : 0.0);
        EXPECT_DOUBLE_EQ(joints.QDOW(2, 1, 1), complete ? -10.0 : 0.0);
    }
}

TEST_F(SettingsFile, RejectedBlocksNameTheFileTheBlockAndTheLimit) {
    struct Case {
        std::vector<std::string> blocks;
        std::string message;
    };
    // 31 dowels, one more than the 30 positions a side holds.
    std::vector<double> pos31(31, 1.0);
    // Each case fails with the bad-input status and the settings-file prefix. Slab 3 and slab -1
    // lie outside 1 to NDES, side 5 is checked in a second block, and side 3 of slab 1 has NEIGH 0
    // from SetUp.
    const std::vector<Case> cases = {
        {block(3, 1, {1.0}, 0), "dowel block 1: slab number 3, must be 1 to NDES = 2"},
        {block(-1, 1, {1.0}, 0), "dowel block 1: slab number -1, must be 1 to NDES = 2"},
        {block(1, 2, {1.0}, 0) + block(1, 5, {1.0}, 0), "dowel block 2: side 5 of slab 1, must be 1 to 4"},
        {block(1, 2, pos31, 0), "dowel block 1: dowel count 31 on side 2 of slab 1, must be at most 30"},
        {block(1, 3, {1.0}, 0),
         "dowel block 1: side 3 of slab 1 has no neighbour (NEIGH(1,3) = 0), so its dowels join nothing"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        SetUp();
        const rt::Failure f = failure(kSeven + std::vector<std::string>{integer("IRW", 0)} + k.blocks);
        EXPECT_EQ(f.status(), rt::kExitBadInput) << f.what();
        const std::string what = f.what();
        EXPECT_EQ(what.rfind("slabnet: input error: settings file \"MURVELT.INI\", ", 0), 0u) << what;
        EXPECT_NE(what.find(k.message), std::string::npos) << what;
    }
    // A neighbour number beyond the slabs read names no slab either.
    SetUp();
    // A neighbour number of 5 lies beyond NDES = 2; it is rejected like no neighbour, and the
    // message shows the value.
    slabs.NEIGH(1, 3) = 5;
    const rt::Failure f = failure(kSeven + std::vector<std::string>{integer("IRW", 0)} + block(1, 3, {1.0}, 0));
    EXPECT_NE(std::string(f.what()).find("side 3 of slab 1 has no neighbour (NEIGH(1,3) = 5)"), std::string::npos)
        << f.what();
}

}  // namespace
