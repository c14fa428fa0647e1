#include "store/stored_half_space.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halfspace/half_space_records.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/limits.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"
#include "store/kept_file_refusal.hpp"
#include "store/restart_checks.hpp"

using rt::FArray;

namespace {

// The hat-shape integrals are sums of triangle areas: a record of this mesh agrees to rounding.
constexpr double kIntegralTolerance = 1.0e-9;
// Entries of a record computed by translation of tabulated values agree with a direct evaluation
// to rounding; another modulus or Poisson's ratio of the half-space changes them all.
constexpr double kDeflectionTolerance = 1.0e-7;
// The own record computed anew by the same steps agrees bit for bit; anything beyond rounding
// is another record or a damaged one.
constexpr double kRecordTolerance = 1.0e-12;

using rt::str;

[[noreturn]] void half_space_refused(RunContext& ctx, int is, int rec, const std::string& what) {
    refuse_kept_file(is, "the half-space record " + str(rec) + " in " + rt::quoted(ctx.run.FN37),
                     "does not belong to this slab or is damaged", what,
                     "compute the half-space again (second restart flag 0)");
}

}  // namespace

void hat_integrals(RunContext& ctx, FArray<double, lim::MXUZ>& A, FArray<double, lim::MXUZ>& Mx,
                   FArray<double, lim::MXUZ>& My) {
    SlabModel& slab = ctx.slab;
    A.fill(0.0);
    Mx.fill(0.0);
    My.fill(0.0);
    for_each_star_triangle(ctx, slab.IUZ, [&](int k, int l, int m) {
        const double xk = slab.XY(1, k), yk = slab.XY(2, k);
        const double xl = slab.XY(1, l), yl = slab.XY(2, l);
        const double xm = slab.XY(1, m), ym = slab.XY(2, m);
        const double area = 0.5 * std::fabs((xl - xk) * (ym - yk) - (xm - xk) * (yl - yk));
        A(k) += area / 3.0;
        Mx(k) += area * (2.0 * xk + xl + xm) / 12.0;
        My(k) += area * (2.0 * yk + yl + ym) / 12.0;
    });
}

namespace {

// The records of slab IS towards the other slabs J that it computes itself. Every entry finite and
// no larger in size than the largest deflection of the slab's own record (OWN_MOST): the
// half-space settles most under its load. And entries computed anew must agree: every node of
// the first quarter of slab IS loaded, seen from the corners and the middle node of slab J, and
// node 1 and the middle node of slab IS loaded, seen from every node of slab J.
void check_records_towards(RunContext& ctx, int is, std::vector<double>& F, double own_most) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    const int centre = grid_node(slab.NX2, slab.NY2, slab.NY);
    const double bound = own_most * (1.0 + kRecordTolerance);
    for (int j = 1; j <= run.NDES; ++j) {
        if (j == is || slabs.ISZAP(is, j, 2) != 0) continue;
        const int rec = slabs.ISZAP(is, j, 1);
        const int nj = slabs.NXS(j) * slabs.NYS(j);
        F.assign(std::size_t(lim::MXUZ) * std::size_t(std::max(nj, 1)), 0.0);
        rt::read_direct(unit::HSFLEX, rec, F.data(), sizeof(double) * F.size());
        auto f = [&](int i, int m) { return F[std::size_t(m - 1) * lim::MXUZ + std::size_t(i - 1)]; };
        for (int m = 1; m <= nj; ++m)
            for (int i = 1; i <= slab.IUZ; ++i) {
                if (!std::isfinite(f(i, m)))
                    half_space_refused(ctx, is, rec,
                                       "entry (" + str(i) + ", " + str(m) + ") " + not_finite_text(f(i, m)));
                // A pressure never lifts the half-space: honest entries are 0 or above.
                if (f(i, m) < 0.0)
                    half_space_refused(ctx, is, rec,
                                       "entry (" + str(i) + ", " + str(m) + ") is " + rt::message_number(f(i, m)) +
                                           ", negative: a pressure on the half-space never lifts it");
                if (!(std::fabs(f(i, m)) <= bound))
                    half_space_refused(ctx, is, rec,
                                       "entry (" + str(i) + ", " + str(m) + ") is " + rt::message_number(f(i, m)) +
                                           ", larger in size than the largest deflection of the slab's own record, " +
                                           rt::message_number(own_most) +
                                           " (the half-space settles most under its load)");
            }
        auto anew = [&](int i, int m) {
            const double x = slabs.XYS(j, 1, m) + slabs.XY0(j, 1) - slabs.XY0(is, 1);
            const double y = slabs.XYS(j, 2, m) + slabs.XY0(j, 2) - slabs.XY0(is, 2);
            const double want = hat_deflection(ctx, i, x, y);
            if (!(std::fabs(f(i, m) - want) <= kDeflectionTolerance * std::fabs(want)))
                half_space_refused(
                    ctx, is, rec,
                    "the deflection at node " + str(m) + " of slab " + str(j) + " under the pressure shape of node " +
                        str(i) + " is " + rt::message_number(f(i, m)) + " there and " + rt::message_number(want) +
                        " for E0 = " + rt::message_number(slab.E0) + ", NU0 = " + rt::message_number(slab.NU0) +
                        " and the slab origins of the control file");
        };
        const int ny = slabs.NYS(j);
        const int seen[5] = {1, ny, nj - ny + 1, nj, grid_node((slabs.NXS(j) + 1) / 2, (ny + 1) / 2, ny)};
        for (int col = 1; col <= slab.NX2; ++col)
            for (int row = 1; row <= slab.NY2; ++row)
                for (const int m : seen) anew(grid_node(col, row, slab.NY), m);
        for (int m = 1; m <= nj; ++m)
            for (const int i : {1, centre}) anew(i, m);
        // Last the entry the half-space records leave their star tables after.
        anew(1, 1);
    }
}

}  // namespace

