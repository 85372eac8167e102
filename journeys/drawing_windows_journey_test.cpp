// Several windows on one drawing through the real window: ウィンドウ >
// 新規ウィンドウ numbers the drawing's windows ("PLAN.MPX:1", "PLAN.MPX:2")
// in their titles and in the window menu's list, a projection follows the
// number, and the window left after the other closed shows the bare name
// again; what is drawn in either window is the one drawing, saved once.
#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <cmath>
#include <filesystem>

#include "app/qt/main_window.h"
#include "document/paper.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Esc;
using journeys::Journey;
using journeys::Right;
using journeys::Typed;

QString ActiveTitle(const Journey& journey) {
  QMdiSubWindow* window = journey.frame().mdi_area()->activeSubWindow();
  return window ? window->windowTitle() : QString();
}

// The frame retitles its windows from the event loop and its timer.
void WaitForTitles(Journey& journey, const QStringList& titles) {
  journey.WaitUntil([&journey, &titles] { return journeys::WindowTitlesInOpeningOrder(journey) == titles; });
}

TEST(DrawingWindowsJourney, WindowsOfOneDrawingAreNumberedInTitlesAndTheWindowMenu) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 1u);
  journey.SetSetting("3D", "3D Mode", 1u);
  const std::filesystem::path file = journey.WriteDrawing("PLAN.MPX");
  journey.Start(file);
  ASSERT_EQ(journeys::WindowTitlesInOpeningOrder(journey), QStringList{QStringLiteral("PLAN.MPX")});

  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("新規ウィンドウ")});
  WaitForTitles(journey, {QStringLiteral("PLAN.MPX:1"), QStringLiteral("PLAN.MPX:2")});
  ASSERT_EQ(journeys::WindowTitlesInOpeningOrder(journey),
            (QStringList{QStringLiteral("PLAN.MPX:1"), QStringLiteral("PLAN.MPX:2")}));
  EXPECT_EQ(ActiveTitle(journey), QStringLiteral("PLAN.MPX:2")) << "the new window is not in front";

  // The second window shows a projection: its number stays before it.
  journey.TypeLine(QStringLiteral("NE"));
  const QString projected = QStringLiteral("PLAN.MPX:2 - [アクソノメトリック]");
  WaitForTitles(journey, {QStringLiteral("PLAN.MPX:1"), projected});
  EXPECT_EQ(journeys::WindowTitlesInOpeningOrder(journey), (QStringList{QStringLiteral("PLAN.MPX:1"), projected}));

  // The window menu lists both by their titles; each brings its window to
  // the front.
  const struct {
    QString item, title;
  } choices[] = {{QStringLiteral("1 PLAN.MPX:1"), QStringLiteral("PLAN.MPX:1")},
                 {QStringLiteral("2 ") + projected, projected},
                 {QStringLiteral("1 PLAN.MPX:1"), QStringLiteral("PLAN.MPX:1")}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.item.toStdString());
    journey.Menu({QStringLiteral("ウィンドウ"), choice.item});
    EXPECT_EQ(ActiveTitle(journey), choice.title);
  }

  // A point drawn in the first window; the second closed: the window left
  // shows the bare name, in its title and in the list.
  journeys::RunSteps(journey, {Typed("POINT"), At(20000, 20000), Right()});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("2 ") + projected});
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  WaitForTitles(journey, {QStringLiteral("PLAN.MPX")});
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "closing one of two windows asked " << journey.ActiveDialogTitle().toStdString();
  ASSERT_EQ(journeys::WindowTitlesInOpeningOrder(journey), QStringList{QStringLiteral("PLAN.MPX")});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 PLAN.MPX")});
  EXPECT_EQ(ActiveTitle(journey), QStringLiteral("PLAN.MPX"));

  journey.Save();
  ASSERT_EQ(journey.DrawingPath(), file);
  const auto back = journey.ReadBack(file);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_POINT).size(), 1u);
}

