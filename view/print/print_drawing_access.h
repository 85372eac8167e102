// The drawing's file settings (print range, paper-frame switch) and the
// repaint of its views, as the print-range commands and option commands
// reach them; the application implements it, tests fake it.
#pragma once

#include "fileio/native_drawing.h"

namespace document {
class COrvaneDoc;
}

namespace view::print {

class PrintDrawingAccess {
 public:
  virtual ~PrintDrawingAccess() = default;
  virtual fileio::DrawingSettings* SettingsOf(document::COrvaneDoc& doc) = 0;
  virtual void RedrawViews(document::COrvaneDoc& doc) = 0;
};

void SetPrintDrawingAccess(PrintDrawingAccess* access);
// The installed access; without one, settings kept here, one per drawing.
PrintDrawingAccess* GetPrintDrawingAccess();

}  // namespace view::print
