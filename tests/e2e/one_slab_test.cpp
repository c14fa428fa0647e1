// slabnet on the one-slab example, end to end: what the engineer reads in the report must hold
// physically: the contact stresses carry the load, contact means equal deflections, the
// symmetric case is symmetric and free edges carry no normal moment.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/e2e/slabnet_runner.hpp"

namespace {

// Pi to ten digits; used only for the area of the wheel's circle in the load total.
constexpr double kPi = 3.1415926536;

class OneSlab : public ::testing::Test {
protected:
    // Slabnet runs once for the whole suite, and every test reads the same run, report and table.
    // The folder is made before the example is copied and run.
    static void SetUpTestSuite() {
        folder_ = new TempFolder();
        e2e::copy_example("one-slab");
        run_ = new e2e::Run(e2e::run_slabnet());
        report_ = new std::vector<std::string>(e2e::lines_of(e2e::read_file("oneslab.txt")));
        // The final table of slab 1. The tests expect 99 rows of eight values each.
        table_ = new std::vector<e2e::NodeRow>(e2e::final_table(*report_, 1));
    }
    // Deletes in the reverse order of creation, so the folder goes last.
    static void TearDownTestSuite() {
        delete table_;
        delete report_;
        delete run_;
        delete folder_;
    }
    static TempFolder* folder_;
    static e2e::Run* run_;
    static std::vector<std::string>* report_;
    static std::vector<e2e::NodeRow>* table_;
};
TempFolder* OneSlab::folder_ = nullptr;
e2e::Run* OneSlab::run_ = nullptr;
std::vector<std::string>* OneSlab::report_ = nullptr;
std::vector<e2e::NodeRow>* OneSlab::table_ = nullptr;

// True when any line holds the text anywhere in it; an empty list gives false.
bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(OneSlab, RunsToTheEndAndNamesItsOutput) {
    ASSERT_EQ(run_->status, 0) << run_->out << run_->err;
    const auto out = e2e::lines_of(run_->out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "      VYSTUPNI SOUBOR NAJDEME POD JMENEM:oneslab   ");
}

TEST_F(OneSlab, ReportHoldsPairTableEchoTablesAndToleranceLine) {
    ASSERT_EQ(run_->status, 0) << run_->out;
    EXPECT_TRUE(contains(*report_, " I,J,ISZAP:"));
    EXPECT_TRUE(contains(*report_, "KONTAKT PRAVOUHLE DESKY S PRUZNYM HOMOGENNIM POLOPROSTOREM"));
    EXPECT_EQ(table_->size(), 99u);
    EXPECT_EQ(report_->back(), "      KOEFICIENT PRESNOSTI  TST =   0.100000D-02");
    // Columns used below: 0 W, 3 MX, 5 MY, 6 REAKCE (contact stress) and 7, the ground's
    // deflection.
    for (const auto& r : *table_) EXPECT_EQ(r.v.size(), 8u) << r.node;
}

// The contact stresses, each spread over its node's hat shape, carry the whole load: the wheel
// pi r^2 q and the self-weight LX LY q.
TEST_F(OneSlab, ContactStressesCarryTheWholeLoad) {
    ASSERT_EQ(table_->size(), 99u);
    double carried = 0.0;
    // The hsflex entry at index 99 + 1, just past the 99 nodes, is taken as the node's hat-shape
    // weight for its stress.
    for (const auto& r : *table_) carried += e2e::hsflex_entry("hsflex", 1, r.node, 99 + 1) * r.v[6];
    // pi · 0.15² · 0.7 ≈ 0.04948 plus 5 · 4 · 0.0048 = 0.096, about 0.14548 in all. Stresses in
    // contact are negative, hence the -carried below.
    const double load = kPi * 0.15 * 0.15 * 0.7 + 5.0 * 4.0 * 0.0048;
    // the table prints the stresses with 7 significant digits
    EXPECT_NEAR(-carried, load, 1e-6 * load);
}

TEST_F(OneSlab, ContactMeansEqualDeflectionsAndLiftOffMeansAGap) {
    ASSERT_EQ(table_->size(), 99u);
    double wmax = 0;
    // The largest absolute deflection sets the tolerance scale.
    for (const auto& r : *table_) wmax = std::max(wmax, std::fabs(r.v[0]));
    for (const auto& r : *table_) {
        const double w = r.v[0], sigma = r.v[6], ground = r.v[7];
        // A negative stress means contact, so the slab sits on the ground. Otherwise the stress
        // must be exactly zero and the slab may not reach below the ground.
        if (sigma < 0) {
            EXPECT_NEAR(w, ground, 1e-6 * wmax) << "node " << r.node;
        } else {
            EXPECT_EQ(sigma, 0.0) << "node " << r.node;
            EXPECT_LE(w, ground + 1e-6 * wmax) << "node " << r.node;
        }
    }
}

TEST_F(OneSlab, SymmetricLoadGivesSymmetricResults) {
    ASSERT_EQ(table_->size(), 99u);
    std::map<std::pair<long, long>, const e2e::NodeRow*> at;
    // Coordinates rounded to hundredths key each node, so printed rounding does not spoil the
    // mirror lookup. at() throws when a mirror node is missing.
    for (const auto& r : *table_) at[{std::lround(r.x * 100), std::lround(r.y * 100)}] = &r;
    for (const auto& r : *table_) {
        // Mirror images about x = 5 and y = 4, the slab's sides.
        const auto* mx = at.at({std::lround((5.0 - r.x) * 100), std::lround(r.y * 100)});
        const auto* my = at.at({std::lround(r.x * 100), std::lround((4.0 - r.y) * 100)});
        for (int c : {0, 3, 5, 6}) {  // W, MX, MY, REAKCE
            // Relative tolerance of 1e-6, floored at 1e-12 so that zero values still compare.
            const double scale = 1e-6 * (std::fabs(r.v[c]) + 1e-12);
            EXPECT_NEAR(r.v[c], mx->v[c], std::max(scale, 1e-12)) << "node " << r.node << " col " << c;
            EXPECT_NEAR(r.v[c], my->v[c], std::max(scale, 1e-12)) << "node " << r.node << " col " << c;
        }
    }
}

TEST_F(OneSlab, FreeEdgesCarryNoNormalMoment) {
    ASSERT_EQ(table_->size(), 99u);
    double mmax = 0;
    for (const auto& r : *table_) mmax = std::max({mmax, std::fabs(r.v[3]), std::fabs(r.v[5])});
    for (const auto& r : *table_) {
        // MX must vanish on the sides x = 0 and x = 5, and MY on y = 0 and y = 4, within 1e-9 of
        // the largest moment.
        const bool on_x_edge = r.x < 1e-9 || std::fabs(r.x - 5.0) < 1e-9;
        const bool on_y_edge = r.y < 1e-9 || std::fabs(r.y - 4.0) < 1e-9;
        if (on_x_edge) {
            EXPECT_LE(std::fabs(r.v[3]), 1e-9 * mmax) << "MX at node " << r.node;
        }
        if (on_y_edge) {
            EXPECT_LE(std::fabs(r.v[5]), 1e-9 * mmax) << "MY at node " << r.node;
        }
    }
}
