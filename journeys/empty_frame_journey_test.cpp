// The program's window with every drawing closed: the file menu's
// shortcuts still do what their items do (Ctrl+N a new drawing, Ctrl+O
// the open dialog), a typed file command runs, and the command line does
// not keep the text typed for the drawing that closed. The new drawing is
// drawn in, saved under a name through the save-as dialog and read back.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <functional>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

namespace line = geometry::fields::line;
using journeys::DrawingPoint;
using journeys::Journey;

int DrawingWindows(const Journey& journey) {
  return static_cast<int>(journey.frame().mdi_area()->subWindowList().size());
}

void CloseAll(Journey& journey) {
  if (DrawingWindows(journey) == 0) return;  // the item is greyed then
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("すべて閉じる")});
  journey.Settle();
  ASSERT_EQ(DrawingWindows(journey), 0) << "すべて閉じる left a window open";
}

// Waits until the frame shows `count` drawing windows (a posted command
// opens its window on the next turn of the event loop).
bool WaitForWindows(Journey& journey, int count) {
  return journey.WaitUntil([&journey, count] { return DrawingWindows(journey) == count; }, 5000);
}

// What a way of asking for a file command did: a window opened, or the
// title of the dialog it brought (answered with キャンセル).
struct Outcome {
  int windows = 0;
  QString dialog;
};

Outcome Observe(Journey& journey, const std::function<void()>& ask) {
  Outcome seen;
  journey.AnswerNextDialog([&seen](QWidget* dialog) {
    seen.dialog = dialog->windowTitle();
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
      if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) {
        QTest::mouseClick(cancel, Qt::LeftButton);
        return;
      }
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  const int queued = journey.answers_left();
  ask();
  // Either a window opens (a posted command opens it on a later turn of
  // the event loop) or the dialog shows and takes its answer.
  journey.WaitUntil([&journey, queued] { return DrawingWindows(journey) == 1 || journey.answers_left() < queued; });
  journey.Settle();
  seen.windows = DrawingWindows(journey);
  return seen;
}

struct FileShortcutCase {
  const char* name;
  QString item;  // the file menu's item
  std::function<void(Journey&)> shortcut;
};

// With no drawing open each way of asking for a file command gives what
// its menu item gives.
TEST(EmptyFrameJourney, FileShortcutsAndTypedNamesDoWhatTheirMenuItemsDo) {
  const FileShortcutCase cases[] = {
      {"Ctrl+N", QStringLiteral("新規作成"), [](Journey& j) { j.Key(Qt::Key_N, Qt::ControlModifier); }},
      {"typed NEW", QStringLiteral("新規作成"), [](Journey& j) { j.TypeLine(QStringLiteral("NEW")); }},
      {"Ctrl+O", QStringLiteral("開く"), [](Journey& j) { j.Key(Qt::Key_O, Qt::ControlModifier); }},
  };
  Journey journey(std::chrono::seconds(120));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  for (const FileShortcutCase& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAll(journey);
    const Outcome by_menu =
        Observe(journey, [&] { journey.Menu({QStringLiteral("ファイル"), c.item}); });
    CloseAll(journey);
    const Outcome by_key = Observe(journey, [&] { c.shortcut(journey); });
    EXPECT_EQ(by_key.windows, by_menu.windows) << "the drawing windows differ from the menu item's";
    EXPECT_EQ(by_key.dialog.toStdString(), by_menu.dialog.toStdString())
        << "the dialog differs from the menu item's";
  }
  EXPECT_EQ(journey.beeps(), 0);
}

// Text typed for a drawing and left unfinished goes with the last drawing:
// the empty frame's command line is empty. Ctrl+N then gives a drawing
// that draws, saves under a new name and reads back.
TEST(EmptyFrameJourney, CtrlNAfterCloseAllGivesADrawingThatSavesAsAndReadsBack) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.Type(QStringLiteral("LIN"));
  ASSERT_EQ(journey.command_line(), QStringLiteral("LIN"));
  CloseAll(journey);
  EXPECT_TRUE(journey.command_line().isEmpty())
      << "the command line keeps \"" << journey.command_line().toStdString() << "\"";

  journey.Key(Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(WaitForWindows(journey, 1)) << "Ctrl+N opened no drawing";
  journey.Settle();
  ASSERT_NE(journey.view(), nullptr);

  // The idle line input: two clicks, one line.
  const DrawingPoint from = journey.ViewPoint(0.3, 0.4), to = journey.ViewPoint(0.6, 0.55);
  journey.Click(from);
  journey.Click(to);
  journey.Escape();

  const std::filesystem::path file = journey.folder() / "NEWONE.MPX";
  journey.AnswerNextDialog([file](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(file.string()));
    EXPECT_FALSE(dialog->isVisible()) << "Return left the save dialog open";
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  journey.Settle();
  ASSERT_TRUE(journey.answers_used()) << "名前をつけて保存 asked for no name";

  const auto back = journey.ReadBack(file);
  ASSERT_NE(back, nullptr) << "nothing saved as " << file;
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  const double tolerance = journey.PixelSize() * 1.5;
  auto near = [tolerance](double x, double y, DrawingPoint p) {
    return std::abs(x - p.x) <= tolerance && std::abs(y - p.y) <= tolerance;
  };
  const geometry::PrimitiveRecord* r = lines.front();
  EXPECT_TRUE(near(geometry::Get(r, line::x1), geometry::Get(r, line::y1), from));
  EXPECT_TRUE(near(geometry::Get(r, line::x2), geometry::Get(r, line::y2), to));
}

}  // namespace
