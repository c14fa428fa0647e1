/*
 * Reads the control file into the run settings and slab tables, then checks what it read before
 * anything else uses it. IDENT reads the records in a fixed order, copies IJOINT and IJ2 into the
 * run, and calls check_control_file. That function checks the slab count, the dowel counts and
 * that each joint is described from both sides, and only then calls check_file_names.
 * check_file_names compares the names as text, after trailing blanks are dropped. Every failure
 * goes through reject, which puts the control file's name in front of the message.
 */
#include "input/control_file.hpp"

#include <string>
#include <vector>

#include "model/limits.hpp"
#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {


// The prefix uses the name of the file open on unit::CONTROL. Callers may treat the call as the
// last statement of a path, because it is declared noreturn.
[[noreturn]] void reject(const std::string& what) {
    rt::bad_input("control file \"" + rt::file_name(unit::CONTROL) + "\": " + what);
}

std::string str(int v) { return std::to_string(v); }

// Builds the table reference used in messages; for example at("NUMDOW", 2, 3) gives "NUMDOW(2,3)".
std::string at(const char* table, int is, int l) {
    return std::string(table) + "(" + str(is) + "," + str(l) + ")";
}

// A file of the run with the part it plays, for the messages.
struct NamedFile {
    std::string name;  // without trailing blanks, as the file is opened
    std::string role;
};

// The message gives the shared name once, followed by both roles, so the user can tell which two
// records to change.
void reject_clash(const NamedFile& a, const NamedFile& b) {
    reject("file name \"" + a.name + "\" is given to " + a.role + " and to " + b.role +
           "; one file would destroy the other");
}

// The name is trimmed before the test, so a name of ten blanks counts as blank.
void require_name(const std::string& name, const std::string& role) {
    if (rt::trim_right(name).empty()) reject("the file name of " + role + " is blank");
}

