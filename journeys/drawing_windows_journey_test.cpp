// Several windows on one drawing through the real window: ウィンドウ >
// 新規ウィンドウ numbers the drawing's windows ("PLAN.MPX:1", "PLAN.MPX:2")
// in their titles and in the window menu's list, a projection follows the
// number, and the window left after the other closed shows the bare name
// again; what is drawn in either window is the one drawing, saved once.
#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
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

}  // namespace
