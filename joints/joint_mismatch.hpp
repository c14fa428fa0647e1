// Deflection mismatch across the joints and the control of the joint steps.
#pragma once

#include <string>

#include "model/run_context.hpp"

// Mismatch at every joint point, its tables, and the residual sums RES (previous, current).
// Reads joints (WEDG or WDOW, QOKRAJ or QDOW), slabs; writes joints.WDELTA.
void NEIGWEDG(RunContext& ctx, int IJOINT, rt::FArray<double, 2>& RES);
// One joint step: counts the points out of tolerance and, when there are any, sets new forces.
// Reads slabs.WMAX, run (XRED1..3); writes joints (WDHIST, QHIST, QOKRAJ or QDOW, ...).
void STYKDES(RunContext& ctx, int ISTYKAP, int& IIAPX, int& ISTYKDEL, int IJOINT, rt::FArray<double, 2>& RES,
             int& INASILI, double XTOL);
// Counts the owned points whose mismatch exceeds XTOL times their slab's WMAX (points that nearly
// coincide held to it without the part they share, by their closeness) and keeps the mismatch in history slot KSLOT.
// Reads joints.WDELTA, slabs.WMAX, the joint point places; writes joints.WDHIST.
void EDGEVAL(RunContext& ctx, int KSLOT, int& ISTYKDEL, int IJOINT, double XTOL);
// Divergence fall-back: forces pushed on from the last regular step, or back to it after ten.
// Reads joints.QHIST; writes joints.QOKRAJ or QDOW.
void CHANGEQ(RunContext& ctx, int IJOINT, int INASILI);

// Joint point J of owned side L of slab IS in words: its slab, side, position along the side in
// slab coordinates, and the slab it joins. Reads joints.VOSDOW, slabs.NEIGH.
std::string joint_point_text(const RunContext& ctx, int IJOINT, int IS, int L, int J);

// The mismatch NEIGWEDG left, in words: points out of tolerance and the largest mismatch
// relative to its tolerance, both by the mismatch the report's tables print. Reads joints.WDELTA,
// slabs.WMAX.
std::string mismatch_left(const RunContext& ctx, int IJOINT, double XTOL);

// The joint forces that act on slab IS (every point of its joint sides whose force is not 0),
// with their forces in MN, largest first; "" when none acts.
// Reads joints (QOKRAJ or QDOW, VOSDOW), slabs (ITYPE, NEIGH, NUMDOW).
std::string forces_on_slab(const RunContext& ctx, int IJOINT, int IS);

// What a user may try when joint steps do not settle: smaller relaxation factors, named with the
// values in use. Reads run (XRED1, XRED2, XRED3).
std::string relaxation_hint(const RunContext& ctx);
