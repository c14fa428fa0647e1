#include "contact/contact.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "contact/curling.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/unit_numbers.hpp"
#include "report/input_echo.hpp"
#include "model/limits.hpp"
#include "model/load_tables.hpp"
#include "mesh/node_conditions.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

using rt::FArray;

namespace {

constexpr int kScratchRecl = 3600;  // 4-byte units: 14400 bytes per equation
constexpr int kLd = lim::MXEQC;     // entries of one equation (one column of AKON)

constexpr double kStayInContact = -1.0e-12;  // a node keeps contact at this stress or below
constexpr double kPivotGain = 1.01;          // a later equation must be 1 % larger to pivot
constexpr double kSkipFactor = 1.0e-14;      // row operations with smaller factors are skipped

// Every flag set of the call, 64 flags to a word: the start set, then the set after each pass.
constexpr int kFlagWords = (lim::MXUZ + 63) / 64;
constexpr int kMaxSets = contact_pass_cap(lim::MXUZ) + 1;

// The last elimination of a slab's working system: its coefficients before and after, and the
// pivot equation of every step. A later pass whose coefficients are the same bit for bit (the
// same flags, plate and half-space; only the right-hand side differs) replays the recorded
// steps on its right-hand side alone, which gives exactly what the whole elimination gives.
struct Elimination {
    Elimination() {}  // the tables are written before they are read: no zeroing
    bool valid = false;
    int n = 0;
    FArray<double, kLd, kLd> before, after;  // entry k of equation m at (k, m), k = 1..n
    FArray<int, kLd> pivot;
};

// Work tables of this file, owned by the run context.
struct ContactWork {
    FArray<double, lim::MXUZ, lim::MXEQC> FHS;  // the slab's own half-space flexibility record
    FArray<double, lim::MXSOL> PLATE;  // one plate solution record
    FArray<double, lim::MXEQC> X;  // contact stresses, then W0, PHIX, PHIY
    FArray<double, lim::MXUZ> WDES;  // slab deflection at every node
    FArray<double, lim::MXUZ> WPOD;  // subgrade settlement at every node
    FArray<int, lim::MXUZ> ICON;  // contact flags during the passes
    FArray<int, lim::MXUZ> RELEASED;  // the nodes released in the current pass
    FArray<std::uint64_t, kFlagWords, kMaxSets> SEEN;
    FArray<std::uint64_t, kMaxSets> SEEN_HASH;
    // What the passes use of every plate solution record r, read once per call: the deflection
    // at every node, and the deflection and slope along the side at every edge node.
    FArray<double, lim::MXUZ, lim::MXUZ + 1 + lim::MXEDG> WREC;
    FArray<double, 2, lim::MXEDG, lim::MXUZ + 1 + lim::MXEDG> EREC;
    std::unique_ptr<Elimination> elimination[lim::MXDES];  // per slab, kept once it can be used again
    int calls[lim::MXDES] = {};                            // contact solutions made per slab
    // The assembled contact equations as written to "xs10", kept for the passes.
    FArray<double, lim::MXEQC, lim::MXEQC> ASSEMBLED;
};

void read_plate_record(RunContext& ctx, int r) {
    auto& work = ctx.work.get<ContactWork>(WorkSlot::Contact);
    auto& PLATE = work.PLATE;  // one plate solution record
    rt::read_direct(unit::SLABSOL, r, PLATE.data(), sizeof(double) * lim::MXSOL);
}

// Joint force at edge node k of slab IS.
double edge_force(RunContext& ctx, int IS, int k) {
    JointData& joints = ctx.joints;
    return joints.QOKRAJ(IS, joints.KSIDE(IS, k), joints.KPOS(IS, k));
}

[[noreturn]] void fail(int IS, int p, const std::string& why) {
    rt::close_delete(unit::XS10);
    rt::numerical_failure("contact solution of slab " + std::to_string(IS) + ", pass " +
                          std::to_string(p) + ": " + why);
}

// Writes pairs (first(m), second(m)), m = 1..N, three pairs a line.
void write_pairs(const FArray<double, lim::MXUZ>& first, const FArray<double, lim::MXUZ>& second, int N) {
    rt::Items items;
    for (int m = 1; m <= N; ++m) items.add(first(m)).add(second(m));
    rt::write_fmt_items(unit::REPORT, "(TR5,3(2D15.5,TR5))", items);
}

// Assembles the contact equations of slab IS once and writes them to "xs10".
void assemble(RunContext& ctx, int IS, int K, const FArray<double, lim::MXUZ>& WN, const FArray<double, 3>& R,
              double XC, double YC) {
    auto& work = ctx.work.get<ContactWork>(WorkSlot::Contact);
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    auto& AKON = ctx.contact.AKON;
    auto& FHS = work.FHS;
    auto& PLATE = work.PLATE;
    auto& WREC = work.WREC;
    auto& EREC = work.EREC;
    const int N = slab.IUZ;
    AKON.fill(0.0);
    for (int r = 1; r <= N + 1 + K; ++r) {
        read_plate_record(ctx, r);
        for (int m = 1; m <= N; ++m) WREC(m, r) = PLATE(6 * m - 5);
        for (int k = 1; k <= K; ++k) {
            const int node = joints.NODEDG(IS, k);
            EREC(1, k, r) = PLATE(6 * node - 5);
            EREC(2, k, r) = PLATE(joints.KSIDE(IS, k) <= 2 ? 6 * node - 3 : 6 * node - 4);
        }
        if (r == 1) {
            for (int m = 1; m <= N; ++m) AKON(N + 4, m) -= PLATE(6 * m - 5);
        } else if (r <= N + 1) {
            for (int m = 1; m <= N; ++m) AKON(r - 1, m) = PLATE(6 * m - 5);
        } else {
            const double q = edge_force(ctx, IS, r - N - 1);
            for (int m = 1; m <= N; ++m) AKON(N + 4, m) -= q * PLATE(6 * m - 5);
        }
    }
    if (slab.IPRINT > 0) rt::write_fmt(unit::REPORT, "(TR5,3(2D15.5,TR5))", rt::range(slab.WT.data(), N));
    for (int m = 1; m <= N; ++m) {
        AKON(N + 4, m) = AKON(N + 4, m) - slab.WT(m) - WN(m);
        AKON(N + 1, m) = 1.0;
        AKON(N + 2, m) = slab.XY(1, m) - XC;
        AKON(N + 3, m) = slab.XY(2, m) - YC;
    }
    rt::read_direct(unit::HSFLEX, slabs.ISZAP(IS, IS, 1), FHS.data(), sizeof(FHS));
    for (int m = 1; m <= N + 3; ++m) {
        double* a = &AKON(1, m);
        const double* f = &FHS(1, m);
        for (int i = 0; i < N; ++i) a[i] += f[i];
    }
    for (int i = 1; i <= N; ++i) {
        AKON(i, N + 2) -= FHS(i, N + 1) * XC;
        AKON(i, N + 3) -= FHS(i, N + 1) * YC;
    }
    for (int j = 1; j <= 3; ++j) AKON(N + 4, N + j) = -R(j);
    rt::write_direct_records(unit::XS10, 1, N + 3, &AKON(1, 1), sizeof(double) * kLd, sizeof(double) * kLd);
    work.ASSEMBLED = AKON;
}

// Loads the working system of the current flags from the equations of "xs10": a released node's equation
// becomes X(m) = 0 and its column is left out of every other node's equation.
void load_working_system(RunContext& ctx, int N) {
    auto& work = ctx.work.get<ContactWork>(WorkSlot::Contact);
    auto& AKON = ctx.contact.AKON;
    auto& ICON = work.ICON;
    auto& RELEASED = work.RELEASED;
    int nrel = 0;
    for (int m = 1; m <= N; ++m)
        if (ICON(m) == 0) RELEASED(++nrel) = m;
    for (int m = 1; m <= N + 3; ++m) {
        double* a = &AKON(1, m);  // a[k - 1] is entry k
        if (m <= N && ICON(m) == 0) {
            for (int k = 0; k < N + 4; ++k) a[k] = 0.0;
            a[m - 1] = 1.0;
            continue;
        }
        std::copy(&work.ASSEMBLED(1, m), &work.ASSEMBLED(1, m) + kLd, a);
        if (m <= N)
            for (int r = 1; r <= nrel; ++r) a[RELEASED(r) - 1] = 0.0;
    }
}

// ai[k] -= f * aj[k] for k = from..to-1, several entries at a time: each entry sees the same
// product and difference as one at a time (no fused multiply-add).
typedef double pair __attribute__((vector_size(16)));
typedef double quad __attribute__((vector_size(32)));

template <typename V, int W>
inline void row_update_by(double* __restrict ai, const double* __restrict aj, double f, int from, int to) {
    V ff;
    for (int l = 0; l < W; ++l) ff[l] = f;
    int k = from;
    for (; k + W <= to; k += W) {
        V a, b;
        __builtin_memcpy(&a, ai + k, sizeof a);
        __builtin_memcpy(&b, aj + k, sizeof b);
        a -= ff * b;
        __builtin_memcpy(ai + k, &a, sizeof a);
    }
    for (; k < to; ++k) ai[k] -= f * aj[k];
}

__attribute__((target("avx"))) void row_update_wide(double* ai, const double* aj, double f, int from, int to) {
    row_update_by<quad, 4>(ai, aj, f, from, to);
}

void row_update_narrow(double* ai, const double* aj, double f, int from, int to) {
    row_update_by<pair, 2>(ai, aj, f, from, to);
}

// The widest form this processor has, chosen once.
const auto row_update = __builtin_cpu_supports("avx") ? row_update_wide : row_update_narrow;

// Gaussian elimination with whole-equation swaps and back substitution into X. Equation m is
// the contiguous column m of AKON, so every row operation runs down memory.
void solve_working_system(RunContext& ctx, int IS, int p, int N) {
    auto& work = ctx.work.get<ContactWork>(WorkSlot::Contact);
    auto& AKON = ctx.contact.AKON;
    auto& X = work.X;
    auto& ICON = work.ICON;
    const int n = N + 3, nb = N + 4;
    // Entry k of equation m at eq(m)[k - 1].
    auto eq = [&AKON](int m) { return AKON.data() + std::size_t(m - 1) * kLd; };
    auto bad_pivot = [&](int j, double v) {
        int in_contact = 0;
        for (int m = 1; m <= N; ++m) in_contact += ICON(m) == 1;
        if (std::isfinite(v))
            fail(IS, p,
                 "zero pivot at unknown " + std::to_string(j) + " of " + std::to_string(n) +
                     (in_contact == 0
                          ? ": no node is in contact, so nothing fixes the slab's rigid-body motion"
                      : in_contact == N
                          ? ": the contact equations have no unique solution with all " + std::to_string(N) +
                                " nodes in contact (the moduli, thickness and lengths of the slab data file "
                                "give coefficients too far apart to be solved)"
                          : ": the contact equations have no unique solution (" +
                                std::to_string(in_contact) + (in_contact == 1 ? " node" : " nodes") +
                                " in contact; too few, or all in one line, leave the "
                                "slab's rigid-body motion free)"));
        fail(IS, p, "non-finite pivot at unknown " + std::to_string(j) +
                        ": the plate or half-space data hold a non-finite value");
    };
    // A slab's elimination is kept where a later call can use it again: with several slabs, or
    // from a slab's second contact solution on (the next load position).
    if (!work.elimination[IS - 1] && (ctx.run.NDES > 1 || work.calls[IS - 1] > 0))
        work.elimination[IS - 1] = std::make_unique<Elimination>();
    Elimination* kept = work.elimination[IS - 1].get();
    const std::size_t coef = sizeof(double) * std::size_t(n);
    bool same = kept && kept->valid && kept->n == n;
    for (int m = 1; same && m <= n; ++m) same = std::memcmp(eq(m), &kept->before(1, m), coef) == 0;
    if (same) {
        // The recorded steps on the right-hand side alone.
        double b[kLd];
        const Elimination& e = *kept;
        for (int m = 1; m <= n; ++m) b[m - 1] = eq(m)[nb - 1];
        for (int j = 1; j < n; ++j) {
            const int c = e.pivot(j);
            if (c != j) std::swap(b[j - 1], b[c - 1]);
            const double v = e.after(j, j);
            for (int i = j + 1; i <= n; ++i) {
                const double f = e.after(j, i) / v;
                if (std::fabs(f) < kSkipFactor) continue;
                b[i - 1] -= f * b[j - 1];
            }
        }
        for (int m = 1; m <= n; ++m) {
            std::memcpy(eq(m), &e.after(1, m), coef);
            eq(m)[nb - 1] = b[m - 1];
        }
    } else {
        if (kept) {
            kept->valid = false;
            for (int m = 1; m <= n; ++m) std::memcpy(&kept->before(1, m), eq(m), coef);
        }
        for (int j = 1; j < n; ++j) {
            const int c = contact_pivot(ctx, j, n);
            if (kept) kept->pivot(j) = c;
            double* __restrict aj = eq(j);
            if (c != j) {
                double* ac = eq(c);
                for (int k = j - 1; k < nb; ++k) std::swap(aj[k], ac[k]);
            }
            const double v = aj[j - 1];
            if (v == 0.0 || !std::isfinite(v)) bad_pivot(j, v);
            for (int i = j + 1; i <= n; ++i) {
                double* __restrict ai = eq(i);
                const double f = ai[j - 1] / v;
                if (!std::isfinite(f)) bad_pivot(j, f);
                if (std::fabs(f) < kSkipFactor) continue;
                row_update(ai, aj, f, j, nb);
            }
        }
        if (kept) {
            for (int m = 1; m <= n; ++m) std::memcpy(&kept->after(1, m), eq(m), coef);
            kept->n = n;
            kept->valid = true;
        }
    }
    const double last = eq(n)[n - 1];
    if (last == 0.0 || !std::isfinite(last)) bad_pivot(n, last);
    X(n) = eq(n)[nb - 1] / last;
    for (int i = n - 1; i >= 1; --i) {
        const double* ai = eq(i);
        double s = ai[nb - 1];
        for (int k = n; k > i; --k) s -= X(k) * ai[k - 1];
        X(i) = s / ai[i - 1];
    }
    for (int k = 1; k <= n; ++k)
        if (!std::isfinite(X(k)))
            fail(IS, p, "the solution is not finite at unknown " + std::to_string(k));
    // A released node's equation reads X(m) = 0; equation swaps can leave rounding noise there,
    // which must not reach the file as a (tiny) contact stress.
    for (int m = 1; m <= N; ++m)
        if (ICON(m) == 0) X(m) = 0.0;
}

void pack_flags(RunContext& ctx, int N, int slot) {
    auto& work = ctx.work.get<ContactWork>(WorkSlot::Contact);
    auto& ICON = work.ICON;
    auto& SEEN = work.SEEN;
    auto& SEEN_HASH = work.SEEN_HASH;
    std::uint64_t h = 1469598103934665603ull;
    for (int w = 1; w <= kFlagWords; ++w) SEEN(w, slot) = 0;
    for (int m = 1; m <= N; ++m)
        if (ICON(m) != 0) SEEN((m - 1) / 64 + 1, slot) |= std::uint64_t(1) << ((m - 1) % 64);
    for (int w = 1; w <= kFlagWords; ++w) h = (h ^ SEEN(w, slot)) * 1099511628211ull;
    SEEN_HASH(slot) = h;
}

// Earlier slot holding the same flags as slot, or 0.
int repeated_set(RunContext& ctx, int slot) {
    auto& work = ctx.work.get<ContactWork>(WorkSlot::Contact);
    auto& SEEN = work.SEEN;
    auto& SEEN_HASH = work.SEEN_HASH;
    for (int s = 1; s < slot; ++s) {
        if (SEEN_HASH(s) != SEEN_HASH(slot)) continue;
        bool same = true;
        for (int w = 1; w <= kFlagWords && same; ++w) same = SEEN(w, s) == SEEN(w, slot);
        if (same) return s;
    }
    return 0;
}

void output_step(RunContext& ctx, int IS, const ContactHooks& hooks, int p) {
    auto& work = ctx.work.get<ContactWork>(WorkSlot::Contact);
    SlabModel& slab = ctx.slab;
    RunSettings& run = ctx.run;
    auto& X = work.X;
    auto& WDES = work.WDES;
    auto& WPOD = work.WPOD;
    auto& ICON = work.ICON;
    const int N = slab.IUZ;
    if (hooks.before_output) hooks.before_output(X);
    if (slab.IPRINT > 0) {
        write_pairs(WPOD, WDES, N);
        rt::write_fmt(unit::REPORT, "(TR5,20I5)", rt::range(ICON.data(), N));
    }
    rt::write_direct(unit::CONTSOL, IS, X.data(), sizeof(X));
    if (slab.IPRINT != 0 && run.IAPX <= 0 && p == 0 && hooks.control_print) hooks.control_print(X);
}

}  // namespace

