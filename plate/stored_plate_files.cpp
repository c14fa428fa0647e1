// The plate files a run takes from an earlier run (the factor file SLABFACT, the plate-solution
// file SLABSOL, the load-solution file LOADSOL) are used only when they belong to the plate the
// slab data file describes now: their values must be there and finite, the factor must be that of
// the plate's equations as assembled now, and every stored solution used must be one the plate
// gives. A file that fails ends the run with an input error naming the file, the record where it
// can, and what differs.
//
// The stored factor is checked by a probe: the assembled rows times a probe vector must equal
// what the factor's rows make of it, taken back through the multipliers (factor_mismatch below).
//
// The stored unit-load solutions a run uses (SLABSOL records 2..NCOL) are checked at once, in
// combinations of all of them with fixed weights: a combination must solve the plate's equations
// as the factor holds them, and must equal the solution of the same combination of the records'
// loads. Both are linear in the records, so a record that does not solve this plate moves a
// combination by its difference times its weight; records that differ together would have to
// cancel one another at every value, which pseudo-random weights unrelated to the plate make a
// chance of nothing. A weight is a number in [1, 2) with a random sign over the size of its
// record: its largest deflection in one combination, its largest second derivative in the other,
// so that every record counts alike in what the contact solution and the moments take from it.

#include "plate/stored_plate_files.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/joint_data.hpp"
#include "model/limits.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "plate/band_elimination.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"

using namespace plate_solver;