void check_stored_half_space(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    const int n = slab.IUZ;
    const long long records = rt::direct_record_count(unit::HSFLEX);
    // The records that the slab's own half-space computation would have written.
    for (int j = 1; j <= run.NDES; ++j) {
        const int rec = slabs.ISZAP(is, j, 1);
        if ((j == is || slabs.ISZAP(is, j, 2) == 0) && rec > records)
            half_space_refused(ctx, is, rec, records_held(records));
    }
    const int rec = slabs.ISZAP(is, is, 1);
    std::vector<double> F(std::size_t(lim::MXUZ) * std::size_t(n + 3));
    rt::read_direct(unit::HSFLEX, rec, F.data(), sizeof(double) * F.size());
    auto f = [&](int i, int j) { return F[std::size_t(j - 1) * lim::MXUZ + std::size_t(i - 1)]; };
    for (int j = 1; j <= n + 3; ++j)
        for (int i = 1; i <= n; ++i)
            if (!std::isfinite(f(i, j)))
                half_space_refused(ctx, is, rec, "entry (" + str(i) + ", " + str(j) + ") " + not_finite_text(f(i, j)));

    // The deflections scale with the half-space constants: two entries computed anew must agree.
    const int centre = grid_node(slab.NX2, slab.NY2, slab.NY);
    for (const int m : {1, centre}) {
        const double want = hat_deflection(ctx, 1, slab.XY(1, m), slab.XY(2, m));
        if (!(std::fabs(f(1, m) - want) <= kDeflectionTolerance * std::fabs(want)))
            half_space_refused(ctx, is, rec,
                               "the deflection at node " + str(m) + " under the pressure shape of node 1 is " +
                                   rt::message_number(f(1, m)) + " there and " + rt::message_number(want) +
                                   " for E0 = " + rt::message_number(slab.E0) +
                                   ", NU0 = " + rt::message_number(slab.NU0) + " on this mesh");
    }

    FArray<double, lim::MXUZ> A, Mx, My;
    hat_integrals(ctx, A, Mx, My);
    double amax = 0.0;
    for (int i = 1; i <= n; ++i) amax = std::max(amax, A(i));
    const double tol = kIntegralTolerance * amax;
    for (int i = 1; i <= n; ++i) {
        const double got[3] = {f(i, n + 1), f(i, n + 2), f(i, n + 3)};
        const double want[3] = {A(i), Mx(i), My(i)};
        const double scale[3] = {tol, tol * slab.LX, tol * slab.LY};
        const char* const what[3] = {"hat-shape integral", "first moment in x", "first moment in y"};
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(got[c] - want[c]) <= scale[c]))
                half_space_refused(ctx, is, rec,
                                   std::string("the ") + what[c] + " of node " + str(i) + " is " +
                                       rt::message_number(got[c]) + " there and " + rt::message_number(want[c]) +
                                       " for this mesh of " + str(slab.NX) + " x " + str(slab.NY) + " grid lines");
    }
    // Every entry the contact solution uses, against the record computed anew: the deflections
    // relative to the largest of them, the integrals and first moments to the largest of theirs.
    const FArray<double, lim::MXUZ, lim::MXEQC>& G = own_record_anew(ctx);
    double most[4] = {0.0, 0.0, 0.0, 0.0};
    for (int j = 1; j <= n + 3; ++j)
        for (int i = 1; i <= n; ++i) {
            double& m = most[std::max(j - n, 0)];
            m = std::max(m, std::fabs(G(i, j)));
        }
    for (int j = 1; j <= n + 3; ++j)
        for (int i = 1; i <= n; ++i)
            if (!(std::fabs(f(i, j) - G(i, j)) <= kRecordTolerance * most[std::max(j - n, 0)]))
                half_space_refused(ctx, is, rec,
                                   "entry (" + str(i) + ", " + str(j) + ") is " + rt::message_number(f(i, j)) +
                                       " there and " + rt::message_number(G(i, j)) +
                                       " in the record computed anew for this mesh and half-space");
    check_records_towards(ctx, is, F, most[0]);
}

