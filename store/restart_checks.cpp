#include "store/restart_checks.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "contact/contact.hpp"
#include "halfspace/half_space_records.hpp"
#include "input/input_source.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "plate/block_solver.hpp"
#include "plate/plate_driver.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "store/slab_store.hpp"

using rt::FArray;

namespace {

// The hat-shape integrals are sums of triangle areas: a record of this mesh agrees to rounding.
constexpr double kIntegralTolerance = 1.0e-9;
// Entries of a record computed by translation of tabulated values agree with a direct evaluation
// to rounding; another modulus or Poisson's ratio of the half-space changes them all.
constexpr double kDeflectionTolerance = 1.0e-7;
// A converged contact solution balances the loads to the rounding of its elimination.
constexpr double kEquilibriumTolerance = 1.0e-6;

std::string str(int v) { return std::to_string(v); }

std::string quoted(const std::string& name) { return "\"" + rt::trim_right(name) + "\""; }

[[noreturn]] void model_refused(RunContext& ctx, int is, const std::string& what) {
    RunSettings& run = ctx.run;
    SlabTables& slabs = ctx.slabs;
    rt::bad_input("slab " + str(is) + ": the stored slab model in " + quoted(run.FN40) + " (record " + str(is) +
                  ") does not belong to the slab data file " + quoted(slabs.fndata(is)) + " or is damaged: " + what +
                  "; solve the plate again (first restart flag 0)");
}

[[noreturn]] void half_space_refused(RunContext& ctx, int is, int rec, const std::string& what) {
    RunSettings& run = ctx.run;
    rt::bad_input("slab " + str(is) + ": the half-space record " + str(rec) + " in " + quoted(run.FN37) +
                  " does not belong to this slab or is damaged: " + what +
                  "; compute the half-space again (second restart flag 0)");
}

[[noreturn]] void contact_refused(RunContext& ctx, int is, const std::string& what) {
    RunSettings& run = ctx.run;
    rt::bad_input("slab " + str(is) + ": the contact solution in " + quoted(run.FN50) + " (record " + str(is) +
                  ") does not belong to this slab or is damaged: " + what +
                  "; solve the contact again (third restart flag 0)");
}

void same_int(RunContext& ctx, int is, const char* name, int stored, int read) {
    if (stored != read)
        model_refused(ctx, is, std::string(name) + " = " + str(stored) + " there, " + str(read) + " from the slab data file");
}

template <int N>
void within(RunContext& ctx, int is, const char* name, const FArray<int, N>& t, int count, int lo, int hi) {
    for (int k = 1; k <= count; ++k)
        if (t(k) < lo || t(k) > hi)
            model_refused(ctx, is, std::string(name) + "(" + str(k) + ") = " + str(t(k)) + ", must be " + str(lo) + " to " +
                                  str(hi));
}

void finite(RunContext& ctx, int is, const char* name, const double* v, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) model_refused(ctx, is, std::string(name) + " holds a value that is not a number");
}

}  // namespace

void keep_mesh_for_restore(RunContext& ctx, int is, MeshAsRead& m) {
    SlabModel& slab = ctx.slab;
    const long long records = rt::direct_record_count(unit::SLABSAVE);
    if (is > records) model_refused(ctx, is, "the file holds " + std::to_string(records) + " records");
    m.NX = slab.NX;
    m.NY = slab.NY;
    m.INEROV = slab.INEROV;
    m.NN = slab.NN;
    m.NX2 = slab.NX2;
    m.NY2 = slab.NY2;
    m.IUZ = slab.IUZ;
    m.NNS = slab.NNS;
    m.LX = slab.LX;
    m.LY = slab.LY;
    m.H = slab.H;
    m.E = slab.E;
    m.NU = slab.NU;
    m.RX = slab.RX;
    m.RY = slab.RY;
    m.NBAND = slab.NBAND;
    m.IEQ = slab.IEQ;
    m.XY = slab.XY;
    m.NTYPE = slab.NTYPE;
}

