#include "joints/dowel_deflections.hpp"

#include "runtime/failure.hpp"

void WDOWQTEM(int, double, double, double, double, double) { rt::not_built("WDOWQTEM"); }
