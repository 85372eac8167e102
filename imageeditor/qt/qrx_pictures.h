// The pictures of the image editor's buttons: the sixteen tools of the tool
// palette (10001-10017) and the commands of the standard tool bar and its
// customise list. Everything is drawn by code, so no image file has to ship
// with the program.
#pragma once

#include <QtGui/QIcon>

namespace imageeditor {

// The picture of a tool or a command at 16 x 16 pixels (a larger size is
// drawn to scale); null for an id without one.
QIcon ButtonPicture(int id, int size = 16);

}  // namespace imageeditor
