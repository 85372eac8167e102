// The scene of the journeys in which a client on the bus changes a drawing
// while long 3D work on it runs: the grid of faces, with the drawing's
// current layer and colour off the defaults, the user's own line drawn
// afterwards, and the check that the saved file holds those lines and
// nothing else changed.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "journeys/automation_bus.h"
#include "journeys/face_grid.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace journeys {

// The drawing's current layer and colour, which every line added takes.
inline constexpr int kBusySceneLayer = 6, kBusySceneColor = 4;
// A line: x1, y1, x2, y2.
using SceneLine = std::array<double, 4>;
// The user's line, as DrawUsersLineAndSave types it.
inline constexpr SceneLine kUsersSceneLine{2500.5, 9000.25, 7100.75, 9600.5};

inline void FillBusyScene(document::COrvaneDoc& doc) {
  AddFaceGrid(doc, 120);
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = kBusySceneLayer;
  a.color = kBusySceneColor;
}

// The scene as a client opened it: its file, the copy kept of the file as
// it was written, and the client's object of the drawing.
struct OpenedScene {
  std::filesystem::path file, before;
  QString drawing;
};

// Writes the scene (SCENE.MPX) and keeps a copy of it (BEFORE.MPX), starts
// the program for another program with free points and the 3D menus, and
// has the client open the scene and show its window, until it is in front.
inline void OpenBusyScene(Journey& journey, Client& client, OpenedScene* scene) {
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  scene->file = journey.WriteDrawing("SCENE.MPX", FillBusyScene);
  scene->before = journey.folder() / "BEFORE.MPX";
  std::filesystem::copy_file(scene->file, scene->before);
  journey.StartForAutomation();
  ASSERT_TRUE(client.connected());
  scene->drawing = client.Open(journey, scene->file);
  ASSERT_FALSE(scene->drawing.isEmpty());
  ASSERT_EQ(ErrorOf(client.Call(journey, scene->drawing, QStringLiteral("ShowWindow"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == scene->file; })) << "the scene is not in front";
}

// The user clicks the scene's window forward and types SW: the south-west
// axonometric view, where the hidden lines and surfaces can be removed.
inline void TurnSceneSouthWest(Journey& journey) {
  QMdiSubWindow* scene_window = DrawingWindowTitled(journey, QStringLiteral("SCENE.MPX"));
  ASSERT_NE(scene_window, nullptr);
  ClickTitleBar(scene_window);
  journey.Type(QStringLiteral("SW"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.command_line() == QStringLiteral("SW"); }, 60000))
      << "the letters did not reach the command line";
  journey.Return();
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() && journey.view()->transform().m_nProjection != 0; }))
      << "SW does not turn the view";
}

// The client's four lines, each followed by its ask for a repaint; those
// answered go to `answered`.
inline void AddClientLinesWithRedraws(Journey& journey, Client& client, const QString& drawing,
                                      std::vector<SceneLine>* answered) {
  for (int k = 0; k < 4; ++k) {
    const double y = 2000.25 + k * 310.5;
    const SceneLine line{1500.5, y, 6200.75, y + 40.125};
    const QDBusMessage reply =
        client.Call(journey, drawing, QStringLiteral("SetLine"), {line[0], line[1], line[2], line[3]});
    ASSERT_EQ(ErrorOf(reply), QString()) << "SetLine while the work runs";
    answered->push_back(line);
    ASSERT_EQ(ErrorOf(client.Call(journey, drawing, QStringLiteral("Redraw"))), QString());
  }
}

// The journeys' own bus, the program, and the scene opened by a client
// (`client_name`, its connection's name) and turned south-west by the user.
class BusySceneJourney : public ::testing::Test {
 protected:
  explicit BusySceneJourney(const QString& client_name) : client{bus, client_name} {}
  void OpenSceneSouthWest() {
    ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
    OpenBusyScene(journey, client, &opened);
    if (HasFatalFailure()) return;
    TurnSceneSouthWest(journey);
  }
  PrivateBus bus;
  Journey journey{std::chrono::seconds(280)};
  Client client;
  OpenedScene opened;
};

// The user's own line typed end to end into the active view, then Ctrl+S.
inline void DrawUsersLineAndSave(Journey& journey) {
  RunSteps(journey, {Typed("LINE"), Typed("*2500.5,9000.25"), Typed("*7100.75,9600.5"), Right(), Esc()});
  ASSERT_TRUE(CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
}

// The independent reader's diff of the saved file against the one opened:
// the lines added, then the user's, each with the current layer and colour;
// every face kept as it was, and nothing else changed.
inline void ExpectOnlyLinesAdded(const std::filesystem::path& before, const std::filesystem::path& after,
                                 const std::vector<SceneLine>& added_lines) {
  const DrawingDiff diff = IndependentDiff(before, after, {"creundo", "delundo"});
  ASSERT_TRUE(diff.read) << diff.error;
  std::vector<std::map<std::string, double>> added;
  std::vector<SceneLine> lines = added_lines;
  lines.push_back(kUsersSceneLine);
  for (const SceneLine& line : lines)
    added.push_back({{"x1", line[0]}, {"y1", line[1]}, {"x2", line[2]}, {"y2", line[3]},
                     {"layer", kBusySceneLayer}, {"color", kBusySceneColor}});
  ExpectChanged(diff, {}, added.size());
  ExpectAdded(diff, "OBJ_LINE", added);
}

}  // namespace journeys