namespace {

// The factor of this plate reproduces its equations to rounding (about 1.0E-15 of the size of
// their terms); one of another plate misses them by 3E-3 or more (a Poisson's ratio 0.16
// against 0.15, the smallest change tried).
constexpr double kFactorTolerance = 1.0e-9;

// The check of the stored unit-load solutions, by combinations of all of them. Honest files: a
// combination solves the equations as factored to 5.2E-14 of the size of their terms, and the
// solution of the combined load to 1.2E-11 of its largest value of a kind (the rounding of the
// solutions, largest on strongly graded 21 x 21 meshes; 3E-13 on the examples). Measured, a
// single flipped bit passes only where it moves a deflection by less than 5.2E-11, another value
// by less than 1.5E-9, of the largest of its kind in the record, and no contact stress by more
// than 4E-10 of the largest; records of another plate miss by 1.3E-7 of the terms and 3.3E-6 of
// the solution or more (a modulus 30000.1 against 30000).
constexpr double kResidualTolerance = 1.0e-12;
constexpr double kLinearityTolerance = 1.0e-10;
// The external load's stored solution is solved anew: honest, it is the same bit for bit.
constexpr double kLoadSolutionTolerance = 1.0e-12;
// After a failed check, a record differs from the solution this plate gives when a value differs
// by more than this of the largest value of its kind.
constexpr double kRoundingDifference = 1.0e-13;
// The seed of the combinations' weights (apart from the probe's values).
constexpr int kWeightSeed = 1 << 20;

using rt::str;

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

// The three kinds of stored plate file.
enum class PlateFile { Factor, Solutions, LoadSolution };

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

// Ends the run: file KIND of slab IDES is "damaged" (DAMAGED: missing values, values that are not
// finite), or its values are finite but are not those of this plate: the factor "is not the factor
// of this plate", solutions "do not solve this plate", either "(damaged, or made for another
// plate)" since the two cannot be told apart. AT names the record or block (may be empty), WHAT
// says what differs. The remedy depends on the path: a restart (first restart flag set) or the
// reuse switch IRES.
// Context: reads slabs (IREA); files by unit (the name of the file).
[[noreturn]] void refuse_plate_file(RunContext& ctx, int IDES, PlateFile kind, const std::string& at, bool damaged,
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

// Ends the run ("damaged") when file KIND holds fewer than RECORDS records.
// Context: reads slabs (IREA); files by unit.
void require_records(RunContext& ctx, int IDES, PlateFile kind, int records) {
    const long long have = rt::direct_record_count(file_unit(kind));
    if (have >= records) return;
    const bool none = have == 0;
    const std::string record_bytes = str(4 * kSolutionRecl);
    refuse_plate_file(ctx, IDES, kind, "", true,
                      (none ? rt::empty_file_note("record") : "it holds " + rt::counted(have, "record") + " of " + record_bytes + " bytes") +
                          ", " +
                          (kind == PlateFile::LoadSolution ? "slab " + str(IDES) + " needs record " + str(records)
                           : none ? "this plate needs " + rt::counted(records, "record") + " of " + record_bytes + " bytes"
                                  : "this plate needs " + str(records)));
}

// What is wrong with a stored factor file: nothing (WHAT empty), or, DAMAGED or not this plate's,
// at block AT (may be empty) what differs.
struct FactorFault {
    bool damaged = false;
    std::string at, what;
};

// Reads the stored factor (unit 25) whole into FILE and checks that it holds exactly NNS framed
// blocks of 6 x 138 finite values with non-zero pivots; block b's values start at
// FILE[factor_block_offset(b)]. Context: reads slab (NNS); files by unit.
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
    const std::string needs = "this plate needs " + rt::counted(nns, "block") + " of " + str(kBlockBytes) + " bytes";
    if (!framed) return {true, "", "its block " + str(blocks + 1) + " is cut short or not framed by its length; " + needs};
    if (file.empty()) return {true, "", rt::empty_file_note("record") + "; " + needs};
    if (blocks != nns) return {blocks < nns, "", "it holds " + rt::counted(blocks, "block") + ", " + needs};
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

// What a load column is: the external load (column 1), a unit pressure (column 1 + block
// number) or a unit force at an edge node (column NNS + 1 + m); its text for the messages.
// Context: reads slab (NNS); joints (NODEDG).
std::string load_column_text(RunContext& ctx, int IDES, int column) {
    const int nns = ctx.slab.NNS;
    if (column == 1) return "the external load";
    if (column <= nns + 1) return "the unit pressure at node " + str(column - 1);
    const int m = column - nns - 1;
    return "the unit force at edge node " + str(m) + " (node " + str(ctx.joints.NODEDG(IDES, m)) + ")";
}

// The file and record that hold the stored solution of load column COLUMN of slab IDES: the
// load-solution file's record IDES for the external load (column 1), the plate-solution file's
// record COLUMN for the others; and "record N (the unit pressure at node k)" for the messages.
// Context: reads slab (NNS); joints (NODEDG).
PlateFile solution_file(int column) { return column == 1 ? PlateFile::LoadSolution : PlateFile::Solutions; }

int solution_record(int IDES, int column) { return column == 1 ? IDES : column; }

std::string solution_record_text(RunContext& ctx, int IDES, int column) {
    return "record " + str(solution_record(IDES, column)) + " (" + load_column_text(ctx, IDES, column) + ")";
}

// Reads records FIRST..LAST of the plate-solution file (6 * NNS values each), reads that do not
// count towards the unit's record cache, and hands each to EACH(record, values): a check reads
// every record once more than the run, which should not make the run keep them all in memory.
// Context: reads slab (NNS); files by unit.
void each_stored_solution(RunContext& ctx, int first, int last, const std::function<void(int, const double*)>& each) {
    const std::size_t values = std::size_t(6 * ctx.slab.NNS);
    std::vector<double> x(values);
    for (int r = first; r <= last; ++r) {
        rt::read_direct_once_more(unit::SLABSOL, r, x.data(), values * sizeof(double));
        each(r, x.data());
    }
}

// Ends the run ("damaged", naming the file, the record and the unknown) when one of the 6 * NNS
// values of the stored solution X of load column COLUMN is not finite.
// Context: reads slab (NNS); joints (NODEDG); slabs (IREA); files by unit.
void require_finite_solution(RunContext& ctx, int IDES, int column, const double* x) {
    const int neq = 6 * ctx.slab.NNS;
    for (int e = 0; e < neq; ++e)
        if (!std::isfinite(x[e]))
            refuse_plate_file(ctx, IDES, solution_file(column), solution_record_text(ctx, IDES, column), true,
                              "its " + unknown_text(e) + " is " + (std::isnan(x[e]) ? "not a number" : "infinite"));
}

// The largest value of each kind (w, w,x, ... w,yy) of X.
std::array<double, 6> largest_of_kind(const double* x, int neq) {
    std::array<double, 6> most{};
    for (int e = 0; e < neq; ++e) most[std::size_t(e % 6)] = std::max(most[std::size_t(e % 6)], std::fabs(x[e]));
    return most;
}

// D relative to SIZE; a difference that is not finite, or one against nothing, counts as
// infinitely large.
double relative(double d, double size) {
    if (d == 0.0) return 0.0;
    const double r = d / size;
    return std::isfinite(r) ? r : HUGE_VAL;
}

// The largest difference of STORED from FRESH relative to the largest value of its kind in FRESH.
double relative_difference(const double* stored, const double* fresh, int neq) {
    const std::array<double, 6> most = largest_of_kind(fresh, neq);
    double worst = 0.0;
    for (int e = 0; e < neq; ++e)
        worst = std::max(worst, relative(std::fabs(stored[e] - fresh[e]), most[std::size_t(e % 6)]));
    return worst;
}

// How the stored solution STORED of load column COLUMN differs from FRESH, the solution the
// slab's plate gives for it: "it holds only zeros, where this plate moves under ..." or, at the
// value that differs most for its kind (w, w,x, ... w,yy; relative to the largest value of that
// kind of FRESH), "its w at node n is A where this plate gives B under ..." with digits enough to
// tell A from B, and that relative difference.
// Context: reads slab (NNS); joints (NODEDG).
std::string solution_difference(RunContext& ctx, int IDES, const double* stored, const double* fresh, int column) {
    const int neq = 6 * ctx.slab.NNS;
    const std::string under = " under " + load_column_text(ctx, IDES, column);
    const bool zero = std::all_of(stored, stored + neq, [](double v) { return v == 0.0; });
    const std::array<double, 6> most = largest_of_kind(fresh, neq);
    if (zero && *std::max_element(most.begin(), most.end()) > 0.0)
        return "it holds only zeros, where this plate moves" + under;
    int at = 0;
    double worst = -1.0;
    for (int e = 0; e < neq; ++e) {
        const double d = std::fabs(stored[e] - fresh[e]);
        const double m = most[std::size_t(e % 6)];
        const double r = m > 0.0 ? d / m : (d > 0.0 ? HUGE_VAL : 0.0);
        if (r > worst) {
            worst = r;
            at = e;
        }
    }
    const auto [a, b] = distinct(stored[at], fresh[at]);
    return "its " + unknown_text(at) + " is " + a + " where this plate gives " + b + under + " (a difference of " +
           (std::isfinite(worst) ? rt::message_number(worst) + " of" : std::string("more than")) + " the largest " +
           dof_name(at) + " this plate gives under that load)";
}

// Pseudo-random probe value of unknown e in [1, 2) with a random sign: fixed, so that a run is
// repeatable, and unrelated to any pattern of the plate.
double probe_value(int e) {
    std::uint64_t h = std::uint64_t(e) + 0x9E3779B97F4A7C15ULL;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
    h ^= h >> 31;
    const double v = 1.0 + double(h >> 12) * (1.0 / 4503599627370496.0);
    return (h & 1) ? -v : v;
}

// Whether the factor in KR is the factor of the system probed: files its multipliers (as
// multipliers() does) and returns the first equation (0-based) that differs by more than
// rounding, with its relative difference, or -1. The elimination leaves U (the eliminated rows)
// and the multipliers L that it did not skip with L U equal to the upper band of the assembled
// system, up to rounding; so that band times z must equal L (U z) taken row by row, which costs
// two products instead of an elimination.
int factor_mismatch(RunContext& ctx, int nns, const Probe& probe, double& difference) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    const int neq = 6 * nns;
    auto& KR = work.KR;
    const std::vector<double>& z = probe.z;
    const std::size_t n = static_cast<std::size_t>(neq);
    std::vector<double> v(n, 0.0), va(n, 0.0), tail(kRow + 1), tabs(kRow + 1);
    // Row e of U times z from each band column on (tail sums), then added into the rows of the
    // targets of its multipliers, in the order of the elimination.
    multipliers_seen(
        ctx, nns,
        [&](int e) {
            const int len = std::min(work.WB[e / 6 + 1] - e % 6 - 1, neq - e);
            tail[std::size_t(len)] = tabs[std::size_t(len)] = 0.0;
            for (int l = len - 1; l >= 0; --l) {
                const double t = KR[e][l] * z[std::size_t(e + l)];
                tail[std::size_t(l)] = tail[std::size_t(l + 1)] + t;
                tabs[std::size_t(l)] = tabs[std::size_t(l + 1)] + std::fabs(t);
            }
            v[std::size_t(e)] += tail[0];
            va[std::size_t(e)] += tabs[0];
        },
        [&](int e, int j, double f) {
            v[std::size_t(e + j - 1)] += f * tail[std::size_t(j - 1)];
            va[std::size_t(e + j - 1)] += std::fabs(f) * tabs[std::size_t(j - 1)];
        });
    for (std::size_t e = 0; e < n; ++e) {
        const double size = std::max(probe.size[e], va[e]);
        const double diff = std::fabs(probe.u[e] - v[e]);
        if (!(diff <= kFactorTolerance * size)) {
            difference = diff / size;
            return int(e);
        }
    }
    return -1;
}

// Reads the stored solution of load column C into X (LOADSOL for the external load, SLABSOL
// otherwise).
void read_stored_solution(int IDES, int c, double* x) {
    rt::read_direct(c == 1 ? unit::LOADSOL : unit::SLABSOL, solution_record(IDES, c), x, sizeof(double) * lim::MXSOL);
}

// "3 to 99, 120, 121, 130 to 139" for the ascending record numbers R, the first few runs only.
std::string record_ranges(const std::vector<int>& r) {
    std::string t;
    int runs = 0;
    for (std::size_t i = 0; i < r.size();) {
        std::size_t j = i;
        while (j + 1 < r.size() && r[j + 1] == r[j] + 1) ++j;
        if (++runs > 6) return t + ", ...";
        t += (t.empty() ? "" : ", ") + std::to_string(r[i]) +
             (j > i + 1 ? " to " + std::to_string(r[j]) : j > i ? ", " + std::to_string(r[j]) : "");
        i = j + 1;
    }
    return t;
}

// After a combination failed: every unit-load column assembled again and solved with the factor,
// and the stored records that differ from these solutions by more than rounding named, the one
// that differs most with its value. FAILED says how the combination failed. Ends the run.
[[noreturn]] void refuse_unsolved_records(RunContext& ctx, int IDES, NodeAssembly seteq, int ncol,
                                          const std::string& failed) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& XREC = work.XREC;
    const int nns = ctx.slab.NNS;
    const int neq = 6 * nns;
    {
        const WholeSystemAssembly whole(ctx, true);
        assemble_system(ctx, IDES, seteq, false, ncol, (ncol + kChunk - 1) / kChunk * kChunk);
    }
    forward_reduce(ctx, ncol);
    back_substitute(ctx, ncol);
    auto fresh = [&](int c, double* x) {
        for (int e = 0; e < neq; ++e) x[e] = work.XS[e][c - 1];
        free_edges(ctx, x, nns);
    };
    std::vector<int> differ;
    int worst = 0;
    double most = 0.0;
    for (int c = 2; c <= ncol; ++c) {
        read_stored_solution(IDES, c, XREC[0]);
        fresh(c, XREC[1]);
        const double d = relative_difference(XREC[0], XREC[1], neq);
        if (d > kRoundingDifference) differ.push_back(c);
        if (d > most) {
            most = d;
            worst = c;
        }
    }
    if (differ.empty())
        refuse_plate_file(ctx, IDES, PlateFile::Solutions, "", false,
                          "its records 2 to " + std::to_string(ncol) + " taken together " + failed +
                              ", though none alone differs by more than rounding");
    read_stored_solution(IDES, worst, XREC[0]);
    fresh(worst, XREC[1]);
    const std::string how = solution_difference(ctx, IDES, XREC[0], XREC[1], worst);
    if (differ.size() == 1)
        refuse_plate_file(ctx, IDES, PlateFile::Solutions, solution_record_text(ctx, IDES, worst), false, how);
    refuse_plate_file(ctx, IDES, PlateFile::Solutions, "", false,
                      std::to_string(differ.size()) + " of its " + rt::counted(ncol - 1, "record") +
                          " used differ from this plate's solutions, records " + record_ranges(differ) +
                          "; the most, " + solution_record_text(ctx, IDES, worst) + ": " + how);
}

