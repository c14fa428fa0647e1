#include "store/restored_loads_check.hpp"


#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "contact/contact.hpp"
#include "model/load_tables.hpp"
#include "model/run_settings.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "plate/node_equations.hpp"
#include "plate/stored_plate_files.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "store/kept_file_refusal.hpp"

using rt::FArray;

namespace {

// Loads of the slab data file that a restart may take from the stored model: equal to rounding.
constexpr double kLoadTolerance = 1.0e-9;

std::string str(int v) { return std::to_string(v); }

using rt::quoted;

// The loads the plate and the equilibrium rows take from the load tables, bit for bit.
bool same_loads_bit_for_bit(const LoadTables& a, const LoadTables& b, int nodes) {
    if (a.IDRUH != b.IDRUH || a.INOD != b.INOD || a.NLOAD != b.NLOAD) return false;
    if (a.IDRUH <= 0)
        return a.Q == b.Q && a.Q0 == b.Q0 && a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
    for (int k = 1; k <= nodes; ++k) {
        if (a.QUZ(k) != b.QUZ(k)) return false;
        for (int d = 1; d <= 6; ++d)
            if (a.PN(d, k) != b.PN(d, k)) return false;
    }
    for (int i = 1; i <= a.NLOAD; ++i)
        if (a.CIRC(4, i) != b.CIRC(4, i)) return false;
    return std::equal(a.LFLAG.begin(), a.LFLAG.end(), b.LFLAG.begin());
}

// What the plate takes of the loads in ctx.loads: the external load column and the resultant.
struct PlateLoads {
    std::vector<double> column;
    FArray<double, 3> R;
};

PlateLoads plate_loads(RunContext& ctx) {
    PlateLoads p;
    p.column = external_load_column(ctx);
    load_resultant(ctx, p.R);
    return p;
}

std::string circle_text(const LoadTables& l, int i) {
    return "(x " + rt::message_number(l.CIRC(1, i)) + ", y " + rt::message_number(l.CIRC(2, i)) + ", radius " +
           rt::message_number(l.CIRC(3, i)) + ", intensity " + rt::message_number(l.CIRC(4, i)) + ")";
}

// Which load of the slab data file (READ) differs from the stored one (STORED), where the stored
// model keeps a value per load; "" where it does not tell.
std::string load_that_differs(const LoadTables& read, const LoadTables& stored) {
    if (read.IDRUH != stored.IDRUH)
        return "the load kind IDRUH is " + str(read.IDRUH) + " in the slab data file, " + str(stored.IDRUH) + " there";
    if (read.IDRUH <= 0) {
        const double a[6] = {read.Q, read.Q0, read.X1, read.Y1, read.X2, read.Y2};
        const double b[6] = {stored.Q, stored.Q0, stored.X1, stored.Y1, stored.X2, stored.Y2};
        const char* const names[6] = {"Q", "Q0", "X1", "Y1", "X2", "Y2"};
        for (int k = 0; k < 6; ++k)
            if (a[k] != b[k])
                return std::string("the rectangle load's ") + names[k] + " is " + rt::message_number(a[k]) +
                       " in the slab data file, " + rt::message_number(b[k]) + " there";
        return "";
    }
    if (read.IDRUH == 1) return "";
    const bool quads = read.IDRUH == 4;
    const char* const what = quads ? "quadrilateral" : "circle";
    auto text = [quads](const LoadTables& l, int i) {
        return quads ? "(intensity " + rt::message_number(l.CIRC(4, i)) + ")" : circle_text(l, i);
    };
    for (int i = 1; i <= std::min(read.NLOAD, stored.NLOAD); ++i) {
        const bool differs = quads ? read.CIRC(4, i) != stored.CIRC(4, i)
                                   : !std::equal(&read.CIRC(1, i), &read.CIRC(1, i) + 4, &stored.CIRC(1, i));
        if (differs)
            return std::string(what) + " " + str(i) + " is " + text(read, i) + " in the slab data file, " + text(stored, i) +
                   " there";
    }
    const std::string counts = "the slab data file has " + str(read.NLOAD) + " " + what +
                               (read.NLOAD == 1 ? "" : "s") + ", the stored model " + str(stored.NLOAD);
    if (read.NLOAD > stored.NLOAD)
        return counts + ": " + what + " " + str(stored.NLOAD + 1) + " " + text(read, stored.NLOAD + 1) +
               " is not there";
    if (read.NLOAD < stored.NLOAD)
        return counts + ": its " + what + " " + str(read.NLOAD + 1) + " " + text(stored, read.NLOAD + 1) +
               " is not in the slab data file";
    if (read.INOD != stored.INOD)
        return "the distribution switch INOD is " + str(read.INOD) + " in the slab data file, " + str(stored.INOD) +
               " there";
    return "";
}

}  // namespace

