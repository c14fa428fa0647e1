// slabnet's result table of one slab.
#pragma once

#include "runtime/farray.hpp"

// Writes the result table of slab IS for the contact solution PSOL (contact stresses, W0,
// PHIX, PHIY), joint forces included. IFIN = 0 gives the control-print form; otherwise the
// final table with the subgrade settlement -WN.
void FORCE(const rt::FArray<double, 445>& PSOL, double TCOEF, double TGRAD,
           const rt::FArray<double, 441>& WN, int IFIN, int IS);
