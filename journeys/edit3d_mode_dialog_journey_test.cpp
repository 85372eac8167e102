// 3D editing switched on with Ctrl+E ("nUse3d" 1) stays on through a
// command's dialog when the user has gone back to the plan to work in it:
// a selection made first, Ctrl+E (the view turns to an axonometric), PLAN,
// then HEIGHT with 厚み 2400 and OK, then its dialog cancelled. The
// ３次元化 and レンダリング menus stay on the menu bar, and a 3D line typed
// with its heights afterwards is saved with them, beside the selected line
// raised by its thickness.
#include <gtest/gtest.h>

#include <QtWidgets/QMenuBar>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

QStringList MenuBarTitles(const journeys::Journey& journey) {
  QStringList titles;
  for (QAction* top : journey.frame().menuBar()->actions())
    if (top->isVisible() && !top->text().isEmpty()) titles << journeys::PlainText(top->text());
  return titles;
}

bool Shows3DMenus(const journeys::Journey& journey) {
  const QStringList titles = MenuBarTitles(journey);
  return titles.contains(journeys::PlainText(QStringLiteral("３次元化"))) &&
         titles.contains(journeys::PlainText(QStringLiteral("レンダリング")));
}

TEST(Edit3DModeDialogJourney, CtrlEStaysOnThroughHeightsDialogOnAPreselection) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 1u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, 3000, 15000, 3000);
    doc.AddPrimitive(1, &r);
  }));
  ASSERT_FALSE(Shows3DMenus(journey)) << "3D editing is on before Ctrl+E: " << MenuBarTitles(journey).join(' ').toStdString();

  journey.Click({8000, 3000});
  ASSERT_EQ(journey.view()->document().selected_count(), 1) << "the click did not pick the line";
  journey.Key(Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(journey.WaitUntil([&] { return Shows3DMenus(journey); }, 5000))
      << "Ctrl+E did not switch 3D editing on: " << MenuBarTitles(journey).join(' ').toStdString();

  // Back to the plan, 3D editing still on: the view keeps the mode.
  journey.TypeLine(QStringLiteral("PLAN"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view()->transform().m_nProjection == 0; }))
      << "PLAN did not bring the plan back";
  ASSERT_TRUE(Shows3DMenus(journey)) << "PLAN switched 3D editing off";
  ASSERT_EQ(journey.view()->document().selected_count(), 1) << "the selection did not stay";

  journey.TypeLine(QStringLiteral("HEIGHT"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("高さと厚み")));
  journeys::TypeOverControl(journey, 1075, "2400");
  QWidget* thickness = journeys::DialogControl(journey, 194);
  ASSERT_NE(thickness, nullptr);
  if (!thickness->property("checked").toBool()) journeys::ClickControl(journey, 194);
  ASSERT_TRUE(thickness->property("checked").toBool());
  QWidget* height = journeys::DialogControl(journey, 192);
  ASSERT_NE(height, nullptr);
  if (height->property("checked").toBool()) journeys::ClickControl(journey, 192);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("図形を選択してください")))
      << "HEIGHT did not apply and ask again: " << journey.prompt().toStdString();
  // The window system gives the view the focus back once the dialog has gone.
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.view()->hasFocus(); }, 5000));
  journey.Settle();
  EXPECT_TRUE(Shows3DMenus(journey)) << "the dialog's OK switched 3D editing off: "
                                     << MenuBarTitles(journey).join(' ').toStdString();

  // The right button at the selection brings the dialog back; キャンセル ends.
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("高さと厚み")));
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.view()->hasFocus(); }, 5000));
  journey.Settle();
  EXPECT_TRUE(Shows3DMenus(journey)) << "the dialog's キャンセル switched 3D editing off: "
                                     << MenuBarTitles(journey).join(' ').toStdString();

  // A 3D line typed with its heights, from the ３次元化 menu's command.
  journey.TypeLine(QStringLiteral("LINE3"));
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE3")))
      << "LINE3 did not start: " << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*20000,10000,500"));
  journey.TypeLine(QStringLiteral("*26000,14000,2900"));
  journey.Escape();
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey));
  EXPECT_EQ(journey.beeps(), 0);
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines3d.size(), 1u) << saved.Describe();
  const journeys::SavedLine3d& l = saved.lines3d[0];
  EXPECT_EQ(l.p1, (std::array<double, 3>{20000, 10000, 500})) << saved.Describe();
  EXPECT_EQ(l.p2, (std::array<double, 3>{26000, 14000, 2900})) << saved.Describe();
  ASSERT_EQ(saved.lines.size(), 1u) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({5000, 3000}, {15000, 3000})) << saved.Describe();
  EXPECT_EQ(saved.lines[0].t, 2400) << "the thickness did not reach the selected line";
  EXPECT_EQ(saved.lines[0].h, 0);
}

}  // namespace
