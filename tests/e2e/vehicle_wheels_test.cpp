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

// The result files with the listing cut to what follows each position's input echo (its node
// table and extreme moments): a wheel echoed as a circle that loads nothing changes nothing else.
std::map<std::string, std::string> results_past_the_echo() {
    std::map<std::string, std::string> files = results();
    std::string kept;
    bool past = false;
    for (const std::string& l : e2e::lines_of(files["SOUHRN_VYSLEDKU.TXT"])) {
        if (l.rfind("KONTAKT PRAVOUHLE DESKY", 0) == 0) past = false;
        if (l == e2e::table_title(1)) past = true;
        if (past) kept += l + "\n";
    }
    files["SOUHRN_VYSLEDKU.TXT"] = kept;
    return files;
}

// The force the contact stresses of a node table carry, each over its hat shape (record 1 of
// "hsflex" in the run folder), and their moments about x = cx and y = cy.
struct Carried {
    double f = 0, mx = 0, my = 0;
};
Carried carried(const std::vector<e2e::NodeRow>& table, int iuz, double cx, double cy) {
    Carried c;
    for (const auto& r : table) {
        const double a = e2e::hsflex_entry("hsflex", 1, r.node, iuz + 1);
        c.f -= r.v[6] * a;
        c.mx -= r.v[6] * (e2e::hsflex_entry("hsflex", 1, r.node, iuz + 2) - cx * a);
        c.my -= r.v[6] * (e2e::hsflex_entry("hsflex", 1, r.node, iuz + 3) - cy * a);
    }
    return c;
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
        {"wheel values without a number after an unreadable line",
         kHeader + kThreeWheels + " 4        0,9       0.8      0.15       0.7\n" +
             "   4      0.9       0.8      0.15       0.7\n",
         &three, {"line 7 and 1 wheel on a later line (line 8) were not read (1 of them wheel values without a wheel "
                  "number in columns 1-2)"}},
        {"wheel values without a number after the 20th wheel line",
         beyond.substr(0, beyond.find("21 ")) + "          0.0       0.0      0.15       0.7\n", &four,
         {"the wheel table ends at line 23, its 20th wheel line; line 24 holds wheel values but no wheel number",
          "line 24 was not read"}},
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
        const Carried c = carried(tables[k][0], IUZ, LX / 2, LY / 2);
        const double half_disc = 0.5 * kPi * R * R * Q;
        const double load = kSelfWeight * LX * LY + half_disc;
        // the half disc's centroid lies 4R/(3 pi) inside the edge
        const double load_mx = half_disc * (LX / 2 - 4 * R / (3 * kPi));
        EXPECT_NEAR(c.f, load, 2e-6 * load);
        EXPECT_NEAR(c.mx, load_mx, 2e-6 * load * LX);
        EXPECT_NEAR(c.my, 0.0, 2e-6 * load * LY);
    }
    ASSERT_EQ(tables[0][0].size(), tables[1][0].size());
    for (std::size_t n = 0; n < tables[0][0].size(); ++n)
        for (std::size_t c = 0; c < tables[0][0][n].v.size(); ++c)
            EXPECT_NEAR(tables[0][0][n].v[c], tables[1][0][n].v[c], 1e-12 * std::fabs(tables[1][0][n].v[c]))
                << "node " << n + 1 << " value " << c;
    EXPECT_EQ(stresses[0], stresses[1]);
}

// x -1.5 labels position 1 as one of the self-weight alone; the wheel at offset +2.0 still stands
// on the slab at x 0.5 and loads it. The label and the load stay, and a warning names both: the
// wheel by its order and line (wheel number 7 on line 5 is the vehicle's first wheel).
TEST(VehicleWheels, SelfWeightLabelWithAWheelOnTheSlabWarns) {
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    e2e::write_file("VEHICLE.TXT", kHeader + "\n 7        2.0       0.0      0.15       0.7\n");
    e2e::write_positions({{-1.5, 2.0}, {-5.0, 2.0}});
    const e2e::Run run = e2e::run_slabrun();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err,
              "slabrun: warning: control file \"INPUTFILE.TXT\": load position 1 (x = -1.5, y = 2) is labelled as one "
              "with the slab's self-weight alone (x below -1), but wheel 1 (line 5) of \"VEHICLE.TXT\" (centre x = 0.5, "
              "y = 2) stands on the slab there: its results carry that wheel and the self-weight\n");
    const auto s = e2e::lines_of(e2e::read_file("results/STRESS_MAX.TXT"));
    EXPECT_NE(std::find(s.begin(), s.end(), " POZICE ZATIZENI =   1,  POUZE VLASTNI TIZE DESKY"), s.end());
    const auto listing = e2e::lines_of(e2e::read_file("results/SOUHRN_VYSLEDKU.TXT"));
    int wheels = 0;
    for (const auto& l : listing) wheels += l.rfind("        1       0.5000      2.0000      0.1500      0.7000", 0) == 0;
    EXPECT_EQ(wheels, 1);
}

