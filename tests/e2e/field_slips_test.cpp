// A value typed one column too wide leaves blanks between the characters of the field after it
// ("0  30000.0"). Both programs read such a field as the format does, blanks ignored, and warn
// once on standard error naming the file, the line, the field, its columns and the value taken,
// in every fixed-column input; every example runs without a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

namespace fs = std::filesystem;

struct Slip {
    const char* name;
    const char* example;
    const char* file;
    int line;          // 0-based
    const char* text;  // the line with a value one column too wide: the next field keeps its value
    const char* field;    // the warning's field, columns and line number
    const char* value;    // the value taken, as the warning shows it
};

bool is_slabrun(const std::string& example) { return fs::exists(fs::path(EXAMPLES_DIR) / example / "INPUTFILE.TXT"); }

e2e::Run run_example(const std::string& example) {
    return is_slabrun(example) ? e2e::run_slabrun() : e2e::run_slabnet();
}

// Every file the run leaves, the input file edited left out.
std::map<std::string, std::string> run_files(const std::string& edited) {
    std::map<std::string, std::string> tree = e2e::folder_tree();
    tree.erase(edited);
    return tree;
}

class FieldSlip : public ::testing::TestWithParam<Slip> {};

}  // namespace

// The value taken is the one the example holds, so the run leaves every file as the example's
// own run does; the warning comes once, however often the file is read (slabrun reads its slab
// data file once more for every load position).
TEST_P(FieldSlip, ReadsAsTheFormatAndWarnsOnce) {
    const Slip& s = GetParam();
    std::map<std::string, std::string> plain;
    {
        TempFolder tmp;
        e2e::copy_example(s.example);
        const e2e::Run run = run_example(s.example);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.err, "");
        plain = run_files(s.file);
    }
    TempFolder tmp;
    e2e::copy_example(s.example);
    e2e::replace_line(s.file, s.line, s.text);
    const e2e::Run run = run_example(s.example);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string program = is_slabrun(s.example) ? "slabrun" : "slabnet";
    EXPECT_EQ(run.err.rfind(program + ": warning: file \"" + s.file + "\", " + s.field + " in the line \"" + s.text +
                                "\" has blanks between its characters, which the read ignores: it is read as " +
                                s.value + "\n",
                            0),
              0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run_files(s.file) == plain);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FieldSlip,
    ::testing::Values(
        Slip{"slabnet_slab_data_modulus", "one-slab", "slab1.dat", 1, "       0.20  30000.0      0.15",
             "line 2: the field \"0  30000.0\" (F10.0, columns 11-20)", "30000"},
        Slip{"slabnet_slab_data_wheel_pressure", "one-slab", "slab1.dat", 8, "       2.5       2.0      0.150      0.7",
             "line 9: the field \"0      0.7\" (F10.0, columns 31-40)", "0.7"},
        Slip{"slabnet_slab_data_grid", "one-slab", "slab1.dat", 5, "   110   9",
             "line 6: the field \"0   9\" (I5, columns 6-10)", "9"},
        Slip{"slabnet_control_origin", "one-slab", "INPUTFILE", 8, "       0.00      0.0",
             "line 9: the field \"0      0.0\" (F10.0, columns 11-20)", "0"},
        Slip{"slabnet_settings_tolerance", "two-slabs-dowels-explicit", "MURVELT.INI", 1, "XTOL      0     0.01",
             "line 2: the field \"0     0.01\" (F10.0, columns 11-20)", "0.01"},
        Slip{"slabnet_settings_dowel_count", "two-slabs-dowels-explicit", "MURVELT.INI", 10, "DOWELS    0   5",
             "line 11: the field \"0   5\" (I5, columns 11-15)", "5"},
        Slip{"slabrun_slab_data_strength", "vehicle-pass", "slab1.dat", 4, "     0.0240      4.0",
             "line 5: the field \"0      4.0\" (F10.0, columns 11-20)", "4"},
        Slip{"slabrun_control_position", "vehicle-pass", "INPUTFILE.TXT", 8, "       0.50      2.0",
             "line 9: the field \"0      2.0\" (F10.0, columns 11-20)", "2"},
        Slip{"slabrun_vehicle_radius", "vehicle-pass", "VEHICLE.TXT", 3, " 1       -0.9      -0.8        0.150    0.7",
             "line 4: the field \"0    0.7\" (F10.0, columns 36-45)", "0.7"}),
    [](const ::testing::TestParamInfo<Slip>& i) { return std::string(i.param.name); });

// Every example runs to the end without a word on standard error.
TEST(Examples, EveryExampleRunsWithoutAWarning) {
    for (const auto& e : fs::directory_iterator(EXAMPLES_DIR)) {
        if (!e.is_directory()) continue;
        const std::string example = e.path().filename().string();
        SCOPED_TRACE(example);
        TempFolder tmp;
        e2e::copy_example(example);
        const e2e::Run run = run_example(example);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

namespace {

struct LineSlip {
    const char* name;
    const char* example;
    const char* file;
    int line;     // 0-based
    bool doubled; // the line given twice; else left out
    int status;
    std::vector<std::string> message;  // parts of standard error
};

class LineSlips : public ::testing::TestWithParam<LineSlip> {};

}  // namespace

// A line left out or given twice shifts every record after it: the message names the line where
// the reading fails, its text and what it was read as.
TEST_P(LineSlips, NameTheLineWhereTheReadingFails) {
    const LineSlip& s = GetParam();
    TempFolder tmp;
    e2e::copy_example(s.example);
    std::vector<std::string> lines = e2e::lines_of(e2e::read_file(s.file));
    if (s.doubled) lines.insert(lines.begin() + s.line, lines[std::size_t(s.line)]);
    else lines.erase(lines.begin() + s.line);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    e2e::write_file(s.file, text);
    const e2e::Run run = run_example(s.example);
    EXPECT_EQ(run.status, s.status) << run.err;
    for (const std::string& part : s.message) EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LineSlips,
    ::testing::Values(
        LineSlip{"dowel_counts_left_out", "two-slabs-dowels", "INPUTFILE", 12, false, 1,
                 {"unreadable field \"slab1\" (I5, columns 1-5) in the line \"slab1.dat slab1.fac slab1.sol\", unit 5, "
                  "file \"INPUTFILE\": line 13 is read as the dowel counts NUMDOW of slab 1; with IJOINT = 1 (dowels) "
                  "every slab has 6 lines: origin XY0, type IDTYP, neighbours NEIGH, joint flags ITYPE, dowel counts "
                  "NUMDOW and file names\n"}},
        LineSlip{"dowel_counts_given_twice", "two-slabs-dowels", "INPUTFILE", 12, true, 1,
                 {"unreadable field \"slab1.dat \" (F10.0, columns 1-10)", "line 15 is read as the origin XY0 of slab 2"}},
        LineSlip{"slabrun_without_its_specific_weight_line", "vehicle-pass", "slab1.dat", 4, false, 2,
                 {"slabrun: warning: file \"slab1.dat\", line 5: the field \"    0    1\" (F10.0, columns 1-10)",
                  "slabrun: input error: slab data file \"slab1.dat\" (slab 1): NX = 2, grid lines in x must be 3 to "
                  "21; NX and NY are read from line 7, \"    2    0\"\n"}},
        LineSlip{"slabnet_with_its_switch_line_twice", "one-slab", "slab1.dat", 4, true, 2,
                 {"NX = 0, grid lines in x must be 3 to 21; NX and NY are read from line 6, \"    0    1    0    0    0"}}),
    [](const ::testing::TestParamInfo<LineSlip>& i) { return std::string(i.param.name); });
