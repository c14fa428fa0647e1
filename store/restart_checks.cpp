#include "store/restart_checks.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "contact/contact.hpp"
#include "halfspace/half_space_records.hpp"
#include "input/input_source.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "plate/block_solver.hpp"
#include "plate/node_equations.hpp"
#include "plate/plate_driver.hpp"
#include "plate/stored_plate_files.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "store/kept_file_refusal.hpp"
#include "store/slab_difference.hpp"
#include "store/slab_store.hpp"

using rt::FArray;

namespace {

// Loads of the slab data file that a restart may take from the stored model: equal to rounding.
constexpr double kLoadTolerance = 1.0e-9;

std::string str(int v) { return std::to_string(v); }

std::string quoted(const std::string& name) { return quoted_name(name); }

[[noreturn]] void model_refused(RunContext& ctx, int is, const std::string& what) {
    refuse_kept_file(is, "the stored slab model in " + quoted(ctx.run.FN40) + " (record " + str(is) + ")",
                     "does not belong to the slab data file " + quoted(ctx.slabs.fndata(is)) + " or is damaged", what,
                     "solve the plate again (first restart flag 0)");
}

void same_int(RunContext& ctx, int is, const char* name, int stored, int read) {
    if (stored != read)
        model_refused(ctx, is, std::string(name) + " = " + str(stored) + " there, " + str(read) + " from the slab data file");
}

template <int N>
void within(RunContext& ctx, int is, const char* name, const FArray<int, N>& t, int count, int lo, int hi) {
    for (int k = 1; k <= count; ++k)
        if (t(k) < lo || t(k) > hi)
            model_refused(ctx, is, std::string(name) + "(" + str(k) + ") = " + str(t(k)) + ", must be " + str(lo) + " to " +
                                  str(hi));
}

void finite(RunContext& ctx, int is, const char* name, const double* v, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k]))
            model_refused(ctx, is,
                          std::string(name) + " holds " +
                              (std::isinf(v[k]) ? "an infinite value" : "a value that is not a number"));
}

}  // namespace

std::string not_finite_text(double v) { return std::isinf(v) ? "is infinite" : "is not a number"; }

void keep_model_as_read(RunContext& ctx, int is, ModelAsRead& m) {
    const long long records = rt::direct_record_count(unit::SLABSAVE);
    if (is > records) model_refused(ctx, is, records_held(records));
    naming_slab_data_file(ctx, is, [&ctx] { prepare_plate_quietly(ctx); });
    m.slab = ctx.slab;
    m.loads = ctx.loads;
}

namespace {

// Entry by entry, COUNT entries of table NAME as stored and as the slab data file gives it;
// INDEX(k) writes the subscripts of entry k (0-based).
template <typename Index>
void same_entries(RunContext& ctx, int is, const char* name, const int* stored, const int* read, int count,
                  Index index) {
    for (int k = 0; k < count; ++k)
        if (stored[k] != read[k])
            model_refused(ctx, is, std::string(name) + "(" + index(k) + ") = " + str(stored[k]) + " there, " +
                                       str(read[k]) + " for the mesh of the slab data file");
}

void same_list(RunContext& ctx, int is, const char* name, const int* stored, const int* read, int count) {
    same_entries(ctx, is, name, stored, read, count, [](int k) { return str(k + 1); });
}

}  // namespace

