// The pictures of materials: the four most-recently-used caches, the pixel
// a hit shows and the normal a bump picture bends.
#include <algorithm>
#include <cmath>
#include <new>

#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "render/engine/render_engine.h"
#include "ui/dialog_model.h"

namespace render::engine {

using exchange::raster::CDibImage;
using exchange::raster::PixelColor;

namespace {
// Distances this close to zero count as zero before wrapping. A hit at -1e-7 on a tile of size 1
// would otherwise wrap to 0.9999999 and show the far edge of the picture instead of the near one.
constexpr double kSnap = 1e-6;
constexpr double kPi = 3.14159265358979323846;

// The remainder of x divided by 1, plus 1 when negative: 0 ≤ frac < 1.
double Frac(double x) {
  double f = std::fmod(x, 1.0);
  if (f < 0) f += 1;
  return f < 1 ? f : 0;  // −1e-20 + 1 rounds to 1
}

double Snapped(double x) { return x > -kSnap && x < kSnap ? 0 : x; }

// floor(size × c) for c in 0 … 1, kept on the picture: a coordinate of
// exactly 1 (a tile edge, a mirrored 0) takes the last row or column.
int PixelIndex(double c, int size) {
  // The negated test also sends NaN to pixel 0, since the cast of a NaN to int is undefined. With
  // size 256, c = 0.5 gives 128 and c = 1 gives 256, which is pulled back to 255.
  const double f = std::floor(size * c);
  if (!(f >= 0)) return 0;
  return f >= size ? size - 1 : static_cast<int>(f);
}

// The weighted sum is cut, not rounded: pure red gives 76.245 and so 76.
int Grey(const PixelColor& c) {
  return static_cast<int>(0.299 * c.red + 0.587 * c.green + 0.114 * c.blue);
}
}  // namespace

bool RenderEngine::LoadPicture(const std::filesystem::path& path, CDibImage* image) {
  return image->Load(path);
}

// Returns the entry at the front of the cache's list, or null for a bad cache number or when
// memory ran out. The pointer goes into the vector, so the next call on the same cache may move or
// drop what it points to; SharedPicture therefore copies the picture out while it still holds the
// lock.
CRtTexture* RenderEngine::GetPicture(int cache, std::string_view path) {
  if (cache < 0 || cache >= static_cast<int>(picture_caches.size())) return nullptr;
  std::vector<CRtTexture>& list = picture_caches[cache];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (platform::EqualsCp932NoCase(list[i].path, path)) {
      // Moves the hit to the front and shifts the ones before it back by one: A B C with a hit on
      // C becomes C A B. The back of the list is thus the entry unused for longest.
      std::rotate(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                  list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return &list.front();
    }
  }
  // Room is made before the insert: with capacity 3 and three entries, one is dropped and the new
  // one brings the list back to three. A capacity below 1 counts as 1.
  const std::size_t capacity = static_cast<std::size_t>(std::max(1, cache_capacity[cache]));
  while (list.size() >= capacity) list.pop_back();
  const auto local = document::FindStoredFile(path);
  // Each further round starts with a fresh image after one more old entry has been dropped, so the
  // loop ends at the latest when the list is empty.
  for (;;) {
    auto image = std::make_unique<CDibImage>();
    bool loaded = false, out_of_memory = false;
    if (local) {
      try {
        loaded = LoadPicture(*local, image.get());
        // A load that reports success without pixels ran out of memory.
        out_of_memory = loaded && image->empty();
      } catch (const std::bad_alloc&) {
        out_of_memory = true;
      }
    }
    if (out_of_memory) {
      image.reset();
      if (!list.empty()) {
        list.pop_back();
        continue;
      }
      // Nothing is put in the cache here, so a later request for the same path tries the load
      // again.
      error_log += ui::FormatMessage(kMsgPictureOutOfMemory, ShownPath(path));
      return nullptr;
    }
    if (!loaded) {
      // Cached without a picture: never tried or reported again.
      error_log += ui::FormatMessage(kMsgPictureMissing, ShownPath(path));
      image.reset();
    }
    list.insert(list.begin(), CRtTexture(std::string(path), std::move(image)));
    return &list.front();
  }
}

// The returned pointer shares ownership, so the picture stays alive for the caller even when
// another request pushes it out of the cache. Null means that no picture could be had.
std::shared_ptr<const CDibImage> RenderEngine::SharedPicture(int cache, std::string_view path) {
  // A band names its pictures by the material table's bytes, which stay
  // put while it traces.
  if (band_ != nullptr)
    for (const BandState::Picture& p : band_->pictures)
      if (p.cache == cache && p.path.data() == path.data() && p.path.size() == path.size())
        return p.picture;
  std::shared_ptr<const CDibImage> picture;
  // Tells two kinds of null picture apart: an entry without a picture is a known miss and may be
  // remembered by the band, while no entry at all means memory ran out.
  bool cached = false;
  {
    // The lock is held over the whole load, which also covers the list changes and the messages
    // GetPicture adds to error_log.
    std::lock_guard guard(picture_cache_lock_);
    const CRtTexture* entry = GetPicture(cache, path);
    cached = entry != nullptr;
    if (cached) picture = entry->picture;
  }
  // A picture that could not be had for want of memory is asked for again.
  if (cached && band_ != nullptr && band_->pictures.size() < 64)
    band_->pictures.push_back({cache, path, picture});
  return picture;
}

// Turns a position into a place within one tile, both results from 0 to 1 with 1 itself possible.
// For u = 2.5, v = 0.5 and tiles of 2 × 2 without flags, u becomes Frac(1.25) = 0.25 and v becomes
// 1 - 0.25 = 0.75.
void RenderEngine::WrapPictureCoords(double* u, double* v, double size_u, double size_v,
                                     int flags) {
  double wu, wv;
  // With swapped axes v is divided by the width and u by the height, and the second coordinate is
  // not turned over as it is in the plain case.
  if (flags & kMapSwapAxes) {
    wu = Frac(*v / size_u);
    wv = Frac(*u / size_v);
  } else {
    wu = Frac(*u / size_u);
    wv = 1 - Frac(*v / size_v);
  }
  if (flags & kMapMirrorHorizontal) wu = 1 - wu;
  if (flags & kMapMirrorVertical) wv = 1 - wv;
  *u = wu;
  *v = wv;
}

// u runs once round the z axis from 0 at +y, through 0.25 at -x, to 0.75 at +x. v is the elevation
// over pi, from -0.5 straight down to 0.5 straight up; the caller wraps it into 0 to 1.
void RenderEngine::SphericalCoords(const CRtVector& d, double* u, double* v) {
  if (d.Length() < kZeroLength) {
    *u = *v = 0;
    return;
  }
  *u = std::atan2(-d.x, d.y) / (2 * kPi);
  if (*u < 0) *u += 1;
  *v = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y)) / kPi;
}

