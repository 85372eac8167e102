/*
 * Turns cursor positions into dabs and dabs into pixels. A stroke's Begin calls Setup, which picks
 * the buffer, clip, weight mask and undo, and then Start; from there MoveTo walks the line to the
 * new point, LayDab works out the coverage of each pixel under the tip, and the subclass's
 * PaintPixel changes it. Positions are in image coordinates throughout, and `target_.origin`
 * converts them to the buffer. End stores the last point in the shared paint state, where a later
 * shift stroke finds it, and reports the changed area.
 */
#include "imageeditor/paint/stroke.h"

#include <algorithm>
#include <cstdlib>

#include "imageeditor/colour_match.h"
#include "imageeditor/engine_status.h"
#include "imageeditor/qrx_doc.h"
#include "platform/user_services.h"

namespace imageeditor::paint {
namespace {

bool IsMaskOf(const HDIB& mask, std::uint32_t width, std::uint32_t height) {
  const DibLayout layout = LayoutOf(mask);
  return layout.valid && layout.bits == 8 && layout.width == width && layout.height == height;
}

// Only `a` is tested for being empty; `b` must be a real rectangle.
DibRect Unite(const DibRect& a, const DibRect& b) {
  if (IsEmptyRect(a)) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
std::uint32_t ColourValue(const RgbColour& c) {
  return c.red | c.green << 8 | static_cast<std::uint32_t>(c.blue) << 16;
}

// The palette index nearest to a colour on the buffer's table.
std::uint32_t NearestIndex(const HDIB& buffer, RgbColour colour) {
  return FindNearestPaletteIndex(buffer, colour.red, colour.green, colour.blue, false);
}

// Coverage after the paper texture: palette rules are blocked by a texel of
// 50 or less, blends are scaled by it.
inline int BlockedByTexture(const DabPixel& p) { return p.texel <= 50 ? 0 : p.coverage; }
// The division truncates: coverage 128 on a texel of 127 gives 63. Without a texture the texel is
// 255 and coverage stays as it is.
inline int ScaledByTexture(const DabPixel& p) { return p.coverage * p.texel / 255; }

}  // namespace

// Without a view the stroke's own silent one stands in, so `view_` is never null.
PaintStroke::PaintStroke(CQRXDoc& doc, PaintState& state, StrokeView* view)
    : doc_(doc), state_(state), view_(view ? view : &quiet_view_) {}

PaintStroke::~PaintStroke() {
  // A virtual call made from a base destructor no longer reaches the subclass, so a subclass that
  // needs its own hooks at the end must call End in its own destructor.
  if (!ended_) End();
}

// Fills `target_`, so it has to run before anything that reads the depth, clip or buffer.
// `take_undo` false leaves the undo buffer alone, for the eraser paints from it.
bool PaintStroke::Setup(bool take_undo) {
  if (!doc_.image || state_.tip_image.empty() || state_.tip.size < 1) return false;
  const DibLayout image = LayoutOf(doc_.image);
  if (!image.valid) return false;
  const DibRect whole{0, 0, static_cast<int>(image.width), static_cast<int>(image.height)};
  const DibRect& sel = doc_.selection_rect;
  if (IsEmptyRect(sel)) {
    target_.buffer = &doc_.image;
    target_.clip = whole;
    // A mask channel of another size or depth is ignored, and the stroke then paints at full
    // weight.
    if (IsMaskOf(doc_.mask_channel, image.width, image.height)) target_.weight = &doc_.mask_channel;
    if (take_undo) doc_.SaveUndo(false, nullptr, kUndoImage);
  } else {
    const bool floating = doc_.floating && doc_.floating_image;
    target_.buffer = floating ? &doc_.floating_image : &doc_.image;
    // A floating image has its own pixel grid: with the selection at (30, 40), image point (32,
    // 45) is buffer pixel (2, 5).
    if (floating) target_.origin = {sel.left, sel.top};
    // The selection may reach past the buffer; LayDab cuts the dab to both.
    target_.clip = sel;
    target_.weight_is_selection = true;
    if (IsMaskOf(doc_.selection_mask, sel.right - sel.left, sel.bottom - sel.top))
      target_.weight = &doc_.selection_mask;
    if (take_undo) {
      if (floating)
        doc_.SaveUndo(false, nullptr, kUndoFloating);
      else
        doc_.SaveUndo(false, &sel, kUndoImage);
    }
  }
  const DibLayout buffer = LayoutOf(*target_.buffer);
  if (!buffer.valid) return false;
  target_.bits = buffer.bits;
  target_.grey = buffer.bits == 8 && doc_.grey;
  // Grey images are 8 bits deep too, but their bytes can be blended as levels, while palette
  // indices can only be replaced.
  target_.palette = buffer.bits <= 8 && !target_.grey;

  const DibLayout texture = LayoutOf(doc_.app().paper_texture);
  if (texture.valid && texture.bits == 8) {
    texture_ = doc_.app().paper_texture.data() + texture.pixel_offset;
    texture_width_ = texture.width;
    texture_height_ = texture.height;
    texture_stride_ = texture.stride;
  }
  doc_.SetModifiedFlag(true);
  // A 20-pixel tip gets a dab every 5 pixels; below 4 pixels the spacing is 0 and each point gets
  // one.
  spacing_ = state_.tip.size / 4;
  return true;
}

// Needs Setup first, as the index is looked up in the target buffer's colour table.
void PaintStroke::ChooseColour(const RgbColour& colour) {
  colour_ = colour;
  if (target_.palette) colour_index_ = NearestIndex(*target_.buffer, colour);
}

void PaintStroke::Start(ImagePoint press, bool shift) {
  ended_ = false;
  // With shift the stroke starts where the last one ended, so the first MoveTo draws a straight
  // line from there to the press.
  segment_start_ = shift && state_.last_point_set ? state_.last_point : press;
  MoveTo(press);
  if (sprays_) MoveTo(press);
}

void PaintStroke::MoveTo(ImagePoint cursor) {
  if (ended_) return;
  view_->ShowPosition(cursor);
  // `forced_` is set by Tick for one call. A real move restarts the count of resting ticks; a
  // forced one must not, or the spray would pause after each dab.
  if (!forced_) rest_ticks_ = 0;
  Walk(segment_start_, cursor, forced_);
  AfterMove(cursor);
  segment_start_ = cursor;
  forced_ = false;
}

// Sprays while the cursor rests on the last point. The first two ticks only count; the third and
// each later one force a dab there, regardless of the spacing. A tick at another position starts
// the count again.
void PaintStroke::Tick(ImagePoint cursor) {
  if (ended_ || !sprays_) return;
  if (cursor != segment_start_) {
    rest_ticks_ = 0;
    return;
  }
  if (++rest_ticks_ < 3) return;
  rest_ticks_ = 3;
  forced_ = true;
  MoveTo(cursor);
}

// May be called more than once; later calls do nothing. `update_` by now covers the rectangles of
// all dabs.
void PaintStroke::End() {
  if (ended_) return;
  BeforeEnd();
  ended_ = true;
  state_.last_point = segment_start_;
  state_.last_point_set = true;
  doc_.host().UpdateAllViews(&update_);
}

// Steps along the line one pixel at a time on its longer axis, moving the other axis when the
// error `e` reaches 0. From (0, 0) to (4, 2) it visits (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
// When both ends are equal, that one point is visited.
void PaintStroke::Walk(ImagePoint from, ImagePoint to, bool every_point) {
  auto visit = [&](ImagePoint p) {
    // The distance is the sum of both axes, so a diagonal step counts 2. `last_dab_` outlives the
    // call, which keeps the spacing even over many short moves.
    if (every_point || std::abs(p.x - last_dab_.x) + std::abs(p.y - last_dab_.y) >= spacing_) {
      LayDab(p);
      last_dab_ = p;
    }
  };
  const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
  const int sx = to.x >= from.x ? 1 : -1, sy = to.y >= from.y ? 1 : -1;
  const bool x_major = dx > dy;
  const int major = x_major ? dx : dy, minor = x_major ? dy : dx;
  int e = 2 * minor - major;
  ImagePoint p = from;
  visit(p);
  for (int i = 0; i < major; ++i) {
    if (e >= 0) {
      (x_major ? p.y : p.x) += x_major ? sy : sx;
      e -= 2 * major;
    }
    (x_major ? p.x : p.y) += x_major ? sx : sy;
    e += 2 * minor;
    visit(p);
  }
}

void PaintStroke::LayDab(ImagePoint at) {
  const int size = state_.tip.size, half = size / 2;
  // The tips lie one after another, size x size bytes each, and are used in turn from dab to dab.
  const std::uint8_t* tip =
      state_.tip_image.data() + static_cast<std::size_t>(tip_number_) * size * size;
  tip_number_ = (tip_number_ + 1) % std::max(1, state_.tip.tip_count);
  // Right and bottom are exclusive: a 5-pixel tip at x 10 covers 8 to 12, a 4-pixel one 8 to 11.
  const DibRect rect{at.x - half, at.y - half, at.x - half + size, at.y - half + size};
  update_ = Unite(update_, rect);
  view_->InvalidateImageRect(rect);
  // Called before any pixel of the dab changes, which lets a subclass read the untouched square.
  BeforeDab(rect);

  DibAccess buffer(*target_.buffer);
  const DibLayout weight = target_.weight ? LayoutOf(*target_.weight) : DibLayout{};
  // Cut to the tip, the clip and the buffer at once, so PaintPixel gets only pixels that exist in
  // the buffer.
  const int left = std::max({rect.left, target_.clip.left, target_.origin.x});
  const int right = std::min({rect.right, target_.clip.right,
                              target_.origin.x + static_cast<int>(buffer.width())});
  const int top = std::max({rect.top, target_.clip.top, target_.origin.y});
  const int bottom = std::min({rect.bottom, target_.clip.bottom,
                               target_.origin.y + static_cast<int>(buffer.height())});
  DabPixel pixel;
  for (int y = top; y < bottom; ++y) {
    pixel.row = buffer.row(y - target_.origin.y);
    pixel.y = y;
    const std::uint8_t* weight_row = nullptr;
    if (weight.valid) {
      // A selection mask starts at the selection's corner, a mask channel at the image's. Rows are
      // stored bottom-up: in a mask 10 high, row 0 is the tenth stored.
      const int wy = target_.weight_is_selection ? y - target_.clip.top : y;
      if (wy >= 0 && wy < static_cast<int>(weight.height))
        weight_row = target_.weight->data() + weight.pixel_offset +
                     (weight.height - 1 - wy) * weight.stride;
    }
    // The texture is tied to image coordinates and not to the dab, so overlapping dabs meet the
    // same grain. On a texture 64 wide, x 70 reads column 6.
    const std::uint8_t* texture_row =
        texture_ ? texture_ + (y % texture_height_) * texture_stride_ : nullptr;
    const std::uint8_t* tip_row = tip + (y - rect.top) * size;
    for (int x = left; x < right; ++x) {
      pixel.x = x;
      pixel.bx = x - target_.origin.x;
      pixel.tip = tip_row[x - rect.left];
      int w = pixel.tip;
      if (weight.valid) {
        const int wx = target_.weight_is_selection ? x - target_.clip.left : x;
        // A pixel the mask does not reach has weight 0 and stays unpainted.
        const int m =
            weight_row && wx >= 0 && wx < static_cast<int>(weight.width) ? weight_row[wx] : 0;
        // Mask 128 with tip 100 gives 50. `pixel.tip` keeps the unweighted byte, which the spray's
        // random test uses.
        w = m * w / 255;
      }
      pixel.coverage = w;
      pixel.texel = texture_row ? texture_row[x % texture_width_] : 255;
      PaintPixel(pixel);
    }
  }
}

namespace {

// The paintbrush, and the airbrush, which on palette buffers sprays: a
// pixel takes the colour where a random draw falls below the tip byte.
class ColourStroke : public PaintStroke {
 public:
  ColourStroke(CQRXDoc& doc, StrokeView* view, bool spray)
      : PaintStroke(doc, doc.app().paint, view) {
    sprays_ = spray;
  }
  bool Begin(ImagePoint press, bool shift, bool primary) {
    if (!Setup(true)) return false;
    const DrawColours& colours = doc_.app().colours;
    ChooseColour(primary ? colours.foreground : colours.background);
    Start(press, shift);
    return true;
  }

