// Joint inputs the run cannot hold end it with a message naming the files, slabs, sides and values;
// joint inputs the file formats allow but that are likely slips run with a warning on standard
// error; and a few layouts the formats define run as they say.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

// Two small slabs joined at slab 1 side 2 / slab 2 side 1, a wheel near the joint.
std::vector<e2e::FieldSlab> pair(int dowels = 0) { return e2e::two_small_slabs({4.4, 2.0, 0.15, 0.7}, dowels); }

// The second argument is the joint tolerance XTOL, as the other suites pass it, so each case here
// runs at XTOL 1e-2.
e2e::Settings loose() { return e2e::tolerances(1e-3, 1e-2); }

// "SPIN_S.DAT" of n records, each a label of 10 characters and a force of 0.001 in columns 11 to 30.
void force_file(int n, const std::string& label) {
    // The records are appended with no line break, so the file is one run of 30-character records;
    // the error messages count whole records of that length.
    std::string f;
    for (int k = 0; k < n; ++k) {
        // 30 characters plus the terminating NUL; a label longer than 10 characters would push the
        // record past 30, and snprintf would cut it at 31.
        char rec[32];
        // The label is padded on the right to 10 characters, and the 16-character force is padded
        // on the left to 20; a label of "  1  2  1" (9 characters) gets one trailing blank.
        std::snprintf(rec, sizeof rec, "%-10s%20s", label.c_str(), "0.1000000000D-02");
        f += rec;
    }
    e2e::write_file("SPIN_S.DAT", f);
}

// One input set, and what the run must do with it: the exit status, the text standard error must
// and must not hold, and the text standard output must not hold.
struct Case {
    // Serves as the gtest case name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void()> write;  // the input set, into the current folder
    int status;
    std::vector<std::string> err_has;
    std::vector<std::string> err_lacks = {};
    std::vector<std::string> out_lacks = {};
};

