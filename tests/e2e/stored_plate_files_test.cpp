// The files a run takes back from an earlier one (the factor under the reuse switch, the plate and
// load solutions on a restart or under the reuse switch, the slab model, the half-space record and
// the contact solution under the restart flags) must belong to the slab data file: every record
// used must solve this plate, the model must be its model with its loads, the contact solution
// must meet its contact conditions. Files of another plate or slab, partly of another, other
// loads, or files damaged in a single value end the run with exit status 2 naming the file at
// fault (and the record or value), and no other; honest reuse and restarts leave every file as
// the first run left it, and changes too small to matter leave the results within 1E-6. Both
// programs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

namespace fs = std::filesystem;

// The input sets: slabnet's one-slab, two-slabs-edge-nodes, rectangle-load, quadrilaterals and
// nodal-forces examples, two slabs of one-slab side by side without a joint (a field, slab 2's
// wheel elsewhere), slabrun's vehicle-pass example at one position (a restored plate belongs to
// one position), and one-slab on a 10 x 9 grid (an even count of lines in x puts the node that
// holds the free plate on an edge, where an edge-node force acts on it).
enum class Set { OneSlab, TwoSlabs, Vehicle, Rectangle, Quads, Nodal, Field, EvenGrid };

// How a run takes the plate and what it reads back: with the reuse switch IRES 1; with the first
// restart flag (plate), the third (contact), the second and third, or all three; or solved.
enum class Path { Reuse, Restart, Contact, HalfSpaceContact, AllStored, Solve };

// The restart flags of a path ("" for none).
const char* flags_of(Path p) {
    switch (p) {
        case Path::Restart: return "    1    0    0";
        case Path::Contact: return "    0    0    1";
        case Path::HalfSpaceContact: return "    0    1    1";
        case Path::AllStored: return "    1    1    1";
        default: return "";
    }
}

// Every regular file under the current folder, by relative name, but the runner's own run.out
// and run.err.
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
    for (const auto& e : fs::recursive_directory_iterator(fs::current_path())) {
        const std::string name = e.path().lexically_relative(fs::current_path()).string();
        if (e.is_regular_file() && name != "run.out" && name != "run.err") f[name] = bytes_of(e.path());
    }
    return f;
}

void put_files(const Files& files) {
    for (const auto& [name, bytes] : files) {
        if (fs::path(name).has_parent_path()) fs::create_directories(fs::path(name).parent_path());
        e2e::write_file(name, bytes);
    }
}

bool slabrun_set(Set s) { return s == Set::Vehicle; }

void two_slabs(const std::string& fact2, const std::string& sol2);

void copy_input(Set s) {
    if (s == Set::OneSlab) e2e::copy_example("one-slab");
    if (s == Set::TwoSlabs) e2e::copy_example("two-slabs-edge-nodes");
    if (s == Set::Rectangle) e2e::copy_example("rectangle-load");
    if (s == Set::Quads) e2e::copy_example("quadrilaterals");
    if (s == Set::Nodal) e2e::copy_example("nodal-forces");
    if (s == Set::EvenGrid) {
        e2e::copy_example("one-slab");
        e2e::replace_line("slab1.dat", 5, "   10    9");
    }
    if (s == Set::Vehicle) {
        e2e::copy_example("vehicle-pass");
        e2e::write_positions({{2.5, 2.0}});
    }
    if (s == Set::Field) {
        e2e::copy_example("one-slab");
        e2e::write_file("slab2.dat", e2e::read_file("slab1.dat"));
        e2e::replace_line("slab2.dat", 8, "       1.0       1.0      0.15       0.7");
        two_slabs("slab2.fac", "slab2.sol");
    }
}

e2e::Run run(Set s) { return slabrun_set(s) ? e2e::run_slabrun() : e2e::run_slabnet(); }

// Line numbers (0-based) of slab 1's data file: the thickness and the switches; the restart flags
// are its last line.
constexpr int kPlateLine = 1;
int switch_line(Set s) { return slabrun_set(s) ? 5 : 4; }

// The restart flags FLAGS in slab 1's data file (in a field, in every slab's).
void set_flags(Set s, const char* flags) {
    for (const char* file : {"slab1.dat", "slab2.dat"}) {
        if (file[4] == '2' && s != Set::Field) continue;
        e2e::replace_line(file, int(e2e::lines_of(e2e::read_file(file)).size()) - 1, flags);
    }
}

// The report of a set, whose final table of slab 1 a restart must reproduce.
const char* report_of(Set s) {
    switch (s) {
        case Set::OneSlab:
        case Set::EvenGrid: return "oneslab.txt";
        case Set::Vehicle: return "results/SOUHRN_VYSLEDKU.TXT";
        default: return "";
    }
}

// The last result table of slab 1 in the report TEXT of set S.
std::vector<e2e::NodeRow> last_table(Set s, const std::string& text) {
    const auto lines = e2e::lines_of(text);
    if (slabrun_set(s)) {
        const auto tables = e2e::all_tables(lines);
        return tables.empty() ? std::vector<e2e::NodeRow>{} : tables.back();
    }
    return e2e::final_table(lines, 1);
}

// A finished first run of the set (with a change of slab 1's data): every file it leaves.
Files first_run(Set s, int line = -1, const std::string& text = "") {
    TempFolder tmp;
    copy_input(s);
    if (line >= 0) e2e::replace_line("slab1.dat", line, text);
    const e2e::Run r = run(s);
    EXPECT_EQ(r.status, 0) << r.out;
    return files_here();
}

// Records of the plate-solution and load-solution files: 88000 bytes, 8-byte values from the start.
constexpr std::size_t kRecord = 88000;

