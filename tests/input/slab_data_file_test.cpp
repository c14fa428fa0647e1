// The slab data file: every load kind read back, the relative grid division, restart without
// distribution, malformed records and every rejected value.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/load_tables.hpp"
#include "model/run_settings.hpp"
#include "input/slab_data_file.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/input_lines.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"
#include "slabnet/slab_data_file.hpp"

namespace {

// Turns each value into one fixed-width field with nine significant digits, which is what the
// reader's F10 formats expect; for example, 0.00001 becomes a field that still reads back exactly.
std::string f10(std::initializer_list<double> values) { return fields("%10.9g", values.begin(), values.end()); }

// Values 7 to a line, as (7F10.0) reads them.
std::vector<std::string> seven_per_line(const std::vector<double>& v) {
    // Splits the values into lines of at most seven; 25 forces give four lines holding 7, 7, 7 and
    // 4 values.
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < v.size(); k += 7)
        lines.push_back(fields("%10.9g", v.data() + k, v.data() + std::min(k + 7, v.size())));
    // An empty list still yields one blank line, because the reader consumes a line for a (7F10.0)
    // record even when it takes no values from it; without that line the later records would shift
    // by one. The 3 x 4 relative-division case depends on this.
    if (lines.empty()) lines.push_back("");
    return lines;
}

// Holds a slab data file whose default values all pass validation: a 5 x 5 grid, load kind 3 with
// zero circles, and the restart flag set, so that reading it distributes no load. Each test
// changes only the fields it needs.
struct SlabInput {
    double lx = 5, ly = 4, h = 0.2, e = 30000, nu = 0.15, tcoef = 0.00001, e0 = 100, nu0 = 0.35;
    int inerov = 0, iokr = 0, iprint = 0, ires = 0, isym1 = 0, isym2 = 0;
    int nx = 5, ny = 5;
    // These values are written only when inerov is nonzero, and the reader takes only RX(2) to
    // RX(NX/2); the rest of the division is mirrored from them.
    std::vector<double> rx, ry;                         // RX(2..NX/2), RY(2..NY/2)
    // The load kind and node flag come first, then whatever the kind needs; here that is a zero
    // count of circles.
    std::vector<std::string> load = {i5({3, 0}), i5({0})};  // records 9 and 10
    double tgrad = 0.5;
    int irea1 = 1, irea2 = 0, irea3 = 0;  // restart flag set: no load distribution

    // Writes the records in the order the reader takes them: lengths, plate constants, thermal
    // coefficient, subgrade constants, switches, grid size, the optional divisions, the load
    // block, the temperature gradient and the restart flags.
    std::vector<std::string> lines() const {
        std::vector<std::string> l = {f10({lx, ly}),   f10({h, e, nu}), f10({tcoef}), f10({e0, nu0}),
                                      i5({inerov, iokr, iprint, ires, isym1, isym2}), i5({nx, ny})};
        if (inerov != 0) {
            for (const auto& r : seven_per_line(rx)) l.push_back(r);
            for (const auto& r : seven_per_line(ry)) l.push_back(r);
        }
        l.insert(l.end(), load.begin(), load.end());
        l.push_back(f10({tgrad}));
        l.push_back(i5({irea1, irea2, irea3}));
        return l;
    }
};

class SlabDataFile : public ContextTest {
protected:
    TempFolder tmp;

    // Tests that loop over cases call this again, so that tables and run settings left by one case
    // cannot leak into the next.
    void SetUp() override {
        clear_slab_tables(ctx);
        clear_load_tables(ctx);
        run = RunSettings{};
    }
    // Closes every unit, including unit 3 when a failed read left it open.
    void TearDown() override { rt::close_all(); }

    // Writes the lines to slab.dat and reads them through unit 3 as slab is. If INREAD throws, the
    // close after it is skipped.
    void read(const std::vector<std::string>& lines, int is = 1) {
        write_lines("slab.dat", lines);
        rt::open(3, "slab.dat");
        INREAD(ctx, is);
        rt::close(3);
    }

    // Catches the failure that reading raises and closes all units, so the next case can rewrite
    // and reopen slab.dat.
    rt::Failure failure(const std::vector<std::string>& lines, int is = 1) {
        const rt::Failure f = failure_of([&] { read(lines, is); });
        rt::close_all();
        return f;
    }
};

