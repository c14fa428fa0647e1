// Element resultants of partly covered triangles turned into consistent nodal loads.
#pragma once

#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Replaces the resultant ELQ of every loaded element by a point force at its centre of action
// and adds that force's work-equivalent loads on the six DOFs of the element's vertices to PN.
// Sets INOD to 0 when no element carries a resultant. MEXP: exponents of the 21 monomials.
// Context: reads slab (DET, IPRINT, IUZ, XY); loads (ELQ); element (AINV); writes loads (INOD, PN);
//   files by unit.
void NOADL(RunContext& ctx, const rt::FArray<int, 2, 21>& MEXP);
