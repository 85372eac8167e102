#pragma once

// The orientation of a 3D reference (block or symbol) is kept as three
// angles in degrees: alpha about x, then beta about y, then gamma about z,
// applied in that order to the reference's members. A turn or reflection of
// the whole reference about a fixed axis is a matrix applied after them; the
// reference keeps showing its members where that matrix puts them only when
// the three angles are read back from the product, since adding the turn to
// one angle is right only when the turn commutes with the others.

namespace geometry {

struct OrientationAngles {
  double alpha = 0, beta = 0, gamma = 0;
};

// Row-major 3x3, acting on column vectors.
using Matrix3 = double[3][3];

// The angles of `m` (a proper rotation) after `before` has turned the
// reference: m × Rz(gamma) × Ry(beta) × Rx(alpha), read back as angles,
// each in 0..360 with 360 given as 0.
OrientationAngles TurnOrientation(const Matrix3& m, const OrientationAngles& before);

}  // namespace geometry
