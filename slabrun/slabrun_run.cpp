/*
 * Runs slabrun: TORIM reads the vehicle and the control file, checks all input before creating the
 * result directory and files, then calls CONTACT_SOL once for each load position and writes the
 * stress table at the end. CONTACT_SOL works in three passes: slab input and the plate solution,
 * then the half-space and contact, then the result tables. The helpers share their buffers through
 * the SlabrunRunWork slot of the context. The direct-access work files are opened before the loop
 * and again at the start of each position, and closed at the end of each.
 */
#include "slabrun/slabrun_run.hpp"

#include <string>

#include "halfspace/slab_interaction.hpp"
#include "input/input_source.hpp"
#include "model/constant_tables.hpp"
#include "model/load_tables.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "runtime/clock.hpp"
#include "runtime/failure.hpp"
#include "runtime/file_identity.hpp"
#include "runtime/format.hpp"
#include "runtime/paths.hpp"
#include "runtime/units.hpp"
#include "slabrun/contact.hpp"
#include "slabrun/control_file.hpp"
#include "slabrun/half_space_records.hpp"
#include "slabrun/input_echo.hpp"
#include "model/unit_numbers.hpp"
#include "slabrun/result_tables.hpp"
#include "slabrun/run_files.hpp"
#include "slabrun/slab_data_file.hpp"
#include "slabrun/stress_table.hpp"
#include "slabrun/vehicle_file.hpp"
#include "store/kept_phases.hpp"
#include "store/restart_checks.hpp"
#include "store/slab_store.hpp"
#include "store/stored_contact.hpp"

namespace {

// Scale for column 20 of the element table. TORIM always takes it from the unscaled copy, so after
// three positions the column is still SQ2 times its start, not about 2.83 times.
constexpr double SQ2 = 1.4142135623730951;

// Work values of the main program, owned by the run context.
struct SlabrunRunWork {
    rt::FArray<double, 21, 21> AINV_START;  // the element table before any scaling
    // One plate-solution record of MXSOL doubles, carried from record IS of LOADSOL to record 1 of
    // SLABSOL.
    rt::FArray<double, lim::MXSOL> BUF;
    // The contact solution, read back from record IS of CONTSOL in pass 3 and handed to FORCE.
    rt::FArray<double, lim::MXEQC> PSOL;
    // Filled by KONTAK, then passed to NEIGHB and FORCE in pass 3; cleared before the contact
    // pass.
    rt::FArray<double, lim::MXUZ> WN;
    std::string result_dir;  // OUTNAME as a file name is opened
};

void log(const char* text) { rt::write_list(unit::RUNLOG, text); }

// The five scratch files are named by the run settings. CONTACT_SOL closes them at its end, so
// each position opens them again.
void open_work_files(RunContext& ctx) {
    RunSettings& run = ctx.run;
    rt::open(unit::HSFLEX, run.FN37, rt::Form::Unformatted, rt::Access::Direct, 1600000);
    rt::open(unit::SLABSAVE, run.FN40, rt::Form::Unformatted, rt::Access::Direct, unit::kSlabSaveRecl);
    rt::open(unit::CONTSOL, run.FN50, rt::Form::Unformatted, rt::Access::Direct, 3600);
    rt::open(unit::LOADSOL, run.FN60, rt::Form::Unformatted, rt::Access::Direct, unit::kSolutionRecl);
    rt::open(unit::ECHOPAGE, run.FN70, rt::Form::Unformatted, rt::Access::Direct, 60000);
}

// Unit 27 on the slab's plate-solution file with record 1 the external-load solution (record
// IS of LOADSOL).
void open_plate_solutions(RunContext& ctx, int is) {
    SlabTables& slabs = ctx.slabs;
    auto& BUF = ctx.work.get<SlabrunRunWork>(WorkSlot::SlabrunRun).BUF;
    rt::open(unit::SLABSOL, slabs.fnsol(is), rt::Form::Unformatted, rt::Access::Direct, unit::kSolutionRecl);
    // LOADSOL must already be open (open_work_files); record IS becomes record 1 of the freshly
    // opened SLABSOL.
    rt::read_direct(unit::LOADSOL, is, BUF.data(), sizeof(double) * lim::MXSOL);
    rt::write_direct(unit::SLABSOL, 1, BUF.data(), sizeof(double) * lim::MXSOL);
}

// The result directory (OUTNAME as a file name is opened): created
// without a shell; an existing directory is used as it is.
void make_result_directory(RunContext& ctx) {
    RunSettings& run = ctx.run;
    std::string& result_dir = ctx.work.get<SlabrunRunWork>(WorkSlot::SlabrunRun).result_dir;
    result_dir = rt::opened_name(run.OUTNAME);
    // Any failure here ends the run with an input error, before the run log or any result file
    // exists.
    if (!rt::make_directory(result_dir))
        rt::bad_input("control file \"INPUTFILE.TXT\": the result directory \"" + result_dir +
                      "\" (OUTNAME) can neither be created nor used");
}

void open_result_file(RunContext& ctx, int u, const char* name) {
    // Every result file lies inside the directory chosen by make_result_directory, so that must
    // run first.
    rt::open(u, rt::path_join(ctx.work.get<SlabrunRunWork>(WorkSlot::SlabrunRun).result_dir, name));
}

// The progress line of a phase: with the seconds since the position started on the console.
void position_progress(const char* text, int is, float t0) {
    // The elapsed time is measured from t0, the moment the position started, not from the start of
    // the run.
    rt::console(text, is, "  cas:", rt::seconds_since_midnight() - t0);
    rt::write_list(unit::RUNLOG, text, is);
}

// One slab, the first contact pass, no largest deflections, restart flags or relative division
// yet: what the run and every position start from.
void clear_run_state(RunContext& ctx) {
    // A single slab: STRESS_SORT writes one block for each of the NDES slabs.
    ctx.run.NDES = 1;
    ctx.run.IAPX = 0;
    ctx.slabs.WMAX.fill(0.0);
    ctx.slabs.WMAXP.fill(0.0);
    // With IREA(IS,1) at 0, INREAD distributes the position's circles; it skips that once the
    // plate counts as restored.
    ctx.slabs.IREA.fill(0);
    ctx.slab.RX.fill(0.0);
    ctx.slab.RY.fill(0.0);
}

}  // namespace

