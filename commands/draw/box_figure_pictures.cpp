#include "commands/draw/box_figure_pictures.h"

namespace commands::draw {

namespace {

// A 32 x 24 picture on the button face; the rectangle's corners and the
// centre of its circle.
constexpr int kWidth = 32, kHeight = 24;
constexpr int kLeft = 7, kRight = 25, kTop = 7, kBottom = 17;
constexpr int kCentreX = 16, kCentreY = 12, kRadius = 10;

}  // namespace

ui::Picture BoxFigurePicture(int figure) {
  if (figure < 0 || figure > 7) figure = 0;
  ui::Picture p(kWidth, kHeight, ui::kSilver);
  const ui::Rgb ink = ui::kBlack;
  if (figure == 4 || figure == 5) p.Circle(kCentreX, kCentreY, kRadius, ui::kGrey);
  p.Frame(kLeft, kTop, kRight, kBottom, ink);
  // Rising: lower left to upper right; falling: upper left to lower right.
  if (figure == 1 || figure == 2 || figure == 5) p.Line(kLeft, kBottom, kRight, kTop, ink);
  if (figure == 1 || figure == 3 || figure == 5) p.Line(kLeft, kTop, kRight, kBottom, ink);
  const int middle = (kTop + kBottom) / 2;
  if (figure == 6) {
    p.Line(kLeft, middle, kRight, kTop, ink);
    p.Line(kLeft, middle, kRight, kBottom, ink);
  }
  if (figure == 7) {
    p.Line(kRight, middle, kLeft, kTop, ink);
    p.Line(kRight, middle, kLeft, kBottom, ink);
  }
  return p;
}

void RegisterBoxFigurePictures() {
  for (int figure = 0; figure < 8; ++figure)
    ui::RegisterPicture(kBoxFigureBitmaps[figure], [figure] { return BoxFigurePicture(figure); });
}

}  // namespace commands::draw
