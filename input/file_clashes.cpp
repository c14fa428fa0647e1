#include "input/file_clashes.hpp"

#include <string>
#include <vector>

#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/file_identity.hpp"
#include "runtime/format.hpp"

namespace {

// What a file is to the run. Slabs may share a slab data file, a SLABFACT file or a SLABSOL
// file; files that are only read may be one file.
enum class Kind { Written, Input, SlabData, SlabFact, SlabSol };

struct RunFile {
    std::string name;  // without trailing blanks, as the file is opened
    std::string role;
    Kind kind;
    rt::FileIdentity id;
};

bool read_only(Kind k) { return k == Kind::Input || k == Kind::SlabData; }

bool may_share(const RunFile& a, const RunFile& b) {
    if (read_only(a.kind) && read_only(b.kind)) return true;
    return a.kind == b.kind && (a.kind == Kind::SlabFact || a.kind == Kind::SlabSol);
}

[[noreturn]] void reject_clash(const RunFile& a, const RunFile& b) {
    std::string what;
    if (a.name == b.name)
        what = "file name \"" + a.name + "\" is given to " + a.role + " and to " + b.role;
    else
        what = "file names \"" + a.name + "\" of " + a.role + " and \"" + b.name + "\" of " + b.role +
               " reach the same file";
    rt::bad_input("control file \"INPUTFILE\": " + what + "; one file would destroy the other");
}

}  // namespace

void check_file_clashes(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    std::vector<RunFile> files;
    auto add = [&files](const std::string& name, std::string role, Kind kind) {
        const std::string n = rt::trim_right(name);
        files.push_back({n, std::move(role), kind, rt::file_identity(n)});
    };
    const int ndes = run.NDES;
    for (int is = 1; is <= ndes; ++is) {
        add(slabs.fnfact(is), "the SLABFACT file of slab " + std::to_string(is), Kind::SlabFact);
        add(slabs.fnsol(is), "the SLABSOL file of slab " + std::to_string(is), Kind::SlabSol);
    }
    add(rt::trim_right(run.OUTNAME) + ".txt", "the report (OUTNAME + \".txt\")", Kind::Written);
    add(run.FN37, "the HSFLEX work file (FN37)", Kind::Written);
    add(run.FN40, "the SLABSAVE work file (FN40)", Kind::Written);
    add(run.FN50, "the CONTSOL work file (FN50)", Kind::Written);
    add(run.FN60, "the LOADSOL work file (FN60)", Kind::Written);
    add(run.FN70, "the ECHOPAGE work file (FN70)", Kind::Written);
    add("VYSTUP.DAT", "the joint-iteration log \"VYSTUP.DAT\"", Kind::Written);
    for (const char* scratch : {"xs10", "xs13", "xs15", "xs16", "xs17"})
        add(scratch, std::string("the scratch file \"") + scratch + "\"", Kind::Written);
    add("load.dat", "the load trace \"load.dat\"", Kind::Written);
    add("subg.dat", "the pressure-shape trace \"subg.dat\"", Kind::Written);
    add("fort.8", "the node-equation trace \"fort.8\"", Kind::Written);
    add("SPIN_S.DAT", "the dowel-force file \"SPIN_S.DAT\"", Kind::Written);
    add("INPUTFILE", "the control file \"INPUTFILE\"", Kind::Input);
    add("MURVELT.INI", "the settings file \"MURVELT.INI\"", Kind::Input);
    for (int is = 1; is <= ndes; ++is)
        add(slabs.fndata(is), "the slab data file of slab " + std::to_string(is), Kind::SlabData);

    for (std::size_t a = 0; a < files.size(); ++a)
        for (std::size_t b = a + 1; b < files.size(); ++b)
            if (!may_share(files[a], files[b]) && rt::same_file(files[a].id, files[b].id))
                reject_clash(files[a], files[b]);
}
