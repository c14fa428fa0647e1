#include "slabnet/slabnet_run.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "model/unit_numbers.hpp"
#include "plate/block_solver.hpp"
#include "contact/contact.hpp"
#include "input/input_source.hpp"
#include "input/shared_plate_files.hpp"
#include "slabnet/control_file.hpp"
#include "slabnet/edge_nodes.hpp"
#include "halfspace/half_space_records.hpp"
#include "halfspace/record_sharing.hpp"
#include "report/input_echo.hpp"
#include "model/load_tables.hpp"
#include "mesh/plate_triangle.hpp"
#include "contact/result_tables.hpp"
#include "model/limits.hpp"
#include "model/run_settings.hpp"
#include "slabnet/settings_file.hpp"
#include "input/slab_data_file.hpp"
#include "halfspace/slab_interaction.hpp"
#include "model/slab_model.hpp"
#include "store/kept_phases.hpp"
#include "store/restart_checks.hpp"
#include "store/slab_store.hpp"
#include "store/stored_contact.hpp"
#include "model/slab_tables.hpp"
#include "joints/dowel_deflections.hpp"
#include "joints/dowel_force_file.hpp"
#include "joints/dowel_forces.hpp"
#include "joints/dowel_placement.hpp"
#include "model/joint_data.hpp"
#include "joints/joint_checks.hpp"
#include "joints/joint_mismatch.hpp"
#include "runtime/clock.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "slabnet/contact.hpp"
#include "slabnet/half_space_records.hpp"
#include "slabnet/input_echo.hpp"
#include "slabnet/result_tables.hpp"
#include "slabnet/slab_data_file.hpp"
#include "slabnet/slab_field_checks.hpp"

