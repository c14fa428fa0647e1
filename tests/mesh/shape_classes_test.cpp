// Element keys, shape classes, the "xs13" records, and the bridge to the node equations:
// class matrices mapped onto each triangle (orientation, leg swap, slope signs) give the same
// plate stiffness and loads as every triangle's own matrices.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "mesh/element_matrices.hpp"
#include "mesh/grid_mesh.hpp"
#include "mesh/node_conditions.hpp"
#include "mesh/plate_triangle.hpp"
#include "mesh/shape_classes.hpp"
#include "model/slab_model.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

using K18 = rt::FArray<double, 18, 18>;
using F18 = rt::FArray<double, 18, 4>;

// A fresh folder as the current directory, "xs13" open on unit 13 as the driver opens it.
struct Classes : public ContextTest {
    TempFolder tmp;
    void SetUp() override {
        AINV = AINV_EXACT;
        scale_plate_table(ctx);
        slab.E = 3.0e4;
        slab.NU = 0.15;
        slab.H = 0.22;
        rt::open(13, "xs13", rt::Form::Unformatted, rt::Access::Direct, kXs13Recl);
    }
    void TearDown() override { rt::close_delete(13); }
    // Uniform grid, or relative division with the given line positions (0 .. 1).
    void grid(int nx, int ny, double lx, double ly, std::vector<double> rx = {}, std::vector<double> ry = {}) {
        make_grid(ctx, nx, ny, lx, ly, rx, ry);
        plate_integral_tables(ctx);
    }
    int key_of(int a, int b, int c) {
        return (ICIF(ctx, a, 1) + ICIF(ctx, b, 1) + ICIF(ctx, c, 1) - 3) * slab.M3 + ICIF(ctx, a, 2) + ICIF(ctx, b, 2) + ICIF(ctx, c, 2);
    }
};

// Matrices of the triangle with the vertices xyt.
void matrices(RunContext& ctx, const Xyt& xyt, K18& K, F18& F) {
    Tv TV;
    Tm TM;
    Cm CM;
    Dloc DLOC;
    TFIM(ctx, xyt, TV, TM, CM, DLOC);
    STIF(ctx, TV, TM, CM, DLOC, K, F);
}

// Matrices of the triangle with the nodes n[0..2], in that node order, from its own vertices.
void direct(RunContext& ctx, const int (&n)[3], K18& K, F18& F) {
    SlabModel& slab = ctx.slab;
    Xyt xyt;
    for (int i = 1; i <= 3; ++i) {
        xyt(1, i) = slab.XY(1, n[i - 1]);
        xyt(2, i) = slab.XY(2, n[i - 1]);
    }
    matrices(ctx, xyt, K, F);
}

// The same matrices from the triangle's class record, mapped as the node equations map it:
// node i sits at canonical vertex v(i) (vertices 2 and 3 exchanged when 2 < IORI*ISW < 7),
// DOF d of the node is DOF s(d) of the prototype (x and y exchanged when ISW = 3) with the sign
// DSIG(d). Load column k is the linear pressure that is 1 at node k, column 4 the uniform one.
void from_class(RunContext& ctx, const int (&n)[3], K18& K, F18& F) {
    int cls = 0, iori = 0, isw = 0;
    rt::FArray<int, 3> ivx;
    rt::FArray<double, 6> dsig;
    DEF(ctx, n[0], n[1], n[2], cls, iori, isw, ivx, dsig);
    rt::FArray<double, 18, 22> kfcl;
    rt::read_direct(unit::XS13, cls, kfcl.data(), sizeof(kfcl.data_));
    int v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = ivx(i + 1);
        if (2 < iori * isw && iori * isw < 7 && v[i] != 1) v[i] = 5 - v[i];
    }
    auto s = [isw](int d) { return isw == 3 ? ISFX(d) : d; };
    for (int i = 0; i < 3; ++i)
        for (int d = 1; d <= 6; ++d) {
            const int row = 6 * (v[i] - 1) + s(d);
            for (int j = 0; j < 3; ++j)
                for (int e = 1; e <= 6; ++e)
                    K(6 * i + d, 6 * j + e) = dsig(d) * dsig(e) * kfcl(row, 6 * (v[j] - 1) + s(e));
            for (int k = 0; k < 3; ++k) F(6 * i + d, k + 1) = dsig(d) * kfcl(row, 18 + v[k]);
            F(6 * i + d, 4) = dsig(d) * kfcl(row, 22);
        }
}

}  // namespace

