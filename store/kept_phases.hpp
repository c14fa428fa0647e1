// The second and third restart flags keep a slab's half-space record and its first contact
// solution from an earlier run. Both programs take each phase the same way: what is kept is
// checked before it is used, what is not is computed; the flag is set after either, so that
// later passes of the run take the phase's result as it stands.
#pragma once

#include <functional>

#include "model/run_context.hpp"

// The half-space records of slab IS: kept under its second restart flag and then checked
// (check_stored_half_space), otherwise computed by COMPUTE. Returns whether they were kept.
// Context: reads and sets slabs (IREA); as check_stored_half_space.
bool take_or_compute_half_space(RunContext& ctx, int IS, const std::function<void()>& compute);

// The first contact solution of slab IS: kept under its third restart flag, then checked
// (check_stored_contact) and handed to TAKE (may be empty), otherwise solved by SOLVE.
// Context: reads and sets slabs (IREA); as check_stored_contact.
void take_or_solve_contact(RunContext& ctx, int IS, const std::function<void()>& solve,
                           const std::function<void()>& take = {});