namespace {

// Generous bounds on the coupled loops: far beyond what a converging run needs, they only stop a
// run whose contact passes or joint steps would never settle.
constexpr int kMaxContactPasses = 200;
constexpr int kMaxJointSteps = 500;

// Work tables of this file, owned by the run context.
struct SlabnetRunWork {
    // Large work values of the main program, in static storage.
    FArray<double, lim::MXSOL> BUF;
    FArray<double, lim::MXEQC> PSOL;
    FArray<double, lim::MXUZ> WN;
};

float elapsed(RunContext& ctx) {
    RunSettings& run = ctx.run; return rt::seconds_since_midnight() - run.T0; }

// Unit 27 on the slab's plate-solution file, with record 1 the slab's external-load solution
// (record IS of LOADSOL), so that the contact iteration and the result tables find it there.
void open_plate_solutions(RunContext& ctx, int is) {
    auto& work = ctx.work.get<SlabnetRunWork>(WorkSlot::SlabnetRun);
    SlabTables& slabs = ctx.slabs;
    auto& BUF = work.BUF;
    rt::open(unit::SLABSOL, slabs.fnsol(is), rt::Form::Unformatted, rt::Access::Direct, unit::kSolutionRecl);
    rt::read_direct(unit::LOADSOL, is, BUF.data(), sizeof(double) * lim::MXSOL);
    rt::write_direct(unit::SLABSOL, 1, BUF.data(), sizeof(double) * lim::MXSOL);
}

// A slab whose first contact solution comes from an earlier run starts its next solution from the
// nodes that carried compression there.
void contact_flags_from_stored_solution(RunContext& ctx, int is) {
    auto& work = ctx.work.get<SlabnetRunWork>(WorkSlot::SlabnetRun);
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    auto& PSOL = work.PSOL;
    rt::read_direct(unit::CONTSOL, is, PSOL.data(), sizeof(double) * lim::MXEQC);
    for (int m = 1; m <= slab.IUZ; ++m) slabs.ICS(is, m) = PSOL(m) <= -1.0e-12 ? 1 : 0;
}

void start_up(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    auto& AINV = ctx.element.AINV;
    run.T0 = rt::seconds_since_midnight();
    rt::open(unit::CONTROL, "INPUTFILE");
    run.XINI.fill(0.0);
    joints.IDOW.fill(0);
    joints.RDOW.fill(0.0);
    joints.INERTRN.fill(0);
    run.NDES = 1;
    run.IAPX = 0;
    slabs.WMAX.fill(0.0);
    slabs.WMAXP.fill(0.0);
    slabs.IREA.fill(0);
    slab.RX.fill(0.0);
    slab.RY.fill(0.0);
    joints.IOFF.fill(0);
    joints.WEDG.fill(0.0);
    joints.QOKRAJ.fill(0.0);
    joints.QHIST.fill(0.0);
    joints.WDOW.fill(0.0);
    joints.QDOW.fill(0.0);
    AINV = AINV_EXACT;
    scale_plate_table(ctx);

    run.IJOINT = 0;
    run.IJ2 = 0;
    IDENT(ctx, run.IJOINT, run.IJ2);
    check_shared_plate_files(ctx);

    const std::string outtxt = rt::trim_right(run.OUTNAME) + ".txt";
    rt::open(unit::REPORT, outtxt);
    rt::open(unit::HSFLEX, run.FN37, rt::Form::Unformatted, rt::Access::Direct, 1600000);
    rt::open(unit::SLABSAVE, run.FN40, rt::Form::Unformatted, rt::Access::Direct, unit::kSlabSaveRecl);
    rt::open(unit::CONTSOL, run.FN50, rt::Form::Unformatted, rt::Access::Direct, 3600);
    rt::open(unit::LOADSOL, run.FN60, rt::Form::Unformatted, rt::Access::Direct, unit::kSolutionRecl);
    rt::open(unit::ECHOPAGE, run.FN70, rt::Form::Unformatted, rt::Access::Direct, ctx.limits.MXLINE * ECHO_WIDTH);
    rt::open(unit::VYSTUP, "VYSTUP.DAT");

    ZAPIS(ctx);
    rt::console();
    rt::console("INFORMATIVNI UDAJE O BEHU PROGRAMU :");
    rt::console();

    READINI(ctx, run.XINI, joints.IDOW, joints.RDOW, joints.INERTRN, run.IRW);
    // The forces are read once the dowels are placed, but a file that cannot give them ends the
    // run before any plate is solved.
    if (run.IRW > 0) check_dowel_force_file(ctx);
    rt::console("FOR R_W");
    rt::console("INERTRN ...", joints.INERTRN(1), joints.INERTRN(2));
    run.TST = run.XINI(1);
    run.XTOL = run.XINI(2);
    run.XRED1 = run.XINI(3);
    run.XRED2 = run.XINI(4);
    run.XRED3 = run.XINI(5);
}

void set_up_slab(RunContext& ctx, int is) {
    auto& work = ctx.work.get<SlabnetRunWork>(WorkSlot::SlabnetRun);
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    auto& BUF = work.BUF;
    loads.QUZ.fill(0.0);
    loads.LFLAG.fill(0);
    loads.PN.fill(0.0);
    loads.ELQ.fill(0.0);
    if (is > 1) {
        rt::close_delete(unit::XS13);
        rt::close_delete(unit::XS15);
        rt::close_delete(unit::XS16);
        rt::close_delete(unit::XS17);
    }
    rt::open(unit::SLABDATA, slabs.fndata(is));
    rt::open(unit::SLABFACT, slabs.fnfact(is), rt::Form::Unformatted, rt::Access::Sequential);
    rt::open(unit::SLABSOL, slabs.fnsol(is), rt::Form::Unformatted, rt::Access::Direct, unit::kSolutionRecl);

    naming_slab_data_file(ctx, is, [&ctx, is] { INREAD(ctx, is); });
    rt::console("AFTER INREAD(IS), IS=", is);
    DEFEDGE(ctx, is);
    joints.EDGLEN(is, 1) = slab.LY;
    joints.EDGLEN(is, 2) = slab.LY;
    joints.EDGLEN(is, 3) = slab.LX;
    joints.EDGLEN(is, 4) = slab.LX;
    if (run.IJOINT > 0) {
        // Numbered after the explicit layout, so that counts, numbers and positions agree.
        READNEDG(ctx, is, run.IJ2);
        if (joints.INERTRN(is) > 0) DETVOSDW(ctx, is, joints.IDOW, joints.RDOW);
        DOWEDGE(ctx, is);
    }
    solve_or_restore_plate(ctx, is);
    if (slabs.IREA(is, 1) != 0) {
        // The edge influence coefficients again, from the edge-node records of SLABSOL.
        const int n = joints.NEDGN(is);
        for (int i = 1; i <= n; ++i) {
            rt::read_direct(unit::SLABSOL, slab.NNS + 1 + i, BUF.data(), sizeof(double) * lim::MXSOL);
            for (int k = 1; k <= n; ++k) joints.WEDGINFL(is, i, k) = BUF(6 * joints.NODEDG(is, k) - 5);
        }
        EDGEINF(ctx, is);
        rt::console("WEDGINFL(IS,1,1)=", joints.WEDGINFL(is, 1, 1));
    }
    INFO(ctx, is, run.IJOINT);
    SAVDAT(ctx, is, 0);
    slabs.IREA(is, 1) += 1;
    run.TCAS = elapsed(ctx);
    rt::console("ukoncena procedura DESKA,  pro IS =", is, "  cas:", run.TCAS);
    rt::close(unit::SLABDATA);
    rt::close(unit::TRACE);
    rt::close(unit::SLABFACT);
    rt::close(unit::SLABSOL);
}

// Every joint point carries one force variable, numbered from the lower-numbered slab.
void number_joint_forces(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    int n = 0;
    for (int s = 1; s <= run.NDES; ++s) {
        for (int l = 1; l <= 4; ++l) {
            if (slabs.ITYPE(s, l) == 0) continue;
            const int b = slabs.NEIGH(s, l);
            if (b > s) {
                const int c = run.IJOINT == 0 ? joints.NEDGS(s, l) : slabs.NUMDOW(s, l);
                joints.IOFF(s, l) = n;
                n += c;
            } else {
                const int lo = facing_side(l);
                joints.IOFF(s, l) = joints.IOFF(b, lo);
            }
        }
    }
    joints.NTOTJ = n;
    if (n > lim::MXJ)
        rt::bad_input("\"INPUTFILE\": the joints have " + std::to_string(n) +
                      " joint points in all, more than the " + std::to_string(lim::MXJ) +
                      " the joint system holds");
}

// Whether any joint force acts on the slabs.
bool any_joint_force(const RunContext& ctx) {
    const FArray<double, lim::MXDES, lim::MXSID, lim::MXJP>& Q =
        ctx.run.IJOINT == 0 ? ctx.joints.QOKRAJ : ctx.joints.QDOW;
    return std::any_of(Q.data(), Q.data() + Q.size(), [](double v) { return v != 0.0; });
}

// The contact solution of slab IS (KONTAK). One that fails while joint forces act on the slab
// names them with the joint step that set them (joint step -1: the start forces).
void contact_solution_naming_joint_forces(RunContext& ctx, int is, const rt::FArray<double, lim::MXUZ>& WN,
                                          int joint_step) {
    const int IJOINT = ctx.run.IJOINT;
    try {
        KONTAK(ctx, is, IJOINT, WN);
    } catch (const rt::Failure& failure) {
        const std::string forces = failure.status() == rt::kExitNumerical ? forces_on_slab(ctx, IJOINT, is) : "";
        if (forces.empty()) throw;
        std::string set_by;
        if (joint_step >= 0)
            set_by = "the joint forces that joint step " + std::to_string(joint_step) + " set";
        else
            set_by = ctx.run.IRW > 0 ? "the start forces from \"SPIN_S.DAT\""
                                     : "the start forces of the dowel blocks in \"MURVELT.INI\"";
        std::string message = failure.cause() + "; slab " + std::to_string(is) + " carried " + set_by + ": " + forces +
                              "; no result table was written";
        if (joint_step >= 0) message += "; " + relaxation_hint(ctx);
        rt::numerical_failure(message);
    }
}

void first_contact_solutions(RunContext& ctx) {
    auto& work = ctx.work.get<SlabnetRunWork>(WorkSlot::SlabnetRun);
    RunSettings& run = ctx.run;
    auto& WN = work.WN;
    // A field's stored contact solutions depend on each other: checked once every record is there.
    const bool field = field_contact_checked(ctx);
    bool stored_half_space = false;
    for (int is = 1; is <= run.NDES; ++is) {
        SAVDAT(ctx, is, 1);
        if (take_or_compute_half_space(ctx, is, [&ctx, is] { POLPRS(ctx, is); })) stored_half_space = true;
        run.TCAS = elapsed(ctx);
        rt::console("ukoncena procedura POLPR,  pro IS =", is, "  cas:", run.TCAS);
        open_plate_solutions(ctx, is);
        WN.fill(0.0);
        take_or_solve_contact(
            ctx, is,
            [&] {
                run.IAPX = 0;
                contact_solution_naming_joint_forces(ctx, is, WN, -1);
            },
            [&ctx, is] { contact_flags_from_stored_solution(ctx, is); });
        run.TCAS = elapsed(ctx);
        rt::console("ukoncena procedura KONTAK,   IS =", is, "  cas:", run.TCAS);
        rt::close(unit::SLABSOL);
    }
    if (field) check_field_contacts(ctx, stored_half_space, [&ctx](int is) { open_plate_solutions(ctx, is); });
}

// The joint forces before a joint step, for result tables that must match their contact solutions.
struct JointForces {
    FArray<double, lim::MXDES, lim::MXSID, lim::MXJP> QOKRAJ, QDOW;
};

// Contact passes of all slabs under each other's subgrade deflections, then joint steps, until
// the joints agree. Returns an empty text when they agree (or a single step was asked for),
// otherwise why the joint forces are not converged.
// Reads and writes: slabs (contact state, WMAX), joints (all joint tables), run (IAPX).
std::string coupled_iterations(RunContext& ctx) {
    auto& work = ctx.work.get<SlabnetRunWork>(WorkSlot::SlabnetRun);
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    auto& WN = work.WN;
    FArray<double, 2> RES{};
    int INASILI = 0;
    int ISTYKAP = -1, IIAPX = 0, ISTYKDEL = 0;
    auto before = std::make_unique<JointForces>();
    for (;;) {
        ++ISTYKAP;
        run.IAPX = 0;
        int IZNOV = 0;
        do {
            ++run.IAPX;
            if (run.IAPX > kMaxContactPasses)
                rt::numerical_failure("the slabs' subgrade deflections did not settle in " +
                                      std::to_string(kMaxContactPasses) + " contact passes (joint step " +
                                      std::to_string(ISTYKAP) + "); no result table was written" +
                                      (ISTYKAP > 0 && any_joint_force(ctx) ? "; " + relaxation_hint(ctx) : ""));
            for (int is = 1; is <= run.NDES; ++is) {
                rt::open(unit::SLABFACT, slabs.fnfact(is), rt::Form::Unformatted, rt::Access::Sequential);
                open_plate_solutions(ctx, is);
                SAVDAT(ctx, is, 1);
                NEIGHB(ctx, is, 0, WN);
                contact_solution_naming_joint_forces(ctx, is, WN, ISTYKAP - 1);
                rt::close(unit::SLABFACT);
                rt::close(unit::SLABSOL);
            }
            rt::console("PRIBLIZENI c.", run.IAPX);
            rt::write_list(unit::REPORT, "PRIBLIZENI c.", run.IAPX);
            IZNOV = 0;
            for (int is = 1; is <= run.NDES; ++is) {
                SAVDAT(ctx, is, 1);
                NEIGHB(ctx, is, 1, WN);
                run.TCAS = elapsed(ctx);
                rt::console("IDES,WMAX,IWMAX ...", is, slabs.WMAX(is), slabs.IWMAX(is), "  cas:", run.TCAS);
                rt::write_list(unit::REPORT, "IDES,WMAX,IWMAX ...", is, slabs.WMAX(is), slabs.IWMAX(is));
                if (run.TST * slabs.WMAXP(is) < std::fabs(slabs.WMAXP(is) - slabs.WMAX(is))) ++IZNOV;
                rt::console("IS,WMAXP,WMAX,IZNOV ...", is, slabs.WMAXP(is), slabs.WMAX(is), IZNOV);
                rt::write_list(unit::REPORT, "IS,WMAXP,WMAX,IZNOV ...", is, slabs.WMAXP(is), slabs.WMAX(is), IZNOV);
            }
            rt::console("after 400, iznov=", IZNOV);
        } while (IZNOV > 0);

        rt::console("for NEIGWEDG");
        NEIGWEDG(ctx, run.IJOINT, RES);
        rt::console("after NEIGWEDG, INASILI=", INASILI);
        if (INASILI > 10)
            return "the joint iteration diverged: the fall-back was used " + std::to_string(INASILI) +
                   " times; after joint step " + std::to_string(ISTYKAP) + " " +
                   mismatch_left(ctx, run.IJOINT, run.XTOL) + "; " + relaxation_hint(ctx);
        rt::console("ISTYKAP,IIAPX ...", ISTYKAP, IIAPX);
        rt::write_list(unit::REPORT, "ISTYKAP,IIAPX ...", ISTYKAP, IIAPX);
        before->QOKRAJ = joints.QOKRAJ;
        before->QDOW = joints.QDOW;
        STYKDES(ctx, ISTYKAP, IIAPX, ISTYKDEL, run.IJOINT, RES, INASILI, run.XTOL);
        // The contact solutions were made with the forces before the step: at the bound on the
        // steps the tables keep them, and so does "SPIN_S.DAT", for a later run to start from.
        const bool bound = ISTYKDEL > 0 && ISTYKAP + 1 >= kMaxJointSteps;
        auto forces_before_step = [&] {
            joints.QOKRAJ = before->QOKRAJ;
            joints.QDOW = before->QDOW;
        };
        if (bound) forces_before_step();
        rt::console("for TRQEDGE");
        if (run.IJOINT > 0) {
            TRQEDGE(ctx);
            R_W_SPIN_SILY(ctx, 1);
        }
        if (bound)
            return "the joint forces did not settle in " + std::to_string(kMaxJointSteps) + " joint steps; " +
                   mismatch_left(ctx, run.IJOINT, run.XTOL) + "; " + relaxation_hint(ctx);
        if (run.IRW > 1) {
            forces_before_step();
            return "";
        }
        rt::console("after TRQEDGE");
        rt::console("APROXIMACE STYKU c.", ISTYKAP);
        rt::console("ISTYKDEL=", ISTYKDEL);
        rt::write_list(unit::REPORT, "APROXIMACE STYKU c.", ISTYKAP);
        rt::write_list(unit::REPORT, "ISTYKDEL=", ISTYKDEL);
        if (ISTYKDEL <= 0 && INASILI <= 10) return "";
    }
}

void final_output(RunContext& ctx) {
    auto& work = ctx.work.get<SlabnetRunWork>(WorkSlot::SlabnetRun);
    SlabModel& slab = ctx.slab;
    RunSettings& run = ctx.run;
    auto& PSOL = work.PSOL;
    auto& WN = work.WN;
    for (int is = 1; is <= run.NDES; ++is) {
        open_plate_solutions(ctx, is);
        SAVDAT(ctx, is, 1);
        const double tcoef = slab.TCOEF, tgrad = slab.TGRAD;
        NEIGHB(ctx, is, 1, WN);
        WRINFO(ctx, is);
        rt::read_direct(unit::CONTSOL, is, PSOL.data(), sizeof(double) * lim::MXEQC);
        FORCE(ctx, PSOL, tcoef, tgrad, WN, 1, is);
        rt::close(unit::SLABSOL);
    }
    rt::write_fmt(unit::REPORT, "(/,TR6,'KOEFICIENT PRESNOSTI  TST =',D15.6)", run.TST);
    rt::close_delete(unit::XS13);
    rt::close_delete(unit::XS15);
    rt::close_delete(unit::XS16);
    rt::close_delete(unit::XS17);
    for (int u : {unit::HSFLEX, unit::SLABSAVE, unit::CONTSOL, unit::LOADSOL, unit::ECHOPAGE}) rt::close(u);
    rt::write_fmt(rt::kConsole, "(TR6,'VYSTUPNI SOUBOR NAJDEME POD JMENEM:',A10)", run.OUTNAME);
}

}  // namespace

