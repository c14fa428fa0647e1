// Dowels of the dowel model: placement along the sides and numbering.
#pragma once

#include "runtime/farray.hpp"

// Evenly spaced dowel positions of every side of slab IS (layout selector IJ2).
void READNEDG(int IS, int IJ2);
// Dowel numbers of slab IS, side by side.
void DOWEDGE(int IS);
// Explicit dowel counts and positions of the settings file for slab IS.
void DETVOSDW(int IS, const rt::FArray<int, 9, 4>& IDOW, const rt::FArray<double, 9, 4, 30>& RDOW);
