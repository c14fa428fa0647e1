// The forces of a joint step among joint points that nearly coincide: the free patterns of a
// group (those no slab feels) take no force, unless the mismatch left at a point would then exceed
// its limit; there they take the least force that keeps every point within it.
#pragma once

#include <vector>

#include "joints/coinciding_points.hpp"

// The forces x of a least-squares step on the M by N system A (by columns) for b: the forces
// base + x (base: those an increment adds to, none for new forces) have the least part along the
// groups' free patterns that leaves the mismatch at every point i (rows 1 to N of b - A x) within
// limit[i]. The other patterns are solved in the least-squares sense by the pivoted QR, which never
// sees the free ones (columns resolved no better than RCOND times the largest count as dependent).
std::vector<double> least_squares_step(int M, int N, const std::vector<double>& A, const std::vector<double>& b,
                                       const std::vector<double>& base, const std::vector<CoincidingPoints>& groups,
                                       const std::vector<double>& limit, double RCOND);

// A step that set the forces q point by point (a secant step) from the forces q_before, which left
// the mismatch D: q's parts along the groups' free patterns become the least that keeps the
// mismatch the joint flexibility AJ (N by N, by columns) predicts within its prediction for q plus
// slack[i] at every point i.
void free_patterns_of_step(int N, const std::vector<double>& AJ, const std::vector<double>& D,
                           const std::vector<double>& q_before, std::vector<double>& q,
                           const std::vector<CoincidingPoints>& groups, const std::vector<double>& slack);