// Reads as slab 2 to check that the slab number selects the IREA row and the table columns, while
// slab 1's entries stay empty.
TEST_F(SlabDataFile, RectangleLoadWithEveryScalarRecord) {
    SlabInput s;
    s.iokr = 1;
    s.iprint = 1;
    s.ires = 2;
    s.load = {i5({0, 1}), f10({0.7, 0.05}), f10({1.0, 0.5}), f10({2.5, 3.0})};
    s.tgrad = -0.25;
    s.irea1 = 0;
    s.irea2 = 1;
    s.irea3 = 2;
    std::vector<std::string> lines = s.lines();
    // A line after the last record must be ignored, because the reader stops after the restart
    // flags.
    lines.push_back("not a record of the slab data file");
    read(lines, 2);

    EXPECT_DOUBLE_EQ(slab.LX, 5.0);
    EXPECT_DOUBLE_EQ(slab.LY, 4.0);
    EXPECT_DOUBLE_EQ(slab.H, 0.2);
    EXPECT_DOUBLE_EQ(slab.E, 30000.0);
    EXPECT_DOUBLE_EQ(slab.NU, 0.15);
    EXPECT_DOUBLE_EQ(slab.TCOEF, 0.00001);
    EXPECT_DOUBLE_EQ(slab.E0, 100.0);
    EXPECT_DOUBLE_EQ(slab.NU0, 0.35);
    EXPECT_EQ(slab.INEROV, 0);
    EXPECT_EQ(slab.IOKR, 1);
    EXPECT_EQ(slab.IPRINT, 1);
    EXPECT_EQ(slab.IRES, 2);
    EXPECT_EQ(loads.IDRUH, 0);
    EXPECT_EQ(loads.INOD, 1);
    EXPECT_DOUBLE_EQ(loads.Q, 0.7);
    EXPECT_DOUBLE_EQ(loads.Q0, 0.05);
    EXPECT_DOUBLE_EQ(loads.X1, 1.0);
    EXPECT_DOUBLE_EQ(loads.Y1, 0.5);
    EXPECT_DOUBLE_EQ(loads.X2, 2.5);
    EXPECT_DOUBLE_EQ(loads.Y2, 3.0);
    EXPECT_DOUBLE_EQ(slab.TGRAD, -0.25);
    EXPECT_EQ(slabs.IREA(2, 1), 0);
    EXPECT_EQ(slabs.IREA(2, 2), 1);
    EXPECT_EQ(slabs.IREA(2, 3), 2);

    // The mesh is built and kept in the slab tables; the free edges are marked.
    EXPECT_EQ(slab.IUZ, 25);
    EXPECT_EQ(slabs.NXS(2), 5);
    EXPECT_EQ(slabs.NYS(2), 5);
    EXPECT_DOUBLE_EQ(slabs.XYS(2, 1, 25), 5.0);
    EXPECT_DOUBLE_EQ(slabs.XYS(2, 2, 25), 0.0);
    // Nodes run down each column, so node 7 is column 2, row 2. With a uniform 5 x 5 division that
    // gives x = 5 * 0.25 = 1.25 and y = (1 - 0.25) * 4 = 3.0, since row 1 lies at y = LY.
    EXPECT_DOUBLE_EQ(slabs.XYS(2, 1, 7), 1.25);
    EXPECT_DOUBLE_EQ(slabs.XYS(2, 2, 7), 3.0);
    // NTYPE(1) = 10 marks the corner node as lying on a free edge when IOKR = 1; the middle node
    // 13 stays 0.
    EXPECT_EQ(slab.NTYPE(1), 10);
    EXPECT_EQ(slab.NTYPE(13), 0);
    EXPECT_EQ(slabs.NXS(1), 0);
}

