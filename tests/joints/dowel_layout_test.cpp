// Dowel placement, numbering, the locator between edge nodes, the cubic interpolation along a side
// and the spreading of dowel forces onto the edge nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/slab_data_file.hpp"
#include "joints/dowel_forces.hpp"
#include "joints/dowel_locator.hpp"
#include "joints/dowel_placement.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/unit_numbers.hpp"
#include "slabnet/edge_nodes.hpp"
#include "runtime/units.hpp"
#include "tests/support/context_test.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/slab_fixture.hpp"

namespace {

class DowelLayout : public ContextTest {
protected:
    // A slab of nx x ny grid lines with its edge nodes and side lengths, as the set-up builds them.
    void make_slab(int IS, int nx, int ny, double lx, double ly) {
        make_grid(ctx, nx, ny, lx, ly);
        DEFEDGE(ctx, IS);
        keep_slab_grid(ctx, IS);
        joints.EDGLEN(IS, 1) = joints.EDGLEN(IS, 2) = ly;
        joints.EDGLEN(IS, 3) = joints.EDGLEN(IS, 4) = lx;
    }
    std::vector<double> positions(int IS, int L) {
        std::vector<double> p;
        for (int J = 1; J <= slabs.NUMDOW(IS, L); ++J) p.push_back(joints.VOSDOW(IS, L, J));
        return p;
    }
    TempFolder tmp_;
};

void expect_positions(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << "dowel " << k + 1;
}

}  // namespace

TEST_F(DowelLayout, UniformLayoutsRunInEdgeOrderCentredOrFromTheCorner) {
    make_slab(1, 4, 4, 4.5, 4.5);
    slabs.NUMDOW(1, 1) = 3;
    slabs.NUMDOW(1, 3) = 3;
    READNEDG(ctx, 1, 0);
    expect_positions(positions(1, 3), {0.75, 2.25, 3.75});
    expect_positions(positions(1, 1), {3.75, 2.25, 0.75});
    for (int IJ2 : {1, 10}) {
        READNEDG(ctx, 1, IJ2);
        expect_positions(positions(1, 3), {0.0, 1.5, 3.0});
        expect_positions(positions(1, 1), {4.5, 3.0, 1.5});
    }
}

TEST_F(DowelLayout, ALayoutSelectorOutsideZeroToTenLeavesTheDowelsOnTheEdgeNodes) {
    slabs.ITYPE(1, 2) = 1;  // a joint side: its edge nodes are its joint points
    make_slab(1, 4, 4, 4.5, 4.5);
    slabs.NUMDOW(1, 2) = 4;
    slabs.NUMDOW(1, 3) = 2;  // no joint: no edge-node positions, the dowels stay at 0
    for (int IJ2 : {-1, 11}) {
        READNEDG(ctx, 1, IJ2);
        expect_positions(positions(1, 2), {4.5, 3.0, 1.5, 0.0});
        expect_positions(positions(1, 3), {0.0, 0.0});
    }
}

TEST_F(DowelLayout, DowelsAreNumberedSideBySideAfterTheExplicitLayout) {
    make_slab(1, 5, 5, 4.0, 4.0);
    slabs.NUMDOW(1, 2) = 3;
    slabs.NUMDOW(1, 4) = 2;
    READNEDG(ctx, 1, 0);
    DOWEDGE(ctx, 1);
    EXPECT_EQ(joints.NDOWS(1), 5);
    EXPECT_EQ(joints.KDOW(1, 4, 2), 5);
    EXPECT_EQ(joints.DSIDE(1, 3), 2);
    EXPECT_EQ(joints.DPOS(1, 4), 1);

    // Four explicit dowels on side 2 replace the control file's three; the numbering follows them.
    rt::FArray<int, 9, 4> IDOW{};
    rt::FArray<double, 9, 4, 30> RDOW{};
    IDOW(1, 2) = 4;
    const double p[4] = {3.9, 3.0, 1.0, 0.0};
    for (int J = 1; J <= 4; ++J) RDOW(1, 2, J) = p[J - 1];
    DETVOSDW(ctx, 1, IDOW, RDOW);
    DOWEDGE(ctx, 1);
    EXPECT_EQ(slabs.NUMDOW(1, 2), 4);
    EXPECT_EQ(joints.NDOWS(1), 6);
    EXPECT_EQ(joints.KDOW(1, 4, 1), 5);
    expect_positions(positions(1, 2), {3.9, 3.0, 1.0, 0.0});
    expect_positions(positions(1, 4), {1.0, 3.0});
}

TEST_F(DowelLayout, AnExplicitPositionOffItsSideIsAnInputErrorNamingSlabSideAndValue) {
    make_slab(2, 5, 5, 4.0, 3.0);
    rt::FArray<int, 9, 4> IDOW{};
    rt::FArray<double, 9, 4, 30> RDOW{};
    IDOW(2, 1) = 2;
    RDOW(2, 1, 1) = 1.0;
    RDOW(2, 1, 2) = 3.5;  // side 1 is 3 m long
    const rt::Failure f = failure_of([&] { DETVOSDW(ctx, 2, IDOW, RDOW); });
    EXPECT_EQ(f.status(), rt::kExitBadInput);
    const std::string m = f.what();
    for (const char* part : {"MURVELT.INI", "side 1", "slab 2", "3.5"})
        EXPECT_NE(m.find(part), std::string::npos) << m;
}

