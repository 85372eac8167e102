// A drawing of 14,400 faces shown with its hidden surfaces removed (XWING
// typed in a 3D view) while another program calls the drawing over a bus of
// the journey's own. The build's progress window lets events through, so
// the program answers the bus while it shows: the client adds lines
// (SetLine) and asks for repaints (Redraw), all while the tree is built.
// The build reads a copy of its own, so none of that is lost: once the
// display is on, the user goes back to the plan, draws a line of their own
// and saves with Ctrl+S, and the independent reader's diff of the file
// against the one it was opened from lists the client's lines and the
// user's, each where it was drawn with the drawing's current layer and
// colour, and nothing else. The client's Close of the unchanged drawing
// while the tree is built is refused, as during a rendering: the view and
// the drawing stay under the build; so is its ask for a point picked by the
// user, who could not answer it under the build's progress window.
#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "journeys/automation_bus.h"
#include "journeys/busy_scene.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/when_window_shows.h"
#include "view/navigation/display_services.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::ErrorOf;
using journeys::Journey;

// The captions the build's progress window shows while it collects the
// faces and while it builds the tree.
bool IsBuildProgress(const QWidget* w) {
  const QString title = w->windowTitle();
  return title == QStringLiteral("３次元データの生成中") || title == QStringLiteral("隠面除去表示の準備中") ||
         title == QStringLiteral("隠面除去表示");
}

bool HiddenSurfacesShown(Journey& journey) {
  view::DrawingView* v = journey.view();
  return v && v->display3d_services &&
         v->display3d_services->MethodOn(view::navigation::HiddenSurfaceMethod::kBsp);
}

class HiddenSurfaceBusyJourney : public journeys::BusySceneJourney {
 protected:
  HiddenSurfaceBusyJourney() : BusySceneJourney(QStringLiteral("hidden-surface-client")) {}
  // Types XWING, waits for the display to come on and for the progress
  // window to go.
  void ShowHiddenSurfaces(const journeys::WhenWindowShows& during_build) {
    journey.TypeLine(QStringLiteral("XWING"));
    ASSERT_TRUE(journey.WaitUntil([&] { return during_build.ran() && HiddenSurfacesShown(journey); }, 200000))
        << "the hidden surfaces are not shown";
    ASSERT_TRUE(journeys::DialogsClosed(journey, 200000));
  }
  // Back to the plan, and a line of the user's own, typed end to end and
  // saved: every face kept as it was; `answered` and the user's line added
  // and nothing else.
  void SaveAndCompare(const std::vector<journeys::SceneLine>& answered) {
    journey.TypeLine(QStringLiteral("PLAN"));
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() && journey.view()->transform().m_nProjection == 0; }))
        << "PLAN does not bring the plan back";
    journeys::DrawUsersLineAndSave(journey);
    journeys::ExpectOnlyLinesAdded(opened.before, opened.file, answered);
  }
};

TEST_F(HiddenSurfaceBusyJourney, LinesAddedWhileTheDisplayIsBuiltAreKeptAndSaved) {
  OpenSceneSouthWest();
  if (HasFatalFailure()) return;

  // What the client does once the progress window shows: this runs inside
  // the build, which goes on only when it returns, so every call below is
  // made while the tree is built.
  std::vector<journeys::SceneLine> answered;
  bool shown_throughout = false;
  journeys::WhenWindowShows during_build(IsBuildProgress, [&](QWidget* progress) {
    journeys::AddClientLinesWithRedraws(journey, client, opened.drawing, &answered);
    shown_throughout = progress->isVisible();
  });
  ShowHiddenSurfaces(during_build);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(shown_throughout) << "the build ended under the calls";
  ASSERT_EQ(answered.size(), 4u);
  SaveAndCompare(answered);
}

TEST_F(HiddenSurfaceBusyJourney, CloseWhileTheDisplayIsBuiltIsRefusedAndTheDrawingStays) {
  OpenSceneSouthWest();
  if (HasFatalFailure()) return;

  // The scene has no change: only the build in work stands against the
  // client's Close, which would take the view and its drawing out from
  // under it.
  QString refused;
  bool shown_throughout = false;
  journeys::WhenWindowShows during_build(IsBuildProgress, [&](QWidget* progress) {
    refused = ErrorOf(client.Call(journey, opened.drawing, QStringLiteral("Close")));
    shown_throughout = progress->isVisible();
  });
  ShowHiddenSurfaces(during_build);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(refused.contains(QStringLiteral("being rendered"))) << "Close: " << refused.toStdString();
  EXPECT_TRUE(shown_throughout) << "the build ended under the call";
  ASSERT_NE(journeys::DrawingWindowTitled(journey, QStringLiteral("SCENE.MPX")), nullptr)
      << "Close took the scene's window";
  SaveAndCompare({});
}

TEST_F(HiddenSurfaceBusyJourney, PickAskedWhileTheDisplayIsBuiltIsRefusedAndTheBuildEnds) {
  OpenSceneSouthWest();
  if (HasFatalFailure()) return;

  // The build's progress window holds the main window while it shows: a
  // pick waiting under it could never be answered there, and the build
  // would wait on it for ever. The client is told the drawing is being
  // rendered.
  QString refused;
  bool shown_throughout = false;
  journeys::WhenWindowShows during_build(IsBuildProgress, [&](QWidget* progress) {
    refused = ErrorOf(client.Call(journey, opened.drawing, QStringLiteral("GCIN"), {1500.5, 2000.25}));
    shown_throughout = progress->isVisible();
  });
  ShowHiddenSurfaces(during_build);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(refused.contains(QStringLiteral("being rendered"))) << "GCIN: " << refused.toStdString();
  EXPECT_TRUE(shown_throughout) << "the build ended under the call";
  SaveAndCompare({});
}

}  // namespace