// A wheel of radius or pressure 0 is kept as read and echoed, loads nothing and says so: past the
// echo the results are those of the vehicle without it, byte for byte. A negative pressure is
// kept as read and warned about as a wheel that pulls the slab up.
TEST(VehicleWheels, WheelsThatLoadNothingOrPullUpWarn) {
    std::map<std::string, std::string> three;
    {
        TempFolder tmp;
        const e2e::Run run = run_vehicle(kHeader + kThreeWheels);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        three = results_past_the_echo();
    }
    struct Case {
        const char* what;
        std::string wheel4;  // line 7
        bool loads_nothing;
        std::string warning;
        std::string split = "";  // of a warning before it, of a field with blanks between its characters
    };
    const Case cases[] = {
        {"a blank radius", " 4        0.9       0.8                 0.7\n", true,
         "wheel 4 (line 7) has radius 0 (F10.0, columns 26-35) in the line \" 4        0.9       0.8                 "
         "0.7\": it loads nothing wherever it stands"},
        {"a blank pressure", " 4        0.9       0.8      0.15\n", true,
         "wheel 4 (line 7) has pressure 0 (F10.0, columns 36-45)"},
        {"a wheel number alone", " 4\n", true,
         "wheel 4 (line 7) has radius 0 (F10.0, columns 26-35) and pressure 0 (F10.0, columns 36-45)"},
        {"the radius typed across the column boundary", " 4          0.9       0.8        0.15     0.7\n", true,
         "wheel 4 (line 7) has radius 0 (F10.0, columns 26-35) in the line \" 4          0.9       0.8        0.15  "
         "   0.7\"",
         "file \"VEHICLE.TXT\", line 7: the field \"15     0.7\" (F10.0, columns 36-45)"},
        {"a negative pressure", " 4        0.9       0.8      0.15      -0.7\n", false,
         "wheel 4 (line 7) has the negative pressure -0.7 (F10.0, columns 36-45)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        const e2e::Run run = run_vehicle(kHeader + kThreeWheels + c.wheel4);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::size_t own = c.split.empty() ? 0 : run.err.find('\n') + 1;
        EXPECT_EQ(run.err.find("slabrun: warning: vehicle file \"VEHICLE.TXT\": " + c.warning, own), own) << run.err;
        if (!c.split.empty()) EXPECT_EQ(run.err.rfind("slabrun: warning: " + c.split, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.split.empty() ? 1 : 2) << run.err;
        EXPECT_EQ(results_past_the_echo() == three, c.loads_nothing);
    }
}

// A position that carries the self-weight alone while it is labelled as a vehicle position says
// so once: for a vehicle file without any wheel one warning for the whole run; for a position
// whose wheel centres all miss the slab one per position; and a wheel whose centre lies off the
// slab while its disc reaches onto it one per position and wheel (only the centre decides, and
// edge loading governs). The results are those of the self-weight alone, byte for byte the same
// whatever emptied the vehicle, and the contact stresses carry the self-weight at every position.
TEST(VehicleWheels, PositionsWithoutAWheelOnTheSlabWarn) {
    constexpr double LX = 5.0, LY = 4.0, kSelfWeight = 0.024 * 0.15 * LX * LY;
    constexpr int IUZ = 11 * 9;
    using Positions = std::vector<std::pair<double, double>>;
    const Positions example = {{0.5, 2.0}, {2.5, 2.0}, {4.0, 2.0}, {-5.0, 2.0}};
    const Positions beyond = {{5.001, 2.0}, {5.1, 4.1}, {5.2, 2.0}};
    auto run_at = [](const std::string& vehicle, const Positions& positions) {
        e2e::copy_example("vehicle-pass");
        e2e::write_file("VEHICLE.TXT", vehicle);
        e2e::write_positions(positions);
        return e2e::run_slabrun();
    };
    std::map<std::string, std::string> none_example, none_beyond;
    for (auto [positions, none] : {std::pair{&example, &none_example}, std::pair{&beyond, &none_beyond}}) {
        TempFolder tmp;
        const e2e::Run run = run_at(kHeader, *positions);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        *none = results();
    }
    std::string crcrlf = kHeader;
    for (const std::string& l : e2e::lines_of(kThreeWheels + kWheel4)) crcrlf += l + "\r\r\n";
    const std::string one_wheel = kHeader + " 1        0.0       0.0      0.15       0.7\n";
    const std::string none_read = "vehicle file \"VEHICLE.TXT\": no wheel was read, so every load position carries "
                                  "the slab's self-weight alone (3 of the 4 positions are labelled as vehicle "
                                  "positions, x -1 or above)";
    const std::string no_centre = " is labelled as a vehicle position (x -1 or above), but no wheel centre of "
                                  "\"VEHICLE.TXT\" lies on the slab there: its results are those of the slab's "
                                  "self-weight alone";
    const std::string control = "control file \"INPUTFILE.TXT\": ";
    struct Case {
        const char* what;
        std::string vehicle;
        Positions positions;
        const std::map<std::string, std::string>* same_as;
        std::vector<std::string> warnings;  // the lines of standard error, each after "slabrun: warning: "
    };
    const Case cases[] = {
        {"header lines only", kHeader, example, &none_example, {none_read}},
        {"only lines of wheel number 0 and blank lines",
         kHeader + " 0       -0.9      -0.8      0.15       0.7\n\n 0        0.9       0.8      0.15       0.7\n",
         example, &none_example, {none_read}},
        {"CR CR LF line ends: every wheel line unreadable", crcrlf, example, &none_example,
         {"vehicle file \"VEHICLE.TXT\": the wheel table ends at line 4, unreadable field \"     0.7\\x0D\" (F10.0, "
          "columns 36-45) in the line \" 1       -0.9      -0.8      0.15       0.7\\x0D\"; line 4 and 3 wheels on "
          "later lines (from line 5) were not read",
          none_read}},
        {"every wheel far beside the slab", kHeader + " 1        0.0     100.0      0.15       0.7\n", example,
         &none_example,
         {control + "load position 1 (x = 0.5, y = 2)" + no_centre,
          control + "load position 2 (x = 2.5, y = 2)" + no_centre,
          control + "load position 3 (x = 4, y = 2)" + no_centre}},
        {"a position line typed one column right: x 0, y 52", kHeader + kThreeWheels + kWheel4, {{0.0, 52.0}},
         nullptr, {control + "load position 1 (x = 0, y = 52)" + no_centre}},
        {"a wheel beyond an edge or a corner with its disc on the slab", one_wheel, beyond, &none_beyond,
         {control + "load position 1 (x = 5.001, y = 2)" + no_centre,
          control + "load position 1 (x = 5.001, y = 2): wheel 1 (line 4) of \"VEHICLE.TXT\" (centre x = 5.001, y = "
                    "2) lies 0.001 beyond the slab's edge x = 5, while its disc (radius 0.15) reaches onto the slab: "
                    "only a wheel whose centre lies on the slab is carried, so this one is not",
          control + "load position 2 (x = 5.1, y = 4.1)" + no_centre,
          control + "load position 2 (x = 5.1, y = 4.1): wheel 1 (line 4) of \"VEHICLE.TXT\" (centre x = 5.1, y = "
                    "4.1) lies 0.1414213562 beyond the slab's corner (x = 5, y = 4), while its disc (radius 0.15) "
                    "reaches onto the slab: only a wheel whose centre lies on the slab is carried, so this one is not",
          control + "load position 3 (x = 5.2, y = 2)" + no_centre}},
        {"no wheel, every position labelled as self-weight alone", kHeader, {{-5.0, 2.0}, {-3.0, 1.0}}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        const e2e::Run run = run_at(c.vehicle, c.positions);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        std::string expected;
        for (const std::string& w : c.warnings) expected += "slabrun: warning: " + w + "\n";
        EXPECT_EQ(run.err, expected);
        if (c.same_as != nullptr) {
            EXPECT_TRUE(results() == *c.same_as);
        }
        const auto tables = e2e::all_tables(e2e::lines_of(e2e::read_file("results/SOUHRN_VYSLEDKU.TXT")));
        ASSERT_EQ(tables.size(), c.positions.size());
        for (const auto& table : tables)
            EXPECT_NEAR(carried(table, IUZ, LX / 2, LY / 2).f, kSelfWeight, 2e-6 * kSelfWeight);
    }
}

// The vehicle at x 0.8: wheels 1 and 2 stand 0.1 beyond the edge x = 0, their discs reaching onto
// the slab, while wheels 3 and 4 stand on it. One warning per wheel lost; the results are those
// of the vehicle of wheels 3 and 4 alone, byte for byte.
TEST(VehicleWheels, WheelsBesideAnEdgeWithTheirDiscsOnTheSlabWarnOncePerWheel) {
    std::map<std::string, std::string> two;
    {
        TempFolder tmp;
        e2e::copy_example("vehicle-pass");
        e2e::write_file("VEHICLE.TXT", kHeader + kThreeWheels.substr(kThreeWheels.find(" 3")) + kWheel4);
        e2e::write_positions({{0.8, 2.0}});
        const e2e::Run run = e2e::run_slabrun();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        two = results();
    }
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    e2e::write_positions({{0.8, 2.0}});
    const e2e::Run run = e2e::run_slabrun();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto err = e2e::lines_of(run.err);
    ASSERT_EQ(err.size(), 2u) << run.err;
    for (int i = 1; i <= 2; ++i) {
        const std::string& w = err[i - 1];
        EXPECT_EQ(w.rfind("slabrun: warning: control file \"INPUTFILE.TXT\": load position 1 (x = 0.8, y = 2): wheel " +
                              std::to_string(i) + " (line " + std::to_string(i + 3) + ") of \"VEHICLE.TXT\"",
                          0),
                  0u)
            << w;
        EXPECT_NE(w.find("lies 0.1 beyond the slab's edge x = 0, while its disc (radius 0.15) reaches onto the slab"),
                  std::string::npos)
            << w;
    }
    EXPECT_TRUE(results() == two);
}

// Four wheels beside the edge x = 3.5 of a 3.5 x 3.5 slab, each centre one radius beyond it
// (3.6066 = 3.5 + 0.1066, which binary rounding leaves a hair inside or outside): the discs only
// touch the edge, so no warning of a disc on the slab (only of positions that carry the
// self-weight alone). Moved 0.1 mm towards the slab they overlap it, and each warns.
TEST(VehicleWheels, DiscsTouchingAnEdgeFromOutsideDoNotWarn) {
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    e2e::replace_line("slab1.dat", 0, "       3.5       3.5");
    e2e::replace_line("slab1.dat", 6, "   11   11");
    e2e::write_file("VEHICLE.TXT", kHeader + " 1        0.0    -1.075    0.1066       0.7\n"
                                             " 2        0.0    -0.725    0.1066       0.7\n"
                                             " 3        0.0     0.725    0.1066       0.7\n"
                                             " 4        0.0     1.075    0.1066       0.7\n");
    e2e::write_positions({{3.6066, 1.75}, {3.6065, 1.75}});
    const e2e::Run run = e2e::run_slabrun();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::vector<std::string> err;
    for (const std::string& w : e2e::lines_of(run.err))
        if (w.find("reaches onto the slab") != std::string::npos) err.push_back(w);
    ASSERT_EQ(err.size(), 4u) << run.err;
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(err[std::size_t(i - 1)].rfind("slabrun: warning: control file \"INPUTFILE.TXT\": load position 2 "
                                                "(x = 3.6065, y = 1.75): wheel " + std::to_string(i),
                                                0),
                  0u)
            << run.err;
}
