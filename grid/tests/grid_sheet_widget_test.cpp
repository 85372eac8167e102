/*
 * Runs a table inside its Qt widget and checks what comes out the far side: owner calls, scroll
 * positions, the active pane and pixels. The widget, a recording owner and the sheet are joined by
 * SetSheet, after which scroll bar actions and mouse events sent to Qt objects must show up in the
 * sheet's state. The last test needs no widget and feeds a hand-built bitmap to the canvas helper.
 */
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>

#include "grid/qt/grid_sheet_widget.h"
#include "grid/testing/recording_grid_window.h"
#include "ui/qt/qt_canvas.h"

namespace grid {
namespace {

TEST(GridSheetWidget, PaintsTheTableAndDrivesItsScrollBars) {
  GridSheetWidget widget;
  widget.resize(400, 300);
  testing::RecordingOwner owner;
  owner.texts[{1, 1}] = "セル";
  CGridSheet sheet(LookOfWidget(widget));
  sheet.Create(1, 1, 0, &owner, 20, 50, 0, 0, 1, 1, 1, 2);  // a label column, 2 rows a record
  sheet.SetRowLabelText(1, 0, 1, 2, "ラベル");
  sheet.SetLabelHeight(20);
  sheet.SetCellHeight(20);
  for (int c = 1; c <= 20; ++c) sheet.SetColumnWidth(c, 60);
  widget.SetSheet(&sheet);
  sheet.SetLabelColumnWidth(1, 40);
  EXPECT_FALSE(sheet.owner_calls_suspended());
  // grab() renders the widget without showing it on screen. The DrawCell calls checked below come
  // from this paint, so it has to run first.
  const QImage picture = widget.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  // The record numbers were measured with the widget's font.
  EXPECT_GT(sheet.GetColumnWidth(0), 0);
  EXPECT_NE(std::find(owner.calls.begin(), owner.calls.end(), "DrawCell 1 1"), owner.calls.end());

  QScrollBar* lower = widget.scroll_bar(kLowerBar);
  ASSERT_NE(lower, nullptr);
  // 50 records of 2 rows each make 100 rows.
  EXPECT_EQ(lower->maximum(), 100);
  // triggerAction behaves like a user's click on the bar: one step takes the first row from 1 to
  // 2, and the bar's value has to agree with the table.
  lower->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(sheet.FirstVisible(3).row, 2);
  EXPECT_EQ(lower->value(), 2);
  widget.scroll_bar(kRightBar)->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_GT(sheet.FirstVisible(3).column, 1);

  sheet.ShowStatusBar(true);
  EXPECT_NE(widget.status_bar(), nullptr);
  EXPECT_GT(sheet.status_bar_height(), 0);
  EXPECT_LT(sheet.cell_area().bottom, 300 - sheet.status_bar_height());
}

TEST(GridSheetWidget, StatusBarPressesReachTheTable) {
  GridSheetWidget widget;
  widget.resize(500, 300);
  testing::RecordingOwner owner;
  CGridSheet sheet(LookOfWidget(widget));
  sheet.Create(1, 1, &owner, 20, 50);
  sheet.SetLabelHeight(20);
  sheet.SetCellHeight(20);
  for (int c = 1; c <= 20; ++c) sheet.SetColumnWidth(c, 60);
  widget.SetSheet(&sheet);
  sheet.ShowStatusBar(true);
  sheet.LayoutStatusBar();
  sheet.SetSplitPos(150, 120);
  sheet.SetActivePane(0);
  QStatusBar* bar = widget.status_bar();
  ASSERT_NE(bar, nullptr);
  // The pane part ends one scroll-bar width before the right edge.
  const int pane_part_x = bar->width() - widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
  // sendEvent delivers the press before it returns, so the pane can be checked straight after.
  auto press = [&](int x, Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, 5), bar->mapToGlobal(QPointF(x, 5)),
                      button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &event);
  };
  press(pane_part_x, Qt::LeftButton);
  EXPECT_EQ(sheet.GetActivePane(), 1);
  // The left press went from pane 0 to 1; the right press goes back from 1 to 0.
  press(pane_part_x, Qt::RightButton);
  EXPECT_EQ(sheet.GetActivePane(), 0);
  press(2, Qt::LeftButton);  // the text part does nothing
  EXPECT_EQ(sheet.GetActivePane(), 0);
  const QImage picture = bar->grab().toImage();
  EXPECT_FALSE(picture.isNull());
}

TEST(GridSheetWidget, TheCanvasTilesAPackedBitmap) {
  // A 2 x 1 24-bit picture: one red, one blue pixel.
  std::vector<std::uint8_t> dib(40 + 8, 0);
  // A BITMAPINFOHEADER in little-endian bytes: header size 40, width 2, height 1, one plane, 24
  // bits a pixel. The pixel row is 2 x 3 = 6 bytes, padded to 8.
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 1;
  dib[12] = 1;
  dib[14] = 24;
  dib[40 + 2] = 0xFF;  // blue, green, red: red
  dib[40 + 3] = 0xFF;  // blue
  const QImage image = ui::DibToImage(dib);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(2, 1));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 255));
  // Three bytes cannot hold the header, so the result is a null image.
  EXPECT_TRUE(ui::DibToImage({1, 2, 3}).isNull());
}

}  // namespace
}  // namespace grid
