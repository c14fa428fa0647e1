#include "input/slab_data_file.hpp"

#include <cstdio>
#include <string>

#include "loads/circle_loads.hpp"
#include "input/control_file.hpp"
#include "input/slab_value_ranges.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/limits.hpp"
#include "model/load_tables.hpp"
#include "loads/quadrilateral_loads.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {


std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string str(int v) { return std::to_string(v); }

[[noreturn]] void reject(int is, const std::string& what) {
    rt::bad_input("slab data file \"" + rt::file_name(unit::SLABDATA) + "\" (slab " + str(is) + "): " + what);
}

void require_positive(int is, const char* name, double v) {
    if (!(v > 0.0)) reject(is, std::string(name) + " = " + num(v) + ", must be above 0");
}

void require_poisson(int is, const char* name, double v) {
    if (!(v > -1.0 && v <= 0.5)) reject(is, std::string(name) + " = " + num(v) + ", must be above -1 and at most 0.5");
}

// Dimensions, materials, switches and grid size, before anything is built from them.
void check_slab_values(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    require_positive(is, "LX", slab.LX);
    require_positive(is, "LY", slab.LY);
    require_positive(is, "H", slab.H);
    require_positive(is, "E", slab.E);
    require_poisson(is, "NU", slab.NU);
    require_positive(is, "E0", slab.E0);
    require_poisson(is, "NU0", slab.NU0);
    for (int k = 1; k <= 2; ++k) {
        if (slab.ISYM(k) != 0)
            reject(is, "ISYM(" + str(k) + ") = " + str(slab.ISYM(k)) +
                           ", must be 0: a symmetric reduction is not carried through the contact solution "
                           "and the result tables");
    }
    if (slab.NX < 3 || slab.NX > lim::MXLNS)
        reject(is, "NX = " + str(slab.NX) + ", grid lines in x must be 3 to " + str(lim::MXLNS));
    if (slab.NY < 3 || slab.NY > lim::MXLNS)
        reject(is, "NY = " + str(slab.NY) + ", grid lines in y must be 3 to " + str(lim::MXLNS));
}

// The relative positions read, R(2..NH), must rise strictly from 0 and stay below the middle
// 0.5: the mirrored division then rises strictly too, and no grid column or row is doubled.
void check_relative_positions(int is, const char* name, const FArray<double, 21>& r, int nh) {
    for (int j = 2; j <= nh; ++j) {
        if (!(r(j) > r(j - 1) && r(j) < 0.5))
            reject(is, std::string(name) + "(" + str(j) + ") = " + num(r(j)) + ", the relative positions " + name +
                           "(2) to " + name + "(" + str(nh) + ") must rise strictly from 0 and stay below 0.5");
    }
}

// Fills the relative division of n grid lines from the first half read, mirrored about 0.5.
void mirror_division(FArray<double, 21>& r, int n) {
    const int nh = n / 2;
    r(1) = 0.0;
    r(nh + 1) = 0.5;
    for (int j = 2; j <= nh; ++j) r(n - j + 1) = 1.0 - r(j);
    r(n) = 1.0;
}

// In the edge-node joint model both sides of a joint carry one joint point per edge node, so
// the grid lines along the joint must agree with a neighbour already read.
void check_joint_edges(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    if (run.IJOINT != 0) return;
    for (int l = 1; l <= lim::MXSID; ++l) {
        if (slabs.ITYPE(is, l) == 0) continue;
        const int b = slabs.NEIGH(is, l);
        if (b < 1 || b >= is) continue;
        const bool along_y = l <= 2;
        const int own = along_y ? slab.NY : slab.NX;
        const int other = along_y ? slabs.NYS(b) : slabs.NXS(b);
        if (own != other)
            reject(is, std::string(along_y ? "NY" : "NX") + " = " + str(own) + " gives side " + str(l) + " " +
                           str(own) + " edge nodes, but the facing side " + str(facing_side(l)) + " of slab " +
                           str(b) + " has " + str(other) + "; both sides of a joint need the same number of joint points");
    }
}

