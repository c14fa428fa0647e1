// The control file: records read back as laid out, malformed records, and every rejected value.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "slabnet/control_file.hpp"
#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/input_lines.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

std::string f10(double a, double b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10.3f%10.3f", a, b);
    return buf;
}

// Pads to exactly 10 characters with blanks, or cuts a longer name to 10: "slab.dat" becomes
// "slab.dat  ".
std::string a10(const std::string& name) {
    std::string s = name;
    s.resize(10, ' ');
    return s;
}

// One slab's records as the test writes them; neighbours, joint types and dowel counts start all
// zero, so no side is a joint unless a test sets it.
struct SlabInput {
    double x0 = 0, y0 = 0;
    int idtyp = 1, idtyp2 = 0;
    std::array<int, 4> neigh{}, itype{}, numdow{};
    std::string data = "slab.dat", fact = "slab1.fac", sol = "slab1.sol";
};

struct ControlInput {
    std::string out = "RESULT", fn37 = "hsflex", fn40 = "slabsave", fn50 = "contsol", fn60 = "loadsol",
                fn70 = "echopage";
    std::string ndes_line;  // record 7 as written; empty: the slab count alone
    int ijoint = 0, ij2 = 0;
    std::vector<SlabInput> slab;

    // Builds the records in file order: six file names, the slab count, the joint-model record,
    // then per slab its origin, two type codes, four neighbours, four joint types, the dowel
    // counts only when ijoint > 0, and the three file names on one line; that is 8 + 5 records per
    // slab without dowels, 8 + 6 with them.
    std::vector<std::string> lines() const {
        std::vector<std::string> l = {out, fn37, fn40, fn50, fn60, fn70};
        l.push_back(ndes_line.empty() ? i5({int(slab.size())}) : ndes_line);
        l.push_back(i5({ijoint, ij2}));
        for (const SlabInput& s : slab) {
            l.push_back(f10(s.x0, s.y0));
            l.push_back(i5({s.idtyp, s.idtyp2}));
            l.push_back(i5({s.neigh[0], s.neigh[1], s.neigh[2], s.neigh[3]}));
            l.push_back(i5({s.itype[0], s.itype[1], s.itype[2], s.itype[3]}));
            if (ijoint > 0) l.push_back(i5({s.numdow[0], s.numdow[1], s.numdow[2], s.numdow[3]}));
            l.push_back(a10(s.data) + a10(s.fact) + a10(s.sol));
        }
        return l;
    }
};

// Two slabs side by side along x: side 2 of slab 1 faces side 1 of slab 2.
ControlInput two_slabs(int ijoint) {
    // Slab 1 names slab 2 on side 2 and slab 2 names slab 1 on side 1, both with joint type 1, so
    // the joint is described from both sides; with dowels each of these sides gets 4. The slabs
    // share the data file but not the factor and solution files.
    ControlInput c;
    c.ijoint = ijoint;
    c.slab.resize(2);
    c.slab[0].neigh = {0, 2, 0, 0};
    c.slab[0].itype = {0, 1, 0, 0};
    c.slab[1].x0 = 5.0;
    c.slab[1].neigh = {1, 0, 0, 0};
    c.slab[1].itype = {1, 0, 0, 0};
    c.slab[1].fact = "slab2.fac";
    c.slab[1].sol = "slab2.sol";
    if (ijoint > 0) {
        c.slab[0].numdow = {0, 4, 0, 0};
        c.slab[1].numdow = {4, 0, 0, 0};
    }
    return c;
}

// ijoint and ij2 hold the two values IDENT returns through its arguments.
class ControlFile : public ContextTest {
protected:
    TempFolder tmp;
    int ijoint = 0, ij2 = 0;

    // Clears the slab tables and resets the run settings so values read by an earlier test cannot
    // satisfy the checks of this one.
    void SetUp() override {
        clear_slab_tables(ctx);
        run = RunSettings{};
    }
    void TearDown() override { rt::close_all(); }

    void read(const std::vector<std::string>& lines, const char* eol = "\n") {
        write_lines("INPUTFILE", lines, eol);
        rt::open(5, "INPUTFILE");
        run.NDES = 1;
        // Zeroed so the test only sees what IDENT stores.
        ijoint = ij2 = 0;
        IDENT(ctx, ijoint, ij2);
    }

