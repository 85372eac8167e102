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
// A two-pixel sunken border along the inside edges of the rectangle of
// `width` x `height` at (left, top), in the system's 3-D colours.
void DrawSunkenBorder(QPainter& painter, int width, int height, int left = 0, int top = 0);
// The two axes of a curve window in black: the distance axis along the
// plot's bottom across `axis` with its arrow head and a tick at the plot's
// right, the value axis along the plot's left with its arrow head and a
// tick at the plot's top.
void DrawCurveAxes(QPainter& painter, const ui::Rect& axis, const ui::Rect& plot);
// The cursor over a handle that can be dragged: a four-way arrow.
const QCursor& HandleCursor();

}  // namespace render::preview
