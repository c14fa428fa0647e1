// A refused restart names the file and record at fault, and no honest one, wherever the checks
// can tell: a damaged contact solution of one slab (not its half-space record, compared whole
// before), the slab of a field whose stresses were damaged, a damaged half-space record towards
// another slab; an input the stored contact solution was not solved under is said to differ, not
// to be damage; missing files may not have been there, infinite values are called infinite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

namespace fs = std::filesystem;

// The input sets: slabnet's one-slab, curling and nodal-forces examples; two slabs of one-slab's
// plate side by side without a joint (a field, slab 1's wheel near their common side); three
// slabs of other sizes, grids, thicknesses and moduli without joints; slabrun's vehicle-pass at
// one position.
enum class Set { OneSlab, Curling, Nodal, Field, Mixed, Vehicle };

const char* const kSlabFiles[] = {"slab1.dat", "slab2.dat", "slab3.dat"};

int slab_count(Set s) { return s == Set::Field ? 2 : s == Set::Mixed ? 3 : 1; }

constexpr const char* kDims = "       5.0       4.0";
constexpr const char* kPlate = "       0.2   30000.0      0.15";

// A slab data file of one-slab's plate and half-space: its dimensions, plate line, grid and loads.
std::string slab_text(const char* dims, const char* plate, const char* grid, const std::string& loads) {
    return std::string(dims) + "\n" + plate + "\n   0.00001\n     100.0      0.35\n    0    1    0    0    0    0\n" +
           grid + "\n    2    0\n" + loads + "       0.0\n    0    0    0\n";
}

// A control file of slabs at the origins given, each of its own type (2 and 3) or all of type 1.
void control_file(const std::vector<const char*>& origins, bool own_types) {
    std::string text = "field\nhsflex\nslabsave\ncontsol\nloadsol\nechopage\n    " + std::to_string(origins.size()) +
                       "\n    0    0\n";
    for (std::size_t k = 0; k < origins.size(); ++k) {
        const std::string type = std::to_string(own_types ? k + 1 : 1);
        text += std::string(origins[k]) + "\n    " + type + "    " + type +
                "\n    0    0    0    0\n    0    0    0    0\nslab" + std::to_string(k + 1) + ".dat slab" +
                std::to_string(k + 1) + ".fac slab" + std::to_string(k + 1) + ".sol\n";
    }
    e2e::write_file("INPUTFILE", text);
}

void copy_input(Set s) {
    switch (s) {
        case Set::OneSlab: e2e::copy_example("one-slab"); break;
        case Set::Curling: e2e::copy_example("curling"); break;
        case Set::Nodal: e2e::copy_example("nodal-forces"); break;
        case Set::Vehicle:
            e2e::copy_example("vehicle-pass");
            e2e::write_positions({{2.5, 2.0}});
            break;
        case Set::Field:
            e2e::copy_example("one-slab");
            e2e::write_file("slab1.dat", slab_text(kDims, kPlate, "   11    9",
                                                   "    2\n       4.6       2.0      0.15       0.7\n"
                                                   "       2.5       2.0       5.0    0.0048\n"));
            e2e::write_file("slab2.dat", slab_text(kDims, kPlate, "   11    9",
                                                   "    1\n       2.5       2.0       5.0    0.0048\n"));
            control_file({"       0.0       0.0", "       5.0       0.0"}, false);
            break;
        case Set::Mixed:
            e2e::copy_example("one-slab");
            e2e::write_file("slab2.dat", slab_text("       3.0       4.0", "      0.25   35000.0      0.15",
                                                   "    7    9", "    1\n       1.5       2.0       5.0    0.0060\n"));
            e2e::write_file("slab3.dat", slab_text("       5.0       3.0", "      0.18   30000.0      0.20",
                                                   "    9    7", "    1\n       0.4       2.6      0.15       0.7\n"));
            control_file({"       0.0       0.0", "       5.0       0.0", "       0.0       4.0"}, true);
            break;
    }
}

