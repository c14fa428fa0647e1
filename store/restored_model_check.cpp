/*
 * Checks a stored slab model, restored from SLABSAVE into ctx.slab and ctx.loads, against the
 * model the slab data file gives. keep_model_as_read must capture that model in a ModelAsRead
 * before the stored record is read over the working model. check_restored_model then compares the
 * two. Every mismatch goes through model_refused, which ends the run through refuse_kept_file,
 * naming the stored record and the slab data file. Checks stop at the first difference, so each
 * message names one value.
 */
#include "store/restored_model_check.hpp"


#include <cmath>
#include <string>

#include "input/input_source.hpp"
#include "model/limits.hpp"
#include "model/load_tables.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "plate/plate_driver.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"
#include "store/kept_file_refusal.hpp"
#include "store/slab_difference.hpp"

using rt::FArray;

namespace {

std::string str(int v) { return std::to_string(v); }

using rt::quoted;

// The single refusal path of this file. It is noreturn, so the first failing check ends the run
// and no later check sees the rest of the record.
[[noreturn]] void model_refused(RunContext& ctx, int is, const std::string& what) {
    refuse_kept_file(is, "the stored slab model in " + quoted(ctx.run.FN40) + " (record " + str(is) + ")",
                     "does not belong to the slab data file " + quoted(ctx.slabs.fndata(is)) + " or is damaged", what,
                     "solve the plate again (first restart flag 0)");
}

// Compares one scalar, worded as "NN = 5 there, 6 from the slab data file", where "there" is the
// stored model.
void same_int(RunContext& ctx, int is, const char* name, int stored, int read) {
    if (stored != read)
        model_refused(ctx, is, std::string(name) + " = " + str(stored) + " there, " + str(read) + " from the slab data file");
}

// Entries 1 to COUNT of T must each lie within lo to hi inclusive. A COUNT of 0 checks nothing.
template <int N>
void within(RunContext& ctx, int is, const char* name, const FArray<int, N>& t, int count, int lo, int hi) {
    for (int k = 1; k <= count; ++k)
        if (t(k) < lo || t(k) > hi)
            model_refused(ctx, is, std::string(name) + "(" + str(k) + ") = " + str(t(k)) + ", must be " + str(lo) + " to " +
                                  str(hi));
}

// Refuses on the first of the N values that is infinite or NaN; std::isinf tells the two apart for
// the message.
void finite(RunContext& ctx, int is, const char* name, const double* v, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k]))
            model_refused(ctx, is,
                          std::string(name) + " holds " +
                              (std::isinf(v[k]) ? "an infinite value" : "a value that is not a number"));
}

}  // namespace

// Meant for a value already known not to be finite: anything that is not infinite is worded "is
// not a number".
std::string not_finite_text(double v) { return std::isinf(v) ? "is infinite" : "is not a number"; }

void keep_model_as_read(RunContext& ctx, int is, ModelAsRead& m) {
    const long long records = rt::direct_record_count(unit::SLABSAVE);
    // SLABSAVE must hold record IS. With 3 records and IS 4, the refusal reports that the file
    // holds 3 records; for an empty file it says the file may not have been there before this run.
    if (is > records) model_refused(ctx, is, records_held(records));
    // What the preparation leaves in ctx.slab and ctx.loads is copied into M right after, before
    // SAVDAT can overwrite the working model with the stored record.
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
    // Stops at the first differing entry. INDEX turns its 0-based position into the subscripts the
    // message shows.
    for (int k = 0; k < count; ++k)
        if (stored[k] != read[k])
            model_refused(ctx, is, std::string(name) + "(" + index(k) + ") = " + str(stored[k]) + " there, " +
                                       str(read[k]) + " for the mesh of the slab data file");
}

// For one-dimensional tables: 0-based entry k is shown as k + 1.
void same_list(RunContext& ctx, int is, const char* name, const int* stored, const int* read, int count) {
    same_entries(ctx, is, name, stored, read, count, [](int k) { return str(k + 1); });
}

}  // namespace

