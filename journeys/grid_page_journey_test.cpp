// The pages of the light and material tables through their own menu bar:
// the page of all columns, chosen from ページ, is drawn with its headers,
// record numbers and cells as the first page was, and splitting again
// brings the first page back the same.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "grid/qt/grid_window_widget.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

// The pixels of the grid on screen that are drawn dark (the texts of the
// headers, record numbers and cells), which an empty grid has next to none
// of.
int DarkPixels(QWidget* grid) {
  const QImage picture = grid->grab().toImage();
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < 96) ++dark;
  return dark;
}

// The table window of `command`: its page of all columns chosen from the
// menu bar, then the split pages again, each drawn with its texts; the
// window closed with キャンセル.
void ShowAllColumnsAndSplitAgain(const char* command) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.TypeLine(QString::fromLatin1(command));
  QWidget* window = journeys::DialogShown(journey);
  ASSERT_NE(window, nullptr) << command << " showed no table window";
  auto* grid = window->findChild<grid::GridWindowWidget*>();
  ASSERT_NE(grid, nullptr) << "no grid in " << window->windowTitle().toStdString();
  const int split = DarkPixels(grid);
  ASSERT_GT(split, 200) << "the first page shows no text";

  journeys::WindowMenu(window, QStringLiteral("ページ"), QStringLiteral("全て表示"));
  journey.WaitUntil([grid, split] { return DarkPixels(grid) > split / 2; });
  EXPECT_GT(DarkPixels(grid), split / 2) << "the page of all columns is drawn empty";

  journeys::WindowMenu(window, QStringLiteral("ページ"), QStringLiteral("分割して表示"));
  journey.WaitUntil([grid, split] { return DarkPixels(grid) > split / 2; });
  EXPECT_GT(DarkPixels(grid), split / 2) << "the first page is drawn empty after splitting again";

  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << "the table window stays after キャンセル";
}

}  // namespace

TEST(GridPageJourney, LightTableShowsItsAllColumnsPage) { ShowAllColumnsAndSplitAgain("LTABLE"); }
TEST(GridPageJourney, MaterialTableShowsItsAllColumnsPage) { ShowAllColumnsAndSplitAgain("MTABLE"); }
