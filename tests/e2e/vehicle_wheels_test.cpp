// slabrun loses no wheel without a word: a slip that ends the wheel table and wheels after the
// 20th wheel line are warned about on standard error while the run reads the vehicle as the
// format says; a wheel centred on an edge up to rounding stands on the slab exactly as one
// given on the edge; a position labelled as self-weight alone that a wheel still loads says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

const std::string kHeader = "TWO-AXLE VEHICLE\nOFFSETS\n K        DX        DY    RADIUS  PRESSURE\n";
const std::string kThreeWheels = " 1       -0.9      -0.8      0.15       0.7\n"
                                 " 2       -0.9       0.8      0.15       0.7\n"
                                 " 3        0.9      -0.8      0.15       0.7\n";
const std::string kWheel4 = " 4        0.9       0.8      0.15       0.7\n";

// Every file of the result directory, by name.
std::map<std::string, std::string> results() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator("results"))
        files[e.path().filename().string()] = e2e::read_file(e.path());
    return files;
}

// Runs the vehicle-pass example with the vehicle file `vehicle` in a fresh folder.
e2e::Run run_vehicle(const std::string& vehicle) {
    e2e::copy_example("vehicle-pass");
    e2e::write_file("VEHICLE.TXT", vehicle);
    return e2e::run_slabrun();
}

}  // namespace

// Each slip ends the table as the format says (the results are those of the wheels read, byte
// for byte) and draws one warning naming the line, the field and what was not read.
TEST(VehicleWheels, SlipsThatEndTheWheelTableWarnAndTheRunReadsAsTheFormatSays) {
    std::map<std::string, std::string> three, four;
    {
        TempFolder tmp;
        const e2e::Run run = run_vehicle(kHeader + kThreeWheels);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        three = results();
    }
    {
        TempFolder tmp;
        const e2e::Run run = run_vehicle(kHeader + kThreeWheels + kWheel4);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");  // the example's self-weight position has no wheel on the slab
        four = results();
    }
    ASSERT_NE(three, four);
    std::string beyond = kHeader + kThreeWheels + kWheel4;
    for (int l = 5; l <= 20; ++l) beyond += l % 2 ? "\n" : " 0        0.0       0.0      0.15       0.7\n";
    for (int k = 21; k <= 25; ++k) beyond += std::to_string(k) + "        0.0       0.0      0.15       0.7\n";
    struct Case {
        const char* what;
        std::string vehicle;
        const std::map<std::string, std::string>* same_as;
        std::vector<std::string> warning;
    };
    const Case cases[] = {
        {"pressure 0.7q in the last line", kHeader + kThreeWheels + " 4        0.9       0.8      0.15       0.7q\n",
         &three, {"line 7, unreadable field \"     0.7q\" (F10.0, columns 36-45)", "line 7 was not read"}},
        {"nan in the last line", kHeader + kThreeWheels + " 4        nan       0.8      0.15       0.7\n", &three,
         {"line 7, unreadable field \"     nan  \" (F10.0, columns 6-15)", "line 7 was not read"}},
        {"Infinity in the last line", kHeader + kThreeWheels + " 4        0.9  Infinity      0.15       0.7\n",
         &three, {"line 7, unreadable field \"Infinity  \" (F10.0, columns 16-25)", "line 7 was not read"}},
        {"tabs in the last line", kHeader + kThreeWheels + " 4\t0.9\t0.8\t0.15\t0.7\n", &three,
         {"line 7, unreadable field", "\" 4\\t0.9\\t0.8\\t0.15\\t0.7\"", "line 7 was not read"}},
        {"a slip before the last line", kHeader + kThreeWheels + " 4        0,9       0.8      0.15       0.7\n" + kWheel4,
         &three, {"line 7", "\"     0,9  \" (F10.0, columns 6-15)", "line 7 and 1 wheel on a later line (line 8) were not read"}},
        {"25 wheel lines", beyond, &four,
         {"the wheel table ends at line 23, its 20th wheel line; line 24 holds wheel number 21 (I2, columns 1-2)",
          "line 24 and 4 wheels on later lines (from line 25) were not read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        const e2e::Run run = run_vehicle(c.vehicle);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.rfind("slabrun: warning: vehicle file \"VEHICLE.TXT\": the wheel table ends at line ", 0), 0u)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        for (const std::string& part : c.warning) EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
        EXPECT_TRUE(results() == *c.same_as);
    }
}

