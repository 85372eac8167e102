// The snap modes of 3D editing as a user reaches them by their typed names,
// each checked by where the clicks of a 3D line drawn next really land: the
// saved file, read back by the independent reader, gives the line's end
// points in space. A face drawn with RECT3 lies on the work plane.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Journey;
using Point3 = std::array<double, 3>;

constexpr double kFaceLeft = 30000, kFaceBottom = 30000, kFaceRight = 36000, kFaceTop = 36000;

bool Near(const std::array<double, 3>& a, const Point3& b, double xy_tolerance) {
  return std::abs(a[0] - b[0]) <= xy_tolerance && std::abs(a[1] - b[1]) <= xy_tolerance &&
         std::abs(a[2] - b[2]) <= 1e-6;
}

std::string Describe3d(const journeys::IndependentDrawing& saved) {
  std::string out;
  for (const journeys::SavedLine3d& l : saved.lines3d)
    out += " (" + std::to_string(l.p1[0]) + "," + std::to_string(l.p1[1]) + "," + std::to_string(l.p1[2]) + ")-(" +
           std::to_string(l.p2[0]) + "," + std::to_string(l.p2[1]) + "," + std::to_string(l.p2[2]) + ")";
  return out;
}

// A mode chosen by its typed name while the line waits for a point: the
// input goes on with the prompt it showed.
void TypedMode(Journey& journey, const char* mode) {
  const QString before = journey.prompt();
  journey.TypeLine(QString::fromLatin1(mode));
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.prompt() == before; }, 3000))
      << mode << " changed the prompt from \"" << before.toStdString() << "\" to \"" << journey.prompt().toStdString()
      << "\"";
}

struct SnapRow {
  std::string name;
  std::function<void(Journey&)> steps;
  // The end points the saved 3D line must have: exact in height, within
  // `xy_tolerance` across (0 where the snap gives the point exactly).
  Point3 from, to;
  double from_tolerance = 1e-6, to_tolerance = 1e-6;
};

void RunRows(Journey& journey, const std::vector<SnapRow>& rows) {
  for (const SnapRow& row : rows) {
    SCOPED_TRACE(row.name);
    journey.TypeLine(QStringLiteral("LINE3"));
    ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE3")))
        << "LINE3 did not start: " << journey.prompt().toStdString() << ", " << journey.command_line().toStdString();
    row.steps(journey);
    journey.RightClick({57000, 40000});
    journey.Escape();
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    journey.Save();
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
    bool found = false;
    for (const journeys::SavedLine3d& l : saved.lines3d)
      found = found || (Near(l.p1, row.from, row.from_tolerance) && Near(l.p2, row.to, row.to_tolerance)) ||
              (Near(l.p2, row.from, row.from_tolerance) && Near(l.p1, row.to, row.to_tolerance));
    EXPECT_TRUE(found) << "no 3D line (" << row.from[0] << "," << row.from[1] << "," << row.from[2] << ")-("
                       << row.to[0] << "," << row.to[1] << "," << row.to[2] << "); saved:" << Describe3d(saved);
  }
}

TEST(FaceSnapJourney, FaceModesMoveTheClicksOntoTheFace) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "PolylineMode", 0u);
  // LINE3 starts where idle clicks select.
  journey.SetSetting("General", "IdleSel", 1u);
  journeys::StartWith3D(journey, "FACES.MPX");
  // The face.
  journeys::RunSteps(journey, {journeys::Answer("OK"), journeys::Typed("RECT3"), journeys::At(kFaceLeft, kFaceBottom),
                               journeys::At(kFaceRight, kFaceTop), journeys::Answer("キャンセル"), journeys::Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  ASSERT_TRUE(journey.answers_used());
  // The window system gives the view the focus back once the dialog has gone.
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view()->hasFocus(); }, 5000));

  // The face's corners lie where the clicks landed.
  const journeys::DrawingPoint corner1 = journeys::Landed(kFaceLeft, kFaceBottom),
                               corner2 = journeys::Landed(kFaceRight, kFaceTop);
  const Point3 centre{(corner1.x + corner2.x) / 2, (corner1.y + corner2.y) / 2, 0};
  const journeys::DrawingPoint free_click = journeys::Landed(45000, 10000);
  RunRows(journey,
          {
              {"SNG: a click beside the face's edge lands on its centre of gravity; SNF: the next where it was made",
               [](Journey& j) {
                 TypedMode(j, "SNG");
                 j.Click({kFaceLeft + 300, 33000});
                 TypedMode(j, "SNF");
                 j.Click({45000, 10000});
               },
               centre,
               {free_click.x, free_click.y, 0},
               1e-6,
               1e-6},
              {"SNS: from a typed point above, a click beside the face gives the foot on the face's plane",
               [](Journey& j) {
                 TypedMode(j, "SNF");
                 j.TypeLine(QStringLiteral("*12000,8000,2000"));
                 TypedMode(j, "SNS");
                 j.Click({kFaceLeft + 300, 33000});
               },
               {12000, 8000, 2000},
               {12000, 8000, 0}},
          });
}

}  // namespace
