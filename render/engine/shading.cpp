// The colour seen along one ray: ambient, diffuse and specular light of the
// lights (dimmed by shadow rays), fogged by the distance from the eye, plus
// one mirrored and one transmitted ray. Every contribution is truncated to
// an integer before it is added; callers clamp each channel to 255.
#include <cmath>

#include "render/engine/render_engine.h"

namespace render::engine {

namespace {
constexpr double kGrazing = 1e-10;
constexpr int kNoShading = 0x01;  // material Flags bit 0

int Truncated(double value) { return static_cast<int>(value); }
}  // namespace

CRtVector RenderEngine::TransmittedDirection(const CRtVector& d, const CRtVector& n,
                                             double index) {
  const double c = n.Dot(d);
  const CRtVector tangential = d - n.Scaled(c);
  if (c < -kGrazing) {  // entering through the front
    const double k = index * index - 1 + c * c;
    if (k < kGrazing) return tangential - n.Scaled(c);  // totally reflected
    return (tangential - n.Scaled(std::sqrt(k))).Scaled(1 / index);
  }
  if (c > kGrazing) {  // leaving through the back
    const double k = 1 - index * index * (1 - c * c);
    if (k < kGrazing) return tangential - n.Scaled(c);  // mirrored inside
    return tangential.Scaled(index) + n.Scaled(std::sqrt(k));
  }
  return d;  // grazing
}

void RenderEngine::AddLights(int face, int /*material*/, const CRtVector& v, const CRtVector& p,
                             const CRtSurface& surface, const CRtVector& n, int cx, int cy,
                             int cz, int accumulator[3]) {
  const double p2 = p.Dot(p);
  const std::uint8_t diffuse[3] = {surface.diffuse.R, surface.diffuse.G, surface.diffuse.B};
  const std::uint8_t specular[3] = {surface.specular.R, surface.specular.G, surface.specular.B};
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const CRtLight& light = lights[i];
    double ld[3] = {light.color[0], light.color[1], light.color[2]};
    double ls[3] = {light.specular[0], light.specular[1], light.specular[2]};
    CRtVector l;
    double s = 1;
    // A light behind the surface adds nothing, whatever its shadow ray
    // would find: the ray is counted but not traced.
    auto behind = [&] { return !(-l.Dot(n) > 0); };
    if (light.kind == 1) {
      l.Set(light.position[0], light.position[1], light.position[2]);
      if (light.shadow != 0) {
        if (behind()) {
          CountShadowRay();
          continue;
        }
        s = ParallelLightTransmission(cx, cy, cz, static_cast<int>(i), face, v, p, p2, ld, ls);
      }
      if (s == 0) continue;
    } else if (light.kind == 2 || light.kind == 4) {
      l = p - CRtVector(light.position[0], light.position[1], light.position[2]);
      const double dist = l.Length();
      if (dist == 0 || !std::isfinite(dist)) continue;
      const double a = 1 / (light.kc + light.kl * dist + light.kq * dist * dist);
      // A NaN attenuation adds nothing.
      if (!std::isfinite(a) || a < 0 || (light.kind == 4 && a <= 0)) continue;
      l.Scale(1 / dist);
      if (light.shadow != 0) {
        if (behind()) {
          CountShadowRay();
          continue;
        }
        s = PointLightTransmission(cx, cy, cz, static_cast<int>(i), face, l, p, p2);
      }
      if (s == 0) continue;
      s *= a;
    } else {
      continue;
    }
    double cos_theta = -l.Dot(n);
    if (!(cos_theta > 0)) continue;  // the light lies behind the surface
    const CRtVector mirrored = l + n.Scaled(2 * cos_theta);
    const double r = mirrored.Dot(v);
    double e = r > 0 ? std::pow(r, surface.specular_exponent) : 0;
    if (light.kind == 4) {
      const double c = l.Dot(CRtVector(light.direction[0], light.direction[1], light.direction[2]));
      if (!(c >= light.cone_a)) {
        if (c < light.cone_b || light.cone_a == light.cone_b) continue;
        const double k = (c - light.cone_b) / (light.cone_a - light.cone_b);
        cos_theta *= k;
        e *= k;
      }
    }
    for (int ch = 0; ch < 3; ++ch) {
      const double add = (e * specular[ch] * ls[ch] + diffuse[ch] * ld[ch] * cos_theta) * s;
      if (std::isfinite(add)) accumulator[ch] += Truncated(add);
    }
  }
  for (int ch = 0; ch < 3; ++ch)
    if (accumulator[ch] > 255) accumulator[ch] = 255;
}

