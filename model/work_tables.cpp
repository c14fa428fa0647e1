/*
 * Builds the element tables; the interpolation table AINV starts as a copy of AINV_EXACT, and the
 * other tables are value-initialised.
 */
#include "model/work_tables.hpp"

#include "model/constant_tables.hpp"

ElementTables::ElementTables() : AINV(AINV_EXACT), MEXP{}, DEXP{}, ELGEO{}, KFCL{} {}