void check_restored_model(RunContext& ctx, int is, const ModelAsRead& read) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    const SlabModel& m = read.slab;
    // The grid, the dimensions, the division and the stiffness of the plate that the stored
    // solutions solve.
    const std::string plate = slab_difference(slab, m, kCompareGrid | kComparePlate);
    if (!plate.empty()) model_refused(ctx, is, plate);

    // Counts, offsets and indices: each must be what the slab data file gives, before any of them
    // sizes a loop or picks an entry (the counts first, so that the tables are compared as far as
    // the slab data file's counts reach).
    const int counts_stored[] = {slab.NN, slab.NX2, slab.NY2, slab.ISYM(1), slab.ISYM(2), slab.IUZ, slab.NNS,
                                 slab.NBAND(1), slab.NBAND(2), slab.NBAND(3), slab.NBAND(4), slab.NE, slab.M3,
                                 slab.NCLS};
    const int counts_read[] = {m.NN, m.NX2, m.NY2, m.ISYM(1), m.ISYM(2), m.IUZ, m.NNS, m.NBAND(1), m.NBAND(2),
                               m.NBAND(3), m.NBAND(4), m.NE, m.M3, m.NCLS};
    const char* const count_names[] = {"NN",       "NX2",      "NY2",      "ISYM(1)", "ISYM(2)", "IUZ", "NNS",
                                       "NBAND(1)", "NBAND(2)", "NBAND(3)", "NBAND(4)", "NE",     "M3",  "NCLS"};
    for (std::size_t k = 0; k < sizeof counts_read / sizeof counts_read[0]; ++k)
        same_int(ctx, is, count_names[k], counts_stored[k], counts_read[k]);
    same_list(ctx, is, "IEQ", slab.IEQ.data(), m.IEQ.data(), m.IUZ);
    for (int k = 1; k <= m.IUZ; ++k) {
        if (slab.XY(1, k) != m.XY(1, k) || slab.XY(2, k) != m.XY(2, k))
            model_refused(ctx, is,
                          "node " + str(k) + " lies at (" + rt::message_number(slab.XY(1, k)) + ", " +
                              rt::message_number(slab.XY(2, k)) + ") there, at (" + rt::message_number(m.XY(1, k)) +
                              ", " + rt::message_number(m.XY(2, k)) + ") in this mesh");
    }
    for (int k = 1; k <= m.IUZ; ++k) {
        const int t = slab.NTYPE(k);
        if (t != 0 && t != 4 && t != 6 && t != 10)
            model_refused(ctx, is, "NTYPE(" + str(k) + ") = " + str(t) + ", a node type must be 0, 4, 6 or 10");
    }
    // The free edges (IOKR) belong to the plate the stored solutions solve.
    const std::string edges = slab_difference(slab, m, kCompareFreeEdges);
    if (!edges.empty()) model_refused(ctx, is, edges);
    same_entries(ctx, is, "NTAB", slab.NTAB.data(), m.NTAB.data(), int(m.NTAB.size()),
                 [](int k) { return str(k % 6 + 1) + ", " + str(k / 6 + 1); });
    same_list(ctx, is, "KDIFF", slab.KDIFF.data(), m.KDIFF.data(), int(m.KDIFF.size()));
    same_list(ctx, is, "KEY", slab.KEY.data(), m.KEY.data(), m.NE);
    same_list(ctx, is, "KLASS", slab.KLASS.data(), m.KLASS.data(), m.NE);
    same_list(ctx, is, "KLS", slab.KLS.data(), m.KLS.data(), m.NCLS);
    // Star sizes are set again wherever a star is used; a stored one still stays within a star.
    within(ctx, is, "NSTAR", slab.NSTAR, m.IUZ, 0, lim::MXSTAR - 1);
    if (!load_count_fits(loads))
        model_refused(ctx, is, "NLOAD = " + str(loads.NLOAD) + ", must be 0 to " + str(most_loads(loads)));

    const double scalars[] = {loads.Q, loads.Q0, loads.X1, loads.Y1, loads.X2, loads.Y2};
    finite(ctx, is, "the rectangle load", scalars, sizeof scalars / sizeof scalars[0]);
    finite(ctx, is, "QUZ", loads.QUZ.data(), loads.QUZ.size());
    finite(ctx, is, "CIRC", loads.CIRC.data(), loads.CIRC.size());
    finite(ctx, is, "ELQ", loads.ELQ.data(), loads.ELQ.size());
    finite(ctx, is, "PN", loads.PN.data(), loads.PN.size());
}