// How far the combination Y misses the equations as factored (KR and the multipliers), L U y =
// the combined load (column K of COMB_RHS), relative to the size of the terms of each equation,
// on the rows that are not overwritten after the solution: the values across free edges are those
// of removed unknowns (0 in the solution), so they are taken as 0 here. Returns the largest
// relative miss and its equation.
double factored_residual(RunContext& ctx, const std::vector<double>& y, int k, int& at) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    SlabModel& slab = ctx.slab;
    const int nns = slab.NNS;
    const int neq = 6 * nns;
    const std::size_t n = std::size_t(neq);
    std::vector<double> y0(y), u(n), usize(n);
    for (int node = 1; node <= nns; ++node) {
        const int e = free_edge_unknown(slab, node);
        if (e >= 0) y0[std::size_t(e)] = 0.0;
    }
    for (int e = 0; e < neq; ++e) {
        const int len = std::min(work.WB[e / 6 + 1] - e % 6 - 1, neq - e);
        double s = 0.0, a = 0.0;
        for (int l = 0; l < len; ++l) {
            const double t = work.KR[e][l] * y0[std::size_t(e + l)];
            s += t;
            a += std::fabs(t);
        }
        u[std::size_t(e)] = s;
        usize[std::size_t(e)] = a;
    }
    double worst = 0.0;
    at = 0;
    for (int t = 0; t < neq; ++t) {
        double s = u[std::size_t(t)], a = usize[std::size_t(t)];
        for (int m = 0; m < work.MN[t]; ++m) {
            const std::size_t p = std::size_t(t - work.MJ[t][m]);
            s += work.MF[t][m] * u[p];
            a += std::fabs(work.MF[t][m]) * usize[p];
        }
        const double rel = relative(std::fabs(s - work.COMB_RHS[t][k]), a + work.COMB_SIZE[t][k]);
        if (rel > worst) {
            worst = rel;
            at = t;
        }
    }
    return worst;
}

