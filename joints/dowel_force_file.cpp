#include "joints/dowel_force_file.hpp"

#include "runtime/failure.hpp"

void R_W_SPIN_SILY(int) { rt::not_built("R_W_SPIN_SILY"); }