namespace {

// The loads the plate and the equilibrium rows take from the load tables, bit for bit.
bool same_loads_bit_for_bit(const LoadTables& a, const LoadTables& b, int nodes) {
    if (a.IDRUH != b.IDRUH || a.INOD != b.INOD || a.NLOAD != b.NLOAD) return false;
    if (a.IDRUH <= 0)
        return a.Q == b.Q && a.Q0 == b.Q0 && a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
    for (int k = 1; k <= nodes; ++k) {
        if (a.QUZ(k) != b.QUZ(k)) return false;
        for (int d = 1; d <= 6; ++d)
            if (a.PN(d, k) != b.PN(d, k)) return false;
    }
    for (int i = 1; i <= a.NLOAD; ++i)
        if (a.CIRC(4, i) != b.CIRC(4, i)) return false;
    return std::equal(a.LFLAG.begin(), a.LFLAG.end(), b.LFLAG.begin());
}

// What the plate takes of the loads in ctx.loads: the external load column and the resultant.
struct PlateLoads {
    std::vector<double> column;
    FArray<double, 3> R;
};

PlateLoads plate_loads(RunContext& ctx) {
    PlateLoads p;
    p.column = external_load_column(ctx);
    load_resultant(ctx, p.R);
    return p;
}

std::string circle_text(const LoadTables& l, int i) {
    return "(x " + rt::message_number(l.CIRC(1, i)) + ", y " + rt::message_number(l.CIRC(2, i)) + ", radius " +
           rt::message_number(l.CIRC(3, i)) + ", intensity " + rt::message_number(l.CIRC(4, i)) + ")";
}

// Which load of the slab data file (READ) differs from the stored one (STORED), where the stored
// model keeps a value per load; "" where it does not tell.
std::string load_that_differs(const LoadTables& read, const LoadTables& stored) {
    if (read.IDRUH != stored.IDRUH)
        return "the load kind IDRUH is " + str(read.IDRUH) + " in the slab data file, " + str(stored.IDRUH) + " there";
    if (read.IDRUH <= 0) {
        const double a[6] = {read.Q, read.Q0, read.X1, read.Y1, read.X2, read.Y2};
        const double b[6] = {stored.Q, stored.Q0, stored.X1, stored.Y1, stored.X2, stored.Y2};
        const char* const names[6] = {"Q", "Q0", "X1", "Y1", "X2", "Y2"};
        for (int k = 0; k < 6; ++k)
            if (a[k] != b[k])
                return std::string("the rectangle load's ") + names[k] + " is " + rt::message_number(a[k]) +
                       " in the slab data file, " + rt::message_number(b[k]) + " there";
        return "";
    }
    if (read.IDRUH == 1) return "";
    const bool quads = read.IDRUH == 4;
    const char* const what = quads ? "quadrilateral" : "circle";
    auto text = [quads](const LoadTables& l, int i) {
        return quads ? "(intensity " + rt::message_number(l.CIRC(4, i)) + ")" : circle_text(l, i);
    };
    for (int i = 1; i <= std::min(read.NLOAD, stored.NLOAD); ++i) {
        const bool differs = quads ? read.CIRC(4, i) != stored.CIRC(4, i)
                                   : !std::equal(&read.CIRC(1, i), &read.CIRC(1, i) + 4, &stored.CIRC(1, i));
        if (differs)
            return std::string(what) + " " + str(i) + " is " + text(read, i) + " in the slab data file, " + text(stored, i) +
                   " there";
    }
    const std::string counts = "the slab data file has " + str(read.NLOAD) + " " + what +
                               (read.NLOAD == 1 ? "" : "s") + ", the stored model " + str(stored.NLOAD);
    if (read.NLOAD > stored.NLOAD)
        return counts + ": " + what + " " + str(stored.NLOAD + 1) + " " + text(read, stored.NLOAD + 1) +
               " is not there";
    if (read.NLOAD < stored.NLOAD)
        return counts + ": its " + what + " " + str(read.NLOAD + 1) + " " + text(stored, read.NLOAD + 1) +
               " is not in the slab data file";
    if (read.INOD != stored.INOD)
        return "the distribution switch INOD is " + str(read.INOD) + " in the slab data file, " + str(stored.INOD) +
               " there";
    return "";
}

}  // namespace

