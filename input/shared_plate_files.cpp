#include "input/shared_plate_files.hpp"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/limits.hpp"
#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/file_identity.hpp"
#include "runtime/format.hpp"

namespace {

// The values of a slab data file that make its plate system, as written there.
struct PlateValues {
    bool read = false;  // the records were there and readable
    double LX = 0, LY = 0, H = 0, E = 0, NU = 0;
    int INEROV = 0, IOKR = 0, IRES = 0, NX = 0, NY = 0;
    std::vector<double> RX, RY;  // the relative positions read (first halves), INEROV not 0
};

// One line of a text file as the run's readers take it: a CR LF line end is dropped whole, so
// that a short line of a file written with CR LF reads its missing fields as blanks.
bool text_line(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Reads N values of a (7F10.0) record, seven to a line, one line even for none.
bool read_positions(std::istream& in, int n, std::vector<double>& v) {
    v.assign(std::size_t(n > 0 ? n : 0), 0.0);
    std::string line;
    int k = 0;
    do {
        if (!text_line(in, line)) return false;
        const int m = std::min(7, n - k);
        if (m > 0 && !rt::read_internal(line, "(7F10.0)", rt::out_range(&v[std::size_t(k)], m))) return false;
        k += m;
    } while (k < n);
    return true;
}

// Records 1 to 8 of a slab data file (the thermal coefficient and the half-space are passed by).
PlateValues read_plate_values(const std::string& name) {
    PlateValues p;
    std::ifstream in(name);
    std::string l[6];
    for (std::string& line : l)
        if (!in || !text_line(in, line)) return p;
    int unused = 0;
    if (!rt::read_internal(l[0], "(2F10.0)", p.LX, p.LY) || !rt::read_internal(l[1], "(3F10.0)", p.H, p.E, p.NU) ||
        !rt::read_internal(l[4], "(6I5)", p.INEROV, p.IOKR, unused, p.IRES) ||
        !rt::read_internal(l[5], "(2I5)", p.NX, p.NY))
        return p;
    if (p.NX < 3 || p.NX > lim::MXLNS || p.NY < 3 || p.NY > lim::MXLNS) return p;
    if (p.INEROV != 0 && (!read_positions(in, p.NX / 2 - 1, p.RX) || !read_positions(in, p.NY / 2 - 1, p.RY)))
        return p;
    p.read = true;
    return p;
}

// The first value in which two plates differ, as "H = 0.2 in "a", 0.3 in "b""; empty when none.
std::string plate_difference(const PlateValues& a, const std::string& na, const PlateValues& b, const std::string& nb) {
    auto in_both = [&](const std::string& what, const std::string& va, const std::string& vb) {
        return what + " = " + va + " in \"" + na + "\", " + vb + " in \"" + nb + "\"";
    };
    if (a.NX != b.NX || a.NY != b.NY)
        return in_both("NX NY", std::to_string(a.NX) + " " + std::to_string(a.NY),
                       std::to_string(b.NX) + " " + std::to_string(b.NY));
    const double va[5] = {a.LX, a.LY, a.H, a.E, a.NU}, vb[5] = {b.LX, b.LY, b.H, b.E, b.NU};
    const char* const names[5] = {"LX", "LY", "H", "E", "NU"};
    for (int k = 0; k < 5; ++k)
        if (va[k] != vb[k]) return in_both(names[k], rt::message_number(va[k]), rt::message_number(vb[k]));
    if ((a.IOKR > 0) != (b.IOKR > 0)) return in_both("IOKR", std::to_string(a.IOKR), std::to_string(b.IOKR));
    if ((a.INEROV != 0) != (b.INEROV != 0) || a.RX != b.RX || a.RY != b.RY)
        return "the grid division (INEROV, RX, RY) differs between \"" + na + "\" and \"" + nb + "\"";
    return "";
}

}  // namespace

void check_shared_plate_files(RunContext& ctx) {
    const int ndes = ctx.run.NDES;
    if (ndes < 2 || ndes > lim::MXDES) return;
    SlabTables& slabs = ctx.slabs;
    std::vector<rt::FileIdentity> sol, fact;
    for (int is = 1; is <= ndes; ++is) {
        sol.push_back(rt::file_identity(slabs.fnsol(is)));
        fact.push_back(rt::file_identity(slabs.fnfact(is)));
    }
    // Read when a slab first shares a file, once.
    std::vector<std::unique_ptr<PlateValues>> plates(std::size_t(ndes + 1));
    auto plate = [&](int is) -> const PlateValues& {
        auto& p = plates[std::size_t(is)];
        if (!p) p = std::make_unique<PlateValues>(read_plate_values(rt::trim_right(slabs.fndata(is))));
        return *p;
    };
    for (int a = 1; a <= ndes; ++a)
        for (int b = a + 1; b <= ndes; ++b) {
            const bool share_sol = rt::same_file(sol[std::size_t(a - 1)], sol[std::size_t(b - 1)]);
            const bool share_fact = rt::same_file(fact[std::size_t(a - 1)], fact[std::size_t(b - 1)]);
            if (!share_sol && !share_fact) continue;
            const PlateValues &pa = plate(a), &pb = plate(b);
            if (!pa.read || !pb.read) continue;
            // A shared factor file matters where a slab reads it back.
            if (!share_sol && pa.IRES < 1 && pb.IRES < 1) continue;
            const std::string differs = plate_difference(pa, rt::trim_right(slabs.fndata(a)), pb,
                                                         rt::trim_right(slabs.fndata(b)));
            if (differs.empty()) continue;
            const std::string file = share_sol ? "plate-solution file \"" + rt::trim_right(slabs.fnsol(a)) + "\""
                                               : "factor file \"" + rt::trim_right(slabs.fnfact(a)) + "\"";
            rt::bad_input("control file \"INPUTFILE\": slabs " + std::to_string(a) + " and " + std::to_string(b) +
                          " share the " + file + ", but not their plate: " + differs +
                          "; slabs may share a plate-solution or factor file only when their plates are the same");
        }
}
