// A run never overwrites or deletes an input: a second name that reaches a file of the run,
// by spelling, by "./", through a symbolic or a hard link, is refused before anything is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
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
        // Through a folder that is not there, back out of it, and with a trailing separator.
        {"HSFLEX d/../hw, SLABSAVE hw left by an earlier run, no folder d", [] {
             e2e::write_file("hw", "records of an earlier run\n");
             e2e::replace_line("INPUTFILE", kFn37Line, "d/../hw");
             e2e::replace_line("INPUTFILE", kFn40Line, "hw");
         }},
        {"report d/../r.txt over the slab data file r.txt, no folder d", [] {
             e2e::replace_line("INPUTFILE", kOutLine, "d/../r");
             fs::rename("slab1.dat", "r.txt");
             slab_files("r.txt");
         }},
        {"SLABSOL sub/l, a link from sub to ../d/../slab1.dat", [] {
             fs::create_directory("sub");
             fs::create_symlink("../d/../slab1.dat", "sub/l");
             slab_files("slab1.dat", "slab1.fac", "sub/l");
         }},
        {"SLABSAVE hsflex/ beside HSFLEX hsflex, neither made yet",
         [] { e2e::replace_line("INPUTFILE", kFn40Line, "hsflex/"); }},
        // A name is opened up to a NUL byte inside its field.
        {"SLABFACT xs10, a NUL byte and more, a scratch file",
         [] { slab_files("slab1.dat", std::string("xs10\0x", 6)); }},
        {"SLABSOL hsflex, a NUL byte and more, beside HSFLEX hsflex",
         [] { slab_files("slab1.dat", "slab1.fac", std::string("hsflex\0abc", 10)); }},
        // Through the current folder as the system shows it.
        {"SLABFACT a link to /proc/self/cwd/xs10", [] { fs::create_symlink("/proc/self/cwd/xs10", "slab1.fac"); }},
        {"CONTSOL a chain of links, the last to ./hsflex/.", [] {
             fs::create_symlink("./hsflex/.", "c2");
             fs::create_symlink("c2", "contsol");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        e2e::copy_example("one-slab");
        c.edit();
        const auto before = e2e::folder_tree();
        const e2e::Run run = e2e::run_slabnet();
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("one file would destroy the other"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("control file \"INPUTFILE\""), std::string::npos) << run.err;
        EXPECT_EQ(e2e::folder_tree(), before);  // nothing written, changed, made or deleted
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