void check_restored_model(RunContext& ctx, int is, const MeshAsRead& m) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    bool same = m.NX == slab.NX && m.NY == slab.NY && m.LX == slab.LX && m.LY == slab.LY &&
                (m.INEROV == 0) == (slab.INEROV == 0);
    if (same && m.INEROV != 0) {
        for (int i = 1; i <= m.NX; ++i) same = same && m.RX(i) == slab.RX(i);
        for (int j = 1; j <= m.NY; ++j) same = same && m.RY(j) == slab.RY(j);
    }
    if (!same) model_refused(ctx, is, "grid or dimensions differ");
    // The stored plate solutions hold the stiffness of the stored plate.
    const double stored[3] = {slab.H, slab.E, slab.NU}, read[3] = {m.H, m.E, m.NU};
    const char* const names[3] = {"H", "E", "NU"};
    for (int k = 0; k < 3; ++k)
        if (stored[k] != read[k])
            model_refused(ctx, is,
                          std::string(names[k]) + " = " + rt::message_number(stored[k]) + " there, " +
                              rt::message_number(read[k]) + " from the slab data file");

    same_int(ctx, is, "NN", slab.NN, m.NN);
    same_int(ctx, is, "NX2", slab.NX2, m.NX2);
    same_int(ctx, is, "NY2", slab.NY2, m.NY2);
    same_int(ctx, is, "IUZ", slab.IUZ, m.IUZ);
    same_int(ctx, is, "NNS", slab.NNS, m.NNS);
    for (int k = 1; k <= 4; ++k) same_int(ctx, is, "NBAND", slab.NBAND(k), m.NBAND(k));
    for (int k = 1; k <= m.IUZ; ++k) {
        same_int(ctx, is, "IEQ", slab.IEQ(k), m.IEQ(k));
        if (slab.XY(1, k) != m.XY(1, k) || slab.XY(2, k) != m.XY(2, k))
            model_refused(ctx, is,
                          "node " + str(k) + " lies at (" + rt::message_number(slab.XY(1, k)) + ", " +
                              rt::message_number(slab.XY(2, k)) + ") there, at (" + rt::message_number(m.XY(1, k)) +
                              ", " + rt::message_number(m.XY(2, k)) + ") in this mesh");
    }
    for (int k = 1; k <= m.IUZ; ++k) {
        const int t = slab.NTYPE(k);
        if (t != 0 && t != 4 && t != 6 && t != 10)
            model_refused(ctx, is, "NTYPE(" + str(k) + ") = " + str(t) + ", a node type must be 0, 4, 6 or 10");
        // The free edges (IOKR) belong to the plate the stored solutions solve.
        if (t != m.NTYPE(k))
            model_refused(ctx, is, "node " + str(k) + " has the free-edge type " + str(t) + " there, " + str(m.NTYPE(k)) +
                                  " with the free-edge switch IOKR of the slab data file");
    }
    within(ctx, is, "NSTAR", slab.NSTAR, m.IUZ, 0, lim::MXSTAR - 1);
    const int elements = 2 * (m.NX - 1) * (m.NY - 1);
    if (slab.NE < 0 || slab.NE > lim::MXPRV)
        model_refused(ctx, is, "NE = " + str(slab.NE) + ", must be 0 to " + str(lim::MXPRV));
    if (slab.NCLS < 0 || slab.NCLS > lim::MXCLS)
        model_refused(ctx, is, "NCLS = " + str(slab.NCLS) + ", must be 0 to " + str(lim::MXCLS));
    within(ctx, is, "KLASS", slab.KLASS, elements, 0, slab.NCLS);
    within(ctx, is, "KLS", slab.KLS, slab.NCLS, 0, lim::MXPRV);
    if (slab.M3 != 0 && slab.M3 != 3 * m.NY) model_refused(ctx, is, "M3 = " + str(slab.M3) + ", must be 3*NY");
    const int most = loads.IDRUH == 4 ? lim::MXQUAD : lim::MXKR;
    if (loads.NLOAD < 0 || loads.NLOAD > most)
        model_refused(ctx, is, "NLOAD = " + str(loads.NLOAD) + ", must be 0 to " + str(most));

    const double scalars[] = {slab.E, slab.NU, slab.H, loads.Q, loads.Q0, loads.X1, loads.Y1, loads.X2, loads.Y2};
    finite(ctx, is, "the material and rectangle load", scalars, sizeof scalars / sizeof scalars[0]);
    finite(ctx, is, "QUZ", loads.QUZ.data(), loads.QUZ.size());
    finite(ctx, is, "CIRC", loads.CIRC.data(), loads.CIRC.size());
    finite(ctx, is, "ELQ", loads.ELQ.data(), loads.ELQ.size());
    finite(ctx, is, "PN", loads.PN.data(), loads.PN.size());
    finite(ctx, is, "WT", slab.WT.data(), slab.WT.size());
}

