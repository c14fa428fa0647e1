#include "slabrun/input_echo.hpp"

#include "analysis/input_echo.hpp"
#include "slabrun/vehicle_pass.hpp"

void INFO(int IDES) { compose_echo_page(IDES, SLABRUN_MXLINE, 0, false); }

void WRINFO(int IDES) { write_echo_page(IDES, SLABRUN_MXLINE); }