// What the check of the stored records against the factor in KR found: nothing, a load-solution
// record that differs from the external load solved anew (LOAD_DIFFERS), or combinations that
// fail (FAILED says how).
struct RecordsFault {
    bool load_differs = false;
    std::string failed;
    bool none() const { return !load_differs && failed.empty(); }
};

// Checks the combinations of the stored unit-load solutions of COMB, their combined loads
// assembled in COMB_RHS, against the factor in KR and its multipliers, and with LOAD (a restart)
// the stored load solution of the slab against the external load (beside them) solved anew. A
// load solution that is not finite is refused here: it is damaged whatever the factor.
RecordsFault stored_records_fault(RunContext& ctx, int IDES, const StoredCombination& comb, bool load) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    SlabModel& slab = ctx.slab;
    const int nns = slab.NNS;
    const int neq = 6 * nns;
    RecordsFault fault;
    std::string& failed = fault.failed;
    for (int k = 0; k < kCombinations; ++k) {
        const std::vector<double>& y = comb.sum[k];
        // The values across free edges: -NU times the other second derivative.
        const std::array<double, 6> most = largest_of_kind(y.data(), neq);
        for (int node = 1; node <= nns; ++node) {
            const int e = free_edge_unknown(slab, node);
            if (e < 0) continue;
            const double d = std::fabs(y[std::size_t(e)] + slab.NU * y[std::size_t(other_second_derivative(e))]);
            if (failed.empty() && !(d <= kResidualTolerance * most[std::size_t(e % 6)]))
                failed = "do not keep the " + unknown_text(e) + " at -NU times the other second derivative";
        }
        int at = 0;
        const double residual = factored_residual(ctx, y, k, at);
        if (failed.empty() && !(residual <= kResidualTolerance))
            failed = "miss this plate's equation of " + unknown_text(at) + " by " + rt::message_number(residual) +
                     " of the size of its terms";
    }
    // The same combinations of the solutions of their loads.
    auto& x = work.COMB_X;
    solve_combined_loads(ctx);
    double* z = work.XREC[0];
    for (int k = 0; k < kCombinations; ++k) {
        for (int e = 0; e < neq; ++e) z[e] = x[e][k];
        free_edges(ctx, z, nns);
        const double miss = relative_difference(comb.sum[k].data(), z, neq);
        if (failed.empty() && !(miss <= kLinearityTolerance))
            failed = "differ from the solution of their loads taken together by " + rt::message_number(miss) +
                     " of its largest value of a kind";
    }

    if (load) {
        // The external load's record, solved anew with the same operations.
        double* stored = work.XREC[1];
        read_stored_solution(IDES, 1, stored);
        require_finite_solution(ctx, IDES, 1, stored);
        for (int e = 0; e < neq; ++e) z[e] = x[e][kCombinations];
        free_edges(ctx, z, nns);
        fault.load_differs = !(relative_difference(stored, z, neq) <= kLoadSolutionTolerance);
    }
    return fault;
}