// The point a window of a drawing counts from is the drawing's: LINE's
// first end clicked in the second window, its other end typed relative
// ("1500.5,-750.25") in the first window, lies that far from the click; a
// second line started in the first window ends on the tangent point of the
// arc snapped in the second, as seen from its start. The arc (layer 2,
// colour 4) stays as it was; both lines have the current layer 3 and
// colour 5. A drawing at 1:50.
TEST(DrawingWindowsJourney, APointGivenInOneWindowIsWhereTheOtherWindowCountsFrom) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "PolylineMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  constexpr double kCx = 30000.5, kCy = 20000.25, kR = 3000.75;
  const std::filesystem::path file = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    document::PageSettings& page = doc.page_settings();
    page.drawing_scale = 0.02;
    page.paper_width = 1189;
    page.paper_height = 840;
    page.paper_origin_y = 840 / 0.02;
    document::UpdatePaperFrame(doc);
    journeys::GiveAttributes(doc, doc.AddArc(kCx, kCy, kR, 185.5, 355.25, 0, 0), {2, 4, 0, 2, 1});
  });
  const std::filesystem::path before = file.parent_path() / "BEFORE.MPX";
  std::filesystem::copy_file(file, before);
  journey.Start(file);
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("新規ウィンドウ")});
  WaitForTitles(journey, {QStringLiteral("PLAN.MPX:1"), QStringLiteral("PLAN.MPX:2")});
  ASSERT_EQ(ActiveTitle(journey), QStringLiteral("PLAN.MPX:2"));
  journey.TypeLine(QStringLiteral("L3"));
  journey.TypeLine(QStringLiteral("C5"));
  auto bring_forward = [&journey](const char* item, const char* title) {
    journey.Menu({QStringLiteral("ウィンドウ"), QString::fromUtf8(item)});
    ASSERT_TRUE(journey.WaitUntil([&] { return ActiveTitle(journey) == QString::fromUtf8(title); }))
        << ActiveTitle(journey).toStdString();
  };

  // A relative point typed in the first window.
  journeys::RunSteps(journey, {Typed("LINE"), At(20000.5, 12000.25)});
  const journeys::DrawingPoint start = journeys::Landed(20000.5, 12000.25);
  bring_forward("1 PLAN.MPX:1", "PLAN.MPX:1");
  journeys::RunSteps(journey, {Typed("1500.5,-750.25"), Right(), Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";

  // The tangent point snapped in the second window, from a start clicked
  // in the first, well below the arc's lowest point.
  const journeys::DrawingPoint from{kCx + 500.25, kCy - 9000.5};
  journeys::RunSteps(journey, {Typed("LINE"), At(from.x, from.y)});
  const journeys::DrawingPoint tangent_from = journeys::Landed(from.x, from.y);
  bring_forward("2 PLAN.MPX:2", "PLAN.MPX:2");
  journey.TypeLine(QStringLiteral("SNT"));
  // The right-hand tangent point from below: where the line from the start
  // touches the circle on the side of larger x.
  const double dx = tangent_from.x - kCx, dy = tangent_from.y - kCy, d2 = dx * dx + dy * dy;
  const double k = std::sqrt(d2 - kR * kR);
  const journeys::DrawingPoint touch{kCx + kR * (kR * dx - k * dy) / d2, kCy + kR * (kR * dy + k * dx) / d2};
  ASSERT_GT(touch.x, kCx) << "the tangent point chosen is not the right-hand one";
  journeys::RunSteps(journey, {At(touch.x + 150, touch.y + 100), Right(), Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  EXPECT_EQ(journey.beeps(), 0);
  journey.Save();

  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, journey.DrawingPath());
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  EXPECT_TRUE(diff.FigureChanges().empty()) << "the arc changed";
  EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
  journeys::ExpectAdded(diff, "OBJ_LINE",
                        {{{"x1", start.x}, {"y1", start.y}, {"x2", start.x + 1500.5}, {"y2", start.y - 750.25},
                          {"layer", 3}, {"color", 5}},
                         {{"x1", tangent_from.x}, {"y1", tangent_from.y}, {"x2", touch.x}, {"y2", touch.y},
                          {"layer", 3}, {"color", 5}}});
}

}  // namespace
