// Input sets of slab fields for the joint tests: 5 m x 4 m slabs on an 11 x 9 grid, written into
// the current folder, and readers of the joint tables of a report.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/slabnet_runner.hpp"

namespace e2e {

// The sanitizer build is a Debug build some twenty times slower; there the field tests run their
// small grids alone (the larger grids take the same code paths, and take minutes there).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The wheel of the field tests (radius and pressure) and the self-weight of a 5 x 4 m slab.
constexpr double kPi = 3.1415926536;
constexpr double kWheelRadius = 0.15, kWheelPressure = 0.7;
constexpr double kSlabWeight = 5.0 * 4.0 * 0.0048;

struct Wheel {
    double x, y, r, q;
};

struct FieldSlab {
    double x0 = 0, y0 = 0;
    double lx = 5.0, ly = 4.0;
    double h = 0.2;      // thickness; the self-weight is 0.024 MN/m3 times it
    double tgrad = 0.0;  // temperature gradient, added to the field's
    double e0 = 100.0;  // half-space modulus
    int type = 1;
    int nx = 11, ny = 9;
    int neigh[4] = {0, 0, 0, 0};
    int itype[4] = {-1, -1, -1, -1};  // joint flags; -1: a joint wherever there is a neighbour
    int dowels[4] = {0, 0, 0, 0};
    std::vector<Wheel> wheels;  // the self-weight circle is always added
};

inline std::string fixed_int(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%5d", v);
    return b;
}
// A real in 10 columns with a blank first, fewer decimals where 4 would fill them, so that
// adjacent fields never touch (which the read warns of).
inline std::string fixed_real(double v) {
    char b[32];
    int d = 4;
    while (std::snprintf(b, sizeof b, "%.*f", d, v) > 9 && d > 1) --d;
    const std::string s = b;
    return std::string(s.size() < 10 ? 10 - s.size() : 0, ' ') + s;
}

struct Settings {
    double TST = 1e-6, XTOL = 1e-3, ALPMAX = 1000.0, CBLEND = 0.5;
    double XRED1 = 1.0, XRED2 = 1.0, XRED3 = 1.0;
    int IRW = 0;
    std::string blocks;  // dowel blocks as written after the IRW line
};

inline std::string label_int(const char* label, int v) {
    char b[32];
    std::snprintf(b, sizeof b, "%-10s%5d\n", label, v);
    return b;
}
inline std::string label_real(const char* label, double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%-10s%10.6g\n", label, v);
    std::string s = b;
    // a real field needs its decimal point to keep its value
    if (s.find('.') == std::string::npos && s.find('e') == std::string::npos) {
        std::snprintf(b, sizeof b, "%-10s%10.1f\n", label, v);
        s = b;
    }
    return s;
}

// A real with as many decimals as its 10 columns hold (positions a micrometre from a corner).
inline std::string label_fine(const char* label, double v) {
    char b[40];
    for (int decimals = 8; decimals >= 1; --decimals) {
        std::snprintf(b, sizeof b, "%-10s%10.*f\n", label, decimals, v);
        if (std::string(b).size() <= 21) break;
    }
    return b;
}

// Settings with the two tolerances of the coupled iterations given.
inline Settings tolerances(double TST, double XTOL) {
    Settings s;
    s.TST = TST;
    s.XTOL = XTOL;
    return s;
}

// A block placing n dowels at `pos` on side L of slab S (no forces, no constraint row).
inline std::string dowel_block(int S, int L, const std::vector<double>& pos, int KAPX = 0, double RAPX = 0.0) {
    std::string b = label_int("SLAB", S) + label_int("SIDE", L) + label_int("DOWELS", int(pos.size())) +
                    label_int("KAPX", KAPX) + label_real("RAPX", RAPX) + label_int("IQIN", 0);
    for (double p : pos) b += label_fine("POS", p);
    return b;
}

// Writes INPUTFILE, MURVELT.INI and one data file per slab. IJOINT 0: edge-node joints.
inline void write_field(const std::vector<FieldSlab>& field, int IJOINT, const Settings& s, int IJ2 = 0,
                        double tgrad = 0.0) {
    std::string in = "field\nhsflex\nslabsave\ncontsol\nloadsol\nechopage\n";
    in += fixed_int(int(field.size())) + "\n" + fixed_int(IJOINT) + fixed_int(IJ2) + "\n";
    for (std::size_t k = 0; k < field.size(); ++k) {
        const FieldSlab& f = field[k];
        const std::string n = std::to_string(k + 1);
        in += fixed_real(f.x0) + fixed_real(f.y0) + "\n" + fixed_int(f.type) + fixed_int(1) + "\n";
        std::string ne, it, dw;
        for (int l = 0; l < 4; ++l) {
            ne += fixed_int(f.neigh[l]);
            it += fixed_int(f.itype[l] >= 0 ? f.itype[l] : f.neigh[l] > 0 ? 1 : 0);
            dw += fixed_int(f.dowels[l]);
        }
        in += ne + "\n" + it + "\n";
        if (IJOINT > 0) in += dw + "\n";
        char names[40];
        std::snprintf(names, sizeof names, "%-10s%-10s%-10s", ("s" + n + ".dat").c_str(), ("s" + n + ".fac").c_str(),
                      ("s" + n + ".sol").c_str());
        in += std::string(names) + "\n";

        std::string d = fixed_real(f.lx) + fixed_real(f.ly) + "\n" + fixed_real(f.h) + fixed_real(30000.0) +
                        fixed_real(0.15) + "\n" + "   0.00001\n" + fixed_real(f.e0) + fixed_real(0.35) + "\n";
        d += fixed_int(0) + fixed_int(1) + fixed_int(0) + fixed_int(0) + fixed_int(0) + fixed_int(0) + "\n";
        d += fixed_int(f.nx) + fixed_int(f.ny) + "\n" + fixed_int(2) + fixed_int(0) + "\n";
        d += fixed_int(int(f.wheels.size()) + 1) + "\n";
        for (const Wheel& w : f.wheels) d += fixed_real(w.x) + fixed_real(w.y) + fixed_real(w.r) + fixed_real(w.q) + "\n";
        // The self-weight: a circle beyond half the slab's diagonal.
        const double over = std::hypot(f.lx, f.ly) / 2 < 5.0 ? 5.0 : std::hypot(f.lx, f.ly);
        d += fixed_real(f.lx / 2) + fixed_real(f.ly / 2) + fixed_real(over) + fixed_real(0.024 * f.h) + "\n";
        d += fixed_real(tgrad + f.tgrad) + "\n" + fixed_int(0) + fixed_int(0) + fixed_int(0) + "\n";
        write_file("s" + n + ".dat", d);
    }
    write_file("INPUTFILE", in);
    std::string m = label_real("TST", s.TST) + label_real("XTOL", s.XTOL) + label_real("XRED1", s.XRED1) +
                    label_real("XRED2", s.XRED2) + label_real("XRED3", s.XRED3) + label_real("ALPMAX", s.ALPMAX) +
                    label_real("CBLEND", s.CBLEND) + label_int("IRW", s.IRW) + s.blocks;
    write_file("MURVELT.INI", m);
}

// Two slabs side by side in x, joined at slab 1 side 2 / slab 2 side 1.
inline std::vector<FieldSlab> two_slabs(std::vector<Wheel> on1, std::vector<Wheel> on2, int dowels = 0) {
    FieldSlab a, b;
    b.x0 = 5.0;
    a.neigh[1] = 2;
    b.neigh[0] = 1;
    a.dowels[1] = dowels;
    b.dowels[0] = dowels;
    a.wheels = std::move(on1);
    b.wheels = std::move(on2);
    return {a, b};
}

// A field of rows x cols equal slabs of nx x ny grid lines, slab k in row (k-1) / cols from y = 0
// and column (k-1) % cols from x = 0, every pair of neighbours joined. dowels per joint side in the
// dowel model; a negative count puts one dowel on every edge node of the side.
inline std::vector<FieldSlab> grid_field(int rows, int cols, int nx = 11, int ny = 9, int dowels = 0) {
    std::vector<FieldSlab> f(std::size_t(rows * cols));
    for (int k = 1; k <= rows * cols; ++k) {
        const int r = (k - 1) / cols, c = (k - 1) % cols;
        FieldSlab& s = f[std::size_t(k - 1)];
        s.x0 = 5.0 * c;
        s.y0 = 4.0 * r;
        s.nx = nx;
        s.ny = ny;
        const int n[4] = {c > 0 ? k - 1 : 0, c < cols - 1 ? k + 1 : 0, r > 0 ? k - cols : 0, r < rows - 1 ? k + cols : 0};
        for (int l = 0; l < 4; ++l) {
            s.neigh[l] = n[l];
            s.dowels[l] = n[l] == 0 ? 0 : dowels >= 0 ? dowels : l < 2 ? ny : nx;
        }
    }
    return f;
}

// Force that the contact stresses of slab `slab` carry: its CONTSOL record against the hat-shape
// integrals of HSFLEX record 1, for fields whose slabs all share that record (one type).
inline double carried_load(int slab, int nodes) {
    const std::vector<double> sigma = direct_values("contsol", slab, 14400, nodes);
    double f = 0;
    for (int i = 1; i <= nodes; ++i) f -= sigma[std::size_t(i - 1)] * hsflex_entry("hsflex", 1, i, nodes + 1);
    return f;
}

// The load on a field: every wheel (wholly on its slab) and every slab's self-weight.
inline double field_load(const std::vector<FieldSlab>& field) {
    double load = 0;
    for (const FieldSlab& f : field) {
        load += f.lx * f.ly * 0.024 * f.h;
        for (const Wheel& w : f.wheels) load += kPi * w.r * w.r * w.q;
    }
    return load;
}

// Force that the contact stresses of slab `slab` (`nodes` nodes, plan area `area`) carry: its
// CONTSOL record against the hat-shape integrals of its own HSFLEX record, the one whose hat
// integrals add up to its area (records between two slabs hold none).
inline double carried_by_slab(int slab, int nodes, double area) {
    const std::vector<double> sigma = direct_values("contsol", slab, 14400, nodes);
    for (int rec = 1; rec <= 81; ++rec) {
        double total = 0, f = 0;
        for (int i = 1; i <= nodes; ++i) {
            const double hat = hsflex_entry("hsflex", rec, i, nodes + 1);
            total += hat;
            f -= sigma[std::size_t(i - 1)] * hat;
        }
        if (std::fabs(total - area) <= 1e-9 * area) return f;
    }
    return std::nan("");
}

// What the final result tables of a field of `slabs` slabs of one type and `nodes` nodes each say:
// per slab (1-based) its largest subgrade deflection, and the load that the contact stresses of
// all slabs carry; `complete` is false when a slab's table lacks rows.
struct FieldResults {
    std::vector<double> wmax;
    double carried = 0;
    bool complete = true;
};
inline FieldResults field_results(const std::vector<std::string>& report, int slabs, int nodes) {
    FieldResults f;
    f.wmax.assign(std::size_t(slabs + 1), 0.0);
    for (int k = 1; k <= slabs; ++k) {
        const auto table = final_table(report, k);
        f.complete = f.complete && int(table.size()) == nodes;
        for (const auto& row : table)
            if (row.v.size() > 7) f.wmax[std::size_t(k)] = std::max(f.wmax[std::size_t(k)], std::fabs(row.v[7]));
        f.carried += carried_load(k, nodes);
    }
    return f;
}

// Two slabs of 5 x 5 grid lines joined as two_slabs joins them, one wheel on slab 1: quick runs.
inline std::vector<FieldSlab> two_small_slabs(Wheel on1, int dowels = 0) {
    std::vector<FieldSlab> f = two_slabs({on1}, {}, dowels);
    for (auto& s : f) s.nx = s.ny = 5;
    return f;
}

// One row of a joint mismatch table: slab, side, point, mismatch, force, own and facing deflection.
struct JointRow {
    int is = 0, l = 0, j = 0;
    double wdelta = 0, q = 0, w1 = 0, w2 = 0;
};

// The mismatch tables of the joint steps of a report, one list of rows per step.
inline std::vector<std::vector<JointRow>> joint_tables(const std::vector<std::string>& report) {
    std::vector<std::vector<JointRow>> steps;
    bool in_step = false;
    for (std::size_t k = 0; k < report.size(); ++k) {
        const std::string& l = report[k];
        if (l.rfind("   IDS  I  J      WDELTA", 0) == 0) {
            if (!in_step) steps.emplace_back();
            in_step = true;
            continue;
        }
        if (l.rfind("   DESKA c.", 0) == 0) continue;
        if (in_step && l.size() >= 74 && l.substr(0, 3) == "   " && l[5] != ' ' && l.find('D') != std::string::npos &&
            l.find("DESKA") == std::string::npos && l.find("IDS") == std::string::npos) {
            JointRow r;
            r.is = std::atoi(l.substr(3, 3).c_str());
            r.l = std::atoi(l.substr(6, 3).c_str());
            r.j = std::atoi(l.substr(9, 3).c_str());
            r.wdelta = number(l.substr(14, 15));
            r.q = number(l.substr(29, 15));
            r.w1 = number(l.substr(44, 15));
            r.w2 = number(l.substr(59, 15));
            steps.back().push_back(r);
            continue;
        }
        if (l.find("ISTYKAP=") != std::string::npos || l.find("EDGEVAL") != std::string::npos) in_step = false;
    }
    return steps;
}

// Free-format integer after a label on report lines ("ISTYKDEL=" 0): every occurrence.
inline std::vector<long> labelled_ints(const std::vector<std::string>& report, const std::string& label) {
    std::vector<long> v;
    for (const auto& l : report) {
        const std::size_t p = l.find(label);
        if (p != std::string::npos && p <= 1) v.push_back(std::atol(l.substr(p + label.size()).c_str()));
    }
    return v;
}

}  // namespace e2e