    // The failure a control file ends the run with.
    rt::Failure failure(const std::vector<std::string>& lines) {
        const rt::Failure f = failure_of([&] { read(lines); });
        // Closes the half-read control file so the next case can write INPUTFILE afresh.
        rt::close_all();
        return f;
    }
};

TEST_F(ControlFile, EdgeNodeModelReadsFiveRecordsPerSlab) {
    ControlInput c = two_slabs(0);
    c.ndes_line = "    2    9    9    9";  // only columns 1 to 5 count
    c.ij2 = 3;
    c.out = "ab";  // a short name field is blank-padded
    c.slab[1].idtyp = 7;
    c.slab[1].idtyp2 = 8;
    // Written with CR LF line ends, which the reader must accept as well.
    read(c.lines(), "\r\n");

    // The slab count comes from columns 1 to 5 only and lands in run.NDES; ijoint and ij2 are both
    // returned and stored in the run settings.
    EXPECT_EQ(run.NDES, 2);
    EXPECT_EQ(ijoint, 0);
    EXPECT_EQ(ij2, 3);
    EXPECT_EQ(run.IJOINT, 0);
    EXPECT_EQ(run.IJ2, 3);
    // Name fields come back as 10 columns, blank-padded.
    EXPECT_EQ(run.OUTNAME, "ab        ");
    EXPECT_EQ(run.FN37, "hsflex    ");
    EXPECT_EQ(run.FN70, "echopage  ");
    EXPECT_DOUBLE_EQ(slabs.XY0(2, 1), 5.0);
    EXPECT_DOUBLE_EQ(slabs.XY0(2, 2), 0.0);
    EXPECT_EQ(slabs.IDTYP(2), 7);
    EXPECT_EQ(slabs.IDTYP2(2), 8);
    EXPECT_EQ(slabs.NEIGH(1, 2), 2);
    EXPECT_EQ(slabs.NEIGH(2, 1), 1);
    EXPECT_EQ(slabs.ITYPE(1, 2), 1);
    EXPECT_EQ(slabs.ITYPE(2, 1), 1);
    // Without the dowel record every NUMDOW stays 0.
    for (int is = 1; is <= 2; ++is)
        for (int l = 1; l <= 4; ++l) EXPECT_EQ(slabs.NUMDOW(is, l), 0);
    EXPECT_EQ(slabs.fndata(2), "slab.dat  ");
    EXPECT_EQ(slabs.fnfact(2), "slab2.fac ");
    EXPECT_EQ(slabs.fnsol(2), "slab2.sol ");
}

TEST_F(ControlFile, DowelModelReadsTheDowelCountsAndNothingAfterTheLastSlab) {
    ControlInput c = two_slabs(1);
    std::vector<std::string> lines = c.lines();
    // 8 leading records + 2 slabs * 6 = 20; the extra line after them must never be read.
    ASSERT_EQ(lines.size(), 20u);
    lines.push_back("not a record of the control file");
    read(lines);
    EXPECT_EQ(ijoint, 1);
    EXPECT_EQ(slabs.NUMDOW(1, 2), 4);
    EXPECT_EQ(slabs.NUMDOW(2, 1), 4);
    EXPECT_EQ(slabs.NUMDOW(2, 2), 0);
    EXPECT_EQ(slabs.fnsol(2), "slab2.sol ");
}

TEST_F(ControlFile, SlabsMayShareDataFactorAndSolutionFiles) {
    ControlInput c = two_slabs(0);
    c.slab[1].fact = c.slab[0].fact;
    c.slab[1].sol = c.slab[0].sol;
    // Sharing these files between slabs is accepted, although the name clashes below between
    // different roles are rejected.
    EXPECT_NO_THROW(read(c.lines()));
}