// Built once, on the first call; ValuesIn copies the cases into the suite's generator.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"dowels_on_sides_of_unequal_length",
         [] {
             // Slab 2's side is 3 m against slab 1's 4 m, so the five dowels spread over unequal
             // lengths; the expected message puts dowel 1 at 0.9 of each side: 3.6 of 4 m and 2.7
             // of 3 m.
             auto f = pair(5);
             f[1].ly = 3.0;
             f[1].type = 2;
             e2e::write_field(f, 1, loose());
         },
         2,
         {"control file \"INPUTFILE\": the joint of slab 1 side 2 and slab 2 side 1",
          "dowel 1 lies at y = 3.6 on slab 1 and at y = 2.7 on slab 2", "points that do not meet"}},
        {"explicit_dowels_on_a_slab_shifted_along_the_joint",
         [] {
             // Slab 2 shifted 1 m along the joint, so the block's positions on slab 1 fall
             // elsewhere on slab 2: 3.5 against 4.5 by the expected message.
             auto f = pair(3);
             f[1].y0 = 1.0;
             e2e::Settings s = loose();
             s.blocks = e2e::dowel_block(1, 2, {3.5, 2.0, 0.5});
             e2e::write_field(f, 1, s);
         },
         2,
         {"with the dowel blocks of settings file \"MURVELT.INI\"",
          "dowel 1 lies at y = 3.5 on slab 1 and at y = 4.5 on slab 2", "do not lie against each other"}},
        {"a_dowel_block_position_beyond_the_side",
         [] {
             // Position 4.5 lies beyond the 4 m side; the block holds three positions to match the
             // three dowels of pair(3).
             e2e::Settings s = loose();
             s.blocks = e2e::dowel_block(1, 2, {4.5, 2.0, 0.5});
             e2e::write_field(pair(3), 1, s);
         },
         2,
         {"settings file \"MURVELT.INI\": dowel 1 of side 2 of slab 1 at 4.5, must lie on the side (0 to 4)"}},
        {"edge_nodes_on_a_slab_shifted_along_the_joint",
         [] {
             // Edge-node model (IJOINT 0) with slab 2 shifted 0.5 m, so the edge nodes of the two
             // sides no longer coincide.
             auto f = pair();
             f[1].y0 = 0.5;
             e2e::write_field(f, 0, loose());
         },
         2,
         {"edge node 1 lies at y = 4 on slab 1 and at y = 4.5 on slab 2"}},
        {"dowel_counts_that_differ",
         [] {
             // dowels[k] is the count on side k + 1, so this sets NUMDOW(2,1) to 5 against
             // NUMDOW(1,2) = 4.
             auto f = pair(4);
             f[1].dowels[0] = 5;
             e2e::write_field(f, 1, loose());
         },
         2,
         {"NUMDOW(1,2) = 4 and NUMDOW(2,1) = 5 differ after the dowel blocks"}},
        {"a_negative_joint_model",
         [] {
             e2e::write_field(pair(3), 1, loose());
             // Overwrites the control-file line that the expected message reports as IJOINT = -1.
             e2e::replace_line("INPUTFILE", 7, "   -1    0");
         },
         2,
         {"control file \"INPUTFILE\": IJOINT = -1, the joint model must be 0"}},
        {"a_contact_tolerance_of_zero",
         [] {
             e2e::Settings s = loose();
             // A zero TST is refused here because the run has two slabs; the one-slab case below
             // accepts it.
             s.TST = 0.0;
             e2e::write_field(pair(), 0, s);
         },
         2,
         {"settings file \"MURVELT.INI\", line 1: TST = 0,", "must be above 0 in a run of several slabs"}},
        {"a_negative_joint_tolerance",
         [] {
             e2e::Settings s = loose();
             s.XTOL = -0.01;
             e2e::write_field(pair(), 0, s);
         },
         2,
         {"settings file \"MURVELT.INI\", line 2: XTOL = -0.01,"}},
        {"a_joint_tolerance_of_zero_for_one_slab",
         [] {
             // With no neighbour on side 2, the single slab has no joint, so zero XTOL and TST
             // must pass without either name appearing on standard error.
             e2e::Settings s = loose();
             s.XTOL = 0.0;
             s.TST = 0.0;
             e2e::FieldSlab one = pair()[0];
             one.neigh[1] = 0;
             e2e::write_field({one}, 0, s);
         },
         0,
         {},
         {"XTOL", "TST"}},
        {"half_space_constants_that_differ",
         [] {
             auto f = pair();
             // Only a warning: the run goes on, and the message says slab 2's constants serve
             // every slab.
             f[1].e0 = 200.0;
             e2e::write_field(f, 0, loose());
         },
         0,
         {"warning: the half-space constants E0 and NU0 differ", "slab 1 (\"s1.dat\") E0 = 100, NU0 = 0.35",
          "slab 2 (\"s2.dat\") E0 = 200, NU0 = 0.35, serve every slab"}},
        {"a_dowel_block_for_a_side_without_joint",
         [] {
             auto f = pair(0);
             // Both sides of the joint are set to no joint (ITYPE 0), so the block on slab 1 side
             // 2 finds no joint to place dowels on.
             f[0].itype[1] = f[1].itype[0] = 0;
             e2e::Settings s = loose();
             s.blocks = e2e::dowel_block(1, 2, {3.0, 1.0});
             e2e::write_field(f, 1, s);
         },
         0,
         {"warning: settings file \"MURVELT.INI\", dowel block 1: side 2 of slab 1 is no joint (ITYPE(1,2) = 0)"}},
        {"a_dowel_block_in_the_edge_node_model",
         [] {
             e2e::Settings s = loose();
             // IJOINT 0 models the joint with edge nodes, so the dowel block is warned about and
             // not used.
             s.blocks = e2e::dowel_block(1, 2, {3.0, 1.0});
             e2e::write_field(pair(), 0, s);
         },
         0,
         {"warning: settings file \"MURVELT.INI\", dowel block 1: the joints are edge-node joints (IJOINT = 0)",
          "are not used"}},
        {"joined_sides_four_metres_apart",
         [] {
             auto f = pair();
             // Slab 1's side 2 lies at x = 5, and slab 2's side 1 now at x = 9: a 4 m gap, which
             // must not be reported as an overlap.
             f[1].x0 = 9.0;
             e2e::write_field(f, 0, loose());
         },
         0,
         {"warning: control file \"INPUTFILE\": the joined sides do not lie against each other: slab 1 side 2 runs "
          "at x = 5 from y = 0 to 4, slab 2 side 1 at x = 9 from 0 to 4"},
         {"overlap"}},
        {"slabs_on_one_origin",
         [] {
             auto f = pair();
             // Both slabs start at x = 0 and cover the same area; the run warns of the overlap and
             // of sides that do not meet.
             f[1].x0 = 0.0;
             e2e::write_field(f, 0, loose());
         },
         0,
         {"warning: control file \"INPUTFILE\": slabs 1 and 2 overlap in the plane: slab 1 covers x 0 to 5, y 0 to 4",
          "do not lie against each other"}},
        {"more_dowels_than_edge_nodes_left_on_the_nodes",
         [] {
             auto f = pair(7);
             // The fourth argument appears in the message as IJ2 = 11; with 7 dowels and only 5
             // edge nodes, dowels 6 and 7 keep position 0.
             e2e::write_field(f, 1, loose(), 11);
         },
         0,
         {"warning: control file \"INPUTFILE\": slab 1 side 2 has 7 dowels but 5 edge nodes; IJ2 = 11 places no "
          "dowel", "dowels 6 to 7 keep position 0", "slab 2 side 1 has 7 dowels"}},
        {"dowels_on_one_side_of_a_joint_only",
         [] {
             auto f = pair(3);
             // One side with 3 dowels and the other with none is refused like any other count
             // mismatch.
             f[1].dowels[0] = 0;
             e2e::write_field(f, 1, loose());
         },
         2,
         {"NUMDOW(1,2) = 3 and NUMDOW(2,1) = 0 differ after the dowel blocks"}},
        {"a_dowel_joint_without_dowels",
         [] { e2e::write_field(pair(0), 1, loose()); },
         0,
         {"warning: control file \"INPUTFILE\": the joint of slab 1 side 2 and slab 2 side 1 has no dowel "
          "(NUMDOW(1,2) = NUMDOW(2,1) = 0, and no dowel block places any), so the slabs run unjoined there"}},
        {"dowels_a_block_places_on_a_joint_without_dowels",
         [] {
             e2e::Settings s = loose();
             // The block places dowels on slab 2 side 1 where both counts are 0, so the joint is
             // joined and nothing is warned about.
             s.blocks = e2e::dowel_block(2, 1, {3.0, 1.0});
             e2e::write_field(pair(0), 1, s);
         },
         0,
         {},
         {"warning"}},
        {"dowel_counts_a_block_makes_equal",
         [] {
             auto f = pair(3);
             // The control file gives counts of 3 and 5; with the five-position block on slab 2
             // side 1 the run must end with exit 0 and no warning.
             f[1].dowels[0] = 5;
             e2e::Settings s = loose();
             s.blocks = e2e::dowel_block(2, 1, {3.6, 2.8, 2.0, 1.2, 0.4});
             e2e::write_field(f, 1, s);
         },
         0,
         {},
         {"warning"}},
        {"a_force_file_too_short_is_found_before_any_plate_is_solved",
         [] {
             e2e::Settings s = loose();
             // IRW = 1 makes the run read one force per dowel from SPIN_S.DAT, written after the
             // field so both inputs are present before the run.
             s.IRW = 1;
             e2e::write_field(pair(3), 1, s);
             // Only 2 records for 3 dowels; since "AFTER INREAD" must not reach standard output,
             // the shortfall is expected before that output appears.
             force_file(2, "  1  2  1");
         },
         1,
         {"the file holds 2 whole records of 30 characters, but IRW = 1 reads one force for each of the 3 dowels",
          "unit 47, file \"SPIN_S.DAT\""},
         {},
         {"AFTER INREAD"}},
        {"a_force_file_of_one_record",
         [] {
             e2e::Settings s = loose();
             s.IRW = 1;
             e2e::write_field(pair(3), 1, s);
             // With a single record, the message must use the singular "record".
             force_file(1, "  1  2  1");
         },
         1,
         {"the file holds 1 whole record of 30 characters, but IRW = 1 reads one force for each of the 3 dowels"}},
        {"a_missing_force_file_for_one_dowel",
         [] {
             e2e::Settings s = loose();
             // No SPIN_S.DAT is written; for one dowel the message reads "the 1 dowel" rather than
             // "each of".
             s.IRW = 1;
             e2e::write_field(pair(1), 1, s);
         },
         1,
         {"but IRW = 1 reads one force for the 1 dowel of the joints"}},
        {"a_force_with_blanks_between_its_characters_names_its_record",
         [] {
             e2e::Settings s = loose();
             s.IRW = 1;
             e2e::write_field(pair(3), 1, s);
             // A blank label of 10 characters plus a 20-character force field: one 30-character
             // record.
             const std::string rec = std::string(10, ' ') + "    0.1000000000D-02";
             // Three records; the second holds a field with blanks inside it, and the read ignores
             // those blanks, so "-0.001    5" becomes -0.0015 with only a warning.
             e2e::write_file("SPIN_S.DAT", rec + std::string(10, ' ') + "         -0.001    5" + rec);
         },
         0,
         {"slabnet: warning: file \"SPIN_S.DAT\", record 2: the field \"         -0.001    5\" (D20.10, columns 11-30) "
          "in the record \"                   -0.001    5\" has blanks between its characters, which the read ignores: "
          "it is read as -0.0015"}},
        {"a_missing_force_file_may_not_have_been_there",
         [] {
             e2e::Settings s = loose();
             s.IRW = 1;
             e2e::write_field(pair(3), 1, s);
         },
         1,
         {"it holds no record (it is empty, was not there before this run, or is no regular file), but IRW = 1 reads "
          "one force for each of the 3 dowels",
          "unit 47, file \"SPIN_S.DAT\""},
         {},
         {"AFTER INREAD"}},
        {"a_missing_force_file_in_the_edge_node_model",
         [] {
             e2e::Settings s = loose();
             // In the edge-node model no dowel force is read, so a missing force file must not be
             // mentioned at all.
             s.IRW = 1;
             e2e::write_field(pair(), 0, s);
         },
         0,
         {},
         {"SPIN_S.DAT"}},
        {"a_force_file_with_blank_labels",
         [] {
             e2e::Settings s = loose();
             s.IRW = 1;
             e2e::write_field(pair(3), 1, s);
             // An empty label pads to 10 blanks, and such records must pass without a warning.
             force_file(3, "");
         },
         0,
         {},
         {"warning"}},
    };
    return all;
}

