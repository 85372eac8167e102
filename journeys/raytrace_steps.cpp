/*
 * Drives the program through its own menus, dialogs and keys to place a cuboid, render it and save
 * the picture, then judges that picture without the program's own reader. A journey starts with
 * the cuboid in the plan view, takes a PlanCamera from the drawing, opens the rendering, waits for
 * its end and saves a picture. Pillow decodes the file, and the outline projected by the camera is
 * compared with the pixels. The camera has to be taken while the view still stands as the
 * rendering will find it, and a RenderingWatch made before the menu item that opens the window.
 */
#include "journeys/raytrace_steps.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/qt/main_window.h"
#include "render/qt/raytrace_window.h"
#include "view/qt/drawing_view.h"

namespace journeys {

// The ASSERTs leave only this function, so a caller goes on after a failure here unless it checks
// for one itself.
void StartOnCuboid(Journey& journey, int picture_width, int picture_height) {
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.SetSetting("Raytrace", "ScreenCheck", 1u);
  journey.SetSetting("Raytrace", "ScreenWidth", static_cast<std::uint32_t>(picture_width));
  journey.SetSetting("Raytrace", "ScreenHeight", static_cast<std::uint32_t>(picture_height));
  // SilhouetteMismatches expects the cuboid to reach kCuboidHalf to each side of its centre, so
  // these sizes and that constant have to change together.
  for (const char* size : {"xSize", "ySize", "zSize"}) journey.SetSetting("Cube", size, std::string("20000"));
  journey.Start(journey.WriteDrawing("SCENE.MPX"));
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_TRUE(journey.WaitUntil([&] { return !journey.ActiveDialogTitle().isEmpty(); })) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*%1,%2").arg(kCuboidX).arg(kCuboidY));
  // Escape at the next point brings the dialog back; キャンセル ends CUBE.
  journey.Escape();
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() != nullptr; }))
      << "Escape did not bring CUBE's dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.running_command().isEmpty(); })) << "CUBE runs on";
}

// Tells the window by what it is not: an active sub-window whose widget is no DrawingView. Null
// means either that a drawing is in front or that no sub-window is active.
QMdiSubWindow* RayTraceSubWindow(Journey& journey) {
  QMdiSubWindow* active = journey.frame().mdi_area()->activeSubWindow();
  if (!active || qobject_cast<view::DrawingView*>(active->widget())) return nullptr;
  return active;
}

QMdiSubWindow* OpenRayTraceFromMenu(Journey& journey, const QString& item) {
  journey.Menu({QStringLiteral("レンダリング"), item});
  QMdiSubWindow* window = nullptr;
  // The condition itself stores the window it finds; on a timeout it stays null and the caller
  // gets null along with the failure.
  journey.WaitUntil([&] { return (window = RayTraceSubWindow(journey)) != nullptr; });
  EXPECT_NE(window, nullptr) << "レンダリング/" << item.toStdString() << " opened no ray-trace window";
  return window;
}

RenderingWatch::RenderingWatch(Journey& journey) {
  // This connection has no context object to end it, and the lambda uses the watch, so the
  // destructor has to disconnect it before the watch is gone.
  activated_ = QObject::connect(
      journey.frame().mdi_area(), &QMdiArea::subWindowActivated, [this](QMdiSubWindow* sub) {
        auto* window = sub ? qobject_cast<render::CRayTraceWindow*>(sub->widget()) : nullptr;
        // Coming back to the window already followed must neither connect its signals a second
        // time nor wipe what was recorded.
        if (!window || window == window_) return;
        window_ = window;
        Reset();
        // The handlers compare the window with the one followed now, so a late signal from an
        // earlier window is ignored. The row is stored before on_row runs, so the callback finds
        // it in the record.
        connections_.push_back(QObject::connect(window, &render::CRayTraceWindow::rowPainted, window, [this, window](int row) {
          if (window != window_) return;
          rows_.push_back(row);
          if (on_row) on_row(row);
        }));
        connections_.push_back(QObject::connect(window, &render::CRayTraceWindow::renderingEnded, window, [this, window] {
          if (window == window_) ended_ = true;
        }));
        // Forgetting the destroyed window lets a later one be followed even if it is allocated at
        // the same address.
        connections_.push_back(QObject::connect(window, &QObject::destroyed, window, [this, window] {
          if (window == window_) window_ = nullptr;
        }));
      });
}