 private:
  void PaintPixel(const DabPixel& p) override {
    if (target_.palette) {
      bool hit = true;
      // A tip byte of 64 lets about one draw in four through, so the colour builds up as scattered
      // dots.
      if (sprays_) hit = (state_.random.Next() & 255) < p.tip;
      const int w = BlockedByTexture(p);
      if (sprays_ ? hit && w != 0 : w > 63) SetRowIndex(p.row, p.bx, target_.bits, colour_index_);
      return;
    }
    const int w = ScaledByTexture(p);
    if (target_.grey) {
      // A grey pixel has one level, and the colour's red byte supplies it.
      p.row[p.bx] = Blend(p.row[p.bx], colour_.red, w);
      return;
    }
    // 24-bit pixels are stored blue, green, red.
    std::uint8_t* px = p.row + 3 * p.bx;
    px[0] = Blend(px[0], colour_.blue, w);
    px[1] = Blend(px[1], colour_.green, w);
    px[2] = Blend(px[2], colour_.red, w);
  }
};

// Paints the undo snapshot back.
class EraserStrokeImpl : public PaintStroke {
 public:
  EraserStrokeImpl(CQRXDoc& doc, StrokeView* view) : PaintStroke(doc, doc.app().paint, view) {}
  bool Begin(ImagePoint press, bool shift) {
    const UndoSnapshot& undo = doc_.undo();
    auto refuse = [](const char* text) {
      platform::UserServices().MessageBox(text, "", platform::kMbOk);
      return false;
    };
    if (!undo.valid)
      return refuse("元に戻す対象がありません。 消しｺﾞﾑ ﾂｰﾙを使用することはできません。");
    if (undo.bits != doc_.bits)
      return refuse(
          "現在の画像にはｱﾝﾄﾞｩ ﾊﾞｯﾌｧと異なるﾋﾟｸｾﾙ情報があります。\n消しｺﾞﾑ ﾂｰﾙを使用することはできません。");
    if (undo.width != doc_.width || undo.height != doc_.height)
      return refuse(
          "現在の画像のｻｲｽﾞがｱﾝﾄﾞｩ ﾊﾞｯﾌｧと異なります。\n消しｺﾞﾑ ﾂｰﾙを使用することはできません。");
    // The same test as in Setup, so that the snapshot is of the buffer the stroke will paint on.
    const bool floating = !IsEmptyRect(doc_.selection_rect) && doc_.floating && doc_.floating_image;
    const Status status = doc_.GetUndoImage(&snapshot_, floating ? kUndoFloating : kUndoImage, nullptr);
    if (Failed(status)) {
      ReportError(status);
      return false;
    }
    if (!Setup(false)) return false;
    snapshot_layout_ = LayoutOf(snapshot_);
    if (!snapshot_layout_.valid || snapshot_layout_.bits != target_.bits) return false;
    Start(press, shift);
    return true;
  }

