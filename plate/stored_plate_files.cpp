#include "plate/stored_plate_files.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "model/joint_data.hpp"
#include "model/limits.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

constexpr int kBlockBytes = 6 * lim::MXBAND * 8;  // one block of the factor: 6624 bytes
constexpr std::size_t kFramed = kBlockBytes + 8;  // with its two length words

std::string str(long long v) { return std::to_string(v); }


// A and B with the fewest digits (7 at least) that tell them apart.
std::pair<std::string, std::string> distinct(double a, double b) {
    char sa[40], sb[40];
    for (int digits = 6; digits <= 16; ++digits) {
        std::snprintf(sa, sizeof sa, "%.*E", digits, a);
        std::snprintf(sb, sizeof sb, "%.*E", digits, b);
        if (std::strcmp(sa, sb) != 0) break;
    }
    return {sa, sb};
}

int file_unit(PlateFile kind) {
    switch (kind) {
        case PlateFile::Factor: return unit::SLABFACT;
        case PlateFile::Solutions: return unit::SLABSOL;
        default: return unit::LOADSOL;
    }
}

const char* file_kind(PlateFile kind) {
    switch (kind) {
        case PlateFile::Factor: return "factor file";
        case PlateFile::Solutions: return "plate-solution file";
        default: return "load-solution file";
    }
}

}  // namespace

std::string unknown_text(int e) {
    static const char* const kDofName[6] = {"w", "w,x", "w,y", "w,xx", "w,xy", "w,yy"};
    return std::string(kDofName[e % 6]) + " at node " + str(e / 6 + 1);
}

void refuse_plate_file(RunContext& ctx, int IDES, PlateFile kind, const std::string& at, bool damaged,
                       const std::string& what) {
    const bool restart = ctx.slabs.IREA(IDES, 1) != 0;
    const std::string remedy = restart ? "solve the plate again (first restart flag 0)"
                                       : "solve the plate in full (IRES 0), which stores its factor and solutions anew";
    const char* const unlike = kind == PlateFile::Factor ? " is not the factor of this plate" : " does not solve this plate";
    rt::bad_input("slab " + str(IDES) + ": the " + file_kind(kind) + " \"" + rt::file_name(file_unit(kind)) + "\"" +
                  (at.empty() ? "" : ", " + at + ",") +
                  (damaged ? std::string(" is damaged: ") : unlike + std::string(" (damaged, or made for another plate): ")) +
                  what + "; " + remedy);
}

void require_records(RunContext& ctx, int IDES, PlateFile kind, int records) {
    const long long have = rt::direct_record_count(file_unit(kind));
    if (have >= records) return;
    const bool none = have == 0;
    refuse_plate_file(ctx, IDES, kind, "", true,
                      (none ? std::string(rt::kEmptyRecordFile) : "it holds " + str(have) + " records of 88000 bytes") +
                          ", " +
                          (kind == PlateFile::LoadSolution ? "slab " + str(IDES) + " needs record " + str(records)
                                                           : "this plate needs " + str(records)) +
                          (none && kind != PlateFile::LoadSolution ? " records of 88000 bytes" : ""));
}

std::size_t factor_block_offset(int b) { return std::size_t(b - 1) * kFramed + 4; }

