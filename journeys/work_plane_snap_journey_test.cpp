// The work-plane constraint (typed SWP) in a 3D view: a 3D line drawn from
// a typed point to a cuboid's top corner, caught with the end-point snap in
// the south-east view, keeps the corner's height while the constraint is
// off and comes down onto the raised work plane while it is on. The saved
// file, read back by the independent reader, gives the line's end points.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "commands/navigation/grid_commands.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Journey;
using Point3 = std::array<double, 3>;

constexpr double kWorkPlaneHeight = 1000;

bool Blue(QRgb c) { return qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c) + 40; }

// The pixel where the cuboid's highest point on the screen lies: the middle
// of the topmost row of the blue figure's pixels (the axis mark is black and
// red, the paper's outline grey). False when the view shows no figure.
bool TopOfTheFigure(const QImage& shown, int* px, int* py) {
  const QImage picture = shown.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < picture.width(); ++x)
      if (Blue(picture.pixel(x, y))) {
        if (left < 0) left = x;
        right = x;
      }
    if (left >= 0) {
      *px = (left + right) / 2;
      *py = y;
      return true;
    }
  }
  return false;
}

std::string Text(const Point3& p) {
  return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

bool Same(const Point3& a, const Point3& b) {
  return std::abs(a[0] - b[0]) < 1e-6 && std::abs(a[1] - b[1]) < 1e-6 && std::abs(a[2] - b[2]) < 1e-6;
}

struct Row {
  std::string name;
  // Typed before the line (empty: nothing).
  const char* before;
  // The line's typed start, and the height its snapped end must have.
  Point3 from;
  double end_height;
};

TEST(WorkPlaneSnapJourney, SnappedCornerKeepsItsHeightUnlessHeldToTheWorkPlane) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "PolylineMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  // 3D editing on, as the user left it: snapped points keep their height.
  journey.SetSetting("3D", "3D Mode", 1u);
  journey.SetSetting("Cube", "xSize", std::string("6000"));
  journey.SetSetting("Cube", "ySize", std::string("2000"));
  journey.SetSetting("Cube", "zSize", std::string("3000"));
  journeys::StartWith3D(journey, "RAISED.MPX");

  // The cuboid, placed as a user places it.
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_TRUE(journeys::DialogShown(journey)) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*30000,20000"));
  journey.Escape();
  ASSERT_TRUE(journeys::DialogShown(journey)) << "Escape did not bring CUBE's dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "CUBE runs on";
  journey.Save();
  const journeys::IndependentDrawing placed = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(placed.read) << placed.error;
  const std::vector<journeys::SavedBox> boxes = placed.Boxes();
  ASSERT_EQ(boxes.size(), 1u) << placed.Describe();
  const journeys::SavedBox& box = boxes[0];
  ASSERT_NEAR(box.max[2] - box.min[2], 3000, 1e-6) << placed.Describe();

  // Seen from the south-east and above, the corner farthest west and north
  // at the top is the highest point of the picture.
  journey.TypeLine(QStringLiteral("SE"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  int corner_px = 0, corner_py = 0;
  ASSERT_TRUE(journey.WaitUntil([&] {
    journey.Settle();
    return TopOfTheFigure(journey.ViewPicture(), &corner_px, &corner_py);
  }, 5000)) << "the south-east view shows no cuboid";
  const Point3 corner{box.min[0], box.max[1], box.max[2]};
  const QImage shown = journey.ViewPicture();
  const journeys::DrawingPoint corner_click =
      journey.ViewPoint((corner_px + 0.5) / shown.width(), (corner_py + 0.5) / shown.height());

  // The work plane raised to a height between the cuboid's bottom and top.
  journey.Menu({QStringLiteral("表示"), QStringLiteral("作業平面の設定")});
  ASSERT_TRUE(journeys::DialogShown(journey)) << "作業平面の設定 shows no dialog";
  journeys::TypeOverControl(journey, view::navigation::CGrid3DDlg::kOriginZ, "1000");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "作業平面の設定 runs on";
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view()->hasFocus(); }, 5000));
  const journeys::DrawingPoint away = journey.ViewPoint(0.95, 0.95);

  const std::vector<Row> rows = {
      {"the constraint off: the corner's own height", nullptr, {20000, 10000, 500}, corner[2]},
      {"typed SWP: the corner comes down onto the work plane", "SWP", {20000, 11000, 600}, kWorkPlaneHeight},
      {"typed SWP again: the corner's own height once more", "SWP", {20000, 12000, 700}, corner[2]},
  };
  journeys::IndependentDrawing before = journeys::ReadIndependently(journey.DrawingPath());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.before) {
      journey.TypeLine(QString::fromLatin1(row.before));
      ASSERT_TRUE(journeys::CommandEnds(journey));
    }
    journey.TypeLine(QStringLiteral("LINE3"));
    ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE3"))) << journey.prompt().toStdString();
    journey.TypeLine(QStringLiteral("*%1,%2,%3").arg(row.from[0]).arg(row.from[1]).arg(row.from[2]));
    const QString asking = journey.prompt();
    journey.TypeLine(QStringLiteral("SNE"));
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() == asking; }, 3000)) << journey.prompt().toStdString();
    journey.Click(corner_click);
    journey.RightClick(away);
    journey.Escape();
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    journey.Save();
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
    const journeys::IndependentDrawing added = saved.AddedSince(before);
    before = saved;
    ASSERT_EQ(added.lines3d.size(), 1u) << added.Describe();
    const journeys::SavedLine3d& line = added.lines3d[0];
    const Point3 end{corner[0], corner[1], row.end_height};
    EXPECT_TRUE((Same(line.p1, row.from) && Same(line.p2, end)) || (Same(line.p2, row.from) && Same(line.p1, end)))
        << "the line runs " << Text(line.p1) << " - " << Text(line.p2) << "; wanted " << Text(row.from) << " - "
        << Text(end);
  }
}

}  // namespace
