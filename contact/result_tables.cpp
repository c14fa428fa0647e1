/*
 * Builds one slab's result table from a contact solution. node_values fills ctx.contact.VNODE and
 * must run before write_node_row and extreme_moments. It adds rigid motion and curling, then plate
 * solution records read from SLABSOL, then turns the summed curvatures into moments.
 * extreme_moments then scans VNODE into ctx.contact.EXT, which write_extreme_moments prints.
 */
#include "contact/result_tables.hpp"

#include "contact/curling.hpp"
#include "contact/contact.hpp"
#include "model/limits.hpp"
#include "model/slab_model.hpp"
#include "model/joint_data.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

using rt::FArray;

namespace {

// Work tables of this file, owned by the run context.
struct ResultTablesWork {
    FArray<double, lim::MXSOL> PLATE;  // one plate solution record
};  // one plate solution record

}  // namespace

// A nonzero IFIN adds the W PODLOZI column that write_node_row fills with −WN.
void write_table_heading(int IS, int IFIN) {
    rt::write_fmt(unit::REPORT, "(/,/,/,TR6,'PRUHYBY, POOTOCENI, MOMENTY A KONTAKTNI NAPETI')");
    rt::write_fmt(unit::REPORT, "(TR6,'PRAVOUHLE DESKY c. ',I2,'  V KONTAKTU S PODLOZIM',/,/)", IS);
    if (IFIN == 0)
        rt::write_fmt(unit::REPORT,
                      "(TR1,'UZEL',TR5,'X',TR6,'Y',TR9,'W',TR11,'DW/DX',TR9,'DW/DY',TR11,'MX',"
                      "TR11,'MXY',TR12,'MY',TR10,'REAKCE',/,/)");
    else
        rt::write_fmt(unit::REPORT,
                      "(TR1,'UZEL',TR5,'X',TR6,'Y',TR9,'W',TR11,'DW/DX',TR9,'DW/DY',TR11,'MX',"
                      "TR11,'MXY',TR12,'MY',TR10,'REAKCE',TR4,'W PODLOZI',/,/)");
}

void node_values(RunContext& ctx, const FArray<double, lim::MXEQC>& PSOL, double TCOEF, double TGRAD, int IS, int nedge) {
    auto& work = ctx.work.get<ResultTablesWork>(WorkSlot::ResultTables);
    SlabModel& slab = ctx.slab;
    JointData& joints = ctx.joints;
    auto& VNODE = ctx.contact.VNODE;
    auto& PLATE = work.PLATE;  // one plate solution record
    const int N = slab.IUZ;
    const double XC = slab.LX * 0.5, YC = slab.LY * 0.5;
    // PSOL holds the N contact stresses first, then the rigid-body unknowns W0, PHIX, PHIY.
    const double W0 = PSOL(N + 1), PHIX = PSOL(N + 2), PHIY = PSOL(N + 3);

    // Rigid-body motion and curling of the free slab.
    for (int m = 1; m <= N; ++m) {
        const double x = slab.XY(1, m), y = slab.XY(2, m);
        // Rigid motion tilts about the slab centre, so at a node with x = XC, y = YC the
        // deflection is just curling plus W0.
        VNODE(1, m) = WTEP(ctx, TCOEF, TGRAD, x, y) + ((x - XC) * PHIX + W0 + (y - YC) * PHIY);
        VNODE(2, m) = PHIX;
        VNODE(3, m) = PHIY;
        // The deflection always gets WTEP, but the slopes get curling only when TCOEF is at least
        // 1.0e-12.
        if (TCOEF >= 1.0e-12) {
            VNODE(2, m) += WTDER(ctx, TCOEF, TGRAD, x, y, 1);
            VNODE(3, m) += WTDER(ctx, TCOEF, TGRAD, x, y, 2);
        }
        // Rows 4–6 start at zero and collect curvatures only from the plate records below.
        VNODE(4, m) = VNODE(5, m) = VNODE(6, m) = 0.0;
    }
    // Plate solutions: external load, contact stresses, joint forces.
    for (int r = 1; r <= N + 1 + nedge; ++r) {
        rt::read_direct(unit::SLABSOL, r, PLATE.data(), sizeof(PLATE));
        double c = 1.0;
        if (r > N + 1) {
            const int k = r - N - 1;
            c = joints.QOKRAJ(IS, joints.KSIDE(IS, k), joints.KPOS(IS, k));
        } else if (r > 1) {
            c = PSOL(r - 1);
        }
        double* v = VNODE.data();
        const double* s = PLATE.data();
        // The record's first 6N values follow VNODE's flat order of six values per node, so one
        // flat loop superposes them.
        for (int t = 0; t < 6 * N; ++t) v[t] += c * s[t];
    }

    // Plate bending stiffness D = E·H³ / (12(1 − ν²)).
    const double D = slab.E * slab.H * slab.H * slab.H / ((1.0 - slab.NU * slab.NU) * 12.0);
    for (int m = 1; m <= N; ++m) {
        const double wxx = VNODE(4, m), wxy = VNODE(5, m), wyy = VNODE(6, m);
        // The curvatures are overwritten in place by the moments, so all three are read first on
        // the line above.
        VNODE(4, m) = -(slab.NU * wyy + wxx) * D;
        VNODE(5, m) = (1.0 - slab.NU) * D * wxy;
        VNODE(6, m) = -(slab.NU * wxx + wyy) * D;
    }
}