void TORIM_2X1(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    start_up(ctx);
    const int ndes = run.NDES;
    for (int is = 1; is <= ndes; ++is) set_up_slab(ctx, is);

    rt::console("NUMDOW(IS,.), IS=1,2 ...", slabs.NUMDOW(1, 2), slabs.NUMDOW(2, 1));
    rt::console("VOSDOW(IS,.), IS=1,2    ");
    for (int j = 1; j <= slabs.NUMDOW(1, 2); ++j)
        rt::console(std::string(22, ' '), joints.VOSDOW(1, 2, j), joints.VOSDOW(2, 1, j));
    check_slab_field(ctx);
    check_record_sharing(ctx);
    number_joint_forces(ctx);
    check_joint_layout(ctx, run.IJOINT);
    if (run.IJOINT > 0) DEFL_1(ctx);
    // Forces kept from an earlier run, or given in the settings, act from the first contact
    // solution on, once every slab's dowels are numbered.
    if (run.IRW > 0)
        R_W_SPIN_SILY(ctx, 0);
    else if (run.IJOINT > 0 && any_joint_force(ctx))
        TRQEDGE(ctx);

    first_contact_solutions(ctx);
    std::string unsettled;
    if (run.NDES > 1) unsettled = coupled_iterations(ctx);
    final_output(ctx);
    // Tables of a run whose joints did not agree are written, but the run does not count as good.
    if (!unsettled.empty()) rt::numerical_failure(unsettled);
}