// Sets the 8-byte value at byte AT of FILE to what CHANGE makes of it.
void change_double_at(const std::string& file, std::size_t at, const std::function<double(double)>& change) {
    std::string b = bytes_of(file);
    double v = 0.0;
    std::memcpy(&v, &b[at], 8);
    v = change(v);
    std::memcpy(&b[at], &v, 8);
    e2e::write_file(file, b);
}

// Sets value VALUE (0-based) of record RECORD of FILE to what CHANGE makes of it.
void change_value(const std::string& file, int record, int value, const std::function<double(double)>& change) {
    change_double_at(file, std::size_t(record - 1) * kRecord + std::size_t(value) * 8, change);
}

double flipped(double v, int bit) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    u ^= std::uint64_t(1) << bit;
    std::memcpy(&v, &u, 8);
    return v;
}

// Flips bit BIT (0 the lowest of the mantissa, 51 its highest) of a value.
std::function<void()> flip(const char* file, int record, int value, int bit) {
    return [=] { change_value(file, record, value, [bit](double v) { return flipped(v, bit); }); };
}

// Byte offsets in the other work files: value K (0-based) of contact record R; integer K (1-based)
// of slab model record 1; value K (0-based) of factor block B.
std::size_t contact_at(int r, int k) { return std::size_t(r - 1) * 14400 + std::size_t(k) * 8; }
std::size_t model_int_at(int k) { return 92288 + std::size_t(k - 1) * 4; }
std::size_t factor_at(int b, int k) { return std::size_t(b - 1) * 6632 + 4 + std::size_t(k) * 8; }

std::function<void()> flip_at(const char* file, std::size_t at, int bit) {
    return [=] { change_double_at(file, at, [bit](double v) { return flipped(v, bit); }); };
}

// Writes N bytes of BYTES at AT of FILE.
void put_bytes(const std::string& file, std::size_t at, const void* bytes, std::size_t n) {
    std::string b = bytes_of(file);
    std::memcpy(&b[at], bytes, n);
    e2e::write_file(file, b);
}

std::function<void()> set_int_at(const char* file, std::size_t at, std::int32_t v) {
    return [=] { put_bytes(file, at, &v, 4); };
}

// Exchanges records R1 and R2 (of SIZE bytes) of FILE.
std::function<void()> swap_sized(const char* file, std::size_t size, int r1, int r2) {
    return [=] {
        std::string b = bytes_of(file);
        const std::string one = b.substr(std::size_t(r1 - 1) * size, size);
        b.replace(std::size_t(r1 - 1) * size, size, b.substr(std::size_t(r2 - 1) * size, size));
        b.replace(std::size_t(r2 - 1) * size, size, one);
        e2e::write_file(file, b);
    };
}

std::function<void()> set_value(const char* file, int record, int value, double to) {
    return [=] { change_value(file, record, value, [to](double) { return to; }); };
}

// Records FIRST..LAST of FILE taken from the files of another run.
std::function<void()> records_from(const Files& (*other)(), const char* file, int first, int last) {
    return [other, file, first, last] {
        std::string b = bytes_of(file);
        const std::size_t at = std::size_t(first - 1) * kRecord, n = std::size_t(last - first + 1) * kRecord;
        b.replace(at, n, other().at(file).substr(at, n));
        e2e::write_file(file, b);
    };
}

std::function<void()> swap_records(const char* file, int r1, int r2) { return swap_sized(file, kRecord, r1, r2); }

