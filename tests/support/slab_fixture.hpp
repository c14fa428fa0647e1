// Set-up of the current slab shared by the analysis tests: its grid mesh, walks over the
// triangles of the mesh, load resultants, the plate of a slab with its edge nodes, and blank
// tables.
#pragma once

#include "model/run_context.hpp"
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "slabnet/edge_nodes.hpp"
#include "input/slab_data_file.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "runtime/farray.hpp"

// The tables of all slabs and the load tables as a fresh run has them (the blank copies are
// static: the tables are large).
inline void clear_slab_tables(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    static const SlabTables blank{};
    slabs = blank;
}
inline void clear_load_tables(RunContext& ctx) {
    LoadTables& loads = ctx.loads;
    static const LoadTables blank{};
    loads = blank;
}

// The mesh of nx by ny grid lines on lx by ly: uniform, or with the lines at the relative
// positions rx, ry (0 to 1, every line); the whole mesh (no symmetric reduction), no control print.
inline void make_grid(RunContext& ctx, int nx, int ny, double lx, double ly, const std::vector<double>& rx = {},
                      const std::vector<double>& ry = {}) {
    SlabModel& slab = ctx.slab;
    slab.NX = nx;
    slab.NY = ny;
    slab.LX = lx;
    slab.LY = ly;
    slab.INEROV = rx.empty() ? 0 : 1;
    for (std::size_t i = 0; i < rx.size(); ++i) slab.RX(int(i) + 1) = rx[i];
    for (std::size_t j = 0; j < ry.size(); ++j) slab.RY(int(j) + 1) = ry[j];
    slab.ISYM(1) = slab.ISYM(2) = 0;
    slab.IPRINT = 0;
    convert_star_offsets(ctx);
    TRIG(ctx);
}


// Area of the triangle with the nodes a, b, c of the current slab.
inline double triangle_area(RunContext& ctx, int a, int b, int c) {
    SlabModel& slab = ctx.slab;
    return 0.5 * std::fabs((slab.XY(1, b) - slab.XY(1, a)) * (slab.XY(2, c) - slab.XY(2, a)) -
                           (slab.XY(2, b) - slab.XY(2, a)) * (slab.XY(1, c) - slab.XY(1, a)));
}

// Calls f(k, a, b) for every triangle of every node star, node k first and counterclockwise;
// each triangle comes once from each of its three vertices.
template <typename Fn>
void each_star_triangle(RunContext& ctx, Fn&& f) {
    for_each_star_triangle(ctx, ctx.slab.IUZ, f);
}

// Calls f(e, k, a, b) once for every element e of the mesh, from the first node star that holds it.
template <typename Fn>
void each_element(RunContext& ctx, Fn&& f) {
    std::set<int> seen;
    each_star_triangle(ctx, [&](int k, int a, int b) {
        int e = 0;
        NUMB(ctx, k, a, b, e);
        if (seen.insert(e).second) f(e, k, a, b);
    });
}

// A load's resultant: its force (or area) and its first moments about the axes.
struct Moments {
    double a = 0, mx = 0, my = 0;
};

// Adds the nodal forces QUZ of the current slab and their moments to m.
inline void add_nodal_forces(RunContext& ctx, Moments& m) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    for (int k = 1; k <= slab.IUZ; ++k) {
        m.a += loads.QUZ(k);
        m.mx += loads.QUZ(k) * slab.XY(1, k);
        m.my += loads.QUZ(k) * slab.XY(2, k);
    }
}

// A slab for the plate solution: grid, free-edge switch and material.
struct PlateSlab {
    int nx, ny;
    double lx, ly;
    int iokr = 1;
    double E = 3.0e4, NU = 0.15, H = 0.2;
    std::vector<double> rx = {}, ry = {};  // relative line positions; empty: uniform
};

// The plate of slab ides: its mesh, the free-edge node types when IOKR > 0, its edge nodes;
// loads cleared.
inline void make_plate(RunContext& ctx, const PlateSlab& s, int ides = 1) {
    SlabModel& slab = ctx.slab;
    slab.E = s.E;
    slab.NU = s.NU;
    slab.H = s.H;
    slab.IOKR = s.iokr;
    make_grid(ctx, s.nx, s.ny, s.lx, s.ly, s.rx, s.ry);
    if (s.iokr > 0) OKRAJ(ctx);
    DEFEDGE(ctx, ides);
    clear_load_tables(ctx);
}

// The highest load flag of every element over the load cases.
inline rt::FArray<int, 800> load_coverage(RunContext& ctx) {
    LoadTables& loads = ctx.loads;
    rt::FArray<int, 800> maxv;
    for (int e = 1; e <= 800; ++e) {
        maxv(e) = 0;
        for (int i = 1; i <= 15; ++i) maxv(e) = std::max(maxv(e), loads.LFLAG(e, i));
    }
    return maxv;
}