void hat_integrals(RunContext& ctx, FArray<double, 441>& A, FArray<double, 441>& Mx, FArray<double, 441>& My) {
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

// The records of slab IS towards the other slabs J that it computes itself: finite over J's nodes,
// and the deflection at node 1 of J under the pressure shape of node 1 of IS as computed anew.
void check_records_towards(RunContext& ctx, int is, std::vector<double>& F) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    for (int j = 1; j <= run.NDES; ++j) {
        if (j == is || slabs.ISZAP(is, j, 2) != 0) continue;
        const int rec = slabs.ISZAP(is, j, 1);
        const int nj = slabs.NXS(j) * slabs.NYS(j);
        F.assign(std::size_t(lim::MXUZ) * std::size_t(std::max(nj, 1)), 0.0);
        rt::read_direct(unit::HSFLEX, rec, F.data(), sizeof(double) * F.size());
        for (int m = 1; m <= nj; ++m)
            for (int i = 1; i <= slab.IUZ; ++i)
                if (!std::isfinite(F[std::size_t(m - 1) * lim::MXUZ + std::size_t(i - 1)]))
                    half_space_refused(ctx, is, rec, "entry (" + str(i) + ", " + str(m) + ") is not a number");
        const double x = slabs.XYS(j, 1, 1) + slabs.XY0(j, 1) - slabs.XY0(is, 1);
        const double y = slabs.XYS(j, 2, 1) + slabs.XY0(j, 2) - slabs.XY0(is, 2);
        const double want = hat_deflection(ctx, 1, x, y);
        if (!(std::fabs(F[0] - want) <= kDeflectionTolerance * std::fabs(want)))
            half_space_refused(
                ctx, is, rec,
                "the deflection at node 1 of slab " + str(j) + " under the pressure shape of node 1 is " +
                    rt::message_number(F[0]) + " there and " + rt::message_number(want) +
                    " for E0 = " + rt::message_number(slab.E0) + ", NU0 = " + rt::message_number(slab.NU0) +
                    " and the slab origins of the control file");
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
            half_space_refused(ctx, is, rec, "the file holds " + std::to_string(records) + " records");
    }
    const int rec = slabs.ISZAP(is, is, 1);
    std::vector<double> F(std::size_t(lim::MXUZ) * std::size_t(n + 3));
    rt::read_direct(unit::HSFLEX, rec, F.data(), sizeof(double) * F.size());
    auto f = [&](int i, int j) { return F[std::size_t(j - 1) * lim::MXUZ + std::size_t(i - 1)]; };
    for (int j = 1; j <= n + 3; ++j)
        for (int i = 1; i <= n; ++i)
            if (!std::isfinite(f(i, j)))
                half_space_refused(ctx, is, rec, "entry (" + str(i) + ", " + str(j) + ") is not a number");

    // The deflections scale with the half-space constants: two entries computed anew must agree.
    const int centre = (slab.NX2 - 1) * slab.NY + slab.NY2;
    for (const int m : {1, centre}) {
        const double want = hat_deflection(ctx, 1, slab.XY(1, m), slab.XY(2, m));
        if (!(std::fabs(f(1, m) - want) <= kDeflectionTolerance * std::fabs(want)))
            half_space_refused(ctx, is, rec,
                               "the deflection at node " + str(m) + " under the pressure shape of node 1 is " +
                                   rt::message_number(f(1, m)) + " there and " + rt::message_number(want) +
                                   " for E0 = " + rt::message_number(slab.E0) +
                                   ", NU0 = " + rt::message_number(slab.NU0) + " on this mesh");
    }

    FArray<double, 441> A, Mx, My;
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
    check_records_towards(ctx, is, F);
}