int contact_pivot(RunContext& ctx, int j, int n) {
    auto& AKON = ctx.contact.AKON;
    int cand = j;
    double mag = std::fabs(AKON(j, j));
    for (int i = j + 1; i <= n; ++i) {
        const double t = std::fabs(AKON(j, i));
        if (t >= kPivotGain * mag) {
            cand = i;
            mag = t;
        }
    }
    return cand;
}

int contact_flag(int ICON, double X, double WPOD, double WDES) {
    int flag = X <= kStayInContact ? 1 : 0;
    if (ICON == 0 && WPOD < (1.0 - 1.0e-12) * WDES) flag = 1;
    return flag;
}

void contact_solution(RunContext& ctx, int IS, const FArray<double, lim::MXUZ>& WN, const FArray<double, 3>& R,
                      const ContactHooks& hooks) {
    auto& work = ctx.work.get<ContactWork>(WorkSlot::Contact);
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    auto& FHS = work.FHS;
    auto& WREC = work.WREC;
    auto& EREC = work.EREC;
    auto& X = work.X;
    auto& WDES = work.WDES;
    auto& WPOD = work.WPOD;
    auto& ICON = work.ICON;
    const int N = slab.IUZ;
    const int K = hooks.nedge;
    rt::open(unit::XS10, "xs10", rt::Form::Unformatted, rt::Access::Direct, kScratchRecl);
    const double XC = slab.LX * 0.5, YC = slab.LY * 0.5;
    rt::write_fmt(unit::REPORT, "('1')");
    if (slab.IPRINT > 0)
        rt::write_fmt(unit::REPORT, "(/,/,/,TR6,'KONTAKT DESKY S PODLOZIM - INFORMATIVNI UDAJE',/,/,/)");
    for (int m = 1; m <= N; ++m) {
        slab.WT(m) = 0.0;
        if (slab.TCOEF >= kCurlingFrom)
            slab.WT(m) = WTEP(ctx, slab.TCOEF, slab.TGRAD, slab.XY(1, m), slab.XY(2, m));
    }

    assemble(ctx, IS, K, WN, R, XC, YC);

    for (int m = 1; m <= N; ++m) ICON(m) = run.IAPX == 0 ? 1 : slabs.ICS(IS, m);
    pack_flags(ctx, N, 1);
    X.fill(0.0);

    const int cap = contact_pass_cap(N);
    for (int p = 0;; ++p) {
        for (int k = 1; k <= K; ++k) joints.EW(IS, k, 1) = joints.EW(IS, k, 2) = 0.0;
        load_working_system(ctx, N);
        solve_working_system(ctx, IS, p, N);

        for (int m = 1; m <= N; ++m) {
            const double* f = &FHS(1, m);
            double s = 0.0;
            for (int i = 0; i < N; ++i) s += f[i] * X(i + 1);
            WPOD(m) = -(s + WN(m));
        }
        const double W0 = X(N + 1), PHIX = X(N + 2), PHIY = X(N + 3);
        for (int m = 1; m <= N; ++m)
            WDES(m) = (slab.XY(1, m) - XC) * PHIX + W0 + (slab.XY(2, m) - YC) * PHIY + slab.WT(m);

        // Superposition of the plate solutions: external load, contact stresses, joint forces.
        for (int r = 1; r <= N + 1 + K; ++r) {
            const double c = r == 1 ? 1.0 : r <= N + 1 ? X(r - 1) : edge_force(ctx, IS, r - N - 1);
            if (r <= N + 1) {
                for (int k = 1; k <= K; ++k) {
                    joints.EW(IS, k, 1) += c * EREC(1, k, r);
                    joints.EW(IS, k, 2) += c * EREC(2, k, r);
                }
            }
            const double* w = &WREC(1, r);
            for (int m = 1; m <= N; ++m) WDES(m) += c * w[m - 1];
        }
        for (int k = 1; k <= K; ++k)
            joints.WEDG(IS, joints.KSIDE(IS, k), joints.KPOS(IS, k)) = WDES(joints.NODEDG(IS, k));

        int changes = 0;
        for (int m = 1; m <= N; ++m) {
            const int flag = contact_flag(ICON(m), X(m), WPOD(m), WDES(m));
            if (flag != ICON(m)) {
                ICON(m) = flag;
                ++changes;
            }
        }
        if (p == 0 || changes == 0) output_step(ctx, IS, hooks, p);
        if (changes == 0) break;

        // The passes are a function of the flags alone: a repeated set would repeat forever.
        pack_flags(ctx, N, p + 2);
        if (const int s = repeated_set(ctx, p + 2))
            fail(IS, p,
                 "the contact flags repeat those " +
                     (s == 1 ? std::string("the call started with")
                             : "after pass " + std::to_string(s - 2)) +
                     ", so the release and restore passes would cycle");
        if (p + 1 >= cap)
            fail(IS, p, "the contact flags still change after " + rt::counted(cap, "pass", "passes"));
    }

    rt::close_delete(unit::XS10);
    for (int m = 1; m <= N; ++m) slabs.ICS(IS, m) = ICON(m);
    ++work.calls[IS - 1];
}

