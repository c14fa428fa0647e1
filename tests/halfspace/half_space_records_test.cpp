// Flexibility records against the classical settlement of a uniformly loaded rectangle, the
// exact hat integrals and the point-load limit; the record layout on file, the trace file and
// the control print.
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "halfspace/half_space_records.hpp"
#include "halfspace/slab_interaction.hpp"
#include "tests/support/half_space_test_support.hpp"
#include "tests/support/test_files.hpp"

using hst::SlabDef;

namespace {

class HalfSpaceRecords : public hst::TempDirTest {};

double fortran_real(std::string s) {
    for (char& ch : s)
        if (ch == 'D') ch = 'E';
    return std::stod(s);
}

// Relative line positions of a mirror-symmetric, non-uniform division.
std::vector<double> graded(int n) {
    std::vector<double> r(n);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / double(n - 1);  // 0 .. 1
        r[i] = 0.5 - 0.5 * std::cos(hst::kPi * t);   // denser towards the edges
    }
    r[0] = 0.0;
    r[n - 1] = 1.0;
    if (n % 2 == 1) r[n / 2] = 0.5;
    for (int i = 0; i < n / 2; ++i) r[n - 1 - i] = 1.0 - r[i];
    return r;
}

}  // namespace

// The hat columns of every node of a slab add up to a uniform unit pressure, so each column sum
// of the own record is the settlement under a uniformly loaded rectangle; the hat integrals and
// moments are the exact areas and centroids. Uniform and non-uniform, square and oblong, odd and
// even line counts.
TEST_F(HalfSpaceRecords, OwnRecordColumnSumsAreTheSettlementOfTheLoadedSlab) {
    open_work_files();
    std::vector<SlabDef> grids = {
        {3, 3, 2.0, 2.0},
        {7, 7, 4.0, 4.0},
        {9, 5, 6.0, 2.5},
        {6, 8, 3.0, 5.0},
        {21, 21, 5.0, 4.0},
        {7, 5, 5.0, 3.5, 0, 0, 1, graded(7), graded(5)},
        {8, 6, 4.5, 3.0, 0, 0, 1, graded(8), graded(6)},
        {5, 10, 3.0, 6.0, 0, 0, 1, graded(5), graded(10)},
    };
    for (const SlabDef& g : grids) {
        hst::load_field(ctx, {g});
        ZAPIS(ctx);
        POLPRS(ctx, 1);
        const hst::Record f = hst::read_record(37, 1);
        const int iuz = slab.IUZ;
        double area = 0.0, mx = 0.0, my = 0.0;
        for (int i = 1; i <= iuz; ++i) {
            double a, ex, ey;
            hst::hat_from_cells(ctx, i, a, ex, ey);
            EXPECT_NEAR(f(i, iuz + 1), a, 1e-13 * g.lx * g.ly) << g.nx << "x" << g.ny << " node " << i;
            EXPECT_NEAR(f(i, iuz + 2), ex, 1e-13 * g.lx * g.lx * g.ly) << g.nx << "x" << g.ny << " node " << i;
            EXPECT_NEAR(f(i, iuz + 3), ey, 1e-13 * g.lx * g.ly * g.ly) << g.nx << "x" << g.ny << " node " << i;
            area += f(i, iuz + 1);
            mx += f(i, iuz + 2);
            my += f(i, iuz + 3);
        }
        EXPECT_NEAR(area, g.lx * g.ly, 1e-12 * g.lx * g.ly);
        EXPECT_NEAR(mx, 0.5 * g.lx * g.lx * g.ly, 1e-12 * g.lx * g.lx * g.ly);
        EXPECT_NEAR(my, 0.5 * g.lx * g.ly * g.ly, 1e-12 * g.lx * g.ly * g.ly);

        double largest = 0.0;
        int at = 0;
        for (int n = 1; n <= iuz; ++n) {
            double s = 0.0;
            for (int i = 1; i <= iuz; ++i) s += f(i, n);
            const double expect = hst::slab_settlement(ctx, g, g, n, slab.E0, slab.NU0, 1);
            EXPECT_NEAR(s, expect, 1e-12 * expect) << g.nx << "x" << g.ny << " node " << n;
            if (s > largest) {
                largest = s;
                at = n;
            }
        }
        // largest at the node nearest the slab centre
        const double cx = 0.5 * g.lx, cy = 0.5 * g.ly;
        for (int n = 1; n <= iuz; ++n)
            EXPECT_GE(std::hypot(slab.XY(1, n) - cx, slab.XY(2, n) - cy) + 1e-12,
                      std::hypot(slab.XY(1, at) - cx, slab.XY(2, at) - cy));
    }
}

