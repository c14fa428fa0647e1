// Element shape classes and their matrices.
#include "model/run_context.hpp"
#include "mesh/shape_classes.hpp"

#include <cmath>
#include <string>

#include "mesh/element_matrices.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/limits.hpp"
#include "model/slab_model.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"

namespace {

// Key of the triangle with the vertex nodes n1, n2, n3.
int element_key(RunContext& ctx, int n1, int n2, int n3) {
    SlabModel& slab = ctx.slab;
    return (ICIF(ctx, n1, 1) + ICIF(ctx, n2, 1) + ICIF(ctx, n3, 1) - 3) * slab.M3 + ICIF(ctx, n1, 2) + ICIF(ctx, n2, 2) +
           ICIF(ctx, n3, 2);
}

// Inserts a key into the ascending list KEY(1..NE) unless it is there already.
void insert_key(RunContext& ctx, int key) {
    SlabModel& slab = ctx.slab;
    if (slab.NE == 0) {
        slab.KEY(1) = key;
        slab.NE = 1;
        return;
    }
    int last_smaller = 0;
    for (int e = 1; e <= slab.NE; ++e) {
        if (slab.KEY(e) == key) return;
        if (slab.KEY(e) < key) last_smaller = e;
    }
    for (int e = slab.NE; e > last_smaller; --e) slab.KEY(e + 1) = slab.KEY(e);
    slab.KEY(last_smaller + 1) = key;
    slab.NE = slab.NE + 1;
}

// Coordinate ranges and legs of element e from its vertices n1, n2, n3.
void element_geometry(RunContext& ctx, int e, int n1, int n2, int n3) {
    SlabModel& slab = ctx.slab;
    auto& ELGEO = ctx.element.ELGEO;
    const int v[3] = {n1, n2, n3};
    double tab[3][3];  // rows x, y, side length; one column per vertex
    for (int c = 0; c < 3; ++c) {
        const int p = v[c], q = v[(c + 1) % 3];
        tab[0][c] = slab.XY(1, p);
        tab[1][c] = slab.XY(2, p);
        const double dx = slab.XY(1, q) - slab.XY(1, p);
        const double dy = slab.XY(2, q) - slab.XY(2, p);
        tab[2][c] = std::sqrt(dx * dx + dy * dy);
    }
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 2; ++i)
            for (int j = i + 1; j < 3; ++j)
                if (tab[r][j] <= tab[r][i]) {
                    const double s = tab[r][i];
                    tab[r][i] = tab[r][j];
                    tab[r][j] = s;
                }
    for (int r = 0; r < 3; ++r) {
        ELGEO(1, r + 1, e) = tab[r][0];
        ELGEO(2, r + 1, e) = tab[r][r == 2 ? 1 : 2];
    }
}

// Computes the matrices of the prototype triangle of element e's class and writes them as
// record NCLS of "xs13".
void open_class(RunContext& ctx, int e) {
    SlabModel& slab = ctx.slab;
    auto& ELGEO = ctx.element.ELGEO;
    auto& KFCL = ctx.element.KFCL;
    Xyt xyt{};
    Tv TV{};
    Tm TM{};
    Cm CM{};
    Dloc DLOC{};
    rt::FArray<double, 18, 18> K{};
    rt::FArray<double, 18, 4> F{};
    const double xmin = ELGEO(1, 1, e), ymin = ELGEO(1, 2, e);
    xyt(1, 1) = xmin;
    xyt(2, 1) = ymin;
    xyt(1, 2) = xmin + ELGEO(1, 3, e);
    xyt(2, 2) = ymin;
    xyt(1, 3) = xmin;
    xyt(2, 3) = ymin + ELGEO(2, 3, e);
    TFIM(ctx, xyt, TV, TM, CM, DLOC);
    STIF(ctx, TV, TM, CM, DLOC, K, F);
    for (int j = 1; j <= 18; ++j)
        for (int i = 1; i <= 18; ++i) KFCL(i, j) = K(i, j);
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 18; ++i) KFCL(i, 18 + j) = F(i, j);
    rt::write_direct(unit::XS13, slab.NCLS, KFCL.data(), sizeof(KFCL.data_));
}

bool same_legs(RunContext& ctx, int e, int r) {
    auto& ELGEO = ctx.element.ELGEO;
    return std::fabs(1.0 - ELGEO(1, 3, e) / ELGEO(1, 3, r)) <= 1.0e-5 &&
           std::fabs(1.0 - ELGEO(2, 3, e) / ELGEO(2, 3, r)) <= 1.0e-5;
}

}  // namespace

void STIFM(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    // Element list: the keys of all triangles, ascending, each once.
    for (int e = 1; e <= 2 * (slab.NX - 1) * (slab.NY - 1); ++e) slab.KEY(e) = 0;
    slab.NE = 0;
    for_each_star_triangle(ctx, slab.IUZ, [&](int K, int L, int M) { insert_key(ctx, element_key(ctx, K, L, M)); });

    for (int e = 1; e <= slab.NE; ++e) slab.KLASS(e) = -1;

    // Element geometry, from every vertex of every element (the same result each time).
    for_each_star_triangle(ctx, slab.IUZ, [&](int K, int L, int M) {
        const int key = element_key(ctx, K, L, M);
        int e = 1;
        while (e < slab.NE && slab.KEY(e) != key) ++e;
        if (slab.KLASS(e) < 0) element_geometry(ctx, e, K, M, L);
    });

    // Classes by the two legs, relative tolerance 1.0E-5; one record per class.
    slab.NCLS = 0;
    for (int e = 1; e <= slab.NE; ++e) {
        int match = 0;
        for (int m = 1; m <= slab.NCLS && match == 0; ++m)
            if (same_legs(ctx, e, slab.KLS(m))) match = m;
        if (match > 0) {
            slab.KLASS(e) = match;
            continue;
        }
        if (slab.NCLS >= lim::MXCLS)
            rt::bad_input("more than " + std::to_string(lim::MXCLS) +
                          " element shape classes: the grid division has too many cell sizes");
        slab.NCLS = slab.NCLS + 1;
        slab.KLASS(e) = slab.NCLS;
        slab.KLS(slab.NCLS) = e;
        open_class(ctx, e);
    }
}
