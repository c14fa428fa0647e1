// Where the four sides of a slab lie: sides 1 and 2 run along y (at x = 0 and x = LX), sides 3 and 4
// run along x (at y = 0 and y = LY). Joint points are placed by their coordinate along their side.
#pragma once

// Side L runs along y (sides 1 and 2) rather than along x (sides 3 and 4).
constexpr bool runs_along_y(int L) { return L <= 2; }

// The coordinate (1 = x, 2 = y) that runs along side L.
constexpr int along_coordinate(int L) { return runs_along_y(L) ? 2 : 1; }

// The coordinate (1 = x, 2 = y) that runs across side L.
constexpr int across_coordinate(int L) { return runs_along_y(L) ? 1 : 2; }

// The name of the coordinate along side L and of the one across it.
constexpr const char* along_name(int L) { return runs_along_y(L) ? "y" : "x"; }
constexpr const char* across_name(int L) { return runs_along_y(L) ? "x" : "y"; }

// Side L lies at the far end of the slab across it (x = LX for side 2, y = LY for side 4).
constexpr bool at_far_end(int L) { return L == 2 || L == 4; }

// The side whose edge length is the slab's extent across side L: LX (side 3) across sides 1 and 2,
// LY (side 1) across sides 3 and 4.
constexpr int across_extent_side(int L) { return runs_along_y(L) ? 3 : 1; }
