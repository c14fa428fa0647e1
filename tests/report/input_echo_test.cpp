// The input echo page: every line where the layouts put it, the load kinds, the grid division,
// the joint sides, and the copy into the report.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "report/input_echo.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

// One page as stored: lim::MXLINE_MAX lines of ECHO_WIDTH characters each, back to back with no
// line ends. The rest of a 4 * 18000-byte record after these bytes is expected to be zero.
constexpr std::size_t kPage = std::size_t(lim::MXLINE_MAX) * ECHO_WIDTH;

std::string sp(int n) { return std::string(std::size_t(n), ' '); }

std::string width(std::string s) {
    // resize cuts a longer string and pads a shorter one with blanks, so an expected line compares
    // equal to the fixed-width stored line.
    s.resize(ECHO_WIDTH, ' ');
    return s;
}

using Page = std::map<int, std::string>;  // line number -> text; other lines blank

// The head of every page (lines 1 to 15) for the slab set up by the fixture.
Page head() {
    // Lines left out of the map (2, 4, 11 and 13) are expected to be blank.
    return {
        {1, "KONTAKT PRAVOUHLE DESKY S PRUZNYM HOMOGENNIM POLOPROSTOREM"},
        {3, sp(6) + "VSTUPNI UDAJE PRUZNE DESKY c. 1"},
        {5, sp(6) + "DELKA VE SMERU X:" + sp(3) + "      3.00"},
        {6, sp(6) + "DELKA VE SMERU Y:" + sp(3) + "      4.00"},
        {7, sp(6) + "TLOUSTKA DESKY:" + sp(6) + "      0.25"},
        {8, sp(6) + "MODUL PRUZNOSTI:" + sp(3) + "    30000.00"},
        {9, sp(6) + "POISSONUV SOUCINITEL:" + "   0.150"},
        {10, sp(6) + "KOEF. TEP. VODIVOSTI:" + "  0.0000100"},
        {12, sp(6) + "VSTUPNI UDAJE POLOPROSTORU"},
        {14, sp(6) + "HMODUL PRUZNOSTI:" + sp(2) + "    100.00"},
        {15, sp(6) + "POISSONUV SOUCINITEL:" + "   0.350"},
    };
}

const std::string kUniform = sp(6) + "ROVNOMERNE DELENI KONTAKTNI OBLASTI";
const std::string kLoads = sp(6) + "VSTUPNI UDAJE ZATIZENI";
const std::string kTemperature = sp(6) + "TEPLOTNI GRADIENT :" + "     0.050";
// The nodal-force kind: its heading and the column numbers under it.
const std::string kNodalForces = sp(6) + "NACTENE UZLOVE SILY";
// Each column number takes 15 characters: the digit, then 14 blanks before the next one.
const std::string kNodeNumbers = sp(17) + "1" + sp(14) + "2" + sp(14) + "3" + sp(14) + "4" + sp(14) + "5";

// One row of the circle table: the three-character index, then the four ten-character values
// separated by two blanks.
std::string circle_row(const char* i, const char* x, const char* y, const char* r, const char* q) {
    return sp(6) + i + sp(3) + x + sp(2) + y + sp(2) + r + sp(2) + q;
}

class InputEcho : public ContextTest {
protected:
    TempFolder tmp;

    // Every test starts from cleared slab and load tables and no joints. The slab is 3 by 4 with 5
    // by 5 nodes.
    void SetUp() override {
        clear_slab_tables(ctx);
        clear_load_tables(ctx);
        joints.NEDGS.fill(0);
        joints.VOSDOW.fill(0.0);
        slab.LX = 3.0;
        slab.LY = 4.0;  // half the diagonal: 2.5
        slab.H = 0.25;
        slab.E = 30000.0;
        slab.NU = 0.15;
        slab.TCOEF = 0.00001;
        slab.E0 = 100.0;
        slab.NU0 = 0.35;
        slab.INEROV = 0;
        slab.NX = slab.NY = 5;
        slab.NX2 = slab.NY2 = 3;
        slab.TGRAD = 0.05;
        // Unit 70 is opened with record length 18000. stored_page reads each record as 4 * 18000
        // bytes, so the length counts four-byte units.
        rt::open(70, "echopage", rt::Form::Unformatted, rt::Access::Direct, 18000);
    }
    void TearDown() override { rt::close_all(); }

