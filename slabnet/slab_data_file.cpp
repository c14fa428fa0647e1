// slabnet's slab data file: the shared records and checks, the load records of every load kind,
// the joint edges, and the distribution of the loads.
#include "slabnet/slab_data_file.hpp"

#include <string>

#include "input/slab_data_file.hpp"
#include "input/slab_value_ranges.hpp"
#include "joints/joint_sides.hpp"
#include "loads/circle_loads.hpp"
#include "loads/quadrilateral_loads.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/limits.hpp"
#include "model/load_tables.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"
#include "slabnet/control_file.hpp"

namespace {

using rt::str;

// Marked noreturn, so callers need no code after a rejection.
[[noreturn]] void reject(int is, const std::string& what) { reject_slab_data(is, what); }

// In the edge-node joint model both sides of a joint carry one joint point per edge node, so
// the grid lines along the joint must agree with a neighbour already read.
void check_joint_edges(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    // Only the edge-node joint model (IJOINT 0) compares edge-node counts.
    if (run.IJOINT != 0) return;
    for (int l = 1; l <= lim::MXSID; ++l) {
        if (slabs.ITYPE(is, l) == 0) continue;
        const int b = slabs.NEIGH(is, l);
        // Slabs are read in order, so only neighbours numbered below is have a stored grid size. A
        // later neighbour checks this slab when its own file is read.
        if (b < 1 || b >= is) continue;
        // Sides along y count NY edge nodes, the others NX. The facing count comes from the
        // neighbour's stored NYS or NXS.
        const bool along_y = runs_along_y(l);
        const int own = along_y ? slab.NY : slab.NX;
        const int other = along_y ? slabs.NYS(b) : slabs.NXS(b);
        if (own != other)
            reject(is, std::string(along_y ? "NY" : "NX") + " = " + str(own) + " gives side " + str(l) + " " +
                           rt::counted(own, "edge node") + ", but the facing side " + str(facing_side(l)) + " of slab " +
                           str(b) + " has " + str(other) + "; both sides of a joint need the same number of joint points");
    }
}

void require_count(int is, int n, int limit, const char* what) {
    // A negative count is rejected as well as one above the table's limit.
    if (n < 0 || n > limit)
        reject(is, "NLOAD = " + str(n) + ", the number of " + what + " must be 0 to " + str(limit));
}

// Record 10: the load description of the load kind IDRUH.
void read_load_records(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    const int kind = loads.IDRUH;
    // Kind 0 or below reads Q, Q0 and the points X1, Y1, X2, Y2. Kind 1 reads IUZ node values.
    // Kind 4 reads NLOAD quadrilaterals, each with four corners and one intensity. Every other
    // kind reads NLOAD circles of four values each.
    if (kind <= 0) {
        rt::read_fmt(unit::SLABDATA, "(2F10.0)", loads.Q, loads.Q0);
        rt::read_fmt(unit::SLABDATA, "(7F10.0)", loads.X1, loads.Y1);
        rt::read_fmt(unit::SLABDATA, "(7F10.0)", loads.X2, loads.Y2);
    } else if (kind == 1) {
        rt::read_fmt(unit::SLABDATA, "(7F10.0)", rt::out_range(&loads.QUZ(1), slab.IUZ));
    } else if (kind == 4) {
        rt::read_fmt(unit::SLABDATA, "(I5)", loads.NLOAD);
        // The count is checked before the loop, so no record is stored past MXQUAD or MXKR.
        require_count(is, loads.NLOAD, lim::MXQUAD, "quadrilaterals");
        for (int i = 1; i <= loads.NLOAD; ++i) {
            rt::read_fmt(unit::SLABDATA, "(7F10.0)", loads.XQ(1, i), loads.YQ(1, i), loads.XQ(2, i), loads.YQ(2, i),
                         loads.XQ(3, i), loads.YQ(3, i), loads.XQ(4, i), loads.YQ(4, i));
            rt::read_fmt(unit::SLABDATA, "(F10.0)", loads.QQ(i));
        }
    } else {
        rt::read_fmt(unit::SLABDATA, "(I5)", loads.NLOAD);
        require_count(is, loads.NLOAD, lim::MXKR, "circles");
        for (int i = 1; i <= loads.NLOAD; ++i) rt::read_fmt(unit::SLABDATA, "(4F10.0)", rt::out_range(&loads.CIRC(1, i), 4));
    }
}

}  // namespace

void INREAD(RunContext& ctx, int IS) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    SlabTables& slabs = ctx.slabs;
    clear_slab_switches(ctx);

    rt::read_fmt(unit::SLABDATA, "(2F10.0)", slab.LX, slab.LY);
    rt::read_fmt(unit::SLABDATA, "(3F10.0)", slab.H, slab.E, slab.NU);
    rt::read_fmt(unit::SLABDATA, "(F10.0)", slab.TCOEF);
    rt::read_fmt(unit::SLABDATA, "(2F10.0)", slab.E0, slab.NU0);
    // Each slab's half-space constants are kept so that check_slab_field can compare them across
    // the files once every slab is read.
    slabs.E0S(IS) = slab.E0;
    slabs.NU0S(IS) = slab.NU0;
    rt::read_fmt(unit::SLABDATA, "(6I5)", slab.INEROV, slab.IOKR, slab.IPRINT, slab.IRES, slab.ISYM(1), slab.ISYM(2));
    rt::read_fmt(unit::SLABDATA, "(2I5)", slab.NX, slab.NY);
    // The checks run right after NX and NY are read, before the division, the mesh and the load
    // records.
    check_slab_values(ctx, IS);
    check_value_ranges(ctx, IS);
    check_joint_edges(ctx, IS);

    if (slab.INEROV != 0) read_relative_division(ctx, IS);

    convert_star_offsets(ctx);
    TRIG(ctx);
    if (slab.IOKR > 0) OKRAJ(ctx);

    // The load kind IDRUH chooses the layout of the records that read_load_records reads next.
    rt::read_fmt(unit::SLABDATA, "(2I5)", loads.IDRUH, loads.INOD);
    read_load_records(ctx, IS);
    check_load_values(ctx, IS);
    rt::read_fmt(unit::SLABDATA, "(F10.0)", slab.TGRAD);
    rt::read_fmt(unit::SLABDATA, "(3I5)", slabs.IREA(IS, 1), slabs.IREA(IS, 2), slabs.IREA(IS, 3));

    // The grid is kept whatever IREA says, so later slabs can check their joint edges against it.
    keep_slab_grid(ctx, IS);

    // A restored plate solution brings the distributed loads of the earlier run.
    if (slabs.IREA(IS, 1) == 0) {
        // Kinds other than 2 and 4 are left as read.
        if (loads.IDRUH == 2) LOADN(ctx);
        else if (loads.IDRUH == 4) LOADOB(ctx);
    }
}