TEST_F(Classes, KeysOfTheSmallestGrid) {
    grid(3, 3, 2.0, 2.0);
    STIFM(ctx);
    const int keys[8] = {13, 17, 23, 25, 41, 43, 49, 53};
    ASSERT_EQ(slab.NE, 8);
    for (int e = 1; e <= 8; ++e) EXPECT_EQ(slab.KEY(e), keys[e - 1]) << e;
}

// Every triangle's number is the position of its key; ELGEO holds its coordinate ranges and
// its two legs.
TEST_F(Classes, KeysFollowElementNumbersAndGeometryIsPerElement) {
    grid(6, 5, 5.0, 3.0, {0, 0.1, 0.3, 0.7, 0.9, 1.0}, {0, 0.25, 0.5, 0.75, 1.0});
    STIFM(ctx);
    ASSERT_EQ(slab.NE, 2 * 5 * 4);
    each_star_triangle(ctx, [&](int k, int a, int b) {
        int e = 0;
        NUMB(ctx, k, a, b, e);
        EXPECT_EQ(slab.KEY(e), key_of(k, a, b));
        const int n[3] = {k, a, b};
        double xs[3], ys[3], sides[3];
        for (int i = 0; i < 3; ++i) {
            xs[i] = slab.XY(1, n[i]);
            ys[i] = slab.XY(2, n[i]);
            sides[i] = std::hypot(slab.XY(1, n[(i + 1) % 3]) - xs[i], slab.XY(2, n[(i + 1) % 3]) - slab.XY(2, n[i]));
        }
        std::sort(sides, sides + 3);
        EXPECT_EQ(ELGEO(1, 1, e), *std::min_element(xs, xs + 3));
        EXPECT_EQ(ELGEO(2, 1, e), *std::max_element(xs, xs + 3));
        EXPECT_EQ(ELGEO(1, 2, e), *std::min_element(ys, ys + 3));
        EXPECT_EQ(ELGEO(2, 2, e), *std::max_element(ys, ys + 3));
        EXPECT_NEAR(ELGEO(1, 3, e), sides[0], 1e-14);
        EXPECT_NEAR(ELGEO(2, 3, e), sides[1], 1e-14);
    });
}

// A uniform grid has one class whatever the cell proportions; its record holds the prototype
// with the shorter leg along x, column after column, then zeros up to 12800 bytes.
TEST_F(Classes, UniformGridHasOneClassAndOneRecord) {
    for (auto [lx, ly] : std::vector<std::pair<double, double>>{{6.0, 2.0}, {2.0, 6.0}}) {
        grid(4, 5, lx, ly);
        STIFM(ctx);
        EXPECT_EQ(slab.NCLS, 1);
        EXPECT_EQ(slab.KLS(1), 1);
        for (int e = 1; e <= slab.NE; ++e) EXPECT_EQ(slab.KLASS(e), 1);
        rt::flush_all();
        const std::string bytes = file_text("xs13");
        ASSERT_EQ(bytes.size(), 12800u);

        const double dx = lx / 3, dy = ly / 4;
        Xyt xyt;
        const double x0 = ELGEO(1, 1, 1), y0 = ELGEO(1, 2, 1);
        EXPECT_EQ(x0, 0.0);
        EXPECT_NEAR(y0, ly - dy, 1e-14);
        xyt(1, 1) = x0, xyt(2, 1) = y0;
        xyt(1, 2) = x0 + ELGEO(1, 3, 1), xyt(2, 2) = y0;
        xyt(1, 3) = x0, xyt(2, 3) = y0 + ELGEO(2, 3, 1);
        EXPECT_NEAR(ELGEO(1, 3, 1), std::min(dx, dy), 1e-14);
        EXPECT_NEAR(ELGEO(2, 3, 1), std::max(dx, dy), 1e-14);
        K18 K;
        F18 F;
        matrices(ctx, xyt, K, F);
        for (int j = 1; j <= 22; ++j)
            for (int i = 1; i <= 18; ++i) {
                double v;
                std::memcpy(&v, bytes.data() + 8 * ((j - 1) * 18 + (i - 1)), 8);
                EXPECT_EQ(v, j <= 18 ? K(i, j) : F(i, j - 18)) << i << "," << j;
            }
        EXPECT_EQ(bytes.find_first_not_of('\0', 3168), std::string::npos);
        rt::close_delete(13);
        rt::open(13, "xs13", rt::Form::Unformatted, rt::Access::Direct, kXs13Recl);
    }
}

