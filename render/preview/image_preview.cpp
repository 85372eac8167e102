/*
 * Shades a material into a bitmap pixel by pixel and finds the picture that belongs to a mode.
 * UpdateLayout must run first, since Paint takes the bitmap size and the ball's scale from it. For
 * the ball, PaintBall fetches the maps from the cache, sends points inside the circle through
 * ShadeBallPoint and draws the floor elsewhere with LightenChecker. ShownPicture and FileToOpen
 * use the same cache, so an unchanged path is not read again when the mode changes.
 */
#include "render/preview/image_preview.h"

#include <algorithm>
#include <cmath>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "render/preview/channel_math.h"

namespace render::preview {

using exchange::raster::CDibImage;
using exchange::raster::PixelColor;

namespace {
constexpr double kRadius = 1.0;
constexpr double kInvPi = 0.3183098861837907;
// A unit vector stored in the order x, z, y: the light travels left, down and away from the
// viewer, as y points up and z into the window.
const double kLight[3] = {-1 / std::sqrt(3.0), 1 / std::sqrt(3.0), -1 / std::sqrt(3.0)};

class RasterPictureLoader : public PictureLoader {
 public:
  bool Load(const std::filesystem::path& path, CDibImage* image) override {
    image->Clear();
    return image->Load(path);
  }
};

// A trunc of a picture coordinate as an index; anything not finite or
// beyond an int lies outside every picture.
int PictureIndex(double value) {
  if (!(value > -1e9 && value < 1e9)) return -1;
  return static_cast<int>(value);
}

// The final channel: above 255 is 255; a negative one (only negative record
// values give it) is 0.
int FinalChannel(int value) { return std::clamp(value, 0, 255); }
}  // namespace

PictureLoader& DefaultPictureLoader() {
  static RasterPictureLoader loader;
  return loader;
}

// The pointer returned is to the slot's own image, so asking that slot for another path changes
// what an earlier pointer shows. The early returns leave the slot untouched: a map switched off
// and on again is still loaded.
const CDibImage* PictureCache::Get(int slot, std::string_view cp932_path, int enabled,
                                   double width_factor, double height_factor) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
  if (cp932_path.empty() || enabled == 0 || width_factor == 0.0 || height_factor == 0.0)
    return nullptr;
  Slot& s = slots_[slot];
  if (!s.path.empty() && platform::EqualsCp932NoCase(s.path, cp932_path))
    return s.loaded ? &s.image : nullptr;
  // Noted before the load is tried, so that a failure is remembered under this path and repaints
  // do not go back to the disk.
  s.path.assign(cp932_path);
  s.loaded = false;
  s.image.Clear();
  s.local.clear();
  const std::optional<std::filesystem::path> local =
      platform::DefaultPathMapper().ToLocal(platform::Cp932ToUtf8(cp932_path));
  if (!local) return nullptr;
  s.local = *local;
  s.loaded = loader_->Load(*local, &s.image) && !s.image.empty();
  if (!s.loaded) s.image.Clear();
  return s.loaded ? &s.image : nullptr;
}

std::optional<ModePicture> PictureOfMode(const MaterialRecord& m, int mode) {
  switch (mode) {
    case kPreviewTexture:
      return ModePicture{0, FieldText(m.Texture.Path)};
    case kPreviewAlpha:
      return ModePicture{1, FieldText(m.Alpha.Path)};
    case kPreviewReflection:
      return ModePicture{2, FieldText(m.Reflection.Path)};
    case kPreviewBump:
      return ModePicture{3, FieldText(m.Bump.Path)};
    default:
      return std::nullopt;
  }
}

// The arcsine spreads the picture evenly by angle: x = 0.5 is a sixth of pi, so u = 0.667. Inputs
// beyond -1..1 give NaN.
void BallToPictureUV(double x, double y, double* u, double* v) {
  constexpr double r2 = kRadius * kRadius;
  *u = std::asin(x / r2) * kInvPi + 0.5;
  *v = std::fabs(0.5 - std::asin(y / r2) * kInvPi);
}

void LightenChecker(double u, double v, double amount, int channels[3]) {
  // A refractive index of 0 or a ray along the floor sends the point to
  // infinity: such a point has no cell.
  if (!std::isfinite(u) || !std::isfinite(v)) return;
  // Cells are a quarter wide. Truncation puts both -0.1 and 0.1 in cell 0, so each negative
  // coordinate flips the result; otherwise the cells on either side of an axis would merge into
  // one.
  const bool iu = std::fmod(std::trunc(4 * u), 2.0) != 0;
  const bool iv = std::fmod(std::trunc(4 * v), 2.0) != 0;
  bool light = iu != iv;
  if (u < 0) light = !light;
  if (v < 0) light = !light;
  if (!light) return;
  // The lift is negative and is subtracted: an amount of 0.5 gives -47, and a channel of 100
  // becomes 147. The sum may pass 255 here; the callers clamp at the end.
  const int lift = PixelFromDouble(-95 * amount);
  for (int i = 0; i < 3; ++i) channels[i] = PixelFromDouble(static_cast<double>(channels[i]) - lift);
}