// A relative division that places the lines uniformly gives the record of the uniform division
// (which builds it from prototypes of one corner triangle).
TEST_F(HalfSpaceRecords, RelativeDivisionPlacingLinesUniformlyGivesTheUniformRecord) {
    open_work_files();
    for (auto [nx, ny] : {std::pair<int, int>{7, 5}, std::pair<int, int>{6, 9}}) {
        SlabDef u{nx, ny, 4.0, 3.0};
        SlabDef r = u;
        for (int i = 0; i < nx; ++i) r.rx.push_back(double(i) / (nx - 1));
        for (int j = 0; j < ny; ++j) r.ry.push_back(double(j) / (ny - 1));
        hst::load_field(ctx, {u});
        ZAPIS(ctx);
        POLPRS(ctx, 1);
        const hst::Record fu = hst::read_record(37, 1);
        hst::load_field(ctx, {r});
        POLPRS(ctx, 1);
        const hst::Record fr = hst::read_record(37, 1);
        double scale = 0.0;
        for (int i = 1; i <= nx * ny; ++i) scale = std::max(scale, fu(i, i));
        for (int i = 1; i <= nx * ny; ++i)
            for (int j = 1; j <= nx * ny + 3; ++j)
                ASSERT_NEAR(fu(i, j), fr(i, j), 1e-12 * std::max(scale, std::fabs(fu(i, j))))
                    << nx << "x" << ny << " (" << i << ", " << j << ")";
    }
}

// Row by row, the own record (first quarter, then mirrored rows) equals the record towards a
// slab of another type lying on the same place, which computes every row from its star.
TEST_F(HalfSpaceRecords, OwnRecordRowsEqualThoseComputedForEveryNode) {
    open_work_files();
    const std::vector<SlabDef> grids = {
        {7, 5, 4.0, 3.0},
        {6, 8, 3.0, 5.0},
        {8, 7, 4.5, 3.0, 0, 0, 1, graded(8), graded(7)},
    };
    for (const SlabDef& g : grids) {
        SlabDef twin = g;
        twin.type = 2;
        hst::load_field(ctx, {g, twin});
        ZAPIS(ctx);
        hst::load_slab(ctx, 1, g);
        POLPRS(ctx, 1);
        const hst::Record own = hst::read_record(37, slabs.ISZAP(1, 1, 1));
        const hst::Record each = hst::read_record(37, slabs.ISZAP(1, 2, 1));
        const int iuz = g.nx * g.ny;
        double scale = 0.0;
        for (int i = 1; i <= iuz; ++i) scale = std::max(scale, own(i, i));
        for (int i = 1; i <= iuz; ++i)
            for (int n = 1; n <= iuz; ++n)
                ASSERT_NEAR(own(i, n), each(i, n), 1e-12 * scale) << g.nx << "x" << g.ny << " (" << i << ", " << n << ")";
    }
}