// Ends the run for FAULT: the load-solution record with its difference from the external load
// solved anew (still in XREC: the stored record, and the fresh solution in COMB_X), else the
// records of COMB that do not solve this plate.
[[noreturn]] void refuse_records(RunContext& ctx, int IDES, NodeAssembly seteq, const StoredCombination& comb,
                                 const RecordsFault& fault) {
    if (fault.load_differs) {
        auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
        const int nns = ctx.slab.NNS;
        double* z = work.XREC[0];
        for (int e = 0; e < 6 * nns; ++e) z[e] = work.COMB_X[e][kCombinations];
        free_edges(ctx, z, nns);
        refuse_plate_file(ctx, IDES, PlateFile::LoadSolution, solution_record_text(ctx, IDES, 1), false,
                          solution_difference(ctx, IDES, work.XREC[1], z, 1));
    }
    refuse_unsolved_records(ctx, IDES, seteq, comb.ncol, fault.failed);
}

// Eliminates the plate in KR anew, assembled again first (stiffness and the combinations of COMB)
// unless ASSEMBLED says KR holds the assembled rows.
void eliminate_anew(RunContext& ctx, int IDES, NodeAssembly seteq, const StoredCombination& comb,
                    bool assembled = false) {
    const int nns = ctx.slab.NNS;
    if (!assembled) {
        const WholeSystemAssembly whole(ctx, true);
        assemble_system(ctx, IDES, seteq, true, 0, 0, &comb);
    }
    support_test(ctx, IDES);
    factor(ctx, IDES, nns);
    multipliers(ctx, nns);
}

}  // namespace

