// slabrun never writes an input or one of its own files under a second name: every name it
// writes (the run log, the result files, the work, scratch and trace files, the slab's factor
// and solution files) reached by a symbolic link, a hard link or a "./" spelling of an input or
// another file of the run ends the run before anything is written, also when the name reaches
// that file only through the result directory the run has not made yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kOutLine = 0, kFn37Line = 1, kSlabFilesLine = 6;

// The names slabrun writes under fixed names in the current folder.
const char* const kFixedNames[] = {"ZAZNAM_BEHU.TXT", "xs10", "xs13", "xs15", "xs16", "xs17", "load.dat", "subg.dat",
                                   "fort.8"};
const char* const kResultFiles[] = {"SOUHRN_VYSLEDKU.TXT", "VYSLEDKY.TXT", "MOMENTY_MAX.TXT", "STRESS_MAX.TXT",
                                    "STRESS_CYCLE.TXT"};
// The three inputs and a work file an earlier run left.
const char* const kTargets[] = {"INPUTFILE.TXT", "VEHICLE.TXT", "slab1.dat", "hsflex"};

struct Case {
    std::string what;
    std::function<void()> edit;
    std::vector<std::string> names;  // the two names the message must give
};

// The slab's three files on the control file's slab line.
void slab_files(const std::string& data, const std::string& fact, const std::string& sol) {
    auto field = [](std::string s) {
        s.resize(10, ' ');
        return s;
    };
    e2e::replace_line("INPUTFILE.TXT", kSlabFilesLine, field(data) + field(fact) + field(sol));
}

// Makes `name` a symbolic or a hard link of `target` (both relative to the current folder).
void link(const std::string& target, const std::string& name, bool hard) {
    if (fs::path(name).has_parent_path()) fs::create_directories(fs::path(name).parent_path());
    if (hard) {
        fs::create_hard_link(target, name);
        return;
    }
    fs::create_symlink(fs::path(target).lexically_relative(fs::path(name).parent_path()), name);
}

// Makes the result directory the control file names, as an earlier run has.
void make_result_directory() {
    std::string dir = e2e::lines_of(e2e::read_file("INPUTFILE.TXT"))[kOutLine];
    while (!dir.empty() && (dir.back() == ' ' || dir.back() == '/' || dir.back() == '.')) dir.pop_back();
    std::error_code ec;
    fs::create_directories(dir, ec);
}

std::vector<Case> linked_names() {
    std::vector<Case> cases;
    std::vector<std::string> written(std::begin(kFixedNames), std::end(kFixedNames));
    for (const char* r : kResultFiles) written.push_back(std::string("results/") + r);
    for (const std::string& name : written)
        for (const char* target : kTargets)
            for (bool hard : {false, true})
                cases.push_back({name + (hard ? " a hard link of " : " a symbolic link to ") + target,
                                 [name, target = std::string(target), hard] { link(target, name, hard); },
                                 {name, target}});
    // The slab's factor and solution files reaching a result file, made or not made yet.
    for (const char* r : kResultFiles) {
        const std::string result = std::string("results/") + r;
        cases.push_back({"SLABFACT a symbolic link to " + result + " not made yet",
                         [result] { fs::create_symlink(result, "slab1.fac"); }, {result, "slab1.fac"}});
        cases.push_back({"SLABSOL a hard link of an earlier " + result, [result] {
                             fs::create_directories("results");
                             e2e::write_file(result, "an earlier result\n");
                             fs::create_hard_link(result, "slab1.sol");
                         },
                         {result, "slab1.sol"}});
    }
    return cases;
}

