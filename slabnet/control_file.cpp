/*
 * Reads the control file on unit::CONTROL and stops the run on values it cannot use. IDENT reads
 * the output and work-file names, the NDES line and the IJOINT, IJ2 line. It then reads one block
 * of records per slab, whose layout depends on IJOINT, and finally calls check_control_file. That
 * check validates slab and dowel counts, checks that joints are described from both sides, and
 * checks the file names. Failures end the run through reject (an input error naming the file) or
 * through rt::io_error and rt::end_of_text, and none of these returns.
 */
#include "slabnet/control_file.hpp"

#include <string>

#include "input/control_names.hpp"
#include "input/file_clashes.hpp"
#include "model/limits.hpp"
#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/file_identity.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"

namespace {

// The message names the file by the name unit::CONTROL is open on, so it must be called while that
// unit is open.
[[noreturn]] void reject(const std::string& what) {
    rt::bad_input("control file \"" + rt::file_name(unit::CONTROL) + "\": " + what);
}

using rt::str;

// Builds a table reference for messages, e.g. at("NEIGH", 2, 3) gives "NEIGH(2,3)".
std::string at(const char* table, int is, int l) {
    return std::string(table) + "(" + str(is) + "," + str(l) + ")";
}

// The lines of every slab in the joint model IJOINT, for the messages of an unreadable slab record.
std::string slab_lines(int ijoint) {
    return ijoint > 0 ? "with IJOINT = " + str(ijoint) +
                            " (dowels) every slab has 6 lines: origin XY0, type IDTYP, neighbours NEIGH, joint flags "
                            "ITYPE, dowel counts NUMDOW and file names"
                      : "with IJOINT = 0 (edge-node joints) every slab has 5 lines: origin XY0, type IDTYP, neighbours "
                        "NEIGH, joint flags ITYPE and file names, without dowel counts";
}

// Reads one record of slab IS; an unreadable field also names what the line was read as and the
// lines of a slab, so that a line missing or extra above it shows.
template <typename... A>
void read_slab_record(const char* what, int is, int ijoint, const char* fmt, A&&... a) {
    std::string why;
    // Ok returns. End never falls through, because rt::end_of_text does not return. Error leaves
    // the switch for the io_error below, with the reason held in why.
    switch (rt::read_fmt_status_targets(unit::CONTROL, fmt, rt::make_targets(a...), &why)) {
    case rt::ReadStatus::Ok:
        return;
    case rt::ReadStatus::End:
        rt::end_of_text(unit::CONTROL);
    case rt::ReadStatus::Error:
        break;
    }
    // lines_read gives the number of the line just read. The message pairs it with the record
    // expected and the whole slab layout, so a line missing or extra further up shows.
    rt::io_error(unit::CONTROL, why,
                 "line " + str(rt::lines_read(unit::CONTROL)) + " is read as the " + what + " of slab " + str(is) +
                     "; " + slab_lines(ijoint));
}

void require_name(const std::string& name, const std::string& role) {
    // A name that rt::opened_name turns into an empty string counts as blank.
    if (rt::opened_name(name).empty()) reject("the file name of " + role + " is blank");
}

// Every file of the run needs a name.
void check_file_names(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    const int ndes = run.NDES;
    if (rt::opened_name(run.OUTNAME).empty()) reject("OUTNAME is blank: the report needs a name");
    require_name(run.FN37, "the HSFLEX work file (FN37)");
    require_name(run.FN40, "the SLABSAVE work file (FN40)");
    require_name(run.FN50, "the CONTSOL work file (FN50)");
    require_name(run.FN60, "the LOADSOL work file (FN60)");
    require_name(run.FN70, "the ECHOPAGE work file (FN70)");
    // Runs only after check_control_file has bounded NDES, so every slab index here lies within
    // the tables.
    for (int is = 1; is <= ndes; ++is) {
        require_name(slabs.fndata(is), "the slab data file of slab " + str(is));
        require_name(slabs.fnfact(is), "the SLABFACT file of slab " + str(is));
        require_name(slabs.fnsol(is), "the SLABSOL file of slab " + str(is));
    }
}

}  // namespace

