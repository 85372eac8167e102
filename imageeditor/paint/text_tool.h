// The text tool: a text rendered into an 8-bit mask that becomes the
// document's selection (joined to it with Shift), optionally a floating
// selection filled with the foreground colour. Rendering goes through a
// rasteriser interface; everything after it is headless.
#pragma once

#include <string>

#include "imageeditor/dib.h"
#include "imageeditor/draw_text_settings.h"
#include "imageeditor/engine_status.h"

namespace imageeditor {
class CQRXDoc;
}

namespace imageeditor::paint {

// The font the text is drawn with: the settings' logical height, width
// height / 2, both four times larger for anti-aliasing.
struct TextFont {
  int height = 24;
  int width = 12;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  std::string face_name;
};

class TextRasteriser {
 public:
  virtual ~TextRasteriser() = default;
  // The text's box when drawn from (0, 0) with the alignment (0 left,
  // 1 centre, 2 right), and half the font's widest character; false when
  // nothing can be measured.
  virtual bool Measure(const TextFont& font, const std::string& text, int alignment, int* width,
                       int* height, int* overhang) = 0;
  // The text white on black in the box (0, 0, box width, box height) of a
  // surface of the given size, as an 8-bit grey mask; 101 when the surface
  // cannot be made.
  virtual Status Draw(const TextFont& font, const std::string& text, int alignment,
                      int box_width, int box_height, int surface_width, int surface_height,
                      HDIB* mask) = 0;
};

class TextToolHost {
 public:
  virtual ~TextToolHost() = default;
  // The text dialog filled with `settings`; false when cancelled.
  virtual bool AskText(DrawTextSettings* settings) = 0;
  virtual void ShowProgress(const std::string& text) {}
  virtual void SetProgress(int percent) {}
  virtual void ShowDocumentPanes() {}
};

// The click at (x, y) in image coordinates. 0 done; 100 cancelled, empty
// text or nothing measured; 101 no surface or no lit pixel; otherwise the
// failing step's status. The document changes only once the text mask is
// made.
Status AddTextSelection(CQRXDoc& doc, int x, int y, bool shift, TextToolHost& host,
                        TextRasteriser& rasteriser);

}  // namespace imageeditor::paint
