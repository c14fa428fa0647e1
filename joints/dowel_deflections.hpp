// Deflections at the dowels of a slab after its contact solution.
#pragma once

// Total deflection WDOW at every dowel of slab IS from the edge values EW, the rigid-body
// terms W0, PHIX, PHIY and the curling of the slab.
void WDOWQTEM(int IS, double W0, double PHIX, double PHIY, double TCOEF, double TGRAD);
