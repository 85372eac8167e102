/*
 * Paints by copying pixels from a source image at a fixed offset. PickCloneSource records document
 * and point in the application's paint state; CloneBrushStroke later checks that source against
 * the target and creates a CloneStroke. Its Begin settles the offset, and PaintPixel subtracts
 * that offset from every target position to find the source pixel.
 */
#include "imageeditor/paint/clone_brush.h"

#include <algorithm>

#include "imageeditor/qrx_doc.h"
#include "platform/user_services.h"

namespace imageeditor::paint {

const char* const kOnlyColourOrGreyMessage =
    "このﾂｰﾙは 24ﾋﾞｯﾄ画像もしくは 8ﾋﾞｯﾄ ｸﾞﾚｰｽｹｰﾙ画像でのみ使用することができます。";

namespace {

// Returns false so that a caller can pass the refusal straight on.
bool Refuse(const char* text) {
  platform::UserServices().MessageBox(text, "", platform::kMbOk);
  return false;
}

class CloneStroke : public PaintStroke {
 public:
  CloneStroke(CQRXDoc& target, StrokeView* view, StrokeView* source_view)
      : PaintStroke(target, target.app().paint, view), source_view_(source_view) {}
  // Called here, not left to the base destructor, because virtual calls made by End can still
  // reach this class's overrides now.
  ~CloneStroke() override { End(); }

  bool Begin(ImagePoint press, bool shift) {
    CQRXDoc& source = *state_.clone_document;
    if (!Setup(true)) return false;
    source_ = DibAccess(source.image);
    if (!source_.valid()) return false;
    const int mode = doc_.app().settings->GetInt("Brushes", "CloneMode", 0);
    // Both early returns come before this, so a failed start leaves the picked point and its flag
    // for the next try.
    const ImagePoint picked = state_.clone_point;
    if (mode == 1) {
      offset_ = {press.x - picked.x, press.y - picked.y};
    } else if (state_.clone_source_set) {
      // The first aligned stroke turns clone_point from a position into an offset, and the cleared
      // flag tells later strokes so. Picked at (30, 40) and pressed at (100, 50), the offset is
      // (70, 10); a later press at (200, 200) reads from (130, 190).
      state_.clone_source_set = false;
      offset_ = {press.x - picked.x, press.y - picked.y};
      state_.clone_point = offset_;
    } else {
      offset_ = picked;
    }
    Start(press, shift);
    return true;
  }

 private:
  void PaintPixel(const DabPixel& p) override {
    const int sx = p.x - offset_.x, sy = p.y - offset_.y;
    // Where the offset leads outside the source, the target pixel stays as it is.
    if (sx < 0 || sy < 0 || sx >= static_cast<int>(source_.width()) ||
        sy >= static_cast<int>(source_.height()))
      return;
    // The texel scales the coverage: 128 with texel 255 stays 128, with texel 128 it becomes 64.
    const int w = p.coverage * p.texel / 255;
    const std::uint8_t* s = source_.row(sy);
    // The target's depth also decides how the source row is read, which relies on CloneBrushStroke
    // having refused differing depths.
    if (target_.bits == 8) {
      p.row[p.bx] = Blend(p.row[p.bx], s[sx], w);
      return;
    }
    for (int c = 0; c < 3; ++c) p.row[3 * p.bx + c] = Blend(p.row[3 * p.bx + c], s[3 * sx + c], w);
  }
  void AfterMove(ImagePoint cursor) override {
    if (!source_view_) return;
    const ImagePoint marker{cursor.x - offset_.x, cursor.y - offset_.y};
    source_view_->SetCloneMarker(&marker);
    marker_shown_ = true;
  }
  void BeforeEnd() override {
    if (source_view_ && marker_shown_) source_view_->SetCloneMarker(nullptr);
    marker_shown_ = false;
  }

  StrokeView* source_view_;
  // Must be declared before source_, which is initialised from it and refers to no real image
  // until Begin.
  HDIB empty_;
  DibAccess source_{empty_};
  ImagePoint offset_;
  bool marker_shown_ = false;
};

}  // namespace

bool IsColourOrGrey(const CQRXDoc& doc) { return doc.bits == 24 || (doc.bits == 8 && doc.grey); }

bool PickCloneSource(CQRXDoc& doc, ImagePoint point, const void* view_token) {
  if (!IsColourOrGrey(doc)) return Refuse(kOnlyColourOrGreyMessage);
  PaintState& state = doc.app().paint;
  // A plain pointer without ownership: the document has to outlive its use as the source.
  state.clone_document = &doc;
  state.clone_view = view_token;
  state.clone_point = point;
  state.clone_source_set = true;
  platform::UserServices().Beep(0);
  return true;
}

std::unique_ptr<PaintStroke> CloneBrushStroke(CQRXDoc& target, ImagePoint press, bool shift,
                                              StrokeView* target_view, StrokeView* source_view) {
  const PaintState& state = target.app().paint;
  if (!state.clone_document) {
    Refuse(
        "ｸﾛｰﾝ ﾌﾞﾗｼを使用する前にｸﾛｰﾝ元を右ｸﾘｯｸもしくは [Shift] "
        "を押しながらｸﾘｯｸして指定する必要があります。");
    return nullptr;
  }
  const CQRXDoc& source = *state.clone_document;
  if (!IsColourOrGrey(source)) {
    Refuse(
        "ｸﾛｰﾝ元は 24ﾋﾞｯﾄ画像もしくは 8ﾋﾞｯﾄ ｸﾞﾚｰｽｹｰﾙ画像である必要があります。 "
        "新しいｸﾛｰﾝ元を選択して下さい。");
    return nullptr;
  }
  if (source.bits != target.bits) {
    Refuse("ｸﾛｰﾝ元とｸﾛｰﾝ先の画像のﾀｲﾌﾟが異なります。 新しいｸﾛｰﾝ元を選択してください。");
    return nullptr;
  }
  // With an accepted source and equal depths, only an 8-bit target that is not grey can still fail
  // here.
  if (!IsColourOrGrey(target)) {
    Refuse(kOnlyColourOrGreyMessage);
    return nullptr;
  }
  auto stroke = std::make_unique<CloneStroke>(target, target_view, source_view);
  if (!stroke->Begin(press, shift)) return nullptr;
  return stroke;
}

}  // namespace imageeditor::paint