TEST_F(ControlFile, MalformedRecordsEndTheRunNamingUnitAndFile) {
    const std::vector<std::string> good = two_slabs(0).lines();
    std::vector<std::vector<std::string>> bad;
    // Files cut short: empty, without the sixth name, without the joint-model record, without any
    // slab record, in the middle of slab 1, and one record before the 18 that two slabs need.
    for (std::size_t keep : {0u, 5u, 7u, 8u, 11u, 17u}) bad.emplace_back(good.begin(), good.begin() + keep);
    for (auto [line, text] : std::vector<std::pair<int, const char*>>{
             {6, "    x"}, {7, "    0   1a"}, {8, "      abc       0.0"}, {10, "    0    2   x0    0"}}) {
        // Unreadable values at index 6 (the slab count), 7 (the joint record), 8 (slab 1's origin)
        // and 10 (slab 1's neighbours).
        bad.push_back(good);
        bad.back()[std::size_t(line)] = text;
    }
    for (const auto& lines : bad) {
        SCOPED_TRACE(std::to_string(lines.size()) + " lines");
        const rt::Failure f = failure(lines);
        // A malformed record is an I/O failure, unlike the rejected values below, which end with
        // kExitBadInput.
        EXPECT_EQ(f.status(), rt::kExitIoError) << f.what();
        EXPECT_NE(std::string(f.what()).find("unit 5"), std::string::npos) << f.what();
        EXPECT_NE(std::string(f.what()).find("\"INPUTFILE\""), std::string::npos) << f.what();
    }
}

