/*
 * Holds the shared steps for one slab data file on unit 3: resetting the switches, checking
 * values, reading and mirroring the relative grid division, and copying the grid into the slab
 * tables. Every rejection goes through reject_slab_data, which names the file open on unit 3 and
 * the slab.
 */
#include "input/slab_data_file.hpp"

#include <string>

#include "model/limits.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"

namespace {

using rt::str;

}  // namespace

// The file name is taken from unit 3 at the time of the call, so it names whichever slab data file
// is open then.
void reject_slab_data(int is, const std::string& what) {
    rt::bad_input("slab data file \"" + rt::file_name(unit::SLABDATA) + "\" (slab " + str(is) + "): " + what);
}

namespace {

[[noreturn]] void reject(int is, const std::string& what) { reject_slab_data(is, what); }

// The negated test also rejects NaN, which compares false with 0.
void require_positive(int is, const char* name, double v) {
    if (!(v > 0.0)) reject(is, std::string(name) + " = " + rt::message_number(v) + ", must be above 0");
}

// Accepts values above -1 up to and including 0.5; NaN fails the test and is rejected.
void require_poisson(int is, const char* name, double v) {
    if (!(v > -1.0 && v <= 0.5))
        reject(is, std::string(name) + " = " + rt::message_number(v) + ", must be above -1 and at most 0.5");
}

}  // namespace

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
    // The grid line is the line read last: quoting it shows a line missing or extra above it.
    const std::string from = rt::lines_read(unit::SLABDATA) == 0
                                 ? std::string()
                                 : "; NX and NY are read from line " + str(rt::lines_read(unit::SLABDATA)) + ", \"" +
                                       rt::message_text(rt::line_read_last(unit::SLABDATA)) + "\"";
    // The grid needs at least 3 lines per axis; the division mirrors the first NX/2 lines about
    // the middle.
    if (slab.NX < 3 || slab.NX > lim::MXLNS)
        reject(is, "NX = " + str(slab.NX) + ", grid lines in x must be 3 to " + str(lim::MXLNS) + from);
    if (slab.NY < 3 || slab.NY > lim::MXLNS)
        reject(is, "NY = " + str(slab.NY) + ", grid lines in y must be 3 to " + str(lim::MXLNS) + from);
}

namespace {

// The relative positions read, R(2..NH), must rise strictly from 0 and stay below the middle
// 0.5: the mirrored division then rises strictly too, and no grid column or row is doubled.
void check_relative_positions(int is, const char* name, const FArray<double, lim::MXLNS>& r, int nh) {
    // The loop starts at 2 and compares with r(1), which the caller sets to 0 beforehand.
    for (int j = 2; j <= nh; ++j) {
        if (!(r(j) > r(j - 1) && r(j) < 0.5))
            reject(is, std::string(name) + "(" + str(j) + ") = " + rt::message_number(r(j)) +
                           ", the relative positions " + name + "(2) to " + name + "(" + str(nh) +
                           ") must rise strictly from 0 and stay below 0.5");
    }
}

// Fills the relative division of n grid lines from the first half read, mirrored about 0.5.
void mirror_division(FArray<double, lim::MXLNS>& r, int n) {
    // For n = 5 with r(2) = 0.2 the result is 0, 0.2, 0.5, 0.8, 1. For even n, for example 6, the
    // loop overwrites r(nh+1) = r(4) with 1 - r(3), so 0.5 is not a grid line.
    const int nh = n / 2;
    r(1) = 0.0;
    r(nh + 1) = 0.5;
    for (int j = 2; j <= nh; ++j) r(n - j + 1) = 1.0 - r(j);
    r(n) = 1.0;
}

}  // namespace

void read_relative_division(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    const int nh = slab.NX / 2, mh = slab.NY / 2;
    // One line each, even when a half holds no value to read.
    rt::read_fmt(unit::SLABDATA, "(7F10.0)", rt::out_range(&slab.RX(2), nh - 1));
    rt::read_fmt(unit::SLABDATA, "(7F10.0)", rt::out_range(&slab.RY(2), mh - 1));
    // R(1) is set before the checks, which compare R(2) with it.
    slab.RX(1) = 0.0;
    slab.RY(1) = 0.0;
    check_relative_positions(is, "RX", slab.RX, nh);
    check_relative_positions(is, "RY", slab.RY, mh);
    mirror_division(slab.RX, slab.NX);
    mirror_division(slab.RY, slab.NY);
}

void clear_slab_switches(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    // Q0 lives in the load tables but is reset together with the slab switches.
    ctx.loads.Q0 = 0.0;
    slab.IRES = 0;
    slab.IPRINT = 0;
    slab.IOKR = 0;
    slab.ISYM(1) = 0;
    slab.ISYM(2) = 0;
    slab.INEROV = 0;
}

void keep_slab_grid(RunContext& ctx, int IS) {
    const SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    // Copies IUZ nodes, so IUZ and XY must already describe this slab's mesh.
    for (int k = 1; k <= slab.IUZ; ++k) {
        slabs.XYS(IS, 1, k) = slab.XY(1, k);
        slabs.XYS(IS, 2, k) = slab.XY(2, k);
    }
    slabs.NXS(IS) = slab.NX;
    slabs.NYS(IS) = slab.NY;
}