class JointInputChecks : public ::testing::TestWithParam<Case> {};

// Found by argument-dependent lookup in this namespace, so gtest prints a case as its name rather
// than as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace

TEST_P(JointInputChecks, RefusedOrFlaggedAsTheyCanHold) {
    const Case& c = GetParam();
    // The case's files are written while tmp lives; they are left there for the run.
    TempFolder tmp;
    c.write();
    const e2e::Run r = e2e::run_slabnet();
    // Failures print the whole standard error text, so a wrong status shows its message.
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const auto& part : c.err_has) EXPECT_NE(r.err.find(part), std::string::npos) << part << "\nin: " << r.err;
    for (const auto& part : c.err_lacks) EXPECT_EQ(r.err.find(part), std::string::npos) << part << "\nin: " << r.err;
    for (const auto& part : c.out_lacks) EXPECT_EQ(r.out.find(part), std::string::npos) << part;
}

// The case name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Inputs, JointInputChecks, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

namespace {

// The final result tables and the joint tables of a run of the input set `write`.
struct Tables {
    // One final result table per slab, for slabs 1 and 2 only.
    std::vector<std::vector<e2e::NodeRow>> slabs;
    // One table per joint step as found in the report; the last is the settled one.
    std::vector<std::vector<e2e::JointRow>> joints;
};
Tables tables_of(const std::function<void()>& write) {
    TempFolder tmp;
    write();
    const e2e::Run r = e2e::run_slabnet();
    // Non-fatal, so a failed run still has its report parsed and its tables compared.
    EXPECT_EQ(r.status, 0) << r.err;
    const auto report = e2e::lines_of(e2e::read_file("field.txt"));
    return {{e2e::final_table(report, 1), e2e::final_table(report, 2)}, e2e::joint_tables(report)};
}

void expect_same_results(const Tables& a, const Tables& b) {
    for (std::size_t k = 0; k < 2; ++k) {
        // Each slab's table must have 25 rows before rows are compared one to one.
        ASSERT_EQ(a.slabs[k].size(), 25u);
        ASSERT_EQ(a.slabs[k].size(), b.slabs[k].size());
        // Vector equality compares doubles exactly, so the two runs must give identical numbers,
        // not merely close ones.
        for (std::size_t n = 0; n < a.slabs[k].size(); ++n)
            EXPECT_EQ(a.slabs[k][n].v, b.slabs[k][n].v) << "slab " << k + 1 << " node " << n + 1;
    }
}

}  // namespace

