#include "joints/dowel_placement.hpp"

#include "runtime/failure.hpp"

void READNEDG(int, int) { rt::not_built("READNEDG"); }
void DOWEDGE(int) { rt::not_built("DOWEDGE"); }
void DETVOSDW(int, const rt::FArray<int, 9, 4>&, const rt::FArray<double, 9, 4, 30>&) { rt::not_built("DETVOSDW"); }