TEST_F(DowelLayout, LocatorBracketsEachDowelByTheNodesOfItsSide) {
    make_slab(1, 3, 3, 2.0, 2.0);  // nodes at 0, 1, 2 along every side
    struct Case {
        int L;
        double p;
        int J1, J2;
        double XI;
    };
    // Side 3 runs x = 0, 1, 2 (positions 1, 2, 3); side 1 runs y = 2, 1, 0.
    const Case cases[] = {{3, 0.2, 1, 2, 0.2}, {1, 1.8, 2, 1, 0.8}, {3, 1.0, 1, 2, 1.0},
                          {1, 0.0, 3, 2, 0.0}, {4, 2.0, 2, 3, 1.0}, {2, 0.5, 3, 2, 0.5}};
    for (const Case& c : cases) {
        slabs.NUMDOW.fill(0);
        slabs.NUMDOW(1, c.L) = 1;
        joints.VOSDOW(1, c.L, 1) = c.p;
        DOWEDGE(ctx, 1);
        int L = 0, J1 = 0, J2 = 0;
        double XI = -1, DL = 0;
        DETNOD2(ctx, 1, 1, L, J1, J2, XI, DL);
        EXPECT_EQ(L, c.L);
        EXPECT_EQ(J1, c.J1) << "side " << c.L << " at " << c.p;
        EXPECT_EQ(J2, c.J2) << "side " << c.L << " at " << c.p;
        EXPECT_NEAR(XI, c.XI, 1e-12) << "side " << c.L << " at " << c.p;
        EXPECT_NEAR(DL, 1.0, 1e-12);
    }
}

TEST_F(DowelLayout, HermiteInterpolationReproducesCubicsAndItsEndValues) {
    const double v1[4] = {0, 0, 1, 0};
    EXPECT_NEAR(NONODEF(v1, 0.5, 1.0), 0.5, 1e-15);
    const double v2[4] = {0, 1, 0, 0};
    EXPECT_NEAR(NONODEF(v2, 0.5, 2.0), 0.25, 1e-15);
    // Any cubic is reproduced from its end values and slopes: w(c) = c^3 - 2c^2 + 0.5 on [1, 3].
    auto w = [](double c) { return c * c * c - 2 * c * c + 0.5; };
    auto dw = [](double c) { return 3 * c * c - 4 * c; };
    const double v[4] = {w(1), dw(1), w(3), dw(3)};
    for (double xi : {0.0, 0.3, 0.5, 0.9, 1.0}) EXPECT_NEAR(NONODEF(v, xi, 2.0), w(1 + 2 * xi), 1e-12);
}

TEST_F(DowelLayout, DowelForcesAreSharedByTheTwoNodesWithTheirResultantAtTheDowel) {
    make_slab(1, 3, 5, 2.0, 4.0);  // side 2: y = 4, 3, 2, 1, 0
    run.NDES = 1;
    slabs.ITYPE(1, 2) = 1;
    slabs.NEIGH(1, 2) = 1;
    slabs.NUMDOW(1, 2) = 3;
    const double pos[3] = {1.75, 1.25, 3.0};  // two between the same nodes, one on a node
    const double q[3] = {8.0, -2.0, 5.0};
    for (int J = 1; J <= 3; ++J) {
        joints.VOSDOW(1, 2, J) = pos[J - 1];
        joints.QDOW(1, 2, J) = q[J - 1];
    }
    DOWEDGE(ctx, 1);
    rt::open(unit::REPORT, "report.txt");
    TRQEDGE(ctx);
    // y = 2 is position 3, y = 1 position 4: 8 at 0.75 of the way up gives 6 and 2; -2 at 0.25
    // gives -0.5 and -1.5; 5 on the node y = 3 (position 2) goes there whole.
    EXPECT_NEAR(joints.QOKRAJ(1, 2, 3), 6.0 - 0.5, 1e-12);
    EXPECT_NEAR(joints.QOKRAJ(1, 2, 4), 2.0 - 1.5, 1e-12);
    EXPECT_NEAR(joints.QOKRAJ(1, 2, 2), 5.0, 1e-12);
    double sum = 0, moment = 0;
    for (int J = 1; J <= 5; ++J) {
        sum += joints.QOKRAJ(1, 2, J);
        moment += joints.QOKRAJ(1, 2, J) * slab.XY(2, joints.NODESD(1, 2, J));
    }
    EXPECT_NEAR(sum, 11.0, 1e-12);
    EXPECT_NEAR(moment, 8.0 * 1.75 - 2.0 * 1.25 + 5.0 * 3.0, 1e-12);
}
