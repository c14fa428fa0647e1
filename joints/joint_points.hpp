// Walks over the joint sides and their points, shared by the joint routines.
#pragma once

#include "analysis/run_settings.hpp"
#include "analysis/slab_tables.hpp"
#include "joints/joint_data.hpp"

// The joint force table of the model: the edge-node loads (IJOINT 0) or the dowel forces.
inline FArray<double, 9, 4, 30>& joint_forces(int IJOINT) { return IJOINT == 0 ? joints.QOKRAJ : joints.QDOW; }

// Points of side L of slab IS: its edge nodes (IJOINT 0) or its dowels.
inline int joint_point_count(int IS, int L, int IJOINT) {
    return IJOINT == 0 ? joints.NEDGS(IS, L) : slabs.NUMDOW(IS, L);
}

// Side L of slab IS is a joint that IS owns (IS is the lower-numbered slab of it).
inline bool owned_joint_side(int IS, int L) { return slabs.ITYPE(IS, L) != 0 && slabs.NEIGH(IS, L) >= IS; }

// Calls f(IS, L, J) for every owned joint point in the order of the joint force variables.
template <typename F>
void for_owned_points(int IJOINT, F f) {
    for (int IS = 1; IS <= run.NDES - 1; ++IS)
        for (int L = 1; L <= 4; ++L) {
            if (!owned_joint_side(IS, L)) continue;
            const int n = joint_point_count(IS, L, IJOINT);
            for (int J = 1; J <= n; ++J) f(IS, L, J);
        }
}

// Calls f(IS, L, J) for every point of every joint side, both sides of every joint.
template <typename F>
void for_all_joint_points(int IJOINT, F f) {
    for (int IS = 1; IS <= run.NDES; ++IS)
        for (int L = 1; L <= 4; ++L) {
            if (slabs.ITYPE(IS, L) == 0) continue;
            const int n = joint_point_count(IS, L, IJOINT);
            for (int J = 1; J <= n; ++J) f(IS, L, J);
        }
}
