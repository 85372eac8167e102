// Two drawings named at the start, as "orvane A.MPX B.MPX" names them: each
// opens in a window of its own, and the main window's title names the
// active one as the user switches between them by the window menu and
// Ctrl+Tab; the line drawn goes into the drawing named in the title.
#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Journey;
using journeys::Right;
using journeys::Typed;

void WaitForFrameTitle(Journey& journey, const QString& title) {
  journey.WaitUntil([&journey, &title] { return journey.frame().windowTitle() == title; });
  EXPECT_EQ(journey.frame().windowTitle(), title);
}

TEST(FrameTitleJourney, TheMainWindowNamesTheActiveDrawing) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path first = journey.WriteDrawing("FIRST.MPX");
  const std::filesystem::path second = journey.WriteDrawing("SECOND.MPX");
  journey.Start(std::vector<std::filesystem::path>{first, second});
  ASSERT_EQ(journeys::WindowTitlesInOpeningOrder(journey),
            (QStringList{QStringLiteral("FIRST.MPX"), QStringLiteral("SECOND.MPX")}));
  // The drawing opened last is in front.
  WaitForFrameTitle(journey, QStringLiteral("ORVANE - SECOND.MPX"));

  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 FIRST.MPX")});
  WaitForFrameTitle(journey, QStringLiteral("ORVANE - FIRST.MPX"));
  journeys::RunSteps(journey, {Typed("LINE"), At(1000, 2000), At(7000, 2000), Right()});
  const journeys::DrawingPoint from = journey.Landed({1000, 2000});
  const journeys::DrawingPoint to = journey.Landed({7000, 2000});

  journey.Key(Qt::Key_Tab, Qt::ControlModifier);
  WaitForFrameTitle(journey, QStringLiteral("ORVANE - SECOND.MPX"));
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 FIRST.MPX")});
  WaitForFrameTitle(journey, QStringLiteral("ORVANE - FIRST.MPX"));

  // The line went into the drawing the title named, and Ctrl+S saves that one.
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(first);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({from.x, from.y}, {to.x, to.y})) << "no line from " << from.x << "," << from.y;
  const journeys::IndependentDrawing other = journeys::ReadIndependently(second);
  ASSERT_TRUE(other.read) << other.error;
  EXPECT_TRUE(other.lines.empty()) << "the line went into SECOND.MPX";

  // With no drawing left the title is the program's alone.
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  WaitForFrameTitle(journey, QStringLiteral("ORVANE - SECOND.MPX"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  WaitForFrameTitle(journey, QStringLiteral("ORVANE"));
}

}  // namespace