RenderingWatch::~RenderingWatch() {
  QObject::disconnect(activated_);
  for (const QMetaObject::Connection& c : connections_) QObject::disconnect(c);
}

view::DrawingView* DrawingViewOf(Journey& journey) {
  for (QMdiSubWindow* sub : journey.frame().mdi_area()->subWindowList())
    if (auto* drawing = qobject_cast<view::DrawingView*>(sub->widget())) return drawing;
  return nullptr;
}

// Polls a state, not an event: the drawing enabled again and no " - " left in the window's title.
// When one window renders repeatedly, RenderingWatch is what records that a new rendering ended.
// The window has to outlive the wait, and without a drawing view the answer is false at once.
bool WaitForRenderingEnd(Journey& journey, QMdiSubWindow* window, int limit_ms) {
  view::DrawingView* drawing = DrawingViewOf(journey);
  if (!drawing) return false;
  return journey.WaitUntil(
      [&] { return drawing->isEnabled() && !window->windowTitle().contains(QStringLiteral(" - ")); }, limit_ms);
}

// Both answers are queued before the menu command brings the dialogs up, first the file name, then
// the colour dialog's OK. The result tells only whether the file exists, so the path should be one
// not yet written; a dialog left open is reported as a failure but does not make the result false.
bool SaveRayTracePicture(Journey& journey, const std::filesystem::path& picture) {
  journey.AnswerNextDialog([&](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) name = dialog->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr) << "no file name box in " << dialog->windowTitle().toStdString();
    QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, name->rect().center());
    // Selects the proposed name so that the typed path replaces it.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QString::fromStdString(picture.string()));
    // Return takes the name; a user presses it again when the dialog
    // first went to the folder of the typed path.
    for (int press = 0; press < 3 && dialog->isVisible(); ++press) QTest::keyClick(name, Qt::Key_Return);
  });
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  EXPECT_TRUE(journey.answers_used()) << "the save dialog or the colour dialog did not come";
  journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr && std::filesystem::exists(picture); });
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(std::filesystem::exists(picture)) << "no picture written at " << picture;
  return std::filesystem::exists(picture);
}

bool BackToTheDrawing(Journey& journey) {
  journey.Key(Qt::Key_Tab, Qt::ControlModifier);
  return journey.WaitUntil([&] { return RayTraceSubWindow(journey) == nullptr; });
}

PillowPicture ReadWithPillow(const std::filesystem::path& picture) {
  // The header line is flushed before the pixels because they go to the underlying buffer directly
  // and would otherwise overtake it. Standard error joins the same pipe, so a Python traceback
  // ends up in the error text.
  const std::string command =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
      "sys.stdout.write('%s %d %d\\n' % (im.format, im.size[0], im.size[1])); sys.stdout.flush(); "
      "sys.stdout.buffer.write(im.convert('RGB').tobytes())\" '" +
      picture.string() + "' 2>&1";
  PillowPicture read;
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    pclose(pipe);
  }
  const std::size_t line = out.find('\n');
  char format[16] = {};
  // The byte count has to match the header exactly: an 80 x 60 picture needs 80 * 60 * 3 = 14400
  // bytes after the newline. A cut-off picture or stray messages therefore count as a failed read.
  if (line == std::string::npos ||
      std::sscanf(out.substr(0, line).c_str(), "%15s %d %d", format, &read.width, &read.height) != 3 ||
      out.size() - line - 1 != static_cast<std::size_t>(read.width) * read.height * 3) {
    read.error = out.substr(0, 500);
    // sscanf may have filled these in already; zero makes SilhouetteMismatches answer "no
    // picture".
    read.width = read.height = 0;
    return read;
  }
  read.format = format;
  read.rgb.assign(out.begin() + static_cast<std::ptrdiff_t>(line) + 1, out.end());
  return read;
}

