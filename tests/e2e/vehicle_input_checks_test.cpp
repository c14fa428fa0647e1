// slabrun refuses input it cannot use before it writes anything: each case ends with exit status
// 2 and a message naming the file, the value and the limit, and leaves the folder as it was.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

struct Edit {
    const char* file;
    int line;  // 0-based
    const char* text;
};

// The name becomes the gtest test name, so it must stay a valid identifier and unique. The edits
// are applied in order. Each message part only has to appear somewhere in standard error as a
// substring.
struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::vector<const char*> message;  // parts the message must hold
};

// Builds a vehicle file of three header lines and fifteen identical wheels, all at offset (0, 0)
// with radius 0.15 and pressure 0.7. All fifteen centres therefore stand wherever the vehicle
// stands, one more than the 14 the test expects the load table to hold.
std::string fifteen_wheels() {
    std::string t = "HEADER\nHEADER\nHEADER\n";
    for (int k = 1; k <= 15; ++k) t += " 1          0.0       0.0      0.15       0.7\n";
    return t;
}

class VehicleInputCheck : public ::testing::TestWithParam<Case> {};

}  // namespace

// The folder tree is taken after the edits, so only changes made by slabrun itself count. A run
// that exits with status 2 but leaves any new or changed entry fails the last check.
TEST_P(VehicleInputCheck, EndsWithAnInputErrorBeforeWritingResults) {
    const Case& c = GetParam();
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    for (const Edit& e : c.edits) e2e::replace_line(e.file, e.line, e.text);
    const auto before = e2e::folder_tree();
    const e2e::Run run = e2e::run_slabrun();
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    // On a miss, the failure prints the part that was looked for and then the whole of standard
    // error.
    for (const char* part : c.message) EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    EXPECT_EQ(e2e::folder_tree(), before);  // no run log, result directory or work file either
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleInputCheck,
    ::testing::Values(
        Case{"more_positions_than_the_stress_store", {{"INPUTFILE.TXT", 7, "   11"}}, {"INPUTFILE.TXT", "NPOL = 11", "10"}},
        Case{"negative_position_count", {{"INPUTFILE.TXT", 7, "   -1"}}, {"INPUTFILE.TXT", "NPOL = -1"}},
        Case{"blank_result_directory", {{"INPUTFILE.TXT", 0, "          "}}, {"INPUTFILE.TXT", "OUTNAME is blank"}},
        Case{"result_directory_at_the_root", {{"INPUTFILE.TXT", 0, "/"}}, {"INPUTFILE.TXT", "root of the file system"}},
        Case{"result_directory_at_the_root_spelled_twice", {{"INPUTFILE.TXT", 0, "//../"}},
             {"INPUTFILE.TXT", "root of the file system"}},
        Case{"blank_work_file", {{"INPUTFILE.TXT", 3, ""}}, {"INPUTFILE.TXT", "FN50"}},
        Case{"work_file_shares_the_slab_data_file", {{"INPUTFILE.TXT", 2, "slab1.dat"}}, {"slab1.dat", "FN40"}},
        Case{"quadrilateral_load_kind", {{"slab1.dat", 7, "    4    0"}}, {"slab1.dat", "IDRUH = 4"}},
        Case{"circles_only_stored", {{"slab1.dat", 7, "    3    0"}}, {"slab1.dat", "IDRUH = 3", "load kind 2"}},
        Case{"restored_plate_with_several_positions", {{"slab1.dat", 9, "    1    0    0"}},
             {"slab1.dat", "IREA = 1 0 0", "NPOL = 4"}},
        Case{"stored_contact_with_several_positions", {{"slab1.dat", 9, "    0    0    1"}},
             {"slab1.dat", "IREA = 0 0 1", "NPOL = 4"}},
        Case{"grid_beyond_the_tables", {{"slab1.dat", 6, "   23    9"}}, {"slab1.dat", "NX = 23", "21"}},
        Case{"poisson_ratio_out_of_range", {{"slab1.dat", 1, "      0.15   30000.0       0.7"}},
             {"slab1.dat", "NU = 0.7", "0.5"}},
        Case{"half_space_modulus_zero", {{"slab1.dat", 3, "       0.0      0.35"}}, {"slab1.dat", "E0 = 0"}},
        Case{"negative_specific_weight", {{"slab1.dat", 4, "    -0.024       4.0"}}, {"slab1.dat", "GAMMA"}},
        Case{"specific_weight_whose_square_overflows", {{"slab1.dat", 4, " 1.797E308       4.0"}},
             {"slab1.dat", "GAMMA = 1.797e+308 is too large for the computation (its square overflows)"}},
        Case{"self_weight_force_whose_square_overflows", {{"slab1.dat", 4, "  1.0E154       4.0"}},
             {"slab1.dat", "the self-weight circle (r = sqrt(LX^2+LY^2), q = GAMMA*H), its force pi*r^2*q = 1.93",
              "its square overflows"}},
        Case{"self_weight_circle_whose_square_overflows_below_the_slab_weight_bound",
             {{"slab1.dat", 4, "  4.4E153       4.0"}},
             {"slab1.dat", "its force pi*r^2*q = 8.5", "its square overflows"}},
        Case{"position_without_any_load", {{"slab1.dat", 4, "       0.0       4.0"}},
             {"slab1.dat", "GAMMA = 0", "load position 4", "no load"}},
        Case{"wheels_of_zero_pressure_without_self_weight",
             {{"slab1.dat", 4, "       0.0       4.0"}, {"INPUTFILE.TXT", 11, "       2.5       2.0"},
              {"VEHICLE.TXT", 3, " 1       -0.9      -0.8      0.15       0.0"},
              {"VEHICLE.TXT", 4, " 2       -0.9       0.8      0.15       0.0"},
              {"VEHICLE.TXT", 5, " 3        0.9      -0.8      0.15       0.0"},
              {"VEHICLE.TXT", 6, " 4        0.9       0.8      0.15       0.0"}},
             {"slab1.dat", "GAMMA = 0", "load position 1", "no load"}},
        Case{"wheels_of_zero_radius_without_self_weight",
             {{"slab1.dat", 4, "       0.0       4.0"}, {"INPUTFILE.TXT", 11, "       2.5       2.0"},
              {"VEHICLE.TXT", 3, " 1       -0.9      -0.8       0.0       0.7"},
              {"VEHICLE.TXT", 4, " 2       -0.9       0.8       0.0       0.7"},
              {"VEHICLE.TXT", 5, " 3        0.9      -0.8       0.0       0.7"},
              {"VEHICLE.TXT", 6, " 4        0.9       0.8       0.0       0.7"}},
             {"slab1.dat", "GAMMA = 0", "load position 1", "no load"}},
        Case{"wheel_of_negative_radius", {{"VEHICLE.TXT", 3, " 1       -0.9      -0.8     -0.15       0.7"}},
             {"VEHICLE.TXT", "wheel 1 (line 4)", "radius -0.15", "must not be negative"}},
        Case{"wheel_off_the_slab_at_every_position",
             {{"VEHICLE.TXT", 6, " 4      100.0       0.8     -0.15       0.7"}},
             {"VEHICLE.TXT", "wheel 4 (line 7)", "radius -0.15"}},
        Case{"wheel_pressure_too_large", {{"VEHICLE.TXT", 4, " 2       -0.9       0.8      0.15    1.E200"}},
             {"VEHICLE.TXT", "wheel 2 (line 5)", "its force pi*r^2*q", "overflows"}},
        Case{"wheel_radius_too_large", {{"VEHICLE.TXT", 5, " 3        0.9      -0.8    1.E200       0.7"}},
             {"VEHICLE.TXT", "wheel 3 (line 6)", "radius = 1e+200"}},
        Case{"wheel_offset_too_large", {{"VEHICLE.TXT", 3, " 1     1.E300      -0.8      0.15       0.7"}},
             {"VEHICLE.TXT", "wheel 1 (line 4)", "x offset = 1e+300"}},
        Case{"wheel_after_a_skipped_line",
             {{"VEHICLE.TXT", 4, ""}, {"VEHICLE.TXT", 5, " 3        0.9    1.E300      0.15       0.7"}},
             {"VEHICLE.TXT", "wheel 2 (line 6)", "y offset = 1e+300"}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The fifteen-wheel file replaces the example's vehicle. The message must give the wheel count,
// the position and the limit 14.
TEST(VehicleInputCheckWheels, MoreWheelsOnTheSlabThanTheLoadTableHolds) {
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    e2e::write_file("VEHICLE.TXT", fifteen_wheels());
    const e2e::Run run = e2e::run_slabrun();
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    for (const char* part : {"VEHICLE.TXT", "15 wheel centres", "position 1", "14"})
        EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    // This test checks only that no result directory appears, not the whole folder tree.
    EXPECT_FALSE(std::filesystem::exists("results"));
}

// A wheel line that cannot be read ends the wheel table; the wheels after it are noted on
// standard error only: the console and the results are those of the vehicle without them.
TEST(VehicleInputCheckWheels, DroppedWheelsAreNotedOnStandardErrorOnly) {
    const auto wheels = e2e::lines_of(e2e::read_file(std::string(EXAMPLES_DIR) + "/vehicle-pass/VEHICLE.TXT"));
    const std::string first = wheels[0] + "\n" + wheels[1] + "\n" + wheels[2] + "\n" + wheels[3] + "\n";
    const std::string unreadable = " 2       -0.9       0.8       nan       0.7";
    // Keeps both the console streams and STRESS_MAX.TXT, so the two runs can be compared on their
    // results as well as their output.
    struct Outcome {
        e2e::Run run;
        std::string stresses;
    };
    // Each call makes its own TempFolder, so the two runs cannot see each other's files. Both use
    // the single position (2.5, 2.0).
    auto run_with = [](const std::string& vehicle) {
        TempFolder tmp;
        e2e::copy_example("vehicle-pass");
        e2e::write_positions({{2.5, 2.0}});
        e2e::write_file("VEHICLE.TXT", vehicle);
        Outcome o{e2e::run_slabrun(), e2e::read_file("results/STRESS_MAX.TXT")};
        // the seconds on the progress lines differ from run to run
        o.run.out = std::regex_replace(o.run.out, std::regex("cas:.*"), "cas:");
        return o;
    };
    const Outcome cut = run_with(first + unreadable + "\n" + wheels[5] + "\n" + wheels[6] + "\n");
    const Outcome alone = run_with(first);
    ASSERT_EQ(cut.run.status, 0) << cut.run.out << cut.run.err;
    ASSERT_EQ(alone.run.status, 0) << alone.run.out << alone.run.err;
    for (const std::string& part : {std::string("\"VEHICLE.TXT\""), std::string("line 5"), "\"" + unreadable + "\"",
                                   std::string("2 wheels on later lines (from line 6) were not read")})
        EXPECT_NE(cut.run.err.find(part), std::string::npos) << part << "\n" << cut.run.err;
    // Dropping the wheels must leave both the console and the stress results of the one-wheel
    // vehicle unchanged; only standard error differs.
    EXPECT_EQ(alone.run.err, "");
    EXPECT_EQ(cut.run.out, alone.run.out);
    EXPECT_EQ(cut.stresses, alone.stresses);
}

// The result directory: an existing one is used as it is; a name taken by a file is an error
// naming it, found before anything is written.
TEST(VehicleResultDirectory, ExistingDirectoryIsUsedAndAFileInTheWayIsAnError) {
    // A results directory already exists and holds a stale listing. The run must accept the
    // directory and write over the file.
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    std::filesystem::create_directory("results");
    e2e::write_file("results/SOUHRN_VYSLEDKU.TXT", "old contents\n");
    const e2e::Run run = e2e::run_slabrun();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Compares only the first 12 characters, the length of "old contents", so the check holds
    // however long the new listing is.
    EXPECT_NE(e2e::read_file("results/SOUHRN_VYSLEDKU.TXT").substr(0, 12), "old contents");

    // The directory is removed and a regular file takes its name. This blocks the result
    // directory, and slabrun must report the quoted name with status 2.
    std::filesystem::remove_all("results");
    e2e::write_file("results", "a file\n");
    const e2e::Run blocked = e2e::run_slabrun();
    EXPECT_EQ(blocked.status, 2) << blocked.out << blocked.err;
    EXPECT_NE(blocked.err.find("\"results\""), std::string::npos) << blocked.err;
    EXPECT_FALSE(std::filesystem::exists("ZAZNAM_BEHU.TXT"));  // refused before the run log is opened
}

// A work file that reaches the slab data file through a link would overwrite it.
TEST(VehicleInputCheckFiles, WorkFileLinkedToTheSlabDataFileIsRefused) {
    // sol.lnk is a symbolic link to slab1.dat. The edited input line names slab1.dat, slab1.fac
    // and sol.lnk, so the names differ while the files are one. The refusal must therefore rest on
    // the file reached, not on the name.
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    std::filesystem::create_symlink("slab1.dat", "sol.lnk");
    e2e::replace_line("INPUTFILE.TXT", 6, "slab1.dat slab1.fac sol.lnk   ");
    const std::string before = e2e::read_file("slab1.dat");
    const e2e::Run run = e2e::run_slabrun();
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.err.find("\"sol.lnk\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("reach the same file"), std::string::npos) << run.err;
    // The slab data file must be byte for byte what it was before the run.
    EXPECT_EQ(e2e::read_file("slab1.dat"), before);
}