// No file that the run writes may share its name with another one or with an input file.
// Slabs may share a slab data file, a SLABFACT file or a SLABSOL file.
void check_file_names(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    const int ndes = run.NDES;
    // The report is named OUTNAME + ".txt", so a blank OUTNAME would leave only ".txt".
    if (rt::trim_right(run.OUTNAME).empty()) reject("OUTNAME is blank: the report needs a name");
    require_name(run.FN37, "the HSFLEX work file (FN37)");
    require_name(run.FN40, "the SLABSAVE work file (FN40)");
    require_name(run.FN50, "the CONTSOL work file (FN50)");
    require_name(run.FN60, "the LOADSOL work file (FN60)");
    require_name(run.FN70, "the ECHOPAGE work file (FN70)");
    for (int is = 1; is <= ndes; ++is) {
        require_name(slabs.fndata(is), "the slab data file of slab " + str(is));
        require_name(slabs.fnfact(is), "the SLABFACT file of slab " + str(is));
        require_name(slabs.fnsol(is), "the SLABSOL file of slab " + str(is));
    }

    // Files the run writes under names of its own: given once each.
    std::vector<NamedFile> written = {
        {rt::trim_right(run.OUTNAME) + ".txt", "the report (OUTNAME + \".txt\")"},
        {rt::trim_right(run.FN37), "the HSFLEX work file (FN37)"},
        {rt::trim_right(run.FN40), "the SLABSAVE work file (FN40)"},
        {rt::trim_right(run.FN50), "the CONTSOL work file (FN50)"},
        {rt::trim_right(run.FN60), "the LOADSOL work file (FN60)"},
        {rt::trim_right(run.FN70), "the ECHOPAGE work file (FN70)"},
    };
    // given is 6: only the names read from the control file sit at indices below it, and the fixed
    // names are appended after them.
    const std::size_t given = written.size();
    const NamedFile fixed[] = {
        {"VYSTUP.DAT", "the joint-iteration log \"VYSTUP.DAT\""},
        {"xs10", "the scratch file \"xs10\""},
        {"xs13", "the scratch file \"xs13\""},
        {"xs15", "the scratch file \"xs15\""},
        {"xs16", "the scratch file \"xs16\""},
        {"xs17", "the scratch file \"xs17\""},
        {"load.dat", "the load trace \"load.dat\""},
        {"subg.dat", "the pressure-shape trace \"subg.dat\""},
        {"fort.8", "the node-equation trace \"fort.8\""},
        {"SPIN_S.DAT", "the dowel-force file \"SPIN_S.DAT\""},
    };
    // The fixed names share the vector so that they are also compared with the input names below.
    written.insert(written.end(), std::begin(fixed), std::end(fixed));

    // "MURVELT.INI" is not listed: it is longer than a 10-character name field.
    std::vector<NamedFile> inputs = {{"INPUTFILE", "the control file \"INPUTFILE\""}};
    // Slab data files are only read, so they are never compared with one another and two slabs may
    // name the same one.
    for (int is = 1; is <= ndes; ++is)
        inputs.push_back({rt::trim_right(slabs.fndata(is)), "the slab data file of slab " + str(is)});

    // The fixed names differ among themselves; every pair with a given name is compared.
    for (std::size_t a = 0; a < given; ++a)
        for (std::size_t b = a + 1; b < written.size(); ++b)
            if (written[a].name == written[b].name) reject_clash(written[a], written[b]);
    // Every written name, fixed ones included, is compared with every input name; a slab data file
    // named "xs10", for example, is rejected.
    for (const NamedFile& w : written)
        for (const NamedFile& in : inputs)
            if (w.name == in.name) reject_clash(w, in);

    // Per-slab files: apart from everything above, and a factor file never a solution file.
    for (int is = 1; is <= ndes; ++is) {
        // own[0] is the slab's factor file and own[1] its solution file; their roles are reused in
        // the messages.
        const NamedFile own[2] = {
            {rt::trim_right(slabs.fnfact(is)), "the SLABFACT file of slab " + str(is)},
            {rt::trim_right(slabs.fnsol(is)), "the SLABSOL file of slab " + str(is)},
        };
        // Neither per-slab file is compared with the same kind of file of other slabs, which is
        // what lets slabs share one.
        for (const NamedFile& f : own) {
            for (const NamedFile& w : written)
                if (f.name == w.name) reject_clash(f, w);
            for (const NamedFile& in : inputs)
                if (f.name == in.name) reject_clash(f, in);
        }
        // js also takes the value is, so a slab whose SLABFACT and SLABSOL names are equal is
        // rejected, as is slab 1's factor file having the name of slab 2's solution file.
        for (int js = 1; js <= ndes; ++js) {
            if (own[0].name == rt::trim_right(slabs.fnsol(js)))
                reject_clash(own[0], {own[0].name, "the SLABSOL file of slab " + str(js)});
        }
    }
}

}  // namespace

// NDES is checked first because every later loop indexes the slab tables by it.
void check_control_file(RunContext& ctx, int IJOINT) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    const int ndes = run.NDES;
    if (ndes < 1 || ndes > lim::MXDES)
        reject("NDES = " + str(ndes) + ", the number of slabs must be 1 to " + str(lim::MXDES));
    if (IJOINT < 0)
        reject("IJOINT = " + str(IJOINT) + ", the joint model must be 0 (edge nodes) or above 0 (dowels)");

    // NUMDOW is read only when IJOINT > 0, so its range is tested only then.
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
            // A side with ITYPE 0 is not a joint: its NEIGH is neither used nor checked.
            if (slabs.ITYPE(is, l) == 0) continue;
            const int b = slabs.NEIGH(is, l);
            // b is checked before it is used as an index in ITYPE(b, lo) and NEIGH(b, lo) below.
            if (b < 1 || b > ndes)
                reject(at("NEIGH", is, l) + " = " + str(b) + " on a joint side (" + at("ITYPE", is, l) +
                       " = " + str(slabs.ITYPE(is, l)) + "), must name a slab 1 to NDES = " + str(ndes));
            if (b == is)
                reject(at("NEIGH", is, l) + " = " + str(b) + " joins slab " + str(is) + " to itself");
            // lo is the side of slab b that is compared with side l of this slab.
            const int lo = facing_side(l);
            if (slabs.ITYPE(b, lo) == 0 || slabs.NEIGH(b, lo) != is)
                reject("side " + str(l) + " of slab " + str(is) + " is a joint with slab " + str(b) +
                       ", but side " + str(lo) + " of slab " + str(b) + " is no joint with slab " + str(is) +
                       " (" + at("NEIGH", b, lo) + " = " + str(slabs.NEIGH(b, lo)) + ", " + at("ITYPE", b, lo) +
                       " = " + str(slabs.ITYPE(b, lo)) + "); a joint must be described from both sides");
            // For example, if NUMDOW(1,2) = 3 and the facing NUMDOW(2,4) = 2, the run is rejected
            // even though both lie within 0 to MXJP.
            if (IJOINT > 0 && slabs.NUMDOW(is, l) != slabs.NUMDOW(b, lo))
                reject(at("NUMDOW", is, l) + " = " + str(slabs.NUMDOW(is, l)) + " and " + at("NUMDOW", b, lo) +
                       " = " + str(slabs.NUMDOW(b, lo)) + " differ; both sides of a joint need the same dowel count");
        }
    }

    // File names are checked last, once NDES is known to bound the loops over the slab file
    // tables.
    check_file_names(ctx);
}

