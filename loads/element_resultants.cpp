// Element resultants to nodal loads.
#include "model/run_context.hpp"
#include "loads/element_resultants.hpp"

#include <cmath>

#include "mesh/element_matrices.hpp"
#include "mesh/grid_mesh.hpp"
#include "model/limits.hpp"
#include "model/load_tables.hpp"
#include "mesh/plate_triangle.hpp"
#include "model/slab_model.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/format.hpp"

namespace {

double power(double x, int p) {
    double r = 1.0;
    for (int i = 1; i <= p; ++i) r = r * x;
    return r;
}

}  // namespace

// The done flags make each element contribute once, because the star walk can reach the same
// element from several of its vertices.
void NOADL(RunContext& ctx, const rt::FArray<int, 2, 21>& MEXP) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    auto& AINV = ctx.element.AINV;
    rt::FArray<int, lim::MXPRV> done{};  // 1 once an element has been dealt with
    Xyt xyt{};
    Tv TV{};
    Tm TM{};
    Cm CM{};
    rt::FArray<double, 21, 1> V{}, R{};
    rt::FArray<double, 18, 1> P{};

    done.fill(0);
    int NL = 0;
    // NUMB turns the vertex triple into the element number e, whose ELQ row holds the load F and
    // its two first moments.
    for_each_star_triangle(ctx, slab.IUZ, [&](int K, int N1, int N2) {
        int e = 0;
        NUMB(ctx, K, N1, N2, e);
        const double F = loads.ELQ(e, 1);
        // A resultant below 1e-8 is skipped and marked done, which also keeps the centre of action
        // below from dividing by a near-zero F.
        if (std::fabs(F) < 1.0e-8) {
            done(e) = 1;
            return;
        }
        if (done(e) == 1) return;
        done(e) = 1;

        // Vertices K, N1, N2: K is the lowest-numbered node and the order is counterclockwise.
        const int nodes[3] = {K, N1, N2};
        for (int v = 1; v <= 3; ++v) {
            xyt(1, v) = slab.XY(1, nodes[v - 1]);
            xyt(2, v) = slab.XY(2, nodes[v - 1]);
        }
        TIM(ctx, xyt, TV, TM, CM);

        // Reference coordinates of the centre of action.
        const double dx = loads.ELQ(e, 2) / F - slab.XY(1, K);
        const double dy = loads.ELQ(e, 3) / F - slab.XY(2, K);
        // Cramer's rule with slab.DET solves the offset for xi along K→N1 and eta along K→N2.
        const double xi = ((slab.XY(2, N2) - slab.XY(2, K)) * dx - (slab.XY(1, N2) - slab.XY(1, K)) * dy) / slab.DET;
        const double eta = ((slab.XY(1, N1) - slab.XY(1, K)) * dy - (slab.XY(2, N1) - slab.XY(2, K)) * dx) / slab.DET;

        // F times the 21 shape functions at the point.
        double m[22];
        // Slot 0 is unused; monomial 1 is the constant, so its exponents are not read.
        m[1] = 1.0;
        for (int n = 2; n <= 21; ++n) m[n] = power(xi, MEXP(1, n)) * power(eta, MEXP(2, n));
        for (int a = 1; a <= 21; ++a) {
            double sum = 0.0;
            // Each coefficient sums column a of AINV against the monomial values.
            for (int n = 1; n <= 21; ++n) sum += AINV(n, a) * m[n];
            V(a, 1) = F * sum;
        }
        MULTL(V, TV, TM, R, 1, 1);
        MATRET(R, P, CM, 1);
        for (int v = 0; v < 3; ++v)
            for (int d = 1; d <= 6; ++d) loads.PN(d, nodes[v]) += P(6 * v + d, 1);
        ++NL;
    });
    if (slab.IPRINT > 0) rt::write_fmt(unit::REPORT, "(TR2,I5)", loads.INOD);
    // NL counts the elements that added forces to PN.
    if (NL == 0) loads.INOD = 0;
    if (slab.IPRINT > 0)
        rt::write_fmt(unit::REPORT, "(TR2,10D11.3)", rt::range(loads.PN.data(), int(loads.PN.size())));
}