void CONTACT_SOL(RunContext& ctx, int IPOL) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    auto& work = ctx.work.get<SlabrunRunWork>(WorkSlot::SlabrunRun);
    auto& PSOL = work.PSOL;
    auto& WN = work.WN;
    // Start time for the progress lines of this position.
    const float t0 = rt::seconds_since_midnight();
    // Only written to the report.
    const double TST = 1.0e-6;
    clear_run_state(ctx);
    WN.fill(0.0);
    PSOL.fill(0.0);
    work.BUF.fill(0.0);
    // slabrun's single slab.
    const int IS = 1;

    // Pass 1: slab input with the position's circles and the plate solution.
    loads.QUZ.fill(0.0);
    // Load tables are cleared so that nothing from the previous position reaches INREAD.
    loads.LFLAG.fill(0);
    loads.PN.fill(0.0);
    loads.ELQ.fill(0.0);
    // The previous position closed these files, so they are opened again.
    open_work_files(ctx);
    rt::open(unit::SLABDATA, slabs.fndata(IS));
    rt::open(unit::SLABFACT, slabs.fnfact(IS), rt::Form::Unformatted, rt::Access::Sequential);
    rt::open(unit::SLABSOL, slabs.fnsol(IS), rt::Form::Unformatted, rt::Access::Direct, unit::kSolutionRecl);
    log("PRED INREAD");
    naming_slab_data_file(ctx, IS, [&ctx, IS, IPOL] { INREAD(ctx, IS, IPOL); });
    log("ZA INREAD");
    solve_or_restore_plate(ctx, IS, " and the wheels of \"VEHICLE.TXT\" at " + position_text(ctx, IPOL));
    INFO(ctx, IS);
    SAVDAT(ctx, IS, 0);
    // Marks the plate as done for this position; clear_run_state sets it back to 0 at the next
    // position.
    slabs.IREA(IS, 1) += 1;
    position_progress("ukoncena procedura DESKA,  pro IS =", IS, t0);
    rt::close(unit::SLABDATA);
    rt::close_delete(unit::TRACE);
    rt::close(unit::SLABFACT);
    rt::close(unit::SLABSOL);

    // Pass 2: half-space and contact.
    SAVDAT(ctx, IS, 1);
    take_or_compute_half_space(ctx, IS, [&ctx, IS] { POLPRS(ctx, IS); });
    position_progress("ukoncena procedura POLPR,  pro IS =", IS, t0);
    // SLABSOL was closed after pass 1; it is reopened here with the external-load solution as
    // record 1.
    open_plate_solutions(ctx, IS);
    // KONTAK starts from zero deflections.
    WN.fill(0.0);
    take_or_solve_contact(ctx, IS, [&] { KONTAK(ctx, IPOL, IS, WN); });
    position_progress("ukoncena procedura KONTAK,   IS =", IS, t0);
    rt::close(unit::SLABSOL);

    // Pass 3: results.
    open_plate_solutions(ctx, IS);
    SAVDAT(ctx, IS, 1);
    // These values are copied after SAVDAT and before NEIGHB and WRINFO run; the copies are what
    // FORCE receives.
    const double tcoef3 = slab.TCOEF, tgrad3 = slab.TGRAD;
    NEIGHB(ctx, IS, 1, WN);
    WRINFO(ctx, IS);
    rt::read_direct(unit::CONTSOL, IS, PSOL.data(), sizeof(double) * lim::MXEQC);
    FORCE(ctx, PSOL, tcoef3, tgrad3, WN, 1, IS, IPOL);
    rt::close(unit::SLABSOL);

    rt::write_fmt(unit::REPORT, "(/,TR6,'KOEFICIENT PRESNOSTI  TST =',D15.6)", TST);
    // Scratch units are deleted. The five work files are only closed, to be reopened by the next
    // position.
    for (int u : {unit::XS13, unit::XS15, unit::XS16, unit::XS17}) rt::close_delete(u);
    for (int u : {unit::HSFLEX, unit::SLABSAVE, unit::CONTSOL, unit::LOADSOL, unit::ECHOPAGE}) rt::close(u);
    // The result location is shown once, after the last position.
    if (IPOL == ctx.vehicle.NPOL) {
        rt::console();
        rt::write_fmt(rt::kConsole, "(TR6,'VYSTUPNI SOUBOR NAJDEME POD JMENEM:',A10)", run.OUTNAME);
        rt::console();
    }
}

