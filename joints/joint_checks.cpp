#include "joints/joint_checks.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "joints/joint_points.hpp"
#include "joints/joint_sides.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"

namespace {

// Joint geometry is taken as agreed within this fraction of the shorter side of a joint.
constexpr double kGeometryTolerance = 0.01;

using rt::str;
std::string side_of(int IS, int L) { return "slab " + str(IS) + " side " + str(L); }

// Where side L of slab IS begins along its own line in the common plane.
double along_origin(const SlabTables& slabs, int IS, int L) { return slabs.XY0(IS, along_coordinate(L)); }

// Where the line of side L of slab IS lies across it in the common plane.
double across_position(const RunContext& ctx, int IS, int L) {
    const double origin = ctx.slabs.XY0(IS, across_coordinate(L));
    const double extent = ctx.joints.EDGLEN(IS, across_extent_side(L));
    return at_far_end(L) ? origin + extent : origin;
}

// Calls f(IS, L, IB, LO) for every joint from its lower-numbered slab.
template <typename F>
void for_owned_joints(const RunContext& ctx, F f) {
    for (int IS = 1; IS <= ctx.run.NDES - 1; ++IS)
        for (int L = 1; L <= 4; ++L)
            if (owned_joint_side(ctx.slabs, IS, L)) f(IS, L, ctx.slabs.NEIGH(IS, L), facing_side(L));
}

// The files whose values place the points of a joint.
std::string joint_source(const RunContext& ctx, int IS, int L, int IJOINT) {
    std::string s = "control file \"INPUTFILE\"";
    if (IJOINT > 0 && ctx.joints.IDOW(IS, L) > 0) s += " with the dowel blocks of settings file \"MURVELT.INI\"";
    return s;
}

// Joined sides on one line and one along the other; the format allows any layout, so this warns.
void warn_joint_geometry(const RunContext& ctx) {
    const JointData& joints = ctx.joints;
    for_owned_joints(ctx, [&](int IS, int L, int IB, int LO) {
        const double len = joints.EDGLEN(IS, L), leno = joints.EDGLEN(IB, LO);
        const double tol = kGeometryTolerance * std::min(len, leno);
        const double a = across_position(ctx, IS, L), b = across_position(ctx, IB, LO);
        const double s = along_origin(ctx.slabs, IS, L), so = along_origin(ctx.slabs, IB, LO);
        const double overlap = std::min(s + len, so + leno) - std::max(s, so);
        if (std::fabs(a - b) <= tol && overlap >= std::min(len, leno) - tol) return;
        rt::warning("control file \"INPUTFILE\": the joined sides do not lie against each other: " + side_of(IS, L) +
                    " runs at " + across_name(L) + " = " + rt::message_number(a) + " from " + along_name(L) + " = " +
                    rt::message_number(s) + " to " + rt::message_number(s + len) + ", " + side_of(IB, LO) + " at " +
                    across_name(L) + " = " + rt::message_number(b) + " from " + rt::message_number(so) + " to " +
                    rt::message_number(so + leno) + " (slab origins XY0 and sizes LX, LY)");
    });
}

// Dowels that the layout selector leaves on the edge nodes, where a side has fewer nodes than dowels.
void warn_surplus_dowels(const RunContext& ctx) {
    const SlabTables& slabs = ctx.slabs;
    const JointData& joints = ctx.joints;
    const int IJ2 = ctx.run.IJ2;
    if (IJ2 >= 0 && IJ2 <= 10) return;
    for (int IS = 1; IS <= ctx.run.NDES; ++IS)
        for (int L = 1; L <= 4; ++L) {
            const int n = slabs.NUMDOW(IS, L), e = joints.NEDGS(IS, L);
            if (slabs.ITYPE(IS, L) == 0 || joints.IDOW(IS, L) > 0 || n <= e) continue;
            rt::warning("control file \"INPUTFILE\": " + side_of(IS, L) + " has " + str(n) + " dowels but " + str(e) +
                        " edge nodes; IJ2 = " + str(IJ2) + " places no dowel, so the dowels keep the edge-node " +
                        "positions and dowels " + str(e + 1) + " to " + str(n) + " keep position 0");
        }
}

// A dowel joint whose two sides both count no dowel, after the dowel blocks, has no point to join:
// the slabs run side by side unjoined, which the control file allows but hardly means.
void warn_joints_without_dowels(const RunContext& ctx) {
    for_owned_joints(ctx, [&](int IS, int L, int IB, int LO) {
        if (ctx.slabs.NUMDOW(IS, L) != 0 || ctx.slabs.NUMDOW(IB, LO) != 0) return;
        rt::warning("control file \"INPUTFILE\": the joint of " + side_of(IS, L) + " and " + side_of(IB, LO) +
                    " has no dowel (NUMDOW(" + str(IS) + "," + str(L) + ") = NUMDOW(" + str(IB) + "," + str(LO) +
                    ") = 0, and no dowel block places any), so the slabs run unjoined there");
    });
}

// Point J of one side meets point J of the facing side: both sides need as many points, at the
// same places along the joint in the common plane.
void check_joint_points(const RunContext& ctx, int IJOINT) {
    const JointData& joints = ctx.joints;
    for_owned_joints(ctx, [&](int IS, int L, int IB, int LO) {
        const std::string where = joint_source(ctx, IS, L, IJOINT) + ": the joint of " + side_of(IS, L) + " and " +
                                  side_of(IB, LO);
        const int n = joint_point_count(ctx, IS, L, IJOINT), no = joint_point_count(ctx, IB, LO, IJOINT);
        if (IJOINT > 0 && n != no)
            rt::bad_input(where + ": NUMDOW(" + str(IS) + "," + str(L) + ") = " + str(n) + " and NUMDOW(" + str(IB) +
                          "," + str(LO) + ") = " + str(no) + " differ after the dowel blocks; both sides of a joint " +
                          "need the same dowel count");
        const double tol = kGeometryTolerance * std::min(joints.EDGLEN(IS, L), joints.EDGLEN(IB, LO));
        const double s = along_origin(ctx.slabs, IS, L), so = along_origin(ctx.slabs, IB, LO);
        for (int J = 1; J <= std::min(n, no); ++J) {
            const double a = s + joints.VOSDOW(IS, L, J), b = so + joints.VOSDOW(IB, LO, J);
            if (std::fabs(a - b) <= tol) continue;
            rt::bad_input(where + ": " + (IJOINT > 0 ? "dowel " : "edge node ") + str(J) + " lies at " + along_name(L) +
                          " = " + rt::message_number(a) + " on slab " + str(IS) + " and at " + along_name(L) + " = " +
                          rt::message_number(b) + " on slab " + str(IB) + " (common plane, positions " +
                          rt::message_number(joints.VOSDOW(IS, L, J)) + " and " +
                          rt::message_number(joints.VOSDOW(IB, LO, J)) + " along the sides); the joint would tie " +
                          "points that do not meet");
        }
    });
}

// An edge-node joint ties node to node: equal sides with the same division.
void check_edge_node_joints(const RunContext& ctx) {
    const JointData& joints = ctx.joints;
    for_owned_joints(ctx, [&](int IS, int L, int IB, int LO) {
        const std::string where = "control file \"INPUTFILE\": the edge-node joint of " + side_of(IS, L) + " and " +
                                  side_of(IB, LO);
        const double len = joints.EDGLEN(IS, L), leno = joints.EDGLEN(IB, LO);
        if (std::fabs(len - leno) > 1.0e-9 * std::max(len, leno))
            rt::bad_input(where + ": the sides are " + rt::message_number(len) + " and " + rt::message_number(leno) +
                          " long; an edge-node joint needs equal sides");
        const int n = joints.NEDGS(IS, L), no = joints.NEDGS(IB, LO);
        if (n != no)
            rt::bad_input(where + ": the sides have " + str(n) + " and " + str(no) +
                          " nodes; an edge-node joint needs the same grid along it");
        for (int J = 1; J <= n; ++J) {
            const double a = joints.VOSDOW(IS, L, J), b = joints.VOSDOW(IB, LO, J);
            if (std::fabs(a - b) > 1.0e-9 * len)
                rt::bad_input(where + ": node " + str(J) + " lies at " + rt::message_number(a) +
                              " on one side and at " + rt::message_number(b) +
                              " on the other; an edge-node joint needs the same division along it");
        }
    });
}

}  // namespace

void check_joint_layout(const RunContext& ctx, int IJOINT) {
    const JointData& joints = ctx.joints;
    const RunSettings& run = ctx.run;
    warn_joint_geometry(ctx);
    if (IJOINT > 0) {
        warn_surplus_dowels(ctx);
        warn_joints_without_dowels(ctx);
    }
    if (IJOINT == 0) check_edge_node_joints(ctx);
    check_joint_points(ctx, IJOINT);
    if (run.KAPX > 0 && joints.NTOTJ == 1)
        rt::bad_input("settings file \"MURVELT.INI\": KAPX = " + str(run.KAPX) +
                      " asks for a constraint row between two joint forces, but the joints have " +
                      "1 joint force variable");
}
