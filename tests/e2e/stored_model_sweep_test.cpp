// A stored slab model with any of its integers set to an extreme value either serves a restart
// as the honest one does (the integer is one the run never reads) or is refused with exit status
// 2 naming the model store: never a crash, never a read outside a table (the sanitizer build runs
// the same test). CI runs a sample of every stored table, at its first and last entry and at
// entries the example uses; SLAB_MODEL_SWEEP=1 in the environment runs every stored integer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

namespace fs = std::filesystem;

// The integer part of a record: first and last position (1-based) of each table and the largest
// value its use allows.
struct StoredTable {
    const char* name;
    int first, last, limit;
};
constexpr StoredTable kTables[] = {
    {"NX", 1, 1, 21},           {"NY", 2, 2, 21},          {"NN", 3, 3, 441},        {"NX2", 4, 4, 11},
    {"NY2", 5, 5, 11},          {"ISYM", 6, 7, 1},         {"IUZ", 8, 8, 441},       {"NNS", 9, 9, 441},
    {"NBAND", 10, 13, 138},     {"NE", 14, 14, 800},       {"M3", 15, 15, 63},       {"NCLS", 16, 16, 100},
    {"VAB", 17, 24, 1},         {"IDRUH", 25, 25, 5},      {"INOD", 26, 26, 1},      {"NLOAD", 27, 27, 15},
    {"NSTAR", 28, 468, 9},      {"NTYPE", 469, 909, 10},   {"IEQ", 910, 1350, 441},  {"reserved", 1351, 1352, 0},
    {"IPRINT", 1353, 1353, 1},  {"LFLAG", 1354, 13353, 10}, {"NTAB", 13354, 13503, 441}, {"INEROV", 13504, 13504, 1},
    {"reserved", 13505, 13505, 0}, {"NTAB0", 13506, 13655, 441}, {"KLASS", 13656, 14455, 100},
    {"KEY", 14456, 15255, 3969}, {"KDIFF", 15256, 15259, 126}, {"KLS", 15260, 15359, 800},
    {"reserved", 15360, 15360, 0}};

const StoredTable& table_of(int position) {
    for (const StoredTable& t : kTables)
        if (t.first <= position && position <= t.last) return t;
    return kTables[0];
}

// Entries a one-slab or vehicle-pass model (11 x 9 nodes, 160 elements) uses, beside the ends of
// every table: a node's star size, type and block, the element coverage of load 1, the centre
// node's star offsets, an element's key and class, the first class.
constexpr int kUsedEntries[] = {28 + 49, 469 + 49, 910 + 49, 1354 + 49, 13354 + 72, 13354 + 75, 13656 + 99, 14456 + 99,
                                15260};

struct Sweep {
    const char* example;
    const char* program;
    bool slabrun;
    int restart_line;  // 0-based line of the restart flags in slab1.dat
};

// Runs the program in FOLDER (not the current one: the runs go side by side).
e2e::Run run_at(const fs::path& folder, const std::string& exe) {
    const std::string cmd = "cd '" + folder.string() + "' && '" + exe + "' > run.out 2> run.err";
    const int raw = std::system(cmd.c_str());
    e2e::Run r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = e2e::read_file(folder / "run.out");
    r.err = e2e::read_file(folder / "run.err");
    return r;
}

void sweep(const Sweep& s, const std::vector<int>& positions) {
    TempFolder tmp;
    const fs::path base = fs::current_path() / "first";
    fs::create_directory(base);
    fs::current_path(base);
    e2e::copy_example(s.example);
    if (s.slabrun) e2e::write_positions({{2.5, 2.0}});
    ASSERT_EQ(run_at(base, s.program).status, 0);
    e2e::replace_line("slab1.dat", s.restart_line, "    1    0    0");
    fs::current_path(base.parent_path());
    const std::string model = e2e::read_file(base / "slabsave").substr(0, 880000);

    struct Case {
        int position;
        std::int32_t value;
    };
    std::vector<Case> cases;
    for (int p : positions)
        for (std::int32_t v : {INT_MIN, -1, 0, 2, table_of(p).limit + 1, INT_MAX}) cases.push_back({p, v});

    std::atomic<std::size_t> next{0};
    std::mutex report;
    auto worker = [&](int id) {
        const fs::path folder = base.parent_path() / ("run" + std::to_string(id));
        for (std::size_t k = next++; k < cases.size(); k = next++) {
            const Case c = cases[k];
            fs::remove_all(folder);
            fs::create_directory(folder);
            for (const char* name : {"INPUTFILE", "INPUTFILE.TXT", "VEHICLE.TXT", "MURVELT.INI", "slab1.dat"})
                if (fs::exists(base / name)) fs::copy_file(base / name, folder / name);
            // Read back only (the restart writes the same bytes into record 1 of the solutions).
            for (const char* name : {"loadsol", "slab1.sol", "slab1.fac"}) fs::create_symlink(base / name, folder / name);
            std::string record = model;
            std::memcpy(&record[92288 + 4 * std::size_t(c.position - 1)], &c.value, 4);
            e2e::write_file((folder / "slabsave").string(), record);
            const e2e::Run r = run_at(folder, s.program);
            const bool reported = r.err.find("runtime error") != std::string::npos ||
                                  r.err.find("Sanitizer") != std::string::npos;
            const bool named = r.status != 2 || r.err.find("\"slabsave\"") != std::string::npos;
            if (r.status == 0 || r.status == 2) {
                if (!reported && named) continue;
            }
            const std::lock_guard<std::mutex> lock(report);
            ADD_FAILURE() << s.example << ": " << table_of(c.position).name << " at integer " << c.position << " set to "
                          << c.value << ": exit " << r.status << "\n"
                          << r.err.substr(0, 2000);
        }
        fs::remove_all(folder);
    };
    std::vector<std::thread> threads;
    const int n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    for (int t = 0; t < n; ++t) threads.emplace_back(worker, t);
    for (std::thread& t : threads) t.join();
}

std::vector<int> positions_to_try() {
    std::vector<int> p;
    if (std::getenv("SLAB_MODEL_SWEEP") != nullptr) {
        for (int k = 1; k <= 15360; ++k) p.push_back(k);
        return p;
    }
    for (const StoredTable& t : kTables) {
        p.push_back(t.first);
        if (t.last != t.first) p.push_back(t.last);
    }
    p.insert(p.end(), std::begin(kUsedEntries), std::end(kUsedEntries));
    return p;
}

}  // namespace

TEST(StoredModelSweep, ExtremeIntegersAreRefusedOrUnreadInSlabnet) {
    sweep({"one-slab", SLABNET_EXE, false, 11}, positions_to_try());
}

TEST(StoredModelSweep, ExtremeIntegersAreRefusedOrUnreadInSlabrun) {
    sweep({"vehicle-pass", SLABRUN_EXE, true, 9}, positions_to_try());
}
