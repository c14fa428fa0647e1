/*
 * Compares two slab models field by field, in the groups a bit mask selects, and returns words for
 * the first difference or an empty string. The groups are tried in a fixed order: grid, plate,
 * free edges, curling. Every comparison is exact. Two helpers give the load-table capacity that
 * bounds NLOAD.
 */
#include "store/slab_difference.hpp"

#include "contact/curling.hpp"
#include "model/limits.hpp"
#include "runtime/format.hpp"

namespace {

std::string value_text(const std::string& name, double read, double stored) {
    return name + " is " + rt::message_number(read) + " in the slab data file, " + rt::message_number(stored) +
           " in the stored model";
}

std::string division(int inerov) { return inerov == 0 ? "uniform" : "relative"; }

}  // namespace

// The parameters come stored first, then read, while the messages name the read value first.
// Tables are walked over the read model's counts (NX, NY, IUZ).
std::string slab_difference(const SlabModel& b, const SlabModel& a, unsigned compared) {
    const auto n = [](int v) { return std::to_string(v); };
    if (compared & kCompareGrid) {
        // Only uniform versus relative is compared, so any two nonzero INEROV values pass.
        if ((a.INEROV == 0) != (b.INEROV == 0))
            return "the grid division is " + division(a.INEROV) + " in the slab data file (INEROV " + n(a.INEROV) +
                   "), " + division(b.INEROV) + " in the stored model (INEROV " + n(b.INEROV) + ")";
        if (a.NX != b.NX || a.NY != b.NY)
            return "the grid is " + n(a.NX) + " x " + n(a.NY) + " lines in the slab data file, " + n(b.NX) + " x " +
                   n(b.NY) + " in the stored model";
    }
    if (compared & kComparePlate) {
        const double mine[5] = {a.LX, a.LY, a.E, a.NU, a.H};
        const double kept[5] = {b.LX, b.LY, b.E, b.NU, b.H};
        const char* const names[5] = {"the length LX", "the width LY", "the modulus E", "Poisson's ratio NU",
                                      "the thickness H"};
        for (int k = 0; k < 5; ++k)
            if (mine[k] != kept[k]) return value_text(names[k], mine[k], kept[k]);
        // RX and RY are compared only on a relative division; on a uniform one the grid lines are
        // not compared.
        if (a.INEROV != 0) {
            for (int i = 1; i <= a.NX; ++i)
                if (a.RX(i) != b.RX(i)) return value_text("the grid line RX(" + n(i) + ")", a.RX(i), b.RX(i));
            for (int j = 1; j <= a.NY; ++j)
                if (a.RY(j) != b.RY(j)) return value_text("the grid line RY(" + n(j) + ")", a.RY(j), b.RY(j));
        }
    }
    if (compared & kCompareFreeEdges) {
        for (int k = 1; k <= a.IUZ; ++k)
            if (a.NTYPE(k) != b.NTYPE(k))
                return "node " + n(k) + " has the free-edge type " + n(a.NTYPE(k)) +
                       " with the free-edge switch IOKR of the slab data file, " + n(b.NTYPE(k)) + " in the stored model";
    }
    // Below kCurlingFrom a slab leaves curling out, whatever the gradient.
    if ((compared & kCompareCurling) && (a.TCOEF >= kCurlingFrom || b.TCOEF >= kCurlingFrom)) {
        // TCOEF and TGRAD are compared only once either TCOEF reaches kCurlingFrom. When both are
        // below it, the gradients may differ.
        if (a.TCOEF != b.TCOEF) return value_text("the thermal coefficient TCOEF", a.TCOEF, b.TCOEF);
        if (a.TGRAD != b.TGRAD) return value_text("the temperature gradient TGRAD", a.TGRAD, b.TGRAD);
    }
    return "";
}

int most_loads(const LoadTables& l) { return l.IDRUH == 4 ? lim::MXQUAD : lim::MXKR; }

// A negative NLOAD fails, as does one above the capacity.
bool load_count_fits(const LoadTables& l) { return l.NLOAD >= 0 && l.NLOAD <= most_loads(l); }