std::string loads_difference(RunContext& ctx, const ModelAsRead& m) {
    LoadTables& loads = ctx.loads;
    const SlabModel& slab = ctx.slab;
    if (same_loads_bit_for_bit(loads, m.loads, slab.IUZ)) return "";

    // As the plate takes them: the loads of the slab data file put in the stored ones' place.
    const PlateLoads stored = plate_loads(ctx);
    const auto kept = std::make_unique<LoadTables>(loads);
    loads = m.loads;
    const PlateLoads read = plate_loads(ctx);
    loads = *kept;

    // The largest difference of each kind of equation (w, w,x, ... w,yy), relative to the
    // largest load of that kind; the resultant's force and moments (over the half span) likewise.
    const std::size_t n = read.column.size();
    double most[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t e = 0; e < n; ++e)
        most[e % 6] = std::max({most[e % 6], std::fabs(read.column[e]), std::fabs(stored.column[e])});
    double worst = 0.0;
    std::size_t at_e = 0;
    for (std::size_t e = 0; e < n; ++e) {
        const double d = std::fabs(read.column[e] - stored.column[e]);
        const double r = d == 0.0 ? 0.0 : most[e % 6] > 0.0 ? d / most[e % 6] : HUGE_VAL;
        if (!(r <= worst)) {
            worst = r;
            at_e = e;
        }
    }
    const double span = 0.5 * std::max(slab.LX, slab.LY);
    const double force = std::max(std::fabs(read.R(1)), std::fabs(stored.R(1)));
    double resultant = 0.0;
    for (int c = 1; c <= 3; ++c) {
        const double d = std::fabs(read.R(c) - stored.R(c));
        const double size = c == 1 ? force : force * span;
        resultant = std::max(resultant, d == 0.0 ? 0.0 : size > 0.0 ? d / size : HUGE_VAL);
    }
    if (worst <= kLoadTolerance && resultant <= kLoadTolerance) return "";

    std::string which = load_that_differs(m.loads, loads);
    if (which.empty() && worst > kLoadTolerance)
        which = "the load on the plate's equation of " + unknown_text(int(at_e)) + " is " +
                rt::message_number(read.column[at_e]) + " from the slab data file, " +
                rt::message_number(stored.column[at_e]) + " from the stored model";
    // Nodal forces are kept per node as the slab data file gives them: the first that differs.
    for (int k = 1; which.empty() && m.loads.IDRUH == 1 && k <= slab.IUZ; ++k)
        if (m.loads.QUZ(k) != loads.QUZ(k))
            which = "the nodal force at node " + str(k) + " is " + rt::message_number(m.loads.QUZ(k)) +
                    " in the slab data file, " + rt::message_number(loads.QUZ(k)) + " there";
    if (which.empty())
        which = "their resultant is " + rt::message_number(read.R(1)) + " from the slab data file, " +
                rt::message_number(stored.R(1)) + " from the stored model";
    return which;
}

void check_restored_loads(RunContext& ctx, int is, const ModelAsRead& m, const std::string& at) {
    const std::string which = loads_difference(ctx, m);
    if (which.empty()) return;
    refuse_kept_file(is, "the loads of the slab data file " + quoted(ctx.slabs.fndata(is)) + at + ",",
                     "as distributed on this mesh, differ from those of the stored slab model in " +
                         quoted(ctx.run.FN40) + " (record " + str(is) + ")",
                     which,
                     "a restart takes the stored loads with the stored plate solutions, so its results would "
                     "belong to those; the first restart flag 0 solves the plate with the loads of the slab data file");
}