    // Sets load kind 2 and stores circle i's four values in CIRC(1..4, i). NLOAD counts every
    // circle given, including one that INFO echoes as self-weight.
    void circles(std::vector<std::vector<double>> c) {
        loads.IDRUH = 2;
        loads.NLOAD = int(c.size());
        for (int i = 1; i <= loads.NLOAD; ++i)
            for (int k = 1; k <= 4; ++k) loads.CIRC(k, i) = c[std::size_t(i - 1)][std::size_t(k - 1)];
    }

    // Record ides of the echo file as 120-character lines.
    std::vector<std::string> stored_page(int ides) {
        // Closing unit 70 puts the written records into the file before it is read as text. The
        // reopen at the end lets later INFO calls in the same test write again.
        rt::close(70);
        const std::string file = file_text("echopage");
        // Record ides begins (ides - 1) * 72000 bytes into the file. For example, record 2 begins
        // at byte 72000.
        const std::size_t at = std::size_t(ides - 1) * 4 * 18000;
        EXPECT_GE(file.size(), at + 4 * 18000);
        std::vector<std::string> lines;
        for (int l = 0; l < lim::MXLINE_MAX; ++l) lines.push_back(file.substr(at + std::size_t(l) * ECHO_WIDTH, ECHO_WIDTH));
        // the record holds the page and zero padding after it
        EXPECT_EQ(file.substr(at + kPage, 4 * 18000 - kPage).find_first_not_of('\0'), std::string::npos);
        rt::open(70, "echopage", rt::Form::Unformatted, rt::Access::Direct, 18000);
        return lines;
    }

    // The page holds exactly the expected lines, blank elsewhere, and the count in line lim::MXLINE_MAX.
    void expect_page(int ides, const Page& want, int count) {
        const std::vector<std::string> lines = stored_page(ides);
        for (int l = 1; l < lim::MXLINE_MAX; ++l) {
            auto it = want.find(l);
            EXPECT_EQ(lines[std::size_t(l - 1)], width(it == want.end() ? "" : it->second)) << "line " << l;
        }
        char buf[8];
        // The count is right-aligned in three columns, so 28 is stored as " 28".
        std::snprintf(buf, sizeof buf, "%3d", count);
        EXPECT_EQ(lines[lim::MXLINE_MAX - 1].substr(0, 3), buf);
    }
};

TEST_F(InputEcho, CirclesWithSelfWeight) {
    // The last circle's radius, 2.6, is larger than half the diagonal, 2.5. The echo therefore
    // counts 2 circles and shows the last circle's fourth value, 0.0048, as the self-weight line.
    circles({{1.0, 2.0, 0.15, 0.7}, {2.0, 1.5, 0.2, 0.6}, {1.5, 2.0, 2.6, 0.0048}});
    INFO(ctx, 1, 0);
    Page want = head();
    want[17] = kUniform;
    want[19] = kLoads;
    want[21] = sp(6) + "POCET KRUHOVYCH ZATAZENI = " + "    2";
    want[22] = sp(6) + "CISLO   STRED X     STRED Y     POLOMER     INTENZITA ";
    want[23] = circle_row("  1", "    1.0000", "    2.0000", "    0.1500", "    0.7000");
    want[24] = circle_row("  2", "    2.0000", "    1.5000", "    0.2000", "    0.6000");
    want[26] = sp(6) + "ZATIZENI VLASTNI HMOTNOSTI :" + "  0.004800";
    want[28] = kTemperature;
    // The count, 28, is the number of the temperature line, which is the last line used.
    expect_page(1, want, 28);
}