// A dowel joint without dowels leaves its slabs as unjoined as sides that are no joint at all;
// dowels that a block places there join them as the same count in the control file does.
TEST(DowelJointsWithoutDowels, RunUnjoinedUntilABlockPlacesDowels) {
    // A dowel joint (IJOINT 1) with no dowel anywhere.
    const Tables none = tables_of([] { e2e::write_field(pair(0), 1, loose()); });
    const Tables unjoined = tables_of([] {
        auto f = pair(0);
        // The same field with both sides marked as no joint.
        f[0].itype[1] = f[1].itype[0] = 0;
        e2e::write_field(f, 1, loose());
    });
    expect_same_results(none, unjoined);
    // No joint step lists any point, since nothing joins the slabs.
    for (const auto& step : none.joints) EXPECT_TRUE(step.empty());

    // Builds the input for a control-file count of `counted` on both sides, with a block placing
    // dowels at 3.0 and 1.0 on slab 2 side 1.
    auto placed = [](int counted) {
        return [counted] {
            e2e::Settings s = loose();
            s.blocks = e2e::dowel_block(2, 1, {3.0, 1.0});
            e2e::write_field(pair(counted), 1, s);
        };
    };
    // Counts of 0 and 2 must give identical results, because the block alone decides the dowels.
    const Tables by_block = tables_of(placed(0)), counted = tables_of(placed(2));
    expect_same_results(by_block, counted);
    ASSERT_FALSE(by_block.joints.empty());
    // The settled joint table lists the block's two dowels.
    EXPECT_EQ(by_block.joints.back().size(), 2u);
    // The wheel on slab 1 beside the joint: the dowels carry a part of it to slab 2.
    EXPECT_NE(by_block.slabs[1][12].v[0], none.slabs[1][12].v[0]);
}
