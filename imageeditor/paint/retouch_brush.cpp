/*
 * Implements two strokes on top of PaintStroke that change the pixels already there instead of
 * laying a colour. The kernel stroke filters the square under a dab into a side buffer in
 * BeforeDab and blends it in with PaintPixel; the smudge stroke keeps a buffer of carried colour
 * that each painted pixel both reads and updates. Both buffers are laid out like the tip, with 3
 * values a cell, and must be ready before Start, which lays the first dabs.
 */
#include "imageeditor/paint/retouch_brush.h"

#include <algorithm>
#include <new>
#include <vector>

#include "imageeditor/paint/clone_brush.h"
#include "imageeditor/qrx_doc.h"
#include "platform/user_services.h"

namespace imageeditor::paint {
namespace {

// A result is the weighted sum divided by the divisor plus the bias, held to 0-255. The first
// kernel turns 100 into 110 and 250 into 255. The third leaves a flat 100 as it is (19400 / 193)
// and makes 200 into 201. The last gives 128 on a flat area, and 178 where the upper left
// neighbour is 150 and the lower right one 100.
constexpr RetouchKernel kKernels[] = {
    {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 1, 10},
    {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 1, -10},
    // The weights sum to 194: a flat area brightens by one level in 193.
    {{{12, 24, 12}, {24, 50, 24}, {12, 24, 12}}, 193, 0},
    {{{0, -1, 0}, {-1, 40, -1}, {0, -1, 0}}, 36, 0},
    {{{1, 0, 0}, {0, 0, 0}, {0, 0, -1}}, 1, 128},
};

bool RefuseOtherImages(const CQRXDoc& doc) {
  if (IsColourOrGrey(doc)) return false;
  platform::UserServices().MessageBox(kOnlyColourOrGreyMessage, "", platform::kMbOk);
  return true;
}

class KernelStroke : public PaintStroke {
 public:
  KernelStroke(CQRXDoc& doc, StrokeView* view, int mode)
      : PaintStroke(doc, doc.app().paint, view), kernel_(kKernels[mode]) {}
  ~KernelStroke() override { End(); }

