/*
 * Runs a whole slab-field analysis in a fixed order. start_up reads the settings and opens the
 * report and work files. set_up_slab reads each slab and either solves its plate or restores a
 * stored model. The joint forces are then numbered and each slab gets a first contact solution.
 * coupled_iterations alternates contact passes and joint steps while there is more than one slab,
 * and final_output writes every slab's tables. The steps share the run, slab, slabs, joints and
 * loads tables and the static BUF, PSOL and WN; slab holds one model at a time, so the later
 * per-slab steps restore it with SAVDAT(is, 1) before using it.
 */
#include "analysis/slabnet_run.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "analysis/block_solver.hpp"
#include "analysis/contact.hpp"
#include "analysis/control_file.hpp"
#include "analysis/edge_nodes.hpp"
#include "analysis/half_space_records.hpp"
#include "analysis/input_echo.hpp"
#include "analysis/load_tables.hpp"
#include "analysis/plate_triangle.hpp"
#include "analysis/result_tables.hpp"
#include "analysis/run_settings.hpp"
#include "analysis/settings_file.hpp"
#include "analysis/slab_data_file.hpp"
#include "analysis/slab_interaction.hpp"
#include "analysis/slab_model.hpp"
#include "analysis/slab_store.hpp"
#include "analysis/slab_tables.hpp"
#include "joints/dowel_deflections.hpp"
#include "joints/dowel_force_file.hpp"
#include "joints/dowel_forces.hpp"
#include "joints/dowel_placement.hpp"
#include "joints/joint_data.hpp"
#include "joints/joint_checks.hpp"
#include "joints/joint_mismatch.hpp"
#include "runtime/clock.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

// Generous bounds on the coupled loops: far beyond what a converging run needs, they only stop a
// run whose contact passes or joint steps would never settle.
constexpr int kMaxContactPasses = 200;
constexpr int kMaxJointSteps = 500;

// Large work values of the main program, in static storage.
FArray<double, 2650> BUF;
// One record of unit 50, a slab's contact solution (contact stresses, then W0, PHIX, PHIY), read
// whole.
FArray<double, 445> PSOL;
// Per-node subgrade deflection caused by the other slabs: NEIGHB fills it and KONTAK and FORCE
// take it. It is zero for a slab's first contact solution.
FArray<double, 441> WN;

float elapsed() { return rt::seconds_since_midnight() - run.T0; }

// Unit 27 on the slab's plate-solution file, with record 1 the slab's external-load solution
// (record IS of LOADSOL), so that the contact iteration and the result tables find it there.
void open_plate_solutions(int is) {
    rt::open(27, slabs.fnsol(is), rt::Form::Unformatted, rt::Access::Direct, 22000);
    // The whole 2650-double BUF is moved, so record 1 of unit 27 is replaced every time the slab's
    // file is opened here.
    rt::read_direct(60, is, BUF.data(), sizeof(double) * 2650);
    rt::write_direct(27, 1, BUF.data(), sizeof(double) * 2650);
}

// The grid of the slab model just restored must be the one the slab data file describes.
struct GridRead {
    // Taken from the data file just read, before SAVDAT(is, 1) replaces the working model with the
    // stored one.
    int NX, NY, INEROV;
    double LX, LY;
    FArray<double, 21> RX, RY;
};

GridRead grid_as_read() {
    GridRead g{slab.NX, slab.NY, slab.INEROV, slab.LX, slab.LY, slab.RX, slab.RY};
    return g;
}

// Counts and lengths must match exactly. RX and RY are compared only when INEROV is nonzero, and
// of INEROV itself only its zero-ness must agree. Example: file INEROV 0 against stored INEROV 2
// differs and stops the run with an input error.
void check_restored_grid(int is, const GridRead& g) {
    bool same = g.NX == slab.NX && g.NY == slab.NY && g.LX == slab.LX && g.LY == slab.LY &&
                (g.INEROV == 0) == (slab.INEROV == 0);
    if (same && g.INEROV != 0) {
        for (int i = 1; i <= g.NX; ++i) same = same && g.RX(i) == slab.RX(i);
        for (int j = 1; j <= g.NY; ++j) same = same && g.RY(j) == slab.RY(j);
    }
    if (!same)
        rt::bad_input("slab " + std::to_string(is) + ": the stored slab model in \"" + rt::trim_right(run.FN40) +
                      "\" does not belong to the slab data file \"" + rt::trim_right(slabs.fndata(is)) +
                      "\" (grid or dimensions differ); solve the plate again (first restart flag 0)");
}