// The record order is six A10 names, NDES, then IJOINT and IJ2, then for each slab its origin,
// types, neighbours, side types, dowel counts when IJOINT > 0, and three file names. IJOINT and
// IJ2 are returned through the arguments and are also stored in the run.
void IDENT(RunContext& ctx, int& IJOINT, int& IJ2) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    rt::read_fmt(unit::CONTROL, "(A10)", run.OUTNAME);
    rt::read_fmt(unit::CONTROL, "(A10)", run.FN37);
    rt::read_fmt(unit::CONTROL, "(A10)", run.FN40);
    rt::read_fmt(unit::CONTROL, "(A10)", run.FN50);
    rt::read_fmt(unit::CONTROL, "(A10)", run.FN60);
    rt::read_fmt(unit::CONTROL, "(A10)", run.FN70);
    rt::read_fmt(unit::CONTROL, "(4I5)", run.NDES);
    rt::read_fmt(unit::CONTROL, "(4I5)", IJOINT, IJ2);

    // A slab count the tables cannot hold reads no slab records; the check reports it.
    const int nread = run.NDES >= 1 && run.NDES <= lim::MXDES ? run.NDES : 0;
    // Each slab takes five records, or six with dowels; a wrong IJOINT therefore shifts every
    // record after it.
    for (int is = 1; is <= nread; ++is) {
        rt::read_fmt(unit::CONTROL, "(2F10.0)", slabs.XY0(is, 1), slabs.XY0(is, 2));
        rt::read_fmt(unit::CONTROL, "(4I5)", slabs.IDTYP(is), slabs.IDTYP2(is));
        rt::read_fmt(unit::CONTROL, "(4I5)", slabs.NEIGH(is, 1), slabs.NEIGH(is, 2), slabs.NEIGH(is, 3), slabs.NEIGH(is, 4));
        rt::read_fmt(unit::CONTROL, "(4I5)", slabs.ITYPE(is, 1), slabs.ITYPE(is, 2), slabs.ITYPE(is, 3), slabs.ITYPE(is, 4));
        // With IJOINT 0 the dowel record is absent from the file, and NUMDOW is neither read nor
        // checked.
        if (IJOINT > 0)
            rt::read_fmt(unit::CONTROL, "(4I5)", slabs.NUMDOW(is, 1), slabs.NUMDOW(is, 2), slabs.NUMDOW(is, 3),
                         slabs.NUMDOW(is, 4));
        rt::read_fmt(unit::CONTROL, "(3A10)", slabs.fndata(is), slabs.fnfact(is), slabs.fnsol(is));
    }
    run.IJOINT = IJOINT;
    run.IJ2 = IJ2;

    // The check also runs when NDES was out of range and no slab records were read, so that case
    // is reported.
    check_control_file(ctx, IJOINT);
}