void write_node_row(RunContext& ctx, int out, int m, const FArray<double, lim::MXEQC>& PSOL, const FArray<double, lim::MXUZ>& WN,
                    int IFIN) {
    SlabModel& slab = ctx.slab;
    auto& VNODE = ctx.contact.VNODE;
    const double x = slab.XY(1, m), y = slab.XY(2, m);
    // PSOL(m) fills the REAKCE column with the node's contact stress.
    if (IFIN == 0)
        rt::write_fmt(out, "(TR1,I3,TR2,2F7.2,TR1,8D14.6)", m, x, y, rt::range(&VNODE(1, m), 6), PSOL(m));
    else
        rt::write_fmt(out, "(TR1,I3,TR2,2F7.2,TR1,8D14.6)", m, x, y, rt::range(&VNODE(1, m), 6), PSOL(m), -WN(m));
}

void extreme_moments(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    auto& VNODE = ctx.contact.VNODE;
    auto& EXT = ctx.contact.EXT;
    // Zeroing makes 0 the starting extreme, so a component that is never negative reports 0 as its
    // smallest value, at (0, 0).
    EXT.fill(0.0);
    for (int m = 1; m <= slab.IUZ; ++m) {
        const double x = slab.XY(1, m), y = slab.XY(2, m);
        // The first node in node order that reaches an extreme keeps it.
        for (int c = 1; c <= 3; ++c) {
            const double v = VNODE(3 + c, m);
            // Strict comparisons keep an earlier node on ties. Because the largest value never
            // falls below the smallest, one value changes at most one slot.
            const int slot = v > EXT(c, 2, 1) ? 2 : v < EXT(c, 1, 1) ? 1 : 0;
            if (slot == 0) continue;
            EXT(c, slot, 1) = v;
            EXT(c, slot, 2) = x;
            EXT(c, slot, 3) = y;
        }
    }
}

void write_extreme_moments(RunContext& ctx, int out, int IS) {
    auto& EXT = ctx.contact.EXT;
    rt::write_fmt(out, "(/,/,TR6,'EXTREMNI HODNOTY MOMENTU DESKY c. ',I2,/)", IS);
    static const char* const heads[3] = {
        "(/,TR6,'MOMENT  Mx        SOUR x       SOUR y ',/)",
        "(/,TR6,'MOMENT  Mxy        SOUR x       SOUR y',/)",
        "(/,TR6,'MOMENT My        SOUR x       SOUR y',/)",
    };
    // Each component block prints its smallest value, then its largest, each with its node's
    // coordinates.
    for (int c = 1; c <= 3; ++c) {
        rt::write_fmt(out, heads[c - 1]);
        for (int s = 1; s <= 2; ++s)
            rt::write_fmt(out, "(TR3,D15.6,TR3,F9.4,TR3,F9.4)", EXT(c, s, 1), EXT(c, s, 2), EXT(c, s, 3));
    }
}