void RenderEngine::ShadeDirect(int face, int material, const CRtVector& v, const CRtVector& p,
                               double eye_distance, const CRtSurface& surface, const CRtVector& n,
                               double weight, int cx, int cy, int cz, int* r, int* g, int* b) {
  int acc[3] = {surface.ambient.R, surface.ambient.G, surface.ambient.B};
  bool fogged = false;
  double f = 1;
  if (fog_.On != 0 && surface.transparency != 1.0) {
    const double d = eye_distance;
    switch (fog_.Mode) {
      case 1:
        f = (fog_.End - d) / (fog_.End - fog_.Start);
        fogged = true;
        break;
      case 2:
        f = 1 / std::pow(2.7, fog_.Density * d);
        fogged = true;
        break;
      case 4:
        f = 1 / std::pow(2.7, fog_.Density * fog_.Density * d);
        fogged = true;
        break;
      default:
        break;
    }
  }
  CRtColor fog_colour;
  fog_colour.FromBlock(fog_.Color);
  if (fogged) {
    // At or beyond the end (a start equal to the end included): lost in
    // the fog.
    if (!(f > 0)) {
      AddWeighted(fog_colour, weight, r, g, b);
      return;
    }
    if (f > 1) f = 1;
  }
  AddLights(face, material, v, p, surface, n, cx, cy, cz, acc);
  if (fogged) {
    const int fog[3] = {fog_colour.R, fog_colour.G, fog_colour.B};
    for (int ch = 0; ch < 3; ++ch) acc[ch] = Truncated(fog[ch] * (1 - f) + acc[ch] * f);
  }
  *r += Truncated(acc[0] * weight);
  *g += Truncated(acc[1] * weight);
  *b += Truncated(acc[2] * weight);
}

void RenderEngine::Shade(int column, int row, int* r, int* g, int* b, const CRtVector& origin,
                         const CRtVector& direction, double d2, double o2, GridWalk walk,
                         double weight, int depth, int previous_face, int transmissions) {
  // Below 1/255 every contribution truncates to 0: the ray can add nothing.
  if (!(weight * 255 >= 1)) return;
  // A zero direction ends the ray without colour, also where it would
  // miss every face.
  if (!(direction.Length() > kZeroLength)) return;
  CRtVector p, local;
  double distance = 0;
  const int face =
      FindNearestFace(&p, &local, origin, direction, d2, o2, &walk, &distance, previous_face);
  if (face < 0) {
    BackgroundColor(origin, direction, r, g, b, weight, depth == 0, column, row);
    return;
  }
  ShadeHit(column, row, r, g, b, face, p, local, direction, walk.cell[0], walk.cell[1],
           walk.cell[2], weight, depth, transmissions);
}

void RenderEngine::ShadeHit(int column, int row, int* r, int* g, int* b, int face,
                            const CRtVector& p, const CRtVector& local,
                            const CRtVector& direction, int cx, int cy, int cz, double weight,
                            int depth, int transmissions) {
  const int material = SceneMaterial(face);
  CRtVector d = direction;
  try {
    d.Normalize();
  } catch (const RenderError&) {
    return;  // a zero direction ends the ray without colour
  }
  const CRtVector v = d.Scaled(-1);
  const int mapping = face + 2;
  const CRtSurface surface = EvaluateSurface(face, mapping, material, p, local);
  // The shading normal, computed once: the same inputs give the same
  // normal for the lights and the spawned rays.
  CRtVector n;
  bool have_normal = false;
  if (Material(material).Flags & kNoShading) {
    AddWeighted(surface.diffuse, weight, r, g, b);
  } else {
    n = ShadingNormal(face, mapping, p, material, local);
    have_normal = true;
    ShadeDirect(face, material, v, p, (p - eye).Length(), surface, n, weight, cx, cy, cz, r, g,
                b);
  }
  if (weight <= 0) return;
  const bool reflect = surface.reflectivity != 0 && depth < reflexive;
  const bool transmit = surface.transparency != 0 && transmissions < kMaxTransmissions;
  if (!reflect && !transmit) return;
  if (!have_normal) n = ShadingNormal(face, mapping, p, material, local);
  const double p2 = p.Dot(p);
  if (reflect) {
    const CRtVector mirrored = d + n.Scaled(2 * n.Dot(v));
    GridWalk next;
    SetUpGridWalk(p, mirrored, cx, cy, cz, &next);
    Shade(column, row, r, g, b, p, mirrored, mirrored.Dot(mirrored), p2, next,
          weight * surface.reflectivity, depth + 1, face, transmissions);
  }
  if (transmit) {
    const CRtVector t = TransmittedDirection(d, n, surface.refractive_index);
    GridWalk next;
    SetUpGridWalk(p, t, cx, cy, cz, &next);
    Shade(column, row, r, g, b, p, t, t.Dot(t), p2, next, weight * surface.transparency, depth,
          face, transmissions + 1);
  }
}

}  // namespace render::engine
