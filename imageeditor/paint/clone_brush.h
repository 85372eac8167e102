// The clone brush: strokes that copy pixels of a source image, the same or
// another open one, at an offset from the brush. 24-bit and 8-bit grey
// images only.
#pragma once

#include <memory>

#include "imageeditor/paint/stroke.h"

namespace imageeditor::paint {

// Records the clone source (right click, or left click with Shift) and
// beeps; message 1467 on an image of another kind, the old source kept.
bool PickCloneSource(CQRXDoc& doc, ImagePoint point, const void* view_token);

// A left click: refuses with message 1469 (no source), 1470 (the source is
// not 24-bit or grey), 1473 (the depths differ) or 1467 (the target is not
// 24-bit or grey), in that order; null then and for no tip. Aligned mode
// ("Brushes" "CloneMode" other than 1) keeps the first stroke's offset for
// the later ones; not aligned, every stroke starts at the picked point.
// `source_view` shows the cross-hair at the source position.
std::unique_ptr<PaintStroke> CloneBrushStroke(CQRXDoc& target, ImagePoint press, bool shift,
                                              StrokeView* target_view = nullptr,
                                              StrokeView* source_view = nullptr);

// "このﾂｰﾙは 24ﾋﾞｯﾄ画像もしくは 8ﾋﾞｯﾄ ｸﾞﾚｰｽｹｰﾙ画像で..." (1467).
extern const char* const kOnlyColourOrGreyMessage;
bool IsColourOrGrey(const CQRXDoc& doc);

}  // namespace imageeditor::paint