void TORIM(RunContext& ctx) {
    VehiclePass& vehicle = ctx.vehicle;
    auto& AINV = ctx.element.AINV;
    auto& AINV_START = ctx.work.get<SlabrunRunWork>(WorkSlot::SlabrunRun).AINV_START;
    rt::open(unit::CONTROL, "INPUTFILE.TXT");
    // The wheel table must exist before check_run_input, which checks the positions against it.
    VEHICLE(ctx);

    clear_run_state(ctx);
    AINV = AINV_EXACT;
    // Unscaled copy kept so that each position scales column 20 from the same start.
    AINV_START = AINV;

    IDENT(ctx);
    // Every value and file name the run needs is checked before anything is opened for writing.
    check_run_input(ctx);

    // Created only after every check has passed, so bad input leaves nothing written.
    make_result_directory(ctx);
    rt::open(unit::RUNLOG, "ZAZNAM_BEHU.TXT");
    log("ZA SUBROUTINOU ident");
    ZAPIS(ctx);
    log("ZA SUBROUTINOU zapis");

    // Result files are opened once for the whole run; every position appends to them.
    for (const ResultFile& r : kResultFiles) open_result_file(ctx, r.unit, r.name);
    open_work_files(ctx);

    rt::write_list(unit::RUNLOG);
    log("INFORMATIVNI UDAJE O BEHU PROGRAMU :");
    rt::write_list(unit::RUNLOG);
    rt::console();
    rt::console("INFORMATIVNI UDAJE O BEHU PROGRAMU :");
    rt::console();

    for (int IPOL = 1; IPOL <= vehicle.NPOL; ++IPOL) {
        const char* fmt = "(A,I2,'/',I2)";
        rt::write_list(unit::RUNLOG);
        rt::write_fmt(unit::RUNLOG, fmt, " POLOHA ZATIZENI:  ", IPOL, vehicle.NPOL);
        rt::write_list(unit::RUNLOG);
        rt::console();
        rt::write_fmt(rt::kConsole, fmt, " POLOHA ZATIZENI:  ", IPOL, vehicle.NPOL);
        rt::console();
        // The element table carries the same scaling at every position.
        for (int i = 1; i <= 21; ++i) AINV(i, 20) = SQ2 * AINV_START(i, 20);
        // Each position runs the full one-slab solution on its own circles.
        CONTACT_SOL(ctx, IPOL);
    }

    // The stress store holds every position's values only after the loop, so the table is written
    // here.
    STRESS_SORT(ctx);
    log("KONEC RESENI");
    rt::close(unit::REPORT);
    // The report is kept, while the run log and the node tables are deleted.
    rt::close_delete(unit::RUNLOG);
    rt::close_delete(unit::NODETABLES);
}
