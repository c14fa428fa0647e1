// The joined-slab examples run to the end, and their joint-iteration log and dowel-force file
// are laid out as the joint steps write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/slabnet_runner.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

// The joined-slab examples each run in a temporary folder and must end with status 0 and nothing
// on stderr. The joint log VYSTUP.DAT is then scanned for table heads, slab summaries and steps
// (lines holding "ISTYKAP="), and every owned joint must write one head and one summary per step.
// Where an example has dowels, SPIN_S.DAT is checked as back-to-back 30-character records.
struct Example {
    const char* folder;
    int joints;      // joints owned by slabs, each with its head and summary per step
    int spin_count;  // dowel records, 0 in the edge-node model
};

class JointExample : public ::testing::TestWithParam<Example> {};

}  // namespace

TEST_P(JointExample, RunsToTheEndWithItsLogAndDowelForces) {
    const Example& ex = GetParam();
    TempFolder tmp;
    e2e::copy_example(ex.folder);
    const e2e::Run r = e2e::run_slabnet();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const auto log = e2e::lines_of(e2e::read_file("VYSTUP.DAT"));
    int heads = 0, sums = 0, steps = 0;
    // A head is 66 characters, then a blank line, then its summary; that summary is also counted
    // by the second branch when the loop reaches it.
    for (std::size_t k = 0; k < log.size(); ++k) {
        const std::string& l = log[k];
        if (l.rfind("   IDS  I  J      WDELTA         QOKRAJ          deska ", 0) == 0) {
            ++heads;
            EXPECT_EQ(l.size(), 66u);
            ASSERT_LT(k + 2, log.size());
            EXPECT_EQ(log[k + 1], "");
            EXPECT_EQ(log[k + 2].rfind("   DESKA c.", 0), 0u) << log[k + 2];
        } else if (l.rfind("   DESKA c.", 0) == 0) {
            ++sums;
            EXPECT_EQ(l.size(), 48u) << l;
            EXPECT_EQ(l.substr(13, 10), ", OKRAJ c.");
        } else if (l.find("ISTYKAP=") != std::string::npos) {
            ++steps;
        }
    }
    // Without at least one step, the two count checks below would pass with nothing written.
    EXPECT_GT(steps, 0);
    // For example, field-3x3 with 12 joints over 3 steps needs 36 heads and 36 summaries.
    EXPECT_EQ(heads, ex.joints * steps);
    EXPECT_EQ(sums, ex.joints * steps);

    if (ex.spin_count > 0) {
        const std::string spin = e2e::read_file("SPIN_S.DAT");
        // The records have no line breaks, so field-3x3's 60 dowels make exactly 1800 bytes.
        ASSERT_EQ(spin.size(), std::size_t(30 * ex.spin_count));
        for (int n = 0; n < ex.spin_count; ++n) {
            const std::string rec = spin.substr(std::size_t(30 * n), 30);
            // Blanks at offsets 0, 1, 3, 6 and 9 separate the slab, side and point fields ahead of
            // the 20-character force.
            EXPECT_EQ(rec.substr(0, 2), "  ");
            EXPECT_EQ(rec[3], ' ');
            EXPECT_EQ(rec[6], ' ');
            EXPECT_EQ(rec[9], ' ');
            EXPECT_EQ(rec[26], 'D') << rec;  // the exponent: D, sign, two digits
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, JointExample,
                         ::testing::Values(Example{"two-slabs-edge-nodes", 1, 0},
                                           Example{"two-slabs-dowels", 1, 5},
                                           Example{"two-slabs-dowels-explicit", 1, 5},
                                           Example{"field-3x3", 12, 60}),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             // Test parameter names may not contain '-', so "two-slabs-dowels"
                             // becomes "two_slabs_dowels".
                             std::string name = info.param.folder;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });
