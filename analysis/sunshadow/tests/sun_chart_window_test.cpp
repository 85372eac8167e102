// The shadow chart with the Qt dialogs (offscreen): the result list's bar
// as painted, and the whole way from picking points to a chart placed in
// another drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "analysis/sunshadow/qt/chart_list_view.h"
#include "analysis/sunshadow/sun_command.h"
#include "command/testing/command_harness.h"
#include "geometry/record_walk.h"
#include "ui/qt/dialog_widget.h"

namespace analysis::sunshadow {
namespace {

int CountType(const document::COrvaneDoc& d, int type) {
  int n = 0;
  for (int i = 0; i < d.used_count();) {
    const geometry::PrimitiveRecord& r = *d.RecordAt(i);
    if (geometry::IsLive(r) && r.type() == type) ++n;
    i += std::max(1, geometry::RecordStep(r));
  }
  return n;
}

void AddBox(document::COrvaneDoc& doc, double s, double z) {
  const double faces[6][4][3] = {
      {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}}, {{0, 0, z}, {s, 0, z}, {s, s, z}, {0, s, z}},
      {{0, 0, 0}, {s, 0, 0}, {s, 0, z}, {0, 0, z}}, {{0, s, 0}, {s, s, 0}, {s, s, z}, {0, s, z}},
      {{0, 0, 0}, {0, s, 0}, {0, s, z}, {0, 0, z}}, {{s, 0, 0}, {s, s, 0}, {s, s, z}, {s, 0, z}}};
  for (const auto& f : faces) {
    double xs[5], ys[5], zs[5];
    for (int k = 0; k < 5; ++k) {
      xs[k] = f[k % 4][0];
      ys[k] = f[k % 4][1];
      zs[k] = f[k % 4][2];
    }
    ASSERT_GE(doc.Add3DPolyline(5, xs, ys, zs, 1), 0);
  }
}

TEST(SunChartWindow, BarFillsTheColumnsOfItsIntervals) {
  // 8:00 to 16:00; shadow 10:00-12:00 and 14:30-15:00; two-place numbers.
  const std::vector<ChartInterval> intervals = {{{10, 0, 0}, {12, 0, 0}}, {{14, 30, 0}, {15, 0, 0}}};
  const int digits = 2;
  QImage image(440, 16, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintChartBar(painter, MakeChartBarShape(0, 0, 16, digits, 8, 16, intervals),
                  ChartTextColour(ChartLevel::kOver));
  }
  const double x0 = 4.0 * (digits + 3), per_hour = kChartBarPixels / 8;
  auto filled = [&](int x) { return image.pixelColor(x, 8) == QColor(255, 0, 0); };
  struct Case {
    double x;
    bool inside;
  } cases[] = {
      {x0 + 1.5 * per_hour, false}, {x0 + 2.05 * per_hour, true}, {x0 + 3.95 * per_hour, true},
      {x0 + 4.05 * per_hour, false}, {x0 + 6.55 * per_hour, true}, {x0 + 6.95 * per_hour, true},
      {x0 + 7.05 * per_hour, false}, {x0 + 7.9 * per_hour, false},
  };
  for (const Case& c : cases) EXPECT_EQ(filled(static_cast<int>(c.x)), c.inside) << c.x;
  // The fill stays 5 pixels below the top and 4 above the bottom.
  const int mid = static_cast<int>(x0 + 3 * per_hour);
  EXPECT_EQ(image.pixelColor(mid, 5), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(mid, 11), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(mid, 4), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(mid, 12), QColor(Qt::white));
  // The bar's ends, 386 pixels apart, and an hour tick above the top line.
  EXPECT_EQ(image.pixelColor(static_cast<int>(x0), 8), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(static_cast<int>(x0 + kChartBarPixels), 8), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(static_cast<int>(x0 + kChartBarPixels) + 2, 8), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(static_cast<int>(x0 + per_hour), 1), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(static_cast<int>(x0 + per_hour * 0.5), 1), QColor(Qt::white));
}

TEST(SunChartWindow, PickedPointsChartPlacedInAnotherDrawing) {
  ui::InstallQtDialogs();
  RegisterSunShadowCommands();
  RegisterChartListView();
  command::testing::CommandHarness h;
  h.app().CreateCommands();
  ASSERT_FALSE(CSun::CalculationRunner());
  AddBox(h.doc(), 10000, 9000);
  ASSERT_TRUE(h.app().OnMenuCommand(CSun::kChartCommandId));
  h.RunUntilIdle();
  ASSERT_NE(dynamic_cast<CSunChartDlg*>(h.app().CurrentOptionDialog()), nullptr);
  h.DialogOk();  // points picked in the drawing
  const int before = h.doc().used_count();
  h.ClickAt(5000, 14000);
  EXPECT_NE(h.last_prompt().find("日影時間"), std::string::npos) << h.last_prompt();
  h.ClickAt(5000, -3000);
  EXPECT_NE(h.last_prompt().find("日影時間 00:00:00"), std::string::npos) << h.last_prompt();
  h.ClickAt(0, 0, 2);
  auto* result = dynamic_cast<CSunChartResultDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->lines().size(), 2u * 4u);  // title, shadow, sunlight, blank
  h.DialogOk();
  h.MoveAtIn(h.other_view(), 20000, 30000);
  h.ClickAtIn(h.other_view(), 20000, 30000);
  // The chart in the other drawing: texts and lines, no frame around them.
  EXPECT_GT(CountType(h.other_doc(), geometry::OBJ_TEXT), 0);
  EXPECT_EQ(CountType(h.other_doc(), geometry::OBJ_POINT), 0);
  EXPECT_TRUE(h.other_doc().IsModified());
  // The numbers and the point marks in the drawing the command started in.
  EXPECT_EQ(CountType(h.doc(), geometry::OBJ_TEXT), 2);
  EXPECT_EQ(CountType(h.doc(), geometry::OBJ_POINT), 2);
  EXPECT_GT(h.doc().used_count(), before);
  // Back at the conditions for the next chart.
  EXPECT_NE(dynamic_cast<CSunChartDlg*>(h.app().CurrentOptionDialog()), nullptr);
}

}  // namespace
}  // namespace analysis::sunshadow