TEST_F(InputEcho, LoadSectionByKind) {
    struct Case {
        const char* name;
        std::function<void()> set;
        Page section;
        int temperature_line;
    };
    // Each case gives the lines of its load section and the line of the temperature gradient. That
    // line number is also the count expected in the last line.
    const std::vector<Case> cases = {
        {"only the self-weight", [this] { circles({{1.5, 2.0, 2.6, 0.0048}}); },
         {{22, sp(6) + "ZATIZENI VLASTNI HMOTNOSTI :" + "  0.004800"}}, 24},
        {"a last radius of exactly half the diagonal",
         [this] { circles({{1.0, 2.0, 0.15, 0.7}, {2.0, 1.5, 0.2, 0.6}, {1.5, 2.0, 2.5, 0.0048}}); },
         {{21, sp(6) + "POCET KRUHOVYCH ZATAZENI = " + "    3"},
          {22, sp(6) + "CISLO   STRED X     STRED Y     POLOMER     INTENZITA "},
          {23, circle_row("  1", "    1.0000", "    2.0000", "    0.1500", "    0.7000")},
          {24, circle_row("  2", "    2.0000", "    1.5000", "    0.2000", "    0.6000")},
          {25, circle_row("  3", "    1.5000", "    2.0000", "    2.5000", "    0.0048")}},
         26},
        {"no area load", [this] { circles({}); }, {}, 21},
        {"rectangle",
         [this] {
             loads.IDRUH = 0;
             loads.Q = 0.7;
             loads.Q0 = 0.05;
             loads.X1 = 1.0;
             loads.Y1 = 0.5;
             loads.X2 = 2.5;
             loads.Y2 = 3.0;
         },
         {{21, sp(6) + "INTENZITA ZATIZENI  Q=" + "  0.7000"},
          {22, sp(6) + "ZATIZENI V OBLASTI  X1=" + "  1.0000" + "  X2=" + "  2.5000"},
          {23, sp(27) + "Y1=" + "  0.5000" + "  Y2=" + "  3.0000"}},
         24},
        {"nodal forces", [this] { loads.IDRUH = 1; },
         {{21, kNodalForces},
          {22, kNodeNumbers}},
         24},
    };
    // SetUp is run again for each case so one case's loads do not carry into the next. The
    // close_all at the end of the loop closes unit 70 before SetUp opens it again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.set();
        INFO(ctx, 1, 0);
        Page want = head();
        want[17] = kUniform;
        want[19] = kLoads;
        for (const auto& [l, text] : c.section) want[l] = text;
        want[c.temperature_line] = kTemperature;
        expect_page(1, want, c.temperature_line);
        rt::close_all();
    }
}

