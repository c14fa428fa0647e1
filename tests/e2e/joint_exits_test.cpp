// A joint iteration that cannot agree (a joint tolerance of 1e-15: every mismatch counts, down to
// round-off, whose growth sets off the divergence fall-backs until the eleventh ends the steps)
// still writes every result table, then ends with a non-zero status and the mismatch left.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

TEST(JointExits, AnUnsettledJointWritesItsTablesAndEndsNonZero) {
    TempFolder tmp;
    auto field = e2e::two_slabs({{4.0, 2.0, 0.3, 0.7}}, {});
    for (auto& s : field) s.nx = s.ny = 5;
    e2e::Settings s;
    s.TST = 1e-3;
    s.XTOL = 1e-15;
    e2e::write_field(field, 0, s);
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