// Plain mapping uses the u and v passed in, the frame kinds measure p along the axes of the
// package's first face, and the spherical kind takes the direction from a centre point. False
// leaves the outputs untouched, and callers then fall back to the material's own values or the
// plain normal.
bool RenderEngine::MapPictureCoords(int mapping, const CRtVector& p, double u, double v,
                                    const PictureMapping& block, double* out_u,
                                    double* out_v) const {
  const int kind = block.flags & kMapKindMask;
  const int j = FacePackage(mapping - 2);
  if (kind == kMapSpherical) {
    // The repeat counts become tile sizes by 1 / repeats, so zero must be refused first. With 4
    // repeats, u = 0.3 turns into 1.2 and wraps to 0.2.
    if (j < 0 || block.repeats_across == 0 || block.repeats_down == 0) return false;
    SphericalCoords(p - projected[j], &u, &v);
    WrapPictureCoords(&u, &v, 1 / block.repeats_across, 1 / block.repeats_down, block.flags);
  } else {
    if (block.tile_width == 0 || block.tile_height == 0) return false;
    // Without a package the frame kinds also keep the passed u and v.
    if (kind != 0 && j >= 0) {
      // The frame of the package's first face: its axes, the normal it
      // was built with (none for a face left without a frame) and its
      // origin.
      const int a = PackageFrameFace(j);
      if (!HoldsFace(a)) return false;
      const CRtVector& axis_a = projected[a];
      const CRtVector& axis_b = projected[a + 1];
      CRtVector axis_c;
      if (axis_a.Dot(axis_a) > 0) {
        const CRtVector n = FaceNormal(a);
        axis_c = HeadOf(a).turned ? n : CRtVector(-n.x, -n.y, -n.z);
      }
      const CRtVector e = p - FaceOrigin(a);
      if (kind == kMapFrameXZ) {
        u = e.Dot(axis_a), v = e.Dot(axis_c);
      } else if (kind == kMapFrameXY) {
        u = e.Dot(axis_a), v = e.Dot(axis_b);
      } else if (kind == kMapFrameZY) {
        u = e.Dot(axis_c), v = e.Dot(axis_b);
      }
    }
    u = Snapped(u);
    v = Snapped(v);
    WrapPictureCoords(&u, &v, block.tile_width, block.tile_height, block.flags);
  }
  if (!std::isfinite(u) || !std::isfinite(v)) return false;
  *out_u = u;
  *out_v = v;
  return true;
}

