#include "joints/dowel_forces.hpp"

#include "runtime/failure.hpp"

void TRQEDGE() { rt::not_built("TRQEDGE"); }
