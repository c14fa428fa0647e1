// slabrun's main program: the vehicle, the control file, the result directory and files, the
// one-slab contact solution of every load position and the stress table of all positions.
#pragma once

void TORIM();

// The complete one-slab contact solution of load position IPOL: slab input with the position's
// circles, plate solution or restore, input echo, half-space, contact and result tables.
void CONTACT_SOL(int IPOL);
