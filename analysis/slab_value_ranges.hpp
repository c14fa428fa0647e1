// Values of a slab data file whose use would overflow or underflow, and loads that cannot act as
// written: found right after reading, before anything is computed from them.
#pragma once

// Dimensions, thickness and moduli of slab IS: each of them, and the scales the computation
// forms from them (area, plate stiffness, plate and half-space deflections, curling), must keep
// its square finite and normal. Reads the working model; ends the run with an input error
// naming the slab data file (unit 3), the slab and the value.
void check_value_ranges(int IS);

// The loads of slab IS as read: a circle of negative radius is an input error; a load rectangle
// with X1 > X2 or Y1 > Y2 loads nothing inside it, as written, and is reported on standard
// error; every load force must keep its square finite. Reads the working model and the loads.
void check_load_values(int IS);
