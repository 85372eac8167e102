// What the preview widgets share on Qt: the shaded pixel buffer copied into
// a QImage once, the sunken frame of the small windows, and the cursor shown
// over a draggable handle (the program's cursor 106, drawn here).
#pragma once

#include <QtGui/QCursor>
#include <QtGui/QImage>

#include "ui/picture.h"

class QPainter;

namespace render::preview {

// The pixel buffer as an RGB32 image, row by row.
QImage PictureToImage(const ui::Picture& picture);
// A one-pixel sunken border along the edges of (0, 0, w, h), in the
// system's 3-D colours.
void DrawSunkenBorder(QPainter& painter, int width, int height);
// The cursor over a handle that can be dragged: a four-way arrow.
const QCursor& HandleCursor();

}  // namespace render::preview
