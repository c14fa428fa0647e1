// Plane geometry of a circular load against one mesh triangle: lines in normal form, points
// along a segment, the centre-inside test, the classification of each triangle edge against
// the circle and the circular segments beyond chords.
#pragma once

#include "runtime/farray.hpp"

// Working values of the circle and the triangle in hand, shared with the circle distribution.
struct CircleGeometry {
    rt::FArray<double, 2> XCC;          // centre x, y of the circle being distributed
    rt::FArray<double, 3, 2> VTX;       // VTX(v, j): coordinate j of triangle vertex v (counterclockwise)
    rt::FArray<int, 3, 2> ISECP;        // per edge and slot: 0 empty, 1 end point in the disc, 2 crossing
    rt::FArray<double, 3, 2, 2> SECP;   // per edge, slot and coordinate: the point of that slot
    rt::FArray<double, 3, 2> TSECP;     // per edge and slot: the point's parameter along the edge
    rt::FArray<double, 3, 3> SEGL;      // per edge: load of the segment cut off by it, load*x, load*y
    rt::FArray<double, 3> FSUM;         // the triangle's load and its first moments about the origin
    int ITRX = 0;    // edges whose line stays out of the circle (counted with the centre inside)
    int ISUM = 0;    // sum of the six slot codes, set at the third edge
    int IINTER = 0;  // 1 when the centre lies strictly inside the triangle
};

extern CircleGeometry cgeo;

// The line through the two points of P as C(1)*x + C(2)*y = C(3), unit normal, C(3) >= 0.
void XLINE(rt::FArray<double, 3>& C, const rt::FArray<double, 2, 2>& P);
// Parameter T of the point X on the line of the segment P (0 at point 1, 1 at point 2);
// IN = 1 when 0 < T <= 1.
void SIDE(const rt::FArray<double, 2, 2>& P, const rt::FArray<double, 2>& X, double& T, int& IN);
// IINTER = 1 when the circle centre lies strictly inside the triangle VTX.
void INTTRI(int& IINTER);
// Adds to FSUM the load (intensity Q) and first moments of the part of the disc of radius R
// that lies on the right of the chord from point 1 to point 2 of P (both on the circle).
void SECAN(double R, const rt::FArray<double, 2, 2>& P, rt::FArray<double, 3>& FSUM, double Q);
// Classifies edge I of the triangle against the circle (slots, crossings, the segment it cuts
// off); at the third edge sums the slot codes into ISUM and, in the plain cases, puts the
// triangle's share into FSUM.
void ISEC(double R, int I, int IINTER, double Q, rt::FArray<double, 3>& FSUM, int& ITRX, int& ISUM);

// True when the slots of the triangle in hand need the caller's polygon assembly: vertices in
// the disc, several edges crossed, or anything else that neither a disc less whole edge
// segments (centre inside) nor one edge segment (centre outside) describes.
bool circle_needs_polygon(int IINTER, int ITRX, int ISUM);
