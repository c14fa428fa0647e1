// Joints end to end: dowels on every edge node act as the edge-node joint, the dowel-force file
// survives a round trip with an explicit layout, a single joint step leaves balanced tables, and
// joints the routines cannot take are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/joint_field.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using e2e::Wheel;

constexpr double kPi = 3.1415926536;
const Wheel kWheel{4.4, 2.0, 0.15, 0.7};
constexpr double kSelfWeight = 5.0 * 4.0 * 0.0048;
const double kWheelLoad = kPi * 0.15 * 0.15 * 0.7;

// Force that the contact stresses of slab `rec` carry (hat-shape integrals of record 1).
double carried(int rec) {
    const std::vector<double> sigma = e2e::direct_values("contsol", rec, 14400, 99);
    double f = 0;
    for (int i = 1; i <= 99; ++i) f -= sigma[std::size_t(i - 1)] * e2e::hsflex_entry("hsflex", 1, i, 100);
    return f;
}

std::vector<std::string> report() { return e2e::lines_of(e2e::read_file("field.txt")); }

// The forces of SPIN_S.DAT, columns 11 to 30 of each 30-character record.
std::vector<double> spin_forces() {
    const std::string f = e2e::read_file("SPIN_S.DAT");
    std::vector<double> q;
    for (std::size_t p = 0; p + 30 <= f.size(); p += 30) q.push_back(e2e::number(f.substr(p + 10, 20)));
    return q;
}

std::string spin_record(int is, int l, int j, const char* force) {
    char b[40];
    std::snprintf(b, sizeof b, "  %d %2d %2d %20s", is, l, j, force);
    return b;
}

const std::vector<double> kOnEveryNode = {4.0, 3.5, 3.0, 2.5, 2.0, 1.5, 1.0, 0.5, 0.0};
const std::vector<double> kFive = {3.6, 2.8, 2.0, 1.2, 0.4};

}  // namespace

TEST(JointModels, DowelsOnEveryEdgeNodeActAsTheEdgeNodeJoint) {
    TempFolder tmp;
    e2e::Settings s = e2e::tolerances(1e-9, 1e-4);
    e2e::write_field(e2e::two_slabs({kWheel}, {}), 0, s);
    ASSERT_EQ(e2e::run_slabnet().status, 0);
    const auto edge = report();

    // The control file's count (3) differs from the explicit layout (9, corners included).
    s.blocks = e2e::dowel_block(1, 2, kOnEveryNode);
    e2e::write_field(e2e::two_slabs({kWheel}, {}, 3), 1, s);
    const e2e::Run r = e2e::run_slabnet();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto dowel = report();

    const auto se = e2e::joint_tables(edge), sd = e2e::joint_tables(dowel);
    ASSERT_EQ(se.size(), sd.size());
    ASSERT_EQ(se.back().size(), 9u);
    ASSERT_EQ(sd.back().size(), 9u);
    for (std::size_t j = 0; j < 9; ++j) EXPECT_NEAR(se.back()[j].q, sd.back()[j].q, 1e-9) << "point " << j + 1;
    for (int k = 1; k <= 2; ++k) {
        const auto te = e2e::final_table(edge, k), td = e2e::final_table(dowel, k);
        ASSERT_EQ(te.size(), td.size());
        // Round-off of two routes to the same numbers: relative to each column's largest value.
        std::vector<double> big(te[0].v.size(), 0.0);
        for (const auto& row : te)
            for (std::size_t c = 0; c < big.size(); ++c) big[c] = std::max(big[c], std::fabs(row.v[c]));
        for (std::size_t n = 0; n < te.size(); ++n)
            for (std::size_t c = 0; c < te[n].v.size(); ++c)
                EXPECT_NEAR(te[n].v[c], td[n].v[c], 1e-9 * big[c])
                    << "slab " << k << " node " << te[n].node << " column " << c;
    }
}

TEST(DowelForceFile, RoundTripWithAnExplicitLayoutKeepsOlderRecordsAndRestartsConverged) {
    TempFolder tmp;
    e2e::Settings s = e2e::tolerances(1e-9, 1e-3);
    s.blocks = e2e::dowel_block(1, 2, kFive);
    // An older file of 8 records: the run writes 5 (the explicit count, not the control file's 3).
    std::string old;
    for (int j = 1; j <= 8; ++j) old += spin_record(1, 2, j, "0.7777777777D+00");
    e2e::write_file("SPIN_S.DAT", old);
    e2e::write_field(e2e::two_slabs({kWheel}, {}, 3), 1, s);
    const e2e::Run first = e2e::run_slabnet();
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const std::string file = e2e::read_file("SPIN_S.DAT");
    ASSERT_EQ(file.size(), 240u);
    EXPECT_EQ(file.substr(150), old.substr(150));
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(file.substr(std::size_t(30 * (j - 1)), 10), spin_record(1, 2, j, "").substr(0, 10));
    const auto steps1 = e2e::joint_tables(report());
    const std::vector<double> q = spin_forces();
    // the report shows 6 digits, the file 10
    for (std::size_t j = 0; j < 5; ++j) EXPECT_NEAR(q[j], steps1.back()[j].q, 1e-5 * std::fabs(q[j]));

    // A second run reads them back before its first contact solutions: the joint agrees at once.
    s.IRW = 1;
    e2e::write_field(e2e::two_slabs({kWheel}, {}, 3), 1, s);
    const e2e::Run second = e2e::run_slabnet();
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(second.err, "");
    const auto rep = report();
    const auto steps2 = e2e::joint_tables(rep);
    ASSERT_EQ(steps2.size(), 1u);
    for (std::size_t j = 0; j < 5; ++j) EXPECT_NEAR(steps2[0][j].q, q[j], 1e-5 * std::fabs(q[j]));
    EXPECT_EQ(e2e::labelled_ints(rep, "ISTYKDEL="), std::vector<long>{0});
}