// Here ctx.slab and ctx.loads hold the restored record, and READ holds the slab data file's model.
// slab_difference takes the stored model first.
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
    // The counts are compared before any table below uses m's counts (IUZ, NE, NCLS) as its
    // length. Once equal, those lengths bound the stored tables too.
    for (std::size_t k = 0; k < sizeof counts_read / sizeof counts_read[0]; ++k)
        same_int(ctx, is, count_names[k], counts_stored[k], counts_read[k]);
    same_list(ctx, is, "IEQ", slab.IEQ.data(), m.IEQ.data(), m.IUZ);
    // Node coordinates must match exactly, with no tolerance.
    for (int k = 1; k <= m.IUZ; ++k) {
        if (slab.XY(1, k) != m.XY(1, k) || slab.XY(2, k) != m.XY(2, k))
            model_refused(ctx, is,
                          "node " + str(k) + " lies at (" + rt::message_number(slab.XY(1, k)) + ", " +
                              rt::message_number(slab.XY(2, k)) + ") there, at (" + rt::message_number(m.XY(1, k)) +
                              ", " + rt::message_number(m.XY(2, k)) + ") in this mesh");
    }
    // Each stored node type is range-checked here, before the free-edge comparison reads NTYPE.
    for (int k = 1; k <= m.IUZ; ++k) {
        const int t = slab.NTYPE(k);
        if (t != 0 && t != 4 && t != 6 && t != 10)
            model_refused(ctx, is, "NTYPE(" + str(k) + ") = " + str(t) + ", a node type must be 0, 4, 6 or 10");
    }
    // The free edges (IOKR) belong to the plate the stored solutions solve.
    const std::string edges = slab_difference(slab, m, kCompareFreeEdges);
    if (!edges.empty()) model_refused(ctx, is, edges);
    // NTAB is compared whole, six rows to a column: 0-based entry k shows as (k mod 6 + 1, k / 6 +
    // 1), so k 13 shows as (2, 3).
    same_entries(ctx, is, "NTAB", slab.NTAB.data(), m.NTAB.data(), int(m.NTAB.size()),
                 [](int k) { return str(k % 6 + 1) + ", " + str(k / 6 + 1); });
    same_list(ctx, is, "KDIFF", slab.KDIFF.data(), m.KDIFF.data(), int(m.KDIFF.size()));
    // KEY and KLASS run over NE entries and KLS over NCLS, all counts already checked equal above.
    same_list(ctx, is, "KEY", slab.KEY.data(), m.KEY.data(), m.NE);
    same_list(ctx, is, "KLASS", slab.KLASS.data(), m.KLASS.data(), m.NE);
    same_list(ctx, is, "KLS", slab.KLS.data(), m.KLS.data(), m.NCLS);
    // Star sizes are set again wherever a star is used; a stored one still stays within a star.
    within(ctx, is, "NSTAR", slab.NSTAR, m.IUZ, 0, lim::MXSTAR - 1);
    // The restored NLOAD must fit its tables: 0 to most_loads, which depends on whether IDRUH
    // selects quadrilaterals or circles.
    if (!load_count_fits(loads))
        model_refused(ctx, is, "NLOAD = " + str(loads.NLOAD) + ", must be 0 to " + str(most_loads(loads)));

    // Only the finiteness of the stored loads is checked here; whether they agree with the slab
    // data file is left to check_restored_loads.
    const double scalars[] = {loads.Q, loads.Q0, loads.X1, loads.Y1, loads.X2, loads.Y2};
    finite(ctx, is, "the rectangle load", scalars, sizeof scalars / sizeof scalars[0]);
    finite(ctx, is, "QUZ", loads.QUZ.data(), loads.QUZ.size());
    finite(ctx, is, "CIRC", loads.CIRC.data(), loads.CIRC.size());
    finite(ctx, is, "ELQ", loads.ELQ.data(), loads.ELQ.size());
    finite(ctx, is, "PN", loads.PN.data(), loads.PN.size());
}
