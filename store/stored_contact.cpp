#include "store/stored_contact.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "contact/contact.hpp"
#include "contact/curling.hpp"
#include "halfspace/slab_interaction.hpp"
#include "model/limits.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"
#include "store/kept_file_refusal.hpp"
#include "store/restart_checks.hpp"
#include "store/stored_half_space.hpp"
#include "store/slab_store.hpp"

using rt::FArray;

namespace {

// A converged contact solution balances the loads to the rounding of its elimination.
constexpr double kEquilibriumTolerance = 1.0e-6;
// A contact solution meets its conditions to the rounding of its elimination: honest ones miss
// them by at most 8.3E-14 of the size of the terms, the rigid-body values by 1.5E-15 (measured on
// the examples and on strongly graded 21 x 21 meshes, thin and thick slabs on soft and stiff
// subgrades). The bound leaves room for stored plate solutions that pass their own check (they
// may move a deflection by 5E-11); a corner stress, the least seen, passes only where it moves by
// less than 1E-7 of the largest stress.
constexpr double kConditionTolerance = 1.0e-9;
// In a field, a slab solved before the last one of the final pass misses them by what its
// followers' stresses changed in that pass, which the tolerance TST of the run that stored them
// bounds, not that of the restart (a restart may tighten or loosen TST). Honest fields solved at
// TST 1E-2 to 1E-4 miss by up to 3.6E-3 (three soft slabs on a 21 x 17 grid, E0 5, at TST 1E-2;
// 2.9E-3 on 11 x 9 grids, nine slabs on E0 2); the bound is four times that.
constexpr double kFieldMiss = 1.5e-2;

using rt::str;

using rt::quoted;

[[noreturn]] void contact_refused(RunContext& ctx, int is, const std::string& what) {
    refuse_kept_file(is, "the contact solution in " + quoted(ctx.run.FN50) + " (record " + str(is) + ")",
                     "does not belong to this slab or is damaged", what, "solve the contact again (third restart flag 0)");
}

bool without_joints(RunContext& ctx, int is) {
    for (int l = 1; l <= lim::MXSID; ++l)
        if (ctx.slabs.ITYPE(is, l) != 0) return false;
    return true;
}

// The stored contact solution of slab IS: there, finite and free of tension.
void read_stored_contact(RunContext& ctx, int is, FArray<double, lim::MXEQC>& X) {
    const int n = ctx.slab.IUZ;
    const long long records = rt::direct_record_count(unit::CONTSOL);
    if (is > records)
        contact_refused(ctx, is, records_held(records));
    rt::read_direct(unit::CONTSOL, is, X.data(), sizeof(double) * X.size());
    double xmax = 0.0;
    for (int k = 1; k <= n + 3; ++k) {
        if (!std::isfinite(X(k))) contact_refused(ctx, is, "value " + str(k) + " " + not_finite_text(X(k)));
        if (k <= n) xmax = std::max(xmax, std::fabs(X(k)));
    }
    // Compression is negative; a released node carries nothing.
    for (int k = 1; k <= n; ++k)
        if (X(k) > 1.0e-9 * xmax)
            contact_refused(ctx, is, "node " + str(k) + " carries the tensile stress " + rt::message_number(X(k)));
}

// The stresses X of a slab without joints against its loads: force and moments about the centre.
void check_equilibrium(RunContext& ctx, int is, const FArray<double, lim::MXEQC>& X) {
    SlabModel& slab = ctx.slab;
    const int n = slab.IUZ;
    FArray<double, lim::MXUZ> A, Mx, My;
    hat_integrals(ctx, A, Mx, My);
    FArray<double, 3> R;
    load_resultant(ctx, R);
    const double xc = slab.LX * 0.5, yc = slab.LY * 0.5;
    double s[3] = {0.0, 0.0, 0.0}, size = std::fabs(R(1));
    for (int i = 1; i <= n; ++i) {
        s[0] += X(i) * A(i);
        s[1] += X(i) * (Mx(i) - xc * A(i));
        s[2] += X(i) * (My(i) - yc * A(i));
        size += std::fabs(X(i) * A(i));
    }
    const double arm = std::max(slab.LX, slab.LY);
    const double tol[3] = {kEquilibriumTolerance * size, kEquilibriumTolerance * size * arm,
                           kEquilibriumTolerance * size * arm};
    const char* const what[3] = {"the contact stresses carry a force of ", "their moment about the centre in x is ",
                                 "their moment about the centre in y is "};
    for (int c = 0; c < 3; ++c)
        if (!(std::fabs(s[c] + R(c + 1)) <= tol[c]))
            contact_refused(ctx, is,
                            std::string(what[c]) + rt::message_number(-s[c]) + " where the loads give " +
                                rt::message_number(R(c + 1)) + " (relative tolerance " +
                                rt::message_number(kEquilibriumTolerance) + ")");
}

// How far a stored contact solution misses the conditions it was solved to, relative to the
// size of the terms that make up the deflections there: at the nodes in contact the slab's
// deflection (plate under its load and the stresses, curling, rigid-body motion) equals the
// settlement of the subgrade (the slab's own stresses through its half-space record, and the
// other slabs' through theirs, WN).
struct ConditionMiss {
    // The stresses: the largest miss once the rigid-body motion they give is taken, and its node
    // with the slab's deflection and the settlement there.
    double stresses = 0.0;
    int node = 0;
    double slab_w = 0.0, subgrade_w = 0.0;
    // The rigid-body values: the largest miss (W0; PHIX, PHIY times the half side), which (1 W0,
    // 2 PHIX, 3 PHIY), stored and given by the stresses.
    double rigid = 0.0;
    int which = 0;
    double stored = 0.0, given = 0.0;
    // The size of the terms the misses are relative to.
    double size = 0.0;
    double worst() const { return std::max(stresses, rigid); }
    // The worst miss as a deflection.
    double deflection() const { return worst() * size; }
};

ConditionMiss condition_miss(RunContext& ctx, int is, const FArray<double, lim::MXEQC>& X,
                             const FArray<double, lim::MXUZ>& WN) {
    SlabModel& slab = ctx.slab;
    const int n = slab.IUZ;
    const double xc = slab.LX * 0.5, yc = slab.LY * 0.5;

    // The settlement under the stresses, from the slab's own half-space record.
    std::vector<double> f(std::size_t(lim::MXUZ) * std::size_t(n));
    rt::read_direct(unit::HSFLEX, ctx.slabs.ISZAP(is, is, 1), f.data(), sizeof(double) * f.size());
    // Per node the settlement and the slab's deflection without the rigid-body motion, and the size
    // of the terms they sum, which sets the rounding they carry.
    std::vector<double> settle(std::size_t(n + 1)), deflect(std::size_t(n + 1), 0.0), terms(std::size_t(n + 1));
    for (int m = 1; m <= n; ++m) {
        const double* col = &f[std::size_t(m - 1) * lim::MXUZ];
        double s = 0.0, a = std::fabs(WN(m));
        for (int i = 1; i <= n; ++i) {
            s += col[i - 1] * X(i);
            a += std::fabs(col[i - 1] * X(i));
        }
        settle[std::size_t(m)] = -(s + WN(m));
        terms[std::size_t(m)] = a;
    }
    // The plate's deflection under its load and the stresses, and the curling.
    std::vector<double> rec(std::size_t(6 * n));
    for (int r = 1; r <= n + 1; ++r) {
        const double c = r == 1 ? 1.0 : X(r - 1);
        if (c == 0.0) continue;
        rt::read_direct_once_more(unit::SLABSOL, r, rec.data(), sizeof(double) * rec.size());
        for (int m = 1; m <= n; ++m) {
            const double t = c * rec[std::size_t(6 * m - 6)];
            deflect[std::size_t(m)] += t;
            terms[std::size_t(m)] += std::fabs(t);
        }
    }
    if (slab.TCOEF >= kCurlingFrom)
        for (int m = 1; m <= n; ++m) {
            const double t = WTEP(ctx, slab.TCOEF, slab.TGRAD, slab.XY(1, m), slab.XY(2, m));
            deflect[std::size_t(m)] += t;
            terms[std::size_t(m)] += std::fabs(t);
        }

    // The rigid-body motion the stresses give: the plane that makes up the difference at the nodes
    // in contact, by least squares (exactly, where they meet the conditions).
    double size = 0.0, g[3][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int m = 1; m <= n; ++m) {
        if (X(m) == 0.0) continue;
        size = std::max(size, terms[std::size_t(m)]);
        const double b[3] = {1.0, slab.XY(1, m) - xc, slab.XY(2, m) - yc};
        const double d = settle[std::size_t(m)] - deflect[std::size_t(m)];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) g[i][j] += b[i] * b[j];
            g[i][3] += b[i] * d;
        }
    }
    ConditionMiss miss;
    if (!(size > 0.0)) return miss;
    miss.size = size;
    double plane[3] = {X(n + 1), X(n + 2), X(n + 3)};
    bool solved = true;
    for (int j = 0; j < 3 && solved; ++j) {
        solved = std::fabs(g[j][j]) > 1.0e-12 * std::fabs(g[0][0]);
        for (int i = j + 1; i < 3 && solved; ++i) {
            const double q = g[i][j] / g[j][j];
            for (int k = j; k < 4; ++k) g[i][k] -= q * g[j][k];
        }
    }
    if (solved) {
        // Nodes in contact that leave the plane free keep the stored values.
        for (int i = 2; i >= 0; --i) {
            double s = g[i][3];
            for (int k = i + 1; k < 3; ++k) s -= g[i][k] * plane[k];
            plane[i] = s / g[i][i];
        }
    }
    for (int m = 1; m <= n; ++m) {
        if (X(m) == 0.0) continue;
        const double rigid = plane[0] + plane[1] * (slab.XY(1, m) - xc) + plane[2] * (slab.XY(2, m) - yc);
        const double w = deflect[std::size_t(m)] + rigid;
        const double r = std::fabs(w - settle[std::size_t(m)]) / size;
        if (!(r <= miss.stresses)) {
            miss.stresses = r;
            miss.node = m;
            miss.slab_w = w;
            miss.subgrade_w = settle[std::size_t(m)];
        }
    }
    const double arm[3] = {1.0, xc, yc};
    for (int c = 0; c < 3; ++c) {
        const double r = std::fabs(X(n + 1 + c) - plane[c]) * arm[c] / size;
        if (!(r <= miss.rigid)) {
            miss.rigid = r;
            miss.which = c + 1;
            miss.stored = X(n + 1 + c);
            miss.given = plane[c];
        }
    }
    return miss;
}

