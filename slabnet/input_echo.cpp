/*
 * Forwards to compose_echo_page (final flag true) and write_echo_page.
 */
#include "slabnet/input_echo.hpp"

#include "report/input_echo.hpp"

void INFO(RunContext& ctx, int IDES, int IJOINT) { compose_echo_page(ctx, IDES, IJOINT, true); }

void WRINFO(RunContext& ctx, int IDES) { write_echo_page(ctx, IDES); }
