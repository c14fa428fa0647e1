// Test support for the half-space records and the slab interaction: a field of slabs set up in
// memory, a fresh temporary folder as the current directory with the work files open, and the
// classical settlement of a uniformly loaded rectangle.
#pragma once

#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

#include "mesh/grid_mesh.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "runtime/units.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace hst {

// The kernel's factor uses the system's stored pi (3.1415926536), 3e-12 off the true value;
// the closed forms here use it too, so that they agree to rounding.
constexpr double kPi = PI;
constexpr int kRecl = 1600000;
constexpr std::size_t kRecordValues = 441 * 445;

struct SlabDef {
    SlabDef(int nx_, int ny_, double lx_, double ly_, double x0_ = 0.0, double y0_ = 0.0, int type_ = 1,
            std::vector<double> rx_ = {}, std::vector<double> ry_ = {})
        : nx(nx_), ny(ny_), lx(lx_), ly(ly_), x0(x0_), y0(y0_), type(type_), rx(rx_), ry(ry_) {}
    int nx, ny;
    double lx, ly;
    double x0, y0;  // origin in the common plane
    int type;
    std::vector<double> rx, ry;  // relative line positions for all lines; empty: uniform
};

// Makes slab `is` of the definition the current slab and records its grid in the slab tables.
inline void load_slab(RunContext& ctx, int is, const SlabDef& d) {
    SlabTables& slabs = ctx.slabs;
    make_grid(ctx, d.nx, d.ny, d.lx, d.ly, d.rx, d.ry);
    keep_slab_grid(ctx, is);
    slabs.XY0(is, 1) = d.x0;
    slabs.XY0(is, 2) = d.y0;
    slabs.IDTYP(is) = d.type;
}

inline void load_field(RunContext& ctx, const std::vector<SlabDef>& defs) {
    RunSettings& run = ctx.run;
    run.NDES = int(defs.size());
    for (int is = 1; is <= run.NDES; ++is) load_slab(ctx, is, defs[is - 1]);
}

// Integral and first moments of the hat shape of a node of the current slab, summed over the
// triangles of the cell pattern (diagonals mirrored about the middle grid lines).
inline void hat_from_cells(RunContext& ctx, int node, double& a, double& mx, double& my) {
    SlabModel& slab = ctx.slab;
    const int nx = slab.NX, ny = slab.NY, nx2 = nx / 2 + 1, ny2 = ny / 2 + 1;
    auto id = [ny](int i, int j) { return (i - 1) * ny + j; };
    a = mx = my = 0.0;
    auto add = [&](int p, int q, int r) {
        if (p != node && q != node && r != node) return;
        const int o1 = p == node ? q : p, o2 = r == node ? q : r;
        const double s = triangle_area(ctx, p, q, r) / 3.0;
        a += s;
        mx += s * (2.0 * slab.XY(1, node) + slab.XY(1, o1) + slab.XY(1, o2)) / 4.0;
        my += s * (2.0 * slab.XY(2, node) + slab.XY(2, o1) + slab.XY(2, o2)) / 4.0;
    };
    for (int i = 1; i < nx; ++i)
        for (int j = 1; j < ny; ++j) {
            if ((i < nx2) == (j < ny2)) {
                add(id(i, j), id(i, j + 1), id(i + 1, j));
                add(id(i, j + 1), id(i + 1, j), id(i + 1, j + 1));
            } else {
                add(id(i, j), id(i, j + 1), id(i + 1, j + 1));
                add(id(i, j), id(i + 1, j), id(i + 1, j + 1));
            }
        }
}

// Signed integral of 1/r over the rectangle [0, a] x [0, b] seen from its corner.
inline double corner(double a, double b) {
    const double sa = a < 0 ? -1.0 : 1.0, sb = b < 0 ? -1.0 : 1.0;
    a = std::fabs(a);
    b = std::fabs(b);
    if (a == 0.0 || b == 0.0) return 0.0;
    const double d = std::hypot(a, b);
    return sa * sb * (a * std::log((b + d) / a) + b * std::log((a + d) / b));
}

// Settlement at (x, y) of the half-space under a unit pressure on [x1, x2] x [y1, y2].
inline double rectangle_settlement(double x1, double x2, double y1, double y2, double x, double y, double e0,
                                   double nu0) {
    const double s = corner(x2 - x, y2 - y) - corner(x1 - x, y2 - y) - corner(x2 - x, y1 - y) + corner(x1 - x, y1 - y);
    return (1.0 - nu0 * nu0) / (kPi * e0) * s;
}

// Settlement at node n of slab j under a unit pressure on the whole of slab i.
inline double slab_settlement(RunContext& ctx, const SlabDef& i, const SlabDef& j, int n, double e0, double nu0, int js) {
    SlabTables& slabs = ctx.slabs;
    const double x = slabs.XYS(js, 1, n) + j.x0, y = slabs.XYS(js, 2, n) + j.y0;
    return rectangle_settlement(i.x0, i.x0 + i.lx, i.y0, i.y0 + i.ly, x, y, e0, nu0);
}

// A record read back from unit 37: F(i, j) at (i - 1) + 441 (j - 1).
struct Record {
    std::vector<double> v = std::vector<double>(kRecordValues);
    double operator()(int i, int j) const { return v[std::size_t(i - 1) + 441u * std::size_t(j - 1)]; }
};

inline Record read_record(int unit, int rec) {
    Record r;
    rt::read_direct(unit, rec, r.v.data(), r.v.size() * sizeof(double));
    return r;
}

// Runs every test in a fresh temporary folder as the current directory; the previous current
// directory comes back afterwards.
class TempDirTest : public ContextTest {
protected:
    void SetUp() override {
        slab.E0 = 30.0;
        slab.NU0 = 0.35;
    }
    void TearDown() override {
        for (int unit : {4, 9, 37, 50}) rt::close(unit);
    }
    void open_work_files() {
        rt::open(4, "report.txt");
        rt::open(37, "hsflex.bin", rt::Form::Unformatted, rt::Access::Direct, kRecl);
    }
    TempFolder folder_;
};

}  // namespace hst
