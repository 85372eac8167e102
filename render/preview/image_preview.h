// The image preview: one material shown as a shaded ball on a checkered
// floor (mode 0), as one of its four pictures fitted into a square with the
// picture's size written below it (modes 1, 2, 4, 8), or as a swatch of its
// diffuse colour (16). Hosts write the material and the mode and ask for a
// new picture; the picture viewers write a path into the texture and use
// mode 1.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/render_records.h"
#include "exchange/raster/dib_image.h"
#include "ui/canvas.h"
#include "ui/picture.h"

namespace render::preview {

enum PreviewMode : int {
  kPreviewBall = 0,
  kPreviewTexture = 1,
  kPreviewAlpha = 2,
  kPreviewReflection = 4,
  kPreviewBump = 8,
  kPreviewSwatch = 16,
};

// Reads a picture file; tests give their own to count the loads.
class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  virtual bool Load(const std::filesystem::path& path, exchange::raster::CDibImage* image) = 0;
};
// The raster picture's own reader (".bmp", ".jpg", ".jpeg" only).
PictureLoader& DefaultPictureLoader();

// One picture per slot (0 texture, 1 alpha, 2 reflection, 3 bump), loaded
// once per path. Paths are stored CP932 texts, compared without case by
// whole characters and mapped to local files by the default path mapper. A
// path that failed stays failed: asking again shows nothing and does not
// read the file again, until another path is asked for.
class PictureCache {
 public:
  explicit PictureCache(PictureLoader& loader = DefaultPictureLoader()) : loader_(&loader) {}
  // Nothing for an empty path, enabled 0 or a factor of 0.
  const exchange::raster::CDibImage* Get(int slot, std::string_view cp932_path, int enabled,
                                         double width_factor, double height_factor);
  // The local file of a slot's picture (for opening it); empty when none.
  std::filesystem::path LocalPath(int slot) const { return slots_[slot].local; }

 private:
  struct Slot {
    std::string path;  // CP932 as asked for
    std::filesystem::path local;
    exchange::raster::CDibImage image;
    bool loaded = false;
  };
  PictureLoader* loader_;
  std::array<Slot, 4> slots_;
};

// The picture slot and path field of a picture mode; nothing for the others.
struct ModePicture {
  int slot = 0;
  std::string_view path;
};
std::optional<ModePicture> PictureOfMode(const MaterialRecord& material, int mode);

// Ball-to-picture coordinates of a ball point (X, Y), radius 1: u from 0 at
// the left edge to 1 at the right, v from 0 at the top to 1 at the bottom.
void BallToPictureUV(double x, double y, double* u, double* v);

// The checker at floor point (u, v): on a light cell every channel rises by
// 95 x amount (truncated); dark cells, and points that are not finite, are
// left unchanged.
void LightenChecker(double u, double v, double amount, int channels[3]);

struct BallMaps {
  const exchange::raster::CDibImage* texture = nullptr;
  const exchange::raster::CDibImage* alpha = nullptr;
  double su = 0, sv = 0;  // tile factors of the maps
};

// The colour of ball point (X, Y) with D = 1 - X^2 - Y^2 >= 0: lit, with
// the reflected and refracted checker; each channel 0..255. False when the
// point has no normal (the pixel keeps what it had).
bool ShadeBallPoint(const MaterialRecord& m, const BallMaps& maps, double x, double y,
                    int channels[3]);

class ImagePreview {
 public:
  explicit ImagePreview(PictureLoader& loader = DefaultPictureLoader()) : cache_(loader) {}

  MaterialRecord material{};  // all zero until the host writes it
  int mode = kPreviewBall;
  bool enabled = true;  // a disabled window is white in every mode

  // The layout of a client area of width x height (nothing for an empty
  // one); `label_reserve` is the width of "0" in the window's font, which
  // the label below a picture needs.
  void UpdateLayout(int width, int height, int label_reserve);
  const ui::Rect& client_rect() const { return client_rect_; }
  const ui::Rect& picture_rect() const { return picture_rect_; }
  double scale() const { return scale_; }

  // What a picture mode shows: the picture, the rectangle it is stretched
  // into and the size label; nothing when the mode has no loadable picture.
  struct PictureView {
    const exchange::raster::CDibImage* picture = nullptr;
    ui::Rect fitted;
    std::string label;  // "640 * 480"
  };
  std::optional<PictureView> ShownPicture();
  // Where the label of a given text width is written.
  ui::Point LabelPosition(int label_width) const;

  // The shaded part of the window: the ball, the swatch or plain white.
  // Picture modes give the white background, their picture goes over it.
  ui::Picture Paint();
  // The file a double click opens: only a decoded picture of a picture mode
  // of an enabled window.
  std::optional<std::filesystem::path> FileToOpen();

  PictureCache& cache() { return cache_; }

 private:
  void PaintBall(ui::Picture& picture);

  PictureCache cache_;
  ui::Rect client_rect_;
  ui::Rect picture_rect_;
  int w2_ = 0, h2_ = 0;  // half the client size: the ball's coordinate box
  double scale_ = 0.0;
};

}  // namespace render::preview
