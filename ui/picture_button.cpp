/*
 * Paints a button face in two layers, the centred picture first and the frame last, so the frame
 * stays visible over a picture that fills or exceeds the button.
 */
#include "ui/picture_button.h"

#include "ui/controls.h"

namespace ui {

bool CPictureButton::LoadPicture(int id) {
  // The ui:: is needed: inside the class the plain name finds this member, not the registry
  // function.
  Picture loaded = ui::LoadPicture(id & 0xFFFF);
  if (loaded.empty()) return false;
  picture_ = std::move(loaded);
  return true;
}

void CPictureButton::DrawItem(Canvas& canvas, const Rect& item, bool selected) const {
  if (!picture_.empty()) {
    // Integer halves toward zero: a picture larger than the button is cut
    // at its edges.
    const int x = item.left + (item.width() - picture_.width()) / 2;
    const int y = item.top + (item.height() - picture_.height()) / 2;
    DrawPicture(canvas, picture_, x, y, 1, item);
  }
  if (selected || m_bDown) DrawHeldDownFrame(canvas, item);
  else DrawRaisedFrame(canvas, item);
}

void DrawHeldDownFrame(Canvas& canvas, const Rect& rect) {
  DrawEdge(canvas, rect, kBlack, kWhite, kGrey, kSilver);
}

void DrawRaisedFrame(Canvas& canvas, const Rect& rect) {
  DrawEdge(canvas, rect, kWhite, kBlack, kSilver, kGrey);
}

}  // namespace ui
