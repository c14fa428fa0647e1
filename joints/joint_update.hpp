// New joint forces of a regular joint step: least-squares steps on the joint flexibility, then
// secant steps point by point; the facing side of every joint takes the opposite forces.
#pragma once

#include <vector>

#include "joints/coinciding_points.hpp"
#include "model/run_context.hpp"

// One regular joint step of mode IRAD (0 new forces, 1 increments, 2 secant) with factor XRED.
// A least-squares solve that fails ends the run (exit status 3) naming joint step ISTYKAP.
// Reads joints (WDELTA, WDHIST, influence tables), run (ALPMAX, CBLEND); writes joints (QOKRAJ
// or QDOW, QHIST, WDHIST, ALPHA, ALPMIN, BJ, XJ, AJ).
void APROXIM(RunContext& ctx, int ISTYKAP, int IJOINT, int& IIAPX, int IRAD, double XRED);
// The higher-numbered slab of every joint gets the opposite forces of the lower-numbered one.
// Writes joints.QOKRAJ or QDOW.
void NEIGQEDG(RunContext& ctx, int IJOINT);
// Assembles the joint flexibility and solves it for the right-hand side BJ into XJ, with the rank
// decided on the accuracy of the influence coefficients, and joint points that nearly coincide
// acting as one point (base: the forces an increment is added to, none for new forces).
// Reads run (KAPX, RAPX), joints (WEDGINFL, joint point places); writes joints.AJ. Returns the
// status of the solver: 0 when it solved the system, otherwise XJ holds no solution.
[[nodiscard]] int APROX0(RunContext& ctx, int IJOINT, const rt::FArray<double, 300>& BJ, rt::FArray<double, 300>& XJ,
                         const std::vector<double>& base = {});
// Joint flexibility AJ (NTOTJ by NTOTJ, by columns): mismatch at each variable per unit force at
// each. Reads slabs, joints (IOFF, NTOTJ, EDGINF or DOWINFL, KEDG or KDOW).
void NULAPR(const RunContext& ctx, int IJOINT, rt::FArray<double, 90000>& AJ, int& N);
// Least-squares solution of the N by N system AJ (M = N + 1 adds the row x(I1) = RAPX x(I2));
// X holds the right-hand side on entry and the solution on return. Directions resolved no better
// than RCOND times the largest count as dependent. The groups of coinciding points act as one
// point in the forces base + X (base: those an increment adds to, none for new forces); without
// groups the pivoted QR solves the whole system. The solver is the run's; returns its status: 0
// when it solved the system, otherwise X is left as it was (the right-hand side).
[[nodiscard]] int SOLVEQ(const RunContext& ctx, const rt::FArray<double, 90000>& AJ, int M, int N,
                         rt::FArray<double, 300>& X, double RAPX, double RCOND = 0.0,
                         const std::vector<CoincidingPoints>& groups = {}, const std::vector<double>& base = {});
