// The fatigue law: the number of vehicle passes a bending stress allows.
#pragma once

// N_C = 10^(16.61 - 17.61 XSIG/FCT), capped at 1.0D8 before and at 9999999 after the truncation
// to an integer; a stress whose law gives no number (NaN) allows 0 passes. Logs the values to
// the run log (unit 22).
// Context: none; the run log by unit.
void PREJEZDY(double XSIG, double FCT, int& N_C);