std::vector<Case> spelled_names() {
    std::vector<Case> cases;
    // Each name of the control file spelled "./" to a fixed name, in turn.
    const char* const scratch[] = {"xs10", "xs13", "xs15", "xs16", "xs17", "load.dat", "subg.dat", "fort.8"};
    int k = 0;
    for (const char* s : scratch) {
        const std::string spelled = std::string("./") + s;
        const int given = k++ % 7;  // FN37 to FN70, then SLABFACT and SLABSOL
        cases.push_back({"control file name " + std::to_string(given) + " spelled " + spelled, [spelled, given] {
                             if (given < 5) e2e::replace_line("INPUTFILE.TXT", kFn37Line + given, spelled);
                             else if (given == 5) slab_files("slab1.dat", spelled, "slab1.sol");
                             else slab_files("slab1.dat", "slab1.fac", spelled);
                         },
                         {spelled, s}});
        cases.push_back({"slab data file spelled " + spelled, [spelled, s = std::string(s)] {
                             fs::rename("slab1.dat", s);
                             slab_files(spelled, "slab1.fac", "slab1.sol");
                         },
                         {s, spelled}});
    }
    cases.push_back({"SLABSOL spelled ./s.dat, the slab data file s.dat", [] {
                         fs::rename("slab1.dat", "s.dat");
                         slab_files("s.dat", "slab1.fac", "./s.dat");
                     },
                     {"./s.dat", "s.dat"}});
    cases.push_back({"SLABSAVE ./hsflex beside HSFLEX hsflex",
                     [] { e2e::replace_line("INPUTFILE.TXT", kFn37Line + 1, "./hsflex"); }, {"hsflex", "./hsflex"}});
    cases.push_back({"SLABFACT ./x.sol beside SLABSOL x.sol", [] { slab_files("slab1.dat", "./x.sol", "x.sol"); },
                     {"./x.sol", "x.sol"}});
    cases.push_back({"result directory ./hsflex, the HSFLEX work file",
                     [] { e2e::replace_line("INPUTFILE.TXT", kOutLine, "./hsflex"); }, {"./hsflex", "hsflex"}});
    return cases;
}

