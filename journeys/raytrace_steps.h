// Steps of the journeys that render a drawing through the real window: a
// cuboid placed with CUBE on a drawing with the 3D functions in use, the
// ray-trace window opened from the rendering menu and waited on, its
// picture saved through ファイル/名前をつけて保存 and read with Pillow, and
// the place where the plan view's camera puts the cuboid in the picture.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QtCore/QMetaObject>

#include "journeys/journey_harness.h"

class QMdiSubWindow;
class QWidget;

namespace view {
class DrawingView;
}

namespace journeys {

// Where CUBE centres the cuboid of 20 m across: away from the middle of
// the A2 sheet, so that a picture turned over or shifted shows it elsewhere.
constexpr double kCuboidX = 18000, kCuboidY = 26000, kCuboidHalf = 10000;

// A drawing with the 3D functions in use (settings queued before it add to
// them), a picture size of its own for the ray tracer, and the cuboid on
// the A2 sheet, placed as a user places it.
void StartOnCuboid(Journey& journey, int picture_width, int picture_height);

// The ray-trace window: the active child window once the rendering menu
// has opened it (the drawing's view is a view, this one is not).
QMdiSubWindow* RayTraceSubWindow(Journey& journey);

// The rendering menu's item (開始, リハーサル ...), and the ray-trace window
// it opened (null, with a failure, when none).
QMdiSubWindow* OpenRayTraceFromMenu(Journey& journey, const QString& item);

// What the ray-trace windows opened from now on tell of their renderings,
// as a user sees them: the rows each painted, in their order, and whether
// its thread has ended. It watches from the moment a window opens, before
// its thread starts. `on_row` runs for each row painted as the window
// paints it, inside the program's own loop: a step a user takes the moment
// a row shows (a key pressed at once), whatever the machine's speed.
class RenderingWatch {
 public:
  explicit RenderingWatch(Journey& journey);
  ~RenderingWatch();
  RenderingWatch(const RenderingWatch&) = delete;
  RenderingWatch& operator=(const RenderingWatch&) = delete;

  std::function<void(int row)> on_row;
  // The last window opened (null before one).
  QWidget* window() const { return window_; }
  const std::vector<int>& rows() const { return rows_; }
  // A row painted, or the thread ended without one.
  bool started() const { return !rows_.empty() || ended_; }
  bool ended() const { return ended_; }
  // For the window's next rendering (再開, 開始 again).
  void Reset() {
    rows_.clear();
    ended_ = false;
  }

 private:
  QMetaObject::Connection activated_;
  std::vector<QMetaObject::Connection> connections_;
  QWidget* window_ = nullptr;
  std::vector<int> rows_;
  bool ended_ = false;
};

// The drawing's own window: the ray-trace window greys it while its thread
// renders and gives it back once the thread has ended.
view::DrawingView* DrawingViewOf(Journey& journey);

// Waits until the rendering has ended: the drawing's window is usable
// again and the caption carries no rendering state (" - " and the state).
// The caption alone tells nothing before the thread's first state arrives,
// nor in the moment between its last state and its end, when the window
// still greys its saving; false when the time runs out.
bool WaitForRenderingEnd(Journey& journey, QMdiSubWindow* window, int limit_ms);

// The picture of the active ray-trace window saved through ファイル/名前を
// つけて保存 under `picture`, its name typed into the save dialog and the
// colour dialog's proposal taken with OK; false, with a failure, when no
// file came.
bool SaveRayTracePicture(Journey& journey, const std::filesystem::path& picture);

// Back in the drawing's window with Ctrl+Tab, as a user leaves the
// ray-trace window; false when it stays active.
bool BackToTheDrawing(Journey& journey);

// A picture as Pillow reads it: its format and RGB rows from the top.
struct PillowPicture {
  std::string format, error;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> At(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

PillowPicture ReadWithPillow(const std::filesystem::path& picture);

// The camera of a picture of a fixed size rendered from a plan view, as
// the user knows it: the view shows the drawing point (x, y) at the client
// pixel ((x - left) * scale_x + screen_left, (top - y) * scale_y +
// screen_top); the picture is the view's client area widened about its
// centre to the picture's own aspect, its last pixel on the area's edge.
struct PlanCamera {
  double left = 0, top = 0, scale_x = 1, scale_y = 1, screen_left = 0, screen_top = 0;
  int client_width = 1, client_height = 1, width = 1, height = 1;

  PlanCamera(view::DrawingView& view, int picture_width, int picture_height);
  // The picture's column and row of a drawing point.
  void Project(double x, double y, double* column, double* row) const;
};

// The cuboid seen from above in the picture: every pixel more than
// `margin` pixels inside its projected outline differs from the background
// (the colour of the picture's corners, far from the cuboid), every pixel
// more than `margin` outside it is the background. The mismatches, none
// when the picture shows the cuboid where the camera puts it.
std::string SilhouetteMismatches(const PillowPicture& picture, const PlanCamera& camera, double margin);

}  // namespace journeys