TEST(DowelForceFile, RecordsLabelledForOtherDowelsReadWithAWarning) {
    TempFolder tmp;
    e2e::Settings s;
    s.IRW = 1;
    std::string text;
    for (int j = 1; j <= 5; ++j) text += spin_record(2, 1, j, "0.0000000000D+00");
    e2e::write_file("SPIN_S.DAT", text);
    e2e::write_field(e2e::two_slabs({kWheel}, {}, 5), 1, s);
    const e2e::Run r = e2e::run_slabnet();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SPIN_S.DAT"), std::string::npos) << r.err;

    e2e::write_file("SPIN_S.DAT", text.substr(0, 90));  // three records for five dowels
    const e2e::Run short_file = e2e::run_slabnet();
    EXPECT_EQ(short_file.status, 1);
    EXPECT_NE(short_file.err.find("SPIN_S.DAT"), std::string::npos) << short_file.err;
}

TEST(SingleJointStep, EndsAfterOneStepWithTablesOfTheForcesTheContactSolutionsUsed) {
    TempFolder tmp;
    for (int IJOINT : {0, 1}) {
        e2e::Settings s;
        s.IRW = 2;
        double read_sum = 0;
        if (IJOINT == 1) {
            std::string text;
            const char* forces[5] = {"0.1000000000D-02", "-0.2000000000D-02", "0.3000000000D-02",
                                     "0.0000000000D+00", "0.5000000000D-03"};
            for (int j = 1; j <= 5; ++j) {
                text += spin_record(1, 2, j, forces[j - 1]);
                read_sum += e2e::number(forces[j - 1]);
            }
            e2e::write_file("SPIN_S.DAT", text);
        }
        e2e::write_field(e2e::two_slabs({kWheel}, {}, 5), IJOINT, s);
        const e2e::Run r = e2e::run_slabnet();
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const auto rep = report();
        EXPECT_EQ(e2e::labelled_ints(rep, "ISTYKAP=").size(), 1u) << "IJOINT " << IJOINT;
        EXPECT_TRUE(e2e::labelled_ints(rep, "APROXIMACE STYKU c.").empty());
        // Each slab carries its own load and the joint forces it was solved with.
        const double w1 = kWheelLoad + kSelfWeight + read_sum, w2 = kSelfWeight - read_sum;
        EXPECT_NEAR(carried(1), w1, 1e-9 * w1) << "IJOINT " << IJOINT;
        EXPECT_NEAR(carried(2), w2, 1e-9 * w1) << "IJOINT " << IJOINT;
        if (IJOINT == 1) {
            // The step's new forces went to the file.
            const std::vector<double> q = spin_forces();
            ASSERT_EQ(q.size(), 5u);
            EXPECT_NE(q[0], 0.001);
        }
    }
}

TEST(JointInput, JointsTheRoutinesCannotTakeAreInputErrors) {
    TempFolder tmp;
    struct Case {
        const char* what;
        int IJOINT;
        std::string blocks;
        double ly2;  // side length of slab 2 along the joint
        std::vector<std::string> message;
    };
    const Case cases[] = {
        {"edge nodes that do not meet", 0, "", 3.0, {"slab 1 side 2", "slab 2 side 1", "4", "3"}},
        {"a constraint row with one joint force", 1, e2e::dowel_block(1, 2, {2.0}, 1, 1.0), 4.0, {"KAPX", "1 joint force"}},
        {"a dowel off its side", 1, e2e::dowel_block(1, 2, {2.0, 4.5}), 4.0, {"slab 1", "side 2", "4.5"}},
    };
    for (const Case& c : cases) {
        e2e::Settings s;
        s.blocks = c.blocks;
        auto field = e2e::two_slabs({kWheel}, {}, 3);
        field[1].type = 2;  // another type: it need not have slab 1's geometry
        e2e::write_field(field, c.IJOINT, s);
        if (c.ly2 != 4.0) e2e::replace_line("s2.dat", 0, e2e::fixed_real(5.0) + e2e::fixed_real(c.ly2));
        const e2e::Run r = e2e::run_slabnet();
        EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
        for (const auto& part : c.message) EXPECT_NE(r.err.find(part), std::string::npos) << c.what << ": " << r.err;
    }
}