std::string unknown_text(int e) {
    return std::string(dof_name(e)) + " at node " + str(e / 6 + 1);
}

namespace plate_solver {

bool check_due(RunContext& ctx, bool once) {
    return !once || !ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver).plate_files_checked;
}

void read_stored_files(RunContext& ctx, int IDES, int ncol) {
    read_stored_factor(ctx, IDES, ForeignFactor::Refuse);
    require_records(ctx, IDES, PlateFile::Solutions, ncol);
}

StoredCombination start_combination(RunContext& ctx, int ncol) {
    StoredCombination comb;
    comb.ncol = ncol;
    for (int k = 0; k < kCombinations; ++k) {
        comb.weight[k].assign(std::size_t(ncol + 1), 0.0);
        comb.sum[k].assign(std::size_t(6 * ctx.slab.NNS), 0.0);
    }
    return comb;
}

// Adds the stored solution X of load column C, every value of it finite, to the combinations.
void add_stored_solution(RunContext& ctx, int IDES, StoredCombination& comb, int c, const double* x) {
    require_finite_solution(ctx, IDES, c, x);
    const int neq = 6 * ctx.slab.NNS;
    double size[kCombinations] = {0.0, 0.0};
    for (int e = 0; e < neq; ++e) {
        const int kind = e % 6;
        if (kind == 0) size[0] = std::max(size[0], std::fabs(x[e]));
        if (kind >= 3) size[1] = std::max(size[1], std::fabs(x[e]));
    }
    // A record that moves the plate as a rigid body (a unit force on the centre node's w, which
    // holds the free plate: an edge node on grids with an even number of lines in x) has second
    // derivatives of rounding alone. Weighted by them, its deflections would enter the combination
    // some 1E10 times larger than the others' and fill it with their rounding; its second
    // derivatives count as no less than those of its deflection spread over the slab's diagonal.
    const SlabModel& slab = ctx.slab;
    size[1] = std::max(size[1], size[0] / (slab.LX * slab.LX + slab.LY * slab.LY));
    for (int k = 0; k < kCombinations; ++k) {
        const double w = probe_value(kWeightSeed * (k + 1) + c) / (size[k] > 0.0 ? size[k] : 1.0);
        comb.weight[k][std::size_t(c)] = w;
        double* sum = comb.sum[k].data();
        for (int e = 0; e < neq; ++e) sum[e] += w * x[e];
    }
}

