// Contact between one slab and the elastic half-space: the release/restore iteration over the
// stored plate and half-space solutions, and the resultant of the slab's loads.
#pragma once

#include <functional>

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// What a program adds to the contact iteration both programs share.
struct ContactHooks {
    int nedge = 0;  // edge-node load cases after the unit pressures in the plate solution file
    // At every output step, before its prints (slabnet: the deflections at the dowels).
    std::function<void(const rt::FArray<double, lim::MXEQC>& X)> before_output;
    // The control print after pass 0 of a first solution under IPRINT.
    std::function<void(const rt::FArray<double, lim::MXEQC>& X)> control_print;
};

// The body both programs' KONTAK share: contact solution of slab IS under its loads, the joint
// forces QOKRAJ at the hooks' edge nodes and the subgrade deflection WN caused by the other
// slabs; R is the resultant of the loads and its moments about the slab centre (the program's
// RESULT); writes CONTSOL record IS (unit 50), the contact flags ICS, the edge values EW and WEDG, the curling deflections WT and report lines.
// Context: reads slab (IPRINT, IUZ, LX, LY, TCOEF, TGRAD, XY); slabs (ISZAP); joints (KPOS, KSIDE,
//   NODEDG, QOKRAJ); run (IAPX); writes slab (WT); slabs (ICS); joints (EW, WEDG); contact (AKON);
//   files by unit.
void contact_solution(RunContext& ctx, int IS, const rt::FArray<double, lim::MXUZ>& WN, const rt::FArray<double, 3>& R,
                      const ContactHooks& hooks);

// Total vertical load of the slab's area and nodal loads (R(1)) and its moments about the slab
// centre (R(2) about x = LX/2, R(3) about y = LY/2): the part of RESULT both programs share.
// An element counts only where the load covers it, so a wheel overhanging an edge counts with
// its part on the slab.
// Context: reads slab (IUZ, LX, LY, NX, NX2, NY, NY2, XY); loads (IDRUH, INOD, LFLAG, PN, QUZ).
void load_resultant(RunContext& ctx, rt::FArray<double, 3>& R);

// The working contact system: equation m is column m, entry (k, m) the coefficient of unknown k
// (k = 1..N+3) and entry (N+4, m) the right-hand side.
// Held in the run context: ctx.contact.AKON.

// Pivot equation for unknown j among equations j..n of AKON: a later equation replaces the
// candidate only when its coefficient is at least 1.01 times as large in magnitude.
// Context: reads contact (AKON).
int contact_pivot(RunContext& ctx, int j, int n);
// New contact flag of a node: 1 while its stress is at most -1.0D-12; a released node (ICON 0)
// also returns when the subgrade settlement WPOD is below (1 - 1.0D-12) times the slab
// deflection WDES.
int contact_flag(int ICON, double X, double WPOD, double WDES);
// Most passes one contact solution of N nodes may take before the run stops.
constexpr int contact_pass_cap(int N) { return 2 * N + 10; }
