/*
 * Composes affine transforms from elementary matrices and applies them to points and to
 * coordinates inside primitive records. The Set functions for elementary matrices fill one the
 * caller owns, and the Concat functions multiply it into the calling thread's current transform.
 * The plane functions and RotatePointAboutAxis overwrite the current 3D transform, so a caller
 * that still needs it has to bracket them with PushMatrix3D and PopMatrix3D. The 2D transform has
 * no such stack.
 */
#include "geometry/matrix.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "geometry/angles.h"

namespace geometry {
namespace {

// The calling thread's transforms. Zero until reset, as callers expect.
struct ThreadTransforms {
  Matrix3x3 current2d{};
  Matrix4x4 current3d{};
  Matrix4x4* stack = nullptr;  // malloc'd, `depth` entries, freed at depth 0
  int depth = 0;
  // Runs at thread exit and frees what unmatched pushes left behind.
  ~ThreadTransforms() { std::free(stack); }
};

ThreadTransforms& Transforms() {
  thread_local ThreadTransforms transforms;
  return transforms;
}

double Load(const PrimitiveRecord& r, int offset) { return r.Get<double>(offset); }
void Store(PrimitiveRecord& r, int offset, double v) { r.Set<double>(offset, v); }

// Transforms the point at (xo, yo) of a record with z = 0; the z is dropped.
void TransformFlatPoint(PrimitiveRecord& r, int xo, int yo) {
  double x = Load(r, xo), y = Load(r, yo), z = 0;
  TransformPoint3D(&x, &y, &z);
  Store(r, xo, x);
  Store(r, yo, y);
}

void TransformFullPoint(PrimitiveRecord& r, int xo, int yo, int zo) {
  double x = Load(r, xo), y = Load(r, yo), z = Load(r, zo);
  TransformPoint3D(&x, &y, &z);
  Store(r, xo, x);
  Store(r, yo, y);
  Store(r, zo, z);
}

}  // namespace

void SetIdentity3x3(Matrix3x3* m) {
  *m = Matrix3x3{};
  for (int i = 0; i < 3; ++i) m->m[i][i] = 1;
}

void SetIdentity4x4(Matrix4x4* m) {
  *m = Matrix4x4{};
  for (int i = 0; i < 4; ++i) m->m[i][i] = 1;
}

// Entries of out are written while a and b are still being read, which is why out cannot be one of
// them.
void MultiplyMatrix3x3(const Matrix3x3& a, const Matrix3x3& b, Matrix3x3* out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += a.m[i][k] * b.m[k][j];
      out->m[i][j] = sum;
    }
}

void MultiplyMatrix4x4(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4* out) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      out->m[i][j] = sum;
    }
}

void CopyMatrix3x3(const Matrix3x3& source, Matrix3x3* destination) { *destination = source; }
void CopyMatrix4x4(const Matrix4x4& source, Matrix4x4* destination) { *destination = source; }

void SetTranslate3x3(Matrix3x3* m, double dx, double dy) {
  SetIdentity3x3(m);
  m->m[2][0] = dx;
  m->m[2][1] = dy;
}

void SetScale3x3(Matrix3x3* m, double sx, double sy) {
  SetIdentity3x3(m);
  m->m[0][0] = sx;
  m->m[1][1] = sy;
}

void SetRotate3x3(Matrix3x3* m, double sin, double cos) {
  SetIdentity3x3(m);
  m->m[0][0] = cos;
  m->m[0][1] = sin;
  m->m[1][0] = -sin;
  m->m[1][1] = cos;
}

void SetTranslate4x4(Matrix4x4* m, double dx, double dy, double dz) {
  SetIdentity4x4(m);
  m->m[3][0] = dx;
  m->m[3][1] = dy;
  m->m[3][2] = dz;
}

void SetScale4x4(Matrix4x4* m, double sx, double sy, double sz) {
  SetIdentity4x4(m);
  m->m[0][0] = sx;
  m->m[1][1] = sy;
  m->m[2][2] = sz;
}

void SetRotateX4x4(Matrix4x4* m, double sin, double cos) {
  SetIdentity4x4(m);
  m->m[1][1] = cos;
  m->m[1][2] = sin;
  m->m[2][1] = -sin;
  m->m[2][2] = cos;
}

