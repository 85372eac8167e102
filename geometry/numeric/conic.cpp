#include "geometry/numeric/conic.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/numeric/numeric_basics.h"
#include "geometry/numeric/numeric_error.h"
#include "geometry/numeric/polynomial.h"

namespace geometry::numeric {

CConicMatrix::CConicMatrix(const CEllipseCurve& ellipse) : m_(3, 3, 0.0) {
  const double theta = ellipse.GetAngle();
  const double c = std::cos(theta), s = std::sin(theta);
  const double a2 = ellipse.A() * ellipse.A(), b2 = ellipse.B() * ellipse.B();
  const double x0 = ellipse.Centre().x, y0 = ellipse.Centre().y;
  const double m00 = c * c * b2 + s * s * a2;
  const double m01 = (b2 - a2) * s * c;
  const double m11 = b2 * s * s + a2 * c * c;
  const double m02 = -(m00 * x0 + m01 * y0);
  const double m12 = -(m01 * x0 + m11 * y0);
  const double m22 = m00 * x0 * x0 + (2 * m01 * x0 + m11 * y0) * y0 - b2 * a2;
  m_.At(0, 0) = m00;
  m_.At(0, 1) = m_.At(1, 0) = m01;
  m_.At(1, 1) = m11;
  m_.At(0, 2) = m_.At(2, 0) = m02;
  m_.At(1, 2) = m_.At(2, 1) = m12;
  m_.At(2, 2) = m22;
}

CConicMatrix::CConicMatrix(const CDoubleMatrix& matrix) : m_(3, 3, 0.0) { m_.Assign(matrix); }

void CConicMatrix::SplitIntoLines(CComplexMatrix& lines) const {
  if (lines.rows() != 2) ThrowNumericError(msg::kLinePairRows);
  if (lines.Row(0).count() != 3) ThrowNumericError(msg::kLinePairColumns);
  const double a = A(), b = B(), c = C(), d = D(), e = E(), f = F();
  if (!IsZeroEps(a)) {
    // Lines of the form x + p y + q = 0.
    const CPolynomial pp(a, -b, c);
    const CPolynomial qq(a, -d, f);
    const CComplex p0 = pp.RootAt(0), p1 = pp.RootAt(1);
    const CComplex q0 = qq.RootAt(0), q1 = qq.RootAt(1);
    lines.At(0, 0) = CComplex(1);
    lines.At(0, 1) = p0;
    lines.At(1, 0) = CComplex(1);
    lines.At(1, 1) = p1;
    // Pair the constants with the slopes so that the y coefficient of the
    // product matches the conic's.
    const CComplex eOverA(e / a, 0, 1);
    const CComplex missX = (p0 * q1 + p1 * q0) - eOverA;
    const CComplex missY = (p0 * q0 + p1 * q1) - eOverA;
    if (missX.mod > missY.mod) {
      lines.At(0, 2) = q1;
      lines.At(1, 2) = q0;
    } else {
      lines.At(0, 2) = q0;
      lines.At(1, 2) = q1;
    }
    return;
  }
  if (IsZeroEps(b) && IsZeroEps(d)) {
    // Only y terms: one or two horizontal lines.
    const CPolynomial qq(c, -e, f);
    lines.At(0, 0) = CComplex();
    lines.At(0, 1) = CComplex(1);
    lines.At(0, 2) = qq.RootAt(0);
    if (qq.RootCount() == 2) {
      lines.At(1, 0) = CComplex();
      lines.At(1, 1) = CComplex(1);
      lines.At(1, 2) = qq.RootAt(1);
    } else {
      lines.At(1, 0) = lines.At(1, 1) = lines.At(1, 2) = CComplex();
    }
    return;
  }
  // No x² term: (x + ℓ1 y + ℓ2)(B y + D) when B is non-zero; the single line
  // x + (E/D) y + F/D = 0 when B is zero.
  const bool bZero = IsZeroEps(b);
  const bool dZero = IsZeroEps(d);
  lines.At(0, 0) = CComplex(1);
  lines.At(0, 1) = CComplex(!bZero ? c / b : e / d);
  lines.At(0, 2) = CComplex(!dZero ? f / d : e / b);
  if (bZero) {
    lines.At(1, 0) = lines.At(1, 1) = lines.At(1, 2) = CComplex();
  } else {
    lines.At(1, 0) = CComplex();
    lines.At(1, 1) = CComplex(b);
    lines.At(1, 2) = CComplex(d);
  }
}

CPointArray LineEllipseLocal(const CEllipseCurve& ellipse, const CLineEquation& line) {
  const double a = ellipse.A(), b = ellipse.B();
  const double A = line.A(), B = line.B(), C = line.C();
  const double a2 = a * a, b2 = b * b;
  const bool solveForX = std::fabs(B) > std::fabs(A);
  const CPolynomial quadratic =
      solveForX ? CPolynomial((b2 * (B * B)) / a2 + A * A, A * C + A * C, C * C - b2 * (B * B))
                : CPolynomial((a2 * (A * A)) / b2 + B * B, C * B + C * B, C * C - a2 * (A * A));
  const CComplex disc = quadratic.Discriminant();
  CPointArray points(2, CVector2D());
  std::int32_t found = 0;
  auto add = [&](double value) {
    if (solveForX) {
      points[found++] = CVector2D(value, (value * A + C) / (-B));
    } else {
      points[found++] = CVector2D((value * B + C) / (-A), value);
    }
  };
  if (disc.re > -kEps) add(quadratic.RootAt(0).re);
  if (disc.re > kEps) add(quadratic.RootAt(1).re);
  points.Resize(found, CVector2D());
  return points;
}

namespace {

// Candidate points of the pencil member G + μH: the member is split into two
// lines and each line that is not null is intersected with e1.
CPointArray PencilMemberPoints(const CDoubleMatrix& G, const CDoubleMatrix& H, double mu,
                               const CEllipseCurve& e1) {
  CPointArray points(4, CVector2D());
  std::int32_t found = 0;
  CDoubleMatrix pencil(3, 3, 0.0);
  pencil.Assign(H);
  pencil.Scale(mu);
  pencil.Add(G);
  CComplexMatrix lines(2, 3, CComplex());
  CConicMatrix(pencil).SplitIntoLines(lines);
  for (std::int32_t r = 0; r < 2; ++r) {
    const CComplexArray& row = lines.Row(r);
    bool null = true;
    for (std::int32_t j = 0; j < 3; ++j) {
      if (row[j].re != 0 || row[j].im != 0) null = false;
    }
    if (null) continue;
    const CLineEquation line(row[0].re, row[1].re, row[2].re);
    const CPointArray onLine = LineEllipseLocal(e1, line);
    for (std::int32_t i = 0; i < onLine.count(); ++i) points[found++] = onLine[i];
  }
  points.Resize(found, CVector2D());
  return points;
}

}  // namespace

CPointArray EllipsePairIntersectLocal(const CEllipseCurve& e1, const CEllipseCurve& e2) {
  const CConicMatrix gConic(e1), hConic(e2);
  const CDoubleMatrix& G = gConic.Matrix();
  const CDoubleMatrix& H = hConic.Matrix();
  const double G00 = G.At(0, 0), G11 = G.At(1, 1), G22 = G.At(2, 2);
  const double H00 = H.At(0, 0), H01 = H.At(0, 1), H02 = H.At(0, 2);
  const double H11 = H.At(1, 1), H21 = H.At(2, 1), H22 = H.At(2, 2);
  // det(G + μH) = k3 μ³ + k2 μ² + k1 μ + k0 with G diagonal.
  double k3 = (H21 * H02) * H01 + (H21 * H02) * H01 + (H22 * H11) * H00 - (H21 * H21) * H00 -
              (H02 * H02) * H11 - (H01 * H01) * H22;
  double k2 = (H22 * H11) * G00 + (H22 * G11) * H00 + (G22 * H11) * H00 - (H21 * H21) * G00 -
              (H02 * H02) * G11 - (H01 * H01) * G22;
  double k1 = (G22 * G11) * H00 + (G22 * H11) * G00 + (H22 * G11) * G00;
  double k0 = (G22 * G11) * G00;
  // Lift the smallest significant coefficient to 1e-9 so that trimming
  // against the solver's absolute tolerance keeps it.
  double smallest = 1 / kEps;
  for (double k : {k3, k2, k1, k0}) {
    const double magnitude = std::fabs(k);
    if (magnitude > kEps * kEps * kEps && magnitude < smallest) smallest = magnitude;
  }
  const double factor = smallest < 10 * kEps ? 10 * kEps / smallest : 1.0;
  k3 *= factor;
  k2 *= factor;
  k1 *= factor;
  k0 *= factor;
  const CPolynomial cubic(k3, k2, k1, k0);

  // Every real root gives a degenerate member of the pencil through all the
  // intersection points. The first in root order is taken; when its lines are
  // ill-conditioned (a nearly parallel pair, as for concentric ellipses) their
  // points miss the ellipses, and a later real root whose points all lie on
  // both ellipses is taken instead.
  CPointArray best;
  std::int32_t bestOnBoth = -1;
  for (std::int32_t i = 0; i < cubic.RootCount(); ++i) {
    const CComplex& root = cubic.RootAt(static_cast<std::uint8_t>(i));
    if (!IsZeroEps(root.im)) continue;
    CPointArray points;
    try {
      points = PencilMemberPoints(G, H, root.re, e1);
    } catch (const NumericError&) {
      // A member that cannot be split gives nothing; the next one may.
      continue;
    }
    std::int32_t onBoth = 0;
    for (std::int32_t k = 0; k < points.count(); ++k) {
      if (e1.ClassifyPoint(points[k]) == 0 && e2.ClassifyPoint(points[k]) == 0) ++onBoth;
    }
    if (onBoth > bestOnBoth) {
      best = points;
      bestOnBoth = onBoth;
    }
    if (onBoth == points.count()) break;
  }
  return best;
}

namespace {

// The closed form loses feet where its quartic roots are ill-conditioned:
// near the axes (a root at ±1 picks up an imaginary part above 1e-10) and near
// the evolute (nearly double roots). The normal condition
// g(φ) = (a² − b²) sin φ cos φ − a px sin φ + b py cos φ = 0 is therefore also
// searched directly: sign changes over 128 steps of φ are bisected, and each
// foot not within 1e-5 of one already found is added, up to the 4 slots.
// Feet found by the closed form keep their places in front.
void AddSampledFeet(double a, double b, const CVector2D& p, CPointArray& feet,
                    std::int32_t& found) {
  const double k = a * a - b * b;
  auto g = [&](double phi) {
    return k * std::sin(phi) * std::cos(phi) - a * p.x * std::sin(phi) + b * p.y * std::cos(phi);
  };
  auto dg = [&](double phi) {
    return k * std::cos(2 * phi) - a * p.x * std::cos(phi) - b * p.y * std::sin(phi);
  };
  // Feet of the closed form carry the rounding of its roots; a few Newton
  // steps on g bring them onto the normal condition when that moves them
  // only a little.
  for (std::int32_t i = 0; i < found; ++i) {
    const double start = std::atan2(feet[i].y / b, feet[i].x / a);
    double phi = start;
    for (int step = 0; step < 3; ++step) {
      const double slope = dg(phi);
      if (slope == 0) break;
      phi -= g(phi) / slope;
    }
    if (std::fabs(phi - start) < 1e-3 && std::fabs(g(phi)) < std::fabs(g(start))) {
      feet[i] = CVector2D(a * std::cos(phi), b * std::sin(phi));
    }
  }
  auto add = [&](double phi) {
    const CVector2D foot(a * std::cos(phi), b * std::sin(phi));
    for (std::int32_t i = 0; i < found; ++i) {
      if (std::hypot(feet[i].x - foot.x, feet[i].y - foot.y) < 1e-5) return;
    }
    if (found < feet.count()) feet[found++] = foot;
  };
  constexpr int kSteps = 128;
  double lo = -kPi;
  double gLo = g(lo);
  for (int step = 1; step <= kSteps; ++step) {
    const double hi = step == kSteps ? kPi : -kPi + kTwoPi * step / kSteps;
    const double gHi = g(hi);
    if (gLo == 0) {
      add(lo);
    } else if ((gLo < 0) != (gHi < 0) && gHi != 0) {
      double left = lo, right = hi, gLeft = gLo;
      for (int i = 0; i < 60 && right - left > 1e-16; ++i) {
        const double mid = 0.5 * (left + right);
        const double gMid = g(mid);
        if (gMid == 0) {
          left = right = mid;
          break;
        }
        if ((gLeft < 0) == (gMid < 0)) {
          left = mid;
          gLeft = gMid;
        } else {
          right = mid;
        }
      }
      add(0.5 * (left + right));
    }
    lo = hi;
    gLo = gHi;
  }
}

}  // namespace

CPointArray EllipseNormalFeetLocal(const CEllipseCurve& ellipse, const CVector2D& p) {
  const double a = ellipse.A(), b = ellipse.B();
  CPointArray feet(4, CVector2D());
  if (IsZeroEps(a - b)) {
    const CVector2D u = p.Unit();
    feet.Resize(2, CVector2D());
    feet[0] = u * a;
    feet[1] = u * (-a);
    return feet;
  }
  const double h = b / a - a / b;
  const double l = (p.x / b) / h;
  const double m = (p.y / a) / h;
  const double t = l * l + m * m - 1;
  const CPolynomial cosines(1.0, l + l, t, l * (-2), -(l * l));
  const CPolynomial sines(1.0, m * (-2), t, m + m, -(m * m));
  auto rejected = [](const CComplex& root) {
    return !IsZeroEps(root.im) || 1 + kEps < std::fabs(root.re);
  };
  CIntArray cosineRejected(4, 0), sineRejected(4, 0), sineUsed(4, 0);
  for (std::int32_t i = 0; i < 4; ++i) {
    cosineRejected[i] = rejected(cosines.RootAt(static_cast<std::uint8_t>(i))) ? 1 : 0;
    sineRejected[i] = rejected(sines.RootAt(static_cast<std::uint8_t>(i))) ? 1 : 0;
  }
  std::int32_t found = 0;
  for (std::int32_t i = 0; i < 4; ++i) {
    if (cosineRejected[i]) continue;
    const double c = cosines.RootAt(static_cast<std::uint8_t>(i)).re;
    bool matched = false;
    for (std::int32_t j = 0; j < 4; ++j) {
      if (sineRejected[j] || sineUsed[j]) continue;
      const double s = sines.RootAt(static_cast<std::uint8_t>(j)).re;
      if (CompareWithTolerance(((c + l) * s - c * m) * h, kEps) == 0) {
        feet[found++] = CVector2D(a * c, b * s);
        sineUsed[j] = 1;
        matched = true;
        break;
      }
    }
    if (!matched) {
      // The roots carry rounding of the order of 1e-10 times l² and m², so
      // for a point far off the ellipse's centre in units of h no sine root
      // meets the normal condition within 1e-10 and a true foot would be
      // lost. Every real cosine root of the quartic is a foot with
      // s = ±√(1 − c²); the sign that meets the condition is taken when it
      // does so within a tolerance scaled like the rounding.
      const double sAbs = std::sqrt(std::fmax(0.0, 1 - c * c));
      double best = 0, bestResidual = std::numeric_limits<double>::infinity();
      for (double s : {sAbs, -sAbs}) {
        const double residual = std::fabs(((c + l) * s - c * m) * h);
        if (residual < bestResidual) {
          best = s;
          bestResidual = residual;
        }
      }
      const double scale = (std::fabs(c + l) + std::fabs(m) + 1) * std::fabs(h);
      bool duplicate = false;
      for (std::int32_t k = 0; k < found; ++k) {
        if (std::fabs(feet[k].x - a * c) <= 1e-12 && std::fabs(feet[k].y - b * best) <= 1e-12) {
          duplicate = true;
        }
      }
      if (bestResidual <= 1e-6 * scale && !duplicate) feet[found++] = CVector2D(a * c, b * best);
    }
  }
  AddSampledFeet(a, b, p, feet, found);
  feet.Resize(found, CVector2D());
  return feet;
}

// --- CArcOfEllipse operations built on the local solvers ---------------------

namespace {

// Value and world gradient of the normalised implicit equation
// x'²/a² + y'²/b² − 1 of an ellipse at p.
double ImplicitValue(const CEllipseCurve& e, const CVector2D& p, CVector2D* gradient) {
  const CVector2D q = e.WorldToLocal(p);
  const double a2 = e.A() * e.A(), b2 = e.B() * e.B();
  const double gx = 2 * q.x / a2, gy = 2 * q.y / b2;
  const double c = std::cos(e.GetAngle()), s = std::sin(e.GetAngle());
  *gradient = CVector2D(c * gx - s * gy, s * gx + c * gy);
  return (q.x * q.x) / a2 - 1 + (q.y * q.y) / b2;
}

// Distance of p from the ellipse to first order: |f| / |∇f|.
double DistanceEstimate(const CEllipseCurve& e, const CVector2D& p, CVector2D* gradient) {
  const double f = ImplicitValue(e, p, gradient);
  const double length = std::hypot(gradient->x, gradient->y);
  return length > 0 ? std::fabs(f) / length : std::fabs(f);
}

// The root of the pencil's cubic carries rounding into the lines, which can
// leave a true intersection slightly off the ellipses (thin or nearly
// concentric ellipses) and lose it in the 1e-8 on-ellipse test. Candidates
// within 1e-4 of both ellipses (the pair's box diagonal is 1 here) are refined
// by Newton steps on the two equations; a refinement is kept only when it moves
// the candidate by less than 1e-4 and brings it nearer to both, so that no
// candidate can wander off to another intersection.
void RefineCandidates(const CEllipseCurve& e1, const CEllipseCurve& e2, CPointArray& points) {
  constexpr double kReach = 1e-4;
  for (std::int32_t i = 0; i < points.count(); ++i) {
    const CVector2D start = points[i];
    CVector2D g1, g2;
    const double before =
        std::fmax(DistanceEstimate(e1, start, &g1), DistanceEstimate(e2, start, &g2));
    if (!(before < kReach) || before == 0) continue;
    CVector2D p = start;
    for (int step = 0; step < 4; ++step) {
      const double v1 = ImplicitValue(e1, p, &g1), v2 = ImplicitValue(e2, p, &g2);
      const double det = g1.x * g2.y - g1.y * g2.x;
      // Touching ellipses have parallel gradients: nothing to refine.
      if (!(std::fabs(det) > 1e-6 * std::hypot(g1.x, g1.y) * std::hypot(g2.x, g2.y))) break;
      p = CVector2D(p.x - (v1 * g2.y - v2 * g1.y) / det, p.y - (g1.x * v2 - g2.x * v1) / det);
    }
    const double after = std::fmax(DistanceEstimate(e1, p, &g1), DistanceEstimate(e2, p, &g2));
    const double moved = std::hypot(p.x - start.x, p.y - start.y);
    if (after < before && moved < kReach) points[i] = p;
  }
}

}  // namespace


CPointArray CArcOfEllipse::Intersect(const CArcOfEllipse& arc1, const CArcOfEllipse& arc2) {
  CArcOfEllipse e1(arc1);
  e1.SetAngle(0);
  e1.SetCentre(CVector2D());
  CArcOfEllipse e2(arc2);
  const double relative = arc2.GetAngle() - arc1.GetAngle();
  e2.SetAngle(relative);
  // Reducing the relative rotation by π turns the ellipse's own frame half
  // round: its parametric angles move by π, so the range follows them.
  if (std::fabs(e2.GetAngle() - relative) > kHalfPi) {
    e2.SetRange(e2.GetStart() + kPi, e2.GetEnd() + kPi);
  }
  e2.SetCentre(arc1.WorldToLocal(arc2.Centre()));

  const CVector2D max1 = e1.MaxCorner(), min1 = e1.MinCorner();
  const CVector2D max2 = e2.MaxCorner(), min2 = e2.MinCorner();
  if (min2.x > max1.x || min2.y > max1.y || max2.x < min1.x || max2.y < min1.y) {
    return CPointArray();
  }

  const double s = e1.PairBoxDiagonal(e2);
  e1.SetAxes(e1.A() / s, e1.B() / s);
  e2.SetAxes(e2.A() / s, e2.B() / s);
  e2.SetCentre(CVector2D(e2.Centre().x / s, e2.Centre().y / s));

  CPointArray points = EllipsePairIntersectLocal(e1, e2);
  RefineCandidates(e1, e2, points);
  e1.RemovePointsOffArc(points);
  e2.RemovePointsOffArc(points);
  for (std::int32_t i = 0; i < points.count(); ++i) {
    points[i] = arc1.LocalToWorld(points[i] * s);
  }
  return points;
}

CPointArray CArcOfEllipse::NormalFeet(const CArcOfEllipse& arc, const CVector2D& p) {
  CArcOfEllipse q(arc);
  q.SetAngle(0);
  q.SetCentre(CVector2D());
  CVector2D local = arc.WorldToLocal(p);
  const double s = q.PointBoxDiagonal(local);
  q.SetAxes(q.A() / s, q.B() / s);
  local = CVector2D(local.x / s, local.y / s);
  CPointArray feet = EllipseNormalFeetLocal(q, local);
  q.RemovePointsOffArc(feet);
  for (std::int32_t i = 0; i < feet.count(); ++i) feet[i] = arc.LocalToWorld(feet[i] * s);
  return feet;
}

}  // namespace geometry::numeric
