/*
 * Reads the control file of a one-slab run and checks it. IDENT sets the single-slab layout, reads
 * the three slab file names, NPOL and the positions, and then calls check_file_names. That check
 * rejects blank names and a blank or root result directory before it looks for clashes. Every
 * rejection goes through reject and ends the run.
 */
#include "slabrun/control_file.hpp"

#include <string>
#include <vector>

#include "input/control_names.hpp"
#include "model/limits.hpp"
#include "model/unit_numbers.hpp"
#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/file_identity.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "slabrun/run_files.hpp"

namespace {

// Puts the control file's name in front of each message before it goes to rt::bad_input.
[[noreturn]] void reject(const std::string& what) {
    rt::bad_input("control file \"" + rt::file_name(unit::CONTROL) + "\": " + what);
}

struct NamedFile {
    std::string name;  // as the file is opened
    std::string role;
};

// Names must not be blank, and no file the run writes may be reached by another name of the
// run: one file would destroy the other.
void check_file_names(RunContext& ctx) {
    RunSettings& run = ctx.run;
    SlabTables& slabs = ctx.slabs;
    const std::string dir = rt::opened_name(run.OUTNAME);
    if (dir.empty())
        reject("OUTNAME is blank: the result directory needs a name (a blank one would put the result "
               "files at the root of the file system)");
    if (rt::same_file(rt::file_identity(dir), rt::file_identity("/")))
        reject("OUTNAME \"" + dir + "\" is the root of the file system: the result directory needs a folder of "
               "its own");
    // Only slab 1's factor and solution names are listed because IDENT fixes NDES at 1.
    const std::vector<NamedFile> given = {
        {rt::opened_name(run.FN37), "the HSFLEX work file (FN37)"},
        {rt::opened_name(run.FN40), "the SLABSAVE work file (FN40)"},
        {rt::opened_name(run.FN50), "the CONTSOL work file (FN50)"},
        {rt::opened_name(run.FN60), "the LOADSOL work file (FN60)"},
        {rt::opened_name(run.FN70), "the ECHOPAGE work file (FN70)"},
        {rt::opened_name(slabs.fnfact(1)), "the SLABFACT file"},
        {rt::opened_name(slabs.fnsol(1)), "the SLABSOL file"},
    };
    for (const NamedFile& f : given)
        if (f.name.empty()) reject("the file name of " + f.role + " is blank");
    if (rt::opened_name(slabs.fndata(1)).empty()) reject("the file name of the slab data file is blank");

    // The clash check runs after the blank checks, so it sees only non-empty names.
    check_run_file_clashes(ctx);
}

}  // namespace

void IDENT(RunContext& ctx) {
    RunSettings& run = ctx.run;
    SlabTables& slabs = ctx.slabs;
    VehiclePass& vehicle = ctx.vehicle;
    read_control_names(ctx);

    // The layout is set before any line is read: one slab with origin zero, slab 1 of type 1, no
    // neighbours and ITYPE zero.
    run.NDES = 1;
    slabs.XY0.fill(0.0);
    slabs.IDTYP.fill(0);
    slabs.IDTYP2.fill(0);
    slabs.IDTYP(1) = 1;
    slabs.IDTYP2(1) = 1;
    slabs.NEIGH.fill(0);
    slabs.ITYPE.fill(0);

    rt::read_fmt(unit::CONTROL, "(3A10)", slabs.fndata(1), slabs.fnfact(1), slabs.fnsol(1));
    rt::read_fmt(unit::CONTROL, "(4I5)", vehicle.NPOL);
    // The stress store holds MXPOL positions; a count it cannot hold reads no position line.
    if (vehicle.NPOL < 0 || vehicle.NPOL > lim::MXPOL)
        reject("NPOL = " + std::to_string(vehicle.NPOL) + ", the number of load positions must be 0 to " +
               std::to_string(lim::MXPOL) + " (the positions the stress store holds)");
    // Each position is one line holding x and y; with NPOL 0 no line is read.
    for (int p = 1; p <= vehicle.NPOL; ++p) rt::read_fmt(unit::CONTROL, "(2F10.0)", vehicle.POS(p, 1), vehicle.POS(p, 2));

    // Names are checked only after every line is read, because the clash check needs the slab's
    // three file names.
    check_file_names(ctx);
}