// Cells 1 or 2 wide and 1 or 2 high: legs (1,2) and (2,1) share a class, (1,1) and (2,2) have
// one each; the records follow the class order.
TEST_F(Classes, RelativeGridWithThreeClasses) {
    grid(4, 4, 4.0, 4.0, {0, 0.25, 0.75, 1.0}, {0, 0.25, 0.75, 1.0});
    STIFM(ctx);
    ASSERT_EQ(slab.NCLS, 3);
    for (int e = 1; e <= slab.NE; ++e) {
        const int m = slab.KLASS(e);
        const int r = slab.KLS(m);
        EXPECT_LE(r, e);
        EXPECT_EQ(slab.KLASS(r), m);
        EXPECT_NEAR(ELGEO(1, 3, e), ELGEO(1, 3, r), 1e-14);
        EXPECT_NEAR(ELGEO(2, 3, e), ELGEO(2, 3, r), 1e-14);
        for (int f = 1; f < e; ++f)
            if (slab.KLASS(f) != m) {
                EXPECT_FALSE(ELGEO(1, 3, f) == ELGEO(1, 3, e) && ELGEO(2, 3, f) == ELGEO(2, 3, e));
            }
    }
    rt::flush_all();
    EXPECT_EQ(file_text("xs13").size(), 3u * 12800u);
}

// The class test is relative, with a tolerance of 1.0E-5 inclusive: the last leg ratio that
// still passes joins the class, the next larger one opens a new class.
TEST_F(Classes, LegsMatchUpToTheRelativeTolerance) {
    double w = 1.0 + 1.0e-5;
    while (std::fabs(1.0 - w / 1.0) > 1.0e-5) w = std::nextafter(w, 0.0);
    for (auto [width, classes] : std::vector<std::pair<double, int>>{{w, 1}, {std::nextafter(w, 2.0), 2}}) {
        grid(3, 3, 2.0, 4.0);
        // columns at -1, 0, width: cell widths 1 and width exactly; rows 2 apart
        for (int j = 1; j <= 3; ++j) {
            slab.XY(1, j) = -1.0;
            slab.XY(1, 3 + j) = 0.0;
            slab.XY(1, 6 + j) = width;
        }
        STIFM(ctx);
        EXPECT_EQ(slab.NCLS, classes) << width;
        rt::close_delete(13);
        rt::open(13, "xs13", rt::Form::Unformatted, rt::Access::Direct, kXs13Recl);
    }
}