// A slab whose first contact solution comes from an earlier run starts its next solution from the
// nodes that carried compression there.
void contact_flags_from_stored_solution(int is) {
    rt::read_direct(50, is, PSOL.data(), sizeof(double) * 445);
    // Only the first IUZ entries are stresses; a node counts as in contact at -1e-12 or below, the
    // same threshold the contact passes use.
    for (int m = 1; m <= slab.IUZ; ++m) slabs.ICS(is, m) = PSOL(m) <= -1.0e-12 ? 1 : 0;
}

void start_up() {
    run.T0 = rt::seconds_since_midnight();
    rt::open(5, "INPUTFILE");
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
    // AINV is reset from the exact table before scaling, so its column 20 carries the sqrt(2)
    // factor once per run.
    AINV = AINV_EXACT;
    scale_plate_table();

    run.IJOINT = 0;
    run.IJ2 = 0;
    // IDENT sets IJOINT (0 edge-node joints, otherwise dowels) and IJ2 before any work file is
    // opened.
    IDENT(run.IJOINT, run.IJ2);

    const std::string outtxt = rt::trim_right(run.OUTNAME) + ".txt";
    rt::open(4, outtxt);
    rt::open(37, run.FN37, rt::Form::Unformatted, rt::Access::Direct, 1600000);
    rt::open(40, run.FN40, rt::Form::Unformatted, rt::Access::Direct, 220000);
    rt::open(50, run.FN50, rt::Form::Unformatted, rt::Access::Direct, 3600);
    rt::open(60, run.FN60, rt::Form::Unformatted, rt::Access::Direct, 22000);
    rt::open(70, run.FN70, rt::Form::Unformatted, rt::Access::Direct, 18000);
    rt::open(77, "VYSTUP.DAT");

    ZAPIS();
    rt::console();
    rt::console("INFORMATIVNI UDAJE O BEHU PROGRAMU :");
    rt::console();

    // XINI lists the settings in a fixed order: 1 the convergence coefficient TST, 2 the tolerance
    // XTOL passed to the joint steps, 3 to 5 XRED1 to XRED3.
    READINI(run.XINI, joints.IDOW, joints.RDOW, joints.INERTRN, run.IRW);
    rt::console("FOR R_W");
    rt::console("INERTRN ...", joints.INERTRN(1), joints.INERTRN(2));
    run.TST = run.XINI(1);
    run.XTOL = run.XINI(2);
    run.XRED1 = run.XINI(3);
    run.XRED2 = run.XINI(4);
    run.XRED3 = run.XINI(5);
}