// The minus sign sits above the diagonal here, below it for X and Z, because the turn goes from z
// to x: with sin 1 and cos 0, (0, 0, 1) becomes (1, 0, 0).
void SetRotateY4x4(Matrix4x4* m, double sin, double cos) {
  SetIdentity4x4(m);
  m->m[0][0] = cos;
  m->m[0][2] = -sin;
  m->m[2][0] = sin;
  m->m[2][2] = cos;
}

void SetRotateZ4x4(Matrix4x4* m, double sin, double cos) {
  SetIdentity4x4(m);
  m->m[0][0] = cos;
  m->m[0][1] = sin;
  m->m[1][0] = -sin;
  m->m[1][1] = cos;
}

void TransformPoint3x3(const Matrix3x3& m, double* x, double* y) {
  const double px = *x, py = *y;
  *x = px * m.m[0][0] + py * m.m[1][0] + m.m[2][0];
  *y = px * m.m[0][1] + py * m.m[1][1] + m.m[2][1];
}

void TransformPoint4x4(const Matrix4x4& m, double* x, double* y, double* z) {
  const double px = *x, py = *y, pz = *z;
  *x = px * m.m[0][0] + py * m.m[1][0] + pz * m.m[2][0] + m.m[3][0];
  *y = px * m.m[0][1] + py * m.m[1][1] + pz * m.m[2][1] + m.m[3][1];
  *z = px * m.m[0][2] + py * m.m[1][2] + pz * m.m[2][2] + m.m[3][2];
}

void ResetMatrix2D() { SetIdentity3x3(&Transforms().current2d); }
void ResetMatrix3D() { SetIdentity4x4(&Transforms().current3d); }

void ConcatMatrix2D(const Matrix3x3& m) {
  // The product needs its own storage because the current matrix is an input; this also lets m be
  // the current matrix itself.
  Matrix3x3 product;
  MultiplyMatrix3x3(Transforms().current2d, m, &product);
  Transforms().current2d = product;
}

void ConcatMatrix3D(const Matrix4x4& m) {
  Matrix4x4 product;
  MultiplyMatrix4x4(Transforms().current3d, m, &product);
  Transforms().current3d = product;
}

// The reference is to live storage, so later resets and concatenations show through it; copy the
// matrix to keep its value.
const Matrix3x3& CurrentMatrix2D() { return Transforms().current2d; }
const Matrix4x4& CurrentMatrix3D() { return Transforms().current3d; }

void TransformPoint2D(double* x, double* y) { TransformPoint3x3(Transforms().current2d, x, y); }
void TransformPoint3D(double* x, double* y, double* z) {
  TransformPoint4x4(Transforms().current3d, x, y, z);
}
int TransformPoint(double* x, double* y, double* z) {
  TransformPoint3D(x, y, z);
  return 1;
}

// Rewrites the record in place, so a second call applies the transform a second time.
void TransformPrimitive3D(PrimitiveRecord* record) {
  if (record == nullptr) return;
  PrimitiveRecord& r = *record;
  switch (r.type()) {
    case OBJ_POINT:
      TransformFullPoint(r, 16, 24, 48);
      break;
    case OBJ_LINE:
      TransformFlatPoint(r, 16, 24);
      TransformFlatPoint(r, 32, 40);
      break;
    case OBJ_CIRCLE:
    case OBJ_ARC:
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
    case OBJ_RECTITEM:
      TransformFlatPoint(r, 16, 24);
      break;
    case OBJ_3DLINE:
      TransformFullPoint(r, 16, 24, 32);
      TransformFullPoint(r, 40, 48, 56);
      break;
    default:
      break;
  }
}

int PushMatrix3D() {
  ThreadTransforms& t = Transforms();
  // With a null stack realloc allocates afresh. On failure the old block stays valid and t.stack
  // still points to it.
  void* grown = std::realloc(t.stack, sizeof(Matrix4x4) * static_cast<std::size_t>(t.depth + 1));
  // At depth 0 this returns 0, so only a positive result means that the matrix was saved.
  if (grown == nullptr) return -t.depth;
  t.stack = static_cast<Matrix4x4*>(grown);
  t.stack[t.depth] = t.current3d;
  return ++t.depth;
}

