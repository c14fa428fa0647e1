// The forces of a joint step among joint points that nearly coincide. The patterns of a group's
// forces that change some slab's net force are solved as the joint step solves any force; the free
// patterns (those no slab feels, which only turn the slabs about next to no arm) are solved with
// a weight on each by its closeness: alone, a pattern takes one less its closeness of what it
// would take as forces of separate points (none for points within half the coinciding length of
// one another, all of it at the coinciding length), and together they are solved at once, so a
// pattern whose closeness falls to 0 is solved as separate points are.
#pragma once

#include <vector>

#include "joints/coinciding_points.hpp"
#include "runtime/least_squares.hpp"

// The forces x (N values) of a least-squares step on the M by N system A (by columns) for b, with
// the groups' free patterns in the forces base + x (base: those an increment adds to, none for new
// forces) held back by their closeness. The other patterns are solved in the
// least-squares sense by `solve`, which never sees the free ones (columns resolved no better than
// RCOND times the largest count as dependent); the free patterns' least-squares part is resolved
// against the whole system's largest column. Returns the status of the first solve that failed,
// 0 when all solved.
[[nodiscard]] int least_squares_step(rt::LeastSquaresSolver solve, int M, int N, const std::vector<double>& A,
                                     const std::vector<double>& b, const std::vector<double>& base,
                                     const std::vector<CoincidingPoints>& groups, double RCOND, std::vector<double>& x);