void set_up_slab(int is) {
    // Cleared per slab so one slab's loads never add to the next slab's.
    loads.QUZ.fill(0.0);
    loads.LFLAG.fill(0);
    loads.PN.fill(0.0);
    loads.ELQ.fill(0.0);
    if (is > 1) {
        // Scratch units left by the previous slab's set-up are deleted before this slab opens its
        // own files.
        rt::close_delete(13);
        rt::close_delete(15);
        rt::close_delete(16);
        rt::close_delete(17);
    }
    rt::open(3, slabs.fndata(is));
    rt::open(25, slabs.fnfact(is), rt::Form::Unformatted, rt::Access::Sequential);
    rt::open(27, slabs.fnsol(is), rt::Form::Unformatted, rt::Access::Direct, 22000);

    INREAD(is);
    rt::console("AFTER INREAD(IS), IS=", is);
    DEFEDGE(is);
    // Sides 1 and 2 get length LY, sides 3 and 4 LX; number_joint_forces pairs 1 with 2 and 3 with
    // 4 across a joint.
    joints.EDGLEN(is, 1) = slab.LY;
    joints.EDGLEN(is, 2) = slab.LY;
    joints.EDGLEN(is, 3) = slab.LX;
    joints.EDGLEN(is, 4) = slab.LX;
    if (run.IJOINT > 0) {
        // Numbered after the explicit layout, so that counts, numbers and positions agree.
        READNEDG(is, run.IJ2);
        if (joints.INERTRN(is) > 0) DETVOSDW(is, joints.IDOW, joints.RDOW);
        DOWEDGE(is);
    }
    // Kept because SAVDAT(is, 1) in the restore branch replaces the whole working model; the
    // curling values just read are put back after it.
    const double tgrad = slab.TGRAD, tcoef = slab.TCOEF;
    // IREA(is, 1) counts plate set-ups: 0 solves the plate now, anything else reuses the stored
    // model and plate solutions.
    if (slabs.IREA(is, 1) == 0) {
        DESKA(is);
    } else {
        const GridRead g = grid_as_read();
        SAVDAT(is, 1);
        check_restored_grid(is, g);
        slab.TGRAD = tgrad;
        slab.TCOEF = tcoef;
        const int n = joints.NEDGN(is);
        // Records NNS + 2 onward of unit 27 hold the plate solutions under each edge force. Entry
        // 6*node - 5 is w at a node, so an edge node at mesh node 10 reads entry 55. WEDGINFL(is,
        // i, k) is then the deflection at edge node k from force i.
        for (int i = 1; i <= n; ++i) {
            rt::read_direct(27, slab.NNS + 1 + i, BUF.data(), sizeof(double) * 2650);
            for (int k = 1; k <= n; ++k) joints.WEDGINFL(is, i, k) = BUF(6 * joints.NODEDG(is, k) - 5);
        }
        EDGEINF(is);
        rt::console("WEDGINFL(IS,1,1)=", joints.WEDGINFL(is, 1, 1));
    }
    INFO(is, run.IJOINT);
    // Stores the model as INFO left it, for every later SAVDAT(is, 1).
    SAVDAT(is, 0);
    slabs.IREA(is, 1) += 1;
    run.TCAS = elapsed();
    rt::console("ukoncena procedura DESKA,  pro IS =", is, "  cas:", run.TCAS);
    rt::close(3);
    rt::close(8);
    rt::close(25);
    rt::close(27);
}

