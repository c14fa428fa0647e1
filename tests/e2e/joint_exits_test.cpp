// A joint iteration that cannot agree (a joint tolerance of 1e-15: every mismatch counts, down to
// round-off, whose growth sets off the divergence fall-backs until the eleventh ends the steps)
// still writes every result table, then ends with a non-zero status and the mismatch left.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

TEST(JointExits, AnUnsettledJointWritesItsTablesAndEndsNonZero) {
    TempFolder tmp;
    e2e::write_field(e2e::two_small_slabs({4.0, 2.0, 0.3, 0.7}), 0, e2e::tolerances(1e-3, 1e-15));
    const e2e::Run r = e2e::run_slabnet();
    EXPECT_EQ(r.status, 3) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_NE(r.err.find("fall-back was used 11 times"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("joint mismatch left"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not converged"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("smaller relaxation factors XRED1, XRED2 and XRED3"), std::string::npos) << r.err;
    const auto report = e2e::lines_of(e2e::read_file("field.txt"));
    EXPECT_EQ(e2e::final_table(report, 1).size(), 25u);
    EXPECT_EQ(e2e::final_table(report, 2).size(), 25u);
    bool tolerance_line = false;
    for (const auto& l : report) tolerance_line = tolerance_line || l.find("KOEFICIENT PRESNOSTI  TST =") != std::string::npos;
    EXPECT_TRUE(tolerance_line);
}

// Dowels closer together than the edge nodes with a tight tolerance: the secant steps stall and
// the run stops at the bound on the joint steps. The result tables belong to the forces the last
// contact solutions were made with, and "SPIN_S.DAT", which a later run may start from, keeps
// those same forces, not the ones of the step that was never solved.
TEST(JointExits, AtTheStepBoundTheForceFileKeepsTheForcesOfTheTables) {
    TempFolder tmp;
    e2e::write_field(e2e::two_small_slabs({4.4, 2.0, 0.15, 0.7}, 8), 1, e2e::tolerances(1e-9, 1e-4));
    const e2e::Run r = e2e::run_slabnet();
    ASSERT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("did not settle in 500 joint steps"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("at y = "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("smaller relaxation factors XRED1, XRED2 and XRED3"), std::string::npos) << r.err;
    const auto steps = e2e::joint_tables(e2e::lines_of(e2e::read_file("field.txt")));
    ASSERT_EQ(steps.size(), 500u);
    const std::string file = e2e::read_file("SPIN_S.DAT");
    ASSERT_EQ(file.size(), 8u * 30u);
    ASSERT_EQ(steps.back().size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        const double q = e2e::number(file.substr(30 * k + 10, 20));
        EXPECT_NEAR(steps.back()[k].q, q, 5e-6 * std::fabs(q)) << "dowel " << k + 1;  // six digits in the table
    }
}

// A relaxation factor of 1000 on the first joint step pushes the joint forces far beyond anything
// the slabs can carry; the contact solution under them loses its support. The run ends naming the
// joint forces on that slab by their places, and what a user may try.
TEST(JointExits, AContactSolutionThatFailsUnderJointForcesNamesThemAndWhatToTry) {
    for (int IJOINT : {0, 1}) {
        SCOPED_TRACE(IJOINT == 0 ? "edge nodes" : "dowels");
        TempFolder tmp;
        e2e::Settings s = e2e::tolerances(1e-3, 1e-3);
        s.XRED1 = 1000.0;
        e2e::write_field(e2e::two_small_slabs({4.0, 2.0, 0.3, 0.7}, IJOINT == 0 ? 0 : 3), IJOINT, s);
        const e2e::Run r = e2e::run_slabnet();
        EXPECT_EQ(r.status, 3) << r.err;
        const std::vector<std::string> parts = {
            "contact solution of slab ", "carried the joint forces that joint step 0 set: slab ",
            " side ", " at y = 2 m (joint with slab ", " MN", "no result table was written",
            "smaller relaxation factors XRED1, XRED2 and XRED3 in \"MURVELT.INI\" (now 1000, 1 and 1;"};
        for (const std::string& part : parts)
            EXPECT_NE(r.err.find(part), std::string::npos) << part << "\nin: " << r.err;
        const auto report = e2e::lines_of(e2e::read_file("field.txt"));
        EXPECT_TRUE(e2e::final_table(report, 1).empty());
    }
}

// Start forces read from "SPIN_S.DAT" that lift a slab off: its contact solution cannot be made,
// and the message names the forces and where they came from; no joint step set them, so no
// relaxation factor is named.
TEST(JointExits, StartForcesThatLiftASlabOffAreNamedWithTheirFile) {
    TempFolder tmp;
    e2e::Settings s = e2e::tolerances(1e-3, 1e-3);
    s.IRW = 1;
    e2e::write_field(e2e::two_small_slabs({4.0, 2.0, 0.3, 0.7}, 3), 1, s);
    std::string forces;
    for (int k = 0; k < 3; ++k) forces += std::string(10, ' ') + "                0.25";  // +0.25 on slab 1, -0.25 on slab 2
    e2e::write_file("SPIN_S.DAT", forces);
    const e2e::Run r = e2e::run_slabnet();
    EXPECT_EQ(r.status, 3) << r.err;
    for (const std::string part : {"contact solution of slab ", "carried the start forces from \"SPIN_S.DAT\": slab ",
                                   " side ", " at y = ", "0.25 MN", "no result table was written"})
        EXPECT_NE(r.err.find(part), std::string::npos) << part << "\nin: " << r.err;
    EXPECT_EQ(r.err.find("XRED"), std::string::npos) << r.err;
}
