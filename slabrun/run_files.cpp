/*
 * Collects every file name a slabrun run touches and gives them to the shared clash check. The
 * written names come first: the run log, the result directory and its five result files, the work
 * files, SLABFACT, SLABSOL and the scratch and trace files. The three inputs come last.
 */
#include "slabrun/run_files.hpp"

#include <string>
#include <vector>

#include "input/file_clashes.hpp"
#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/file_identity.hpp"
#include "runtime/format.hpp"
#include "runtime/paths.hpp"

const std::array<ResultFile, 5> kResultFiles = {{
    {unit::REPORT, "SOUHRN_VYSLEDKU.TXT", "the summary listing"},
    {unit::NODETABLES, "VYSLEDKY.TXT", "the node tables"},
    {unit::MOMENTMAX, "MOMENTY_MAX.TXT", "the extreme moments"},
    {unit::STRESSMAX, "STRESS_MAX.TXT", "the extreme stresses"},
    {unit::STRESSCYCLE, "STRESS_CYCLE.TXT", "the stress table"},
}};

void check_run_file_clashes(RunContext& ctx) {
    RunSettings& run = ctx.run;
    SlabTables& slabs = ctx.slabs;
    const std::string dir = rt::opened_name(run.OUTNAME);
    // Result files are joined to the result directory, so clashes are found by full path rather
    // than by bare name.
    std::vector<RunFileName> files = {
        {"ZAZNAM_BEHU.TXT", "the run log \"ZAZNAM_BEHU.TXT\"", RunFileKind::Written},
        {dir, "the result directory (OUTNAME)", RunFileKind::Written},
    };
    for (const ResultFile& r : kResultFiles)
        files.push_back({rt::path_join(dir, r.name), std::string(r.role) + " \"" + r.name + "\"", RunFileKind::Written});
    add_work_files(ctx, files);
    files.push_back({slabs.fnfact(1), "the SLABFACT file", RunFileKind::Written});
    files.push_back({slabs.fnsol(1), "the SLABSOL file", RunFileKind::Written});
    add_scratch_and_trace_files(files);
    files.push_back({"INPUTFILE.TXT", "the control file \"INPUTFILE.TXT\"", RunFileKind::Input});
    files.push_back({"VEHICLE.TXT", "the vehicle file \"VEHICLE.TXT\"", RunFileKind::Input});
    files.push_back({slabs.fndata(1), "the slab data file", RunFileKind::Input});
    // The label names the control file, since that is where a clashing name has to be changed.
    check_file_clashes("control file \"INPUTFILE.TXT\"", files);
}
