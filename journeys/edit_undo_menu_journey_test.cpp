// 元に戻す and やり直し of the Edit menu, clicked as a user does who does not
// know the keys: a deletion taken back and done again, and a line drawn
// then taken back, each seen on screen and kept by the saved drawing.
#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;
namespace line = geometry::fields::line;

const DrawingPoint kOnFirst{10000, 10000}, kOnSecond{10000, 20000};

int LiveLines(const journeys::Journey& journey) {
  return static_cast<int>(journeys::LivePrimitives(journey.view()->document(), geometry::OBJ_LINE).size());
}

bool HasLineFrom(const document::COrvaneDoc& doc, double x1, double y1) {
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(doc, geometry::OBJ_LINE))
    if (std::abs(geometry::Get(r, line::x1) - x1) < 1 && std::abs(geometry::Get(r, line::y1) - y1) < 1) return true;
  return false;
}

TEST(EditUndoMenuJourney, TheEditMenuTakesBackAndRedoesWhatTheKeysDo) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 1);
  journey.Start(journey.WriteDrawing("UNDO.MPX", [](document::COrvaneDoc& doc) {
    for (const double y : {kOnFirst.y, kOnSecond.y}) {
      const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, y, 15000, y);
      doc.AddPrimitive(1, &r);
    }
  }));
  ASSERT_EQ(LiveLines(journey), 2);

  // The items show the keys that do the same.
  QStringList items;
  for (QAction* top : journey.frame().menuBar()->actions())
    if (top->text().startsWith(QStringLiteral("編集")) && top->menu())
      for (QAction* item : top->menu()->actions())
        items << item->text() + QLatin1Char('\t') + item->shortcut().toString();
  EXPECT_TRUE(items.contains(QStringLiteral("元に戻す(&U)\tCtrl+Z"))) << items.join(" | ").toStdString();
  EXPECT_TRUE(items.contains(QStringLiteral("やり直し(&R)\tCtrl+A"))) << items.join(" | ").toStdString();

  // A deletion taken back and done again.
  journey.Click(kOnFirst);
  ASSERT_EQ(journey.view()->document().selected_count(), 1) << "the click did not pick the line";
  journey.TypeLine(QStringLiteral("DEL"));
  journey.Settle();
  ASSERT_EQ(LiveLines(journey), 1);
  journey.Menu({QStringLiteral("編集"), QStringLiteral("元に戻す")});
  journey.Settle();
  EXPECT_EQ(LiveLines(journey), 2) << "元に戻す did not bring the deleted line back";
  EXPECT_TRUE(journey.ShowsFigureAt(kOnFirst, 3)) << "the line is back but not drawn";
  journey.Menu({QStringLiteral("編集"), QStringLiteral("やり直し")});
  journey.Settle();
  EXPECT_EQ(LiveLines(journey), 1) << "やり直し did not delete the line again";
  EXPECT_FALSE(journey.ShowsFigureAt(kOnFirst, 1)) << "the deleted line is still drawn";

  // A line drawn through the command line, then taken back.
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click({30000, 30000});
  journey.Click({40000, 30000});
  journey.Escape();
  journey.Escape();
  journey.Settle();
  ASSERT_EQ(LiveLines(journey), 2) << "LINE drew no line";
  journey.Menu({QStringLiteral("編集"), QStringLiteral("元に戻す")});
  journey.Settle();
  EXPECT_EQ(LiveLines(journey), 1) << "元に戻す did not take the drawn line back";

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 1u);
  EXPECT_FALSE(HasLineFrom(*back, 5000, kOnFirst.y)) << "the line deleted again came back in the file";
  EXPECT_TRUE(HasLineFrom(*back, 5000, kOnSecond.y)) << "the untouched line is missing from the file";
}