// Each case edits a valid two-slab file in one way; every message carries the value, its position
// and the allowed range.
TEST_F(ControlFile, RejectedValuesNameTheFileTheValueAndTheLimit) {
    struct Case {
        int ijoint;
        std::function<void(ControlInput&)> edit;
        std::string message;
    };
    // Adds a third slab with its own factor and solution names, so only the neighbour edits decide
    // the case.
    auto three_slabs = [](ControlInput& c) {
        c.slab.push_back(SlabInput{});
        c.slab[2].fact = "slab3.fac";
        c.slab[2].sol = "slab3.sol";
    };
    const std::vector<Case> cases = {
        {0, [](ControlInput& c) { c.ndes_line = "    0"; }, "NDES = 0, the number of slabs must be 1 to 9"},
        {0, [](ControlInput& c) { c.ndes_line = "   10"; }, "NDES = 10, the number of slabs must be 1 to 9"},
        {-1, [](ControlInput&) {}, "IJOINT = -1, the joint model must be 0 (edge nodes) or above 0 (dowels)"},
        {0, [](ControlInput& c) { c.slab[0].neigh[1] = 3; },
         "NEIGH(1,2) = 3 on a joint side (ITYPE(1,2) = 1), must name a slab 1 to NDES = 2"},
        {0, [](ControlInput& c) { c.slab[0].neigh[1] = 0; },
         "NEIGH(1,2) = 0 on a joint side (ITYPE(1,2) = 1), must name a slab 1 to NDES = 2"},
        {0,
         [](ControlInput& c) {
             // A negative neighbour on a side whose joint type is 3 still counts as a joint side.
             c.slab[1].neigh[2] = -2;
             c.slab[1].itype[2] = 3;
         },
         "NEIGH(2,3) = -2 on a joint side (ITYPE(2,3) = 3), must name a slab 1 to NDES = 2"},
        {0, [](ControlInput& c) { c.slab[0].neigh[1] = 1; }, "NEIGH(1,2) = 1 joins slab 1 to itself"},
        {0, [](ControlInput& c) { c.slab[1].itype[0] = 0; },
         "side 2 of slab 1 is a joint with slab 2, but side 1 of slab 2 is no joint with slab 1 (NEIGH(2,1) = 1, "
         "ITYPE(2,1) = 0); a joint must be described from both sides"},
        {0,
         [&](ControlInput& c) {
             // Slab 2's side 1 now names slab 3, so slab 1's joint on side 2 is no longer mirrored
             // even though slab 3 is valid.
             three_slabs(c);
             c.slab[1].neigh[0] = 3;
             c.slab[2].neigh[1] = 2;
             c.slab[2].itype[1] = 1;
         },
         "side 2 of slab 1 is a joint with slab 2, but side 1 of slab 2 is no joint with slab 1 (NEIGH(2,1) = 3"},
        {0,
         [](ControlInput& c) {  // slab 2 describes the joint on its side 3, which does not face side 2
             c.slab[1].neigh = {0, 0, 1, 0};
             c.slab[1].itype = {0, 0, 1, 0};
         },
         "side 2 of slab 1 is a joint with slab 2, but side 1 of slab 2 is no joint with slab 1"},
        {1, [](ControlInput& c) { c.slab[0].numdow[1] = c.slab[1].numdow[0] = 31; },
         "NUMDOW(1,2) = 31, dowels per side must be 0 to 30"},
        {1, [](ControlInput& c) { c.slab[0].numdow[3] = -1; }, "NUMDOW(1,4) = -1, dowels per side must be 0 to 30"},
        {0, [](ControlInput& c) { c.out = "    "; }, "OUTNAME is blank: the report needs a name"},
        {0, [](ControlInput& c) { c.fn50 = ""; }, "the file name of the CONTSOL work file (FN50) is blank"},
        {0, [](ControlInput& c) { c.slab[1].data = ""; }, "the file name of the slab data file of slab 2 is blank"},
        {0, [](ControlInput& c) { c.slab[0].sol = " "; }, "the file name of the SLABSOL file of slab 1 is blank"},
        {0, [](ControlInput& c) { c.fn40 = "hsflex"; },
         "file name \"hsflex\" is given to the HSFLEX work file (FN37) and to the SLABSAVE work file (FN40); one file "
         "would destroy the other"},
        {0,
         [](ControlInput& c) {
             // The report is written as OUTNAME + ".txt", so "res" clashes with "res.txt".
             c.out = "res";
             c.fn70 = "res.txt";
         },
         "file name \"res.txt\" is given to the report (OUTNAME + \".txt\") and to the ECHOPAGE work file (FN70)"},
        {0, [](ControlInput& c) { c.fn60 = "VYSTUP.DAT"; },
         "is given to the LOADSOL work file (FN60) and to the joint-iteration log \"VYSTUP.DAT\""},
        {0, [](ControlInput& c) { c.fn37 = "xs13"; }, "to the HSFLEX work file (FN37) and to the scratch file \"xs13\""},
        {0, [](ControlInput& c) { c.out = "fort.8"; c.fn40 = "fort.8.txt"; },
         "to the report (OUTNAME + \".txt\") and to the SLABSAVE work file (FN40)"},
        {0, [](ControlInput& c) { c.fn50 = "load.dat"; }, "and to the load trace \"load.dat\""},
        {0, [](ControlInput& c) { c.fn70 = "SPIN_S.DAT"; }, "and to the dowel-force file \"SPIN_S.DAT\""},
        {0, [](ControlInput& c) { c.fn37 = "INPUTFILE"; },
         "to the HSFLEX work file (FN37) and to the control file \"INPUTFILE\""},
        {0, [](ControlInput& c) { c.slab[1].data = "contsol"; },
         "to the CONTSOL work file (FN50) and to the slab data file of slab 2"},
        {0, [](ControlInput& c) { c.slab[0].data = "subg.dat"; },
         "to the pressure-shape trace \"subg.dat\" and to the slab data file of slab 1"},
        {0, [](ControlInput& c) { c.slab[0].fact = "loadsol"; },
         "to the SLABFACT file of slab 1 and to the LOADSOL work file (FN60)"},
        {0, [](ControlInput& c) { c.slab[1].sol = "fort.8"; },
         "to the SLABSOL file of slab 2 and to the node-equation trace \"fort.8\""},
        {0, [](ControlInput& c) { c.slab[1].sol = "RESULT.txt"; }, "to the SLABSOL file of slab 2 and to the report"},
        {0, [](ControlInput& c) { c.slab[0].fact = "slab.dat"; },
         "to the SLABFACT file of slab 1 and to the slab data file of slab 1"},
        {0, [](ControlInput& c) { c.slab[1].fact = "INPUTFILE"; },
         "to the SLABFACT file of slab 2 and to the control file"},
        {0, [](ControlInput& c) { c.slab[0].fact = "slab2.sol"; },
         "file name \"slab2.sol\" is given to the SLABFACT file of slab 1 and to the SLABSOL file of slab 2"},
        {0, [](ControlInput& c) { c.slab[1].sol = "slab2.fac"; },
         "given to the SLABFACT file of slab 2 and to the SLABSOL file of slab 2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        // The layout follows ijoint > 0; the case's own ijoint is set after, so -1 is written into
        // an edge-node file.
        ControlInput c = two_slabs(k.ijoint > 0 ? 1 : 0);
        c.ijoint = k.ijoint;
        k.edit(c);
        // failure() closes all units, so each case starts with none connected.
        const rt::Failure f = failure(c.lines());
        EXPECT_EQ(f.status(), rt::kExitBadInput) << f.what();
        const std::string what = f.what();
        // rfind at position 0 only matches at the start, so this checks the message prefix.
        EXPECT_EQ(what.rfind("slabnet: input error: control file \"INPUTFILE\": ", 0), 0u) << what;
        EXPECT_NE(what.find(k.message), std::string::npos) << what;
    }
}

}  // namespace