// The bridge to the node equations: assembled row by row from each node's star as the node
// equations do, with class matrices mapped onto each triangle, the plate stiffness and the
// unit-pressure and uniform load vectors equal those assembled from every triangle's own
// matrices; and a linear deflection field stores no energy.
TEST_F(Classes, ClassMatricesMappedOntoTrianglesEqualDirectMatrices) {
    struct Grid {
        int nx, ny;
        double lx, ly;
        std::vector<double> rx, ry;
    };
    const std::vector<Grid> grids = {
        {5, 4, 8.0, 3.0, {}, {}},                                        // wide cells
        {4, 5, 2.0, 7.0, {}, {}},                                        // tall cells
        {5, 5, 5.0, 5.0, {}, {}},                                        // square cells
        {6, 5, 6.0, 4.0, {0, 0.1, 0.4, 0.6, 0.9, 1.0}, {0, 0.3, 0.5, 0.7, 1.0}},  // several classes
    };
    for (const Grid& g : grids) {
        grid(g.nx, g.ny, g.lx, g.ly, g.rx, g.ry);
        STIFM(ctx);
        const int n = 6 * slab.IUZ;
        std::vector<double> Kc(std::size_t(n) * n, 0.0), Kd(Kc), Pc(std::size_t(n) * (slab.IUZ + 1), 0.0), Pd(Pc);
        auto at = [n](std::vector<double>& m, int i, int j) -> double& { return m[std::size_t(j - 1) * n + (i - 1)]; };
        auto gdof = [&](int node, int d) { return 6 * (node - 1) + d; };
        K18 K;
        F18 F;
        // class-mapped: rows of node k only, from every triangle of its star
        each_star_triangle(ctx, [&](int k, int a, int b) {
            const int nodes[3] = {k, a, b};
            from_class(ctx, nodes, K, F);
            for (int d = 1; d <= 6; ++d) {
                for (int j = 0; j < 3; ++j)
                    for (int e = 1; e <= 6; ++e) at(Kc, gdof(k, d), gdof(nodes[j], e)) += K(d, 6 * j + e);
                for (int j = 0; j < 3; ++j) at(Pc, gdof(k, d), 1 + nodes[j]) += F(d, j + 1);
                at(Pc, gdof(k, d), 1) += F(d, 4);
            }
        });
        // direct: each triangle once, whole
        each_element(ctx, [&](int, int k, int a, int b) {
            const int nodes[3] = {b, k, a};  // any vertex order
            direct(ctx, nodes, K, F);
            for (int i = 0; i < 3; ++i)
                for (int d = 1; d <= 6; ++d) {
                    for (int j = 0; j < 3; ++j)
                        for (int f = 1; f <= 6; ++f) at(Kd, gdof(nodes[i], d), gdof(nodes[j], f)) += K(6 * i + d, 6 * j + f);
                    for (int j = 0; j < 3; ++j) at(Pd, gdof(nodes[i], d), 1 + nodes[j]) += F(6 * i + d, j + 1);
                    at(Pd, gdof(nodes[i], d), 1) += F(6 * i + d, 4);
                }
        });
        double kmax = 0, pmax = 0;
        for (double v : Kd) kmax = std::max(kmax, std::fabs(v));
        for (double v : Pd) pmax = std::max(pmax, std::fabs(v));
        int bad = 0;
        for (std::size_t i = 0; i < Kc.size(); ++i)
            if (std::fabs(Kc[i] - Kd[i]) > 1e-11 * kmax) ++bad;
        for (std::size_t i = 0; i < Pc.size(); ++i)
            if (std::fabs(Pc[i] - Pd[i]) > 1e-12 * pmax) ++bad;
        EXPECT_EQ(bad, 0) << g.nx << "x" << g.ny << " classes " << slab.NCLS;

        // w = 0.4 + 0.3 x - 0.7 y: no forces from the class-mapped stiffness
        std::vector<double> u(n, 0.0);
        for (int k = 1; k <= slab.IUZ; ++k) {
            u[gdof(k, 1) - 1] = 0.4 + 0.3 * slab.XY(1, k) - 0.7 * slab.XY(2, k);
            u[gdof(k, 2) - 1] = 0.3;
            u[gdof(k, 3) - 1] = -0.7;
        }
        for (int i = 1; i <= n; ++i) {
            double f = 0;
            for (int j = 1; j <= n; ++j) f += at(Kc, i, j) * u[j - 1];
            EXPECT_NEAR(f, 0.0, 1e-11 * kmax) << "row " << i;
        }
        rt::close_delete(13);
        rt::open(13, "xs13", rt::Form::Unformatted, rt::Access::Direct, kXs13Recl);
    }
}

// Grid lines spaced without mirror symmetry can make more leg pairs than there are class
// records: the run ends with an input error instead of writing past the class tables.
TEST_F(Classes, TooManyClassesEndTheRun) {
    std::vector<double> r(21);
    for (int i = 0; i < 21; ++i) r[std::size_t(i)] = (i * i) / 400.0;
    grid(21, 21, 10.0, 7.0, r, r);
    EXPECT_THROW(STIFM(ctx), rt::Failure);
    EXPECT_EQ(slab.NCLS, 100);
}
