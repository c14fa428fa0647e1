// The plate files a run takes back from an earlier one (the factor under the reuse switch, the
// plate and load solutions on a restart) must belong to the plate of the slab data file: files of
// another plate or damaged ones end the run with exit status 2 naming the file, and honest reuse
// and restarts give the first run's results bit for bit. Both programs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

namespace fs = std::filesystem;

enum class Program { Slabnet, Slabrun };

// How a run takes the plate: with the reuse switch IRES 1, with the first restart flag, or solved.
enum class Path { Reuse, Restart, Solve };

// Every file of the current folder, by name.
using Files = std::map<std::string, std::string>;

// The bytes of a file, read in one piece (the work files are megabytes).
std::string bytes_of(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::string b(std::size_t(fs::file_size(name)), '\0');
    in.read(b.data(), std::streamsize(b.size()));
    return b;
}

Files files_here() {
    Files f;
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        if (e.is_regular_file()) f[e.path().filename().string()] = bytes_of(e.path());
    return f;
}

void put_files(const Files& files) {
    for (const auto& [name, bytes] : files) e2e::write_file(name, bytes);
}

// The one-slab example for slabnet; the vehicle-pass example at one position for slabrun (a
// restored plate belongs to one position).
void copy_input(Program p) {
    if (p == Program::Slabnet) {
        e2e::copy_example("one-slab");
    } else {
        e2e::copy_example("vehicle-pass");
        e2e::write_positions({{2.5, 2.0}});
    }
}

e2e::Run run(Program p) { return p == Program::Slabnet ? e2e::run_slabnet() : e2e::run_slabrun(); }

// Line numbers (0-based) of the slab data file: the switches and the restart flags.
int switch_line(Program p) { return p == Program::Slabnet ? 4 : 5; }
int restart_line(Program p) { return p == Program::Slabnet ? 11 : 9; }

// What a user keeps from a run: slabnet's final node table and load solution, slabrun's stress
// table and load solution.
std::string results(Program p) {
    if (p == Program::Slabrun) return e2e::read_file("results/STRESS_CYCLE.TXT") + e2e::read_file("loadsol");
    std::string t;
    for (const auto& row : e2e::final_table(e2e::lines_of(e2e::read_file("oneslab.txt")), 1))
        for (double v : row.v) t += std::to_string(v) + " ";
    return t + e2e::read_file("loadsol");
}

// A finished first run of the program's example (with a change of its slab data): the files of
// its folder and its results.
struct FirstRun {
    Files files;
    std::string results;
};

FirstRun first_run(Program p, int line = -1, const std::string& text = "") {
    TempFolder tmp;
    copy_input(p);
    if (line >= 0) e2e::replace_line("slab1.dat", line, text);
    const e2e::Run r = run(p);
    EXPECT_EQ(r.status, 0) << r.out;
    return {files_here(), results(p)};
}

void zero_fill(const std::string& name) { e2e::write_file(name, std::string(std::size_t(fs::file_size(name)), '\0')); }
void cut_to(const std::string& name, std::uintmax_t bytes) { fs::resize_file(name, bytes); }
void random_fill(const std::string& name) {
    std::mt19937_64 gen(17);
    std::vector<std::uint64_t> words(std::size_t(fs::file_size(name) / 8));
    for (std::uint64_t& w : words) w = gen();
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(words.data()), std::streamsize(words.size() * 8));
}

// Two slabs side by side, slab 2 from "slab2.dat" with the factor and plate-solution files named.
void two_slabs(const std::string& fact2, const std::string& sol2) {
    e2e::write_file("INPUTFILE", "twoslab\nhsflex\nslabsave\ncontsol\nloadsol\nechopage\n    2\n    0    0\n"
                                 "       0.0       0.0\n    1    1\n    0    0    0    0\n    0    0    0    0\n"
                                 "slab1.dat slab1.fac slab1.sol\n"
                                 "       6.0       0.0\n    2    2\n    0    0    0    0\n    0    0    0    0\n"
                                 "slab2.dat " + fact2 + " " + sol2 + "\n");
}

}  // namespace