 private:
  void PaintPixel(const DabPixel& p) override {
    // The snapshot can be smaller than the buffer; pixels beyond it are left as they are.
    if (p.bx >= static_cast<int>(snapshot_layout_.width)) return;
    const int by = p.y - target_.origin.y;
    if (by >= static_cast<int>(snapshot_layout_.height)) return;
    const std::uint8_t* s = snapshot_.data() + snapshot_layout_.pixel_offset +
                            (snapshot_layout_.height - 1 - by) * snapshot_layout_.stride;
    if (target_.palette) {
      if (BlockedByTexture(p) > 63)
        SetRowIndex(p.row, p.bx, target_.bits, RowIndex(s, p.bx, target_.bits));
      return;
    }
    const int w = ScaledByTexture(p);
    if (target_.grey) {
      p.row[p.bx] = Blend(p.row[p.bx], s[p.bx], w);
      return;
    }
    for (int c = 0; c < 3; ++c) p.row[3 * p.bx + c] = Blend(p.row[3 * p.bx + c], s[3 * p.bx + c], w);
  }

  HDIB snapshot_;
  DibLayout snapshot_layout_;
};

// Replaces colours matching one drawing colour by the other.
class ReplacerStroke : public PaintStroke {
 public:
  ReplacerStroke(CQRXDoc& doc, StrokeView* view) : PaintStroke(doc, doc.app().paint, view) {}
  bool Begin(ImagePoint press, bool shift, bool primary) {
    if (!Setup(true)) return false;
    const DrawColours& colours = doc_.app().colours;
    const RgbColour replacement = primary ? colours.foreground : colours.background;
    // The primary button paints the foreground over the background colour, the other button the
    // reverse.
    match_ = primary ? colours.background : colours.foreground;
    const platform::Profile& settings = *doc_.app().settings;
    tolerance_ = std::clamp(settings.GetInt("Brushes", "ReplacerTolerance", 20), 0, 200);
    mode_ = std::clamp(settings.GetInt("Brushes", "ReplacerMatch", 0), 0, 2);
    colour_ = replacement;
    // Grey buffers need the index as well, and ChooseColour looks it up only for palette buffers,
    // so it is done here for all depths up to 8 bits.
    if (target_.bits <= 8) {
      colour_index_ = NearestIndex(*target_.buffer, replacement);
      const std::uint32_t match_index = NearestIndex(*target_.buffer, match_);
      DibAccess buffer(*target_.buffer);
      const std::uint8_t* entry = buffer.table() + 4 * match_index;
      // Table entries are stored blue, green, red. The comparison uses the palette's nearest
      // entry, not the drawing colour itself: bytes 10, 20, 30 become 30 | 20 << 8 | 10 << 16.
      match_entry_ = entry[2] | entry[1] << 8 | static_cast<std::uint32_t>(entry[0]) << 16;
      // Points into the buffer, which therefore must not be reallocated while the stroke runs.
      table_ = buffer.table();
    }
    Start(press, shift);
    return true;
  }