namespace {

// How the loads of the slab data file (M), distributed on this mesh, differ from those in
// ctx.loads (a stored model's, on the same mesh): "" where they agree to kLoadTolerance.
std::string loads_difference(RunContext& ctx, const ModelAsRead& m) {
    LoadTables& loads = ctx.loads;
    const SlabModel& slab = ctx.slab;
    if (same_loads_bit_for_bit(loads, m.loads, slab.IUZ)) return "";

    // As the plate takes them: the loads of the slab data file put in the stored ones' place.
    const PlateLoads stored = plate_loads(ctx);
    const auto kept = std::make_unique<LoadTables>(loads);
    loads = m.loads;
    const PlateLoads read = plate_loads(ctx);
    loads = *kept;

    // The largest difference of each kind of equation (w, w,x, ... w,yy), relative to the
    // largest load of that kind; the resultant's force and moments (over the half span) likewise.
    const std::size_t n = read.column.size();
    double most[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t e = 0; e < n; ++e)
        most[e % 6] = std::max({most[e % 6], std::fabs(read.column[e]), std::fabs(stored.column[e])});
    double worst = 0.0;
    std::size_t at_e = 0;
    for (std::size_t e = 0; e < n; ++e) {
        const double d = std::fabs(read.column[e] - stored.column[e]);
        const double r = d == 0.0 ? 0.0 : most[e % 6] > 0.0 ? d / most[e % 6] : HUGE_VAL;
        if (!(r <= worst)) {
            worst = r;
            at_e = e;
        }
    }
    const double span = 0.5 * std::max(slab.LX, slab.LY);
    const double force = std::max(std::fabs(read.R(1)), std::fabs(stored.R(1)));
    double resultant = 0.0;
    for (int c = 1; c <= 3; ++c) {
        const double d = std::fabs(read.R(c) - stored.R(c));
        const double size = c == 1 ? force : force * span;
        resultant = std::max(resultant, d == 0.0 ? 0.0 : size > 0.0 ? d / size : HUGE_VAL);
    }
    if (worst <= kLoadTolerance && resultant <= kLoadTolerance) return "";

    std::string which = load_that_differs(m.loads, loads);
    if (which.empty() && worst > kLoadTolerance)
        which = "the load on the plate's equation of " + unknown_text(int(at_e)) + " is " +
                rt::message_number(read.column[at_e]) + " from the slab data file, " +
                rt::message_number(stored.column[at_e]) + " from the stored model";
    // Nodal forces are kept per node as the slab data file gives them: the first that differs.
    for (int k = 1; which.empty() && m.loads.IDRUH == 1 && k <= slab.IUZ; ++k)
        if (m.loads.QUZ(k) != loads.QUZ(k))
            which = "the nodal force at node " + str(k) + " is " + rt::message_number(m.loads.QUZ(k)) +
                    " in the slab data file, " + rt::message_number(loads.QUZ(k)) + " there";
    if (which.empty())
        which = "their resultant is " + rt::message_number(read.R(1)) + " from the slab data file, " +
                rt::message_number(stored.R(1)) + " from the stored model";
    return which;
}

}  // namespace

void check_restored_loads(RunContext& ctx, int is, const ModelAsRead& m, const std::string& at) {
    const std::string which = loads_difference(ctx, m);
    if (which.empty()) return;
    refuse_kept_file(is, "the loads of the slab data file " + quoted(ctx.slabs.fndata(is)) + at + ",",
                     "as distributed on this mesh, differ from those of the stored slab model in " +
                         quoted(ctx.run.FN40) + " (record " + str(is) + ")",
                     which,
                     "a restart takes the stored loads with the stored plate solutions, so its results would "
                     "belong to those; the first restart flag 0 solves the plate with the loads of the slab data file");
}

