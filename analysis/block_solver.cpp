/*
 * Defines ZOSTAV, whose body only passes its own name to rt::not_built.
 */
#include "analysis/block_solver.hpp"

#include "runtime/failure.hpp"

void ZOSTAV(int) { rt::not_built("ZOSTAV"); }