 private:
  void PaintPixel(const DabPixel& p) override {
    // Matching pixels are replaced whole and not blended, so coverage only decides between yes and
    // no, from 64 up.
    if (BlockedByTexture(p) <= 63) return;
    if (target_.bits <= 8) {
      // At 1 bit there is no colour test: each pixel with enough coverage takes the new index.
      if (target_.bits != 1 &&
          IsPaletteEntryOutsideTolerance(static_cast<int>(RowIndex(p.row, p.bx, target_.bits)),
                                         match_entry_, tolerance_, table_, mode_))
        return;
      SetRowIndex(p.row, p.bx, target_.bits, colour_index_);
      return;
    }
    std::uint8_t* px = p.row + 3 * p.bx;
    const std::uint32_t pixel = px[2] | px[1] << 8 | static_cast<std::uint32_t>(px[0]) << 16;
    if (IsColorOutsideTolerance(pixel, ColourValue(match_), tolerance_, mode_)) return;
    px[0] = colour_.blue;
    px[1] = colour_.green;
    px[2] = colour_.red;
  }

  RgbColour match_;
  std::uint32_t match_entry_ = 0;
  const std::uint8_t* table_ = nullptr;
  int tolerance_ = 20, mode_ = 0;
};

}  // namespace

std::unique_ptr<PaintStroke> PaintbrushStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                              bool primary, StrokeView* view) {
  auto stroke = std::make_unique<ColourStroke>(doc, view, false);
  if (!stroke->Begin(press, shift, primary)) return nullptr;
  return stroke;
}

std::unique_ptr<PaintStroke> AirbrushStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                            bool primary, StrokeView* view) {
  // The last argument makes sprays() true, on which PaintStrokeDriver starts its timer.
  auto stroke = std::make_unique<ColourStroke>(doc, view, true);
  if (!stroke->Begin(press, shift, primary)) return nullptr;
  return stroke;
}

std::unique_ptr<PaintStroke> EraserStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                          StrokeView* view) {
  auto stroke = std::make_unique<EraserStrokeImpl>(doc, view);
  if (!stroke->Begin(press, shift)) return nullptr;
  return stroke;
}

std::unique_ptr<PaintStroke> ColorReplacerStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                                 bool primary, StrokeView* view) {
  auto stroke = std::make_unique<ReplacerStroke>(doc, view);
  if (!stroke->Begin(press, shift, primary)) return nullptr;
  return stroke;
}

}  // namespace imageeditor::paint