// Every joint point carries one force variable, numbered from the lower-numbered slab.
void number_joint_forces() {
    int n = 0;
    for (int s = 1; s <= run.NDES; ++s) {
        for (int l = 1; l <= 4; ++l) {
            if (slabs.ITYPE(s, l) == 0) continue;
            const int b = slabs.NEIGH(s, l);
            // The lower-numbered slab of a pair allocates the points. Its neighbour copies the
            // offset from its own opposite side, which is already set because that slab came
            // earlier in the loop.
            if (b > s) {
                // Edge-node joints count the side's edge nodes, dowel joints its dowels.
                const int c = run.IJOINT == 0 ? joints.NEDGS(s, l) : slabs.NUMDOW(s, l);
                // Example: slab 1 side 2 with 5 points gets offset 0 and n becomes 5; slab 2 side
                // 1, joined to slab 1, then takes offset 0 too.
                joints.IOFF(s, l) = n;
                n += c;
            } else {
                // Opposite side: 1 and 2 swap, 3 and 4 swap (l = 3 gives 4).
                const int lo = l <= 2 ? 3 - l : 7 - l;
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

bool any_dowel_force() {
    const double* q = joints.QDOW.data();
    return std::any_of(q, q + joints.QDOW.size(), [](double v) { return v != 0.0; });
}

void first_contact_solutions() {
    for (int is = 1; is <= run.NDES; ++is) {
        SAVDAT(is, 1);
        // Half-space records are made only while IREA(is, 2) is 0; the flag becomes 1 either way.
        if (slabs.IREA(is, 2) == 0) POLPRS(is);
        slabs.IREA(is, 2) = 1;
        run.TCAS = elapsed();
        rt::console("ukoncena procedura POLPR,  pro IS =", is, "  cas:", run.TCAS);
        open_plate_solutions(is);
        WN.fill(0.0);
        if (slabs.IREA(is, 3) == 0) {
            // IAPX = 0 marks the first approximation for KONTAK; WN was cleared above, so no
            // neighbour deflection enters.
            run.IAPX = 0;
            KONTAK(is, run.IJOINT, WN);
        } else {
            // A contact solution kept from an earlier run gives the start flags instead of a new
            // solution.
            contact_flags_from_stored_solution(is);
        }
        slabs.IREA(is, 3) = 1;
        run.TCAS = elapsed();
        rt::console("ukoncena procedura KONTAK,   IS =", is, "  cas:", run.TCAS);
        rt::close(27);
    }
}

// The joint forces in place before the dowel-force file is read or written, for the result tables.
struct JointForces {
    FArray<double, 9, 4, 30> QOKRAJ, QDOW;
};

// Contact passes of all slabs under each other's subgrade deflections, then joint steps, until
// the joints agree. Returns an empty text when they agree (or a single step was asked for),
// otherwise why the joint forces are not converged.
std::string coupled_iterations() {
    FArray<double, 2> RES{};
    // Fall-backs counted by STYKDES; more than 10 ends the iteration as diverged.
    int INASILI = 0;
    int ISTYKAP = -1, IIAPX = 0, ISTYKDEL = 0;
    auto before = std::make_unique<JointForces>();
    for (;;) {
        ++ISTYKAP;
        run.IAPX = 0;
        int IZNOV = 0;
        // Every slab is solved again under its neighbours' current deflection, then all are
        // compared; the passes repeat until no slab's largest deflection moves by more than TST
        // relatively.
        do {
            ++run.IAPX;
            if (run.IAPX > kMaxContactPasses)
                rt::numerical_failure("the slabs' subgrade deflections did not settle in " +
                                      std::to_string(kMaxContactPasses) + " contact passes (joint step " +
                                      std::to_string(ISTYKAP) + ")");
            for (int is = 1; is <= run.NDES; ++is) {
                rt::open(25, slabs.fnfact(is), rt::Form::Unformatted, rt::Access::Sequential);
                open_plate_solutions(is);
                SAVDAT(is, 1);
                // Mode 0 fills WN for the contact solution; mode 1, below, runs only after every
                // slab is solved and feeds the WMAX test.
                NEIGHB(is, 0, WN);
                KONTAK(is, run.IJOINT, WN);
                rt::close(25);
                rt::close(27);
            }
            rt::console("PRIBLIZENI c.", run.IAPX);
            rt::write_list(4, "PRIBLIZENI c.", run.IAPX);
            IZNOV = 0;
            for (int is = 1; is <= run.NDES; ++is) {
                SAVDAT(is, 1);
                NEIGHB(is, 1, WN);
                run.TCAS = elapsed();
                rt::console("IDES,WMAX,IWMAX ...", is, slabs.WMAX(is), slabs.IWMAX(is), "  cas:", run.TCAS);
                rt::write_list(4, "IDES,WMAX,IWMAX ...", is, slabs.WMAX(is), slabs.IWMAX(is));
                // Example: TST 0.01, WMAXP 2.0 and WMAX 2.03 give 0.03 > 0.02, so this slab counts
                // and another pass follows.
                if (run.TST * slabs.WMAXP(is) < std::fabs(slabs.WMAXP(is) - slabs.WMAX(is))) ++IZNOV;
                rt::console("IS,WMAXP,WMAX,IZNOV ...", is, slabs.WMAXP(is), slabs.WMAX(is), IZNOV);
                rt::write_list(4, "IS,WMAXP,WMAX,IZNOV ...", is, slabs.WMAXP(is), slabs.WMAX(is), IZNOV);
            }
            rt::console("after 400, iznov=", IZNOV);
        } while (IZNOV > 0);

        rt::console("for NEIGWEDG");
        NEIGWEDG(run.IJOINT, RES);
        rt::console("after NEIGWEDG, INASILI=", INASILI);
        // The count tested here is the one left by the previous step, and it is tested only after
        // a full round of contact passes.
        if (INASILI > 10)
            return "the joint iteration diverged: the fall-back was used " + std::to_string(INASILI) +
                   " times; after joint step " + std::to_string(ISTYKAP) + " " + mismatch_left(run.IJOINT, run.XTOL);
        rt::console("ISTYKAP,IIAPX ...", ISTYKAP, IIAPX);
        rt::write_list(4, "ISTYKAP,IIAPX ...", ISTYKAP, IIAPX);
        // Snapshot taken before STYKDES and TRQEDGE change QOKRAJ and QDOW.
        before->QOKRAJ = joints.QOKRAJ;
        before->QDOW = joints.QDOW;
        STYKDES(ISTYKAP, IIAPX, ISTYKDEL, run.IJOINT, RES, INASILI, run.XTOL);
        rt::console("for TRQEDGE");
        if (run.IJOINT > 0) {
            TRQEDGE();
            R_W_SPIN_SILY(1);
        }
        // The contact solutions were made with the forces before the step: the tables keep them.
        const bool bound = ISTYKDEL > 0 && ISTYKAP + 1 >= kMaxJointSteps;
        // IRW > 1 asks for a single joint step: the old forces are put back and the run ends as
        // settled.
        if (run.IRW > 1 || bound) {
            joints.QOKRAJ = before->QOKRAJ;
            joints.QDOW = before->QDOW;
            if (run.IRW > 1) return "";
            return "the joint forces did not settle in " + std::to_string(kMaxJointSteps) + " joint steps; " +
                   mismatch_left(run.IJOINT, run.XTOL);
        }
        rt::console("after TRQEDGE");
        rt::console("APROXIMACE STYKU c.", ISTYKAP);
        rt::console("ISTYKDEL=", ISTYKDEL);
        rt::write_list(4, "APROXIMACE STYKU c.", ISTYKAP);
        rt::write_list(4, "ISTYKDEL=", ISTYKDEL);
        // Ends when the step changed nothing and at most 10 fall-backs were used; otherwise
        // another round of contact passes follows.
        if (ISTYKDEL <= 0 && INASILI <= 10) return "";
    }
}

void final_output() {
    for (int is = 1; is <= run.NDES; ++is) {
        open_plate_solutions(is);
        SAVDAT(is, 1);
        // Taken right after the restore, before NEIGHB and WRINFO, and handed to FORCE.
        const double tcoef = slab.TCOEF, tgrad = slab.TGRAD;
        NEIGHB(is, 1, WN);
        WRINFO(is);
        rt::read_direct(50, is, PSOL.data(), sizeof(double) * 445);
        // IFIN = 1 writes the final form of the table, with the subgrade settlement from WN.
        FORCE(PSOL, tcoef, tgrad, WN, 1, is);
        rt::close(27);
    }
    rt::write_fmt(4, "(/,TR6,'KOEFICIENT PRESNOSTI  TST =',D15.6)", run.TST);
    // Scratch units of the last slab are deleted; the work files of units 37 to 70 are only
    // closed.
    rt::close_delete(13);
    rt::close_delete(15);
    rt::close_delete(16);
    rt::close_delete(17);
    for (int unit : {37, 40, 50, 60, 70}) rt::close(unit);
    rt::write_fmt(rt::kConsole, "(TR6,'VYSTUPNI SOUBOR NAJDEME POD JMENEM:',A10)", run.OUTNAME);
}

}  // namespace

// Every slab is set up before the joint forces are numbered, because the offsets read NEDGS and
// NUMDOW of all slabs. The forces must be in place before the first contact solutions.
void TORIM_2X1() {
    start_up();
    const int ndes = run.NDES;
    for (int is = 1; is <= ndes; ++is) set_up_slab(is);

    rt::console("NUMDOW(IS,.), IS=1,2 ...", slabs.NUMDOW(1, 2), slabs.NUMDOW(2, 1));
    rt::console("VOSDOW(IS,.), IS=1,2    ");
    for (int j = 1; j <= slabs.NUMDOW(1, 2); ++j)
        rt::console(std::string(22, ' '), joints.VOSDOW(1, 2, j), joints.VOSDOW(2, 1, j));
    number_joint_forces();
    check_joint_layout(run.IJOINT);
    if (run.IJOINT > 0) DEFL_1();
    // Forces kept from an earlier run, or given in the settings, act from the first contact
    // solution on, once every slab's dowels are numbered.
    if (run.IRW > 0)
        R_W_SPIN_SILY(0);
    else if (run.IJOINT > 0 && any_dowel_force())
        TRQEDGE();

    first_contact_solutions();
    std::string unsettled;
    // A single slab has no neighbours, so its first contact solution is final.
    if (run.NDES > 1) unsettled = coupled_iterations();
    final_output();
    // Tables of a run whose joints did not agree are written, but the run does not count as good.
    if (!unsettled.empty()) rt::numerical_failure(unsettled);
}