void load_resultant(RunContext& ctx, FArray<double, 3>& R) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    const double XC = slab.LX * 0.5, YC = slab.LY * 0.5;
    double f = 0.0, mx = 0.0, my = 0.0;
    auto add = [&](double F, double x, double y) {
        f += F;
        mx += (x - XC) * F;
        my += (y - YC) * F;
    };

    // Element pressures, each the force q * area at the element's centroid, exactly as the
    // node equations apply them (a uniform pressure's consistent load has that resultant).
    if (loads.IDRUH != 1) {
        const int ny = slab.NY;
        auto element = [&](int n1, int n2, int n3) {
            int e = 0;
            NUMB(ctx, n1, n2, n3, e);
            if (loads.IDRUH >= 1) {
                int maxv = 0;
                for (int i = 1; i <= lim::MXKR; ++i)
                    if (loads.LFLAG(e, i) > maxv) maxv = loads.LFLAG(e, i);
                if (maxv < 10) return;
            }
            const double x1 = slab.XY(1, n1), y1 = slab.XY(2, n1);
            const double x2 = slab.XY(1, n2), y2 = slab.XY(2, n2);
            const double x3 = slab.XY(1, n3), y3 = slab.XY(2, n3);
            const double xc = (x1 + x2 + x3) / 3.0, yc = (y1 + y2 + y3) / 3.0;
            const double q = LOAD(ctx, xc, yc, e);
            if (std::fabs(q) < 1.0e-8) return;
            const double area = 0.5 * std::fabs((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1));
            add(q * area, xc, yc);
        };
        for (int i = 1; i < slab.NX; ++i) {
            for (int j = 1; j < ny; ++j) {
                const CellTriangles t = cell_triangles(i, j, ny, slab.NX2, slab.NY2);
                element(t.t1[0], t.t1[1], t.t1[2]);
                element(t.t2[0], t.t2[1], t.t2[2]);
            }
        }
    }

    // Nodal loads, the centre node included: its share reaches the plate through the
    // support of the rigid-body motion there, which these equilibrium rows then balance.
    if (loads.IDRUH >= 1) {
        for (int k = 1; k <= slab.IUZ; ++k) {
            const double x = slab.XY(1, k), y = slab.XY(2, k);
            if (loads.INOD > 0) {
                add(loads.PN(1, k), x, y);
                mx += loads.PN(2, k);
                my += loads.PN(3, k);
            } else {
                add(loads.QUZ(k), x, y);
            }
        }
    }

    R(1) = f;
    R(2) = mx;
    R(3) = my;
}