TEST(StoredPlateFiles, FilesOfAnotherPlateOrDamagedOnesAreRefusedHonestOnesReproduceTheFirstRun) {
    const FirstRun slabnet = first_run(Program::Slabnet), slabrun = first_run(Program::Slabrun);
    const Files fine = [] {  // a 21 x 21 slab
        TempFolder tmp;
        e2e::copy_example("fine-grid");
        EXPECT_EQ(e2e::run_slabnet().status, 0);
        return files_here();
    }();
    const Files thicker = first_run(Program::Slabnet, 1, "      0.25   30000.0      0.15").files;

    const std::string kDamaged = "is damaged", kOther = "was made for another plate";
    struct Case {
        const char* what;
        Program program;
        Path path;
        std::function<void()> change;
        const char* file;     // the file the message names; nullptr: an honest run
        std::string verdict;  // in the message ("" either)
    };
    auto slab_line = [](int line, const char* text) { return [=] { e2e::replace_line("slab1.dat", line, text); }; };
    auto from = [](const Files& f, const char* name) { return [&f, name] { e2e::write_file(name, f.at(name)); }; };
    const Program net = Program::Slabnet, run2 = Program::Slabrun;
    const auto share_with_thicker_slab = [] {
        e2e::write_file("slab2.dat", e2e::read_file("slab1.dat"));
        e2e::replace_line("slab2.dat", 1, "       0.3   30000.0      0.15");
        two_slabs("slab2.fac", "slab1.sol");
    };
    const Case cases[] = {
        {"honest reuse", net, Path::Reuse, [] {}, nullptr, ""},
        {"honest restart", net, Path::Restart, [] {}, nullptr, ""},
        {"honest restart without the factor file", net, Path::Restart, [] { fs::remove("slab1.fac"); }, nullptr, ""},
        {"honest restart with the factor of a 21 x 21 slab", net, Path::Restart, from(fine, "slab1.fac"), nullptr, ""},
        {"honest restart with the factor of a thicker plate", net, Path::Restart, from(thicker, "slab1.fac"), nullptr,
         ""},
        {"reuse, thickness 0.2 -> 0.25", net, Path::Reuse, slab_line(1, "      0.25   30000.0      0.15"), "slab1.fac", kOther},
        {"reuse, modulus 30000 -> 60000", net, Path::Reuse, slab_line(1, "       0.2   60000.0      0.15"), "slab1.fac", kOther},
        {"reuse, Poisson's ratio 0.15 -> 0.2", net, Path::Reuse, slab_line(1, "       0.2   30000.0       0.2"), "slab1.fac",
         kOther},
        {"reuse, length 5 -> 6", net, Path::Reuse, slab_line(0, "       6.0       4.0"), "slab1.fac", kOther},
        {"reuse, factor of a 21 x 21 slab", net, Path::Reuse, from(fine, "slab1.fac"), "slab1.fac", kOther},
        {"reuse, truncated factor", net, Path::Reuse, [] { cut_to("slab1.fac", 10000); }, "slab1.fac", kDamaged},
        {"reuse, the right factor but the solutions of a thicker plate", net, Path::Reuse, from(thicker, "slab1.sol"),
         "slab1.sol", kOther},
        {"restart, zero-filled load solution", net, Path::Restart, [] { zero_fill("loadsol"); }, "loadsol", kDamaged},
        {"restart, truncated load solution", net, Path::Restart, [] { cut_to("loadsol", 44000); }, "loadsol", kDamaged},
        {"restart, random load solution", net, Path::Restart, [] { random_fill("loadsol"); }, "loadsol", ""},
        {"restart, load solution of a 21 x 21 slab", net, Path::Restart, from(fine, "loadsol"), "loadsol", kOther},
        {"restart, zero-filled plate solutions", net, Path::Restart, [] { zero_fill("slab1.sol"); }, "slab1.sol", kDamaged},
        {"restart, truncated plate solutions", net, Path::Restart, [] { cut_to("slab1.sol", 100 * 88000); }, "slab1.sol",
         kDamaged},
        {"restart, random plate solutions", net, Path::Restart, [] { random_fill("slab1.sol"); }, "slab1.sol", ""},
        {"restart, plate solutions of a 21 x 21 slab", net, Path::Restart, from(fine, "slab1.sol"), "slab1.sol", kOther},
        {"restart, plate solutions of a thicker plate", net, Path::Restart, from(thicker, "slab1.sol"), "slab1.sol", kOther},
        {"two slabs of 0.2 and 0.3 m sharing one plate-solution file", net, Path::Solve, share_with_thicker_slab,
         "slab1.sol", "share the plate-solution file"},
        {"slabrun honest reuse", run2, Path::Reuse, [] {}, nullptr, ""},
        {"slabrun honest restart", run2, Path::Restart, [] {}, nullptr, ""},
        {"slabrun reuse, thickness 0.15 -> 0.25", run2, Path::Reuse, slab_line(1, "      0.25   30000.0      0.15"), "slab1.fac",
         kOther},
        {"slabrun reuse, modulus 30000 -> 60000", run2, Path::Reuse, slab_line(1, "      0.15   60000.0      0.15"),
         "slab1.fac", kOther},
        {"slabrun restart, zero-filled load solution", run2, Path::Restart, [] { zero_fill("loadsol"); }, "loadsol", kDamaged},
        {"slabrun restart, load solution of a 21 x 21 slab", run2, Path::Restart, from(fine, "loadsol"), "loadsol", kOther},
        {"slabrun restart, truncated plate solutions", run2, Path::Restart, [] { cut_to("slab1.sol", 88000); }, "slab1.sol",
         kDamaged},
        {"slabrun restart, random plate solutions", run2, Path::Restart, [] { random_fill("slab1.sol"); }, "slab1.sol", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        const FirstRun& start = c.program == net ? slabnet : slabrun;
        put_files(start.files);
        if (c.program == run2) fs::create_directory("results");
        if (c.path == Path::Reuse)
            e2e::replace_line("slab1.dat", switch_line(c.program), "    0    1    0    1    0    0");
        else if (c.path == Path::Restart)
            e2e::replace_line("slab1.dat", restart_line(c.program), "    1    0    0");
        c.change();
        const e2e::Run r = run(c.program);
        if (c.file == nullptr) {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(results(c.program), start.results);
            for (const char* kept : {"slab1.sol", "loadsol", "slabsave"})
                EXPECT_TRUE(bytes_of(kept) == start.files.at(kept)) << kept << " changed";
            continue;
        }
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.err.find(std::string(" file \"") + c.file + "\""), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("slab data file"), std::string::npos) << r.err;  // the file at fault is named
        EXPECT_NE(r.err.find(c.verdict), std::string::npos) << r.err;
    }
}

