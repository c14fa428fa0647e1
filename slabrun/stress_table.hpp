// The stress table of all positions, "STRESS_CYCLE.TXT".
#pragma once

// Writes every node's bending stresses at every load position from the stress store SIG to
// unit 47, rows in the order x, y, xy, and closes the unit.
void STRESS_SORT();
