// The joint-force report: title, the joints a slab owns, their heads and rows, for edge-node
// joints and for dowels.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "slabnet/edge_nodes.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "joints/joint_report.hpp"
#include "runtime/units.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/slab_fixture.hpp"

namespace {

// The title block each reported slab starts with: three empty lines, then the title line; a report
// holding no joints is just this block.
const std::vector<std::string> kTitle = {"", "", "", "      SPINACI SILY NA SPARACH BETONOVE VOZOVKY"};

// Pads on the left to right-align text in a field of width columns, e.g. right("5.00", 7) gives
// three blanks then "5.00"; every field used here fits its width.
std::string right(const std::string& text, std::size_t width) {
    return std::string(width - text.size(), ' ') + text;
}
// A row: 4 blanks, J in 3 columns, 4 blanks, X and Y in 7 columns each followed by 3 blanks,
// the force in 15 columns.
std::string row(int j, const char* x, const char* y, const char* q) {
    // The widths add up to 4 + 3 + 4 + 7 + 3 + 7 + 3 + 15 = 46 columns, the line length the tests
    // check.
    return "    " + right(std::to_string(j), 3) + "    " + right(x, 7) + "   " + right(y, 7) + "   " +
           right(q, 15);
}

class JointReport : public ContextTest {
protected:
    // With ITYPE, NEIGH and NUMDOW cleared, only the sides a test flags carry a joint; NDES = 2
    // makes slab 2 the last slab unless a test changes it.
    void SetUp() override {
        rt::open(4, "report.txt");
        slabs.ITYPE.fill(0);
        slabs.NEIGH.fill(0);
        slabs.NUMDOW.fill(0);
        run.NDES = 2;
    }
    void TearDown() override { rt::close(4); }

    void make_slab(int IS, int nx, int ny, double lx, double ly) {
        make_grid(ctx, nx, ny, lx, ly);
        DEFEDGE(ctx, IS);
    }
    // Closing unit 4 first flushes what LINKFORC wrote, so the file can be read back. Trailing
    // carriage returns are dropped so the lines compare alike with either line ending.
    std::vector<std::string> report() {
        rt::close(4);
        std::ifstream in("report.txt", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    TempFolder tmp_;
};

}  // namespace

// Two calls write two title blocks and nothing else: once with slab 2 the last of two, once with
// slab 2 a middle slab of three whose only joint is owned by slab 1.
TEST_F(JointReport, TitleOnlyForTheLastSlabAndForASlabOwningNoJoint) {
    make_slab(2, 3, 3, 5.0, 4.0);
    slabs.ITYPE(2, 1) = 1;
    slabs.NEIGH(2, 1) = 1;  // the joint belongs to slab 1
    LINKFORC(ctx, 2, 0);         // the last slab
    run.NDES = 3;
    LINKFORC(ctx, 2, 0);  // a middle slab whose only joint is described from slab 1
    std::vector<std::string> expected = kTitle;
    expected.insert(expected.end(), kTitle.begin(), kTitle.end());
    EXPECT_EQ(report(), expected);
}

// The third LINKFORC argument is 1 for the dowel report and 0 for edge nodes. Side 2 lies at x =
// 5.0, so each dowel row prints X 5.00 with its VOSDOW value as Y.
TEST_F(JointReport, DowelRowsAtTheirPointsOnTheSide) {
    make_slab(1, 5, 5, 5.0, 4.5);
    slabs.ITYPE(1, 2) = 1;
    slabs.NEIGH(1, 2) = 2;
    slabs.NUMDOW(1, 2) = 3;
    const double y[3] = {3.75, 2.25, 0.75};
    const double q[3] = {12.5, -0.03125, 0.0};
    for (int j = 1; j <= 3; ++j) {
        joints.VOSDOW(1, 2, j) = y[j - 1];
        joints.QDOW(1, 2, j) = q[j - 1];
    }
    // A dowel side of the slab that carries no joint flag is not reported.
    slabs.NEIGH(1, 4) = 2;
    // Side 4 has a dowel count but ITYPE(1, 4) stays 0.
    slabs.NUMDOW(1, 4) = 1;
    LINKFORC(ctx, 1, 1);
    std::vector<std::string> expected = kTitle;
    for (const char* line : {"      DESKA c. 1, SPARA c. 2", "", "", "  Trn  c.     X         Y           LinkQ", "", ""})
        expected.push_back(line);
    expected.push_back(row(1, "5.00", "3.75", "0.125000D+02"));
    expected.push_back(row(2, "5.00", "2.25", "-0.312500D-01"));
    expected.push_back(row(3, "5.00", "0.75", "0.000000D+00"));
    const std::vector<std::string> lines = report();
    EXPECT_EQ(lines, expected);
    // The last row is 46 columns even with its shorter force text, so the fields are padded and
    // nothing is trimmed.
    EXPECT_EQ(lines.back().size(), 46u);
}

// Edge-node joints on sides 1 and 3: the side's edge nodes from their first position on, with
// their coordinates and forces.
TEST_F(JointReport, EdgeNodeRowsFollowTheSide) {
    // Side 1 (x = 0) has 11 edge nodes 0.5 apart, listed from y = 5.00 down to 0.00; side 3 (y =
    // 0) has 3 nodes at x = 0, 1 and 2.
    make_slab(1, 3, 11, 2.0, 5.0);
    for (int L : {1, 3}) {
        slabs.ITYPE(1, L) = 1;
        slabs.NEIGH(1, L) = 2;
    }
    for (int j = 1; j <= 11; ++j) joints.QOKRAJ(1, 1, j) = -0.5 * j;
    for (int j = 1; j <= 3; ++j) joints.QOKRAJ(1, 3, j) = 1000.0 * j;
    LINKFORC(ctx, 1, 0);
    std::vector<std::string> expected = kTitle;
    for (const char* line : {"      DESKA c. 1, SPARA c. 1", "", "", "  UZEL c.     X        Y           LinkQ", "", ""})
        expected.push_back(line);
    const char* side1[11] = {"5.00", "4.50", "4.00", "3.50", "3.00", "2.50",
                             "2.00", "1.50", "1.00", "0.50", "0.00"};
    const char* forces[11] = {"-0.500000D+00", "-0.100000D+01", "-0.150000D+01", "-0.200000D+01",
                              "-0.250000D+01", "-0.300000D+01", "-0.350000D+01", "-0.400000D+01",
                              "-0.450000D+01", "-0.500000D+01", "-0.550000D+01"};
    for (int j = 1; j <= 11; ++j) expected.push_back(row(j, "0.00", side1[j - 1], forces[j - 1]));
    for (const char* line : {"      DESKA c. 1, SPARA c. 3", "", "", "  UZEL c.     X        Y           LinkQ", "", ""})
        expected.push_back(line);
    expected.push_back(row(1, "0.00", "0.00", "0.100000D+04"));
    expected.push_back(row(2, "1.00", "0.00", "0.200000D+04"));
    expected.push_back(row(3, "2.00", "0.00", "0.300000D+04"));
    const std::vector<std::string> lines = report();
    EXPECT_EQ(lines, expected);
    // Indices 10 to 20 are side 1's eleven rows, after four title lines and six head lines.
    for (std::size_t i = 10; i < 21; ++i) EXPECT_EQ(lines[i].size(), 46u) << lines[i];
}
