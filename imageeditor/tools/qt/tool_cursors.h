// The cursors of the tools over an image: pictures of our own with their
// hot spots (the zoom lens, the picker's tip, the bucket's pour, a cross
// hair with the tool's mark for the others), and the system's shapes for
// moving, typing, panning, waiting and no tool.
#pragma once

#include <QtGui/QCursor>

namespace imageeditor {

// The cursor of an id of ToolCursorFor (a tool id, 104 or 105, or one of
// the kCursor values).
QCursor ToolCursor(int id);

}  // namespace imageeditor
