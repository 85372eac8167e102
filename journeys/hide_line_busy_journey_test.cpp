// A drawing of 14,400 faces turned into its hidden-line drawing (表示 →
// 隠線除去, OK) while another program calls the drawing over a bus of the
// journey's own. The progress window takes all of the user's input while
// the calculation runs, but the program still answers the bus: the client
// adds lines (SetLine), asks for repaints (Redraw) and for a close, which is
// refused, and the windows are laid out from the Window menu, all while the
// progress window shows.
// The calculation reads a copy of its own, so none of that is lost or harms
// it: once it has ended and its drawing has opened, the user brings the
// drawing's window back, draws a line of their own and saves with Ctrl+S,
// and the independent reader's diff of the file against the one it was
// opened from lists the client's lines and the user's, each where it was
// drawn with the drawing's current layer and colour, and nothing else.
// A client's Quit while the progress window shows is refused: the program
// stays and the hidden-line drawing opens.
#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtTest/QTest>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMdiSubWindow>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "journeys/automation_bus.h"
#include "journeys/busy_scene.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Client;
using journeys::ErrorOf;
using journeys::Journey;

// The program started for another program, with the journey's own bus and
// a client on it.
class HideLineBusyJourney : public ::testing::Test {
 protected:
  // The scene opened by the client and turned south-west by the user, and
  // 隠線除去 chosen from the menu: its dialog shows, its OK not yet clicked.
  void ChooseHiddenLinesOnTheScene() {
    ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
    journeys::OpenBusyScene(journey, client, &opened);
    if (HasFatalFailure()) return;
    // The menu bar of a drawing comes with the frame's next idle pass after
    // its window came forward; a user waits for it.
    ASSERT_TRUE(journey.WaitUntil([&] {
      for (QAction* menu : journey.frame().menuBar()->actions())
        if (journeys::PlainText(menu->text()) == QStringLiteral("レンダリング")) return true;
      return false;
    })) << "the drawing's menu bar does not come";
    // Hidden lines need a 3D view, typed into the drawing's window once the
    // user has clicked it forward.
    journeys::TurnSceneSouthWest(journey);
    if (HasFatalFailure()) return;
    windows_before = journeys::WindowTitlesInOpeningOrder(journey);
    journey.Menu({QStringLiteral("表示"), QStringLiteral("隠線除去")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("隠線除去"))) << "隠線除去 shows no dialog";
  }
  journeys::PrivateBus bus;
  Journey journey{std::chrono::seconds(280)};
  Client client{bus, QStringLiteral("hide-line-client")};
  journeys::OpenedScene opened;
  QStringList windows_before;
};

TEST_F(HideLineBusyJourney, LinesAddedWhileItCalculatesAreKeptAndSaved) {
  ChooseHiddenLinesOnTheScene();
  if (HasFatalFailure()) return;
  const std::filesystem::path& scene_file = opened.file;
  const QString& scene = opened.drawing;

  // What the user and the client do once the progress window shows: this
  // runs inside the calculation's own wait, which goes on only when it
  // returns, so every call below is made while the calculation runs.
  std::vector<journeys::SceneLine> answered;
  bool progress_shown = false;
  journey.AnswerNextDialog([&](QWidget* progress) {
    ASSERT_EQ(progress->windowTitle(), QStringLiteral("隠線処理計算中 ... "));
    progress_shown = true;
    journeys::AddClientLinesWithRedraws(journey, client, scene, &answered);
    journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("上下に並べて表示")});
    journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("重ねて表示")});
    // A close of the drawing is refused while its command runs.
    EXPECT_FALSE(ErrorOf(client.Call(journey, scene, QStringLiteral("Close"))).isEmpty());
    EXPECT_TRUE(progress->isVisible()) << "the calculation ended under the calls";
  });
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journeys::WindowTitlesInOpeningOrder(journey).size() == windows_before.size() + 1; },
                                200000))
      << "the hidden-line drawing does not open";
  ASSERT_TRUE(journeys::CommandEnds(journey, 30000));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  ASSERT_TRUE(progress_shown) << "no progress window showed";
  ASSERT_EQ(answered.size(), 4u);

  // The drawing's window brought forward with a click on its title bar.
  QMdiSubWindow* scene_window = journeys::DrawingWindowTitled(journey, QStringLiteral("SCENE.MPX"));
  ASSERT_NE(scene_window, nullptr) << "the scene's window went";
  journeys::ClickTitleBar(scene_window);
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == scene_file; })) << "the scene is not in front";
  journey.TypeLine(QStringLiteral("PLAN"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() && journey.view()->transform().m_nProjection == 0; }))
      << "PLAN does not bring the plan back";
  // A line of the user's own, typed end to end.
  journeys::DrawUsersLineAndSave(journey);
  // Every face kept as it was; the client's lines and the user's added and
  // nothing else.
  journeys::ExpectOnlyLinesAdded(opened.before, scene_file, answered);
}

// The calculation's progress window holds the program in a loop of its own
// until the engine has ended, and the hidden-line drawing opens after it: a
// client's Quit meanwhile (the scene has no change) is refused, the program
// stays and the drawing opens.
TEST_F(HideLineBusyJourney, QuitWhileItCalculatesIsRefusedAndTheDrawingOpens) {
  ChooseHiddenLinesOnTheScene();
  if (HasFatalFailure()) return;

  QString refused;
  bool progress_shown = false, calculating_throughout = false;
  journey.AnswerNextDialog([&](QWidget* progress) {
    progress_shown = progress->windowTitle() == QStringLiteral("隠線処理計算中 ... ");
    refused = ErrorOf(client.Call(journey, journeys::kApplication, QStringLiteral("Quit")));
    calculating_throughout = progress->isVisible();
  });
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journeys::WindowTitlesInOpeningOrder(journey).size() == windows_before.size() + 1; },
                                200000))
      << "the hidden-line drawing does not open";
  ASSERT_TRUE(journeys::CommandEnds(journey, 30000));
  ASSERT_TRUE(progress_shown) << "no progress window showed";
  EXPECT_TRUE(calculating_throughout) << "the calculation ended under the call";
  EXPECT_TRUE(refused.contains(QStringLiteral("busy"))) << "Quit: " << refused.toStdString();
  EXPECT_TRUE(journey.frame().isVisible()) << "the main window went";
  EXPECT_NE(journeys::DrawingWindowTitled(journey, QStringLiteral("SCENE.MPX")), nullptr) << "the scene's window went";
}

}  // namespace
