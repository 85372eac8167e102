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
// colour, and nothing else.
#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "journeys/automation_bus.h"
#include "journeys/face_grid.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/navigation/display_services.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Client;
using journeys::ErrorOf;
using journeys::Journey;

constexpr int kFacesAcross = 120;
// The drawing's current layer and colour, which the lines take.
constexpr int kCurrentLayer = 6, kCurrentColor = 4;

void FillWithFaces(document::COrvaneDoc& doc) {
  journeys::AddFaceGrid(doc, kFacesAcross);
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = kCurrentLayer;
  a.color = kCurrentColor;
}

// The captions the build's progress window shows while it collects the
// faces and while it builds the tree.
bool IsBuildProgress(const QWidget* w) {
  const QString title = w->windowTitle();
  return title == QStringLiteral("３次元データの生成中") || title == QStringLiteral("隠面除去表示の準備中") ||
         title == QStringLiteral("隠面除去表示");
}

// Runs `steps` once, as soon as the build's progress window has shown: they
// are posted when it shows and run at the build's first look at the events,
// inside the build, which goes on only when they return.
class WhenBuildShows : public QObject {
 public:
  explicit WhenBuildShows(std::function<void(QWidget*)> steps) : steps_(std::move(steps)) {
    qApp->installEventFilter(this);
  }
  ~WhenBuildShows() override { qApp->removeEventFilter(this); }
  bool ran() const { return ran_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (steps_ && event->type() == QEvent::Show && w && w->isWindow() && IsBuildProgress(w)) {
      QPointer<QWidget> shown(w);
      QTimer::singleShot(0, this, [this, shown, steps = std::exchange(steps_, nullptr)] {
        ran_ = true;
        ASSERT_FALSE(shown.isNull()) << "the progress window went before the events were looked at";
        steps(shown.data());
      });
    }
    return false;
  }

 private:
  std::function<void(QWidget*)> steps_;
  bool ran_ = false;
};

bool HiddenSurfacesShown(Journey& journey) {
  view::DrawingView* v = journey.view();
  return v && v->display3d_services &&
         v->display3d_services->MethodOn(view::navigation::HiddenSurfaceMethod::kBsp);
}

TEST(HiddenSurfaceBusyJourney, LinesAddedWhileTheDisplayIsBuiltAreKeptAndSaved) {
  journeys::PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(280));
  Client client(bus, QStringLiteral("hidden-surface-client"));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  const std::filesystem::path scene_file = journey.WriteDrawing("SCENE.MPX", FillWithFaces);
  const std::filesystem::path before = journey.folder() / "BEFORE.MPX";
  std::filesystem::copy_file(scene_file, before);
  journey.StartForAutomation();
  ASSERT_TRUE(client.connected());
  const QString scene = client.Open(journey, scene_file);
  ASSERT_FALSE(scene.isEmpty());
  ASSERT_EQ(ErrorOf(client.Call(journey, scene, QStringLiteral("ShowWindow"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == scene_file; })) << "the scene is not in front";
  QMdiSubWindow* scene_window = journeys::DrawingWindowTitled(journey, QStringLiteral("SCENE.MPX"));
  ASSERT_NE(scene_window, nullptr);
  journeys::ClickTitleBar(scene_window);
  // The south-west axonometric view, where the hidden surfaces can be
  // removed.
  journey.Type(QStringLiteral("SW"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.command_line() == QStringLiteral("SW"); }, 60000))
      << "the letters did not reach the command line";
  journey.Return();
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() && journey.view()->transform().m_nProjection != 0; }))
      << "SW does not turn the view";

  // What the client does once the progress window shows: this runs inside
  // the build, which goes on only when it returns, so every call below is
  // made while the tree is built.
  std::vector<std::array<double, 4>> answered;
  bool shown_throughout = false;
  WhenBuildShows during_build([&](QWidget* progress) {
    for (int k = 0; k < 4; ++k) {
      const double y = 2000.25 + k * 310.5;
      const std::array<double, 4> line{1500.5, y, 6200.75, y + 40.125};
      const QDBusMessage reply =
          client.Call(journey, scene, QStringLiteral("SetLine"), {line[0], line[1], line[2], line[3]});
      ASSERT_EQ(ErrorOf(reply), QString()) << "SetLine while the display is built";
      answered.push_back(line);
      ASSERT_EQ(ErrorOf(client.Call(journey, scene, QStringLiteral("Redraw"))), QString());
    }
    shown_throughout = progress->isVisible();
  });
  journey.TypeLine(QStringLiteral("XWING"));
  ASSERT_TRUE(journey.WaitUntil([&] { return during_build.ran() && HiddenSurfacesShown(journey); }, 200000))
      << "the hidden surfaces are not shown";
  ASSERT_TRUE(journeys::DialogsClosed(journey, 200000));
  EXPECT_TRUE(shown_throughout) << "the build ended under the calls";
  ASSERT_EQ(answered.size(), 4u);

  // Back to the plan, and a line of the user's own, typed end to end.
  journey.TypeLine(QStringLiteral("PLAN"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() && journey.view()->transform().m_nProjection == 0; }))
      << "PLAN does not bring the plan back";
  journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::Typed("*2500.5,9000.25"),
                               journeys::Typed("*7100.75,9600.5"), journeys::Right(), journeys::Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();

  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, scene_file, {"creundo", "delundo"});
  ASSERT_TRUE(diff.read) << diff.error;
  std::vector<std::map<std::string, double>> added;
  for (const auto& line : answered)
    added.push_back({{"x1", line[0]}, {"y1", line[1]}, {"x2", line[2]}, {"y2", line[3]},
                     {"layer", kCurrentLayer}, {"color", kCurrentColor}});
  added.push_back({{"x1", 2500.5}, {"y1", 9000.25}, {"x2", 7100.75}, {"y2", 9600.5},
                   {"layer", kCurrentLayer}, {"color", kCurrentColor}});
  // Every face kept as it was; the lines added and nothing else.
  journeys::ExpectChanged(diff, {}, added.size());
  journeys::ExpectAdded(diff, "OBJ_LINE", added);
}

}  // namespace
