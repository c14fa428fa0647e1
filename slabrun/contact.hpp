// slabrun's contact solution: the shared iteration without joints, its control print with the
// load position.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Contact solution of slab IS at load position IPOL under its loads and the subgrade deflection
// WN (all zero in slabrun); writes CONTSOL record IS, the contact flags ICS and the curling deflections WT; under IPRINT the control print with
// the position's result files.
// Context: as contact_solution, with loads through RESULT; vehicle (POS, FCT, SIG) in the control print.
void KONTAK(RunContext& ctx, int IPOL, int IS, const rt::FArray<double, lim::MXUZ>& WN);

// Total vertical load of the slab in the working model (R(1)) and its moments about the slab
// centre (R(2) about x = LX/2, R(3) about y = LY/2).
// Context: as load_resultant.
void RESULT(RunContext& ctx, rt::FArray<double, 3>& R);
