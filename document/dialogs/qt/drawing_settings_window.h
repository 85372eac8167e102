// The Qt side of the drawing settings sheet: its pages in a tab widget, and
// the property list that selects several rows.
#pragma once

namespace document {

void InstallQtDrawingSettings();

}  // namespace document