  bool Begin(ImagePoint press, bool shift) {
    const int size = state_.tip.size;
    // The buffer is allocated before Setup, so running out of memory leaves no undo step and no
    // modified flag behind.
    try {
      filtered_.assign(static_cast<std::size_t>(size) * size * 3, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (!Setup(true)) return false;
    channels_ = target_.bits == 24 ? 3 : 1;
    Start(press, shift);
    return true;
  }

 private:
  // Filters the whole square before PaintPixel changes any of it; done pixel by pixel, the kernel
  // would read neighbours this dab had already altered. The bounds are those of LayDab's loop, so
  // cells skipped here, which may hold values of an earlier dab, are not read.
  void BeforeDab(const DibRect& dab) override {
    dab_ = dab;
    DibAccess buffer(*target_.buffer);
    const int bw = static_cast<int>(buffer.width()), bh = static_cast<int>(buffer.height());
    const int size = state_.tip.size;
    for (int y = std::max(dab.top, target_.clip.top); y < std::min(dab.bottom, target_.clip.bottom);
         ++y) {
      const int by = y - target_.origin.y;
      if (by < 0 || by >= bh) continue;
      // At the buffer's edges the nearest row or column is used again. Neighbours outside the clip
      // are still read, as only the centre pixel must lie inside it.
      const std::uint8_t* rows[3] = {buffer.row(std::max(by - 1, 0)), buffer.row(by),
                                     buffer.row(std::min(by + 1, bh - 1))};
      for (int x = std::max(dab.left, target_.clip.left);
           x < std::min(dab.right, target_.clip.right); ++x) {
        const int bx = x - target_.origin.x;
        if (bx < 0 || bx >= bw) continue;
        const int columns[3] = {std::max(bx - 1, 0), bx, std::min(bx + 1, bw - 1)};
        for (int c = 0; c < channels_; ++c) {
          int sum = 0;
          for (int ky = 0; ky < 3; ++ky)
            for (int kx = 0; kx < 3; ++kx)
              sum += kernel_.weights[ky][kx] * rows[ky][columns[kx] * channels_ + c];
          const int f = std::clamp(sum / kernel_.divisor + kernel_.bias, 0, 255);
          filtered_[((y - dab.top) * size + (x - dab.left)) * 3 + c] = static_cast<std::uint8_t>(f);
        }
      }
    }
  }
  void PaintPixel(const DabPixel& p) override {
    // Coverage 200 on a texel of 128 gives a weight of 100.
    const int w = p.coverage * p.texel / 255;
    const std::uint8_t* f =
        &filtered_[((p.y - dab_.top) * state_.tip.size + (p.x - dab_.left)) * 3];
    std::uint8_t* v = p.row + p.bx * channels_;
    for (int c = 0; c < channels_; ++c) v[c] = Blend(v[c], f[c], w);
  }

  const RetouchKernel& kernel_;
  std::vector<std::uint8_t> filtered_;
  DibRect dab_;
  int channels_ = 1;
};

class SmudgeStrokeImpl : public PaintStroke {
 public:
  SmudgeStrokeImpl(CQRXDoc& doc, StrokeView* view) : PaintStroke(doc, doc.app().paint, view) {}
  ~SmudgeStrokeImpl() override { End(); }

  bool Begin(ImagePoint press, bool shift) {
    const int size = state_.tip.size;
    try {
      carried_.assign(static_cast<std::size_t>(size) * size * 3, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (!Setup(true)) return false;
    channels_ = target_.bits == 24 ? 3 : 1;
    // Must follow Setup, which sets the spacing to a quarter of the tip. At 0 Walk lays a dab on
    // each point, so the colour is carried without gaps.
    set_spacing(0);
    // Pick up the pixels under the tip at the press.
    DibAccess buffer(*target_.buffer);
    // The same offset as in LayDab, so a cell here and the tip pixel at that place share one
    // index. Cells outside the clip or the buffer keep their 0.
    const int half = size / 2;
    for (int k = 0; k < size; ++k)
      for (int c = 0; c < size; ++c) {
        const int x = press.x - half + c, y = press.y - half + k;
        if (!Inside(x, y, buffer)) continue;
        const std::uint8_t* v =
            buffer.row(y - target_.origin.y) + (x - target_.origin.x) * channels_;
        for (int ch = 0; ch < channels_; ++ch)
          carried_[(k * size + c) * 3 + ch] = static_cast<std::uint32_t>(v[ch]) << 10;
      }
    Start(press, shift);
    return true;
  }

 private:
  // The same limits as LayDab's loop, for a point in image coordinates.
  bool Inside(int x, int y, DibAccess& buffer) const {
    const int bx = x - target_.origin.x, by = y - target_.origin.y;
    return x >= target_.clip.left && x < target_.clip.right && y >= target_.clip.top &&
           y < target_.clip.bottom && bx >= 0 && by >= 0 &&
           bx < static_cast<int>(buffer.width()) && by < static_cast<int>(buffer.height());
  }
  void BeforeDab(const DibRect& dab) override { dab_ = dab; }
  void PaintPixel(const DabPixel& p) override {
    // The paper texture plays no part in smudging.
    const std::uint64_t w = static_cast<std::uint64_t>(p.coverage);
    std::uint32_t* carried =
        &carried_[((p.y - dab_.top) * state_.tip.size + (p.x - dab_.left)) * 3];
    std::uint8_t* v = p.row + p.bx * channels_;
    for (int c = 0; c < channels_; ++c) {
      // The two weights add up to 128, so coverage must stay within 0-128. With pixel 100, carried
      // 200 and coverage 64, both become 150. Coverage 0 leaves the pixel alone and picks up its
      // colour; 128 lays down the carried colour unchanged.
      carried[c] = static_cast<std::uint32_t>(
          (static_cast<std::uint64_t>(v[c]) * (128 - w) * 1024 + w * carried[c]) >> 7);
      v[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>((carried[c] + 512) >> 10, 255));
    }
  }

  // Levels with 10 fraction bits (level 200 is 204800), so that small changes add up over many
  // dabs instead of being rounded away.
  std::vector<std::uint32_t> carried_;
  DibRect dab_;
  int channels_ = 1;
};

}  // namespace

const RetouchKernel& RetouchKernelFor(int mode) { return kKernels[std::clamp(mode, 0, 4)]; }

std::unique_ptr<PaintStroke> RetouchStroke(CQRXDoc& doc, ImagePoint press, bool shift, int mode,
                                           StrokeView* view) {
  if (RefuseOtherImages(doc)) return nullptr;
  auto stroke = std::make_unique<KernelStroke>(doc, view, std::clamp(mode, 0, 4));
  if (!stroke->Begin(press, shift)) return nullptr;
  return stroke;
}

std::unique_ptr<PaintStroke> SmudgeStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                          StrokeView* view) {
  if (RefuseOtherImages(doc)) return nullptr;
  auto stroke = std::make_unique<SmudgeStrokeImpl>(doc, view);
  if (!stroke->Begin(press, shift)) return nullptr;
  return stroke;
}

// A negative setting counts as 0. Smudging is chosen only here, since RetouchStroke itself holds
// larger modes to 4.
std::unique_ptr<PaintStroke> RetouchBrushStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                                StrokeView* view) {
  const int mode = doc.app().settings->GetInt("Brushes", "RetouchMode", 0);
  if (mode <= 4) return RetouchStroke(doc, press, shift, std::max(mode, 0), view);
  return SmudgeStroke(doc, press, shift, view);
}

}  // namespace imageeditor::paint