TEST_F(InputEcho, NonUniformDivision) {
    const std::string nerov = sp(6) + "NEROVNOMERNE DELENI KONTAKTNI OBLASTI";
    // Each value takes 13 characters in D-exponent form. These are the values 0.0 to 0.5 in steps
    // of 0.05 that are stored into RX and RY below.
    const std::vector<std::string> d = {"  0.00000D+00", "  0.50000D-01", "  0.10000D+00", "  0.15000D+00",
                                        "  0.20000D+00", "  0.25000D+00", "  0.30000D+00", "  0.35000D+00",
                                        "  0.40000D+00", "  0.45000D+00", "  0.50000D+00"};
    auto run_of = [&](int from, int to) {
        std::string s;
        for (int k = from; k <= to; ++k) s += d[std::size_t(k - 1)];
        return s;
    };
    // RX(k) and RY(k) for k = 1..11 are 0.05 * (k - 1), giving 0.0, 0.05, …, 0.5.
    for (int k = 1; k <= 11; ++k) slab.RX(k) = slab.RY(k) = 0.05 * (k - 1);
    // INEROV = 1 selects the non-uniform heading and the RX and RY lines. The number of values
    // printed follows NX2 and NY2.
    slab.INEROV = 1;
    loads.IDRUH = 1;

    // NX2 = NY2 = 6: RX at 19, a blank line, RY at 21, the next section at 22.
    slab.NX = slab.NY = 11;
    slab.NX2 = slab.NY2 = 6;
    INFO(ctx, 1, 0);
    Page want = head();
    want[17] = nerov;
    want[19] = sp(6) + "RX =" + run_of(1, 6);
    want[21] = sp(6) + "RY =" + run_of(1, 6);
    want[22] = kLoads;
    want[24] = kNodalForces;
    want[25] = kNodeNumbers;
    want[27] = kTemperature;
    expect_page(1, want, 27);

    // Both above 8: two lines each, blank lines after both, the next section at 25.
    slab.NX = slab.NY = 21;
    // Eleven values need two lines: eight after "RX =", then three on a continuation line indented
    // ten columns.
    slab.NX2 = slab.NY2 = 11;
    INFO(ctx, 2, 0);
    want = head();
    want[3] = sp(6) + "VSTUPNI UDAJE PRUZNE DESKY c. 2";
    want[17] = nerov;
    want[19] = sp(6) + "RX =" + run_of(1, 8);
    want[20] = sp(10) + run_of(9, 11);
    want[22] = sp(6) + "RY =" + run_of(1, 8);
    want[23] = sp(10) + run_of(9, 11);
    want[25] = kLoads;
    want[27] = kNodalForces;
    want[28] = kNodeNumbers;
    want[30] = kTemperature;
    expect_page(2, want, 30);
}

TEST_F(InputEcho, JointSidesInColumns) {
    // Dowel model: sides 2 and 4 with 3 and 5 dowels.
    slabs.ITYPE(1, 2) = 1;
    slabs.ITYPE(1, 4) = 1;
    slabs.NUMDOW(1, 2) = 3;
    slabs.NUMDOW(1, 4) = 5;
    const double side2[3] = {3.5, 2.0, 0.5}, side4[5] = {0.3, 0.9, 1.5, 2.1, 2.7};
    for (int j = 1; j <= 3; ++j) joints.VOSDOW(1, 2, j) = side2[j - 1];
    for (int j = 1; j <= 5; ++j) joints.VOSDOW(1, 4, j) = side4[j - 1];
    joints.NEDGS(1, 2) = joints.NEDGS(1, 4) = 5;  // edge nodes: not the joint points of this model
    loads.IDRUH = 1;
    // With the last argument 1, the rows follow NUMDOW. There are as many rows as the largest
    // count, 5, and a side with fewer values shows 12 blanks in its later rows (rows 4 and 5 of
    // side 2).
    INFO(ctx, 1, 1);
    Page want = head();
    want[17] = kUniform;
    want[19] = sp(6) + "UMISTENI VYZTUZNYCH PRVKU NA HRANACH DESKY";
    want[21] = sp(10) + "PRVEK C." + sp(5) + "HRANA:   " + sp(5) + " 2" + sp(10) + " 4";
    want[23] = sp(13) + " 1" + sp(15) + "    3.500000" + "    0.300000";
    want[24] = sp(13) + " 2" + sp(15) + "    2.000000" + "    0.900000";
    want[25] = sp(13) + " 3" + sp(15) + "    0.500000" + "    1.500000";
    want[26] = sp(13) + " 4" + sp(15) + sp(12) + "    2.100000";
    want[27] = sp(13) + " 5" + sp(15) + sp(12) + "    2.700000";
    want[29] = kLoads;
    want[31] = kNodalForces;
    want[32] = kNodeNumbers;
    want[34] = kTemperature;
    expect_page(1, want, 34);

    // Edge-node model: a joint side shows one row per edge node of the side.
    SetUp();
    slabs.ITYPE(1, 1) = 1;
    slabs.NUMDOW(1, 1) = 5;
    joints.NEDGS(1, 1) = 3;
    // The three values are 4.0, 2.0 and 0.0.
    for (int j = 1; j <= 3; ++j) joints.VOSDOW(1, 1, j) = 4.0 - 2.0 * (j - 1);
    loads.IDRUH = 1;
    // With the last argument 0, side 1 shows NEDGS(1, 1) = 3 rows, not its NUMDOW of 5.
    INFO(ctx, 1, 0);
    want = head();
    want[17] = kUniform;
    want[19] = sp(6) + "UMISTENI VYZTUZNYCH PRVKU NA HRANACH DESKY";
    want[21] = sp(10) + "PRVEK C." + sp(5) + "HRANA:   " + sp(5) + " 1";
    want[23] = sp(13) + " 1" + sp(15) + "    4.000000";
    want[24] = sp(13) + " 2" + sp(15) + "    2.000000";
    want[25] = sp(13) + " 3" + sp(15) + "    0.000000";
    want[27] = kLoads;
    want[29] = kNodalForces;
    want[30] = kNodeNumbers;
    want[32] = kTemperature;
    expect_page(1, want, 32);
}

