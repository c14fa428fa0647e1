// The joint-force report of one slab.
#pragma once

// Writes the joint forces of the joints that slab IS owns to the report, at the edge nodes
// (IJOINT = 0) or at the dowels (otherwise).
void LINKFORC(int IS, int IJOINT);