// What MISS says of slab IS's solution: the node where its deflection and the subgrade's
// settlement differ most, or the rigid-body value its stresses do not give; against TOLERANCE.
// NAMED: the slab is the one the message is about (otherwise it says which slab).
std::string miss_text(int is, const ConditionMiss& miss, double tolerance, bool named) {
    static const char* const kRigid[4] = {"", "rigid-body deflection W0", "rigid-body rotation PHIX",
                                          "rigid-body rotation PHIY"};
    const std::string of = named ? "" : " of slab " + str(is);
    const std::string bound = " of the size of their terms, more than the " + rt::message_number(tolerance) +
                              " that a stored solution may miss by)";
    if (miss.stresses > tolerance)
        return "at node " + str(miss.node) + of + ", in contact, the slab deflects by " +
               rt::message_number(miss.slab_w) + " under its stresses and the subgrade settles by " +
               rt::message_number(miss.subgrade_w) + " (a difference of " + rt::message_number(miss.stresses) + bound;
    return (named ? "its " : "the ") + std::string(kRigid[miss.which]) + of + " is " + rt::message_number(miss.stored) +
           " where its stresses give " + rt::message_number(miss.given) + " (a difference of " +
           rt::message_number(miss.rigid) + bound;
}

// Ends the run for the solution of slab IS that misses its conditions by more than TOLERANCE.
// In a run of one slab the conditions hold the stored stresses against the slab's own plate
// files and half-space record, each compared whole with this slab's before: the contact solution
// alone is named.
[[noreturn]] void conditions_refused(RunContext& ctx, int is, const ConditionMiss& miss, double tolerance) {
    contact_refused(ctx, is, miss_text(is, miss, tolerance, true));
}

}  // namespace