// A long day's chain of steps taken back to the start and done again: an
// arc and a Japanese text off the current look, the arc pasted ten times,
// ten lines drawn, five of them cut and pasted elsewhere; Ctrl+Z to the
// start gives the drawing as it was opened, Ctrl+A to the end the drawing
// as it was before the first Ctrl+Z, and a new step then forgets what was
// left to redo. Each state is saved with Ctrl+S and read back by the
// independent reader; figures are compared by all their values, wherever
// in the file they stand.
TEST(EditUndoMenuJourney, ThirtyStepsTakenBackAndDoneAgainComeBackAsTheyWere) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("CHAIN.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 5, a.color = 3, a.group = 4, a.ltype = 2, a.width = 3;
    doc.AddArc(10000.5, 10000.25, 2000.75, 20, 160, 0, 0);
    doc.AddText("\x93\xfa\x96\x7b\x8c\xea", 5000.25, 30000.5, 0);  // 日本語 in CP932
    a.layer = 1, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
  }));
  const std::filesystem::path opened = journeys::KeepSavedDrawing(journey, "opened.mpx");
  const auto read = [](const std::filesystem::path& path) {
    journeys::IndependentDrawing d = journeys::ReadIndependently(path);
    EXPECT_TRUE(d.read) << d.error;
    return d;
  };
  const auto expect_same = [](const journeys::IndependentDrawing& got, const journeys::IndependentDrawing& wanted,
                              const char* what) {
    const journeys::IndependentDrawing extra = got.AddedSince(wanted), missing = wanted.AddedSince(got);
    EXPECT_TRUE(extra.Describe().empty() && missing.Describe().empty())
        << what << ": more\n" << extra.Describe() << "missing\n" << missing.Describe();
  };
  // The saved drawing as it is now (Ctrl+S needs a change to save: the
  // steps always leave one).
  const auto saved_now = [&](const std::string& name) {
    journey.Save();
    return journeys::KeepSavedDrawing(journey, name);
  };

  int steps = 0;
  // The arc copied from its centre, pasted ten times.
  journeys::RunSteps(journey, {journeys::MenuItem("編集/コピー"), journeys::At(10000.5, 12001),
                               journeys::Prompt("コピーする基点を指示"), journeys::At(10000.5, 10000.25)});
  for (int i = 0; i < 10; ++i, ++steps)
    journeys::RunSteps(journey, {journeys::MenuItem("編集/貼り付け"), journeys::Prompt("貼り付ける位置を指示"),
                                 journeys::At(20000.5 + 3000 * i, 10000.25)});
  // Ten lines, each a step of its own: the right button ends each one.
  journey.TypeLine(QStringLiteral("LINE"));
  for (int i = 0; i < 10; ++i, ++steps) {
    journey.Click({5000.5, 15000.5 + 1000 * i});
    journey.Click({15000.5, 15000.5 + 1000 * i});
    journey.RightClick({45000.5, 35000.5});
  }
  journey.Escape();
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  // Five of them cut and each pasted elsewhere.
  for (int i = 0; i < 5; ++i, steps += 2) {
    journeys::RunSteps(journey, {journeys::MenuItem("編集/切り取り"), journeys::At(10000.5, 15000.5 + 1000 * i),
                                 journeys::Prompt("コピーする基点を指示"), journeys::At(5000.5, 15000.5 + 1000 * i)});
    journeys::RunSteps(journey, {journeys::MenuItem("編集/貼り付け"), journeys::Prompt("貼り付ける位置を指示"),
                                 journeys::At(30000.5, 20000.5 + 1000 * i)});
  }
  ASSERT_EQ(steps, 30);
  const std::filesystem::path done = saved_now("done.mpx");
  const journeys::IndependentDrawing at_start = read(opened), at_end = read(done);
  ASSERT_EQ(at_end.arcs.size(), 11u) << at_end.Describe();
  ASSERT_EQ(at_end.lines.size(), 10u) << at_end.Describe();

  for (int i = 0; i < steps; ++i) journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  expect_same(read(saved_now("undone.mpx")), at_start, "after every step taken back");
  // One more Ctrl+Z has nothing to take back.
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  for (int i = 0; i < steps; ++i) journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Settle();
  expect_same(read(saved_now("redone.mpx")), at_end, "after every step done again");

  // Three steps back, then a new one: the three cannot be done again.
  for (int i = 0; i < 3; ++i) journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.TypeLine(QStringLiteral("POINT"));
  journey.Click({40000.5, 35000.5});
  journey.RightClick({40000.5, 35000.5});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  for (int i = 0; i < 3; ++i) journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Settle();
  const journeys::IndependentDrawing last = read(saved_now("last.mpx"));
  const journeys::IndependentDrawing gone = at_end.AddedSince(last);
  // The last two pastes and the last cut went for good.
  EXPECT_EQ(gone.lines.size(), 2u) << "gone:\n" << gone.Describe();
  EXPECT_EQ(last.points.size(), 1u) << last.Describe();
  EXPECT_EQ(last.lines.size(), 9u) << last.Describe();
}


// Undo across a save and after a reopen: a line drawn and saved is taken
// back by Ctrl+Z and brought back by Ctrl+A after the save; the drawing
// closed and opened again from the recent files has nothing to take back,
// and its Ctrl+Z leaves both lines on the screen and the drawing unchanged.
TEST(EditUndoMenuJourney, UndoReachesBackOverASaveButNotOverAReopen) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path path = journey.WriteDrawing("AGAIN.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000.5, 10000.5, 15000.5, 10000.5);
    doc.AddPrimitive(1, &r);
  });
  journey.Start(path);
  journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::At(5000.5, 20000.5), journeys::At(15000.5, 20000.5),
                               journeys::Esc(), journeys::Esc()});
  journey.Save();
  const DrawingPoint drawn{10000.5, 20000.5}, kept{10000.5, 10000.5};
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  EXPECT_FALSE(journey.ShowsFigureAt(drawn, 2)) << "Ctrl+Z after the save did not take the line back";
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Settle();
  EXPECT_TRUE(journey.ShowsFigureAt(drawn, 3)) << "Ctrl+A did not bring the line back";
  journey.Save();
  const std::string saved_bytes = [&] {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, &bytes));
    return bytes;
  }();

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("1 ") + QString::fromStdString(path.string())});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() != nullptr && journey.DrawingPath() == path; }))
      << "the drawing did not open again";
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  EXPECT_TRUE(journey.ShowsFigureAt(drawn, 3)) << "Ctrl+Z after the reopen took the drawn line back";
  EXPECT_TRUE(journey.ShowsFigureAt(kept, 3)) << "Ctrl+Z after the reopen took the drawing's line back";
  EXPECT_FALSE(journey.view()->document().IsModified()) << "Ctrl+Z with nothing to take back changed the drawing";
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, &bytes));
  EXPECT_TRUE(bytes == saved_bytes);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(path);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_EQ(saved.lines.size(), 2u) << saved.Describe();
}

}  // namespace
