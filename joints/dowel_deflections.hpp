// Dowel influence coefficients and the deflections at the dowels of a slab.
#pragma once

// Deflection at every dowel of every slab under a unit force at every dowel of the same slab.
void DEFL_1();
// Total deflection WDOW at every dowel of slab IS from the edge values EW, the rigid-body
// terms W0, PHIX, PHIY and the curling of the slab.
void WDOWQTEM(int IS, double W0, double PHIX, double PHIY, double TCOEF, double TGRAD);