// Names that reach an input or another file of the run only once the result directory is made:
// through it and back out, in every spelling, through links of files and of folders.
std::vector<Case> through_the_result_directory() {
    auto work_file = [](int k, const std::string& name) { e2e::replace_line("INPUTFILE.TXT", kFn37Line + k, name); };
    auto out = [](const std::string& name) { e2e::replace_line("INPUTFILE.TXT", kOutLine, name); };
    auto sym = [](const std::string& target, const std::string& name) { fs::create_symlink(target, name); };
    const std::string log = "ZAZNAM_BEHU.TXT";
    return {
        {"run log a link to results/../VEHICLE.TXT", [=] { sym("results/../VEHICLE.TXT", log); }, {log, "VEHICLE.TXT"}},
        {"run log a link to results//../VEHICLE.TXT", [=] { sym("results//../VEHICLE.TXT", log); },
         {log, "VEHICLE.TXT"}},
        {"run log a link to ./results/./../INPUTFILE.TXT", [=] { sym("./results/./../INPUTFILE.TXT", log); },
         {log, "INPUTFILE.TXT"}},
        {"run log a chain of links, the last to results/../slab1.dat", [=] {
             sym("results/../slab1.dat", "l2");
             sym("l2", "l1");
             sym("l1", log);
         },
         {log, "slab1.dat"}},
        {"run log a link to results/../h, h a hard link of VEHICLE.TXT", [=] {
             fs::create_hard_link("VEHICLE.TXT", "h");
             sym("results/../h", log);
         },
         {log, "VEHICLE.TXT"}},
        {"run log a link through a folder link w to results", [=] {
             sym("results", "w");
             sym("w/../INPUTFILE.TXT", log);
         },
         {log, "INPUTFILE.TXT"}},
        {"run log a link to the result file results/VYSLEDKY.TXT", [=] { sym("results/VYSLEDKY.TXT", log); },
         {log, "results/VYSLEDKY.TXT"}},
        {"load trace a link to results/../slab1.dat", [=] { sym("results/../slab1.dat", "load.dat"); },
         {"load.dat", "slab1.dat"}},
        {"HSFLEX sub/up, a link from sub to ../results/../slab1.dat", [=] {
             fs::create_directory("sub");
             sym("../results/../slab1.dat", "sub/up");
             work_file(0, "sub/up");
         },
         {"sub/up", "slab1.dat"}},
        {"output r, HSFLEX r/../i, i a link to INPUTFILE.TXT", [=] {
             out("r");
             work_file(0, "r/../i");
             sym("INPUTFILE.TXT", "i");
         },
         {"r/../i", "INPUTFILE.TXT"}},
        {"output r, SLABSAVE r/../i, i a link to VEHICLE.TXT", [=] {
             out("r");
             work_file(1, "r/../i");
             sym("VEHICLE.TXT", "i");
         },
         {"r/../i", "VEHICLE.TXT"}},
        {"output r, ECHOPAGE r/../i, i a link to VEHICLE.TXT", [=] {
             out("r");
             work_file(4, "r/../i");
             sym("VEHICLE.TXT", "i");
         },
         {"r/../i", "VEHICLE.TXT"}},
        {"output r, slab data file r/../s.dat, HSFLEX s.dat", [=] {
             out("r");
             fs::rename("slab1.dat", "s.dat");
             slab_files("r/../s.dat", "slab1.fac", "slab1.sol");
             work_file(0, "s.dat");
         },
         {"s.dat", "r/../s.dat"}},
        {"output r, HSFLEX w/../s.dat, w a link to r", [=] {
             out("r");
             sym("r", "w");
             fs::rename("slab1.dat", "s.dat");
             slab_files("s.dat", "slab1.fac", "slab1.sol");
             work_file(0, "w/../s.dat");
         },
         {"w/../s.dat", "s.dat"}},
        // Two files the run writes that are one file.
        {"output r, HSFLEX hw left by an earlier run, SLABSAVE r/../hw", [=] {
             out("r");
             e2e::write_file("hw", "records of an earlier run\n");
             work_file(0, "hw");
             work_file(1, "r/../hw");
         },
         {"hw", "r/../hw"}},
        {"output r, HSFLEX hw, SLABSAVE r//../hw, neither made yet", [=] {
             out("r");
             work_file(0, "hw");
             work_file(1, "r//../hw");
         },
         {"hw", "r//../hw"}},
        {"SLABFACT w/x, w a link to results, SLABSOL results/x",
         [=] {
             sym("results", "w");
             slab_files("slab1.dat", "w/x", "results/x");
         },
         {"w/x", "results/x"}},
        // A name is opened up to a NUL byte inside its field.
        {"SLABFACT xs10, a NUL byte and more", [=] { slab_files("slab1.dat", std::string("xs10\0x", 6), "slab1.sol"); },
         {"xs10"}},
        {"output r, HSFLEX r/../s, a NUL byte and /.., s a link to INPUTFILE.TXT", [=] {
             out("r");
             work_file(0, std::string("r/../s\0/..", 10));
             sym("INPUTFILE.TXT", "s");
         },
         {"r/../s", "INPUTFILE.TXT"}},
        // Through the current folder as the system shows it.
        {"SLABSOL a link to /proc/self/cwd/results/../VEHICLE.TXT",
         [=] { sym("/proc/self/cwd/results/../VEHICLE.TXT", "slab1.sol"); }, {"slab1.sol", "VEHICLE.TXT"}},
        // A trailing "/" or "/." names the same file.
        {"SLABSAVE hsflex/ beside HSFLEX hsflex", [=] { work_file(1, "hsflex/"); }, {"hsflex", "hsflex/"}},
        {"output r/, HSFLEX r", [=] {
             out("r/");
             work_file(0, "r");
         },
         {"r/", "r"}},
        {"output r/., SLABSOL r", [=] {
             out("r/.");
             slab_files("slab1.dat", "slab1.fac", "r");
         },
         {"r/.", "r"}},
        // A result directory that is a link to a folder holding inputs.
        {"output here, a link to the folder, STRESS_MAX.TXT a hard link of the slab data file", [=] {
             out("here");
             sym(".", "here");
             fs::create_hard_link("slab1.dat", "STRESS_MAX.TXT");
         },
         {"here/STRESS_MAX.TXT", "slab1.dat"}},
        {"output out, a link to data, data/STRESS_CYCLE.TXT a link to the slab data file data/s.dat", [=] {
             out("out");
             fs::create_directory("data");
             fs::rename("slab1.dat", "data/s.dat");
             slab_files("data/s.dat", "slab1.fac", "slab1.sol");
             sym("data", "out");
             sym("s.dat", "data/STRESS_CYCLE.TXT");
         },
         {"out/STRESS_CYCLE.TXT", "data/s.dat"}},
    };
}

