// The dowel-force file's records, read and written, and the deflections at the dowels of a slab.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "joints/dowel_deflections.hpp"
#include "joints/dowel_force_file.hpp"
#include "joints/dowel_placement.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/unit_numbers.hpp"
#include "slabnet/edge_nodes.hpp"
#include "runtime/units.hpp"
#include "tests/support/context_test.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

// Two slabs joined along side 2 of slab 1 and side 1 of slab 2, with three dowels on each of those
// sides and the report unit open for the routines under test.
class DowelFiles : public ContextTest {
protected:
    void SetUp() override {
        rt::open(unit::REPORT, "report.txt");
        run.NDES = 2;
        slabs.ITYPE(1, 2) = slabs.ITYPE(2, 1) = 1;
        slabs.NEIGH(1, 2) = 2;
        slabs.NEIGH(2, 1) = 1;
        slabs.NUMDOW(1, 2) = slabs.NUMDOW(2, 1) = 3;
    }
    void TearDown() override { rt::close(unit::REPORT); }
    TempFolder tmp_;
};

}  // namespace

TEST_F(DowelFiles, RecordsHoldSlabSideDowelAndForceInTheirColumnsAndReadBackOpposite) {
    const double q[3] = {12.5, -3.0, 0.0};
    for (int J = 1; J <= 3; ++J) joints.QDOW(1, 2, J) = q[J - 1];
    // Flag 1 writes slab 1's jointed-side forces to SPIN_S.DAT, one record per dowel; flag 0
    // further down reads them back.
    R_W_SPIN_SILY(ctx, 1);
    // columns 1-10 the label, 11-30 the force: 12.5 is four blanks and 0.1250000000D+02
    EXPECT_EQ(file_text("SPIN_S.DAT"), std::string("  1  2  1 ") + "    0.1250000000D+02" +  //
                                           "  1  2  2 " + "   -0.3000000000D+01" +         //
                                           "  1  2  3 " + "    0.0000000000D+00");
    // Clearing the forces first means every value compared below, slab 2's included, can only have
    // come from the file.
    joints.QDOW.fill(0.0);
    R_W_SPIN_SILY(ctx, 0);
    for (int J = 1; J <= 3; ++J) {
        EXPECT_EQ(joints.QDOW(1, 2, J), q[J - 1]);
        // The neighbour's facing side gets each force with its sign reversed, as a joint's two
        // sides carry equal and opposite forces.
        EXPECT_EQ(joints.QDOW(2, 1, J), -q[J - 1]);
    }
}

TEST_F(DowelFiles, HandMadeFieldsTakeImpliedDecimalsAndBlanksReadAsZero) {
    // A blank force field reads as zero, a field without a point takes ten implied decimals (25
    // becomes 25e-10), and 2.5 is read as written.
    write_file("SPIN_S.DAT", std::string("  1  2  1") + " " + "                  25" +  //
                                 "  1  2  2" + " " + "                    " +          //
                                 "  1  2  3" + " " + "                 2.5");
    R_W_SPIN_SILY(ctx, 0);
    EXPECT_DOUBLE_EQ(joints.QDOW(1, 2, 1), 25e-10);
    EXPECT_EQ(joints.QDOW(1, 2, 2), 0.0);
    EXPECT_EQ(joints.QDOW(1, 2, 3), 2.5);
}

TEST_F(DowelFiles, DeflectionAtADowelAddsRigidPlaneCurlingEdgeCurveAndDowelForces) {
    // One slab, 3 x 3 grid on 2 m x 2 m, one dowel on side 3 at x = 0.5 between nodes x = 0, 1.
    run.NDES = 1;
    slabs.ITYPE.fill(0);
    slabs.NUMDOW.fill(0);
    slabs.NUMDOW(1, 3) = 1;
    slab.NX = slab.NY = 3;
    slab.LX = slab.LY = 2.0;
    slab.INEROV = 0;
    convert_star_offsets(ctx);
    TRIG(ctx);
    DEFEDGE(ctx, 1);
    // The slab's stored node coordinates are made to match the grid the edge nodes were just built
    // on.
    for (int k = 1; k <= slab.IUZ; ++k)
        for (int d = 1; d <= 2; ++d) slabs.XYS(1, d, k) = slab.XY(d, k);
    joints.VOSDOW(1, 3, 1) = 0.5;
    DOWEDGE(ctx, 1);
    // Edge curve w = x^2 along side 3 (slope 2x), a dowel force with its own influence coefficient.
    for (int J = 1; J <= 3; ++J) {
        const int e = joints.KEDG(1, 3, J);
        const double x = slab.XY(1, joints.NODESD(1, 3, J));
        joints.EW(1, e, 1) = x * x;
        joints.EW(1, e, 2) = 2 * x;
    }
    joints.QDOW(1, 3, 1) = 3.0;
    joints.DOWINFL(1, 1, 1) = 0.01;
    const double W0 = 0.1, PHIX = 0.02, PHIY = -0.03, A = 1e-5, G = 10.0;
    WDOWQTEM(ctx, 1, W0, PHIX, PHIY, A, G);
    const double X = 0.5, Y = 0.0;
    // Worked at x = 0.5, y = 0: rigid 0.1 - 0.01 + 0.03 = 0.12, curl -3.75e-5, edge curve 0.5^2 =
    // 0.25, dowel 3 x 0.01 = 0.03, about 0.3999625 in all.
    const double rigid = W0 + PHIX * (X - 1.0) + PHIY * (Y - 1.0);
    const double curl = -0.5 * A * G * ((2.0 - X) * X + (2.0 - Y) * Y);
    EXPECT_NEAR(joints.WDOW(1, 3, 1), rigid + curl + 0.25 + 3.0 * 0.01, 1e-14);
}

TEST_F(DowelFiles, ASlabWithoutDowelsPrintsNoDowelDeflectionLine) {
    run.NDES = 1;
    joints.NDOWS(1) = 0;
    // The dowel-deflection line would reach both the console and the report, so both are checked
    // empty.
    testing::internal::CaptureStdout();
    WDOWQTEM(ctx, 1, 0.0, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Closing the report flushes it before its text is read.
    rt::close(unit::REPORT);
    EXPECT_EQ(file_text("report.txt"), "");
}
