// slabrun never writes an input or one of its own files under a second name: every name it
// writes (the run log, the result files, the work, scratch and trace files, the slab's factor
// and solution files) reached by a symbolic link, a hard link or a "./" spelling of an input or
// another file of the run ends the run before anything is written.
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
    if (hard) {
        fs::create_hard_link(target, name);
        return;
    }
    fs::create_symlink(fs::path(target).lexically_relative(fs::path(name).parent_path()), name);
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

}  // namespace

TEST(SlabrunFileClashes, SecondNamesOfAFileAreRefusedAndNothingChanges) {
    std::vector<Case> cases = linked_names();
    for (Case& c : spelled_names()) cases.push_back(std::move(c));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        e2e::copy_example("vehicle-pass");
        e2e::write_file("hsflex", "records of an earlier run\n");
        fs::create_directory("results");
        c.edit();
        const auto before = e2e::folder_tree();
        const e2e::Run run = e2e::run_slabrun();
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("control file \"INPUTFILE.TXT\""), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("one file would destroy the other"), std::string::npos) << run.err;
        for (const std::string& name : c.names)
            EXPECT_NE(run.err.find("\"" + name + "\""), std::string::npos) << name << "\n" << run.err;
        EXPECT_EQ(e2e::folder_tree(), before);  // nothing written, changed, made or deleted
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
