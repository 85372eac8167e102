// The window commands through the real window: a second window of a
// drawing, the windows laid over one another, stacked from top to bottom,
// set side by side, the minimised ones lined up along the bottom; and all
// drawings closed at once, with the save question's キャンセル and いいえ.
// Each is checked by the windows' places on the drawing area and, for the
// closing, by the file left on disk as the independent reader reads it.
#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Journey;
using journeys::Right;
using journeys::Typed;

QMdiArea& Area(const Journey& journey) { return *journey.frame().mdi_area(); }

std::vector<QMdiSubWindow*> Windows(const Journey& journey) {
  const QList<QMdiSubWindow*> windows = Area(journey).subWindowList(QMdiArea::CreationOrder);
  return {windows.begin(), windows.end()};
}

std::vector<QMdiSubWindow*> NormalWindows(const Journey& journey) {
  std::vector<QMdiSubWindow*> normal;
  for (QMdiSubWindow* w : Windows(journey))
    if (w->isVisible() && !w->isMinimized()) normal.push_back(w);
  return normal;
}

std::string Places(const Journey& journey) {
  std::string out;
  for (QMdiSubWindow* w : Windows(journey)) {
    const QRect g = w->geometry();
    out += " [" + w->windowTitle().toStdString() + " " + std::to_string(g.x()) + "," + std::to_string(g.y()) +
           " " + std::to_string(g.width()) + "x" + std::to_string(g.height()) +
           (w->isMinimized() ? " minimised" : "") + "]";
  }
  return out;
}

void MenuWindow(Journey& journey, const char* item) {
  journey.Menu({QStringLiteral("ウィンドウ"), QString::fromUtf8(item)});
  journey.Settle();
}

// The windows stacked from the top of the area to its bottom: each as wide
// as the area, as high as the others to a pixel, one below the other.
void ExpectStacked(const Journey& journey) {
  const QRect area = Area(journey).viewport()->rect();
  std::vector<QRect> places;
  for (QMdiSubWindow* w : NormalWindows(journey)) places.push_back(w->geometry());
  ASSERT_GE(places.size(), 2u) << Places(journey);
  std::sort(places.begin(), places.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
  for (std::size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(Places(journey));
    EXPECT_EQ(places[i].left(), area.left());
    EXPECT_EQ(places[i].width(), area.width());
    EXPECT_NEAR(places[i].height(), area.height() / static_cast<int>(places.size()), 1);
    if (i > 0) EXPECT_EQ(places[i].top(), places[i - 1].bottom() + 1) << "window " << i;
  }
  EXPECT_EQ(places.front().top(), area.top()) << Places(journey);
  EXPECT_EQ(places.back().bottom(), area.bottom()) << Places(journey);
}

// The windows side by side from the left of the area to its right.
void ExpectSideBySide(const Journey& journey) {
  const QRect area = Area(journey).viewport()->rect();
  std::vector<QRect> places;
  for (QMdiSubWindow* w : NormalWindows(journey)) places.push_back(w->geometry());
  ASSERT_GE(places.size(), 2u) << Places(journey);
  std::sort(places.begin(), places.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
  for (std::size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(Places(journey));
    EXPECT_EQ(places[i].top(), area.top());
    EXPECT_EQ(places[i].height(), area.height());
    EXPECT_NEAR(places[i].width(), area.width() / static_cast<int>(places.size()), 1);
    if (i > 0) EXPECT_EQ(places[i].left(), places[i - 1].right() + 1) << "window " << i;
  }
  EXPECT_EQ(places.front().left(), area.left()) << Places(journey);
  EXPECT_EQ(places.back().right(), area.right()) << Places(journey);
}

// Laid over one another: the size a new window opens with (most of the
// area), each corner below and right of the one before, the active window
// in front.
void ExpectCascaded(const Journey& journey) {
  std::vector<QMdiSubWindow*> normal = NormalWindows(journey);
  ASSERT_GE(normal.size(), 2u) << Places(journey);
  std::vector<QRect> places;
  for (QMdiSubWindow* w : normal) places.push_back(w->geometry());
  std::sort(places.begin(), places.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
  EXPECT_EQ(places[0].size(), Area(journey).viewport()->size() * 3 / 4) << Places(journey);
  EXPECT_EQ(places[0].topLeft(), QPoint(0, 0)) << Places(journey);
  for (std::size_t i = 1; i < places.size(); ++i) {
    SCOPED_TRACE(Places(journey));
    EXPECT_EQ(places[i].size(), places[0].size());
    EXPECT_GT(places[i].top(), places[i - 1].top());
    EXPECT_GT(places[i].left(), places[i - 1].left());
  }
  // The window in front is the lowest, rightmost one.
  QMdiSubWindow* active = Area(journey).activeSubWindow();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->geometry(), places.back()) << Places(journey);
}

std::vector<QString> Titles(const Journey& journey) {
  std::vector<QString> titles;
  for (QMdiSubWindow* w : Windows(journey)) titles.push_back(w->windowTitle().remove(QStringLiteral("[*]")));
  return titles;
}

TEST(WindowCommandJourney, NewWindowAndTheThreeArrangements) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  const std::filesystem::path section = journey.WriteDrawing("SECT.MPX");
  journey.Start(std::vector<std::filesystem::path>{plan, section});
  ASSERT_EQ(Titles(journey), (std::vector<QString>{QStringLiteral("PLAN.MPX"), QStringLiteral("SECT.MPX")}));

  // WNEW: a second window of the drawing in front, numbered with the first.
  MenuWindow(journey, "新規ウィンドウ");
  const std::vector<QString> three{QStringLiteral("PLAN.MPX"), QStringLiteral("SECT.MPX:1"),
                                   QStringLiteral("SECT.MPX:2")};
  EXPECT_TRUE(journey.WaitUntil([&journey, &three] { return Titles(journey) == three; }, 3000))
      << Places(journey);

  {
    SCOPED_TRACE("WHORIZONTAL from the menu");
    MenuWindow(journey, "上下に並べて表示");
    ExpectStacked(journey);
  }
  {
    SCOPED_TRACE("WVERTICAL from the menu");
    MenuWindow(journey, "左右に並べて表示");
    ExpectSideBySide(journey);
  }
  {
    SCOPED_TRACE("WCASCADE from the menu");
    MenuWindow(journey, "重ねて表示");
    ExpectCascaded(journey);
  }
  {
    SCOPED_TRACE("WHORIZONTAL typed");
    journey.TypeLine(QStringLiteral("WHORIZONTAL"));
    journey.Settle();
    ExpectStacked(journey);
  }
  {
    SCOPED_TRACE("WVERTICAL typed");
    journey.TypeLine(QStringLiteral("WVERTICAL"));
    journey.Settle();
    ExpectSideBySide(journey);
  }
  {
    SCOPED_TRACE("WCASCADE typed");
    journey.TypeLine(QStringLiteral("WCASCADE"));
    journey.Settle();
    ExpectCascaded(journey);
  }
}

// WICON lines up only the minimised windows: with none minimised, the
// windows laid over one another keep their places.
TEST(WindowCommandJourney, ArrangeIconsLeavesTheOpenWindowsWhereTheyAre) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  const std::filesystem::path section = journey.WriteDrawing("SECT.MPX");
  const std::filesystem::path elevation = journey.WriteDrawing("ELEV.MPX");
  journey.Start(std::vector<std::filesystem::path>{plan, section, elevation});
  MenuWindow(journey, "重ねて表示");
  ASSERT_EQ(Windows(journey).size(), 3u);
  std::vector<QRect> kept;
  for (QMdiSubWindow* w : Windows(journey)) kept.push_back(w->geometry());

  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("アイコンの整列")});
  journey.Settle();
  std::vector<QRect> now;
  for (QMdiSubWindow* w : Windows(journey)) now.push_back(w->geometry());
  EXPECT_EQ(now, kept) << "a window that is not minimised moved:" << Places(journey);
  journey.TypeLine(QStringLiteral("WICON"));
  journey.Settle();
  now.clear();
  for (QMdiSubWindow* w : Windows(journey)) now.push_back(w->geometry());
  EXPECT_EQ(now, kept) << "typed: a window that is not minimised moved:" << Places(journey);
}

