#include "joints/dowel_deflections.hpp"

#include "runtime/failure.hpp"

void DEFL_1() { rt::not_built("DEFL_1"); }
void WDOWQTEM(int, double, double, double, double, double) { rt::not_built("WDOWQTEM"); }
