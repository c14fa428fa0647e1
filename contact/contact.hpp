// Contact between one slab and the elastic half-space: the release/restore iteration over the
// stored plate and half-space solutions, and the resultant of the slab's loads.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Contact solution of slab IS under its loads, the joint forces QOKRAJ and the subgrade
// deflection WN caused by the other slabs. Writes CONTSOL record IS (unit 50), the contact
// flags ICS, the edge values EW and WEDG, the curling deflections WT and report lines.
// Context: reads slab (IPRINT, IUZ, LX, LY, TCOEF, TGRAD, XY); slabs (ISZAP); joints (KPOS, KSIDE,
//   NEDGN, NODEDG, QOKRAJ); run (IAPX); writes slab (WT); slabs (ICS); joints (EW, WEDG); contact
//   (AKON); files by unit.
void KONTAK(RunContext& ctx, int IS, int IJOINT, const rt::FArray<double, lim::MXUZ>& WN);

// Total vertical load that the plate of slab IDES carries (R(1)) and its moments about the slab
// centre (R(2) about x = LX/2, R(3) about y = LY/2), joint forces included.
// Context: reads slab (IUZ, LX, LY, NX, NX2, NY, NY2, XY); loads (IDRUH, INOD, LFLAG, PN, QUZ);
//   joints (KPOS, KSIDE, NEDGN, NODEDG, QOKRAJ).
void RESULT(RunContext& ctx, rt::FArray<double, 3>& R, int IDES);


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
