// Triangle description, DOF exchange, removed DOFs and element load intensity.
#include "model/run_context.hpp"
#include "mesh/node_conditions.hpp"

#include <cmath>

#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "model/constant_tables.hpp"
#include "model/slab_model.hpp"

void DEF(RunContext& ctx, int N1, int N2, int N3, int& KL, int& IORI, int& ISW, rt::FArray<int, 3>& IVX,
         rt::FArray<double, 6>& DSIG) {
    SlabModel& slab = ctx.slab;
    const int N[4] = {0, N1, N2, N3};
    // Positions of the highest, the lowest and the middle node number.
    int ih = 1, il = 1;
    // This assumes three distinct nodes. The three positions sum to 6, which gives im.
    for (int p = 2; p <= 3; ++p) {
        if (N[p] >= N[ih])
            ih = p;
        else if (N[p] <= N[il])
            il = p;
    }
    const int im = 6 - ih - il;

    // Subtracting three times the lowest node's code leaves a value that depends only on the
    // shape. With NY = 3 (M3 = 9), nodes 1, 2, 4 give key 13 and kdiff 10 = KDIFF(3), so IORI = 3.
    const int key = (ICIF(ctx, N1, 1) + ICIF(ctx, N2, 1) + ICIF(ctx, N3, 1) - 3) * slab.M3 + ICIF(ctx, N1, 2) +
                    ICIF(ctx, N2, 2) + ICIF(ctx, N3, 2);
    const int kdiff = key - 3 * ((ICIF(ctx, N[il], 1) - 1) * slab.M3 + ICIF(ctx, N[il], 2));
    IORI = 1;
    // KDIFF(1) is not tested; a triangle that matches none of entries 2..4 stays type 1.
    for (int L = 2; L <= 4; ++L)
        if (kdiff == slab.KDIFF(L)) {
            IORI = L;
            break;
        }

    KL = slab.KLASS(1);
    for (int L = 2; L <= slab.NE; ++L)
        if (slab.KEY(L) == key) {
            KL = slab.KLASS(L);
            break;
        }

    // Canonical vertex 1 is the right-angle corner.
    IVX(il) = VAB(1, IORI);
    IVX(im) = VAB(2, IORI);
    IVX(ih) = 6 - IVX(il) - IVX(im);

    int P[4] = {0, 0, 0, 0};  // nodes at canonical vertices 1, 2, 3
    for (int i = 1; i <= 3; ++i) P[IVX(i)] = N[i];
    auto dist = [&slab](int a, int b) {
        const double dx = slab.XY(1, b) - slab.XY(1, a);
        const double dy = slab.XY(2, b) - slab.XY(2, a);
        return std::sqrt(dx * dx + dy * dy);
    };
    const double S = dist(P[1], P[2]) - dist(P[1], P[3]);
    // Legs differing by at most 1.0e-5 count as equal and keep ISW = 1.
    ISW = ((S > 1.0e-5 && IORI < 3) || (S < -1.0e-5 && IORI > 2)) ? 3 : 1;

    for (int d = 1; d <= 6; ++d) DSIG(d) = 1.0;
    if (IORI >= 2) {
        DSIG(2) = SGN(1, IORI - 1);
        DSIG(3) = SGN(2, IORI - 1);
        // w, w,xx and w,yy keep their sign under these reflections, while w,xy flips with each
        // first derivative.
        DSIG(5) = DSIG(2) * DSIG(3);
    }
}

int ISFX(int d) {
    switch (d) {
        case 2: return 3;
        case 3: return 2;
        case 4: return 6;
        case 6: return 4;
        default: return d;
    }
}

void ULSYM(RunContext& ctx, int N, rt::FArray<int, 3>& LCON, int& LSUM) {
    SlabModel& slab = ctx.slab;
    LCON(1) = LCON(2) = LCON(3) = 0;
    if (ICIF(ctx, N, 2) == slab.NY2 && slab.ISYM(2) == 1) LCON(1) = 3;
    if (ICIF(ctx, N, 1) == slab.NX2 && slab.ISYM(1) == 1) LCON(2) = 2;
    // For a free-edge node, its type replaces the first entry; a corner (type 10) removes 4 and 6,
    // so its LSUM is 10.
    if (LCON(1) + LCON(2) > 0) LCON(3) = 5;
    if (slab.NTYPE(N) != 0) {
        LCON(1) = slab.NTYPE(N);
        if (slab.NTYPE(N) >= 7) {
            LCON(1) = 4;
            LCON(3) = 6;
        }
    }
    LSUM = LCON(1) + LCON(2) + LCON(3);
}

int LTEST(int d, const rt::FArray<int, 3>& LCON, int LSUM) {
    // At a corner, DOF 5 counts as removed although the list holds 4 and 6.
    if (LSUM >= 10 && d == 5) return 10;
    int n = 0;
    for (int i = 1; i <= 3; ++i)
        if (LCON(i) == d) ++n;
    return n;
}

double LOAD(RunContext& ctx, double XC, double YC, int e) {
    LoadTables& loads = ctx.loads;
    if (loads.IDRUH <= 0)
        return (loads.X1 <= XC && XC <= loads.X2 && loads.Y1 <= YC && YC <= loads.Y2) ? loads.Q : loads.Q0;
    double q = 0.0;
    for (int i = 1; i <= loads.NLOAD; ++i)
        if (loads.LFLAG(e, i) == 10) q += loads.CIRC(4, i);
    return q;
}
