// A run never overwrites or deletes an input: a second name that reaches a file of the run,
// by spelling, by "./", through a symbolic or a hard link, is refused before anything is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/e2e/slabnet_runner.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kOutLine = 0, kFn37Line = 1, kFn40Line = 2, kFn50Line = 3, kSlabFilesLine = 12;

// Names the slab's three files on the control file's slab line.
void slab_files(const std::string& data, const std::string& fact = "slab1.fac", const std::string& sol = "slab1.sol") {
    auto field = [](std::string s) {
        s.resize(10, ' ');
        return s;
    };
    e2e::replace_line("INPUTFILE", kSlabFilesLine, field(data) + field(fact) + field(sol));
}

// Renames the slab data file and names it so in the control file.
void move_slab_data(const std::string& name) {
    fs::rename("slab1.dat", name);
    slab_files("./" + name);
}

// Every regular file of the folder with its bytes.
std::map<std::string, std::string> folder_contents() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator("."))
        if (e.is_regular_file() && !e.is_symlink()) files[e.path().filename().string()] = e2e::read_file(e.path());
    return files;
}

}  // namespace

TEST(FileClashes, SecondNamesOfOneFileAreRefusedAndNoInputChanges) {
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"HSFLEX as ./s1.dat beside the slab data file s1.dat",
         [] {
             fs::rename("slab1.dat", "s1.dat");
             slab_files("s1.dat");
             e2e::replace_line("INPUTFILE", kFn37Line, "./s1.dat");
         }},
        {"report ./r.txt over the slab data file r.txt",
         [] {
             e2e::replace_line("INPUTFILE", kOutLine, "./r");
             fs::rename("slab1.dat", "r.txt");
             slab_files("r.txt");
         }},
        {"slab data file ./xs15, a scratch file", [] { move_slab_data("xs15"); }},
        {"slab data file ./load.dat, the load trace", [] { move_slab_data("load.dat"); }},
        {"slab data file ./subg.dat, the pressure-shape trace", [] { move_slab_data("subg.dat"); }},
        {"slab data file ./fort.8, the node-equation trace", [] { move_slab_data("fort.8"); }},
        {"SLABSOL ./xs17, a scratch file", [] { slab_files("slab1.dat", "slab1.fac", "./xs17"); }},
        {"SLABFACT ./fort.8, the node-equation trace", [] { slab_files("slab1.dat", "./fort.8"); }},
        {"SLABSAVE ./hsflex beside HSFLEX hsflex", [] { e2e::replace_line("INPUTFILE", kFn40Line, "./hsflex"); }},
        {"HSFLEX a symbolic link to the slab data file",
         [] { fs::create_symlink("slab1.dat", "hsflex"); }},
        {"report a hard link of the slab data file", [] { fs::create_hard_link("slab1.dat", "oneslab.txt"); }},
        {"CONTSOL a dangling link to the HSFLEX file not yet made",
         [] { fs::create_symlink("hsflex", "contsol"); }},
        {"CONTSOL through a folder link", [] {
             fs::create_directory_symlink(".", "h");
             e2e::replace_line("INPUTFILE", kFn50Line, "h/hsflex");
         }},
        {"SLABFACT a symbolic link to the settings file", [] { fs::create_symlink("MURVELT.INI", "slab1.fac"); }},
        {"HSFLEX through .. to the control file", [] {
             fs::create_directory("d");
             e2e::replace_line("INPUTFILE", kFn37Line, "d/../I");
             fs::create_symlink("INPUTFILE", "I");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        e2e::copy_example("one-slab");
        c.edit();
        const auto before = folder_contents();
        const e2e::Run run = e2e::run_slabnet();
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("one file would destroy the other"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("control file \"INPUTFILE\""), std::string::npos) << run.err;
        std::remove("run.out");
        std::remove("run.err");
        EXPECT_EQ(folder_contents(), before);  // nothing written, changed, made or deleted
    }
}

// Names that only look alike are different files and run as usual.
TEST(FileClashes, DistinctFilesUnderSimilarNamesRun) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    fs::create_directory("w");
    e2e::replace_line("INPUTFILE", kFn37Line, "w/hsflex");
    e2e::replace_line("INPUTFILE", kFn40Line, "./hsflex");
    fs::rename("slab1.dat", "s1.dat");
    slab_files("./s1.dat");
    const e2e::Run run = e2e::run_slabnet();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::exists("w/hsflex"));
    EXPECT_TRUE(fs::exists("hsflex"));
}
