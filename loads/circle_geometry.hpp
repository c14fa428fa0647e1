// Plane geometry of a circular load against one mesh triangle: lines in normal form, points
// along a segment, the centre-inside test, the classification of each triangle edge against
// the circle and the circular segments beyond chords.
#pragma once

#include "model/run_context.hpp"
#include "model/unit_numbers.hpp"
#include "model/work_tables.hpp"
#include "runtime/farray.hpp"
#include "runtime/format.hpp"

// A line of the load trace (unit 8), free-format or in FORMAT, unless the distribution is quiet.
// Context: reads cgeo (quiet); files by unit.
template <typename... Items>
void load_trace(RunContext& ctx, const Items&... items) {
    if (!ctx.cgeo.quiet) rt::write_list(unit::TRACE, items...);
}
template <typename... Items>
void load_trace_fmt(RunContext& ctx, const char* format, const Items&... items) {
    if (!ctx.cgeo.quiet) rt::write_fmt(unit::TRACE, format, items...);
}

// The line through the two points of P as C(1)*x + C(2)*y = C(3), unit normal, C(3) >= 0.
void XLINE(rt::FArray<double, 3>& C, const rt::FArray<double, 2, 2>& P);
// Parameter T of the point X on the line of the segment P (0 at point 1, 1 at point 2);
// IN = 1 when 0 < T <= 1.
void SIDE(const rt::FArray<double, 2, 2>& P, const rt::FArray<double, 2>& X, double& T, int& IN);
// IINTER = 1 when the circle centre lies strictly inside the triangle VTX.
// Context: reads cgeo.
void INTTRI(RunContext& ctx, int& IINTER);
// Adds to FSUM the load (intensity Q) and first moments of the part of the disc of radius R
// that lies on the right of the chord from point 1 to point 2 of P (both on the circle).
// Context: reads cgeo (XCC); files by unit.
void SECAN(RunContext& ctx, double R, const rt::FArray<double, 2, 2>& P, rt::FArray<double, 3>& FSUM, double Q);
// Classifies edge I of the triangle against the circle (slots, crossings, the segment it cuts
// off); at the third edge sums the slot codes into ISUM and, in the plain cases, puts the
// triangle's share into FSUM.
// Context: reads cgeo; files by unit.
void ISEC(RunContext& ctx, double R, int I, int IINTER, double Q, rt::FArray<double, 3>& FSUM, int& ITRX, int& ISUM);

// True when the slots of the triangle in hand need the caller's polygon assembly: vertices in
// the disc, several edges crossed, or anything else that neither a disc less whole edge
// segments (centre inside) nor one edge segment (centre outside) describes.
// Context: reads cgeo.
bool circle_needs_polygon(RunContext& ctx, int IINTER, int ITRX, int ISUM);
