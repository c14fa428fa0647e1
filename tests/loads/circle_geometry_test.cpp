// Circle and triangle geometry: lines in normal form, points along a segment, the centre test,
// circular segments beyond chords (small, large and half discs) and the edge classification.
#include "tests/support/context_test.hpp"
#include "model/run_context.hpp"
#include <gtest/gtest.h>

#include <cmath>

#include "loads/circle_geometry.hpp"
#include "runtime/units.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

const double kPi = std::acos(-1.0);

rt::FArray<double, 2, 2> points(double x1, double y1, double x2, double y2) {
    rt::FArray<double, 2, 2> P;
    P(1, 1) = x1;
    P(1, 2) = y1;
    P(2, 1) = x2;
    P(2, 2) = y2;
    return P;
}

void set_triangle(RunContext& ctx, double x1, double y1, double x2, double y2, double x3, double y3) {
    auto& cgeo = ctx.cgeo;
    const double v[3][2] = {{x1, y1}, {x2, y2}, {x3, y3}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) cgeo.VTX(i, j) = v[i - 1][j - 1];
}

void set_centre(RunContext& ctx, double x, double y) {
    auto& cgeo = ctx.cgeo;
    cgeo.XCC(1) = x;
    cgeo.XCC(2) = y;
}

void clear_triangle(RunContext& ctx) {
    auto& cgeo = ctx.cgeo;
    cgeo.FSUM.fill(0.0);
    cgeo.ISECP.fill(0);
    cgeo.SECP.fill(0.0);
    cgeo.TSECP.fill(0.0);
    cgeo.SEGL.fill(0.0);
    cgeo.ITRX = 0;
    cgeo.ISUM = 0;
}

// The geometry routines write their trace to unit 8; each test keeps it in a temporary folder.
class CircleGeometryTest : public ContextTest {
protected:
    void SetUp() override { rt::open(8, "load.dat"); }
    void TearDown() override { rt::close(8); }
    TempFolder tmp_;
};

// Area W*R^2/2 and centroid distance of the segment beyond a chord at distance h.
void small_segment(double R, double h, double& area, double& dist) {
    const double a = std::acos(h / R);
    const double W = 2 * a - std::sin(2 * a);
    area = 0.5 * R * R * W;
    const double s = std::sin(a);
    dist = 4 * R * s * s * s / (3 * W);
}

}  // namespace