TEST_F(SlabDataFile, NodalForcesSevenToALine) {
    SlabInput s;
    s.ny = 5;
    std::vector<double> quz;
    for (int k = 1; k <= 25; ++k) quz.push_back(1.5 * k);
    s.load = seven_per_line(quz);
    ASSERT_EQ(s.load.size(), 4u);  // 7, 7, 7, 4
    // The kind record goes in front of the four lines of forces.
    s.load.insert(s.load.begin(), i5({1, 0}));
    loads.Q0 = 7.0;  // the outside value of an earlier rectangle load does not survive
    read(s.lines());
    EXPECT_EQ(loads.IDRUH, 1);
    for (int k = 1; k <= 25; ++k) EXPECT_DOUBLE_EQ(loads.QUZ(k), 1.5 * k) << k;
    // QUZ is filled only up to IUZ = 25.
    EXPECT_DOUBLE_EQ(loads.QUZ(26), 0.0);
    EXPECT_DOUBLE_EQ(loads.Q0, 0.0);
    EXPECT_DOUBLE_EQ(slab.TGRAD, 0.5);
    EXPECT_EQ(slabs.IREA(1, 1), 1);
    EXPECT_EQ(slab.NTYPE(1), 0);  // IOKR = 0: no free edges
}

// Circles are read and stored; the kinds that are not distributed, and kind 2 on a restart,
// leave the element marks and nodal forces alone and open no load trace.
TEST_F(SlabDataFile, CirclesStoredWithoutDistribution) {
    // Covers kinds 3 and 5 without a restart, and kind 2 with the restart flag set. Each case
    // reads as slab 3 and calls SetUp again first.
    for (auto [kind, irea1] : std::vector<std::pair<int, int>>{{3, 0}, {5, 0}, {2, 1}}) {
        SCOPED_TRACE(kind);
        SetUp();
        SlabInput s;
        s.irea1 = irea1;
        // Each circle takes one line of four values, stored in CIRC(1..4, circle).
        s.load = {i5({kind, 0}), i5({2}), f10({2.5, 2.0, 0.15, 0.7}), f10({1.0, 1.5, 4.0, 0.0048})};
        read(s.lines(), 3);
        EXPECT_EQ(loads.NLOAD, 2);
        EXPECT_DOUBLE_EQ(loads.CIRC(1, 1), 2.5);
        EXPECT_DOUBLE_EQ(loads.CIRC(2, 1), 2.0);
        EXPECT_DOUBLE_EQ(loads.CIRC(3, 1), 0.15);
        EXPECT_DOUBLE_EQ(loads.CIRC(4, 1), 0.7);
        EXPECT_DOUBLE_EQ(loads.CIRC(3, 2), 4.0);
        EXPECT_DOUBLE_EQ(loads.CIRC(4, 2), 0.0048);
        EXPECT_DOUBLE_EQ(slab.TGRAD, 0.5);
        EXPECT_EQ(slabs.IREA(3, 1), irea1);
        // These bounds cover the whole LFLAG column and QUZ table, so no entry anywhere may have
        // been marked.
        for (int e = 1; e <= 800; ++e) ASSERT_EQ(loads.LFLAG(e, 1), 0) << e;
        for (int k = 1; k <= 441; ++k) ASSERT_EQ(loads.QUZ(k), 0.0) << k;
        EXPECT_FALSE(std::filesystem::exists("load.dat"));
    }
}

TEST_F(SlabDataFile, QuadrilateralsTakeThreeLinesEach) {
    SlabInput s;
    // Each quadrilateral takes three lines: x1 y1 x2 y2 x3 y3 x4, then y4, then its pressure.
    s.load = {i5({4, 0}),
              i5({2}),
              f10({0.5, 0.5, 2.0, 0.5, 2.0, 1.5, 0.5}),
              f10({1.5}),
              f10({0.8}),
              f10({3.0, 1.0, 4.5, 1.0, 4.5, 3.5, 3.0}),
              f10({3.5}),
              f10({0.25})};
    read(s.lines());
    EXPECT_EQ(loads.NLOAD, 2);
    const double xq[2][4] = {{0.5, 2.0, 2.0, 0.5}, {3.0, 4.5, 4.5, 3.0}};
    const double yq[2][4] = {{0.5, 0.5, 1.5, 1.5}, {1.0, 1.0, 3.5, 3.5}};
    for (int i = 1; i <= 2; ++i)
        for (int n = 1; n <= 4; ++n) {
            EXPECT_DOUBLE_EQ(loads.XQ(n, i), xq[i - 1][n - 1]) << i << " " << n;
            EXPECT_DOUBLE_EQ(loads.YQ(n, i), yq[i - 1][n - 1]) << i << " " << n;
        }
    EXPECT_DOUBLE_EQ(loads.QQ(1), 0.8);
    EXPECT_DOUBLE_EQ(loads.QQ(2), 0.25);
    EXPECT_DOUBLE_EQ(slab.TGRAD, 0.5);
    EXPECT_EQ(slabs.IREA(1, 1), 1);
}