void check_control_file(RunContext& ctx, int IJOINT) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    const int ndes = run.NDES;
    // Checked first, because each later loop indexes the slab tables by slab number up to NDES.
    if (ndes < 1 || ndes > lim::MXDES)
        reject("NDES = " + str(ndes) + ", the number of slabs must be 1 to " + str(lim::MXDES));

    // NUMDOW is read only in the dowel model, so with IJOINT = 0 its values are not checked.
    if (IJOINT > 0) {
        for (int is = 1; is <= ndes; ++is)
            for (int l = 1; l <= lim::MXSID; ++l) {
                const int n = slabs.NUMDOW(is, l);
                if (n < 0 || n > lim::MXJP)
                    reject(at("NUMDOW", is, l) + " = " + str(n) + ", dowels per side must be 0 to " +
                           str(lim::MXJP));
            }
    }

    // Every joint is described from both sides: the facing side names this slab and is a joint.
    for (int is = 1; is <= ndes; ++is) {
        for (int l = 1; l <= lim::MXSID; ++l) {
            // A side with ITYPE 0 is no joint, and its NEIGH is not looked at.
            if (slabs.ITYPE(is, l) == 0) continue;
            const int b = slabs.NEIGH(is, l);
            // b is bounded before it indexes ITYPE and NEIGH of the neighbour below.
            if (b < 1 || b > ndes)
                reject(at("NEIGH", is, l) + " = " + str(b) + " on a joint side (" + at("ITYPE", is, l) +
                       " = " + str(slabs.ITYPE(is, l)) + "), must name a slab 1 to NDES = " + str(ndes));
            if (b == is)
                reject(at("NEIGH", is, l) + " = " + str(b) + " joins slab " + str(is) + " to itself");
            const int lo = facing_side(l);
            // Example: side l of slab 1 is a joint naming slab 2. If side facing_side(l) of slab 2
            // has ITYPE 0 or names slab 3, the run is rejected, even if slab 2 describes that
            // joint correctly elsewhere.
            if (slabs.ITYPE(b, lo) == 0 || slabs.NEIGH(b, lo) != is)
                reject("side " + str(l) + " of slab " + str(is) + " is a joint with slab " + str(b) +
                       ", but side " + str(lo) + " of slab " + str(b) + " is no joint with slab " + str(is) +
                       " (" + at("NEIGH", b, lo) + " = " + str(slabs.NEIGH(b, lo)) + ", " + at("ITYPE", b, lo) +
                       " = " + str(slabs.ITYPE(b, lo)) + "); a joint must be described from both sides");
        }
    }

    // Blank names are rejected before check_file_clashes runs.
    check_file_names(ctx);
    check_file_clashes(ctx);
}

void IDENT(RunContext& ctx, int& IJOINT, int& IJ2) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    read_control_names(ctx);
    // NDES is the first field of its line, and the other fields are not stored.
    rt::read_fmt(unit::CONTROL, "(4I5)", run.NDES);
    // IJOINT and IJ2 are the first two fields of the next line.
    rt::read_fmt(unit::CONTROL, "(4I5)", IJOINT, IJ2);
    // The joint model decides which records follow: a wrong one would misread every slab after it.
    if (IJOINT < 0)
        reject("IJOINT = " + str(IJOINT) + ", the joint model must be 0 (edge nodes) or above 0 (dowels)");

    // A slab count the tables cannot hold reads no slab records; the check reports it.
    const int nread = run.NDES >= 1 && run.NDES <= lim::MXDES ? run.NDES : 0;
    for (int is = 1; is <= nread; ++is) {
        read_slab_record("origin XY0", is, IJOINT, "(2F10.0)", slabs.XY0(is, 1), slabs.XY0(is, 2));
        read_slab_record("type IDTYP", is, IJOINT, "(4I5)", slabs.IDTYP(is), slabs.IDTYP2(is));
        read_slab_record("neighbours NEIGH", is, IJOINT, "(4I5)", slabs.NEIGH(is, 1), slabs.NEIGH(is, 2),
                         slabs.NEIGH(is, 3), slabs.NEIGH(is, 4));
        read_slab_record("joint flags ITYPE", is, IJOINT, "(4I5)", slabs.ITYPE(is, 1), slabs.ITYPE(is, 2),
                         slabs.ITYPE(is, 3), slabs.ITYPE(is, 4));
        // This line makes a slab six lines in the dowel model and five in the edge-node model, as
        // slab_lines says.
        if (IJOINT > 0)
            read_slab_record("dowel counts NUMDOW", is, IJOINT, "(4I5)", slabs.NUMDOW(is, 1), slabs.NUMDOW(is, 2),
                             slabs.NUMDOW(is, 3), slabs.NUMDOW(is, 4));
        // Read with rt::read_fmt rather than read_slab_record, so a failure here carries no
        // slab-layout hint.
        rt::read_fmt(unit::CONTROL, "(3A10)", slabs.fndata(is), slabs.fnfact(is), slabs.fnsol(is));
    }
    // Stored only after the slab records are read, and after IJOINT has been checked to be
    // non-negative.
    run.IJOINT = IJOINT;
    run.IJ2 = IJ2;

    // The control file is checked only after everything has been read.
    check_control_file(ctx, IJOINT);
}
