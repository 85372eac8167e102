/*
 * Computes the colour a ray takes from the background. LoadBackgroundPictures fills the pictures,
 * Prepare then derives tile sizes and scales from the record and those pictures, and Colour or
 * Sample is called per ray. Colour goes to Plain, which works in screen space, or to Environment,
 * which picks a hemisphere, intersects the ray with its shape and looks up a pixel or blends two
 * colours. Prepare has to run again after the record, the pictures or the image size change,
 * because the scales depend on all of them.
 */
#include "render/engine/background.h"

#include <cmath>
#include <numbers>
#include <string>

#include "document/references.h"

namespace render::engine {

using exchange::raster::CDibImage;
using exchange::raster::PixelColor;

namespace {

constexpr double kPi = std::numbers::pi;
// The plane, cap and wall tests use this limit under both dome rules; only IsAhead switches
// between it and 0. It is compared with a dot product, so its reach in world units depends on the
// length of the direction.
constexpr double kAheadBand = 1e-6;

// num / den, or 0 ("off") when the divisor is 0 or the quotient not finite.
double Ratio(double num, double den) {
  if (den == 0) return 0;
  const double q = num / den;
  return std::isfinite(q) ? q : 0;
}

double Trunc(double q) { return std::trunc(q); }
double Frac(double q) { return q - std::trunc(q); }
// The remainder keeps the sign of q: Wrap(-7, 5) is -2. A tile size of 0 gives NaN, so callers
// test the size first.
double Wrap(double q, double a) { return q - std::trunc(q / a) * a; }

// The pixel at (x, y), y from the top; black for a position that is not
// finite or lies outside the picture.
CRtColor PixelAt(const CDibImage* picture, double x, double y) {
  if (picture == nullptr || !std::isfinite(x) || !std::isfinite(y)) return {};
  // The range is checked on the doubles, before the casts: converting a value outside the range of
  // int is undefined, and -0.5 would turn into column 0.
  if (x < 0 || y < 0 || x >= picture->width() || y >= picture->height()) return {};
  PixelColor c;
  if (!picture->GetPixel(static_cast<int>(x), static_cast<int>(y), &c)) return {};
  return {c.red, c.green, c.blue};
}

// trunc(q) raised by `size` when negative: a tile position counted from the
// picture's edge.
double TilePosition(double q, int size) {
  // After Wrap and scaling q lies within one picture size of 0, so one addition is enough: with
  // 100 columns, -40 becomes 60.
  const double t = Trunc(q);
  return t < 0 ? t + size : t;
}

CRtColor Blend(CRtColor from, CRtColor to, double f) {
  auto channel = [f](int x, int y) {
    // The difference is truncated towards zero, so halfway from 10 to 15 gives 12 and halfway from
    // 15 to 10 gives 13. The clamp keeps the cast in range when f lies outside 0 to 1.
    const double c = x + Trunc((y - x) * f);
    return static_cast<std::uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c);
  };
  return {channel(from.R, to.R), channel(from.G, to.G), channel(from.B, to.B)};
}

CRtColor FromBlock(const ColorBlock& block) {
  CRtColor c;
  c.FromBlock(block);
  return c;
}

int Width(const CDibImage* p) { return p == nullptr ? 0 : p->width(); }
int Height(const CDibImage* p) { return p == nullptr ? 0 : p->height(); }

HemisphereMapping Derive(int kind, const double w[2], const double h[2], const double p[2],
                         const CDibImage* pic1, const CDibImage* pic2) {
  HemisphereMapping m;
  const double W1 = Width(pic1), H1 = Height(pic1), W2 = Width(pic2), H2 = Height(pic2);
  switch (kind) {
    case kBackSphere:
    case kBackGradient:
      // For the sphere, w and h count tiles: w[0] = 4 makes each tile a quarter turn wide, and
      // h[0] = 4 makes it a quarter of the range of v. The gradient uses b1 as the height of its
      // blending band.
      m.a1 = Ratio(2 * kPi, w[0]);
      m.b1 = Ratio(1, h[0]);
      break;
    case kBackCylinder:
      m.a1 = Ratio(2 * kPi, w[0]);
      // On the wall of the cylinder b1 is a height in world units and k1y the pixels per unit:
      // radius 100 with h[0] = 4 gives tiles 25 high, and a picture of 200 rows gives 8 rows per
      // unit.
      m.b1 = Ratio(p[0], h[0]);
      m.k1y = Ratio(H1, m.b1);
      m.a2 = Ratio(p[0], w[1]);
      m.b2 = Ratio(p[0], h[1]);
      m.k2x = Ratio(W2, m.a2);
      m.k2y = Ratio(H2, m.b2);
      break;
    case kBackCube:
      m.a1 = Ratio(p[0], w[0]);
      m.b1 = Ratio(p[0], h[0]);
      m.a2 = Ratio(p[1], w[1]);
      m.b2 = Ratio(p[1], h[1]);
      m.k1x = Ratio(W1, m.a1);
      m.k1y = Ratio(H1, m.b1);
      m.k2x = Ratio(W2, m.a2);
      m.k2y = Ratio(H2, m.b2);
      break;
    default:
      break;
  }
  // The cube is intersected wall by wall and does not use the dome radius.
  if (kind != kBackCube) m.r2 = p[0] * p[0];
  return m;
}

}  // namespace