// CLOSEALL from the File menu: while a command runs that may not be ended
// it beeps and closes nothing; with one changed drawing, キャンセル on the
// save question keeps every window, いいえ closes them all and leaves the
// file as it was saved.
TEST(WindowCommandJourney, CloseAllAsksForTheChangedDrawing) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  const std::filesystem::path section = journey.WriteDrawing("SECT.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 10000, 10000, 30000, 10000);
    doc.AddPrimitive(1, &line);
  });
  journey.Start(std::vector<std::filesystem::path>{plan, section});
  journeys::RunSteps(journey, {Typed("POINT"), At(20000, 20000), Right()});
  const std::vector<QString> titles = Titles(journey);
  {
    SCOPED_TRACE("a command runs");
    journeys::RunSteps(journey, {Typed("DIST"), At(15000, 25000), journeys::Running()});
    const QString running = journey.running_command(), prompt = journey.prompt();
    const int beeps = journey.beeps();
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("すべて閉じる")});
    journey.Settle();
    EXPECT_GT(journey.beeps(), beeps) << "no beep";
    EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a question while the command runs";
    EXPECT_EQ(Titles(journey), titles);
    EXPECT_EQ(journey.running_command(), running);
    EXPECT_EQ(journey.prompt(), prompt);
    journey.Escape();
    journey.Escape();
    ASSERT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString();
  }
  {
    SCOPED_TRACE("キャンセル");
    QString asked;
    journey.AnswerNextDialog([&journey, &asked](QWidget* dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) asked = box->text();
      journey.ClickDialogButton(QStringLiteral("キャンセル"));
    });
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("すべて閉じる")});
    EXPECT_TRUE(journey.answers_used()) << "no save question";
    EXPECT_TRUE(asked.contains(QStringLiteral("SECT"))) << asked.toStdString();
    journey.Settle();
    EXPECT_EQ(Titles(journey), titles) << "キャンセル closed a window";
  }
  {
    SCOPED_TRACE("いいえ");
    journey.AnswerNextDialogWith(QStringLiteral("いいえ"));
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("すべて閉じる")});
    EXPECT_TRUE(journey.answers_used()) << "no save question";
    EXPECT_TRUE(journey.WaitUntil([&journey] { return Windows(journey).empty(); }, 5000)) << Places(journey);
    EXPECT_EQ(journey.ActiveDialogTitle(), QString());
  }
  // The drawing on disk holds its line and not the point the answer いいえ
  // dropped.
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(section);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({10000, 10000}, {30000, 10000})) << saved.Describe();
  EXPECT_TRUE(saved.points.empty()) << saved.Describe();
}

}  // namespace
