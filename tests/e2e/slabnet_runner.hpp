// Runs slabnet as a whole process in a fresh folder and reads back what it leaves there.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace e2e {

namespace fs = std::filesystem;

struct Run {
    int status = -1;      // exit status of the process
    std::string out;      // standard output
    std::string err;      // standard error
};

inline std::string read_file(const fs::path& p) { return file_text(p.string()); }
using ::write_file;

// Copies every file of examples/<name> into the current folder.
inline void copy_example(const std::string& name) {
    for (const auto& e : fs::directory_iterator(fs::path(EXAMPLES_DIR) / name))
        if (e.is_regular_file()) fs::copy_file(e.path(), fs::current_path() / e.path().filename(),
                                               fs::copy_options::overwrite_existing);
}

// Runs the program `exe` in the current folder, keeping what it prints.
inline Run run_in_folder(const std::string& exe) {
    const std::string cmd = "'" + exe + "' > run.out 2> run.err";
    const int raw = std::system(cmd.c_str());
    Run r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file("run.out");
    r.err = read_file("run.err");
    return r;
}

// Runs slabnet in the current folder.
inline Run run_slabnet() { return run_in_folder(SLABNET_EXE); }

// The lines of a text without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) { return text_lines(text); }

// Replaces line `index` (0-based) of a text file in the current folder.
inline void replace_line(const std::string& file, int index, const std::string& text) {
    std::vector<std::string> lines = lines_of(read_file(file));
    lines.at(std::size_t(index)) = text;
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    write_file(file, out);
}

// Everything under the current folder but the runner's own run.out and run.err: each regular
// file with its bytes, each symbolic link with its target, each folder as such.
inline std::map<std::string, std::string> folder_tree() {
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(".")) {
        const std::string name = e.path().lexically_relative(".").string();
        if (name == "run.out" || name == "run.err") continue;
        if (e.is_symlink()) tree[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_directory()) tree[name] = "folder";
        else tree[name] = "file: " + read_file(e.path());
    }
    return tree;
}

// A number written in D or E exponent form (or fixed point).
inline double number(const std::string& field) {
    std::string s = field;
    for (char& c : s)
        if (c == 'D' || c == 'd') c = 'E';
    // a three-digit exponent drops its letter: 0.100000+101
    const std::size_t e = s.find_first_of("+-", s.find_first_not_of(" +-"));
    if (s.find('E') == std::string::npos && e != std::string::npos) s.insert(e, "E");
    return std::strtod(s.c_str(), nullptr);
}

// One node row of a result table: node, x, y and the values after them.
struct NodeRow {
    int node = 0;
    double x = 0, y = 0;
    std::vector<double> v;  // W, DW/DX, DW/DY, MX, MXY, MY, REAKCE [, W PODLOZI]
};

// Title line of slab `slab`'s result table.
inline std::string table_title(int slab) {
    char title[64];
    std::snprintf(title, sizeof title, "      PRAVOUHLE DESKY c. %2d  V KONTAKTU S PODLOZIM", slab);
    return title;
}

// The node rows of the result table whose title is line `start` of a listing.
inline std::vector<NodeRow> table_at(const std::vector<std::string>& listing, std::size_t start) {
    std::vector<NodeRow> rows;
    for (std::size_t k = start + 1; k < listing.size(); ++k) {
        const std::string& l = listing[k];
        if (l.find("EXTREMNI HODNOTY") != std::string::npos) break;
        if (l.size() < 20 || l.find("UZEL") != std::string::npos) continue;
        NodeRow r;
        r.node = std::atoi(l.substr(1, 3).c_str());
        r.x = std::atof(l.substr(6, 7).c_str());
        r.y = std::atof(l.substr(13, 7).c_str());
        for (std::size_t p = 21; p + 14 <= l.size(); p += 14) r.v.push_back(number(l.substr(p, 14)));
        rows.push_back(r);
    }
    return rows;
}

// The node rows of slab `slab`'s final result table in a report (the last table of that slab).
inline std::vector<NodeRow> final_table(const std::vector<std::string>& report, int slab) {
    const std::string title = table_title(slab);
    std::size_t start = std::string::npos;
    for (std::size_t k = 0; k < report.size(); ++k)
        if (report[k] == title) start = k;
    if (start == std::string::npos) return {};
    return table_at(report, start);
}

// Value (i, j) of record `rec` of a HSFLEX file (441 x 445 doubles, first index fastest).
inline double hsflex_entry(const std::string& file, int rec, int i, int j) {
    std::ifstream in(file, std::ios::binary);
    const long long off = (long long)(rec - 1) * 6400000LL + ((long long)(j - 1) * 441 + (i - 1)) * 8;
    in.seekg(off);
    double v = 0;
    in.read(reinterpret_cast<char*>(&v), 8);
    return v;
}

// Values 1..n of record `rec` of a direct file of `reclen_bytes` records.
inline std::vector<double> direct_values(const std::string& file, int rec, long long reclen_bytes, int n) {
    std::ifstream in(file, std::ios::binary);
    in.seekg((long long)(rec - 1) * reclen_bytes);
    std::vector<double> v(static_cast<std::size_t>(n));
    in.read(reinterpret_cast<char*>(v.data()), std::streamsize(n * 8));
    return v;
}

}  // namespace e2e