void require_count(int is, int n, int limit, const char* what) {
    if (n < 0 || n > limit)
        reject(is, "NLOAD = " + str(n) + ", the number of " + what + " must be 0 to " + str(limit));
}

// Record 10: the load description of the load kind IDRUH.
void read_load_records(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    const int kind = loads.IDRUH;
    if (kind <= 0) {
        rt::read_fmt(unit::SLABDATA, "(2F10.0)", loads.Q, loads.Q0);
        rt::read_fmt(unit::SLABDATA, "(7F10.0)", loads.X1, loads.Y1);
        rt::read_fmt(unit::SLABDATA, "(7F10.0)", loads.X2, loads.Y2);
    } else if (kind == 1) {
        rt::read_fmt(unit::SLABDATA, "(7F10.0)", rt::out_range(&loads.QUZ(1), slab.IUZ));
    } else if (kind == 4) {
        rt::read_fmt(unit::SLABDATA, "(I5)", loads.NLOAD);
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
    loads.Q0 = 0.0;
    slab.IRES = 0;
    slab.IPRINT = 0;
    slab.IOKR = 0;
    slab.ISYM(1) = 0;
    slab.ISYM(2) = 0;
    slab.INEROV = 0;

    rt::read_fmt(unit::SLABDATA, "(2F10.0)", slab.LX, slab.LY);
    rt::read_fmt(unit::SLABDATA, "(3F10.0)", slab.H, slab.E, slab.NU);
    rt::read_fmt(unit::SLABDATA, "(F10.0)", slab.TCOEF);
    rt::read_fmt(unit::SLABDATA, "(2F10.0)", slab.E0, slab.NU0);
    rt::read_fmt(unit::SLABDATA, "(6I5)", slab.INEROV, slab.IOKR, slab.IPRINT, slab.IRES, slab.ISYM(1), slab.ISYM(2));
    rt::read_fmt(unit::SLABDATA, "(2I5)", slab.NX, slab.NY);
    check_slab_values(ctx, IS);
    check_value_ranges(ctx, IS);
    check_joint_edges(ctx, IS);

    if (slab.INEROV != 0) {
        const int nh = slab.NX / 2, mh = slab.NY / 2;
        // One line each, even when a half holds no value to read.
        rt::read_fmt(unit::SLABDATA, "(7F10.0)", rt::out_range(&slab.RX(2), nh - 1));
        rt::read_fmt(unit::SLABDATA, "(7F10.0)", rt::out_range(&slab.RY(2), mh - 1));
        slab.RX(1) = 0.0;
        slab.RY(1) = 0.0;
        check_relative_positions(IS, "RX", slab.RX, nh);
        check_relative_positions(IS, "RY", slab.RY, mh);
        mirror_division(slab.RX, slab.NX);
        mirror_division(slab.RY, slab.NY);
    }

    convert_star_offsets(ctx);
    TRIG(ctx);
    if (slab.IOKR > 0) OKRAJ(ctx);

    rt::read_fmt(unit::SLABDATA, "(2I5)", loads.IDRUH, loads.INOD);
    read_load_records(ctx, IS);
    check_load_values(ctx, IS);
    rt::read_fmt(unit::SLABDATA, "(F10.0)", slab.TGRAD);
    rt::read_fmt(unit::SLABDATA, "(3I5)", slabs.IREA(IS, 1), slabs.IREA(IS, 2), slabs.IREA(IS, 3));

    for (int k = 1; k <= slab.IUZ; ++k) {
        slabs.XYS(IS, 1, k) = slab.XY(1, k);
        slabs.XYS(IS, 2, k) = slab.XY(2, k);
    }
    slabs.NXS(IS) = slab.NX;
    slabs.NYS(IS) = slab.NY;

    // A restored plate solution brings the distributed loads of the earlier run.
    if (slabs.IREA(IS, 1) == 0) {
        if (loads.IDRUH == 2) LOADN(ctx);
        else if (loads.IDRUH == 4) LOADOB(ctx);
    }
}
