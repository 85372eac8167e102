/*
 * Checks the current 3D and 2D transforms, the 3D matrix stack, plane matrices, rotation about an
 * axis and the mapping of primitive records. Most tests build an elementary matrix, concatenate it
 * onto the current transform and compare mapped points with values worked out by hand. The current
 * transform and the stack are state kept per thread that outlasts a single call, so a test that
 * concatenates resets first, and each push is matched by a pop. Leaving an entry pushed would
 * upset the later tests that expect an empty stack.
 */
#include "geometry/matrix.h"

#include <gtest/gtest.h>

#include <thread>

namespace geometry {
namespace {

void ExpectPoint(double x, double y, double z, double ex, double ey, double ez) {
  EXPECT_NEAR(x, ex, 1e-12);
  EXPECT_NEAR(y, ey, 1e-12);
  EXPECT_NEAR(z, ez, 1e-12);
}

// The matrix concatenated first acts first. In 3D, (1, 1, 1) is moved to (2, 3, 4) and then
// doubled to (4, 6, 8); the other order would give (3, 4, 5). In 2D, (1, 0) turns to (0, 1) and
// then moves to (10, 1).
TEST(MatrixTest, ConcatenationActsInOrder) {
  ResetMatrix3D();
  Matrix4x4 m;
  SetTranslate4x4(&m, 1, 2, 3);
  ConcatMatrix3D(m);
  SetScale4x4(&m, 2, 2, 2);
  ConcatMatrix3D(m);
  double x = 1, y = 1, z = 1;
  EXPECT_EQ(TransformPoint(&x, &y, &z), 1);
  ExpectPoint(x, y, z, 4, 6, 8);

  ResetMatrix2D();
  Matrix3x3 m2;
  SetRotate3x3(&m2, 1, 0);
  ConcatMatrix2D(m2);
  SetTranslate3x3(&m2, 10, 0);
  ConcatMatrix2D(m2);
  double px = 1, py = 0;
  TransformPoint2D(&px, &py);
  EXPECT_NEAR(px, 10, 1e-12);
  EXPECT_NEAR(py, 1, 1e-12);
}

TEST(MatrixTest, ElementaryRotationsTurnCounterClockwise) {
  struct Case {
    void (*set)(Matrix4x4*, double, double);
    double in[3], out[3];
  } cases[] = {
      {SetRotateZ4x4, {1, 0, 0}, {0, 1, 0}},
      {SetRotateX4x4, {0, 1, 0}, {0, 0, 1}},
      {SetRotateY4x4, {0, 0, 1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Matrix4x4 m;
    // The setters take the sine before the cosine, so 1, 0 is a quarter turn; swapped, the pair
    // would give the identity and the points would not move.
    c.set(&m, 1, 0);
    double x = c.in[0], y = c.in[1], z = c.in[2];
    TransformPoint4x4(m, &x, &y, &z);
    ExpectPoint(x, y, z, c.out[0], c.out[1], c.out[2]);
  }
}

TEST(MatrixTest, PlaneMatrices) {
  // The first three numbers are a point on the plane and the last three its normal. The normal's
  // length of 5 must drop out, or the result would not equal the identity exactly.
  SetPlaneMatrix(0, 0, 0, 0, 0, 5);
  Matrix4x4 identity;
  SetIdentity4x4(&identity);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(CurrentMatrix3D().m[i][j], identity.m[i][j]);

  SetPlaneMatrix(1, 1, 1, 0, 0, -1);
  double x = 1, y = 1, z = 1;
  TransformPoint3D(&x, &y, &z);
  ExpectPoint(x, y, z, 0, 0, 0);
  x = 2, y = 1, z = 1;
  TransformPoint3D(&x, &y, &z);
  ExpectPoint(x, y, z, 1, 0, 0);

  // A point on a tilted plane lands at z = 0, and the inverse brings back
  // every point.
  const double o[3] = {3, -2, 5}, n[3] = {1, 2, 3};
  SetPlaneMatrix(o[0], o[1], o[2], n[0], n[1], n[2]);
  double px = 3 + 2, py = -2 - 1, pz = 5;  // o + (2, -1, 0), perpendicular to n
  TransformPoint3D(&px, &py, &pz);
  EXPECT_NEAR(pz, 0, 1e-12);
  const double points[][3] = {{0, 0, 0}, {1, 2, 3}, {-4, 7, 0.5}};
  for (const auto& p : points) {
    double qx = p[0], qy = p[1], qz = p[2];
    SetPlaneMatrix(o[0], o[1], o[2], n[0], n[1], n[2]);
    TransformPoint3D(&qx, &qy, &qz);
    // Each plane call replaces the current transform instead of adding to it, so the point has to
    // go through the forward matrix before the inverse one is set.
    SetPlaneInverseMatrix(o[0], o[1], o[2], n[0], n[1], n[2]);
    TransformPoint3D(&qx, &qy, &qz);
    ExpectPoint(qx, qy, qz, p[0], p[1], p[2]);
  }
}

TEST(MatrixTest, RotatePointAboutAxis) {
  struct Case {
    double d[3];
    double out[3];
  } cases[] = {{{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, -1, 0}}, {{1, 0, 0}, {1, 0, 0}}};
  for (const Case& c : cases) {
    double x = 1, y = 0, z = 0;
    // The angle is in degrees and follows the right-hand rule, so negating the direction negates
    // the turn. A point on the axis stays put.
    RotatePointAboutAxis(&x, &y, &z, 0, 0, 0, c.d[0], c.d[1], c.d[2], 90);
    ExpectPoint(x, y, z, c.out[0], c.out[1], c.out[2]);
  }
  // About an axis through (1, 1, 0) along y: (2, 5, 0) turns to (1, 5, -1).
  double x = 2, y = 5, z = 0;
  // Relative to the axis the point is (1, 4, 0), which turns to (0, 4, -1); adding (1, 1, 0) back
  // gives (1, 5, -1). The direction has length 3, so it must be normalized.
  RotatePointAboutAxis(&x, &y, &z, 1, 1, 0, 0, 3, 0, 90);
  ExpectPoint(x, y, z, 1, 5, -1);
  // A zero direction leaves the point and the current transform alone.
  ResetMatrix3D();
  RotatePointAboutAxis(&x, &y, &z, 0, 0, 0, 0, 0, 0, 90);
  ExpectPoint(x, y, z, 1, 5, -1);
  EXPECT_EQ(CurrentMatrix3D().m[0][0], 1);
}

TEST(MatrixTest, StackPushesAndPops) {
  // Push and pop return the depth they leave, and a pop on an empty stack returns -1.
  EXPECT_EQ(PopMatrix3D(), -1);
  Matrix4x4 m;
  ResetMatrix3D();
  EXPECT_EQ(PushMatrix3D(), 1);
  SetTranslate4x4(&m, 5, 0, 0);
  ConcatMatrix3D(m);
  EXPECT_EQ(PushMatrix3D(), 2);
  SetScale4x4(&m, 3, 3, 3);
  ConcatMatrix3D(m);
  EXPECT_EQ(PopMatrix3D(), 1);
  // Row 3 holds the translation. The pop undoes the scaling, which would have left 15 here and 3
  // on the diagonal.
  EXPECT_EQ(CurrentMatrix3D().m[3][0], 5);
  EXPECT_EQ(CurrentMatrix3D().m[0][0], 1);
  EXPECT_TRUE(MatrixStackHasStorage3D());
  EXPECT_EQ(PopMatrix3D(), 0);
  EXPECT_EQ(CurrentMatrix3D().m[3][0], 0);
  // The storage lasts while an entry remains and is given up with the last pop.
  EXPECT_FALSE(MatrixStackHasStorage3D());
  EXPECT_EQ(PopMatrix3D(), -1);
}

TEST(MatrixTest, EachThreadHasItsOwnTransforms) {
  ResetMatrix3D();
  Matrix4x4 m;
  SetTranslate4x4(&m, 7, 0, 0);
  ConcatMatrix3D(m);
  double worker_x = -1;
  std::thread worker([&] {
    ResetMatrix3D();
    Matrix4x4 s;
    SetScale4x4(&s, 2, 2, 2);
    ConcatMatrix3D(s);
    PushMatrix3D();
    double x = 1, y = 0, z = 0;
    TransformPoint3D(&x, &y, &z);
    worker_x = x;
    PopMatrix3D();
  });
  // The join must come before worker_x is read, since the worker writes it through a reference.
  // With a shared transform the main thread would then get 2 for x, not 1 + 7 = 8.
  worker.join();
  EXPECT_EQ(worker_x, 2);
  double x = 1, y = 0, z = 0;
  TransformPoint3D(&x, &y, &z);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(MatrixStackDepth3D(), 0);
}

TEST(MatrixTest, TransformPrimitive3DMovesDefiningPoints) {
  ResetMatrix3D();
  Matrix4x4 m;
  SetTranslate4x4(&m, 1, 2, 3);
  ConcatMatrix3D(m);

  PrimitiveRecord line{};
  line.set_type(OBJ_LINE);
  line.set_nrec(1);
  Set(&line, fields::line::x2, 4.0);
  Set(&line, fields::line::h, 9.0);
  TransformPrimitive3D(&line);
  EXPECT_EQ(Get(&line, fields::line::x1), 1);
  EXPECT_EQ(Get(&line, fields::line::y2), 2);
  EXPECT_EQ(Get(&line, fields::line::x2), 5);
  // For a 2D line the z part of the translation is dropped, whereas a point's h below is its z and
  // goes from 0 to 3.
  EXPECT_EQ(Get(&line, fields::line::h), 9);  // the elevation stays

  PrimitiveRecord point{};
  point.set_type(OBJ_POINT);
  TransformPrimitive3D(&point);
  EXPECT_EQ(Get(&point, fields::point::h), 3);

  PrimitiveRecord line3d{};
  line3d.set_type(OBJ_3DLINE);
  TransformPrimitive3D(&line3d);
  EXPECT_EQ(Get(&line3d, fields::line3d::z1), 3);
  EXPECT_EQ(Get(&line3d, fields::line3d::z2), 3);

  PrimitiveRecord ellipse{};
  ellipse.set_type(OBJ_ELLIPSE);
  TransformPrimitive3D(&ellipse);
  EXPECT_EQ(Get(&ellipse, fields::ellipse::x), 0);
}

}  // namespace
}  // namespace geometry
