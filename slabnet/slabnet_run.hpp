// slabnet's main program: start-up, the set-up of every slab, the half-space and contact
// solutions, the coupled iterations of several slabs and the final output.
#pragma once

void TORIM_2X1();
