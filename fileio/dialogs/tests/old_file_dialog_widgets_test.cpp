/*
 * Builds both read dialogs as widgets and compares swatches, rows and title with the dialog model.
 * The swatches come from the registered factory, so registration must come before the first widget
 * is built.
 */
#include "fileio/dialogs/qt/old_file_dialog_widgets.h"

#include <gtest/gtest.h>

#include <vector>

#include "fileio/dialogs/old_file_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace fileio {
namespace {

// The read dialogs build on screen with a swatch of each file colour and
// every font row's combo and toggles.
TEST(OldFileDialogWidgets, ReadDialogsShowTheirColoursAndRows) {
  RegisterOldFileDialogWidgets();
  const std::vector<ui::FontEntry> fonts = {{"Sans", ui::kTrueTypeFont}};
  for (bool mpw : {false, true}) {
    OldReadDialogValues values;
    values.file_name = mpw ? "a.mpw" : "a.mpp";
    COldReadDlg dialog(mpw, values, &fonts);
    dialog.Open();
    ui::DialogWidget widget(dialog);
    // MPP files have seven colours and MPW files nine, with two font rows to a colour: 14 rows and
    // 18.
    const int colors = mpw ? 9 : 7;
    for (int c = 1; c <= colors; ++c) {
      auto* swatch = qobject_cast<ui::ColorSwatch*>(
          widget.ControlWidget(old_read_control::kSwatchFirst + c - 1));
      // The cast also gives null when the control exists but is not a swatch.
      ASSERT_NE(swatch, nullptr) << c;
      EXPECT_EQ(swatch->color_a, OldFileColor(c));
    }
    for (int r = 0; r < 2 * colors; ++r) {
      EXPECT_NE(widget.ControlWidget(old_read_control::kFontComboFirst + r), nullptr) << r;
      EXPECT_NE(widget.ControlWidget(old_read_control::kWidth0First + r), nullptr) << r;
    }
    EXPECT_EQ(widget.windowTitle().toStdString(), dialog.caption());
    widget.Detach();
  }
  EXPECT_EQ(OldFileColor(8), ui::MakeRgb(166, 202, 240));
  // Colour 10 lies past the nine file colours and gives black.
  EXPECT_EQ(OldFileColor(10), ui::MakeRgb(0, 0, 0));
}

}  // namespace
}  // namespace fileio
