// What the thumbnail browser draws with besides its palette: the small font
// of the thumbnail labels, the cursor shown while entries are dragged, and
// volume labels from the system's storage information.
#pragma once

#include <QtGui/QCursor>
#include <QtGui/QFont>

#include "imageeditor/common/startup_colour_data.h"

namespace imageeditor {

// A font 12 pixels high with the weight, family and style of `screen_font`.
QFont CreateSmallFont(const QFont& screen_font);
// The character height of the small font minus 1, as the browser keeps it.
int SmallFontHeight(const QFont& small_font);
// Our own drag cursor: an arrow with a small stack of pictures.
QCursor BrowserDragCursor();
// Volume labels (GetVolumeLabelOfPath) come from QStorageInfo.
void InstallStorageLabelSource();

// What the main frame makes once when it is created and its browser windows
// draw with: the colour tables of "QCD.DAT" (800 is reported once when the
// file is missing or short), the small font and its height. Installing also
// installs the storage label source. The tables are freed at exit.
struct BrowserLook {
  StartupColourData colour_data;
  QFont small_font;
  int small_font_height = 0;
};
const BrowserLook& InstallBrowserLook(int screen_depth, const QFont& screen_font);
// The installed look; none before the frame installs it (tests, previews).
const BrowserLook* InstalledBrowserLook();

}  // namespace imageeditor