e2e::Run run(Set s) { return s == Set::Vehicle ? e2e::run_slabrun() : e2e::run_slabnet(); }

// Every regular file of the current folder but the runner's own, by name.
std::map<std::string, std::string> files_here() {
    std::map<std::string, std::string> f;
    for (const auto& e : fs::recursive_directory_iterator(fs::current_path())) {
        const std::string name = e.path().lexically_relative(fs::current_path()).string();
        if (e.is_regular_file() && name != "run.out" && name != "run.err") f[name] = e2e::read_file(e.path());
    }
    return f;
}

// The restart flags of every slab data file of the set, on its last line.
void set_flags(Set s, const char* flags) {
    for (int k = 0; k < slab_count(s); ++k)
        e2e::replace_line(kSlabFiles[k], int(e2e::lines_of(e2e::read_file(kSlabFiles[k])).size()) - 1, flags);
}

// Sets value K (0-based) of record R (RECORD bytes long) of FILE to what CHANGE makes of it.
void change(const std::string& file, std::size_t record, int r, std::size_t k,
            const std::function<double(double)>& fn) {
    std::string b = e2e::read_file(file);
    const std::size_t at = std::size_t(r - 1) * record + k * 8;
    double v = 0.0;
    std::memcpy(&v, &b[at], 8);
    v = fn(v);
    std::memcpy(&b[at], &v, 8);
    e2e::write_file(file, b);
}

// Contact records hold the stresses of nodes 1.. then W0, PHIX, PHIY; half-space records hold
// entry (i, m), the deflection at node m under the pressure shape of node i, at 441 (m - 1) + i - 1.
constexpr std::size_t kContact = 14400, kHalfSpace = 6400000;
std::size_t entry(int i, int m) { return std::size_t(m - 1) * 441 + std::size_t(i - 1); }

// Four stresses of contact record R around nodes 39, 40, 48, 49 of an 11 x 9 grid changed by
// FRACTION of the smallest of them, in the pattern (+ - / - +) that keeps their force and moments.
std::function<void()> four_stresses(int r, double fraction) {
    return [=] {
        const int nodes[4] = {39, 49, 48, 40};
        const double sign[4] = {1, 1, -1, -1};
        double least = HUGE_VAL;
        for (int n : nodes) change("contsol", kContact, r, std::size_t(n - 1), [&](double v) {
                least = std::min(least, std::fabs(v));
                return v;
            });
        for (int k = 0; k < 4; ++k)
            change("contsol", kContact, r, std::size_t(nodes[k] - 1),
                   [&](double v) { return v + sign[k] * fraction * least; });
    };
}

// Entries of half-space record 2 (towards the other slab) of 99 loading and 99 seen nodes.
std::function<void()> towards(const std::function<void(std::vector<double>&)>& fn) {
    return [=] {
        std::string b = e2e::read_file("hsflex");
        std::vector<double> v(kHalfSpace / 8);
        std::memcpy(v.data(), &b[kHalfSpace], kHalfSpace);
        fn(v);
        std::memcpy(&b[kHalfSpace], v.data(), kHalfSpace);
        e2e::write_file("hsflex", b);
    };
}

std::function<void()> line(const char* file, int index, const char* text) {
    return [=] { e2e::replace_line(file, index, text); };
}

}  // namespace

