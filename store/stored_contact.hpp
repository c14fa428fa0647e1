// A restart with the third restart flag takes a slab's contact solution from CONTSOL instead of
// solving the contact again. These checks make sure it is one the slab's plate, half-space and
// loads give: a damaged or foreign record ends the run with an input error naming the file, the
// slab and the value that differs.
#pragma once

#include <functional>

#include "model/run_context.hpp"

// The contact solution of slab IS in CONTSOL, kept from an earlier run: finite, no tension, and,
// for a slab without joints, in equilibrium with the slab's loads; in a run of one slab also the
// contact conditions it was solved to (no other slab's stresses). The slab's model must be in
// memory and unit 27 open on its plate solutions, record 1 its external load; its own half-space
// record is the one computed anew or one compared whole with it, so a miss names CONTSOL alone.
// Context: reads slab; loads (through the load resultant); run (FN50, NDES); slabs (ITYPE, ISZAP);
// files by unit.
void check_stored_contact(RunContext& ctx, int IS);

// Whether the stored contact solutions of a field are held to their contact conditions: several
// slabs, no joints, and every slab takes its contact solution from CONTSOL (its third restart
// flag set). Context: reads run (NDES); slabs (IREA, ITYPE).
bool field_contact_checked(RunContext& ctx);

// The stored contact solutions of every slab of such a field, each against the contact
// conditions it was solved to, with the subgrade deflection that the other slabs' stored
// stresses cause (NEIGHB). A slab that misses them is refused naming its record, with the
// records of the slabs that miss by a larger deflection (whose stresses may have made it miss)
// and, when STORED_HALF_SPACE (a half-space record kept from an earlier run for any slab), the
// records towards it. OPEN_PLATE(IS) opens unit 27 on slab IS's plate solutions with record 1
// its external load; the check closes it.
// Context: reads as check_stored_contact, and run (FN37); writes slab (the models restored in turn).
void check_field_contacts(RunContext& ctx, bool stored_half_space, const std::function<void(int IS)>& open_plate);