TEST(CircleGeometry, LinesPointAwayFromTheOriginWhicheverWayTheyRun) {
    struct Case {
        double x1, y1, x2, y2, c1, c2, c3;
    } cases[] = {
        {0, 1, 1, 1, 0, 1, 1},
        {1, 0, 1, 1, 1, 0, 1},
        {1, 1, 0, 1, 0, 1, 1},
        {-2, 3, -2, -5, -1, 0, 2},
        {2, 0, 0, 2, std::sqrt(0.5), std::sqrt(0.5), std::sqrt(2.0)},
        {0, -2, -2, 0, -std::sqrt(0.5), -std::sqrt(0.5), std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        rt::FArray<double, 3> C;
        XLINE(C, points(c.x1, c.y1, c.x2, c.y2));
        EXPECT_NEAR(C(1), c.c1, 1e-15) << c.x1 << "," << c.y1;
        EXPECT_NEAR(C(2), c.c2, 1e-15) << c.x1 << "," << c.y1;
        EXPECT_NEAR(C(3), c.c3, 1e-15) << c.x1 << "," << c.y1;
    }
}

TEST(CircleGeometry, SideUsesTheFirstUsableCoordinate) {
    struct Case {
        double x1, y1, x2, y2, px, py, t;
        int in;
    } cases[] = {
        {0, 0, 0, 2, 0, 2, 1.0, 1},   // along y: end point 2 is on the segment
        {0, 0, 0, 2, 0, 0, 0.0, 0},   // end point 1 is not
        {0, 0, 0, 2, 0, 3, 1.5, 0},
        {1, 1, 3, 5, 2, 3, 0.5, 1},   // x decides
        {1, 1, 3, 5, 0, 3, -0.5, 0},  // a point off the line is not checked
    };
    for (const Case& c : cases) {
        rt::FArray<double, 2> X;
        X(1) = c.px;
        X(2) = c.py;
        double T = -9;
        int IN = -9;
        SIDE(points(c.x1, c.y1, c.x2, c.y2), X, T, IN);
        EXPECT_DOUBLE_EQ(T, c.t) << c.px << "," << c.py;
        EXPECT_EQ(IN, c.in) << c.px << "," << c.py;
    }
}

TEST(CircleGeometry, CentreInsideOnlyWhenStrictlyInside) {
    auto ctx_owner = std::make_unique<RunContext>();
    RunContext& ctx = *ctx_owner;
    set_triangle(ctx, 0, 0, 2, 0, 0, 2);
    struct Case {
        double x, y;
        int inside;
    } cases[] = {{0.5, 0.5, 1}, {1.0, 0.0, 0}, {0.0, 0.0, 0}, {1.0, 1.0, 0}, {3.0, -1.0, 0}, {1.5, 1.5, 0}};
    for (const Case& c : cases) {
        set_centre(ctx, c.x, c.y);
        int in = -1;
        INTTRI(ctx, in);
        EXPECT_EQ(in, c.inside) << c.x << "," << c.y;
    }
}

// The part of the disc on the right of the chord: the small segment with the centre on the
// left, the disc less it with the centre on the right, a half disc for a chord through the
// centre.
TEST_F(CircleGeometryTest, SecantTakesThePartOnTheRightOfTheChord) {
    const double R = 2.0, Q = 3.0, xc = 1.0, yc = -1.0, h = 1.0;
    set_centre(ctx, xc, yc);
    double seg, d;
    small_segment(R, h, seg, d);
    const double half = std::sqrt(R * R - h * h);
    const double disc = kPi * R * R;

    // Chord at y = yc + h running towards -x: the centre is on its left.
    rt::FArray<double, 3> F;
    F.fill(0.0);
    SECAN(ctx, R, points(xc + half, yc + h, xc - half, yc + h), F, Q);
    EXPECT_NEAR(F(1), Q * seg, 1e-12);
    EXPECT_NEAR(F(2) / F(1), xc, 1e-12);
    EXPECT_NEAR(F(3) / F(1), yc + d, 1e-12);
    // W = 2*pi/3 - sin(120 deg) for a chord at half the radius
    EXPECT_NEAR(seg, 0.5 * R * R * (2 * kPi / 3 - std::sin(2 * kPi / 3)), 1e-12);

    // The same chord the other way: the arc of more than half the circle.
    F.fill(0.0);
    SECAN(ctx, R, points(xc - half, yc + h, xc + half, yc + h), F, Q);
    EXPECT_NEAR(F(1), Q * (disc - seg), 1e-12);
    EXPECT_NEAR(F(2), Q * disc * xc - Q * seg * xc, 1e-12);
    EXPECT_NEAR(F(3), Q * disc * yc - Q * seg * (yc + d), 1e-12);

    // A diameter along x, run towards +x: the lower half disc.
    F.fill(0.0);
    SECAN(ctx, R, points(xc - R, yc, xc + R, yc), F, Q);
    EXPECT_NEAR(F(1), Q * disc / 2, 1e-12);
    EXPECT_NEAR(F(2) / F(1), xc, 1e-12);
    EXPECT_NEAR(F(3) / F(1), yc - 4 * R / (3 * kPi), 1e-12);

    // A chord of no length adds nothing and nothing undefined.
    F.fill(0.0);
    SECAN(ctx, R, points(xc + R, yc, xc + R, yc), F, Q);
    EXPECT_EQ(F(1), 0.0);
    EXPECT_EQ(F(2), 0.0);
    EXPECT_EQ(F(3), 0.0);
}

TEST_F(CircleGeometryTest, DiscInsideTriangleIsTheWholeDisc) {
    set_triangle(ctx, 0, 0, 4, 0, 0, 4);
    set_centre(ctx, 1.0, 1.2);
    clear_triangle(ctx);
    const double R = 0.5, Q = 2.0;
    cgeo.IINTER = 1;
    for (int i = 1; i <= 3; ++i) ISEC(ctx, R, i, 1, Q, cgeo.FSUM, cgeo.ITRX, cgeo.ISUM);
    EXPECT_EQ(cgeo.ITRX, 3);
    EXPECT_EQ(cgeo.ISUM, 0);
    EXPECT_NEAR(cgeo.FSUM(1), kPi * R * R * Q, 1e-14);
    EXPECT_NEAR(cgeo.FSUM(2), kPi * R * R * Q * 1.0, 1e-14);
    EXPECT_NEAR(cgeo.FSUM(3), kPi * R * R * Q * 1.2, 1e-14);

    // Tangent to the edge y = 0: no crossing, still counted.
    set_centre(ctx, 1.0, 0.5);
    clear_triangle(ctx);
    for (int i = 1; i <= 3; ++i) ISEC(ctx, R, i, 1, Q, cgeo.FSUM, cgeo.ITRX, cgeo.ISUM);
    EXPECT_EQ(cgeo.ITRX, 3);
    EXPECT_EQ(cgeo.ISUM, 0);
    EXPECT_NEAR(cgeo.FSUM(1), kPi * R * R * Q, 1e-14);
}

TEST_F(CircleGeometryTest, CentreInsideCutsOffTheSegmentBeyondOneEdge) {
    set_triangle(ctx, 0, 0, 4, 0, 0, 4);
    const double R = 0.5, Q = 1.0, h = 0.3;
    set_centre(ctx, 1.0, h);
    clear_triangle(ctx);
    for (int i = 1; i <= 3; ++i) ISEC(ctx, R, i, 1, Q, cgeo.FSUM, cgeo.ITRX, cgeo.ISUM);
    double seg, d;
    small_segment(R, h, seg, d);
    EXPECT_EQ(cgeo.ITRX, 2);
    EXPECT_EQ(cgeo.ISUM, 4);
    EXPECT_EQ(cgeo.ISECP(1, 1), 2);
    EXPECT_EQ(cgeo.ISECP(1, 2), 2);
    EXPECT_LT(cgeo.SECP(1, 1, 1), cgeo.SECP(1, 2, 1));  // slot 1 nearer vertex 1
    const double kept = kPi * R * R - seg;
    EXPECT_NEAR(cgeo.FSUM(1), kept, 1e-14);
    EXPECT_NEAR(cgeo.FSUM(2) / kept, 1.0, 1e-14);
    EXPECT_NEAR(cgeo.FSUM(3), kPi * R * R * h - seg * (h - d), 1e-14);
}

// A chord through the centre of a circle centred on an edge: a half disc on the triangle's
// side, for either triangle that shares the edge.
TEST_F(CircleGeometryTest, CentreOnAnEdgeGivesTheHalfDiscOnTheTrianglesSide) {
    const double R = 0.5, Q = 1.0;
    struct Case {
        double v[6];
        double side;  // +1: the triangle lies at x > 1
    } cases[] = {{{1, 0, 3, 1, 1, 2}, +1}, {{1, 2, -1, 1, 1, 0}, -1}};
    for (const Case& c : cases) {
        set_triangle(ctx, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
        set_centre(ctx, 1.0, 1.0);
        clear_triangle(ctx);
        int in = -1;
        INTTRI(ctx, in);
        ASSERT_EQ(in, 0);
        for (int i = 1; i <= 3; ++i) ISEC(ctx, R, i, in, Q, cgeo.FSUM, cgeo.ITRX, cgeo.ISUM);
        ASSERT_FALSE(circle_needs_polygon(ctx, in, cgeo.ITRX, cgeo.ISUM));
        EXPECT_NEAR(cgeo.FSUM(1), kPi * R * R / 2, 1e-14);
        EXPECT_NEAR(cgeo.FSUM(2) / cgeo.FSUM(1), 1.0 + c.side * 4 * R / (3 * kPi), 1e-14);
        EXPECT_NEAR(cgeo.FSUM(3) / cgeo.FSUM(1), 1.0, 1e-14);
        EXPECT_TRUE(std::isfinite(cgeo.SEGL(3, 2)) && std::isfinite(cgeo.SEGL(3, 3)));
    }
}

// A vertex on the circle counts as a corner of the intersection, so its edges are kept for the
// polygon assembly rather than read as a crossing of one edge only.
TEST_F(CircleGeometryTest, VertexOnTheCircleIsKeptAsAVertex) {
    set_triangle(ctx, 0, 0, 1, 0, 0, 1);
    set_centre(ctx, -0.5, 0.0);
    clear_triangle(ctx);
    const double R = 0.5;
    for (int i = 1; i <= 3; ++i) ISEC(ctx, R, i, 0, 1.0, cgeo.FSUM, cgeo.ITRX, cgeo.ISUM);
    EXPECT_EQ(cgeo.ISECP(1, 1), 1);
    EXPECT_EQ(cgeo.ISECP(3, 2), 1);
    EXPECT_EQ(cgeo.FSUM(1), 0.0);
    EXPECT_TRUE(circle_needs_polygon(ctx, 0, cgeo.ITRX, cgeo.ISUM));
}