TEST(RestartRefusals, TheMessageNamesTheFileAndRecordAtFaultAndNoHonestOne) {
    std::map<Set, std::map<std::string, std::string>> first;
    for (Set s : {Set::OneSlab, Set::Curling, Set::Nodal, Set::Field, Set::Mixed, Set::Vehicle}) {
        TempFolder tmp;
        copy_input(s);
        const e2e::Run r = run(s);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        first[s] = files_here();
    }
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Set set;
        const char* flags;
        std::function<void()> change;
        std::vector<std::string> named;      // in the message (one that names a slab at its start); none: honest
        std::vector<std::string> not_named;  // not in the message
    };
    const Set one = Set::OneSlab, field = Set::Field;
    const std::string contsol1 = "\"contsol\" (record 1)", hsflex = "\"hsflex\"";
    auto none = [] {};
    const Case cases[] = {
        // One slab: the own half-space record was compared whole, so only the contact solution.
        {"one slab, four stresses, second and third flags", one, "    0    1    1", four_stresses(1, 1e-3),
         {"slab 1: the contact solution in " + contsol1, "at node"}, {hsflex}},
        {"one slab, four stresses, all flags", one, "    1    1    1", four_stresses(1, 1e-3), {contsol1}, {hsflex}},
        {"slabrun, four stresses, all flags", Set::Vehicle, "    1    1    1", four_stresses(1, 1e-3), {contsol1},
         {hsflex}},
        // A field: the slab whose stresses were damaged leads; a slab whose miss is too small a
        // deflection to have caused the others' is not named.
        {"field, four stresses of slab 1", field, "    1    1    1", four_stresses(1, 1e-3),
         {"slab 1: the contact solution of slab 1 in \"contsol\" (record 1) or that of slab 2 (record 2)"}, {}},
        {"field, four stresses of slab 2 by 5 %", field, "    0    0    1", four_stresses(2, 0.05),
         {"slab 2: the contact solution in \"contsol\" (record 2)", "at node 48, in contact"}, {"record 1", hsflex}},
        // A record towards the other slab: checked at sampled entries and against the largest
        // deflection of the own record.
        {"field, record towards slab 2 scaled by 1.001 but entry (1, 1)", field, "    1    1    1",
         towards([](std::vector<double>& v) {
             for (std::size_t k = 1; k < v.size(); ++k) v[k] *= 1.001;
         }),
         {"slab 1: the half-space record 2 in " + hsflex, "under the pressure shape of node"},
         {"contsol", "record 1 "}},
        {"field, record towards slab 2 scaled by 1.5", field, "    0    1    0",
         towards([](std::vector<double>& v) {
             for (double& x : v) x *= 1.5;
         }),
         {"slab 1: the half-space record 2 in " + hsflex}, {}},
        {"field, one entry of the record towards slab 2 set to 1000", field, "    0    1    0",
         towards([](std::vector<double>& v) { v[entry(95, 5)] = 1e3; }),
         {"slab 1: the half-space record 2", "entry (95, 5) is 1000, larger in size than the largest deflection"}, {}},
        {"field, one entry of the record towards slab 2 negative", field, "    0    1    0",
         towards([](std::vector<double>& v) { v[entry(30, 70)] = -v[entry(30, 70)]; }),
         {"slab 1: the half-space record 2", "entry (30, 70) is -", "negative: a pressure on the half-space never lifts it"},
         {}},
        {"field, one entry of the record towards slab 2 infinite", field, "    0    1    0",
         towards([=](std::vector<double>& v) { v[entry(7, 60)] = -inf; }),
         {"the half-space record 2", "entry (7, 60) is infinite"}, {}},
        {"slabs of other sizes and grids, honest half-space records", Set::Mixed, "    0    1    0", none, {}, {}},
        {"slabs of other sizes and grids, all flags", Set::Mixed, "    1    1    1", none, {}, {}},
        // Inputs the stored contact solution was not solved under.
        {"curling, temperature gradient 20 -> 25, all flags", Set::Curling, "    1    1    1",
         line("slab1.dat", 9, "      25.0"),
         {"slab 1: the contact solution in " + contsol1 + " that the third restart flag takes",
          "the temperature gradient TGRAD is 25 in the slab data file, 20 in the stored model",
          "the third restart flag 0 solves the contact"},
         {"damaged"}},
        {"curling, temperature gradient 20 -> 25, third flag", Set::Curling, "    0    0    1",
         line("slab1.dat", 9, "      25.0"), {"TGRAD is 25 in the slab data file, 20 in the stored model"},
         {"damaged"}},
        {"curling, thermal coefficient, third flag", Set::Curling, "    0    0    1",
         line("slab1.dat", 2, "   0.00002"),
         {"the thermal coefficient TCOEF is 2e-05 in the slab data file, 1e-05 in the stored model"}, {}},
        {"one slab, modulus 30000 -> 31000, third flag", one, "    0    0    1",
         line("slab1.dat", 1, "       0.2   31000.0      0.15"),
         {"the modulus E is 31000 in the slab data file, 30000 in the stored model"}, {}},
        {"one slab, wheel pressure 0.7 -> 0.875, third flag", one, "    0    0    1",
         line("slab1.dat", 8, "       2.5       2.0      0.15     0.875"),
         {"the loads differ: circle 1 is (x 2.5, y 2, radius 0.15, intensity 0.875) in the slab data file"}, {}},
        {"one slab, free edges switched off, third flag", one, "    0    0    1",
         line("slab1.dat", 4, "    0    0    0    0    0    0"),
         {"slab 1: the contact solution in " + contsol1, "has the free-edge type 0 with the free-edge switch IOKR"},
         {"damaged"}},
        // Without the slab model stored with it nothing tells what a contact solution was solved
        // under.
        {"no slab model, third flag", one, "    0    0    1", [] { fs::remove("slabsave"); },
         {"slab 1: the contact solution in " + contsol1, "\"slabsave\"", "was not there before this run",
          "the third restart flag 0 solves the contact anew"},
         {}},
        {"slabrun, temperature gradient 0 -> 10, all flags", Set::Vehicle, "    1    1    1",
         line("slab1.dat", 8, "      10.0"), {"TGRAD is 10 in the slab data file, 0 in the stored model"}, {}},
        // Messages: files that may not have been there, infinite values, the node of a nodal force.
        {"empty contact solution", one, "    0    0    1", [] { e2e::write_file("contsol", ""); },
         {"slab 1: the contact solution in " + contsol1, "was not there before this run"}, {}},
        {"empty half-space file", one, "    0    1    0", [] { e2e::write_file("hsflex", ""); },
         {"slab 1: the half-space record 1 in " + hsflex, "was not there before this run"}, {}},
        {"no slab model", one, "    1    0    0", [] { fs::remove("slabsave"); },
         {"slab 1: the stored slab model in \"slabsave\"", "was not there before this run"}, {}},
        {"an infinite stress", one, "    0    0    1",
         [=] { change("contsol", kContact, 1, 40, [=](double) { return -inf; }); },
         {contsol1, "value 41 is infinite"}, {}},
        {"an infinite own half-space entry", one, "    0    1    0",
         [=] { change("hsflex", kHalfSpace, 1, entry(3, 4), [=](double) { return inf; }); },
         {"the half-space record 1", "entry (3, 4) is infinite"}, {}},
        {"nodal force 0.01 -> 0.011 at the middle node", Set::Nodal, "    1    0    0",
         line("slab1.dat", 8, "       0.0       0.0       0.0       0.0       0.0     0.011       0.0"),
         {"the nodal force at node 13 is 0.011 in the slab data file, 0.01 there"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        for (const auto& [name, bytes] : first.at(c.set)) {
            if (fs::path(name).has_parent_path()) fs::create_directories(fs::path(name).parent_path());
            e2e::write_file(name, bytes);
        }
        set_flags(c.set, c.flags);
        c.change();
        const e2e::Run r = run(c.set);
        const std::string message = r.out + r.err;
        if (c.named.empty()) {
            EXPECT_EQ(r.status, 0) << message;
            continue;
        }
        EXPECT_EQ(r.status, 2) << message;
        const std::size_t at = r.err.find("input error: ");
        ASSERT_NE(at, std::string::npos) << message;
        // The slab a message begins with is the one whose file it names first.
        if (c.named[0].rfind("slab ", 0) == 0) {
            EXPECT_EQ(r.err.compare(at + 13, c.named[0].size(), c.named[0]), 0) << r.err;
        }
        for (const std::string& n : c.named) EXPECT_NE(r.err.find(n), std::string::npos) << n << "\n" << r.err;
        for (const std::string& n : c.not_named) EXPECT_EQ(r.err.find(n), std::string::npos) << n << "\n" << r.err;
    }
}