// The case set up, with the result directory made as an earlier run has made it or not made yet:
// slabrun refuses it with both names and leaves everything as it was.
void expect_refused(const Case& c, bool result_directory_made) {
    SCOPED_TRACE(c.what + (result_directory_made ? ", the result directory made" : ", no result directory yet"));
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    e2e::write_file("hsflex", "records of an earlier run\n");
    c.edit();
    if (result_directory_made) make_result_directory();
    const auto before = e2e::folder_tree();
    const e2e::Run run = e2e::run_slabrun();
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.err.find("control file \"INPUTFILE.TXT\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("one file would destroy the other"), std::string::npos) << run.err;
    for (const std::string& name : c.names)
        EXPECT_NE(run.err.find("\"" + name + "\""), std::string::npos) << name << "\n" << run.err;
    EXPECT_EQ(e2e::folder_tree(), before);  // nothing written, changed, made or deleted
}

}  // namespace

// Names through the result directory run before the first run into it and after it; the others
// reach their file whether it is there or not, and run with it made.
TEST(SlabrunFileClashes, SecondNamesOfAFileAreRefusedAndNothingChanges) {
    for (const Case& c : linked_names()) expect_refused(c, true);
    for (const Case& c : spelled_names()) expect_refused(c, true);
    for (const Case& c : through_the_result_directory()) {
        expect_refused(c, false);
        expect_refused(c, true);
    }
}

// Links that reach no other file of the run are used: a result file linked to a file kept
// elsewhere receives the table, and a "./" spelling of a work file alone is that work file.
TEST(SlabrunFileClashes, LinksToOtherFilesAreFollowed) {
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    e2e::write_positions({{2.5, 2.0}});
    e2e::replace_line("INPUTFILE.TXT", kFn37Line, "./hsflex");
    fs::create_directory("kept");
    fs::create_directory("results");
    fs::create_symlink("../kept/stress.txt", "results/STRESS_MAX.TXT");
    const e2e::Run run = e2e::run_slabrun();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(fs::is_symlink("results/STRESS_MAX.TXT"));
    EXPECT_NE(e2e::read_file("kept/stress.txt").find("EXTREMNI HODNOTY NAPETI"), std::string::npos);
    EXPECT_TRUE(fs::exists("hsflex"));
}

// Names through the result directory not made yet that reach no other file of the run are used:
// a work file in it, and one through it and back out.
TEST(SlabrunFileClashes, DistinctNamesThroughTheResultDirectoryRun) {
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    e2e::write_positions({{2.5, 2.0}});
    e2e::replace_line("INPUTFILE.TXT", kOutLine, "res/");
    e2e::replace_line("INPUTFILE.TXT", kFn37Line, "res/hs");
    e2e::replace_line("INPUTFILE.TXT", kFn37Line + 1, "res/../sv");
    const e2e::Run run = e2e::run_slabrun();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_GT(fs::file_size("res/hs"), 0u);
    EXPECT_GT(fs::file_size("sv"), 0u);
    EXPECT_NE(e2e::read_file("res/STRESS_MAX.TXT").find("EXTREMNI HODNOTY NAPETI"), std::string::npos);
}

// A result directory not made yet, named with a trailing "/." or "/", is made as its folder and
// takes the same result files as the plain name.
TEST(SlabrunFileClashes, ATrailingDotOrSlashNamesTheResultDirectoryItself) {
    std::string plain;
    for (const char* name : {"res", "res/.", "res/./.", "res/"}) {
        SCOPED_TRACE(name);
        TempFolder tmp;
        e2e::copy_example("vehicle-pass");
        e2e::write_positions({{2.5, 2.0}});
        e2e::replace_line("INPUTFILE.TXT", kOutLine, name);
        const e2e::Run run = e2e::run_slabrun();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string table = e2e::read_file("res/STRESS_MAX.TXT");
        if (plain.empty()) plain = table;
        EXPECT_EQ(table, plain);
    }
    EXPECT_NE(plain.find("EXTREMNI HODNOTY NAPETI"), std::string::npos);
}
