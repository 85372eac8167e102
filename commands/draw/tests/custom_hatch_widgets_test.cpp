/*
 * Shows the two custom hatch dialogs as real Qt widgets and judges their pattern previews by the
 * pixels they render. Each test writes small pattern drawings into a temporary program folder,
 * opens a dialog model, wraps it in a ui::DialogWidget and casts the preview control to
 * PatternPreviewWidget. Input goes in through the model, and the result is read back as control
 * texts, widget visibility and rendered images. The fixture prepares the folder, pens and widget
 * classes before a dialog is built and puts the program folder back afterwards.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <filesystem>
#include <string>

#include "view/color_pens.h"
#include "commands/draw/custom_hatch_dialog.h"
#include "commands/draw/qt/draw_dialog_widgets.h"
#include "commands/draw/qt/pattern_preview_widget.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "ui/qt/dialog_widget.h"
#include "ui/spin.h"

namespace commands::draw::testing {
namespace {

namespace fs = std::filesystem;

class CusHatchWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps tests of this fixture apart. The seed is 0 unless tests are shuffled, so
    // the same path can recur in a later run, and leftovers of an aborted one must be removed
    // first.
    root_ = fs::temp_directory_path() /
            ("cushatch-widgets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Hatching");
    saved_folder_ = ui::ProgramFolder();
    ui::SetProgramFolder(root_);
    h.app().CreateColorPens();
    // White is what the pixel checks below take as background: every other colour counts as ink.
    h.app().settings.BackColor = Rgb(255, 255, 255);
    InstallDrawDialogWidgets();
  }
  void TearDown() override {
    DeleteColorPens();
    SetPatternChoosers(nullptr);
    ui::SetProgramFolder(saved_folder_);
    fs::remove_all(root_);
  }
  // A pattern drawing: one horizontal line across a 100 x 40 box (the
  // box's corners as points), with a comment.
  fs::path WritePattern(const std::string& name) {
    document::COrvaneDoc d;
    fileio::DrawingFileState state;
    EXPECT_TRUE(fileio::NewDrawing(&d, &state));
    // The line alone has no height. The two points stretch the extents to y = 0..40, which puts
    // the line at mid-height, where the preview test looks for it.
    d.AddLine(0, 20, 100, 20, 0, 0);
    d.AddPoint(0, 0, 0, 0);
    d.AddPoint(100, 40, 0, 0);
    const std::string comment = "pattern";
    // Copies the seven characters without a terminator; the rest of the field stays as NewDrawing
    // left it.
    std::copy(comment.begin(), comment.end(), state.settings.comment.begin());
    const fs::path path = root_ / "Hatching" / name;
    EXPECT_TRUE(fileio::SaveDrawing(path, &d, &state, false));
    return path;
  }
  // Counts the pixels that are not white, leaving out a margin of three on each side so that the
  // two-pixel frame is not taken for ink.
  static int InkPixels(const QImage& image) {
    int n = 0;
    for (int y = 3; y < image.height() - 3; ++y)
      for (int x = 3; x < image.width() - 3; ++x) n += image.pixelColor(x, y) != QColor(255, 255, 255);
    return n;
  }

  DrawHarness h;
  fs::path root_, saved_folder_;
};

// Dialog 379 on screen: the pattern drawn in its preview inside the sunken
// double frame, its size and comment beside it.
TEST_F(CusHatchWidgetsTest, FileDialogPreviewsThePattern) {
  CCusHatchFileDlg dialog;
  dialog.path = WritePattern("LINE.MPX");
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  auto* preview = dynamic_cast<PatternPreviewWidget*>(widget.ControlWidget(CCusHatchFileDlg::kPreview));
  ASSERT_NE(preview, nullptr);
  preview->resize(120, 80);
  ASSERT_TRUE(dialog.preview().loaded());
  EXPECT_EQ(dialog.Text(CCusHatchFileDlg::kWidthText), "100.000000");
  EXPECT_EQ(dialog.Text(CCusHatchFileDlg::kHeightText), "40.000000");
  EXPECT_EQ(dialog.Text(CCusHatchFileDlg::kCommentText), "pattern");
  const QImage image = preview->Render();
  const int w = image.width(), ht = image.height();
  // Above 40 pixels the bands scanned below stay apart and are not empty: at a height of 41 the
  // edge band is rows 3 to 5 and the middle band rows 17 to 23.
  ASSERT_GT(w, 40);
  ASSERT_GT(ht, 40);
  EXPECT_EQ(image.pixelColor(0, ht / 2), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(w / 2, 0), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(w - 1, ht / 2), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(w / 2, ht - 1), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(1, ht / 2), QColor(128, 128, 128));
  EXPECT_EQ(image.pixelColor(w - 2, ht / 2), QColor(192, 192, 192));
  // The line runs across the middle of the picture, nowhere near the top
  // or bottom rows.
  int middle = 0, edge = 0;
  for (int x = 3; x < w - 3; ++x) {
    for (int y = ht / 2 - 3; y <= ht / 2 + 3; ++y)
      middle += image.pixelColor(x, y) != QColor(255, 255, 255);
    for (int y = 3; y < ht / 6; ++y) edge += image.pixelColor(x, y) != QColor(255, 255, 255);
  }
  // A line one pixel thick adds about one per column, so at w = 120 more than 85 of the 114
  // columns' worth must be inked.
  EXPECT_GT(middle, (w - 6) * 3 / 4);
  EXPECT_EQ(edge, 0);
  // OK lets the pattern go; the preview shows the background only.
  widget.model().PressButton(1);
  EXPECT_EQ(dialog.ok, 1);
  EXPECT_FALSE(dialog.preview().loaded());
  EXPECT_EQ(InkPixels(preview->Render()), 0);
}

// Dialog 380 on screen: choosing another file in the list repaints the
// preview with it; the layout button hides and shows the spacing rows.
TEST_F(CusHatchWidgetsTest, OptionDialogPreviewFollowsTheListAndTheLayout) {
  WritePattern("A.MPX");
  {
    document::COrvaneDoc d;
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::NewDrawing(&d, &state));
    // Extents of 10 x 30 differ from the other pattern's 100 x 40, so the size texts tell which
    // file is loaded.
    d.AddLine(0, 0, 10, 30, 0, 0);
    ASSERT_TRUE(fileio::SaveDrawing(root_ / "Hatching" / "B.MPX", &d, &state, false));
  }
  h.profile().WriteInt("CusHatch", "bSpecial", 1);
  CCusHatchDlg dialog;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  QCoreApplication::processEvents();
  auto* preview = dynamic_cast<PatternPreviewWidget*>(widget.ControlWidget(CCusHatchDlg::kPreview));
  ASSERT_NE(preview, nullptr);
  preview->resize(120, 80);
  EXPECT_EQ(dialog.Text(CCusHatchDlg::kWidthText), "100.000000");
  const QImage first = preview->Render();
  dialog.UserSelect(CCusHatchDlg::kPatternList, 1);
  EXPECT_EQ(dialog.file_name, (root_ / "Hatching" / "B.MPX").string());
  EXPECT_EQ(dialog.Text(CCusHatchDlg::kWidthText), "10.000000");
  EXPECT_EQ(dialog.Text(CCusHatchDlg::kHeightText), "30.000000");
  const QImage second = preview->Render();
  EXPECT_NE(first, second);
  // A blank picture would differ from the first one too; the ink shows that the new pattern was
  // drawn.
  EXPECT_GT(InkPixels(second), 20);

  QWidget* upper = widget.ControlWidget(CCusHatchDlg::kUpper);
  ASSERT_NE(upper, nullptr);
  // isVisibleTo asks for the row's own state relative to the dialog, whether or not the window
  // itself is on screen.
  EXPECT_FALSE(upper->isVisibleTo(&widget));
  dialog.PressButton(CCusHatchDlg::kLayoutButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(upper->isVisibleTo(&widget));
  EXPECT_TRUE(widget.ControlWidget(CCusHatchDlg::kOrigin)->isVisibleTo(&widget));
  dialog.PressButton(CCusHatchDlg::kLayoutButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(upper->isVisibleTo(&widget));
  widget.model().PressButton(2);
}

}  // namespace
}  // namespace commands::draw::testing
