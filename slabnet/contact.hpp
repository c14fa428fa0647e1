// slabnet's contact solution: the shared iteration with joint forces, dowel deflections and the
// joint-force report.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Contact solution of slab IS under its loads, the joint forces QOKRAJ and the subgrade
// deflection WN caused by the other slabs; writes CONTSOL record IS (unit 50), the contact flags
// ICS, the edge values EW and WEDG, the curling deflections WT and report lines. IJOINT > 0: the deflections at the dowels
// are updated at every output step.
// Context: as contact_solution, with loads through RESULT; joints (NEDGN).
void KONTAK(RunContext& ctx, int IS, int IJOINT, const rt::FArray<double, lim::MXUZ>& WN);

// Total vertical load that the plate of slab IDES carries (R(1)) and its moments about the slab
// centre (R(2) about x = LX/2, R(3) about y = LY/2), joint forces included.
// Context: reads slab (XY, LX, LY); loads as load_resultant; joints (KPOS, KSIDE, NEDGN, NODEDG,
//   QOKRAJ).
void RESULT(RunContext& ctx, rt::FArray<double, 3>& R, int IDES);
