#include "slabnet/edge_nodes.hpp"

#include "joints/joint_sides.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"

void DEFEDGE(RunContext& ctx, int IS) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    const int nx = slab.NX, ny = slab.NY;
    joints.NEDGN(IS) = 2 * nx + 2 * ny;
    const int start[lim::MXSID] = {1, slab.NN - ny + 1, ny, 1};
    const int step[lim::MXSID] = {1, 1, ny, ny};
    const int count[lim::MXSID] = {ny, ny, nx, nx};
    int k = 0;
    for (int l = 1; l <= 4; ++l) {
        joints.ISTART(IS, l) = start[l - 1];
        joints.ISTEP(IS, l) = step[l - 1];
        joints.NEDGS(IS, l) = count[l - 1];
        for (int j = 1; j <= count[l - 1]; ++j) {
            ++k;
            const int node = start[l - 1] + (j - 1) * step[l - 1];
            joints.KSIDE(IS, k) = l;
            joints.KPOS(IS, k) = j;
            joints.NODEDG(IS, k) = node;
            joints.NODESD(IS, l, j) = node;
            joints.KEDG(IS, l, j) = k;
            // Joint points of the edge-node model sit at the side's nodes.
            if (slabs.ITYPE(IS, l) != 0) joints.VOSDOW(IS, l, j) = slab.XY(along_coordinate(l), node);
        }
    }
}

void EDGECOEF(RunContext& ctx, int IS, int A1, int A2, int A3, int A4, int B1, int B2, int B3, int B4) {
    JointData& joints = ctx.joints;
    const double v = joints.WEDGINFL(IS, A1, B1);
    joints.EDGINF(IS, A1, B1) = v;
    joints.EDGINF(IS, A2, B2) = v;
    joints.EDGINF(IS, A3, B3) = v;
    joints.EDGINF(IS, A4, B4) = v;
}

void EDGEINF(RunContext& ctx, int IS) {
    SlabModel& slab = ctx.slab;
    JointData& joints = ctx.joints;
    const int nx = slab.NX, ny = slab.NY;
    // With an even number of lines the mesh and the supported centre node are not mirror
    // images of themselves, so the mirrored coefficients would not belong to this plate: every
    // coefficient is computed, and those computed stand.
    if (nx % 2 == 0 || ny % 2 == 0) {
        const int n = joints.NEDGN(IS);
        for (int m = 1; m <= n; ++m)
            for (int k = 1; k <= n; ++k) joints.EDGINF(IS, m, k) = joints.WEDGINFL(IS, m, k);
        return;
    }
    const int ny1 = ny + 1, nx1 = nx + 1;
    // Sources: the first half of side 1 with its images on sides 1 and 2.
    for (int p = 1; p <= ny1 / 2; ++p) {
        const int a1 = p, a2 = ny1 - p, a3 = ny + p, a4 = ny + ny1 - p;
        for (int q = 1; q <= ny; ++q) {
            EDGECOEF(ctx, IS, a1, a2, a3, a4, q, ny1 - q, ny + q, ny + ny1 - q);
            EDGECOEF(ctx, IS, a1, a2, a3, a4, ny + q, ny + ny1 - q, q, ny1 - q);
        }
        for (int q = 1; q <= nx; ++q) {
            EDGECOEF(ctx, IS, a1, a2, a3, a4, 2 * ny + q, 2 * ny + nx + q, 2 * ny + nx1 - q, 2 * ny + nx + nx1 - q);
            EDGECOEF(ctx, IS, a1, a2, a3, a4, 2 * ny + nx + q, 2 * ny + q, 2 * ny + nx + nx1 - q, 2 * ny + nx1 - q);
        }
    }
    // Sources: the first half of side 3 with its images on sides 3 and 4.
    for (int p = 1; p <= nx1 / 2; ++p) {
        const int a1 = 2 * ny + p, a2 = 2 * ny + nx1 - p, a3 = 2 * ny + nx + p, a4 = 2 * ny + nx + nx1 - p;
        for (int q = 1; q <= ny; ++q) {
            EDGECOEF(ctx, IS, a1, a2, a3, a4, q, ny + q, ny1 - q, ny + ny1 - q);
            EDGECOEF(ctx, IS, a1, a2, a3, a4, ny + q, q, ny + ny1 - q, ny1 - q);
        }
        for (int q = 1; q <= nx; ++q) {
            EDGECOEF(ctx, IS, a1, a2, a3, a4, 2 * ny + q, 2 * ny + nx1 - q, 2 * ny + nx + q, 2 * ny + nx + nx1 - q);
            EDGECOEF(ctx, IS, a1, a2, a3, a4, 2 * ny + nx + q, 2 * ny + nx + nx1 - q, 2 * ny + q, 2 * ny + nx1 - q);
        }
    }
}
