// The slab data file just read against the stored slab model a restart flag takes: one
// comparison for every flag, each flag naming what of the slab it needs to be the same.
#pragma once

#include <string>

#include "model/load_tables.hpp"
#include "model/slab_model.hpp"

// What of a slab a restart flag compares; combine with |.
enum SlabCompared : unsigned {
    kCompareGrid = 1u,       // the grid division (uniform or relative) and the grid lines NX, NY
    kComparePlate = 2u,      // LX, LY, E, NU, H and, on a relative division, RX and RY
    kCompareFreeEdges = 4u,  // the free-edge type of every node (the switch IOKR)
    kCompareCurling = 8u,    // TCOEF and TGRAD, where either model curls
};

// The first of the COMPARED values that the slab data file (READ) gives otherwise than the stored
// model (STORED), worded "the modulus E is 31000 in the slab data file, 30000 in the stored
// model"; "" where they agree. The free edges are compared over READ's nodes (IUZ).
std::string slab_difference(const SlabModel& stored, const SlabModel& read, unsigned compared);

// Whether the load count NLOAD of L stays within its tables (circles or quadrilaterals).
bool load_count_fits(const LoadTables& l);

// The most loads of L's kind the tables hold.
int most_loads(const LoadTables& l);
