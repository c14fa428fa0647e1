// The print switch and the distribution switch, end to end: control prints appear in the report
// where the switch asks for them, and consistent nodal loads carry the same load as vertex forces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/slabnet_runner.hpp"

namespace {

double carried_load(int nodes) {
    const std::vector<double> sol = e2e::direct_values("contsol", 1, 14400, 445);
    double f = 0;
    for (int i = 1; i <= nodes; ++i) f += sol[i - 1] * e2e::hsflex_entry("hsflex", 1, i, nodes + 1);
    return -f;
}

}  // namespace

TEST(ControlPrints, PrintSwitchAddsEveryControlPrintToTheReport) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    e2e::replace_line("slab1.dat", 4, "    0    1    1    0    0    0");  // IPRINT 1
    const e2e::Run run = e2e::run_slabnet();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string report = e2e::read_file("oneslab.txt");
    for (const char* text : {"KONTROLNI TISKY SUBROUTINY  LOADN", "KONTROLA VYPOCTU UZLOVYCH SIL  QUZ()",
                             "VYSLEDNICE KONTROLOVANYCH UZLOVYCH SIL  =",
                             "KONTROLA RESENI DESKY PRO PRAVOU STRANU OD ZATIZENI", "RESENI PRIPADU C.",
                             "KONTROLA VYPOCTU PRUHYBU POLOPROSTORU", "KONTAKT DESKY S PODLOZIM - INFORMATIVNI UDAJE",
                             "SPINACI SILY NA SPARACH BETONOVE VOZOVKY"})
        EXPECT_NE(report.find(text), std::string::npos) << text;
    // the control-print table of the first contact solution and the final table
    const auto lines = e2e::lines_of(report);
    int tables = 0;
    for (const auto& l : lines)
        if (l == "      PRAVOUHLE DESKY c.  1  V KONTAKTU S PODLOZIM") ++tables;
    EXPECT_EQ(tables, 2);
}

TEST(ControlPrints, NoPrintSwitchKeepsTheReportShort) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    ASSERT_EQ(e2e::run_slabnet().status, 0);
    const std::string report = e2e::read_file("oneslab.txt");
    EXPECT_EQ(report.find("KONTROLA"), std::string::npos);
    EXPECT_EQ(report.find("INFORMATIVNI UDAJE"), std::string::npos);
}

// Element resultants turned into consistent nodal loads (INOD 1) carry the same load as the
// vertex forces (INOD 0), also for a wheel overhanging an edge.
TEST(ControlPrints, ConsistentNodalLoadsCarryTheSameLoadAsVertexForces) {
    double with_vertex_forces = 0, with_element_resultants = 0;
    for (int inod : {0, 1}) {
        TempFolder tmp;
        e2e::copy_example("wheel-at-edge");
        if (inod == 1) e2e::replace_line("slab1.dat", 6, "    2    1");
        const e2e::Run run = e2e::run_slabnet();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        (inod == 0 ? with_vertex_forces : with_element_resultants) = carried_load(99);
    }
    EXPECT_NEAR(with_element_resultants, with_vertex_forces, 1e-10 * with_vertex_forces);
}
