/*
 * Defines LOADN, whose body only passes its own name to rt::not_built.
 */
#include "analysis/circle_loads.hpp"

#include "runtime/failure.hpp"

void LOADN() { rt::not_built("LOADN"); }
