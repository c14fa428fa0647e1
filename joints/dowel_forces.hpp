// Dowel forces spread onto the edge nodes around each dowel.
#pragma once

void TRQEDGE();
