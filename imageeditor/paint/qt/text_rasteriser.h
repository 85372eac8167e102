// The text tool's rendering with QPainter into an 8-bit grey QImage, and
// its host that asks with the text dialog.
#pragma once

#include "imageeditor/paint/text_tool.h"

class QWidget;

namespace platform {
class Profile;
}

namespace imageeditor::paint {

// Faces are looked up with platform::FontFamilyFor; glyphs are drawn
// without smoothing (the tool smooths by drawing four times larger).
class QtTextRasteriser : public TextRasteriser {
 public:
  bool Measure(const TextFont& font, const std::string& text, int alignment, int* width,
               int* height, int* overhang) override;
  Status Draw(const TextFont& font, const std::string& text, int alignment, int box_width,
              int box_height, int surface_width, int surface_height, HDIB* mask) override;
};

class QtTextToolHost : public TextToolHost {
 public:
  QtTextToolHost(QWidget* parent, platform::Profile& profile) : parent_(parent), profile_(profile) {}
  bool AskText(DrawTextSettings* settings) override;

 private:
  QWidget* parent_;
  platform::Profile& profile_;
};

}  // namespace imageeditor::paint