namespace {

[[noreturn]] void contact_inputs_refused(RunContext& ctx, int is, const std::string& at, const std::string& what) {
    RunSettings& run = ctx.run;
    refuse_kept_file(is, "the contact solution in " + quoted(run.FN50) + " (record " + str(is) + ") that the third restart flag takes",
                     "was solved under the slab model stored with it in " + quoted(run.FN40) + " (record " + str(is) +
                         "), and the slab data file " + quoted(ctx.slabs.fndata(is)) + at +
                         (at.empty() ? " differs" : " differ") + " from that",
                     what, "the third restart flag 0 solves the contact with the values of the slab data file");
}

// With the third restart flag and the plate solved anew (DESKA): the slab data file just read
// against the stored model kept with the contact solution: the plate and curling before the
// solution, the free edges and the loads as the solution makes and distributes them after it, on
// the same mesh. Without that model nothing tells what the contact solution was solved under (a
// slab with joints is checked for tension alone), so the restart is refused. The working model
// stays the slab data file's.
void solve_under_stored_contact(RunContext& ctx, int is, const std::string& at) {
    const long long records = rt::direct_record_count(unit::SLABSAVE);
    if (records < is) {
        RunSettings& run = ctx.run;
        rt::bad_input("slab " + str(is) + ": the contact solution in " + quoted(run.FN50) + " (record " + str(is) +
                      ") that the third restart flag takes is checked against the slab model stored with it in " +
                      quoted(run.FN40) + " (record " + str(is) + "), and " + quoted(run.FN40) + " " +
                      records_held(records) + "; the third restart flag 0 solves the contact anew");
    }
    auto read = std::make_unique<ModelAsRead>();
    read->slab = ctx.slab;
    read->loads = ctx.loads;
    SAVDAT(ctx, is, 1);
    auto stored = std::make_unique<ModelAsRead>();
    stored->slab = ctx.slab;
    stored->loads = ctx.loads;
    ctx.slab = read->slab;
    ctx.loads = read->loads;
    const std::string what = slab_difference(stored->slab, ctx.slab, kCompareGrid | kComparePlate | kCompareCurling);
    if (!what.empty()) contact_inputs_refused(ctx, is, at, what);
    naming_slab_data_file(ctx, is, [&ctx, is] { DESKA(ctx, is); });
    // The free edges (IOKR) the contact solution was solved with, node by node.
    const std::string edges = slab_difference(stored->slab, ctx.slab, kCompareFreeEdges);
    if (!edges.empty()) contact_inputs_refused(ctx, is, at, edges);
    // A load count beyond the tables is the stored model's fault, which the contact check finds.
    if (!load_count_fits(stored->loads)) return;
    read->loads = ctx.loads;
    ctx.loads = stored->loads;
    const std::string loads = loads_difference(ctx, *read);
    ctx.loads = read->loads;
    if (!loads.empty()) contact_inputs_refused(ctx, is, at, "the loads differ: " + loads);
}

}  // namespace

void solve_or_restore_plate(RunContext& ctx, int IS, const std::string& at) {
    SlabModel& slab = ctx.slab;
    const bool stored_contact = ctx.slabs.IREA(IS, 3) != 0;
    if (ctx.slabs.IREA(IS, 1) == 0) {
        if (stored_contact) solve_under_stored_contact(ctx, IS, at);
        else naming_slab_data_file(ctx, IS, [&ctx, IS] { DESKA(ctx, IS); });
        return;
    }
    const double tcoef = slab.TCOEF, tgrad = slab.TGRAD;
    try {
        auto read = std::make_unique<ModelAsRead>();
        keep_model_as_read(ctx, IS, *read);
        SAVDAT(ctx, IS, 1);
        check_restored_model(ctx, IS, *read);
        check_restored_loads(ctx, IS, *read, at);
        check_plate_files(ctx, IS);
        // The model and loads agree; the temperature values that a restart takes from the slab
        // data file must be those the stored contact solution was solved under.
        if (stored_contact) {
            const std::string what = slab_difference(slab, read->slab, kCompareCurling);
            if (!what.empty()) contact_inputs_refused(ctx, IS, at, what);
        }
    } catch (const rt::Failure&) {
        // The class matrices were made for the check alone.
        rt::close_delete(unit::XS13);
        throw;
    }
    rt::close_delete(unit::XS13);
    slab.TCOEF = tcoef;
    slab.TGRAD = tgrad;
}