// The probe of the assembled rows in KR.
Probe probe_assembled(RunContext& ctx, int nns) {
    auto& KR = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver).KR;
    const int neq = 6 * nns;
    const std::size_t n = static_cast<std::size_t>(neq);
    Probe p{std::vector<double>(n), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    for (int e = 0; e < neq; ++e) {
        const double d = std::fabs(KR[e][0]);
        p.z[std::size_t(e)] = probe_value(e) / std::sqrt(d > 0.0 && std::isfinite(d) ? d : 1.0);
    }
    const int nband4 = ctx.slab.NBAND(4);
    for (int e = 0; e < neq; ++e) {
        const int len = std::min(nband4 - e % 6, neq - e);
        for (int l = 0; l < len; ++l) {
            const double t = KR[e][l] * p.z[std::size_t(e + l)];
            p.u[std::size_t(e)] += t;
            p.size[std::size_t(e)] += std::fabs(t);
        }
    }
    return p;
}

}  // namespace plate_solver

namespace {

// Probes the assembled rows in KR, installs the stored factor (INSTALLED then runs) and compares
// it with the rows probed (filing its multipliers): whether it is this plate's factor. One that
// is not is refused under Refuse, at the block that differs; under EliminateAnew the answer is no.
bool stored_factor_stands(RunContext& ctx, int IDES, int nns, ForeignFactor policy,
                          const std::function<void()>& installed) {
    const Probe probe = probe_assembled(ctx, nns);
    install_factor(ctx, nns);
    if (installed) installed();
    double difference = 0.0;
    const int differs = factor_mismatch(ctx, nns, probe, difference);
    if (differs < 0) return true;
    if (policy == ForeignFactor::Refuse)
        refuse_plate_file(ctx, IDES, PlateFile::Factor, "block " + std::to_string(differs / 6 + 1), false,
                          "its equation of " + unknown_text(differs) + " differs from this plate's by " +
                              rt::message_number(difference) + " of the size of its terms");
    return false;
}

}  // namespace