// Every record of a field of unequal slabs (grid sizes, odd and even counts, uniform and
// relative division): summed over the loaded slab's hats, it is the settlement of the receiving
// slab's nodes under a uniform pressure on the loaded slab.
TEST_F(HalfSpaceRecords, RecordsBetweenUnequalSlabsGiveTheSettlementOfTheLoadedSlab) {
    open_work_files();
    const std::vector<SlabDef> defs = {
        {3, 3, 2.0, 2.0, 0.0, 0.0, 1},
        {8, 6, 4.0, 3.0, 2.0, 0.0, 2},
        {6, 7, 3.0, 3.5, -3.5, -4.0, 3, graded(6), graded(7)},
    };
    hst::load_field(ctx, defs);
    ZAPIS(ctx);
    ASSERT_EQ(slabs.IZAP, 9);
    for (int is = 1; is <= 3; ++is) {
        hst::load_slab(ctx, is, defs[is - 1]);
        POLPRS(ctx, is);
    }
    for (int I = 1; I <= 3; ++I) {
        for (int J = 1; J <= 3; ++J) {
            const hst::Record f = hst::read_record(37, slabs.ISZAP(I, J, 1));
            const int ni = slabs.NXS(I) * slabs.NYS(I), nj = slabs.NXS(J) * slabs.NYS(J);
            for (int n = 1; n <= nj; ++n) {
                double s = 0.0;
                for (int i = 1; i <= ni; ++i) s += f(i, n);
                const double expect = hst::slab_settlement(ctx, defs[I - 1], defs[J - 1], n, slab.E0, slab.NU0, J);
                EXPECT_NEAR(s, expect, 1e-12 * expect) << "pair (" << I << ", " << J << ") node " << n;
            }
            // nothing of an earlier record of another size is left outside the used part
            const int used = I == J ? ni + 3 : nj;
            for (int j = 1; j <= 445; ++j)
                for (int i = 1; i <= 441; ++i)
                    if (i > ni || j > used) {
                        ASSERT_EQ(f(i, j), 0.0) << "pair (" << I << ", " << J << ") at " << i << ", " << j;
                    }
        }
    }
}

// Far from the loaded slab every hat acts as its resultant at its centroid.
TEST_F(HalfSpaceRecords, DistantSlabSeesEachHatAsAPointLoad) {
    open_work_files();
    const std::vector<SlabDef> defs = {{5, 7, 4.0, 3.0, 0.0, 0.0, 1}, {4, 3, 2.0, 2.0, 150.0, -100.0, 2}};
    hst::load_field(ctx, defs);
    ZAPIS(ctx);
    hst::load_slab(ctx, 1, defs[0]);
    POLPRS(ctx, 1);
    const hst::Record own = hst::read_record(37, slabs.ISZAP(1, 1, 1));
    const hst::Record far = hst::read_record(37, slabs.ISZAP(1, 2, 1));
    const int iuz = 35;
    const double factor = (1.0 - slab.NU0 * slab.NU0) / (hst::kPi * slab.E0);
    for (int i = 1; i <= iuz; ++i) {
        const double a = own(i, iuz + 1), cx = own(i, iuz + 2) / a, cy = own(i, iuz + 3) / a;
        for (int n = 1; n <= 12; ++n) {
            const double x = slabs.XYS(2, 1, n) + 150.0, y = slabs.XYS(2, 2, n) - 100.0;
            const double point = a * factor / std::hypot(x - cx, y - cy);
            EXPECT_NEAR(far(i, n), point, 1e-5 * point) << "hat " << i << " node " << n;
        }
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(far(i, iuz + k), 0.0);
    }
}

