// Grid mesh of the current slab: node numbering and coordinates, free-edge node types, the
// diamond triangulation, element numbers and node stars.
#pragma once

#include "model/run_context.hpp"
#include "model/limits.hpp"
#include "runtime/farray.hpp"

// Node number of grid column i and row j on a grid of ny rows.
constexpr int grid_node(int i, int j, int ny) { return (i - 1) * ny + j; }

// The two triangles of the grid cell whose top left node is in column i and row j, as vertex
// triples in element order: the diagonals form a diamond around the node (NX2, NY2).
struct CellTriangles {
    int t1[3], t2[3];
};
constexpr CellTriangles cell_triangles(int i, int j, int ny, int nx2, int ny2) {
    const int a = grid_node(i, j, ny);  // top left; b below it, c right of it, d below c
    const int b = a + 1, c = a + ny, d = c + 1;
    if ((i < nx2) == (j < ny2)) return {{a, b, c}, {b, c, d}};  // diagonal from b up to c
    return {{a, b, d}, {a, c, d}};                              // diagonal from a down to d
}

// Node-star offsets of the current slab's NY, from the table written for NY = 10.
// Context: reads slab (NY); writes slab (NTAB).
void convert_star_offsets(RunContext& ctx);
// Counts, band sizes, node coordinates, cleared node types and block numbers.
// Context: reads slab (INEROV, ISYM, LX, LY, NX, NY, RX, RY); writes slab (IEQ, IUZ, NBAND, NN,
//   NNS, NTYPE, NX2, NY2, XY).
void TRIG(RunContext& ctx);
// Free-edge node types from the node coordinates.
// Context: reads slab (LX, LY, NX, NY, XY); writes slab (NTYPE).
void OKRAJ(RunContext& ctx);
// Ring of neighbour nodes of grid node (I, J) in counterclockwise order and the number of
// triangles around it; triangle t has the vertices node, ring(t), ring(t+1).
// Context: reads slab (NTAB, NX, NX2, NY, NY2).
void NUMUZ(RunContext& ctx, int I, int J, rt::FArray<int, lim::MXSTAR>& ring, int& count);
// Position class 1..5 of index I on a line of N grid lines whose middle line is M.
int IUR(int I, int N, int M);
// Grid column (mode 1) or row (mode 2) of node K.
// Context: reads slab (NY).
int ICIF(RunContext& ctx, int K, int mode);
// Grid row (mode 2) or column (other modes) of node K; past the middle line the negated
// index of its mirror line.
// Context: reads slab (NX, NX2, NY, NY2).
int ICIFF(RunContext& ctx, int K, int mode);
// Element number of the triangle with the vertex nodes N1, N2, N3 in any order.
// Context: reads slab (NY).
void NUMB(RunContext& ctx, int N1, int N2, int N3, int& NEL);

// Calls f(node, L, K) for every triangle of every node star: nodes in ascending order, the
// triangles of a star in ring order (the triangle node, ring(t), ring(t+1)). Every triangle
// comes once from each of its three vertices.
// Context: reads as ICIF and NUMUZ.
template <typename F>
void for_each_star_triangle(RunContext& ctx, int nodes, F&& f) {
    rt::FArray<int, lim::MXSTAR> ring;
    int count = 0;
    for (int k = 1; k <= nodes; ++k) {
        NUMUZ(ctx, ICIF(ctx, k, 1), ICIF(ctx, k, 2), ring, count);
        for (int t = 1; t <= count; ++t) f(k, ring(t), ring(t + 1));
    }
}

// The star triangles of the current slab in walking order, each with its element number, built
// once so that a distribution can walk them again for every load.
struct StarWalk {
    int NENT = 0;                                // number of entries
    rt::FArray<int, 4, 3 * lim::MXPRV> ENT;      // per entry: node, ring node L, ring node K, element
};
// Context: reads slab (IUZ).
void build_star_walk(RunContext& ctx, StarWalk& w);
