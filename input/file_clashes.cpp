/*
 * Collects the names of every file a run opens and rejects any two that reach one file, unless
 * both are only read or both are the same kind of per-slab plate file. The general
 * check_file_clashes turns each name into the form in which it is opened, takes its file identity,
 * and tests every pair. The RunContext overload builds the list: per-slab factor and solution
 * files, the report, work, scratch, trace and joint files, then the inputs.
 */
#include "input/file_clashes.hpp"

#include <string>
#include <vector>

#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/file_identity.hpp"
#include "runtime/format.hpp"

namespace {

// Input and SlabData are the only kinds the run only reads.
bool read_only(RunFileKind k) { return k == RunFileKind::Input || k == RunFileKind::SlabData; }

// Two read-only files may be one file, and so may two SlabFact files or two SlabSol files. A
// SlabFact file and a SlabSol file, or any Written file paired with another file, may not.
bool may_share(const RunFileName& a, const RunFileName& b) {
    if (read_only(a.kind) && read_only(b.kind)) return true;
    return a.kind == b.kind && (a.kind == RunFileKind::SlabFact || a.kind == RunFileKind::SlabSol);
}

// When both names are spelled alike the message names one file; otherwise it shows both spellings
// that reach one file.
[[noreturn]] void reject_clash(const std::string& source, const RunFileName& a, const RunFileName& b) {
    std::string what;
    if (a.name == b.name)
        what = "file name \"" + a.name + "\" is given to " + a.role + " and to " + b.role;
    else
        what = "file names \"" + a.name + "\" of " + a.role + " and \"" + b.name + "\" of " + b.role +
               " reach the same file";
    rt::bad_input(source + ": " + what + "; one file would destroy the other");
}

}  // namespace

void check_file_clashes(const std::string& source, const std::vector<RunFileName>& files_in) {
    // The list is copied so that the names can be replaced by their opened form without touching
    // the caller's list.
    std::vector<RunFileName> files = files_in;
    std::vector<rt::FileIdentity> ids;
    for (RunFileName& f : files) {
        f.name = rt::opened_name(f.name);
        ids.push_back(rt::file_identity(f.name));
    }
    // Each unordered pair is tested once; an allowed pair is skipped before the identities are
    // compared.
    for (std::size_t a = 0; a < files.size(); ++a)
        for (std::size_t b = a + 1; b < files.size(); ++b)
            if (!may_share(files[a], files[b]) && rt::same_file(ids[a], ids[b]))
                reject_clash(source, files[a], files[b]);
}

void add_work_files(RunContext& ctx, std::vector<RunFileName>& files) {
    RunSettings& run = ctx.run;
    files.push_back({run.FN37, "the HSFLEX work file (FN37)", RunFileKind::Written});
    files.push_back({run.FN40, "the SLABSAVE work file (FN40)", RunFileKind::Written});
    files.push_back({run.FN50, "the CONTSOL work file (FN50)", RunFileKind::Written});
    files.push_back({run.FN60, "the LOADSOL work file (FN60)", RunFileKind::Written});
    files.push_back({run.FN70, "the ECHOPAGE work file (FN70)", RunFileKind::Written});
}

void add_scratch_and_trace_files(std::vector<RunFileName>& files) {
    for (const char* scratch : {"xs10", "xs13", "xs15", "xs16", "xs17"})
        files.push_back({scratch, std::string("the scratch file \"") + scratch + "\"", RunFileKind::Written});
    files.push_back({"load.dat", "the load trace \"load.dat\"", RunFileKind::Written});
    files.push_back({"subg.dat", "the pressure-shape trace \"subg.dat\"", RunFileKind::Written});
    files.push_back({"fort.8", "the node-equation trace \"fort.8\"", RunFileKind::Written});
}

void check_file_clashes(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    std::vector<RunFileName> files;
    const int ndes = run.NDES;
    for (int is = 1; is <= ndes; ++is) {
        files.push_back({slabs.fnfact(is), "the SLABFACT file of slab " + std::to_string(is), RunFileKind::SlabFact});
        files.push_back({slabs.fnsol(is), "the SLABSOL file of slab " + std::to_string(is), RunFileKind::SlabSol});
    }
    // The report is listed under the name OUTNAME + ".txt", trimmed as it is opened.
    files.push_back({rt::trim_right(run.OUTNAME) + ".txt", "the report (OUTNAME + \".txt\")", RunFileKind::Written});
    add_work_files(ctx, files);
    files.push_back({"VYSTUP.DAT", "the joint-iteration log \"VYSTUP.DAT\"", RunFileKind::Written});
    add_scratch_and_trace_files(files);
    files.push_back({"SPIN_S.DAT", "the dowel-force file \"SPIN_S.DAT\"", RunFileKind::Written});
    // The two fixed inputs are compared with written files only, since may_share lets any two
    // read-only files coincide.
    files.push_back({"INPUTFILE", "the control file \"INPUTFILE\"", RunFileKind::Input});
    files.push_back({"MURVELT.INI", "the settings file \"MURVELT.INI\"", RunFileKind::Input});
    for (int is = 1; is <= ndes; ++is)
        files.push_back({slabs.fndata(is), "the slab data file of slab " + std::to_string(is), RunFileKind::SlabData});
    check_file_clashes("control file \"INPUTFILE\"", files);
}
