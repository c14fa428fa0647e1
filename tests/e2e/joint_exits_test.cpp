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

// A relaxation factor of 1000 on the first joint step pushes the joint forces far beyond the load
// on the field; the contact solutions under them would lift a slab off. The run stops before any,
// names the joint points and their forces, and keeps the tables (and "SPIN_S.DAT") of the forces
// the last contact solutions were made with.
TEST(JointExits, ForcesBeyondTheLoadEndTheRunNamingTheirJointPoints) {
    for (int IJOINT : {0, 1}) {
        SCOPED_TRACE(IJOINT == 0 ? "edge nodes" : "dowels");
        TempFolder tmp;
        e2e::Settings s = e2e::tolerances(1e-3, 1e-3);
        s.XRED1 = 1000.0;
        e2e::write_field(e2e::two_small_slabs({4.0, 2.0, 0.3, 0.7}, IJOINT == 0 ? 0 : 3), IJOINT, s);
        const e2e::Run r = e2e::run_slabnet();
        EXPECT_EQ(r.status, 3) << r.err;
        const std::string point = IJOINT == 0 ? "slab 1 side 2 edge node " : "slab 1 side 2 dowel ";
        const std::vector<std::string> parts = {
            "the joint forces grew beyond the load on the field, 0.3", point, "(joint with slab 2) carries ",
            "joint step 0 set them",
            std::string("result tables") + (IJOINT == 0 ? "" : " and \"SPIN_S.DAT\"") + " keep the forces before that step"};
        for (const std::string& part : parts)
            EXPECT_NE(r.err.find(part), std::string::npos) << part << "\nin: " << r.err;
        EXPECT_EQ(r.err.find("pivot"), std::string::npos) << r.err;

        const auto report = e2e::lines_of(e2e::read_file("field.txt"));
        EXPECT_EQ(e2e::final_table(report, 1).size(), 25u);
        EXPECT_EQ(e2e::final_table(report, 2).size(), 25u);
        const auto steps = e2e::joint_tables(report);
        ASSERT_EQ(steps.size(), 1u);
        for (const auto& row : steps.back()) EXPECT_EQ(row.q, 0.0);
        if (IJOINT == 0) continue;
        const std::string file = e2e::read_file("SPIN_S.DAT");
        ASSERT_EQ(file.size(), 3u * 30u);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(e2e::number(file.substr(30 * k + 10, 20)), 0.0) << "dowel " << k + 1;
    }
}

// Start forces read from "SPIN_S.DAT" that lift a slab off: its contact solution cannot be made,
// and the message names the joint forces on that slab as the cause, not the contact pivot alone.
TEST(JointExits, ForcesThatLiftASlabOffAreNamedAsTheCause) {
    TempFolder tmp;
    e2e::Settings s = e2e::tolerances(1e-3, 1e-3);
    s.IRW = 1;
    e2e::write_field(e2e::two_small_slabs({4.0, 2.0, 0.3, 0.7}, 3), 1, s);
    std::string forces;
    for (int k = 0; k < 3; ++k) forces += std::string(10, ' ') + "                0.25";  // +0.25 on slab 1, -0.25 on slab 2
    e2e::write_file("SPIN_S.DAT", forces);
    const e2e::Run r = e2e::run_slabnet();
    EXPECT_EQ(r.status, 3) << r.err;
    for (const std::string part : {"the joint forces grew beyond what slab ", "can carry on the subgrade (under the start forces",
                                   " side ", " dowel ", "carries ", "contact solution of slab "})
        EXPECT_NE(r.err.find(part), std::string::npos) << part << "\nin: " << r.err;
}