bool RenderEngine::PicturePixelAt(int mapping, const CRtVector& p, double u, double v, int width,
                                  int height, const PictureMapping& block, int* x, int* y) const {
  if (width <= 0 || height <= 0) return false;
  // u and v are this method's own copies, so they can serve as input and output of the same call.
  if (!MapPictureCoords(mapping, p, u, v, block, &u, &v)) return false;
  *x = PixelIndex(u, width);
  *y = PixelIndex(v, height);
  return true;
}

// Grey 128 is height zero, darker pixels lie below and lighter ones above. A pixel that cannot be
// read counts as black, the lowest height.
double RenderEngine::BumpHeight(int x, int y, double scale, const CDibImage& picture) {
  PixelColor c;
  if (!picture.GetPixel(x, y, &c)) c = {};
  return (Grey(c) - 128) * scale;
}

// Blends the slopes between four neighbouring pixels into a normal in the face's tangent frame. It
// is not of unit length: equal heights give (0, 0, sx × sy), which ShadingNormal scales to 1. The
// picture must not be empty, since its width and height divide.
CRtVector RenderEngine::BumpVector(double u, double v, const CDibImage& entry,
                                   const MaterialRecord& material) const {
  const int w = entry.width(), h = entry.height();
  const double tw = material.Bump.TileWidth, th = material.Bump.TileHeight;
  const double sx = tw / w, sy = th / h;
  // The half pixel makes the blend run between pixel centres. For u × w = 2.75, x is 3.25, so the
  // pair is columns 2 and 3 with a quarter of the way gone.
  const double x = u * w + 0.5, y = v * h + 0.5;
  int ix = static_cast<int>(std::floor(x));
  // Past the last column the pair closes round the tile: with w = 4 and u = 1, x is 4.5, ix
  // becomes 0 and ix0 becomes 3, so neighbouring tiles join without a step.
  if (ix > w - 1 || ix < 0) ix = 0;
  const int ix0 = ix - 1 < 0 ? w - 1 : ix - 1;
  int iy = static_cast<int>(std::floor(y));
  if (iy > h - 1 || iy < 0) iy = 0;
  const int iy0 = iy - 1 < 0 ? h - 1 : iy - 1;
  const double fx = std::fmod(x, 1.0) * sx, fy = std::fmod(y, 1.0) * sy;
  // Heights grow with the larger tile side; from black to white they span just under 1% of it.
  const double s = std::max(tw, th) * 3.90625e-5;
  const double a = BumpHeight(ix0, iy0, s, entry), b = BumpHeight(ix, iy0, s, entry);
  const double c = BumpHeight(ix0, iy, s, entry), d = BumpHeight(ix, iy, s, entry);
  return {(a - b) * (sy - fy) - (d - c) * fy, (a - c) * (sx - fx) - (d - b) * fx, sx * sy};
}

CRtVector RenderEngine::ShadingNormal(int face, int mapping, const CRtVector& p, int material,
                                      const CRtVector& local) {
  const CRtVector n0 = FaceNormal(face);
  const MaterialRecord& m = Material(material);
  if (m.Bump.On == 0 || FieldText(m.Bump.Path).empty()) return n0;
  const std::shared_ptr<const CDibImage> entry = SharedPicture(kBumpCache, FieldText(m.Bump.Path));
  if (entry == nullptr || entry->empty()) return n0;
  if (entry->width() <= 0 || entry->height() <= 0) return n0;
  // Every mapping kind is wrapped into the picture, so that the lookup
  // never leaves it.
  double u = 0, v = 0;
  if (!MapPictureCoords(mapping, p, local.x, local.z, PictureMapping::Of(m.Bump), &u, &v))
    return n0;
  const CRtVector b = BumpVector(u, v, *entry, m);
  // A frame left at zero gives a zero vector, which the length test below turns into the plain
  // face normal.
  double frame[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  FaceTangentFrame(face, BumpEdgeOf(face), frame);
  CRtVector n(b.x * frame[0][0] + b.y * frame[0][1] + b.z * frame[0][2],
              b.x * frame[1][0] + b.y * frame[1][1] + b.z * frame[1][2],
              b.x * frame[2][0] + b.y * frame[2][1] + b.z * frame[2][2]);
  const double length = n.Length();
  if (!(length > kZeroLength)) return n0;
  return n.Scaled(1 / length);
}

}  // namespace render::engine
