/*
 * Passes slabrun's echo-page composing and writing to the shared report routines.
 */
#include "slabrun/input_echo.hpp"

#include "report/input_echo.hpp"

void INFO(RunContext& ctx, int IDES) { compose_echo_page(ctx, IDES, 0, false); }

void WRINFO(RunContext& ctx, int IDES) { write_echo_page(ctx, IDES); }