void check_stored_contact(RunContext& ctx, int is) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    const int n = slab.IUZ;
    const long long records = rt::direct_record_count(unit::CONTSOL);
    if (is > records) contact_refused(ctx, is, "the file holds " + std::to_string(records) + " records");
    FArray<double, 445> X;
    rt::read_direct(unit::CONTSOL, is, X.data(), sizeof(double) * X.size());
    double xmax = 0.0;
    for (int k = 1; k <= n + 3; ++k) {
        if (!std::isfinite(X(k))) contact_refused(ctx, is, "value " + str(k) + " is not a number");
        if (k <= n) xmax = std::max(xmax, std::fabs(X(k)));
    }
    // Compression is negative; a released node carries nothing.
    for (int k = 1; k <= n; ++k)
        if (X(k) > 1.0e-9 * xmax)
            contact_refused(ctx, is, "node " + str(k) + " carries the tensile stress " + rt::message_number(X(k)));

    // The joint forces under the stored solution are not known here, so only a slab without
    // joints is held to equilibrium with its own loads.
    for (int l = 1; l <= lim::MXSID; ++l)
        if (slabs.ITYPE(is, l) != 0) return;
    FArray<double, 441> A, Mx, My;
    hat_integrals(ctx, A, Mx, My);
    FArray<double, 3> R;
    load_resultant(ctx, R);
    const double xc = slab.LX * 0.5, yc = slab.LY * 0.5;
    double s[3] = {0.0, 0.0, 0.0}, size = std::fabs(R(1));
    for (int i = 1; i <= n; ++i) {
        s[0] += X(i) * A(i);
        s[1] += X(i) * (Mx(i) - xc * A(i));
        s[2] += X(i) * (My(i) - yc * A(i));
        size += std::fabs(X(i) * A(i));
    }
    const double arm = std::max(slab.LX, slab.LY);
    const double tol[3] = {kEquilibriumTolerance * size, kEquilibriumTolerance * size * arm,
                           kEquilibriumTolerance * size * arm};
    const char* const what[3] = {"the contact stresses carry a force of ", "their moment about the centre in x is ",
                                        "their moment about the centre in y is "};
    for (int c = 0; c < 3; ++c)
        if (!(std::fabs(s[c] + R(c + 1)) <= tol[c]))
            contact_refused(ctx, is,
                            std::string(what[c]) + rt::message_number(-s[c]) + " where the loads give " +
                                rt::message_number(R(c + 1)) + " (relative tolerance " +
                                rt::message_number(kEquilibriumTolerance) + ")");
}

void solve_or_restore_plate(RunContext& ctx, int IS) {
    SlabModel& slab = ctx.slab;
    if (ctx.slabs.IREA(IS, 1) == 0) {
        naming_slab_data_file(ctx, IS, [&ctx, IS] { DESKA(ctx, IS); });
        return;
    }
    const double tcoef = slab.TCOEF, tgrad = slab.TGRAD;
    auto mesh = std::make_unique<MeshAsRead>();
    keep_mesh_for_restore(ctx, IS, *mesh);
    SAVDAT(ctx, IS, 1);
    check_restored_model(ctx, IS, *mesh);
    check_plate_files(ctx, IS);
    slab.TCOEF = tcoef;
    slab.TGRAD = tgrad;
}
