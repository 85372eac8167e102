// The small pictures of the eight box figures on the figure buttons of the
// box dialogs, drawn by code and found by their bitmap ids.
#pragma once

#include "ui/picture.h"

namespace commands::draw {

// Bitmap ids of figures 0 to 7.
inline constexpr int kBoxFigureBitmaps[8] = {445, 446, 447, 448, 449, 450, 451, 452};

// The picture of a figure (0 plain rectangle, 1 both diagonals, 2 the
// rising diagonal, 3 the falling one, 4 the circumscribed circle, 5 both
// diagonals and the circle, 6 lines from the left side's middle to the
// right corners, 7 from the right side's middle to the left corners); a
// figure outside 0-7 shows the plain rectangle.
ui::Picture BoxFigurePicture(int figure);

// Registers the eight pictures under their bitmap ids (again is harmless).
void RegisterBoxFigurePictures();

}  // namespace commands::draw
