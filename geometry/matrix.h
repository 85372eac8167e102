// Row-vector matrices and the current 2D and 3D transforms.
//
// Points are row vectors: (x, y, 1) × Matrix3x3 and (x, y, z, 1) × Matrix4x4,
// with the translation in the last row. Concatenating m makes the current
// transform current × m, so m acts after everything composed before it:
// transforms are concatenated in the order in which they act on a point.
// No projective division is done.
//
// Code that maps many points the same way resets the current transform,
// concatenates elementary matrices and sends points through it. The current
// transforms and the 3D stack are kept per thread, so a worker thread that
// composes its own transforms never disturbs the user-interface thread.
// Each starts as a zero matrix; every user resets it before composing.
#pragma once

#include "geometry/primitive_record.h"

namespace geometry {

struct Matrix3x3 {
  double m[3][3];
};
struct Matrix4x4 {
  double m[4][4];
};

void SetIdentity3x3(Matrix3x3* m);
void SetIdentity4x4(Matrix4x4* m);
// out = a × b; out must be neither a nor b.
void MultiplyMatrix3x3(const Matrix3x3& a, const Matrix3x3& b, Matrix3x3* out);
void MultiplyMatrix4x4(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4* out);
void CopyMatrix3x3(const Matrix3x3& source, Matrix3x3* destination);
void CopyMatrix4x4(const Matrix4x4& source, Matrix4x4* destination);

// Elementary matrices, built on the identity. Rotations take the sine before
// the cosine and turn counter-clockwise: x towards y (3x3, Z), y towards z
// (X), z towards x (Y).
void SetTranslate3x3(Matrix3x3* m, double dx, double dy);
void SetScale3x3(Matrix3x3* m, double sx, double sy);
void SetRotate3x3(Matrix3x3* m, double sin, double cos);
void SetTranslate4x4(Matrix4x4* m, double dx, double dy, double dz);
void SetScale4x4(Matrix4x4* m, double sx, double sy, double sz);
void SetRotateX4x4(Matrix4x4* m, double sin, double cos);
void SetRotateY4x4(Matrix4x4* m, double sin, double cos);
void SetRotateZ4x4(Matrix4x4* m, double sin, double cos);

void TransformPoint3x3(const Matrix3x3& m, double* x, double* y);
void TransformPoint4x4(const Matrix4x4& m, double* x, double* y, double* z);

// --- The current transforms of the calling thread.
void ResetMatrix2D();
void ResetMatrix3D();
void ConcatMatrix2D(const Matrix3x3& m);
void ConcatMatrix3D(const Matrix4x4& m);
const Matrix3x3& CurrentMatrix2D();
const Matrix4x4& CurrentMatrix3D();
void TransformPoint2D(double* x, double* y);
void TransformPoint3D(double* x, double* y, double* z);
// TransformPoint3D; 1.
int TransformPoint(double* x, double* y, double* z);

// Transforms the defining points of one primitive by the current 3D
// transform: a point (x, y, h); a line's ends with z = 0 (its elevation
// kept); the base point of circles, arcs, texts, numeric texts and rect
// items with z = 0; both points of a 3D line. Radii, sizes and angles stay;
// other kinds are left alone.
void TransformPrimitive3D(PrimitiveRecord* record);

// Saves the current 3D transform; the new depth, or minus the current depth
// when the stack cannot grow (nothing saved).
int PushMatrix3D();
// Restores the most recently saved 3D transform; the new depth, or -1 when
// the stack is empty. The stack's storage is freed when it empties.
int PopMatrix3D();
// Depth and allocated entries of the calling thread's stack.
int MatrixStackDepth3D();
bool MatrixStackHasStorage3D();

// Current 3D transform := world to the frame of the plane through o with
// normal n (the plane's points get z = 0, o goes to the origin); 1. n need
// not be unit length but must not be zero.
int SetPlaneMatrix(double ox, double oy, double oz, double nx, double ny, double nz);
// Current 3D transform := the inverse: the plane's frame back to world; 1.
int SetPlaneInverseMatrix(double ox, double oy, double oz, double nx, double ny, double nz);

// Rotates the point in place by `angle` degrees about the axis through b with
// direction d, counter-clockwise seen from the tip of d. The composite stays
// the current 3D transform; a zero d changes nothing.
void RotatePointAboutAxis(double* x, double* y, double* z, double bx, double by, double bz,
                          double dx, double dy, double dz, double angle);

}  // namespace geometry
