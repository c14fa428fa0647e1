// slabnet's input echo page: 150 lines with the joint-side table.
#pragma once

// Composes the input echo page of slab IDES from the working model and the slab tables and
// writes it as record IDES of unit 70. IJOINT: 0 edge-node joints, otherwise dowels.
void INFO(int IDES, int IJOINT);

// Appends the stored page of slab IDES to the report: three empty lines, then the used lines.
void WRINFO(int IDES);
