// Distribution of circular area loads onto the triangle mesh.
#pragma once

#include "analysis/limits.hpp"
#include "runtime/farray.hpp"

void LOADN();

// The triangles of all node stars in the order the load distributions walk them (nodes in
// ascending order, the triangles of a star in ring order), each with its element number.
// Every triangle appears once from each of its three vertices.
struct StarWalk {
    int NENT = 0;                                // number of entries
    rt::FArray<int, 4, 3 * lim::MXPRV> ENT;      // per entry: node, ring node L, ring node K, element
};
// Builds the walk for the current slab's mesh.
void build_star_walk(StarWalk& w);