TEST_F(InputEcho, ReportGetsThreeEmptyLinesAndExactlyTheUsedLines) {
    loads.IDRUH = 1;
    // Record 1 is filled first, so the copy has to take record 2 and not simply the last page
    // written.
    INFO(ctx, 1, 0);  // another slab's page in record 1
    circles({{1.0, 2.0, 0.15, 0.7}, {2.0, 1.5, 0.2, 0.6}, {1.5, 2.0, 2.6, 0.0048}});
    INFO(ctx, 2, 0);
    const std::vector<std::string> page = stored_page(2);

    rt::open(4, "report.txt");
    rt::write_line(4, "before");
    WRINFO(ctx, 2);
    rt::close(4);
    // WRINFO writes three empty lines after the existing text, then exactly the 28 lines the count
    // names. Each line ends in CR LF.
    std::string want = "before\r\n\r\n\r\n\r\n";
    for (int l = 1; l <= 28; ++l) want += page[std::size_t(l - 1)] + "\r\n";
    const std::string got = file_text("report.txt");
    EXPECT_EQ(got, want);
    // The text is 44 characters (6 + 28 + 10), and the line is padded with blanks to 120. This
    // shows that trailing blanks are kept in the report.
    EXPECT_NE(got.find(sp(6) + "ZATIZENI VLASTNI HMOTNOSTI :  0.004800" + sp(120 - 44) + "\r\n"), std::string::npos);
    EXPECT_EQ(page[27].substr(0, 25), sp(6) + "TEPLOTNI GRADIENT :");
}

TEST_F(InputEcho, RecordWithoutALineCountIsAnInputOutputError) {
    static char bad[lim::MXLINE_MAX][ECHO_WIDTH];
    // A count field that is not a number, "150", or zero is each expected to make the copy fail
    // with an input/output error.
    for (const char* count : {"abc", "150", "  0"}) {
        SCOPED_TRACE(count);
        std::memset(bad, ' ', sizeof bad);
        std::memcpy(bad[lim::MXLINE_MAX - 1], count, 3);
        // The raw page is written straight into record 1 without INFO, so only the count field
        // decides the outcome.
        rt::write_direct(70, 1, bad, sizeof bad);
        rt::open(4, "report.txt");
        try {
            WRINFO(ctx, 1);
            // This line is reached only if WRINFO returned instead of throwing.
            ADD_FAILURE() << "a page without a valid count was copied";
        } catch (const rt::Failure& f) {
            EXPECT_EQ(f.status(), rt::kExitIoError);
            // The message has to name unit 70 and the file that holds the echo pages.
            EXPECT_NE(std::string(f.what()).find("unit 70, file \"echopage\""), std::string::npos) << f.what();
        }
        rt::close(4);
    }
}

}  // namespace
