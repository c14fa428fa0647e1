#include "slabnet/input_echo.hpp"

#include "analysis/input_echo.hpp"

void INFO(int IDES, int IJOINT) { compose_echo_page(IDES, MXLINE, IJOINT, true); }

void WRINFO(int IDES) { write_echo_page(IDES, MXLINE); }