// Callers must rule out D < 0 first: the root would make Z NaN while len stays 1, so the test on
// len would not catch it.
bool ShadeBallPoint(const MaterialRecord& m, const BallMaps& maps, double X, double Y,
                    int channels[3]) {
  const double D = kRadius * kRadius - (X * X + Y * Y);
  const double Z = -std::sqrt(D);
  const double len = std::sqrt(D + X * X + Y * Y);
  if (len == 0 || !(len == len)) return false;
  const double nx = X / len, ny = Y / len, nz = Z / len;

  double C[3] = {static_cast<double>(m.Diffuse.R), static_cast<double>(m.Diffuse.G),
                 static_cast<double>(m.Diffuse.B)};
  if (maps.texture && maps.su != 0 && maps.sv != 0) {
    double u, v;
    BallToPictureUV(X, Y, &u, &v);
    // PaintBall sets su and sv to the texture's own factors, so the quotient is u itself: only the
    // rim value 1 is cut, to 0, which keeps the index off the column past the last.
    u -= std::trunc(u * m.Texture.TileWidth / maps.su);
    v -= std::trunc(v * m.Texture.TileHeight / maps.sv);
    PixelColor c;
    if (!maps.texture->GetPixel(PictureIndex(maps.texture->width() * u),
                                PictureIndex(maps.texture->height() * v), &c))
      c = {};
    C[0] = c.red, C[1] = c.green, C[2] = c.blue;
  }
  const double S[3] = {static_cast<double>(m.Specular.R), static_cast<double>(m.Specular.G),
                       static_cast<double>(m.Specular.B)};
  double E[3] = {static_cast<double>(m.Emission.R), static_cast<double>(m.Emission.G),
                 static_cast<double>(m.Emission.B)};
  double t = m.Transparency;
  if (maps.alpha && maps.su != 0 && maps.sv != 0) {
    double u, v;
    BallToPictureUV(X, Y, &u, &v);
    u -= std::trunc(u * m.Alpha.TileWidth / maps.su);
    v -= std::trunc(v * m.Alpha.TileHeight / maps.sv);
    if (u < 0) u += 1;
    if (v < 0) v += 1;
    PixelColor c;
    if (!maps.alpha->GetPixel(PictureIndex(maps.alpha->width() * u),
                              PictureIndex(maps.alpha->height() * v), &c))
      c = {};
    t = c.red / 255.0;
    // Only a red of 255 gives exactly 1.0; such a point loses its emission, while a Transparency
    // of 1 in the record keeps it.
    if (t == 1.0) E[0] = E[1] = E[2] = 0;
  }

  int out[3];
  if (m.Flags & 1) {
    for (int i = 0; i < 3; ++i) out[i] = PixelFromDouble(C[i]);
  } else {
    double d = -(nx * kLight[0] + nz * kLight[1] + ny * kLight[2]);
    double p = 0;
    if (d < 0) {
      d = 0;
    } else {
      // b is the cosine between the mirrored light and the direction to the viewer; at the ball's
      // centre nz is -1 and both d and b are 0.577. The test keeps a negative base from pow, which
      // gives NaN for a fractional exponent.
      const double b = -(2 * d * nz + kLight[1]);
      p = b > 0 ? std::pow(b, m.SpecularExponent) : 0;
    }
    for (int i = 0; i < 3; ++i) out[i] = PixelFromDouble(S[i] * p + C[i] * (d + m.Ambient) + E[i]);
    if (m.Reflectivity != 0.0) {
      const double k = -2 * nz;
      const double r[3] = {k * nx, k * ny, k * nz + 1};
      if (r[1] < 0) {
        const double tr = (kRadius - Y) / r[1];
        LightenChecker(X + tr * r[0], Z + tr * r[2], m.Reflectivity, out);
      }
    }
  }
  if (t != 0.0) {
    const double eta = m.RefractiveIndex;
    // Snell's law for a ray along z; k goes negative when the index is below the sine of the angle
    // and is held at 0 to keep the root real. With an index of 1, mm is 0 and the ray runs
    // straight on to (X, Y), the point PaintBall uses outside the ball.
    double k = eta * eta - (1 - nz * nz);
    if (k < 0) k = 0;
    const double mm = std::sqrt(k) + nz;
    const double T[3] = {-mm * nx / eta, -mm * ny / eta, (1 - mm * nz) / eta};
    const double tt = (kRadius - Z) / T[2];
    LightenChecker(X + tt * T[0], Y + tt * T[1], t, out);
  }
  for (int i = 0; i < 3; ++i) channels[i] = FinalChannel(out[i]);
  return true;
}

