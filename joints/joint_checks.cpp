#include "joints/joint_checks.hpp"

#include <cmath>
#include <sstream>
#include <string>

#include "joints/joint_points.hpp"
#include "runtime/failure.hpp"

namespace {
std::string str(int v) { return std::to_string(v); }
std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

void check_joint_layout(const RunContext& ctx, int IJOINT) {
    const SlabTables& slabs = ctx.slabs;
    const JointData& joints = ctx.joints;
    const RunSettings& run = ctx.run;
    if (IJOINT == 0) {
        for (int IS = 1; IS <= run.NDES - 1; ++IS) {
            for (int L = 1; L <= 4; ++L) {
                if (!owned_joint_side(slabs, IS, L)) continue;
                const int IB = slabs.NEIGH(IS, L), LO = facing_side(L);
                const std::string where = "control file \"INPUTFILE\": the edge-node joint of slab " + str(IS) +
                                          " side " + str(L) + " and slab " + str(IB) + " side " + str(LO);
                const double len = joints.EDGLEN(IS, L), leno = joints.EDGLEN(IB, LO);
                if (std::fabs(len - leno) > 1.0e-9 * std::max(len, leno))
                    rt::bad_input(where + ": the sides are " + num(len) + " and " + num(leno) +
                                  " long; an edge-node joint needs equal sides");
                const int n = joints.NEDGS(IS, L), no = joints.NEDGS(IB, LO);
                if (n != no)
                    rt::bad_input(where + ": the sides have " + str(n) + " and " + str(no) +
                                  " nodes; an edge-node joint needs the same grid along it");
                for (int J = 1; J <= n; ++J) {
                    const double a = joints.VOSDOW(IS, L, J), b = joints.VOSDOW(IB, LO, J);
                    if (std::fabs(a - b) > 1.0e-9 * len)
                        rt::bad_input(where + ": node " + str(J) + " lies at " + num(a) + " on one side and at " +
                                      num(b) + " on the other; an edge-node joint needs the same division along it");
                }
            }
        }
    }
    if (run.KAPX > 0 && joints.NTOTJ == 1)
        rt::bad_input("settings file \"MURVELT.INI\": KAPX = " + str(run.KAPX) +
                      " asks for a constraint row between two joint forces, but the joints have " +
                      "1 joint force variable");
}