// A 3.5 m slab with one wheel: offset -0.525 at x 4.025 puts the centre at 3.5000000000000004,
// offset -0.5 at x 4.0 exactly on the edge x = 3.5. Both keep the wheel, with the same results,
// and the contact stresses carry the self-weight and the half of the disc on the slab.
TEST(VehicleWheels, WheelCentredOnTheEdgeUpToRoundingStandsThereAsOneExactlyOnIt) {
    constexpr double LX = 3.5, LY = 4.0, R = 0.15, Q = 0.7, kSelfWeight = 0.024 * 0.15;
    constexpr int IUZ = 11 * 9;
    const double kPi = std::acos(-1.0);
    std::vector<std::vector<e2e::NodeRow>> tables[2];
    std::string stresses[2];
    const char* offsets[2] = {"    -0.525", "      -0.5"};
    const double positions[2] = {4.025, 4.0};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(offsets[k]);
        TempFolder tmp;
        e2e::copy_example("vehicle-pass");
        e2e::replace_line("slab1.dat", 0, "       3.5       4.0");
        e2e::write_file("VEHICLE.TXT", kHeader + " 1   " + offsets[k] + "       0.0      0.15       0.7\n");
        e2e::write_positions({{positions[k], 2.0}});
        const e2e::Run run = e2e::run_slabrun();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        tables[k] = e2e::all_tables(e2e::lines_of(e2e::read_file("results/SOUHRN_VYSLEDKU.TXT")));
        stresses[k] = e2e::read_file("results/STRESS_CYCLE.TXT");
        ASSERT_EQ(tables[k].size(), 1u);
        ASSERT_EQ(int(tables[k][0].size()), IUZ);
        // force and moment about y = LY/2 carried by the contact stresses, each over its hat shape
        double f = 0, my = 0, mx = 0;
        for (const auto& r : tables[k][0]) {
            const double a = e2e::hsflex_entry("hsflex", 1, r.node, IUZ + 1);
            f -= r.v[6] * a;
            mx -= r.v[6] * (e2e::hsflex_entry("hsflex", 1, r.node, IUZ + 2) - LX / 2 * a);
            my -= r.v[6] * (e2e::hsflex_entry("hsflex", 1, r.node, IUZ + 3) - LY / 2 * a);
        }
        const double half_disc = 0.5 * kPi * R * R * Q;
        const double load = kSelfWeight * LX * LY + half_disc;
        // the half disc's centroid lies 4R/(3 pi) inside the edge
        const double load_mx = half_disc * (LX / 2 - 4 * R / (3 * kPi));
        EXPECT_NEAR(f, load, 2e-6 * load);
        EXPECT_NEAR(mx, load_mx, 2e-6 * load * LX);
        EXPECT_NEAR(my, 0.0, 2e-6 * load * LY);
    }
    ASSERT_EQ(tables[0][0].size(), tables[1][0].size());
    for (std::size_t n = 0; n < tables[0][0].size(); ++n)
        for (std::size_t c = 0; c < tables[0][0][n].v.size(); ++c)
            EXPECT_NEAR(tables[0][0][n].v[c], tables[1][0][n].v[c], 1e-12 * std::fabs(tables[1][0][n].v[c]))
                << "node " << n + 1 << " value " << c;
    EXPECT_EQ(stresses[0], stresses[1]);
}

// x -1.5 labels position 1 as one of the self-weight alone; the wheel at offset +2.0 still stands
// on the slab at x 0.5 and loads it. The label and the load stay, and a warning names both.
TEST(VehicleWheels, SelfWeightLabelWithAWheelOnTheSlabWarns) {
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    e2e::write_file("VEHICLE.TXT", kHeader + " 1        2.0       0.0      0.15       0.7\n");
    e2e::write_positions({{-1.5, 2.0}, {-5.0, 2.0}});
    const e2e::Run run = e2e::run_slabrun();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err,
              "slabrun: warning: control file \"INPUTFILE.TXT\": load position 1 (x = -1.5, y = 2) is labelled as one "
              "with the slab's self-weight alone (x below -1), but wheel 1 of \"VEHICLE.TXT\" (centre x = 0.5, y = 2) "
              "stands on the slab there: its results carry that wheel and the self-weight\n");
    const auto s = e2e::lines_of(e2e::read_file("results/STRESS_MAX.TXT"));
    EXPECT_NE(std::find(s.begin(), s.end(), " POZICE ZATIZENI =   1,  POUZE VLASTNI TIZE DESKY"), s.end());
    const auto listing = e2e::lines_of(e2e::read_file("results/SOUHRN_VYSLEDKU.TXT"));
    int wheels = 0;
    for (const auto& l : listing) wheels += l.rfind("        1       0.5000      2.0000      0.1500      0.7000", 0) == 0;
    EXPECT_EQ(wheels, 1);
}