// Without a restart the reader hands circles and quadrilaterals to their distribution.
TEST_F(SlabDataFile, DistributesAreaLoadsWhenThePlateIsSolvedAnew) {
    // With IREA(1) = 0 a circle (kind 2) or a quadrilateral (kind 4) must leave at least one
    // element mark. The loop checks marks 1 to 32 of load 1 for any nonzero one.
    for (auto [kind, routine] : std::vector<std::pair<int, std::string>>{{2, "LOADN"}, {4, "LOADOB"}}) {
        SCOPED_TRACE(routine);
        SetUp();
        SlabInput s;
        s.irea1 = 0;
        if (kind == 2) s.load = {i5({2, 0}), i5({1}), f10({2.5, 2.0, 1.0, 0.7})};
        else s.load = {i5({4, 0}), i5({1}), f10({1.0, 1.0, 4.0, 1.0, 4.0, 3.0, 1.0}), f10({3.0}), f10({0.7})};
        read(s.lines());
        bool marked = false;
        for (int e = 1; e <= 32; ++e) marked = marked || loads.LFLAG(e, 1) != 0;
        EXPECT_TRUE(marked);
    }
}

TEST_F(SlabDataFile, RelativeDivisionIsMirroredAboutTheMiddle) {
    struct Case {
        int nx, ny;
        std::vector<double> rx, ry;          // values read
        std::vector<double> want_x, want_y;  // the whole division
    };
    std::vector<double> rx21, want21;
    for (int j = 2; j <= 10; ++j) rx21.push_back(0.05 * (j - 1) - 0.01);
    want21.push_back(0.0);
    for (double v : rx21) want21.push_back(v);
    want21.push_back(0.5);
    for (int j = 10; j >= 2; --j) want21.push_back(1.0 - rx21[std::size_t(j - 2)]);
    want21.push_back(1.0);
    const std::vector<Case> cases = {
        {3, 4, {}, {0.3}, {0.0, 0.5, 1.0}, {0.0, 0.3, 0.7, 1.0}},
        {4, 3, {0.3}, {}, {0.0, 0.3, 0.7, 1.0}, {0.0, 0.5, 1.0}},
        {7, 6, {0.1, 0.25}, {0.2, 0.4}, {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}, {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {21, 21, rx21, rx21, want21, want21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        SetUp();
        SlabInput s;
        s.inerov = 1;
        s.nx = c.nx;
        s.ny = c.ny;
        s.rx = c.rx;
        s.ry = c.ry;
        read(s.lines());
        EXPECT_EQ(slab.INEROV, 1);
        for (int i = 1; i <= c.nx; ++i) {
            EXPECT_NEAR(slab.RX(i), c.want_x[std::size_t(i - 1)], 1e-15) << i;
            // node coordinates of column i, row 1
            EXPECT_DOUBLE_EQ(slab.XY(1, (i - 1) * c.ny + 1), slab.LX * slab.RX(i));
        }
        // Row j has y = (1 - RY(j)) * LY, so RY counts down from the top edge.
        for (int j = 1; j <= c.ny; ++j) {
            EXPECT_NEAR(slab.RY(j), c.want_y[std::size_t(j - 1)], 1e-15) << j;
            EXPECT_DOUBLE_EQ(slab.XY(2, j), (1.0 - slab.RY(j)) * slab.LY);
        }
        EXPECT_DOUBLE_EQ(slab.TGRAD, 0.5);  // the records after the division are in step
    }
}

// good has 13 lines: six scalar records, the load kind, four lines of forces, the gradient and the
// restart flags. Cutting it short or putting text into a numeric field must end the run with the
// I/O status and a message naming unit 3 and slab.dat.
TEST_F(SlabDataFile, MalformedRecordsEndTheRunNamingUnitAndFile) {
    SlabInput s;
    s.load = {i5({1, 0})};
    std::vector<double> quz(25, 1.0);
    for (const auto& l : seven_per_line(quz)) s.load.push_back(l);
    const std::vector<std::string> good = s.lines();
    std::vector<std::vector<std::string>> bad;
    // Cut after 0, 1, 5, 6, 9, 11 and 12 lines. The last cut drops only the restart flags.
    for (std::size_t keep : {0u, 1u, 5u, 6u, 9u, 11u, 12u}) bad.emplace_back(good.begin(), good.begin() + keep);
    for (auto [line, text] : std::vector<std::pair<int, const char*>>{
             {0, "      five       4.0"}, {5, "    5    x"}, {8, "       1.0      one"}, {12, "    0    0    a"}}) {
        bad.push_back(good);
        bad.back()[std::size_t(line)] = text;
    }
    for (const auto& lines : bad) {
        SCOPED_TRACE(std::to_string(lines.size()) + " lines, first: " + (lines.empty() ? "" : lines[0]));
        const rt::Failure f = failure(lines);
        EXPECT_EQ(f.status(), rt::kExitIoError) << f.what();
        EXPECT_NE(std::string(f.what()).find("unit 3"), std::string::npos) << f.what();
        EXPECT_NE(std::string(f.what()).find("\"slab.dat\""), std::string::npos) << f.what();
    }
}

// Every case reads as slab 2 and expects the bad-input status. The message must start with the
// prefix naming the file and slab, and contain the value and its limit. Some cases check only the
// leading part of the message.
TEST_F(SlabDataFile, RejectedValuesNameTheFileTheValueAndTheLimit) {
    struct Case {
        std::function<void(SlabInput&)> edit;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](SlabInput& s) { s.lx = 0; }, "LX = 0, must be above 0"},
        {[](SlabInput& s) { s.ly = -4; }, "LY = -4, must be above 0"},
        {[](SlabInput& s) { s.h = 0; }, "H = 0, must be above 0"},
        {[](SlabInput& s) { s.e = 0; }, "E = 0, must be above 0"},
        {[](SlabInput& s) { s.e0 = -1; }, "E0 = -1, must be above 0"},
        {[](SlabInput& s) { s.nu = -1; }, "NU = -1, must be above -1 and at most 0.5"},
        {[](SlabInput& s) { s.nu = 0.50001; }, "NU = 0.50001, must be above -1 and at most 0.5"},
        {[](SlabInput& s) { s.nu0 = 0.6; }, "NU0 = 0.6, must be above -1 and at most 0.5"},
        {[](SlabInput& s) { s.nu0 = -1.5; }, "NU0 = -1.5, must be above -1 and at most 0.5"},
        {[](SlabInput& s) { s.isym1 = 1; }, "ISYM(1) = 1, must be 0: a symmetric reduction is not carried through"},
        {[](SlabInput& s) { s.isym2 = -1; }, "ISYM(2) = -1, must be 0"},
        {[](SlabInput& s) { s.nx = 2; }, "NX = 2, grid lines in x must be 3 to 21"},
        {[](SlabInput& s) { s.nx = 22; }, "NX = 22, grid lines in x must be 3 to 21"},
        {[](SlabInput& s) { s.ny = 0; }, "NY = 0, grid lines in y must be 3 to 21"},
        {[](SlabInput& s) { s.ny = 25; }, "NY = 25, grid lines in y must be 3 to 21"},
        {[](SlabInput& s) { s.inerov = 1, s.nx = 6, s.rx = {0.0, 0.3}, s.ry = {0.2}; },
         "RX(2) = 0, the relative positions RX(2) to RX(3) must rise strictly from 0 and stay below 0.5"},
        {[](SlabInput& s) { s.inerov = 1, s.nx = 7, s.rx = {0.3, 0.2}, s.ry = {0.2}; }, "RX(3) = 0.2"},
        {[](SlabInput& s) { s.inerov = 1, s.nx = 7, s.rx = {0.3, 0.3}, s.ry = {0.2}; }, "RX(3) = 0.3"},
        {[](SlabInput& s) { s.inerov = 1, s.nx = 7, s.rx = {0.2, 0.5}, s.ry = {0.2}; }, "RX(3) = 0.5"},
        {[](SlabInput& s) { s.inerov = 1, s.nx = 4, s.rx = {0.5}, s.ry = {0.2}; }, "RX(2) = 0.5"},
        {[](SlabInput& s) { s.inerov = 1, s.rx = {0.2}, s.ry = {0.7}; },
         "RY(2) = 0.7, the relative positions RY(2) to RY(2) must rise strictly"},
        {[](SlabInput& s) { s.load = {i5({2, 0}), i5({16})}; }, "NLOAD = 16, the number of circles must be 0 to 15"},
        {[](SlabInput& s) { s.load = {i5({3, 0}), i5({-1})}; }, "NLOAD = -1, the number of circles must be 0 to 15"},
        {[](SlabInput& s) { s.load = {i5({4, 0}), i5({9})}; },
         "NLOAD = 9, the number of quadrilaterals must be 0 to 8"},
        {[](SlabInput& s) { s.load = {i5({4, 0}), i5({-2})}; },
         "NLOAD = -2, the number of quadrilaterals must be 0 to 8"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        SetUp();
        SlabInput s;
        k.edit(s);
        const rt::Failure f = failure(s.lines(), 2);
        EXPECT_EQ(f.status(), rt::kExitBadInput) << f.what();
        const std::string what = f.what();
        EXPECT_EQ(what.rfind("slabnet: input error: slab data file \"slab.dat\" (slab 2): ", 0), 0u) << what;
        EXPECT_NE(what.find(k.message), std::string::npos) << what;
    }
}

// Each value sits exactly on or just inside its limit. A 21 x 3 grid gives IUZ = 63 nodes, and 15
// circles is the largest count accepted.
TEST_F(SlabDataFile, LimitValuesAreAccepted) {
    SlabInput s;
    s.nu = 0.5;
    s.nu0 = -0.99;
    s.nx = 21;
    s.ny = 3;
    s.load = {i5({2, 0}), i5({15})};
    for (int i = 0; i < 15; ++i) s.load.push_back(f10({1.0, 1.0, 0.1, 0.5}));
    read(s.lines());
    EXPECT_EQ(slab.IUZ, 63);
    EXPECT_EQ(loads.NLOAD, 15);
}

// In the edge-node model the two sides of a joint carry one joint point per edge node each.
TEST_F(SlabDataFile, EdgeNodeJointsNeedTheSameGridLinesOnBothSides) {
    // Slab 1's side 2 faces slab 2, and slab 2's side 1 faces slab 1, both with joint type 1. The
    // error message below reads the sides this way.
    slabs.NEIGH(1, 2) = 2;
    slabs.ITYPE(1, 2) = 1;
    slabs.NEIGH(2, 1) = 1;
    slabs.ITYPE(2, 1) = 1;
    SlabInput first;
    first.ny = 5;
    first.nx = 7;
    // Slab 1 has 5 lines in y, so its side 2 carries 5 edge nodes.
    read(first.lines(), 1);

    SlabInput second;
    second.ny = 7;
    // With IJOINT = 0 each edge node is a joint point, so 7 lines on slab 2's facing side cannot
    // match slab 1's 5.
    run.IJOINT = 0;
    const rt::Failure f = failure(second.lines(), 2);
    EXPECT_EQ(f.status(), rt::kExitBadInput) << f.what();
    EXPECT_NE(std::string(f.what()).find("NY = 7 gives side 1 7 edge nodes, but the facing side 2 of slab 1 has 5; "
                                         "both sides of a joint need the same number of joint points"),
              std::string::npos)
        << f.what();

    run.IJOINT = 1;  // dowels: the joint points are the dowels, whatever the grids
    EXPECT_NO_THROW(read(second.lines(), 2));
    run.IJOINT = 0;
    second.ny = 5;  // the grid across the joint may differ
    // Only the count along the shared side must agree, so NX may differ from slab 1's 7.
    second.nx = 3;
    EXPECT_NO_THROW(read(second.lines(), 2));
}

}  // namespace