FactorFault read_factor_file(RunContext& ctx, std::vector<unsigned char>& file) {
    const int nns = ctx.slab.NNS;
    rt::rewind(unit::SLABFACT);  // also puts out anything still pending on the unit
    const std::string name = rt::file_name(unit::SLABFACT);
    // The whole file at once: its framing is checked and its blocks taken from memory.
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) rt::io_error(unit::SLABFACT, "cannot read file");
    bool readable = std::fseek(f, 0, SEEK_END) == 0;
    const long size = readable ? std::ftell(f) : -1;
    readable = readable && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (readable) {
        file.resize(std::size_t(size));
        readable = std::fread(file.data(), 1, file.size(), f) == file.size();
    }
    std::fclose(f);
    if (!readable) rt::io_error(unit::SLABFACT, "cannot read file");

    long long blocks = 0;
    bool framed = true;
    for (std::size_t at = 0; at < file.size(); at += kFramed) {
        std::uint32_t head = 0, tail = 0;
        if (file.size() - at < 4) {
            framed = false;
            break;
        }
        std::memcpy(&head, &file[at], 4);
        if (head != std::uint32_t(kBlockBytes) || file.size() - at < kFramed) {
            framed = false;
            break;
        }
        std::memcpy(&tail, &file[at + 4 + kBlockBytes], 4);
        if (tail != head) {
            framed = false;
            break;
        }
        ++blocks;
    }
    const std::string needs = "this plate needs " + str(nns) + " blocks of " + str(kBlockBytes) + " bytes";
    if (!framed) return {true, "", "its block " + str(blocks + 1) + " is cut short or not framed by its length; " + needs};
    if (file.empty()) return {true, "", std::string(rt::kEmptyRecordFile) + "; " + needs};
    if (blocks != nns) return {blocks < nns, "", "it holds " + str(blocks) + " blocks, " + needs};
    for (int b = 1; b <= nns; ++b) {
        double v[6 * lim::MXBAND];
        std::memcpy(v, &file[factor_block_offset(b)], sizeof v);
        for (int k = 0; k < 6 * lim::MXBAND; ++k)
            if (!std::isfinite(v[k]) || (k < 6 && v[k] == 0.0))
                return {true, "block " + str(b),
                        k < 6 ? "pivot " + str(k + 1) + " is " + rt::message_number(v[k])
                              : "value " + str(k + 1) + " is not a number"};
    }
    return {};
}

std::string load_column_text(RunContext& ctx, int IDES, int column) {
    const int nns = ctx.slab.NNS;
    if (column == 1) return "the external load";
    if (column <= nns + 1) return "the unit pressure at node " + str(column - 1);
    const int m = column - nns - 1;
    return "the unit force at edge node " + str(m) + " (node " + str(ctx.joints.NODEDG(IDES, m)) + ")";
}

PlateFile solution_file(int column) { return column == 1 ? PlateFile::LoadSolution : PlateFile::Solutions; }

int solution_record(int IDES, int column) { return column == 1 ? IDES : column; }

std::string solution_record_text(RunContext& ctx, int IDES, int column) {
    return "record " + str(solution_record(IDES, column)) + " (" + load_column_text(ctx, IDES, column) + ")";
}

void each_stored_solution(RunContext& ctx, int first, int last, const std::function<void(int, const double*)>& each) {
    const std::size_t values = std::size_t(6 * ctx.slab.NNS);
    std::vector<double> x(values);
    for (int r = first; r <= last; ++r) {
        rt::read_direct_once_more(unit::SLABSOL, r, x.data(), values * sizeof(double));
        each(r, x.data());
    }
}

void require_finite_solution(RunContext& ctx, int IDES, int column, const double* x) {
    const int neq = 6 * ctx.slab.NNS;
    for (int e = 0; e < neq; ++e)
        if (!std::isfinite(x[e]))
            refuse_plate_file(ctx, IDES, solution_file(column), solution_record_text(ctx, IDES, column), true,
                              "its " + unknown_text(e) + " is " + (std::isnan(x[e]) ? "not a number" : "infinite"));
}

std::string solution_difference(RunContext& ctx, int IDES, const double* stored, const double* fresh, int column) {
    static const char* const kKind[6] = {"w", "w,x", "w,y", "w,xx", "w,xy", "w,yy"};
    const int neq = 6 * ctx.slab.NNS;
    const std::string under = " under " + load_column_text(ctx, IDES, column);
    bool zero = true;
    double most[6] = {0, 0, 0, 0, 0, 0};
    for (int e = 0; e < neq; ++e) {
        zero = zero && stored[e] == 0.0;
        most[e % 6] = std::max(most[e % 6], std::fabs(fresh[e]));
    }
    if (zero && std::max({most[0], most[1], most[2], most[3], most[4], most[5]}) > 0.0)
        return "it holds only zeros, where this plate moves" + under;
    int at = 0;
    double worst = -1.0;
    for (int e = 0; e < neq; ++e) {
        const double d = std::fabs(stored[e] - fresh[e]);
        const double r = most[e % 6] > 0.0 ? d / most[e % 6] : (d > 0.0 ? HUGE_VAL : 0.0);
        if (r > worst) {
            worst = r;
            at = e;
        }
    }
    const auto [a, b] = distinct(stored[at], fresh[at]);
    return "its " + unknown_text(at) + " is " + a + " where this plate gives " + b + under + " (a difference of " +
           (std::isfinite(worst) ? rt::message_number(worst) + " of" : std::string("more than")) + " the largest " +
           kKind[at % 6] + " this plate gives under that load)";
}