std::function<void()> zero_record(const char* file, int record) {
    return [=] {
        std::string b = bytes_of(file);
        b.replace(std::size_t(record - 1) * kRecord, kRecord, std::string(kRecord, '\0'));
        e2e::write_file(file, b);
    };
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

// The first runs the cases start from, each made once in a test process when a case there needs
// it (each group of cases below runs in a process of its own).
const Files& first_of(Set s) {
    static std::map<Set, Files> runs;
    auto it = runs.find(s);
    if (it == runs.end()) it = runs.emplace(s, first_run(s)).first;
    return it->second;
}
const Files& one_021() {
    static const Files f = first_run(Set::OneSlab, kPlateLine, "      0.21   30000.0      0.15");
    return f;
}
const Files& two_021() {
    static const Files f = first_run(Set::TwoSlabs, kPlateLine, "      0.21   30000.0      0.15");
    return f;
}
const Files& vehicle_016() {
    static const Files f = first_run(Set::Vehicle, kPlateLine, "      0.16   30000.0      0.15");
    return f;
}
const Files& even_021() {
    static const Files f = [] {
        TempFolder tmp;
        copy_input(Set::EvenGrid);
        e2e::replace_line("slab1.dat", kPlateLine, "      0.21   30000.0      0.15");
        EXPECT_EQ(e2e::run_slabnet().status, 0);
        return files_here();
    }();
    return f;
}
const Files& fine() {  // a 21 x 21 slab
    static const Files f = [] {
        TempFolder tmp;
        e2e::copy_example("fine-grid");
        EXPECT_EQ(e2e::run_slabnet().status, 0);
        return files_here();
    }();
    return f;
}

const std::string kDamaged = "is damaged", kUnsolved = "does not solve this plate (damaged, or made for another plate)",
                  kNotFactor = "is not the factor of this plate (damaged, or made for another plate)";
// What an honest run (or one with a harmless change) must leave: every file as the first run
// left it, the final result table within 1E-6 of the first run's, or only an exit status 0
// (a field's restart iterates its contact passes again).
enum class Check { Files, Near, Runs };
struct Case {
    const char* what;
    Set set;
    Path path;
    std::function<void()> change;
    const char* file;         // the file the message names; nullptr: an honest run
    std::string verdict;      // in the message ("" either)
    std::string at = "";      // the record or records named
    const char* also = "";    // a second file the message names (the one the first is held against)
    Check check = Check::Files;
};

// The cases by what they change; each group is a test case of its own, so that they run side by
// side.
enum class Group { Honest, Factor, WholeFiles, PartFiles, OneBit, Loads, Model, ProbedFactor, Contact, NotNumbers, EvenGrid };

// The slabs of one-slab and two-slabs-edge-nodes have 11 x 9 nodes: record 1 + k of a plate-
// solution file is the unit pressure at node k (k = 1..99), record 100 + m the unit force at edge
// node m (m = 1..40); value 6 (n - 1) of a record is the deflection w at node n. vehicle-pass has
// the unit pressures only (records 2..100).
std::vector<Case> cases_of(Group g) {
    auto slab_line = [](int line, const char* text) { return [=] { e2e::replace_line("slab1.dat", line, text); }; };
    auto from = [](const Files& (*f)(), const char* name) {
        return [f, name] { e2e::write_file(name, f().at(name)); };
    };
    auto both = [](std::function<void()> a, std::function<void()> b) {
        return [=] {
            a();
            b();
        };
    };
    const Set net = Set::OneSlab, joint = Set::TwoSlabs, vp = Set::Vehicle, field = Set::Field;
    const Path reuse = Path::Reuse, restart = Path::Restart, contact = Path::Contact;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const auto share_with_thicker_slab = [] {
        e2e::write_file("slab2.dat", e2e::read_file("slab1.dat"));
        e2e::replace_line("slab2.dat", 1, "       0.3   30000.0      0.15");
        two_slabs("slab2.fac", "slab1.sol");
    };
    const std::string r50 = "record 50 (the unit pressure at node 49)";
    switch (g) {
        case Group::Honest:
            return {
                // Honest: every file as the first run left it.
                {"honest reuse", net, reuse, [] {}, nullptr, ""},
                {"honest restart", net, restart, [] {}, nullptr, ""},
                {"honest restart without the factor file", net, restart, [] { fs::remove("slab1.fac"); }, nullptr, ""},
                {"honest restart with the factor of a 21 x 21 slab", net, restart, from(fine, "slab1.fac"), nullptr,
                 ""},
                {"honest restart with the factor of a thicker plate", net, restart, from(one_021, "slab1.fac"), nullptr,
                 ""},
                {"two slabs, honest reuse", joint, reuse, [] {}, nullptr, ""},
                {"two slabs, honest restart", joint, restart, [] {}, nullptr, ""},
                {"slabrun honest reuse", vp, reuse, [] {}, nullptr, ""},
                {"slabrun honest restart", vp, restart, [] {}, nullptr, ""},
            };
        case Group::Factor:
            return {
                // The factor under the reuse switch.
                {"reuse, thickness 0.2 -> 0.25", net, reuse, slab_line(1, "      0.25   30000.0      0.15"),
                 "slab1.fac", kNotFactor},
                {"reuse, modulus 30000 -> 60000", net, reuse, slab_line(1, "       0.2   60000.0      0.15"),
                 "slab1.fac", kNotFactor},
                {"reuse, Poisson's ratio 0.15 -> 0.2", net, reuse, slab_line(1, "       0.2   30000.0       0.2"),
                 "slab1.fac", kNotFactor},
                {"reuse, length 5 -> 6", net, reuse, slab_line(0, "       6.0       4.0"), "slab1.fac", kNotFactor},
                {"reuse, factor of a 21 x 21 slab", net, reuse, from(fine, "slab1.fac"), "slab1.fac", kNotFactor},
                {"reuse, truncated factor", net, reuse, [] { cut_to("slab1.fac", 10000); }, "slab1.fac", kDamaged},
                {"reuse without the factor file", net, reuse, [] { fs::remove("slab1.fac"); }, "slab1.fac",
                 "was not there before this run"},
                {"restart without the plate-solution file", net, restart, [] { fs::remove("slab1.sol"); }, "slab1.sol",
                 "was not there before this run"},
                {"slabrun reuse, thickness 0.15 -> 0.25", vp, reuse, slab_line(1, "      0.25   30000.0      0.15"),
                 "slab1.fac", kNotFactor},
                {"slabrun reuse, modulus 30000 -> 60000", vp, reuse, slab_line(1, "      0.15   60000.0      0.15"),
                 "slab1.fac", kNotFactor},
            };
        case Group::WholeFiles:
            return {
                // Whole files of another plate, cut or filled.
                {"reuse, the right factor but the solutions of a thicker plate", net, reuse, from(one_021, "slab1.sol"),
                 "slab1.sol", kUnsolved, "records 2 to 140"},
                {"restart, zero-filled load solution", net, restart, [] { zero_fill("loadsol"); }, "loadsol", kUnsolved,
                 "record 1 (the external load)"},
                {"restart, truncated load solution", net, restart, [] { cut_to("loadsol", 44000); }, "loadsol",
                 kDamaged},
                {"restart, random load solution", net, restart, [] { random_fill("loadsol"); }, "loadsol", ""},
                {"restart, load solution of a 21 x 21 slab", net, restart, from(fine, "loadsol"), "loadsol", kUnsolved},
                {"restart, zero-filled plate solutions", net, restart, [] { zero_fill("slab1.sol"); }, "slab1.sol",
                 kUnsolved, "records 2 to 140"},
                {"restart, truncated plate solutions", net, restart, [] { cut_to("slab1.sol", 100 * 88000); },
                 "slab1.sol", kDamaged},
                {"restart, random plate solutions", net, restart, [] { random_fill("slab1.sol"); }, "slab1.sol", ""},
                {"restart, plate solutions of a 21 x 21 slab", net, restart, from(fine, "slab1.sol"), "slab1.sol",
                 kUnsolved},
                {"restart, plate solutions of a thicker plate", net, restart, from(one_021, "slab1.sol"), "slab1.sol",
                 kUnsolved},
                {"two slabs of 0.2 and 0.3 m sharing one plate-solution file", net, Path::Solve,
                 share_with_thicker_slab, "slab1.sol", "share the plate-solution file", "", "slab1.dat"},
                {"slabrun restart, zero-filled load solution", vp, restart, [] { zero_fill("loadsol"); }, "loadsol",
                 kUnsolved},
                {"slabrun restart, load solution of a 21 x 21 slab", vp, restart, from(fine, "loadsol"), "loadsol",
                 kUnsolved},
                {"slabrun restart, truncated plate solutions", vp, restart, [] { cut_to("slab1.sol", 88000); },
                 "slab1.sol", kDamaged},
                {"slabrun restart, random plate solutions", vp, restart, [] { random_fill("slab1.sol"); }, "slab1.sol",
                 ""},
            };
        case Group::PartFiles:
            return {
                // Part of a file from another plate: records 3..99 (as a rewrite interrupted after a change
                // of the slab leaves them, the last record written first).
                {"restart, records 3..99 of a 0.21 m plate", net, restart, records_from(one_021, "slab1.sol", 3, 99),
                 "slab1.sol", kUnsolved, "records 3 to 99"},
                {"reuse, records 3..99 of a 0.21 m plate", net, reuse, records_from(one_021, "slab1.sol", 3, 99),
                 "slab1.sol", kUnsolved, "records 3 to 99"},
                {"two slabs, restart, slab 1's edge-node records 106..139 of a 0.21 m plate", joint, restart,
                 records_from(two_021, "slab1.sol", 106, 139), "slab1.sol", kUnsolved, "records 106 to 139"},
                {"two slabs, reuse, slab 1's edge-node records 106..139 of a 0.21 m plate", joint, reuse,
                 records_from(two_021, "slab1.sol", 106, 139), "slab1.sol", kUnsolved, "records 106 to 139"},
                {"slabrun reuse, records 3..98 of a 0.16 m plate", vp, reuse,
                 records_from(vehicle_016, "slab1.sol", 3, 98), "slab1.sol", kUnsolved, "records 3 to 98"},
                {"slabrun restart, records 3..98 of a 0.16 m plate", vp, restart,
                 records_from(vehicle_016, "slab1.sol", 3, 98), "slab1.sol", kUnsolved, "records 3 to 98"},
                {"restart, the last record of a 0.21 m plate", net, restart,
                 records_from(one_021, "slab1.sol", 140, 140), "slab1.sol", kUnsolved,
                 "record 140 (the unit force at edge node 40 (node 91))"},
                {"restart, records 30 and 31 swapped", net, restart, swap_records("slab1.sol", 30, 31), "slab1.sol",
                 kUnsolved, "records 30, 31"},
                {"reuse, record 77 zeroed", net, reuse, zero_record("slab1.sol", 77), "slab1.sol", kUnsolved,
                 "record 77 (the unit pressure at node 76)"},
                {"slabrun reuse, record 100 (the last) zeroed", vp, reuse, zero_record("slab1.sol", 100), "slab1.sol",
                 kUnsolved, "record 100 (the unit pressure at node 99)"},
            };
        case Group::OneBit:
            return {
                // One bit of one value.
                {"restart, bit 51 of w at node 49 in record 50", net, restart, flip("slab1.sol", 50, 288, 51),
                 "slab1.sol", kUnsolved, r50},
                {"reuse, bit 51 of w at node 49 in record 50", net, reuse, flip("slab1.sol", 50, 288, 51), "slab1.sol",
                 kUnsolved, r50},
                {"restart, bit 24 of w at node 1 in record 50", net, restart, flip("slab1.sol", 50, 0, 24), "slab1.sol",
                 kUnsolved, r50},
                {"reuse, bit 20 of w at node 1 in record 50 (2E-10 of the largest w)", net, reuse,
                 flip("slab1.sol", 50, 0, 20), "slab1.sol", kUnsolved, r50},
                {"reuse, bit 62 (the exponent's highest) of w at node 49 in record 50", net, reuse,
                 flip("slab1.sol", 50, 288, 62), "slab1.sol", kUnsolved, r50},
                {"restart, bit 52 (the exponent's lowest) of w,yy at node 49 in record 50", net, restart,
                 flip("slab1.sol", 50, 293, 52), "slab1.sol", kUnsolved, r50},
                {"reuse, bit 30 of w,xy at node 59 in record 50", net, reuse, flip("slab1.sol", 50, 352, 30),
                 "slab1.sol", kUnsolved, r50},
                {"reuse, the sign of w,y at node 20 in record 2", net, reuse, flip("slab1.sol", 2, 116, 63),
                 "slab1.sol", kUnsolved, "record 2 (the unit pressure at node 1)"},
                {"restart, bit 40 of w,xx at node 5 on a free edge in record 60", net, restart,
                 flip("slab1.sol", 60, 27, 40), "slab1.sol", kUnsolved, "record 60"},
                {"reuse, 1E-12 for the removed w,xy at corner node 1 in record 60", net, reuse,
                 set_value("slab1.sol", 60, 4, 1e-12), "slab1.sol", kUnsolved, "record 60"},
                {"restart, bit 30 of w at the last node in the last record", net, restart,
                 flip("slab1.sol", 140, 588, 30), "slab1.sol", kUnsolved, "record 140"},
                {"two slabs, restart, bit 51 of w at node 11 in slab 1's edge-node record 120", joint, restart,
                 flip("slab1.sol", 120, 60, 51), "slab1.sol", kUnsolved, "record 120 (the unit force at edge node 20"},
                {"two slabs, reuse, bit 51 of w at node 11 in slab 1's edge-node record 120", joint, reuse,
                 flip("slab1.sol", 120, 60, 51), "slab1.sol", kUnsolved, "record 120 (the unit force at edge node 20"},
                {"two slabs, restart, bit 36 of w at node 11 in slab 1's edge-node record 120", joint, restart,
                 flip("slab1.sol", 120, 60, 36), "slab1.sol", kUnsolved, "record 120"},
                {"restart, bit 40 of w at node 30 in the load solution", net, restart, flip("loadsol", 1, 174, 40),
                 "loadsol", kUnsolved, "record 1 (the external load)"},
                {"restart, bit 20 of w,xx at node 50 in the load solution", net, restart, flip("loadsol", 1, 297, 20),
                 "loadsol", kUnsolved, "record 1 (the external load)"},
                {"slabrun restart, bit 45 of w at node 50 in the load solution", vp, restart,
                 flip("loadsol", 1, 294, 45), "loadsol", kUnsolved, "record 1 (the external load)"},
                {"slabrun reuse, bit 28 of w at node 1 in record 51", vp, reuse, flip("slab1.sol", 51, 0, 28),
                 "slab1.sol", kUnsolved, "record 51 (the unit pressure at node 50)"},
            };
        case Group::Loads:
            return {
                // The loads of the slab data file against those of the stored model (first restart flag).
                {"restart, wheel pressure 0.7 -> 0.875", net, restart,
                 slab_line(8, "       2.5       2.0      0.15     0.875"), "slabsave",
                 "circle 1 is (x 2.5, y 2, radius 0.15, intensity 0.875) in the slab data file, (x 2.5, y 2, radius "
                 "0.15, "
                 "intensity 0.7) there; a restart takes the stored loads",
                 "first restart flag 0 solves the plate with the loads of the slab data file", "slab1.dat"},
                {"restart, a wheel added", net, restart,
                 both(slab_line(7, "    3"),
                      slab_line(9,
                                "       2.5       2.0       5.0    0.0048\n       1.0       1.0      0.15       0.7")),
                 "slabsave",
                 "the slab data file has 3 circles, the stored model 2: circle 3 (x 1, y 1, radius 0.15, intensity "
                 "0.7)",
                 "", "slab1.dat"},
                {"restart, the self-weight removed", net, restart,
                 both(slab_line(7, "    1"),
                      [] {
                          std::string text;
                          const auto lines = e2e::lines_of(e2e::read_file("slab1.dat"));
                          for (std::size_t k = 0; k < lines.size(); ++k)
                              if (k != 9) text += lines[k] + "\n";
                          e2e::write_file("slab1.dat", text);
                      }),
                 "slabsave",
                 "the slab data file has 1 circle, the stored model 2: its circle 2 (x 2.5, y 2, radius 5, intensity "
                 "0.0048)",
                 "", "slab1.dat"},
                {"restart, a wheel of no pressure added: distributed alike, the stored loads serve", net, restart,
                 both(slab_line(7, "    3"),
                      slab_line(9,
                                "       2.5       2.0       5.0    0.0048\n       1.0       1.0      0.15       0.0")),
                 nullptr, ""},
                {"restart, element resultants asked for (INOD 1)", net, restart, slab_line(6, "    2    1"), "slabsave",
                 "the distribution switch INOD is 1 in the slab data file, 0 there", "", "slab1.dat"},
                {"restart, rectangle load 0.05 -> 0.06", Set::Rectangle, restart, slab_line(7, "      0.06    0.0048"),
                 "slabsave", "the rectangle load's Q is 0.06 in the slab data file, 0.05 there", "", "slab1.dat"},
                {"honest restart of a rectangle load", Set::Rectangle, restart, [] {}, nullptr, ""},
                {"restart, a corner of quadrilateral 1 moved", Set::Quads, restart,
                 slab_line(8, "       4.6       1.7       5.2       1.8       5.1       2.3       4.5"), "slabsave",
                 "the load on the plate's equation of w at node", "", "slab1.dat"},
                {"restart, quadrilateral 1 at 0.8", Set::Quads, restart, slab_line(10, "       0.8"), "slabsave",
                 "quadrilateral 1 is (intensity 0.8) in the slab data file, (intensity 0.7) there", "", "slab1.dat"},
                {"honest restart of quadrilaterals", Set::Quads, restart, [] {}, nullptr, ""},
                {"restart, a nodal force 0.004 -> 0.005", Set::Nodal, restart,
                 slab_line(7, "     0.005       0.0       0.0       0.0     0.004       0.0       0.0"), "slabsave",
                 "the load on the plate's equation of w at node 1 is 0.005 from the slab data file, 0.004 from the "
                 "stored model",
                 "", "slab1.dat"},
                {"honest restart of nodal forces", Set::Nodal, restart, [] {}, nullptr, ""},
                {"restart, two slabs' model and load-solution records swapped", field, restart,
                 both(swap_sized("slabsave", 880000, 1, 2), swap_sized("loadsol", kRecord, 1, 2)), "slabsave",
                 "circle 1 is (x 2.5, y 2, radius 0.15, intensity 0.7) in the slab data file, (x 1, y 1, radius 0.15, "
                 "intensity 0.7) there",
                 "", "slab1.dat"},
                {"slabrun restart, the position moved from x 2.5 to 0.5", vp, restart,
                 [] {
                     e2e::write_positions({{0.5, 2.0}});
                 },
                 "slabsave",
                 "the loads of the slab data file \"slab1.dat\" and the wheels of \"VEHICLE.TXT\" at load position 1 "
                 "(x = 0.5, y = 2)",
                 "circle 1 is (x 1.4, y 1.2, radius 0.15, intensity 0.7) in the slab data file, (x 1.6, y 1.2",
                 "slab1.dat"},
            };
        case Group::Model:
            return {
                // The stored slab model: the grid of the same counts, and every table a run reads as an
                // index, count or offset.
                {"restart, a graded division of the same grid lines", net, restart,
                 both(slab_line(4, "    1    1    0    0    0    0"),
                      slab_line(
                          5, "   11    9\n      0.05       0.1       0.2       0.3\n       0.1       0.2       0.3")),
                 "slabsave", "the grid division is relative in the slab data file (INEROV 1), uniform in the stored model (INEROV 0)",
                 "", "slab1.dat"},
                {"restart, length 5 -> 5.5 on the same grid lines", net, restart, slab_line(0, "       5.5       4.0"),
                 "slabsave", "the length LX is 5.5 in the slab data file, 5 in the stored model", "", "slab1.dat"},
                {"restart, node-star offset NTAB(1, 13) 2147483647", net, restart,
                 set_int_at("slabsave", model_int_at(13354 + 72), 2147483647), "slabsave",
                 "NTAB(1, 13) = 2147483647 there, -9 for the mesh of the slab data file", "", "slab1.dat"},
                {"restart, NTAB(1, 13) -2147483648", net, restart,
                 set_int_at("slabsave", model_int_at(13354 + 72), -2147483647 - 1), "slabsave",
                 "NTAB(1, 13) = -2147483648", "", "slab1.dat"},
                {"all restored, NTAB(2, 13) 16777215", net, Path::AllStored,
                 set_int_at("slabsave", model_int_at(13354 + 73), 16777215), "slabsave", "NTAB(2, 13) = 16777215", "",
                 "slab1.dat"},
                {"restart, 8 bytes zeroed in NTAB", net, restart,
                 [] { put_bytes("slabsave", model_int_at(13354 + 72), "\0\0\0\0\0\0\0\0", 8); }, "slabsave",
                 "NTAB(1, 13) = 0 there", "", "slab1.dat"},
                {"restart, element class KLASS(5) 101", net, restart,
                 set_int_at("slabsave", model_int_at(13656 + 4), 101), "slabsave", "KLASS(5) = 101 there", "",
                 "slab1.dat"},
                {"restart, element key KEY(1) -1", net, restart, set_int_at("slabsave", model_int_at(14456), -1),
                 "slabsave", "KEY(1) = -1 there", "", "slab1.dat"},
                {"slabrun restart, NTAB(1, 13) 2147483647", vp, restart,
                 set_int_at("slabsave", model_int_at(13354 + 72), 2147483647), "slabsave", "NTAB(1, 13) = 2147483647",
                 "", "slab1.dat"},
            };
        case Group::ProbedFactor:
            return {
                // A factor that passes its probe but not the stored solutions, which are honest.
                {"restart, bit 30 of value 100 of factor block 50", net, restart,
                 flip_at("slab1.fac", factor_at(50, 100), 30), "slab1.fac", kNotFactor, "block 50"},
                {"slabrun restart, bit 30 of value 100 of factor block 50", vp, restart,
                 flip_at("slab1.fac", factor_at(50, 100), 30), "slab1.fac", kNotFactor, "block 50"},
                {"reuse, bit 30 of value 100 of factor block 50: the load solution moves by rounding", net, reuse,
                 flip_at("slab1.fac", factor_at(50, 100), 30), nullptr, "", "", "", Check::Near},
            };
        case Group::Contact:
            return {
                // The stored contact solution (third restart flag) against its contact conditions.
                {"contact, bit 60 of the rigid-body deflection W0", net, contact,
                 flip_at("contsol", contact_at(1, 99), 60), "contsol", "its rigid-body deflection W0 is", "slab 1"},
                {"contact, bit 62 of W0", net, contact, flip_at("contsol", contact_at(1, 99), 62), "contsol",
                 "its rigid-body deflection W0 is"},
                {"contact, bit 45 of the corner stress", net, contact, flip_at("contsol", contact_at(1, 0), 45),
                 "contsol", "at node 1, in contact, the slab deflects by"},
                {"contact, four stresses changed with force and moments kept", net, contact,
                 [] {
                     // Nodes mirrored about both centre lines: equal hat integrals, opposite moment arms.
                     double d = 0.0;
                     for (int node : {21, 25, 75, 79})
                         change_double_at("contsol", contact_at(1, node - 1), [&d](double v) {
                             d = d == 0.0 ? 0.05 * std::fabs(v) : d;
                             return v;
                         });
                     for (int node : {21, 79})
                         change_double_at("contsol", contact_at(1, node - 1), [d](double v) { return v + d; });
                     for (int node : {25, 75})
                         change_double_at("contsol", contact_at(1, node - 1), [d](double v) { return v - d; });
                 },
                 "contsol", "in contact, the slab deflects by"},
                {"contact, bit 20 of the corner stress: within rounding", net, contact,
                 flip_at("contsol", contact_at(1, 0), 20), nullptr, "", "", "", Check::Near},
                {"honest contact restart (the report without the contact passes' lines)", net, contact, [] {}, nullptr,
                 "", "", "", Check::Near},
                {"half-space and contact, bit 45 of the corner stress", net, Path::HalfSpaceContact,
                 flip_at("contsol", contact_at(1, 0), 45), "contsol", "does not belong to this slab or is damaged"},
                {"half-space and contact, bit 45 of the deflection (21, 21) of the half-space record", net,
                 Path::HalfSpaceContact, flip_at("hsflex", (20 * 441 + 20) * 8, 45), "hsflex", "entry (21, 21)"},
                {"slabrun contact, bit 60 of W0", vp, contact, flip_at("contsol", contact_at(1, 99), 60), "contsol",
                 "its rigid-body deflection W0 is"},
                {"slabrun contact, bit 45 of the corner stress", vp, contact, flip_at("contsol", contact_at(1, 0), 45),
                 "contsol", "at node 1, in contact"},
                {"slabrun honest contact restart", vp, contact, [] {}, nullptr, "", "", "", Check::Near},
                {"field contact restart", field, contact, [] {}, nullptr, "", "", "", Check::Runs},
                {"field, bit 60 of slab 2's W0", field, contact, flip_at("contsol", contact_at(2, 99), 60), "contsol",
                 "its rigid-body deflection W0 is", "slab 2"},
                {"field, the slabs' contact records swapped", field, contact, swap_sized("contsol", 14400, 1, 2),
                 "contsol", "does not belong to this slab or is damaged"},
                {"field, bit 60 of slab 1's W0", field, contact, flip_at("contsol", contact_at(1, 99), 60), "contsol",
                 "its rigid-body deflection W0 is", "slab 1"},
            };
        case Group::EvenGrid: {
            // A 10 x 9 slab: records 2..91 the unit pressures, 92..129 the unit forces at the 38 edge
            // nodes; record 114, the force at edge node 23 (node 45), acts on the node that holds the
            // free plate and moves it as a rigid body.
            const Set even = Set::EvenGrid;
            const std::string r114 = "record 114 (the unit force at edge node 23 (node 45))";
            return {
                {"10 x 9, honest reuse", even, reuse, [] {}, nullptr, ""},
                {"10 x 9, honest restart", even, restart, [] {}, nullptr, ""},
                {"10 x 9, honest restart of all three", even, Path::AllStored, [] {}, nullptr, "", "", "", Check::Near},
                {"10 x 9, reuse, thickness 0.2 -> 0.25", even, reuse, slab_line(1, "      0.25   30000.0      0.15"),
                 "slab1.fac", kNotFactor},
                {"10 x 9, restart, plate solutions of a 0.21 m plate", even, restart, from(even_021, "slab1.sol"),
                 "slab1.sol", kUnsolved, "records 2 to 129"},
                {"10 x 9, reuse, records 3..91 of a 0.21 m plate", even, reuse,
                 records_from(even_021, "slab1.sol", 3, 91), "slab1.sol", kUnsolved, "records 3 to 91"},
                {"10 x 9, restart, edge-node records 92..129 of a 0.21 m plate", even, restart,
                 records_from(even_021, "slab1.sol", 92, 129), "slab1.sol", kUnsolved, "records 92 to 129"},
                {"10 x 9, restart, record 114 of a 0.21 m plate", even, restart,
                 records_from(even_021, "slab1.sol", 114, 114), "slab1.sol", kUnsolved, r114},
                {"10 x 9, restart, records 30 and 31 swapped", even, restart, swap_records("slab1.sol", 30, 31),
                 "slab1.sol", kUnsolved, "records 30, 31"},
                {"10 x 9, reuse, record 114 zeroed", even, reuse, zero_record("slab1.sol", 114), "slab1.sol",
                 kUnsolved, r114},
                {"10 x 9, restart, bit 51 of w at node 49 in record 50", even, restart, flip("slab1.sol", 50, 288, 51),
                 "slab1.sol", kUnsolved, r50},
                {"10 x 9, reuse, bit 20 of w at node 1 in record 50", even, reuse, flip("slab1.sol", 50, 0, 20),
                 "slab1.sol", kUnsolved, r50},
                {"10 x 9, restart, bit 40 of w at node 45 in record 114", even, restart,
                 flip("slab1.sol", 114, 264, 40), "slab1.sol", kUnsolved, r114},
                {"10 x 9, reuse, bit 51 of w at node 1 in record 114", even, reuse, flip("slab1.sol", 114, 0, 51),
                 "slab1.sol", kUnsolved, r114},
                {"10 x 9, restart, bit 62 of w,xx at node 10 in record 114", even, restart,
                 flip("slab1.sol", 114, 57, 62), "slab1.sol", kUnsolved, r114},
                {"10 x 9, reuse, bit 51 of w at node 11 in edge-node record 120", even, reuse,
                 flip("slab1.sol", 120, 60, 51), "slab1.sol", kUnsolved, "record 120 (the unit force at edge node 29"},
                {"10 x 9, restart, bit 40 of w at node 30 in the load solution", even, restart,
                 flip("loadsol", 1, 174, 40), "loadsol", kUnsolved, "record 1 (the external load)"},
                {"10 x 9, restart, bit 30 of value 100 of factor block 50", even, restart,
                 flip_at("slab1.fac", factor_at(50, 100), 30), "slab1.fac", kNotFactor, "block 50"},
                {"10 x 9, restart, NaN in record 70", even, restart, set_value("slab1.sol", 70, 10, nan), "slab1.sol",
                 kDamaged, "record 70 (the unit pressure at node 69), is damaged"},
            };
        }
        case Group::NotNumbers:
            return {
                // Values that are not numbers, in records used nowhere else.
                {"restart, NaN in record 70", net, restart, set_value("slab1.sol", 70, 10, nan), "slab1.sol", kDamaged,
                 "record 70 (the unit pressure at node 69), is damaged: its w,xy at node 2 is not a number"},
                {"reuse, Inf in record 70", net, reuse, set_value("slab1.sol", 70, 10, inf), "slab1.sol", kDamaged,
                 "record 70 (the unit pressure at node 69), is damaged: its w,xy at node 2 is infinite"},
                {"two slabs, reuse, NaN in slab 1's edge-node record 130", joint, reuse,
                 set_value("slab1.sol", 130, 0, nan), "slab1.sol", kDamaged,
                 "record 130 (the unit force at edge node 30"},
                {"restart, -Inf in the load solution", net, restart, set_value("loadsol", 1, 3, -inf), "loadsol",
                 kDamaged, "record 1 (the external load), is damaged: its w,xx at node 1 is infinite"},
                {"slabrun reuse, NaN in record 60", vp, reuse, set_value("slab1.sol", 60, 100, nan), "slab1.sol",
                 kDamaged, "record 60 (the unit pressure at node 59), is damaged"},
                {"slabrun restart, Inf in record 3 and records 4..98 of a 0.16 m plate", vp, restart,
                 both(records_from(vehicle_016, "slab1.sol", 4, 98), set_value("slab1.sol", 3, 7, inf)), "slab1.sol",
                 kDamaged, "record 3 (the unit pressure at node 2)"},
            };
    }
    return {};
}

// Runs case C from the first run of its set and checks what it leaves.
void check_case(const Case& c) {
    const Path reuse = Path::Reuse, restart = Path::Restart;
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    const Set set = c.set;
    const Files& start = first_of(set);
    put_files(start);
    if (c.path == reuse) e2e::replace_line("slab1.dat", switch_line(set), "    0    1    0    1    0    0");
    else if (*flags_of(c.path)) set_flags(set, flags_of(c.path));
    c.change();
    const Files before = files_here();
    const e2e::Run r = run(set);
    const Files after = files_here();
    if (c.file == nullptr) {
        EXPECT_EQ(r.status, 0) << r.out;
        if (c.check == Check::Runs) return;
        if (c.check == Check::Near) {
            // A harmless change: every value of the final table within 1E-6 of the largest of its
            // column in the first run's.
            const auto want = last_table(set, start.at(report_of(set)));
            const auto got = last_table(set, e2e::read_file(report_of(set)));
            ASSERT_EQ(got.size(), want.size());
            ASSERT_FALSE(want.empty());
            for (std::size_t col = 0; col < want[0].v.size(); ++col) {
                double most = 0.0, diff = 0.0;
                for (std::size_t k = 0; k < want.size(); ++k) {
                    most = std::max(most, std::fabs(want[k].v[col]));
                    diff = std::max(diff, std::fabs(got[k].v.at(col) - want[k].v[col]));
                }
                EXPECT_LE(diff, 1e-6 * most) << "column " << col;
            }
            return;
        }
        // Every file as the first run left it; the slab data files as edited, the factor file as
        // it was (a missing one is opened, and so made, empty).
        for (const auto& [name, bytes] : after) {
            const bool edited = name == "slab1.dat" || name == "slab2.dat" || name == "slab1.fac";
            const Files& expected = edited ? before : start;
            EXPECT_TRUE(expected.count(name) ? expected.at(name) == bytes : name == "slab1.fac" && bytes.empty())
                << name << " differs";
        }
        EXPECT_EQ(after.size(), start.size());
        return;
    }
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.err.find(std::string("\"") + c.file + "\""), std::string::npos) << r.err;
    if (*c.also) {
        EXPECT_NE(r.err.find(std::string("\"") + c.also + "\""), std::string::npos) << r.err;
    }
    // No other file is blamed (nor named).
    for (const char* honest : {"slab1.fac", "slab1.sol", "loadsol", "slabsave", "contsol", "hsflex", "slab1.dat"})
        if (std::strcmp(honest, c.file) != 0 && std::strcmp(honest, c.also) != 0) {
            EXPECT_EQ(r.err.find(std::string("\"") + honest + "\""), std::string::npos) << honest << ": " << r.err;
        }
    EXPECT_NE(r.err.find(c.verdict), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.at), std::string::npos) << r.err;
    // A refused restart leaves nothing of its check.
    if (c.path == restart || c.path == Path::AllStored) {
        EXPECT_FALSE(fs::exists("xs13"));
    }
    // A value quoted against the plate's own prints differently from it.
    const std::size_t gives = r.err.find(" where this plate gives ");
    if (gives != std::string::npos) {
        const std::size_t is = r.err.rfind(" is ", gives);
        const std::string stored = r.err.substr(is + 4, gives - is - 4);
        const std::string fresh = r.err.substr(gives + 23, r.err.find(' ', gives + 23) - gives - 23);
        EXPECT_NE(stored, fresh) << r.err;
    }
    // Nothing kept is written before the refusal.
    for (const char* kept : {"slab1.sol", "slab1.fac", "loadsol"}) {
        if (before.count(kept)) {
            EXPECT_TRUE(after.count(kept) && after.at(kept) == before.at(kept)) << kept << " changed";
        }
    }
}

std::string group_name(const ::testing::TestParamInfo<Group>& info) {
    const char* names[] = {"honest",
                           "factor_under_the_reuse_switch",
                           "whole_files_of_another_plate",
                           "part_of_a_file_from_another_plate",
                           "one_bit_of_one_value",
                           "loads_against_the_stored_model",
                           "stored_slab_model",
                           "factor_that_passes_its_probe",
                           "contact_solution",
                           "values_that_are_not_numbers",
                           "even_grid"};
    return names[int(info.param)];
}

}  // namespace

class StoredPlateFileCases : public ::testing::TestWithParam<Group> {};

TEST_P(StoredPlateFileCases, FilesOfAnotherPlateOrDamagedOnesAreRefusedHonestOnesLeaveEveryFileAsTheFirstRun) {
    for (const Case& c : cases_of(GetParam())) check_case(c);
}

INSTANTIATE_TEST_SUITE_P(StoredPlateFiles, StoredPlateFileCases,
                         ::testing::Values(Group::Honest, Group::Factor, Group::WholeFiles, Group::PartFiles,
                                           Group::OneBit, Group::Loads, Group::Model, Group::ProbedFactor,
                                           Group::Contact, Group::NotNumbers, Group::EvenGrid),
                         group_name);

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
