// The window menu through the real window: it ends with the open windows,
// numbered in the order they were opened, and choosing one brings that
// drawing to the front, so what is drawn next goes into it.
#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Right;
using journeys::Typed;

QString ActiveTitle(const journeys::Journey& journey) {
  QMdiSubWindow* window = journey.frame().mdi_area()->activeSubWindow();
  return window ? window->windowTitle().remove(QStringLiteral("[*]")) : QString();
}

TEST(WindowMenuJourney, ChoosingAListedWindowBringsItsDrawingToTheFront) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path file = journey.WriteDrawing("PLAN.MPX");
  journey.Start(file);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("新規作成")});
  ASSERT_EQ(journey.frame().mdi_area()->subWindowList().size(), 2);
  const QString untitled = ActiveTitle(journey);
  ASSERT_NE(untitled, QStringLiteral("PLAN.MPX"));

  // Each listed window in turn, and back to the first.
  const struct {
    QString item;
    QString title;
  } choices[] = {{QStringLiteral("1 PLAN.MPX"), QStringLiteral("PLAN.MPX")},
                 {QStringLiteral("2 ") + untitled, untitled},
                 {QStringLiteral("1 PLAN.MPX"), QStringLiteral("PLAN.MPX")}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.item.toStdString());
    journey.Menu({QStringLiteral("ウィンドウ"), choice.item});
    EXPECT_EQ(ActiveTitle(journey), choice.title);
  }

  // The point goes into the drawing chosen last and is saved with it.
  journeys::RunSteps(journey, {Typed("POINT"), At(20000, 20000), Right()});
  journey.Save();
  ASSERT_EQ(journey.DrawingPath(), file);
  const auto back = journey.ReadBack(file);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_POINT).size(), 1u);
}

}  // namespace
