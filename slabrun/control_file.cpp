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

namespace {

[[noreturn]] void reject(const std::string& what) {
    rt::bad_input("control file \"" + rt::file_name(unit::CONTROL) + "\": " + what);
}

struct NamedFile {
    std::string name;  // without trailing blanks, as the file is opened
    std::string role;
};

// Names must not be blank, and no file the run writes may share its name with another file of
// the run: one would destroy the other.
void check_file_names(RunContext& ctx) {
    RunSettings& run = ctx.run;
    SlabTables& slabs = ctx.slabs;
    if (rt::trim_right(run.OUTNAME).empty())
        reject("OUTNAME is blank: the result directory needs a name (a blank one would put the result "
               "files at the root of the file system)");
    const std::vector<NamedFile> given = {
        {rt::trim_right(run.FN37), "the HSFLEX work file (FN37)"},
        {rt::trim_right(run.FN40), "the SLABSAVE work file (FN40)"},
        {rt::trim_right(run.FN50), "the CONTSOL work file (FN50)"},
        {rt::trim_right(run.FN60), "the LOADSOL work file (FN60)"},
        {rt::trim_right(run.FN70), "the ECHOPAGE work file (FN70)"},
        {rt::trim_right(slabs.fnfact(1)), "the SLABFACT file"},
        {rt::trim_right(slabs.fnsol(1)), "the SLABSOL file"},
    };
    for (const NamedFile& f : given)
        if (f.name.empty()) reject("the file name of " + f.role + " is blank");
    if (rt::trim_right(slabs.fndata(1)).empty()) reject("the file name of the slab data file is blank");

    std::vector<NamedFile> others = {
        {rt::trim_right(run.OUTNAME), "the result directory (OUTNAME)"},
        {rt::trim_right(slabs.fndata(1)), "the slab data file"},
        {"INPUTFILE.TXT", "the control file \"INPUTFILE.TXT\""},
        {"VEHICLE.TXT", "the vehicle file \"VEHICLE.TXT\""},
        {"ZAZNAM_BEHU.TXT", "the run log \"ZAZNAM_BEHU.TXT\""},
        {"xs10", "the scratch file \"xs10\""},
        {"xs13", "the scratch file \"xs13\""},
        {"xs15", "the scratch file \"xs15\""},
        {"xs16", "the scratch file \"xs16\""},
        {"xs17", "the scratch file \"xs17\""},
        {"load.dat", "the load trace \"load.dat\""},
        {"subg.dat", "the pressure-shape trace \"subg.dat\""},
        {"fort.8", "the node-equation trace \"fort.8\""},
    };
    // Names are compared by the file they reach: two spellings or a link of one file clash too.
    auto clash = [](const NamedFile& a, const NamedFile& b) {
        if (!rt::same_file(rt::file_identity(a.name), rt::file_identity(b.name))) return;
        if (a.name == b.name)
            reject("file name \"" + a.name + "\" is given to " + a.role + " and to " + b.role +
                   "; one file would destroy the other");
        reject("file names \"" + a.name + "\" of " + a.role + " and \"" + b.name + "\" of " + b.role +
               " reach the same file; one file would destroy the other");
    };
    for (std::size_t a = 0; a < given.size(); ++a) {
        for (std::size_t b = a + 1; b < given.size(); ++b) clash(given[a], given[b]);
        for (const NamedFile& o : others) clash(given[a], o);
    }
}

}  // namespace

void IDENT(RunContext& ctx) {
    RunSettings& run = ctx.run;
    SlabTables& slabs = ctx.slabs;
    VehiclePass& vehicle = ctx.vehicle;
    read_control_names(ctx);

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
    for (int p = 1; p <= vehicle.NPOL; ++p) rt::read_fmt(unit::CONTROL, "(2F10.0)", vehicle.POS(p, 1), vehicle.POS(p, 2));

    check_file_names(ctx);
}
