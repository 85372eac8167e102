// The push button that shows a picture in a two-pixel 3D frame: raised, or
// held down while it is pressed or while its owner marks it as the chosen
// one (m_bDown). Rows of them are the shape choosers of option dialogs.
// Its face is drawn on a Canvas, so the recipe is checked without a window;
// the Qt widget (ui/qt/picture_button_widget.h) paints the same.
#pragma once

#include "ui/canvas.h"
#include "ui/picture.h"

namespace ui {

class CPictureButton {
 public:
  // Loads the picture of a bitmap id (its low 16 bits); when there is none
  // nothing changes. True when a picture was loaded.
  bool LoadPicture(int id);
  const Picture& picture() const { return picture_; }

  // Non-zero: drawn held down whatever its pressed state.
  int m_bDown = 0;

  // The face in `item`: the picture centred unscaled (cut at the edges),
  // then the held-down frame when `selected` (pressed) or m_bDown, else the
  // raised one. The frame covers the picture's outer two pixels.
  void DrawItem(Canvas& canvas, const Rect& item, bool selected) const;

 private:
  Picture picture_;
};

// The two 3D frames of picture buttons: held down, black top and left and
// white bottom and right, then dark grey and light grey one pixel inside;
// raised, the mirror.
void DrawHeldDownFrame(Canvas& canvas, const Rect& rect);
void DrawRaisedFrame(Canvas& canvas, const Rect& rect);

}  // namespace ui