// Slabs may share a plate-solution file, and a factor file that one of them reads back, when
// their plates are the same: the results are then those of separate files. Otherwise the run is
// refused before any plate is solved.
TEST(StoredPlateFiles, SlabsShareAPlateFileOnlyWhenTheyShareThePlate) {
    struct Case {
        const char* what;
        std::function<void()> edit2;  // of slab2.dat
        const char *fact2, *sol2;
        bool reuse2;          // slab 2 reads the factor back (IRES 1)
        const char* refused;  // the shared file named; nullptr: the run goes through
    };
    auto line2 = [](int line, const char* text) { return [=] { e2e::replace_line("slab2.dat", line, text); }; };
    const auto graded = [] {
        e2e::replace_line("slab2.dat", 4, "    1    1    0    0    0    0");
        e2e::replace_line("slab2.dat", 5, "   11    9\n      0.05       0.1       0.2       0.3\n       0.1       0.2       0.3");
    };
    const Case cases[] = {
        {"one plate, one plate-solution file", [] {}, "slab2.fac", "slab1.sol", false, nullptr},
        {"one plate, one factor and plate-solution file read back", [] {}, "slab1.fac", "slab1.sol", true, nullptr},
        {"another thickness, one factor file written twice", line2(1, "       0.3   30000.0      0.15"), "slab1.fac",
         "slab2.sol", false, nullptr},
        {"another grid", line2(5, "    9    9"), "slab2.fac", "slab1.sol", false, "plate-solution file \"slab1.sol\""},
        {"another division", graded, "slab2.fac", "slab1.sol", false, "plate-solution file \"slab1.sol\""},
        {"free edges only on one", line2(4, "    0    0    0    0    0    0"), "slab2.fac", "slab1.sol", false,
         "plate-solution file \"slab1.sol\""},
        {"free edges only on one, in a file of CR LF lines with a short line",
         [] {
             e2e::replace_line("slab2.dat", 4, "    0");
             std::string crlf;
             for (char ch : e2e::read_file("slab2.dat")) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
             e2e::write_file("slab2.dat", crlf);
         },
         "slab2.fac", "slab1.sol", false, "plate-solution file \"slab1.sol\""},
        {"another modulus, one factor file read back", line2(1, "       0.2   60000.0      0.15"), "slab1.fac",
         "slab2.sol", true, "factor file \"slab1.fac\""},
    };
    // Slab 2 as the case has it, its wheel away from slab 1's; slab 1's final table or the run.
    auto run_two = [](const Case& c, const char* fact2, const char* sol2, bool reuse2) {
        e2e::copy_example("one-slab");
        e2e::write_file("slab2.dat", e2e::read_file("slab1.dat"));
        e2e::replace_line("slab2.dat", 9, "       3.5       2.0      0.15       0.7");
        if (reuse2) e2e::replace_line("slab2.dat", 4, "    0    1    0    1    0    0");
        c.edit2();
        two_slabs(fact2, sol2);
        return e2e::run_slabnet();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<e2e::NodeRow> separate;
        if (c.refused == nullptr) {
            TempFolder tmp;
            ASSERT_EQ(run_two(c, "slab2.fac", "slab2.sol", false).status, 0);
            separate = e2e::final_table(e2e::lines_of(e2e::read_file("twoslab.txt")), 1);
        }
        TempFolder tmp;
        const e2e::Run r = run_two(c, c.fact2, c.sol2, c.reuse2);
        if (c.refused == nullptr) {
            EXPECT_EQ(r.status, 0) << r.out;
            const auto table = e2e::final_table(e2e::lines_of(e2e::read_file("twoslab.txt")), 1);
            ASSERT_EQ(table.size(), separate.size());
            ASSERT_FALSE(table.empty());
            for (std::size_t k = 0; k < table.size(); ++k) EXPECT_EQ(table[k].v, separate[k].v) << "node " << k + 1;
            continue;
        }
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.err.find("slabs 1 and 2 share the " + std::string(c.refused)), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists("slab1.sol")) << "a plate was solved before the refusal";
    }
}