void check_stored_contact(RunContext& ctx, int is) {
    FArray<double, lim::MXEQC> X;
    read_stored_contact(ctx, is, X);
    // The joint forces under the stored solution are not known here, so only a slab without
    // joints is held to equilibrium with its own loads.
    if (!without_joints(ctx, is)) return;
    check_equilibrium(ctx, is, X);
    if (ctx.run.NDES != 1) return;
    FArray<double, lim::MXUZ> WN;
    WN.fill(0.0);
    const ConditionMiss miss = condition_miss(ctx, is, X, WN);
    if (miss.worst() > kConditionTolerance) conditions_refused(ctx, is, miss, kConditionTolerance);
}

bool field_contact_checked(RunContext& ctx) {
    if (ctx.run.NDES < 2) return false;
    for (int is = 1; is <= ctx.run.NDES; ++is)
        if (ctx.slabs.IREA(is, 3) == 0 || !without_joints(ctx, is)) return false;
    return true;
}

void check_field_contacts(RunContext& ctx, bool stored_half_space, const std::function<void(int IS)>& open_plate) {
    const int ndes = ctx.run.NDES;
    FArray<double, lim::MXEQC> X;
    FArray<double, lim::MXUZ> WN;
    std::vector<ConditionMiss> miss(std::size_t(ndes + 1));
    for (int is = 1; is <= ndes; ++is) {
        SAVDAT(ctx, is, 1);
        open_plate(is);
        rt::read_direct(unit::CONTSOL, is, X.data(), sizeof(double) * X.size());
        NEIGHB(ctx, is, 0, WN);
        miss[std::size_t(is)] = condition_miss(ctx, is, X, WN);
        rt::close(unit::SLABSOL);
    }
    // The last pass of the run that stored them solved the slabs in turn: the last slab under the
    // others' stored stresses, to rounding; every other slab under the stresses its followers
    // had one pass before.
    const double loose = kFieldMiss;
    auto tolerance = [&](int is) { return is == ndes ? kConditionTolerance : loose; };
    int refused = 0;
    for (int is = 1; is < ndes; ++is)
        if (miss[std::size_t(is)].worst() > loose &&
            (refused == 0 || miss[std::size_t(is)].worst() > miss[std::size_t(refused)].worst()))
            refused = is;
    if (refused == 0 && miss[std::size_t(ndes)].worst() > kConditionTolerance) refused = ndes;
    if (refused == 0) return;

    // Stresses of another slab reach the refused one through the half-space, but settle the
    // subgrade under their own slab more: a slab that misses by a smaller deflection than the
    // refused one cannot have made it miss. Those that miss by more are named too, the one that
    // misses most relative to its terms first.
    const ConditionMiss& r = miss[std::size_t(refused)];
    std::vector<int> named{refused};
    for (int is = 1; is <= ndes; ++is)
        if (is != refused && miss[std::size_t(is)].deflection() > r.deflection()) named.push_back(is);
    std::stable_sort(named.begin(), named.end(), [&](int a, int b) {
        return miss[std::size_t(a)].worst() > miss[std::size_t(b)].worst();
    });
    // The records of the other slabs towards the refused one, when kept from an earlier run: their
    // entries are checked at sampled places only.
    std::vector<int> records;
    if (stored_half_space)
        for (int k = 1; k <= ndes; ++k)
            if (k != refused) records.push_back(ctx.slabs.ISZAP(k, refused, 1));
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    std::string towards;
    for (const int rec : records) towards += (towards.empty() ? "" : ", ") + str(rec);
    RunSettings& run = ctx.run;
    std::string what;
    if (named.size() == 1) {
        what = "the contact solution in " + quoted(run.FN50) + " (record " + str(refused) + ")";
    } else {
        what = "the contact solution of slab " + str(named[0]) + " in " + quoted(run.FN50) + " (record " +
               str(named[0]) + ")";
        for (std::size_t k = 1; k < named.size(); ++k)
            what += " or that of slab " + str(named[k]) + " (record " + str(named[k]) + ")";
    }
    if (!towards.empty())
        what += ", or the half-space record" + std::string(records.size() > 1 ? "s " : " ") + towards + " in " +
                quoted(run.FN37) + " towards slab " + str(refused) + " (kept from an earlier run),";
    std::string others;
    for (std::size_t k = 0; k < named.size(); ++k) {
        const int is = named[k];
        if (is == refused) continue;
        const ConditionMiss& m = miss[std::size_t(is)];
        others += "; slab " + str(is) + " misses its own conditions by a deflection of " +
                  rt::message_number(m.deflection()) + " (" + rt::message_number(m.worst()) +
                  " of the size of its terms), more than slab " + str(refused) +
                  " does, and its stresses settle the subgrade under slab " + str(refused) + " too";
    }
    if (!others.empty()) others += ": the checks cannot tell which record is damaged";
    refuse_kept_file(named[0], what, "does not belong to this slab or is damaged",
                     miss_text(refused, r, tolerance(refused), named[0] == refused) + others,
                     towards.empty() ? "solve the contact again (third restart flag 0)"
                                     : "compute the half-space and solve the contact again (second and third restart "
                                       "flags 0)");
}