// Records sit at byte 4 RECL (r - 1) of HSFLEX; the trace file holds two lines per node pair
// for every record written; the control print follows the print switch.
TEST_F(HalfSpaceRecords, RecordOffsetTraceLinesAndControlPrint) {
    open_work_files();
    const std::vector<SlabDef> defs = {{5, 5, 4.0, 3.0, 0.0, 0.0, 1}, {5, 5, 4.0, 3.0, 4.0, 0.0, 1}};
    hst::load_field(ctx, defs);
    ZAPIS(ctx);  // records 1 (own) and 2 (towards slab 2), both computed by slab 1
    hst::load_slab(ctx, 1, defs[0]);
    slab.IPRINT = 1;
    POLPRS(ctx, 1);
    rt::close(37);
    rt::close(4);

    const std::string bin = file_text("hsflex.bin");
    ASSERT_EQ(bin.size(), 2u * 4u * hst::kRecl);
    rt::open(37, "hsflex.bin", rt::Form::Unformatted, rt::Access::Direct, hst::kRecl);
    for (int rec : {1, 2}) {
        const hst::Record f = hst::read_record(37, rec);
        std::vector<double> raw(hst::kRecordValues);
        std::memcpy(raw.data(), bin.data() + std::size_t(rec - 1) * 4u * hst::kRecl, raw.size() * sizeof(double));
        EXPECT_EQ(raw, f.v) << rec;
        EXPECT_GT(f(1, 1), 0.0);
        // the padding after the values is zero
        const std::size_t pad = std::size_t(rec - 1) * 4u * hst::kRecl + hst::kRecordValues * sizeof(double);
        EXPECT_EQ(bin.find_first_not_of('\0', pad), rec == 2 ? std::string::npos : std::size_t(4u * hst::kRecl));
    }

    // two lines per node pair (column, row and its mirror row) for each of the two records
    const hst::Record own = hst::read_record(37, 1);
    const std::vector<std::string> trace = text_lines(file_text("subg.dat"));
    ASSERT_EQ(trace.size(), 2u * 2u * 5u * 3u);
    std::size_t k = 0;
    for (int rec = 1; rec <= 2; ++rec)
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 3; ++r)
                for (int node : {(c - 1) * 5 + r, (c - 1) * 5 + 6 - r}) {
                    const std::string& l = trace[k++];
                    ASSERT_EQ(l.size(), 3u + 3u + 5u + 45u) << l;
                    EXPECT_EQ(l.substr(0, 3), "   ");
                    EXPECT_EQ(std::stoi(l.substr(3, 3)), node);
                    for (int v = 0; v < 3; ++v) {
                        const double got = fortran_real(l.substr(11 + 15 * v, 15));
                        const double expect = rec == 1 ? own(node, 25 + 1 + v) : 0.0;
                        EXPECT_NEAR(got, expect, 5.01e-6 * std::fabs(expect)) << l;  // six digits
                    }
                }

    // heading, one "KE =" block per first-quarter node and the column sums
    const std::string report = file_text("report.txt");
    EXPECT_NE(report.find("KONTROLA VYPOCTU PRUHYBU POLOPROSTORU"), std::string::npos);
    std::size_t ke = 0;
    for (const std::string& l : text_lines(report))
        if (l.find("KE =") != std::string::npos) ++ke;
    EXPECT_EQ(ke, 9u);

    // slab 2 owns no record: nothing is written, the trace file stays as it was; with a
    // negative print switch there is no heading
    rt::open(4, "report2.txt");
    hst::load_slab(ctx, 2, defs[1]);
    slab.IPRINT = 1;
    POLPRS(ctx, 2);
    rt::close(4);
    EXPECT_EQ(file_text("hsflex.bin").size(), bin.size());
    EXPECT_EQ(text_lines(file_text("subg.dat")).size(), trace.size());
    EXPECT_NE(file_text("report2.txt").find("KONTROLA VYPOCTU PRUHYBU POLOPROSTORU"), std::string::npos);

    rt::open(4, "report3.txt");
    hst::load_slab(ctx, 1, defs[0]);
    slab.IPRINT = -1;
    POLPRS(ctx, 1);
    rt::close(4);
    const std::string quiet = file_text("report3.txt");
    EXPECT_EQ(quiet.find("KONTROLA"), std::string::npos);
    ke = 0;
    std::size_t values = 0;
    for (const std::string& l : text_lines(quiet)) {
        if (l.find("KE =") != std::string::npos) ++ke;
        else ++values;
    }
    EXPECT_EQ(ke, 9u);
    EXPECT_EQ(values, 9u * 5u);  // 28 values of a row, six a line; no column sums
}
