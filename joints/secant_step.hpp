// The secant joint step: each point's force moves against its mismatch by a stiffness learned from
// its last two steps, blended with the smallest of the field; dowels of one joint that nearly
// coincide share their forces by their closeness.
#pragma once

#include <vector>

#include "joints/coinciding_points.hpp"
#include "model/run_context.hpp"

// The stiffness learned from the last two steps' mismatches D1, D2 and forces Q1, Q2 with factor
// XRED; false (and `alpha` untouched) where the mismatch did not move.
bool learn_stiffness(double D1, double D2, double Q1, double Q2, double XRED, double& alpha);

// How many times each point's own stiffness counts in the smallest stiffness: a point that acts
// as one with others moves by a share of their common step while its mismatch answers to all of
// them, so its own stiffness reads about theirs divided by their count. With P the sum over the
// free patterns of closeness times the pattern's square at the point, 1 + n P for a group of n
// points, rising with the closeness as the share of the forces taken in common does: m for m
// dowels on one spot, 1 + c for a pair at closeness c, 1 for a point alone. One value per joint
// force variable.
std::vector<double> stiffness_counts(const std::vector<CoincidingPoints>& groups, int N);

// The stiffness a point steps with: its own blended with the smallest by CBLEND, at most ALPMAX;
// for a point counted `count` times (above), the smallest and the bound are shared among the
// points it acts as one with, so their summed step is that of one point.
double blended_stiffness(double alpha, double ALPMIN, double CBLEND, double ALPMAX, double count = 1.0);

// Forces of points acting as one: each free pattern's part of `q` taken away by its closeness
// (dowels on one spot share their summed force equally; apart by the coinciding length they keep
// their own). `q` holds one value per joint force variable.
void share_as_one(const std::vector<CoincidingPoints>& groups, std::vector<double>& q);

// One secant step with factor XRED from history slot IIAPX, which it turns to the other slot.
// Reads joints (WDHIST, QHIST), run (ALPMAX, CBLEND); writes joints (QOKRAJ or QDOW, ALPHA,
// ALPMIN, QHIST).
void secant_step(RunContext& ctx, int IJOINT, int& IIAPX, double XRED, const std::vector<CoincidingPoints>& pairs);