// Copies the values, so later zooming or resizing of the view does not move the expected outline.
PlanCamera::PlanCamera(view::DrawingView& view, int picture_width, int picture_height) {
  const view::ViewTransform& t = view.transform();
  left = t.m_WinXMin, top = t.m_WinYMax, scale_x = t.m_ScaleX, scale_y = t.m_ScaleY;
  screen_left = t.m_ScrLeft, screen_top = t.m_ScrTop;
  client_width = view.width(), client_height = view.height();
  width = picture_width, height = picture_height;
}

// Goes from drawing to client coordinates, with y turned downwards, then fits the client area into
// the picture centre on centre. The smaller ratio keeps the proportions: a client of 800 x 500 in
// a picture of 80 x 60 gives min(79/800, 59/500) = 0.09875, so client x 0 and 800 land on columns
// 0 and 79, and client y 0 on row 4.8.
void PlanCamera::Project(double x, double y, double* column, double* row) const {
  const double client_x = (x - left) * scale_x + screen_left;
  const double client_y = (top - y) * scale_y + screen_top;
  const double zoom = std::min(static_cast<double>(width - 1) / client_width,
                               static_cast<double>(height - 1) / client_height);
  *column = (client_x - client_width / 2.0) * zoom + (width - 1) / 2.0;
  *row = (client_y - client_height / 2.0) * zoom + (height - 1) / 2.0;
}

std::string SilhouetteMismatches(const PillowPicture& picture, const PlanCamera& camera, double margin) {
  if (picture.width < 1 || picture.height < 1) return "no picture";
  double c0, r0, c1, r1;
  // The corner with the larger y comes first because rows grow downwards, which makes c0, r0 the
  // upper left of the outline.
  camera.Project(kCuboidX - kCuboidHalf, kCuboidY + kCuboidHalf, &c0, &r0);
  camera.Project(kCuboidX + kCuboidHalf, kCuboidY - kCuboidHalf, &c1, &r1);
  const std::array<int, 3> background = picture.At(0, 0);
  std::string found;
  for (const auto& [x, y] : {std::pair{picture.width - 1, 0}, std::pair{0, picture.height - 1},
                             std::pair{picture.width - 1, picture.height - 1}})
    if (picture.At(x, y) != background) found += "the corners differ; ";
  // With a margin of 1.5 the outline must be at least 6 pixels each way; a smaller one could leave
  // no pixel to test inside, and the check would pass on nothing.
  if (c1 - c0 < 4 * margin || r1 - r0 < 4 * margin)
    return "the cuboid projects to " + std::to_string(c1 - c0) + " x " + std::to_string(r1 - r0) + " pixels";
  int inside_wrong = 0, outside_wrong = 0;
  std::string first;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Pixels within the margin of an edge count as neither, which leaves room for rounding. With
      // c0 = 20 and a margin of 1.5, column 18 is outside, 19 to 21 are not judged and 22 is the
      // first that can be inside.
      const bool inside = x > c0 + margin && x < c1 - margin && y > r0 + margin && y < r1 - margin;
      const bool outside = x < c0 - margin || x > c1 + margin || y < r0 - margin || y > r1 + margin;
      const bool is_background = picture.At(x, y) == background;
      if ((inside && is_background) || (outside && !is_background)) {
        ++(inside ? inside_wrong : outside_wrong);
        if (first.empty()) first = " (first at " + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    }
  if (inside_wrong + outside_wrong == 0) return found;
  return found + std::to_string(inside_wrong) + " pixels inside the outline " + std::to_string(c0) + "," +
         std::to_string(r0) + " - " + std::to_string(c1) + "," + std::to_string(r1) +
         " show the background and " + std::to_string(outside_wrong) + " outside it do not" + first;
}

}  // namespace journeys
