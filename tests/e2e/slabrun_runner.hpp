// Runs slabrun as a whole process in a fresh folder and reads back its result directory.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/slabnet_runner.hpp"

namespace e2e {

// Runs slabrun in the current folder.
inline Run run_slabrun() { return run_in_folder(SLABRUN_EXE); }

// Every result table of slab 1 in a listing, in order (slabrun writes one per position).
inline std::vector<std::vector<NodeRow>> all_tables(const std::vector<std::string>& listing) {
    std::vector<std::vector<NodeRow>> tables;
    const std::string title = table_title(1);
    for (std::size_t k = 0; k < listing.size(); ++k)
        if (listing[k] == title) tables.push_back(table_at(listing, k));
    return tables;
}

// The stress table "STRESS_CYCLE.TXT": per node its x, y and xy stresses at every position.
struct StressRows {
    std::vector<std::vector<double>> x, y, xy;  // [node - 1][position - 1]
    std::vector<std::string> text;              // the three rows of every node, as written
};

inline std::vector<double> stress_values(const std::string& row) {
    std::vector<double> v;
    for (std::size_t p = 35; p + 15 <= row.size(); p += 15) v.push_back(number(row.substr(p, 15)));
    return v;
}

inline StressRows stress_table(const std::string& file) {
    const std::vector<std::string> l = lines_of(read_file(file));
    StressRows s;
    for (std::size_t k = 4; k + 2 < l.size(); k += 3) {
        s.x.push_back(stress_values(l[k]));
        s.y.push_back(stress_values(l[k + 1]));
        s.xy.push_back(stress_values(l[k + 2]));
        s.text.insert(s.text.end(), {l[k], l[k + 1], l[k + 2]});
    }
    return s;
}

// Writes a control file "INPUTFILE.TXT" for the example's files with the given positions.
inline void write_positions(const std::vector<std::pair<double, double>>& pos) {
    std::string t = "results   \nhsflex    \nslabsave  \ncontsol   \nloadsol   \nechopage  \n"
                    "slab1.dat slab1.fac slab1.sol \n";
    char line[64];
    std::snprintf(line, sizeof line, "%5d\n", int(pos.size()));
    t += line;
    for (const auto& [x, y] : pos) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f\n", x, y);
        t += line;
    }
    write_file("INPUTFILE.TXT", t);
}

}  // namespace e2e
