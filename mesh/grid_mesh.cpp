/*
 * Numbers the grid nodes column by column, with node (i, j) = (i-1)*NY + j and row 1 at y = LY,
 * then places and types the nodes and finds every node's star of triangles with their element
 * numbers. TRIG must run first, because it sets the counts, XY and IUZ that OKRAJ, NUMUZ and the
 * star walks read. convert_star_offsets must fill NTAB before NUMUZ is used. ICIF turns node
 * numbers back into columns and rows for NUMB and the walks.
 */
#include "mesh/grid_mesh.hpp"

#include <cmath>

#include "model/constant_tables.hpp"
#include "model/slab_model.hpp"

// Offsets up to 8 in size move within a column and are kept. Larger ones contain a 10-row column
// step that is rescaled to NY; with NY = 7, 11 becomes 8 (next column, one row down) and -9
// becomes -6.
void convert_star_offsets(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    const int ny = slab.NY;
    for (int c = 1; c <= 25; ++c) {
        for (int l = 1; l <= 6; ++l) {
            int v = NTAB0(l, c);
            if (v > 8) v = v + ny - 10;
            else if (v < -8) v = v - ny + 10;
            slab.NTAB(l, c) = v;
        }
    }
}

void TRIG(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    const int nx = slab.NX, ny = slab.NY;
    slab.NN = nx * ny;
    slab.NX2 = nx / 2 + 1;
    slab.NY2 = ny / 2 + 1;
    // Under symmetry, only the columns or rows up to the middle line are computed; NX = 7 with
    // ISYM(1) = 1 gives 4 columns.
    const int cx = slab.ISYM(1) == 1 ? slab.NX2 : nx;
    const int cy = slab.ISYM(2) == 1 ? slab.NY2 : ny;
    slab.NNS = cx * cy;
    slab.NBAND(1) = cy + 2;
    slab.NBAND(2) = 6 * cy;
    slab.NBAND(3) = 6 * cy + 6;
    slab.NBAND(4) = 6 * cy + 12;

    // Uniform division: coordinates accumulated column by column and down each column.
    const double dx = slab.LX / double(nx - 1);
    const double dy = slab.LY / double(ny - 1);
    int k = 0;
    double x = 0.0;
    for (int i = 1; i <= nx; ++i) {
        double y = slab.LY;
        for (int j = 1; j <= ny; ++j) {
            ++k;
            slab.NTYPE(k) = 0;
            slab.IEQ(k) = k;
            if (slab.INEROV == 0) {
                slab.XY(1, k) = x;
                slab.XY(2, k) = y;
            } else {
                // RX and RY give per-column and per-row fractions of the slab size, with y
                // measured down from LY.
                slab.XY(1, k) = slab.LX * slab.RX(ICIF(ctx, k, 1));
                slab.XY(2, k) = (1.0 - slab.RY(ICIF(ctx, k, 2))) * slab.LY;
            }
            y -= dy;
        }
        x += dx;
    }
    slab.IUZ = k;
}

void OKRAJ(RunContext& ctx) {
    SlabModel& slab = ctx.slab;
    const int n = slab.NX * slab.NY;
    for (int k = 1; k <= n; ++k) {
        const double x = slab.XY(1, k), y = slab.XY(2, k);
        // The tolerance is absolute. Because TRIG cleared NTYPE, corners end at 10 and other edge
        // nodes at 4 or 6.
        if (x < 1.0e-6 || std::fabs(x - slab.LX) < 1.0e-6) slab.NTYPE(k) = 4;
        if (y < 1.0e-6 || std::fabs(y - slab.LY) < 1.0e-6) slab.NTYPE(k) += 6;
    }
}

// With N = 7 and M = 4, the results are 1, 2, 2, 3, 4, 4, 5 for I = 1..7.
int IUR(int I, int N, int M) {
    if (I == 1 || I == N) return (I / N) * 4 + 1;
    if (I < M) return 2;
    if (I == M) return 3;
    return 4;
}

int ICIF(RunContext& ctx, int K, int mode) {
    SlabModel& slab = ctx.slab;
    // In 64 bits: a node number from a damaged table must not overflow on its way to the check
    // that refuses it.
    const long long i = (static_cast<long long>(K) - 1) / slab.NY + 1;
    // With NY = 5, node 12 lies in column 3, row 2.
    return static_cast<int>(mode == 1 ? i : K - (i - 1) * slab.NY);
}

int ICIFF(RunContext& ctx, int K, int mode) {
    SlabModel& slab = ctx.slab;
    const int i = (K - 1) / slab.NY + 1;
    const int j = K - (i - 1) * slab.NY;
    // With NY = 7 and NY2 = 4, row 6 returns -2, because row 2 is its mirror line.
    if (mode == 2) return j <= slab.NY2 ? j : j - slab.NY - 1;
    return i <= slab.NX2 ? i : i - slab.NX - 1;
}

void NUMUZ(RunContext& ctx, int I, int J, rt::FArray<int, lim::MXSTAR>& ring, int& count) {
    SlabModel& slab = ctx.slab;
    // c runs over 1..25; 13 is the node on both middle lines.
    const int c = 5 * IUR(I, slab.NX, slab.NX2) + IUR(J, slab.NY, slab.NY2) - 5;
    const int k0 = grid_node(I, J, slab.NY);
    int zero_at = 0;
    for (int l = 1; l <= 6; ++l) {
        ring(l) = static_cast<int>(static_cast<long long>(k0) + slab.NTAB(l, c));
        // A zero offset ends an open ring and leaves the node itself in ring(zero_at).
        if (slab.NTAB(l, c) == 0) {
            zero_at = l;
            break;
        }
    }
    if (zero_at == 0) {
        count = 6;
        ring(7) = ring(1);
    } else if (c == 13) {
        ring(5) = ring(1);
        count = 4;
    } else {
        // At an edge, zero_at - 1 neighbours give zero_at - 2 triangles.
        count = zero_at - 2;
    }
}

void NUMB(RunContext& ctx, int N1, int N2, int N3, int& NEL) {
    SlabModel& slab = ctx.slab;
    int mn = N1, mx = N1;
    if (N2 < mn) mn = N2;
    if (N3 < mn) mn = N3;
    if (N2 > mx) mx = N2;
    if (N3 > mx) mx = N3;
    const int mid = static_cast<int>(static_cast<long long>(N1) + N2 + N3 - mn - mx);
    int a, c;
    // a is the upper of the two vertices that share a column, and l is 1 when the third vertex
    // lies to the left. For NY = 3, nodes 2, 4, 5 give a = 4, c = 2, l = 1 and NEL = (4-1-2)*2 + 1
    // = 3.
    if (mid - mn == 1) {
        a = mn;
        c = mx;
    } else {
        a = mid;
        c = mn;
    }
    const long long i = ICIF(ctx, a, 1), j = ICIF(ctx, a, 2);
    const int l = c < a ? 1 : 0;
    NEL = static_cast<int>((2 * i - l - 2) * (slab.NY - 1) + j);
}

void build_star_walk(RunContext& ctx, StarWalk& w) {
    SlabModel& slab = ctx.slab;
    w.NENT = 0;
    for_each_star_triangle(ctx, slab.IUZ, [&](int ju, int l, int k) {
        int e = 0;
        NUMB(ctx, ju, l, k, e);
        // Each triangle is entered three times, always with the same element number.
        ++w.NENT;
        w.ENT(1, w.NENT) = ju;
        w.ENT(2, w.NENT) = l;
        w.ENT(3, w.NENT) = k;
        w.ENT(4, w.NENT) = e;
    });
}
