// What the thumbnail browser draws with besides its palette: the small font
// of the thumbnail labels, the cursor shown while entries are dragged, and
// volume labels from the system's storage information.
#pragma once

#include <QtGui/QCursor>
#include <QtGui/QFont>

namespace imageeditor {

// A font 12 pixels high with the weight, family and style of `screen_font`.
QFont CreateSmallFont(const QFont& screen_font);
// The character height of the small font minus 1, as the browser keeps it.
int SmallFontHeight(const QFont& small_font);
// Our own drag cursor: an arrow with a small stack of pictures.
QCursor BrowserDragCursor();
// Volume labels (GetVolumeLabelOfPath) come from QStorageInfo.
void InstallStorageLabelSource();

}  // namespace imageeditor