void ImagePreview::UpdateLayout(int width, int height, int label_reserve) {
  if (width <= 0 || height <= 0) return;
  client_rect_ = {0, 0, width, height};
  ui::Rect r = client_rect_.Inset(10, 10, 10, label_reserve + 15);
  // The longer side gives up the difference in equal parts: 180 x 207 has half = -13 and becomes
  // 180 x 181, one pixel off square through truncation.
  const int half = static_cast<int>((r.width() - r.height()) * 0.5);
  if (half > 0) {
    r.left += half;
    r.right -= half;
  } else if (half < 0) {
    r.top -= half;
    r.bottom += half;
  }
  picture_rect_ = r;
  w2_ = width / 2;
  h2_ = height / 2;
  if (r.width() != 0) scale_ = kRadius / (r.width() * 0.5);
}

std::optional<ImagePreview::PictureView> ImagePreview::ShownPicture() {
  if (!enabled) return std::nullopt;
  const std::optional<ModePicture> mp = PictureOfMode(material, mode);
  if (!mp) return std::nullopt;
  // The switch and the factors are passed as 1, so a picture shows here even when its map is
  // turned off for the ball.
  const CDibImage* picture = cache_.Get(mp->slot, mp->path, 1, 1.0, 1.0);
  if (!picture || picture->width() == 0 || picture->height() == 0) return std::nullopt;
  view::PixelRect fitted{picture_rect_.left, picture_rect_.top, picture_rect_.right,
                         picture_rect_.bottom};
  picture->FitRect(&fitted);
  PictureView shown;
  shown.picture = picture;
  shown.fitted = {fitted.left, fitted.top, fitted.right, fitted.bottom};
  shown.label = platform::FormatC("%d * %d", picture->width(), picture->height());
  return shown;
}

ui::Point ImagePreview::LabelPosition(int label_width) const {
  return {(client_rect_.width() - label_width) / 2, picture_rect_.bottom + 5};
}

ui::Picture ImagePreview::Paint() {
  ui::Picture picture(client_rect_.width(), client_rect_.height(), ui::kWhite);
  if (picture.empty() || !enabled) return picture;
  if (mode == kPreviewSwatch) {
    const ui::Rect r = ui::Intersect(picture_rect_, client_rect_);
    if (!r.IsEmpty())
      picture.FillRect(r.left, r.top, r.right - 1, r.bottom - 1,
                       ui::MakeRgb(material.Diffuse.R, material.Diffuse.G, material.Diffuse.B));
  } else if (mode == kPreviewBall) {
    PaintBall(picture);
  }
  return picture;
}

void ImagePreview::PaintBall(ui::Picture& picture) {
  BallMaps maps;
  const MaterialRecord& m = material;
  maps.texture = cache_.Get(0, FieldText(m.Texture.Path), m.Texture.On, m.Texture.TileWidth,
                            m.Texture.TileHeight);
  if (maps.texture) maps.su = m.Texture.TileWidth, maps.sv = m.Texture.TileHeight;
  maps.alpha =
      cache_.Get(1, FieldText(m.Alpha.Path), m.Alpha.On, m.Alpha.TileWidth, m.Alpha.TileHeight);
  // Get refuses factors of 0, so a loaded texture has set both already; the alpha map's own
  // factors serve only when there is no texture.
  if (maps.alpha && (maps.su == 0.0 || maps.sv == 0.0))
    maps.su = m.Alpha.TileWidth, maps.sv = m.Alpha.TileHeight;
  const double s = scale_;
  for (int y = h2_; y >= -h2_; --y) {
    const int py = h2_ - y;
    if (py >= picture.height()) break;
    for (int x = -w2_; x <= w2_; ++x) {
      const int px = x + w2_;
      if (px >= picture.width()) break;
      const double X = x * s, Y = y * s;
      const double D = kRadius * kRadius - (X * X + Y * Y);
      int channels[3] = {0, 0, 0};
      if (D < 0) {
        LightenChecker(X, Y, 1.0, channels);
        for (int& c : channels) c = FinalChannel(c);
      } else if (!ShadeBallPoint(m, maps, X, Y, channels)) {
        continue;
      }
      picture.SetPixel(px, py, ui::MakeRgb(channels[0], channels[1], channels[2]));
    }
  }
}

std::optional<std::filesystem::path> ImagePreview::FileToOpen() {
  if (!enabled) return std::nullopt;
  const std::optional<ModePicture> mp = PictureOfMode(material, mode);
  if (!mp) return std::nullopt;
  const CDibImage* picture = cache_.Get(mp->slot, mp->path, 1, 1.0, 1.0);
  if (!picture || picture->width() == 0 || picture->height() == 0) return std::nullopt;
  // A slot keeps its local path even when the file failed to decode, so the path is read only
  // after Get has returned a picture.
  return cache_.LocalPath(mp->slot);
}

}  // namespace render::preview