namespace {
void LoadPicture(std::string_view cp932_path, CDibImage* picture) {
  // Clearing first means that a path with no stored file leaves an empty picture, not the previous
  // one.
  picture->Clear();
  if (const auto local = document::FindStoredFile(cp932_path)) picture->Load(*local);
}
}  // namespace

void LoadBackgroundPictures(const BackgroundRecord& record, BackgroundPictures* pictures) {
  for (int i = 0; i < 2; ++i) {
    pictures->upper[i].Clear();
    pictures->lower[i].Clear();
  }
  // The environment map takes precedence: while it is on, BackKind is not looked at, here or in
  // Prepare.
  if (record.EnvMapOn != 0) {
    for (int i = 0; i < 2; ++i) {
      LoadPicture(FieldText(record.UpperPath[i]), &pictures->upper[i]);
      LoadPicture(FieldText(record.LowerPath[i]), &pictures->lower[i]);
    }
  } else if (record.BackKind == kBackPlainPicture) {
    LoadPicture(FieldText(record.BackPath), &pictures->upper[0]);
  }
}

// A view of one hemisphere, so that upper and lower share the same code. Its pointers lead into
// the evaluator's own record and mappings and into the borrowed pictures, so it is made for
// immediate use and not kept.
struct BackgroundEvaluator::Hemisphere {
  bool upper;
  int kind;
  const double* w;
  const double* h;
  const double* p;
  CRtColor color1, color2;
  const CDibImage* pic1;
  const CDibImage* pic2;
  const HemisphereMapping* m;
};

void BackgroundEvaluator::Prepare(const BackgroundRecord& record,
                                  const BackgroundPictures* pictures, int image_width,
                                  int image_height) {
  // Side reads both members, so they are set before the hemispheres are derived.
  record_ = record;
  pictures_ = pictures;
  // Every value is derived afresh, so nothing of an earlier image survives.
  upper_ = lower_ = HemisphereMapping{};
  tile_x_ = tile_y_ = 0;
  if (record.EnvMapOn != 0) {
    const Hemisphere up = Side(true), down = Side(false);
    upper_ = Derive(up.kind, up.w, up.h, up.p, up.pic1, up.pic2);
    lower_ = Derive(down.kind, down.w, down.h, down.p, down.pic1, down.pic2);
  } else if (record.BackKind == kBackPlainPicture) {
    // The size of one tile in image pixels: 800 columns with 4 tiles give 200. A tile count of 0
    // leaves 0, which Plain answers with black.
    tile_x_ = Ratio(image_width, record.BackTilesX);
    tile_y_ = Ratio(image_height, record.BackTilesY);
  }
}