namespace plate_solver {

bool read_stored_factor(RunContext& ctx, int IDES, ForeignFactor policy) {
    const FactorFault fault = read_factor_file(ctx, solver_work(ctx).FACTFILE);
    if (fault.what.empty()) return true;
    if (policy == ForeignFactor::Refuse)
        refuse_plate_file(ctx, IDES, PlateFile::Factor, fault.at, fault.damaged, fault.what);
    return false;
}

void check_factor_and_records(RunContext& ctx, int IDES, NodeAssembly seteq, const StoredCombination& comb,
                              bool factor_read, ForeignFactor policy, bool load,
                              const std::function<void()>& installed) {
    const int nns = ctx.slab.NNS;
    const bool stored = factor_read && stored_factor_stands(ctx, IDES, nns, policy, installed);
    // KR holds the assembled rows where no factor was read, the stored factor where one was.
    if (!stored) eliminate_anew(ctx, IDES, seteq, comb, !factor_read);
    check_records_with_factor(ctx, IDES, seteq, comb, load, stored);
}

// Checks the stored records (stored_records_fault) with the factor in KR. Where that is the
// stored factor (STORED_FACTOR), which passed its probe, and the records fail with it, the plate is
// eliminated anew: records that solve it put the fault on the stored factor, which is refused at
// the block that differs most from the new elimination; records that do not are refused as
// before. So the probe and the records' check agree on the file they name.
void check_records_with_factor(RunContext& ctx, int IDES, NodeAssembly seteq, const StoredCombination& comb,
                               bool load, bool stored_factor) {
    const RecordsFault with_stored = stored_records_fault(ctx, IDES, comb, load);
    if (with_stored.none()) return;
    if (!stored_factor) refuse_records(ctx, IDES, seteq, comb, with_stored);
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    const int nns = ctx.slab.NNS;
    eliminate_anew(ctx, IDES, seteq, comb);
    const RecordsFault with_new = stored_records_fault(ctx, IDES, comb, load);
    if (!with_new.none()) refuse_records(ctx, IDES, seteq, comb, with_new);
    int at = 0;
    double worst = -1.0;
    for (int b = 1; b <= nns; ++b) {
        std::memcpy(work.KBREC.data(), &work.FACTFILE[factor_block_offset(b)], sizeof(work.KBREC.data_));
        for (int i = 1; i <= 6; ++i) {
            const double* fresh = work.KR[6 * (b - 1) + i - 1];
            double size = 0.0, d = 0.0;
            for (int j = 1; j <= kRow; ++j) {
                size = std::max(size, std::fabs(fresh[j - 1]));
                d = std::max(d, std::fabs(work.KBREC(i, j) - fresh[j - 1]));
            }
            const double r = relative(d, size);
            if (r > worst) {
                worst = r;
                at = 6 * (b - 1) + i - 1;
            }
        }
    }
    refuse_plate_file(ctx, IDES, PlateFile::Factor, "block " + std::to_string(at / 6 + 1), false,
                      "its equation of " + unknown_text(at) + " differs from the one this plate's elimination gives by " +
                          rt::message_number(worst) + " of its largest value: too little for the probe of its "
                          "equations, but the stored solutions, which solve this plate, do not solve the ones it holds");
}

}  // namespace plate_solver

void check_stored_solutions(RunContext& ctx, int IDES, int ncol, NodeAssembly seteq, bool check_once) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    if (!check_due(ctx, check_once)) return;
    const int nns = ctx.slab.NNS;
    require_whole_mesh(ctx, IDES, ncol);
    require_records(ctx, IDES, PlateFile::LoadSolution, IDES);
    require_records(ctx, IDES, PlateFile::Solutions, ncol);

    // The plate of the restored model, with its loads, assembled again in memory without trace
    // lines, from the class matrices of its mesh in "xs13".
    coverage_codes(ctx);
    // Every stored solution the run uses, read first, so that the assembly forms the combined loads:
    // the unit-load solutions, into the combinations that check them, and the load solution.
    StoredCombination comb = start_combination(ctx, ncol);
    each_stored_solution(ctx, 2, ncol, [&](int c, const double* x) { add_stored_solution(ctx, IDES, comb, c, x); });
    {
        const WholeSystemAssembly whole(ctx, true);
        assemble_system(ctx, IDES, seteq, true, 0, 0, &comb);
    }
    // The factor: the stored one where it is the factor of this plate (as after the run that
    // wrote the solutions), else the plate eliminated anew.
    band_limits(ctx, nns);
    const bool read = read_stored_factor(ctx, IDES, ForeignFactor::EliminateAnew);
    check_factor_and_records(ctx, IDES, seteq, comb, read, ForeignFactor::EliminateAnew, true, {});
    work.plate_files_checked = true;
}
