// The one instance of each shared data group, with the constant tables of the slab model.
#include "model/load_tables.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"

SlabModel slab{};
LoadTables loads{};
SlabTables slabs{};
RunSettings run{};

namespace {

// Fills the constant tables that travel with the slab model.
void set_constant_tables(SlabModel& m) {
    // Signs of w,x and w,y for orientation types 2, 3 and 4.
    const double sgn[6] = {-1, -1, +1, -1, -1, +1};
    for (int k = 0; k < 6; ++k) m.SGN.flat(k + 1) = sgn[k];
    // Canonical vertices of the lowest and the middle node per orientation type.
    const int vab[8] = {3, 1, 2, 1, 1, 2, 3, 2};
    for (int k = 0; k < 8; ++k) m.VAB.flat(k + 1) = vab[k];
    // Node-star offsets per position class, written for NY = 10.
    const int ntab0[25][6] = {
        {1, 10, 0, 0, 0, 0},        {1, 10, 9, -1, 0, 0},        {1, 11, 10, 9, -1, 0},
        {1, 11, 10, -1, 0, 0},      {10, -1, 0, 0, 0, 0},        {-10, -9, 1, 10, 0, 0},
        {-10, -9, 1, 10, 9, -1},    {-10, 1, 11, 10, 9, -1},     {-10, 1, 11, 10, -1, -11},
        {10, -1, -11, -10, 0, 0},   {-10, -9, 1, 11, 10, 0},     {-10, -9, 1, 11, 10, -1},
        {-10, 1, 10, -1, 0, 0},     {-10, 1, 10, 9, -1, -11},    {10, 9, -1, -11, -10, 0},
        {-10, 1, 11, 10, 0, 0},     {-10, 1, 11, 10, -1, -11},   {-10, -9, 1, 10, -1, -11},
        {-10, -9, 1, 10, 9, -1},    {10, 9, -1, -10, 0, 0},      {-10, 1, 0, 0, 0, 0},
        {-1, -11, -10, 1, 0, 0},    {-1, -11, -10, -9, 1, 0},    {-1, -10, -9, 1, 0, 0},
        {-1, -10, 0, 0, 0, 0}};
    for (int c = 1; c <= 25; ++c)
        for (int l = 1; l <= 6; ++l) m.NTAB0(l, c) = ntab0[c - 1][l - 1];
}

const bool constants_set = (set_constant_tables(slab), true);

}  // namespace
