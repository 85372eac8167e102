// The colour bar: a dock widget showing the foreground and background
// colours as overlapping swatches with a swap corner, a spectrum to pick
// from (left button foreground, right button background) and a panel with
// the colour under the cursor, over the bar or over an image.
#pragma once

#include <functional>
#include <optional>

#include <QtWidgets/QDockWidget>

#include "imageeditor/tools/colour_bar_model.h"

namespace platform {
class Profile;
}

namespace imageeditor {

class CQRXDoc;

// The system's colour dialog (non-native) with the 16 custom colours kept
// in the settings, stored back after OK; none when cancelled.
std::optional<RgbColour> ChooseColourWithCustomColours(platform::Profile& settings,
                                                       RgbColour initial);
struct QrxAppState;

class CColorPaletteBar : public QDockWidget {
  Q_OBJECT

 public:
  explicit CColorPaletteBar(QrxAppState& app, QWidget* parent = nullptr);

  // The panel shows a colour (and palette index, -1 none) or is cleared.
  void ShowColorUnderCursor(bool show, RgbColour colour, int index);
  // The colours changed elsewhere: the swatches are drawn again.
  void InvalidateColorSwatches();

  QWidget* surface() const { return surface_; }
  const ColourBarLayout& layout_rects() const { return layout_; }
  const ShownColour& shown() const { return shown_; }

  // The document of the active image view, none without one.
  std::function<CQRXDoc*()> active_document;
  // The colour dialog: none when cancelled. The default is the system's
  // colour dialog with the 16 custom colours kept in the settings.
  std::function<std::optional<RgbColour>(RgbColour initial)> choose_colour;
  // The palette editor on a document with a colour table, at the entry
  // nearest to the colour: the chosen entry's colour after OK, none after
  // Cancel. Without one the colour dialog is used.
  std::function<std::optional<RgbColour>(CQRXDoc& doc, int index)> edit_palette;

 signals:
  // The foreground or background colour changed here.
  void coloursChanged();

 private:
  friend class ColourBarSurface;
  void Press(Qt::MouseButton button, QPoint at);
  void Move(Qt::MouseButtons buttons, QPoint at);
  void EditColour(bool foreground);
  void Changed();

  QrxAppState& app_;
  QWidget* surface_;
  ColourBarLayout layout_;
  HDIB spectrum_;
  ShownColour shown_;
};

}  // namespace imageeditor
