#include "joints/joint_mismatch.hpp"

#include "runtime/failure.hpp"

void NEIGWEDG(int, rt::FArray<double, 2>&) { rt::not_built("NEIGWEDG"); }
void STYKDES(int, int&, int&, int, rt::FArray<double, 2>&, int&, double) { rt::not_built("STYKDES"); }