int PopMatrix3D() {
  ThreadTransforms& t = Transforms();
  if (t.depth <= 0 || t.stack == nullptr) return -1;
  --t.depth;
  t.current3d = t.stack[t.depth];
  // The null pointer makes the next push allocate anew and keeps the destructor from freeing the
  // block twice.
  if (t.depth == 0) {
    std::free(t.stack);
    t.stack = nullptr;
  }
  return t.depth;
}

int MatrixStackDepth3D() { return Transforms().depth; }
bool MatrixStackHasStorage3D() { return Transforms().stack != nullptr; }

// Moves o to the origin, then turns n onto +z: about X until its y is 0, then about Y until its x
// is 0. For n = (12, 3, 4), l is 5 and length is 13; n becomes (12, 0, 5) and then (0, 0, 13).
int SetPlaneMatrix(double ox, double oy, double oz, double nx, double ny, double nz) {
  ResetMatrix3D();
  Matrix4x4 m;
  SetTranslate4x4(&m, -ox, -oy, -oz);
  // A normal along +z needs no rotation; one along -z fails this test and gets a half turn about X
  // below.
  if (nx == 0 && ny == 0 && nz > 0) {
    if (ox != 0 || oy != 0 || oz != 0) ConcatMatrix3D(m);
    return 1;
  }
  ConcatMatrix3D(m);
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  const double l = std::sqrt(ny * ny + nz * nz);
  // l is 0 when n lies along the x axis; the X turn is then unnecessary and would divide by zero.
  if (l != 0) {
    SetRotateX4x4(&m, ny / l, nz / l);
    ConcatMatrix3D(m);
  }
  SetRotateY4x4(&m, -nx / length, l / length);
  ConcatMatrix3D(m);
  return 1;
}

// Undoes SetPlaneMatrix step by step: the rotations in reverse order with negated sines, then the
// translation. A change to one function has to be mirrored in the other.
int SetPlaneInverseMatrix(double ox, double oy, double oz, double nx, double ny, double nz) {
  ResetMatrix3D();
  Matrix4x4 m;
  if (nx == 0 && ny == 0 && nz > 0) {
    if (ox != 0 || oy != 0 || oz != 0) {
      SetTranslate4x4(&m, ox, oy, oz);
      ConcatMatrix3D(m);
    }
    return 1;
  }
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  const double l = std::sqrt(ny * ny + nz * nz);
  SetRotateY4x4(&m, nx / length, l / length);
  ConcatMatrix3D(m);
  if (l != 0) {
    SetRotateX4x4(&m, -ny / l, nz / l);
    ConcatMatrix3D(m);
  }
  SetTranslate4x4(&m, ox, oy, oz);
  ConcatMatrix3D(m);
  return 1;
}

// Lays the axis on z as SetPlaneMatrix does, turns about Z, then undoes the first steps in reverse
// order. With b at the origin, d = (0, 0, 1) and 90 degrees, (1, 0, 0) goes to (0, 1, 0) up to
// rounding.
void RotatePointAboutAxis(double* x, double* y, double* z, double bx, double by, double bz,
                          double dx, double dy, double dz, double angle) {
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Returns before the reset, so the current 3D transform is kept as well as the point.
  if (length == 0) return;
  const double l = std::sqrt(dy * dy + dz * dz);
  const double radians = angle * kDegToRad;
  Matrix4x4 m;
  ResetMatrix3D();
  SetTranslate4x4(&m, -bx, -by, -bz);
  ConcatMatrix3D(m);
  if (l != 0) {
    SetRotateX4x4(&m, dy / l, dz / l);
    ConcatMatrix3D(m);
  }
  SetRotateY4x4(&m, -dx / length, l / length);
  ConcatMatrix3D(m);
  SetRotateZ4x4(&m, std::sin(radians), std::cos(radians));
  ConcatMatrix3D(m);
  SetRotateY4x4(&m, dx / length, l / length);
  ConcatMatrix3D(m);
  if (l != 0) {
    SetRotateX4x4(&m, -dy / l, dz / l);
    ConcatMatrix3D(m);
  }
  SetTranslate4x4(&m, bx, by, bz);
  ConcatMatrix3D(m);
  TransformPoint3D(x, y, z);
}

}  // namespace geometry