BackgroundEvaluator::Hemisphere BackgroundEvaluator::Side(bool upper) const {
  const CDibImage* pic1 = nullptr;
  const CDibImage* pic2 = nullptr;
  if (pictures_ != nullptr) {
    pic1 = upper ? &pictures_->upper[0] : &pictures_->lower[0];
    pic2 = upper ? &pictures_->upper[1] : &pictures_->lower[1];
  }
  if (upper)
    return {true, record_.UpperKind, record_.UpperWidth, record_.UpperHeight,
            record_.UpperPosition, FromBlock(record_.UpperColor[0]),
            FromBlock(record_.UpperColor[1]), pic1, pic2, &upper_};
  return {false, record_.LowerKind, record_.LowerWidth, record_.LowerHeight,
          record_.LowerPosition, FromBlock(record_.LowerColor[0]),
          FromBlock(record_.LowerColor[1]), pic1, pic2, &lower_};
}

bool BackgroundEvaluator::IsAhead(const CRtVector& p, const CRtVector& d,
                                  const CRtVector& o) const {
  return (p - o).Dot(d) > (rule_ == DomeRule::kElevation ? kAheadBand : 0.0);
}

bool BackgroundEvaluator::DomeCoords(const CRtVector& p, double* u, double* v) const {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  const double rho = std::sqrt(p.x * p.x + p.y * p.y);
  if (rho == 0) return false;
  // asin covers only the half with x >= 0, so the other half is mirrored: (-1, 1) gives 180 - 45 =
  // 135 degrees, and (-1, -1) gives -180 + 45 = -135, which the next step turns into 225.
  double azimuth = std::asin(std::min(1.0, std::max(-1.0, p.y / rho)));
  if (p.x < 0) azimuth = p.y >= 0 ? kPi - azimuth : -kPi - azimuth;
  if (azimuth < 0) azimuth += 2 * kPi;
  *u = azimuth;
  // The cosine of the elevation angle. Rounding could lift it just above 1, where acos gives NaN,
  // hence the limit.
  const double cosine = std::min(1.0, rho / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
  if (rule_ == DomeRule::kCosineRatio) {
    *v = p.z < 0 ? 1 - cosine : cosine;
  } else {
    // 30 degrees above the ground gives v = 1 - 30/90, about 0.667, under this rule and about
    // 0.866 under the cosine rule.
    const double elevation = std::acos(cosine) / (kPi / 2);
    *v = p.z >= 0 ? 1 - elevation : elevation;
  }
  return true;
}

CRtColor BackgroundEvaluator::Plain(int column, int row) const {
  if (record_.BackKind != kBackPlainPicture) return FromBlock(record_.BackColor);
  if (tile_x_ == 0 || tile_y_ == 0 || pictures_ == nullptr) return {};
  const CDibImage& picture = pictures_->upper[0];
  // With tiles 200 pixels wide, column 250 is 1.25 tiles in; the fraction 0.25 of a picture 64
  // wide is its column 16.
  return PixelAt(&picture, Trunc(Frac(column / tile_x_) * picture.width()),
                 Trunc(Frac(row / tile_y_) * picture.height()));
}

CRtColor BackgroundEvaluator::Environment(const CRtVector& o, const CRtVector& d) const {
  // The direction of the ray decides, not the point it hits. A level ray goes by the height of the
  // eye, and one at exactly z = 0 counts as lower.
  const bool upper = d.z > 0 || (d.z == 0 && o.z > 0);
  const Hemisphere hs = Side(upper);
  const HemisphereMapping& m = *hs.m;
  const double p1 = hs.p[0], p2 = hs.p[1];
  const int W1 = Width(hs.pic1), H1 = Height(hs.pic1);
  const int W2 = Width(hs.pic2), H2 = Height(hs.pic2);

  // The intersection with the dome of radius p1 about the origin: the far
  // point when it is ahead, else the near one (even behind the eye).
  CRtVector dome;
  bool far = false;
  // Solves a*t*t + 2*b*t + c = 0 for the distance along the ray, so the direction need not have
  // unit length: from the origin with d = (0, 0, 2) and radius 10, a = 4, c = -100, s = 20 and t =
  // 5. The negated comparisons also turn away NaN. It sets `far`, which the gradient reads
  // afterwards.
  auto dome_point = [&]() {
    const double a = d.Dot(d);
    if (!(a > 0)) return false;
    const double b = o.Dot(d), c = o.Dot(o) - m.r2;
    const double disc = b * b - a * c;
    if (!(disc >= 0)) return false;
    const double s = std::sqrt(disc);
    const CRtVector p_far = o + d.Scaled((s - b) / a);
    far = IsAhead(p_far, d, o);
    dome = far ? p_far : o + d.Scaled((-s - b) / a);
    return std::isfinite(dome.x) && std::isfinite(dome.y) && std::isfinite(dome.z);
  };
  // The point where the ray meets the plane z = level, when ahead.
  auto level_point = [&](double level, CRtVector* q) {
    if (d.z == 0) return false;
    *q = o + d.Scaled((level - o.z) / d.z);
    return (*q - o).Dot(d) > kAheadBand;
  };
  // A cap of half width p1 at z = level, tiled by picture 2.
  auto cap = [&](double level) -> CRtColor {
    CRtVector q;
    // Written as !(x <= p1) so that NaN fails too. The callers have already made sure that a2 and
    // b2 are not 0, as Wrap needs.
    if (!level_point(level, &q) || !(std::fabs(q.x) <= p1) || !(std::fabs(q.y) <= p1)) return {};
    return PixelAt(hs.pic2, TilePosition(Wrap(q.x, m.a2) * m.k2x, W2),
                   TilePosition(Wrap(q.y, m.b2) * m.k2y, H2));
  };

  double u = 0, v = 0;
  switch (hs.kind) {
    case kBackColor:
      return hs.color1;
    case kBackSphere:
      if (m.a1 == 0 || m.b1 == 0 || !dome_point() || !DomeCoords(dome, &u, &v)) return {};
      // Seen from inside the dome, a growing azimuth runs to the left, so columns are counted from
      // the right edge to keep the picture from appearing mirrored.
      return PixelAt(hs.pic1, W1 - 1 - Trunc(Frac(u / m.a1) * W1), Trunc(Frac(v / m.b1) * H1));
    case kBackCylinder: {
      if (!dome_point()) return {};
      // The height of the dome point chooses between wall and cap. With radius 100, p2 = 60 and
      // the eye at the origin, direction (0.6, 0, 0.8) meets the dome at z = 80, so the cap is
      // used, at (45, 0, 60).
      const bool wall = upper ? dome.z < p2 : dome.z > -p2;
      if (!wall) {
        if (m.a2 == 0 || m.b2 == 0) return {};
        return cap(upper ? p2 : -p2);
      }
      if (m.a1 == 0 || m.b1 == 0 || !DomeCoords(dome, &u, &v)) return {};
      const double yy = TilePosition(Wrap(dome.z, m.b1) * m.k1y, H1);
      // z grows upwards while rows count from the top, hence the flip.
      return PixelAt(hs.pic1, W1 - 1 - Trunc(Frac(u / m.a1) * W1), H1 - 1 - yy);
    }
    case kBackPlane: {
      const double w1 = hs.w[0], h1 = hs.h[0];
      if (W1 == 0 || H1 == 0 || w1 == 0 || h1 == 0) return {};
      CRtVector q;
      if (d.z != 0) {
        // The plane lies at z = p1 with its own sign, for either hemisphere. A level ray sees it
        // only when the eye is exactly in it, and then takes the pixel at the eye's position.
        if (!level_point(p1, &q)) return {};
      } else if (o.z == p1) {
        q = o;
      } else {
        return {};
      }
      const double xx = TilePosition(Wrap(q.x, w1) / w1 * W1, W1);
      const double yy = TilePosition(Wrap(q.y, h1) / h1 * H1, H1);
      return PixelAt(hs.pic1, xx, H1 - 1 - yy);
    }
    case kBackCube: {
      if (m.a1 != 0 && m.b1 != 0) {
        // The walls y = +p1, y = −p1, x = +p1, x = −p1, in this order.
        struct Wall {
          bool along_y;
          double at;
          // Set for the walls where x or y grows to the left for an eye inside the cube, so that
          // all four pictures read the right way round.
          bool mirrored;
        };
        const Wall walls[] = {{true, p1, false}, {true, -p1, true}, {false, p1, true},
                              {false, -p1, false}};
        // The first wall that passes wins, with no comparison of distances. A ray from the origin
        // along (1, 1, 0) meets the edge of two walls and takes y = +p1. If none passes, the cap
        // below is tried.
        for (const Wall& wall : walls) {
          const double dn = wall.along_y ? d.y : d.x;
          const double on = wall.along_y ? o.y : o.x;
          if (dn == 0) continue;
          const CRtVector q = o + d.Scaled((wall.at - on) / dn);
          const double across = wall.along_y ? q.x : q.y;
          if (!(std::fabs(across) <= p1) || !(std::fabs(q.z) <= p1) ||
              !((q - o).Dot(d) > kAheadBand))
            continue;
          const double xx = TilePosition(Wrap(across, m.a1) * m.k1x, W1);
          const double yy = TilePosition(Wrap(q.z, m.b1) * m.k1y, H1);
          return PixelAt(hs.pic1, wall.mirrored ? W1 - 1 - xx : xx, H1 - 1 - yy);
        }
      }
      if (m.a2 == 0 || m.b2 == 0) return {};
      return cap(upper ? p2 : -p2);
    }
    case kBackGradient: {
      if (m.b1 == 0 || !dome_point() || !DomeCoords(dome, &u, &v)) return {};
      const CRtColor c1 = hs.color1, c2 = hs.color2;
      if (upper) {
        // An upward ray can still meet the dome below the ground when the eye is low enough; the
        // colour of the horizon is used there.
        if (dome.z <= 0) return c2;
        const double e = 1 - v;
        // e is 0 at the horizon and 1 at the zenith. With b1 = 0.25, e = 0.125 is halfway through
        // the band, so 200 in colour 2 and 100 in colour 1 give 150; above the band colour 1
        // stands alone. The near point swaps the two colours.
        if (far) return e < m.b1 ? Blend(c2, c1, e / m.b1) : c1;
        return e < m.b1 ? Blend(c1, c2, e / m.b1) : c2;
      }
      if (dome.z >= 0) return c2;
      // Below the ground v already starts at 0 on the horizon, so it is used without the 1 - v of
      // the upper half.
      if (far) return v < m.b1 ? Blend(c2, c1, v / m.b1) : c1;
      // The dome behind the eye, below the ground: the mirror of the upper
      // near rule, so that the blend never runs past colour 2.
      return v < m.b1 ? Blend(c1, c2, v / m.b1) : c2;
    }
    default:
      return {};
  }
}

CRtColor BackgroundEvaluator::Colour(const CRtVector& origin, const CRtVector& direction,
                                     bool plain, int column, int row) const {
  if (record_.EnvMapOn == 0) return plain ? Plain(column, row) : CRtColor();
  return Environment(origin, direction);
}

void BackgroundEvaluator::Sample(const CRtVector& origin, const CRtVector& direction, int* r,
                                 int* g, int* b, double weight, bool plain, int column,
                                 int row) const {
  AddWeighted(Colour(origin, direction, plain, column, row), weight, r, g, b);
}

void AddWeighted(CRtColor colour, double weight, int* r, int* g, int* b) {
  // The negated test also catches NaN. Each call truncates by itself, so four samples of 255 at
  // weight 0.25 add 63 each and reach 252, not 255. The sums are not limited here.
  if (!(weight > 0) || !std::isfinite(weight)) return;
  *r += static_cast<int>(colour.R * weight);
  *g += static_cast<int>(colour.G * weight);
  *b += static_cast<int>(colour.B * weight);
}

}  // namespace render::engine
