// The drawing window's title through the view commands: a 3D projection
// names itself after the drawing's title, the plan shows the bare title.
#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "app/qt/main_window.h"
#include "view/qt/drawing_view.h"
#include "journeys/journey_harness.h"

namespace {

QString ActiveWindowTitle(const journeys::Journey& journey) {
  auto* area = journey.frame().findChild<QMdiArea*>();
  QMdiSubWindow* window = area ? area->activeSubWindow() : nullptr;
  return window ? window->windowTitle() : QString();
}

TEST(ViewTitleJourney, PlanAfterAProjectionShowsTheBareTitle) {
  journeys::Journey journey;
  journey.SetSetting("3D", "nUse3d", 1u);
  journey.SetSetting("3D", "3D Mode", 1u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const QString bare = ActiveWindowTitle(journey);
  ASSERT_FALSE(bare.isEmpty());
  EXPECT_FALSE(bare.contains(QStringLiteral(" - ["))) << bare.toStdString();

  struct Step {
    const char* typed;
    QString title;
  };
  const Step steps[] = {
      {"NE", bare + QStringLiteral(" - [アクソノメトリック]")},
      {"PLAN", bare},
      {"SW", bare + QStringLiteral(" - [アクソノメトリック]")},
      {"PLAN", bare},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    journey.TypeLine(QString::fromLatin1(step.typed));
    // The frame's timer retitles the window after the view has turned.
    journey.WaitUntil([&journey, &step] { return ActiveWindowTitle(journey) == step.title; });
    EXPECT_EQ(ActiveWindowTitle(journey), step.title)
        << "projection " << journey.view()->transform().m_nProjection << " beeps " << journey.beeps()
        << " prompt " << journey.prompt().toStdString();
  }
}

}  // namespace
