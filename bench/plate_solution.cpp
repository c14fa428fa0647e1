// Times the plate solution of one slab (DESKA: element stage, assembly, elimination and all load
// columns) on the bench slab: 21 x 21 grid, 5 m x 4 m, 0.2 m, E 30000, NU 0.15, free edges, a
// central wheel and the self-weight. Usage: plate_solution [runs] [reuse] (default 5 runs);
// with "reuse" the timed runs solve the external load with the stored factor (IRES = 1) after
// one full solution. Prints the median and the fastest wall time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "loads/circle_loads.hpp"
#include "model/unit_numbers.hpp"
#include "slabnet/edge_nodes.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/load_tables.hpp"
#include "mesh/plate_triangle.hpp"
#include "plate/plate_driver.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/run_context.hpp"
#include "runtime/failure.hpp"
#include "runtime/run_program.hpp"
#include "runtime/units.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

void bench_slab(RunContext& ctx, int ires) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    slab.LX = 5.0;
    slab.LY = 4.0;
    slab.H = 0.2;
    slab.E = 30000.0;
    slab.NU = 0.15;
    slab.INEROV = 0;
    slab.IOKR = 1;
    slab.IPRINT = 0;
    slab.IRES = ires;
    slab.ISYM(1) = slab.ISYM(2) = 0;
    slab.NX = lim::MXLNS;  // the finest grid
    slab.NY = lim::MXLNS;
    convert_star_offsets(ctx);
    TRIG(ctx);
    OKRAJ(ctx);
    loads = LoadTables{};
    loads.IDRUH = 2;
    loads.INOD = 0;
    loads.NLOAD = 2;
    const double circ[2][4] = {{2.5, 2.0, 0.15, 0.7}, {2.5, 2.0, 5.0, 0.0048}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 4; ++k) loads.CIRC(k, i) = circ[i - 1][k - 1];
    LOADN(ctx);  // opens the load trace "load.dat" on unit 8, which the node equations continue
    ctx.slabs.IREA(1, 1) = 0;
    DEFEDGE(ctx, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool reuse = argc > 2 && std::string(argv[2]) == "reuse";
    TempFolder folder;  // the runs' files go to a fresh folder, removed at the end

    std::vector<double> seconds;
    auto ctx = std::make_unique<RunContext>(kSlabnetLimits);
    int status = rt::run_program([&] { scale_plate_table(*ctx); });
    for (int r = reuse ? -1 : 0; r < runs && status == 0; ++r) {
        const int ires = reuse && r >= 0 ? 1 : 0;
        double elapsed = 0.0;
        // each run as the driver sets a slab up: its files open, the scratch files deleted after
        status = rt::run_program([&] {
            rt::open(25, "slab1.fac", rt::Form::Unformatted, rt::Access::Sequential);
            rt::open(27, "slab1.sol", rt::Form::Unformatted, rt::Access::Direct, unit::kSolutionRecl);
            rt::open(60, "loadsol", rt::Form::Unformatted, rt::Access::Direct, unit::kSolutionRecl);
            bench_slab(*ctx, ires);
            const auto t0 = std::chrono::steady_clock::now();
            DESKA(*ctx, 1);
            rt::flush_all();
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            for (int u : {13, 15, 16, 17}) rt::close_delete(u);
            rt::close(8);
        });
        if (r >= 0) seconds.push_back(elapsed);
    }
    if (status != 0) return status;
    std::sort(seconds.begin(), seconds.end());
    if (reuse)
        std::printf("plate solution (DESKA) with the stored factor, 21 x 21 grid, external load only: median %.3f s, "
                    "fastest %.3f s over %d runs\n",
                    seconds[seconds.size() / 2], seconds.front(), runs);
    else
        std::printf("plate solution (DESKA), 21 x 21 grid, %d load columns: median %.3f s, fastest %.3f s over %d runs\n",
                    lim::MXUZ + 1 + lim::MXEDG, seconds[seconds.size() / 2], seconds.front(), runs);
    return 0;
}
