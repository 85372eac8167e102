// The 3D views and displays through the real window, on two cuboids placed
// with CUBE: a long one (6000 x 2000 x 3000) and a cube of 1000 beside its
// north-east end, so that a view seen from the wrong side shows the cube on
// the wrong side. Each command is reached as a user reaches it (its typed
// name, its menu item, the turn keys, Ctrl+T, Ctrl+R), the drawing saved
// with Ctrl+S and read back by the independent reader: the projection,
// camera and work plane its header keeps are the ones the command gives,
// and the view's pixels show the cuboids' silhouette as that projection
// puts it (the proportions of its outline and where the gap between the two
// lies), computed here from the saved boxes. The hidden-surface displays
// fill the faces, the whole view or a dragged part of it; the 2D projection
// and hidden-line drawings, saved under a name, hold the projected edges;
// the perspective and walk-through dialogs place their cameras; the 3D
// display sheet opens and closes.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "commands/model3d/cube_command.h"
#include "display3d/animation_command.h"
#include "display3d/perspective_command.h"
#include "journeys/file_menu_steps.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/numbers.h"

namespace {

using journeys::Journey;
using V3 = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;

V3 Sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double Length(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Unit(V3 a) {
  const double l = Length(a);
  return {a[0] / l, a[1] / l, a[2] / l};
}

// The long cuboid and the cube, where CUBE centres them.
constexpr double kLongX = 30000, kLongY = 20000, kCubeX = 36000, kCubeY = 23000;

// The two cuboids placed as a user places them: CUBE with the long one's
// sizes in its settings, its point typed; Escape brings the dialog back,
// where the cube's sizes are typed over, OK, its point, Escape, キャンセル.
void StartOnTwoCuboids(Journey& journey) {
  journey.SetSetting("Cube", "xSize", std::string("6000"));
  journey.SetSetting("Cube", "ySize", std::string("2000"));
  journey.SetSetting("Cube", "zSize", std::string("3000"));
  journeys::StartWith3D(journey, "CUBOIDS.MPX");
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_TRUE(journeys::DialogShown(journey)) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*%1,%2").arg(kLongX).arg(kLongY));
  journey.Escape();
  ASSERT_TRUE(journeys::DialogShown(journey)) << "Escape did not bring CUBE's dialog back";
  using commands::model3d::CCube;
  for (int id : {CCube::kSizeX, CCube::kSizeY, CCube::kSizeZ}) journeys::TypeOverControl(journey, id, "1000");
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*%1,%2").arg(kCubeX).arg(kCubeY));
  journey.Escape();
  ASSERT_TRUE(journeys::DialogShown(journey)) << "Escape did not bring CUBE's dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "CUBE runs on";
}

// The boxes of the saved drawing, the long one first; a failure unless
// there are the two of the sizes CUBE was given.
std::vector<journeys::SavedBox> SavedCuboids(const journeys::IndependentDrawing& saved) {
  std::vector<journeys::SavedBox> boxes = saved.Boxes();
  std::sort(boxes.begin(), boxes.end(), [](const journeys::SavedBox& a, const journeys::SavedBox& b) {
    return a.max[0] - a.min[0] > b.max[0] - b.min[0];
  });
  EXPECT_EQ(boxes.size(), 2u) << saved.Describe();
  if (boxes.size() == 2) {
    EXPECT_NEAR(boxes[0].max[0] - boxes[0].min[0], 6000, 1e-6);
    EXPECT_NEAR(boxes[0].max[1] - boxes[0].min[1], 2000, 1e-6);
    EXPECT_NEAR(boxes[0].max[2] - boxes[0].min[2], 3000, 1e-6);
    EXPECT_NEAR(boxes[1].max[0] - boxes[1].min[0], 1000, 1e-6);
    EXPECT_NEAR((boxes[1].min[0] + boxes[1].max[0]) / 2, kCubeX, 1e-6);
  }
  return boxes;
}

std::array<V3, 8> Corners(const journeys::SavedBox& b) {
  std::array<V3, 8> c;
  for (int i = 0; i < 8; ++i)
    c[i] = {i & 1 ? b.max[0] : b.min[0], i & 2 ? b.max[1] : b.min[1], i & 4 ? b.max[2] : b.min[2]};
  return c;
}

// How a saved view projects a world point onto the screen: its right and
// up directions, and for a perspective the eye it divides from. The plan
// kinds look down with x to the right; the elevations look along an axis
// with z up; the camera kinds look from the eye to the target with z up.
struct Projector {
  V3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, -1}, eye{};
  bool perspective = false;

  static Projector Of(int projection, const std::vector<double>& camera) {
    Projector p;
    switch (projection) {
      case 2: p.right = {0, 1, 0}, p.up = {0, 0, 1}; break;    // east: seen from +x
      case 3: p.right = {1, 0, 0}, p.up = {0, 0, 1}; break;    // south: seen from -y
      case 4: p.right = {0, -1, 0}, p.up = {0, 0, 1}; break;   // west: seen from -x
      case 5: p.right = {-1, 0, 0}, p.up = {0, 0, 1}; break;   // north: seen from +y
      case 6:
      case 7: {
        if (camera.size() != 7) break;
        p.eye = {camera[1], camera[2], camera[3]};
        p.forward = Unit(Sub({camera[4], camera[5], camera[6]}, p.eye));
        const V3 side = Cross(p.forward, {0, 0, 1});
        if (Length(side) > 1e-9) {
          p.right = Unit(side);
          p.up = Cross(p.right, p.forward);
        }
        p.perspective = projection == 7;
        break;
      }
      default: break;  // 0, 1 and 8 on the level work plane: the plan
    }
    return p;
  }

  std::array<double, 2> operator()(V3 w) const {
    if (!perspective) return {Dot(w, right), Dot(w, up)};
    const V3 d = Sub(w, eye);
    const double depth = Dot(d, forward);
    return {Dot(d, right) / depth, Dot(d, up) / depth};
  }
};

// A rectangle of the screen plane: u to the right, v up.
struct Extent {
  double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
  void Add(std::array<double, 2> p) {
    u0 = std::min(u0, p[0]), u1 = std::max(u1, p[0]), v0 = std::min(v0, p[1]), v1 = std::max(v1, p[1]);
  }
  void Include(const Extent& e) { Add({e.u0, e.v0}), Add({e.u1, e.v1}); }
};

Extent Projected(const Projector& project, const journeys::SavedBox& box) {
  Extent e;
  for (const V3& c : Corners(box)) e.Add(project(c));
  return e;
}

// The pixels of the picture that show the cuboids: they are drawn in blue
// (the current colour of a new drawing), lines and shaded faces alike,
// where the axis mark is black and red and the paper's outline grey. Their
// bounding box, and a count of them in a rectangle.
struct Ink {
  QImage picture;
  int left = 0, top = 0, right = -1, bottom = -1;

  static bool Blue(QRgb c) { return qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c) + 40; }

  explicit Ink(const QImage& p) : picture(p.convertToFormat(QImage::Format_RGB32)) {
    left = picture.width(), top = picture.height();
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (Blue(picture.pixel(x, y)))
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  }
  bool any() const { return right >= left; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  int Count(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, picture.height() - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, picture.width() - 1); ++x) n += Blue(picture.pixel(x, y));
    return n;
  }
};

std::string Describe(const Extent& e) {
  char text[160];
  std::snprintf(text, sizeof text, "u %.4g..%.4g, v %.4g..%.4g", e.u0, e.u1, e.v0, e.v1);
  return text;
}

// The view shows the two cuboids as `project` puts them: the outline of
// their ink has the proportions of the projected extent, and where the
// projections of the two leave a gap across (or up) the picture, the
// middle of that gap has no ink while the middle of each has.
void ExpectSilhouette(const std::string& what, const Ink& ink, const Projector& project,
                      const std::vector<journeys::SavedBox>& boxes) {
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_TRUE(ink.any()) << what << ": the view shows nothing";
  const Extent a = Projected(project, boxes[0]), b = Projected(project, boxes[1]);
  Extent all = a;
  all.Include(b);
  ASSERT_GT(all.u1 - all.u0, 0);
  const double scale = ink.width() / (all.u1 - all.u0);
  EXPECT_NEAR(ink.height(), scale * (all.v1 - all.v0), 3 + 0.02 * ink.height())
      << what << ": the outline is " << ink.width() << " x " << ink.height() << " pixels where the projection gives "
      << Describe(all);
  const auto px = [&](double u) { return ink.left + static_cast<int>(std::lround((u - all.u0) * scale)); };
  const auto py = [&](double v) { return ink.top + static_cast<int>(std::lround((all.v1 - v) * scale)); };
  // Across: the columns between the two projections.
  for (int across = 0; across < 2; ++across) {
    const double a0 = across ? a.u0 : a.v0, a1 = across ? a.u1 : a.v1;
    const double b0 = across ? b.u0 : b.v0, b1 = across ? b.u1 : b.v1;
    const double gap0 = std::min(a1, b1), gap1 = std::max(a0, b0);
    if ((gap1 - gap0) * scale < 12) continue;
    const double gap = (gap0 + gap1) / 2;
    const double mid_a = (a0 + a1) / 2, mid_b = (b0 + b1) / 2;
    if (across) {
      EXPECT_EQ(ink.Count(px(gap) - 1, ink.top, px(gap) + 1, ink.bottom), 0)
          << what << ": ink in the gap the projection leaves between the cuboids at column " << px(gap);
      EXPECT_GT(ink.Count(px(mid_a) - 1, ink.top, px(mid_a) + 1, ink.bottom), 0)
          << what << ": no ink where the projection puts the long cuboid, column " << px(mid_a);
      EXPECT_GT(ink.Count(px(mid_b) - 1, ink.top, px(mid_b) + 1, ink.bottom), 0)
          << what << ": no ink where the projection puts the cube, column " << px(mid_b);
    } else {
      EXPECT_EQ(ink.Count(ink.left, py(gap) - 1, ink.right, py(gap) + 1), 0)
          << what << ": ink in the gap the projection leaves between the cuboids at row " << py(gap);
      EXPECT_GT(ink.Count(ink.left, py(mid_a) - 1, ink.right, py(mid_a) + 1), 0)
          << what << ": no ink where the projection puts the long cuboid, row " << py(mid_a);
      EXPECT_GT(ink.Count(ink.left, py(mid_b) - 1, ink.right, py(mid_b) + 1), 0)
          << what << ": no ink where the projection puts the cube, row " << py(mid_b);
    }
  }
}

// Ctrl+S, and the drawing as the independent reader reads it.
journeys::IndependentDrawing Saved(Journey& journey) {
  journey.Save();
  journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

// The view once it has been painted after the step.
Ink Shown(Journey& journey) {
  journey.Settle();
  return Ink(journey.ViewPicture());
}

// The user's click on the main window's frame after a floating window took
// the activation: the window system activates the main window, which this
// platform leaves to the program (as the journeys' steps do after a dialog).
void BackToTheMainWindow(Journey& journey) {
  journey.frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&journey.frame(), 2000)) << "the main window does not become active";
  journey.WaitUntil([&] {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == &journey.frame();
  }, 2000);
}

V3 EyeFromTarget(const std::vector<double>& camera) {
  return {camera[1] - camera[4], camera[2] - camera[5], camera[3] - camera[6]};
}

std::string Describe(const std::vector<double>& camera) {
  std::string text;
  for (double v : camera) text += (text.empty() ? "" : ", ") + std::to_string(v);
  return "(" + text + ")";
}

}  // namespace

// Every projection by its typed name, one after the other in one start:
// the saved header keeps the projection the command gives (the
// axonometric views their eye on the diagonal the name says, the
// perspective and the axonometric view of AXON keeping the eye of the view
// before; AXON on an elevation leaves it), and the view shows the cuboids
// as that projection puts them.
TEST(View3DJourney, EachProjectionShowsTheCuboidsFromItsSide) {
  Journey journey(std::chrono::seconds(240));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  // The direction from the target to the eye a camera view takes (none for
  // the views along an axis, whose camera the picture does not use).
  struct Row {
    const char* typed;
    int projection;
    V3 eye_direction;
  };
  const Row rows[] = {
      {"PLAN3", 1, {}},          {"EAST", 2, {}},           {"SOUTH", 3, {}},           {"WEST", 4, {}},
      {"NORTH", 5, {}},          {"SW", 6, {-1, -1, 1}},    {"NW", 6, {-1, 1, 1}},      {"NE", 6, {1, 1, 1}},
      {"SE", 6, {1, -1, 1}},     {"PERS", 7, {1, -1, 1}},   {"AXON", 6, {1, -1, 1}},    {"PPSWITCH", 7, {1, -1, 1}},
      {"PPSWITCH", 6, {1, -1, 1}}, {"WPVIEW", 8, {}},        {"EAST", 2, {}},            {"AXON", 2, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    journey.TypeLine(QString::fromLatin1(row.typed));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << row.typed << " runs on";
    const Ink ink = Shown(journey);
    const journeys::IndependentDrawing saved = Saved(journey);
    EXPECT_EQ(saved.projection, row.projection) << row.typed << ": the saved view's projection";
    ASSERT_EQ(saved.camera.size(), 7u) << row.typed << ": the header keeps no camera";
    if (Length(row.eye_direction) > 0) {
      const V3 eye = Unit(EyeFromTarget(saved.camera)), want = Unit(row.eye_direction);
      EXPECT_NEAR(Dot(eye, want), 1, 1e-6) << row.typed << ": the eye is not on the diagonal; camera "
                                           << Describe(saved.camera);
    }
    ExpectSilhouette(row.typed, ink, Projector::Of(saved.projection, saved.camera), boxes);
  }
}

// The turn keys on an axonometric view: Ctrl+Left and Ctrl+Right turn the
// eye about the target by 10 degrees clockwise and anticlockwise, Ctrl+Up
// and Ctrl+Down raise and lower it by 5 degrees, Shift+Up and Shift+Down
// take it 1000 towards and away from the target; each turn shows the
// cuboids as the turned camera puts them. From an elevation a turn makes
// the view axonometric; a perspective stays one.
TEST(View3DJourney, TurnKeysMoveTheEyeAndTheSilhouetteFollows) {
  Journey journey(std::chrono::seconds(200));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  journey.TypeLine(QStringLiteral("SW"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  std::vector<double> before = Saved(journey).camera;
  ASSERT_EQ(before.size(), 7u);
  struct Row {
    const char* name;
    int key, modifiers;
    double head, pitch, distance;  // the change of the eye about the target
  };
  const Row rows[] = {
      {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, -10, 0, 0},
      {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, 10, 0, 0},
      {"Ctrl+Right again", Qt::Key_Right, Qt::ControlModifier, 10, 0, 0},
      {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, 0, 5, 0},
      {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, 0, -5, 0},
      {"Ctrl+Down again", Qt::Key_Down, Qt::ControlModifier, 0, -5, 0},
      {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, 0, 0, -1000},
      {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 0, 0, 1000},
  };
  const auto head = [](const V3& d) { return std::atan2(d[1], d[0]) * 180 / kPi; };
  const auto pitch = [](const V3& d) { return std::atan2(d[2], std::hypot(d[0], d[1])) * 180 / kPi; };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journey.Key(row.key, row.modifiers);
    const Ink ink = Shown(journey);
    const journeys::IndependentDrawing saved = Saved(journey);
    ASSERT_EQ(saved.camera.size(), 7u);
    EXPECT_EQ(saved.projection, 6) << row.name;
    const V3 was = EyeFromTarget(before), now = EyeFromTarget(saved.camera);
    for (int i = 4; i < 7; ++i) EXPECT_NEAR(saved.camera[i], before[i], 1e-6) << row.name << ": the target moved";
    double turned = head(now) - head(was);
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    EXPECT_NEAR(turned, row.head, 1e-6) << row.name << ": camera " << Describe(before) << " became "
                                        << Describe(saved.camera);
    EXPECT_NEAR(pitch(now) - pitch(was), row.pitch, 1e-6) << row.name;
    EXPECT_NEAR(Length(now) - Length(was), row.distance, 1e-6) << row.name;
    ExpectSilhouette(row.name, ink, Projector::Of(saved.projection, saved.camera), boxes);
    before = saved.camera;
  }
  // From the east elevation a turn gives the axonometric view with the eye
  // 10 degrees round from due east.
  journey.TypeLine(QStringLiteral("EAST"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  journey.Key(Qt::Key_Right, Qt::ControlModifier);
  const Ink ink = Shown(journey);
  const journeys::IndependentDrawing saved = Saved(journey);
  EXPECT_EQ(saved.projection, 6) << "a turn of the east elevation";
  ASSERT_EQ(saved.camera.size(), 7u);
  EXPECT_NEAR(head(EyeFromTarget(saved.camera)), 10, 1e-6) << Describe(saved.camera);
  ExpectSilhouette("EAST turned", ink, Projector::Of(saved.projection, saved.camera), boxes);

  // The perspective stays a perspective, its eye turned about the target.
  journey.TypeLine(QStringLiteral("PERS"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const std::vector<double> seen = Saved(journey).camera;
  ASSERT_EQ(seen.size(), 7u);
  journey.Key(Qt::Key_Left, Qt::ControlModifier);
  const Ink turned = Shown(journey);
  const journeys::IndependentDrawing perspective = Saved(journey);
  EXPECT_EQ(perspective.projection, 7) << "a turn of the perspective";
  ASSERT_EQ(perspective.camera.size(), 7u);
  EXPECT_NEAR(head(EyeFromTarget(perspective.camera)) - head(EyeFromTarget(seen)), -10, 1e-6)
      << Describe(seen) << " became " << Describe(perspective.camera);
  ExpectSilhouette("PERS turned", turned, Projector::Of(perspective.projection, perspective.camera), boxes);
}

// The hidden-surface displays, each on the plan seen from above: while one
// is on the top face of the long cuboid is filled where the line picture
// shows nothing inside its outline; the same name again takes the lines
// back. Ctrl+T (HIDEF) switches the method the settings choose (here the
// Z-buffer) on and then off. In the plan itself each beeps and leaves the picture.
TEST(View3DJourney, HiddenSurfaceDisplaysFillTheFaces) {
  Journey journey(std::chrono::seconds(200));
  // The Z-buffer as the method Ctrl+T starts (the environment sheet's
  // choice; a fresh installation starts OpenGL, which needs a window
  // system: the journey on the X server takes that one).
  journey.SetSetting("HiddenSurface", "nHideSurface", 0u);
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  ASSERT_EQ(boxes.size(), 2u);
  // Where the top face's middle lies on the picture of the plan seen from
  // above: the outline's proportions put it there.
  const auto middle_filled = [&](const Ink& ink) {
    const Projector plan = Projector::Of(1, {});
    Extent all = Projected(plan, boxes[0]);
    all.Include(Projected(plan, boxes[1]));
    const double scale = ink.width() / (all.u1 - all.u0);
    const int x = ink.left + static_cast<int>(std::lround(((boxes[0].min[0] + boxes[0].max[0]) / 2 - all.u0) * scale));
    const int y = ink.top + static_cast<int>(std::lround((all.v1 - (boxes[0].min[1] + boxes[0].max[1]) / 2) * scale));
    return ink.Count(x - 3, y - 3, x + 3, y + 3) == 49;
  };
  const QImage plan_before = journey.ViewPicture();
  const int beeps = journey.beeps();
  for (const char* typed : {"ZBUF", "XWING"}) {
    journey.TypeLine(QString::fromLatin1(typed));
    journey.Settle();
    EXPECT_EQ(journey.ViewPicture(), plan_before) << typed << " changed the 2D plan";
  }
  EXPECT_EQ(journey.beeps(), beeps + 2) << "ZBUF and XWING in the 2D plan do not beep";

  journey.TypeLine(QStringLiteral("PLAN3"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  ASSERT_FALSE(middle_filled(Shown(journey))) << "the line picture fills the top face";
  struct Row {
    const char* name;
    std::function<void()> step;
  };
  const Row rows[] = {
      {"ZBUF", [&] { journey.TypeLine(QStringLiteral("ZBUF")); }},
      {"XWING", [&] { journey.TypeLine(QStringLiteral("XWING")); }},
      {"Ctrl+T", [&] { journey.Key(Qt::Key_T, Qt::ControlModifier); }},
      {"HIDEF", [&] { journey.TypeLine(QStringLiteral("HIDEF")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.step();
    ASSERT_TRUE(journey.WaitUntil([&] { return middle_filled(Shown(journey)); }, 20000))
        << row.name << " does not fill the top face";
    ExpectSilhouette(std::string(row.name) + " on", Shown(journey), Projector::Of(1, {}), boxes);
    row.step();
    ASSERT_TRUE(journey.WaitUntil([&] { return !middle_filled(Shown(journey)); }, 20000))
        << row.name << " a second time leaves the face filled";
  }
  // One method on, another's name switches the first off and itself on;
  // Ctrl+T then switches that one off.
  journey.TypeLine(QStringLiteral("ZBUF"));
  journey.TypeLine(QStringLiteral("XWING"));
  ASSERT_TRUE(journey.WaitUntil([&] { return middle_filled(Shown(journey)); }, 20000)) << "XWING after ZBUF";
  journey.Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(journey.WaitUntil([&] { return !middle_filled(Shown(journey)); }, 20000))
      << "Ctrl+T does not switch the list-priority display off";
}

// MAKE2D on the south-west axonometric view opens a new drawing of the
// projected edges: saved under a name and read back, its lines are the
// cuboids' twelve edges each, at the points the view's projection gives
// them (its screen plane, unscaled), framed by the view's visible window,
// and nothing else; the new drawing shows its plan. In the 2D plan MAKE2D opens nothing.
TEST(View3DJourney, ProjectionDrawingHoldsTheProjectedEdges) {
  Journey journey(std::chrono::seconds(200));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  ASSERT_EQ(boxes.size(), 2u);
  const QStringList before = journeys::WindowTitlesInOpeningOrder(journey);
  journey.TypeLine(QStringLiteral("MAKE2D"));
  journey.Settle();
  EXPECT_EQ(journeys::WindowTitlesInOpeningOrder(journey), before) << "MAKE2D in the 2D plan opened a drawing";

  journey.TypeLine(QStringLiteral("SW"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const journeys::IndependentDrawing source = Saved(journey);
  ASSERT_EQ(source.camera.size(), 7u);
  const Projector project = Projector::Of(source.projection, source.camera);
  journey.TypeLine(QStringLiteral("MAKE2D"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journeys::WindowTitlesInOpeningOrder(journey).size() == before.size() + 1; }))
      << "MAKE2D opened no drawing";
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const journeys::IndependentDrawing flat = journeys::SavedAsPlainDrawing(journey, "FLAT.MPX");
  EXPECT_EQ(flat.projection, 0) << "the projection drawing does not show its plan";

  // The view's visible window, which the saved header keeps, framed by four
  // lines; then the edges: corners differing in one coordinate.
  ASSERT_EQ(source.view_window.size(), 4u) << "the header keeps no view window";
  const double l = source.view_window[0], b = source.view_window[1], r = source.view_window[2],
               t = source.view_window[3];
  std::vector<std::array<double, 4>> edges = {{l, b, r, b}, {r, b, r, t}, {r, t, l, t}, {l, t, l, b}};
  for (const journeys::SavedBox& box : boxes) {
    const std::array<V3, 8> c = Corners(box);
    for (int i = 0; i < 8; ++i)
      for (int bit : {1, 2, 4})
        if (!(i & bit)) {
          const auto p = project(c[i]), q = project(c[i | bit]);
          edges.push_back({p[0], p[1], q[0], q[1]});
        }
  }
  const auto same = [](const std::array<double, 4>& e, const journeys::SavedLine& l) {
    const double tol = 1e-3;
    const auto near = [tol](double a, double b) { return std::abs(a - b) <= tol; };
    return (near(e[0], l.x1) && near(e[1], l.y1) && near(e[2], l.x2) && near(e[3], l.y2)) ||
           (near(e[0], l.x2) && near(e[1], l.y2) && near(e[2], l.x1) && near(e[3], l.y1));
  };
  for (const auto& e : edges)
    EXPECT_TRUE(std::any_of(flat.lines.begin(), flat.lines.end(), [&](const journeys::SavedLine& l) { return same(e, l); }))
        << "no line from (" << e[0] << ", " << e[1] << ") to (" << e[2] << ", " << e[3] << ")\n" << flat.Describe();
  for (const journeys::SavedLine& line : flat.lines)
    EXPECT_TRUE(std::any_of(edges.begin(), edges.end(), [&](const auto& e) { return same(e, line); }))
        << "a line from (" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", " << line.y2 << ") is neither a projected edge nor the frame";
  EXPECT_TRUE(flat.lines3d.empty() && flat.faces.empty() && flat.packages.empty()) << flat.Describe();
}

// The 3D display: 3D from the 2D plan shows the perspective through the
// view's camera and the 3D display sheet named after the drawing; 3DD closes and opens the sheet
// again without touching the view; 3D again closes it and goes back to the
// 2D plan. 3DD in the 2D plan beeps and opens nothing. REDRAW (Ctrl+R)
// paints the same picture again.
TEST(View3DJourney, ThreeDDisplayAndItsSheet) {
  Journey journey(std::chrono::seconds(200));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  const auto sheet = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("３次元表示 : "))) return w;
    return static_cast<QWidget*>(nullptr);
  };
  int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("3DD"));
  journey.Settle();
  EXPECT_EQ(sheet(), nullptr) << "3DD in the 2D plan opened the sheet";
  EXPECT_EQ(journey.beeps(), beeps + 1) << "3DD in the 2D plan does not beep";

  // The perspective keeps the view's camera: the one the south-east view
  // fitted to the cuboids, which the 2D plan leaves alone.
  journey.TypeLine(QStringLiteral("SE"));
  journey.TypeLine(QStringLiteral("PLAN"));
  ASSERT_EQ(Saved(journey).projection, 0) << "PLAN does not give the 2D plan";
  journey.TypeLine(QStringLiteral("3D"));
  ASSERT_TRUE(journey.WaitUntil([&] { return sheet() != nullptr; })) << "3D shows no 3D display sheet";
  EXPECT_EQ(sheet()->windowTitle(), QStringLiteral("３次元表示 : CUBOIDS.MPX"));
  BackToTheMainWindow(journey);
  journeys::IndependentDrawing saved = Saved(journey);
  EXPECT_EQ(saved.projection, 7) << "3D does not show the perspective";
  ASSERT_EQ(saved.camera.size(), 7u);
  EXPECT_NEAR(Dot(Unit(EyeFromTarget(saved.camera)), Unit({1, -1, 1})), 1, 1e-6)
      << "3D did not keep the camera of the south-east view: " << Describe(saved.camera);
  ExpectSilhouette("3D", Shown(journey), Projector::Of(saved.projection, saved.camera), boxes);

  const QImage shown = journey.ViewPicture();
  journey.Key(Qt::Key_R, Qt::ControlModifier);
  journey.Settle();
  EXPECT_EQ(journey.ViewPicture(), shown) << "Ctrl+R paints another picture";
  journey.TypeLine(QStringLiteral("REDRAW"));
  journey.Settle();
  EXPECT_EQ(journey.ViewPicture(), shown) << "REDRAW paints another picture";

  journey.TypeLine(QStringLiteral("3DD"));
  ASSERT_TRUE(journey.WaitUntil([&] { return sheet() == nullptr; })) << "3DD does not close the sheet";
  journey.TypeLine(QStringLiteral("3DD"));
  ASSERT_TRUE(journey.WaitUntil([&] { return sheet() != nullptr; })) << "3DD does not open the sheet again";
  BackToTheMainWindow(journey);
  EXPECT_EQ(Saved(journey).projection, 7) << "3DD changed the view";

  beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("3D"));
  ASSERT_TRUE(journey.WaitUntil([&] { return sheet() == nullptr; })) << "3D again leaves the sheet open";
  EXPECT_EQ(Saved(journey).projection, 0) << "3D again does not go back to the 2D plan";
  EXPECT_EQ(journey.beeps(), beeps);
}

namespace {

// Where a drawing point of the plan seen from above lies on its picture,
// by the cuboids' outline there (the plan kinds map x and y unturned).
struct PlanPixels {
  double scale = 0, u0 = 0, v1 = 0;
  int left = 0, top = 0;
  PlanPixels(const Ink& ink, const std::vector<journeys::SavedBox>& boxes) {
    const Projector plan = Projector::Of(1, {});
    Extent all = Projected(plan, boxes[0]);
    all.Include(Projected(plan, boxes[1]));
    scale = ink.width() / (all.u1 - all.u0), u0 = all.u0, v1 = all.v1, left = ink.left, top = ink.top;
  }
  int x(double wx) const { return left + static_cast<int>(std::lround((wx - u0) * scale)); }
  int y(double wy) const { return top + static_cast<int>(std::lround((v1 - wy) * scale)); }
  // Whether the 7 x 7 pixels about the point are all drawn: a face filled.
  bool Filled(const Ink& ink, double wx, double wy) const {
    return ink.Count(x(wx) - 3, y(wy) - 3, x(wx) + 3, y(wy) + 3) == 49;
  }
};

QString ControlText(const Journey& journey, int id) {
  QWidget* control = journeys::DialogControl(journey, id);
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit && control) edit = control->findChild<QLineEdit*>();
  return edit ? edit->text() : QString();
}

}  // namespace

// The view commands of their own: ZBUFP draws hidden surfaces inside the
// rectangle of its two clicks only (the right button at the second corner
// goes back to the first, Escape at the first ends it), and the picture
// keeps the patch until the view is drawn anew from the drawing; WPDIR
// steps the work plane's grid round its six kinds in a 3D view and does
// nothing in the 2D plan; ORTHO and CV, which have no action of their own,
// leave the view as it was.
TEST(View3DJourney, PartialHiddenSurfacesWorkPlaneStepsAndTheEmptyCommands) {
  Journey journey(std::chrono::seconds(200));
  // The 3D grid as dotted lines: the dots of the three planes of a grid of
  // one spacing fall on the same pixels of an isometric view, their lines
  // run along other directions.
  journey.SetSetting("General", "bGrid3DDrawLine", 1u);
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  ASSERT_EQ(boxes.size(), 2u);
  const journeys::SavedBox& box = boxes[0];
  const double quarter = (box.max[0] - box.min[0]) / 4, mid_y = (box.min[1] + box.max[1]) / 2;
  journey.TypeLine(QStringLiteral("PLAN3"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const Ink lines = Shown(journey);
  const PlanPixels at(lines, boxes);
  ASSERT_FALSE(at.Filled(lines, box.min[0] + quarter, mid_y)) << "the line picture fills the top face";

  journey.TypeLine(QStringLiteral("ZBUFP"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("部分隠面除去の１点目"))) << journey.prompt().toStdString();
  const journeys::DrawingPoint corner1{box.min[0] - 500, box.min[1] - 500}, corner2{box.min[0] + 2 * quarter, box.max[1] + 500};
  journey.Click(corner1);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("部分隠面除去の２点目"))) << journey.prompt().toStdString();
  journey.RightClick(corner2);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("部分隠面除去の１点目")))
      << "the right button at the second corner does not go back to the first";
  journey.Click(corner1);
  journey.Click(corner2);
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "ZBUFP runs on after its rectangle";
  const Ink patched = Shown(journey);
  EXPECT_TRUE(at.Filled(patched, box.min[0] + quarter, mid_y)) << "ZBUFP left the face inside its rectangle unfilled";
  EXPECT_FALSE(at.Filled(patched, box.max[0] - quarter, mid_y)) << "ZBUFP filled the face outside its rectangle";
  journey.TypeLine(QStringLiteral("ZBUFP"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("部分隠面除去の１点目")));
  journey.Escape();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << "Escape at the first corner does not end ZBUFP";
  journey.TypeLine(QStringLiteral("PLAN3"));
  ASSERT_TRUE(journey.WaitUntil([&] { return !at.Filled(Shown(journey), box.min[0] + quarter, mid_y); }))
      << "the patch outlives the view drawn anew";

  // The work plane's kinds: WPDIR steps the drawing's kind (kept in the
  // saved header) 1, 2, 3, 4, 5, 0 and round in a 3D view, and draws the
  // grid, switched on with Ctrl+W, on the new plane; in the 2D plan it does
  // nothing.
  int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("PLAN"));
  const int kind = Saved(journey).work_plane;
  EXPECT_EQ(kind, 1) << "a new drawing's work plane is not the horizontal one";
  const QImage plan = journey.ViewPicture();
  journey.TypeLine(QStringLiteral("WPDIR"));
  journey.Settle();
  EXPECT_EQ(journey.ViewPicture(), plan) << "WPDIR changed the 2D plan";
  EXPECT_EQ(Saved(journey).work_plane, kind) << "WPDIR stepped the work plane in the 2D plan";
  journey.TypeLine(QStringLiteral("SW"));
  journey.Key(Qt::Key_W, Qt::ControlModifier);
  journey.Settle();
  std::vector<QImage> grids{journey.ViewPicture()};
  for (int step = 1; step <= 6; ++step) {
    journey.TypeLine(QStringLiteral("WPDIR"));
    journey.Settle();
    grids.push_back(journey.ViewPicture());
    EXPECT_EQ(Saved(journey).work_plane, (kind + step) % 6) << "after " << step << " steps of WPDIR";
  }
  EXPECT_NE(grids[1], grids[0]) << "WPDIR did not draw the grid on the upright plane";
  EXPECT_EQ(grids[6], grids[0]) << "six steps of WPDIR do not come back to the first work plane's grid";
  EXPECT_EQ(journey.beeps(), beeps);

  // ORTHO and CV.
  const journeys::IndependentDrawing before = Saved(journey);
  const QImage shown = journey.ViewPicture();
  for (const char* typed : {"ORTHO", "CV"}) {
    journey.TypeLine(QString::fromLatin1(typed));
    EXPECT_TRUE(journeys::CommandEnds(journey)) << typed << " runs on";
    journey.Settle();
    EXPECT_EQ(journey.ViewPicture(), shown) << typed << " changed the view";
    const journeys::IndependentDrawing after = Saved(journey);
    EXPECT_EQ(after.projection, before.projection) << typed;
    EXPECT_EQ(after.camera, before.camera) << typed;
  }
}

// PERSS from the 2D plan: its dialog offers the camera standing in front of
// the drawing (three times its larger half size south of its centre, at eye
// height 1500, looking at the centre); キャンセル leaves the plan of the
// model; the eye picked with 視点 in the plan keeps its height, Escape at
// the pick of 注視点 keeps the target; the eye,
// target and lens typed take the view into the perspective they give, the
// saved camera theirs and the cuboids shown as it sees them.
TEST(View3DJourney, PerspectiveSetUpByItsDialog) {
  Journey journey(std::chrono::seconds(200));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  ASSERT_EQ(boxes.size(), 2u);
  V3 lo = {1e300, 1e300, 1e300}, hi = {-1e300, -1e300, -1e300};
  for (const journeys::SavedBox& b : boxes)
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], b.min[i]), hi[i] = std::max(hi[i], b.max[i]);
  const V3 centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  const double half = std::max(hi[0] - lo[0], hi[2] - lo[2]) / 2;
  const auto shows = [&](int id, double value) {
    const QString text = ControlText(journey, id);
    bool number = false;
    const double shown = text.toDouble(&number);
    EXPECT_TRUE(number && std::abs(shown - value) < 0.01) << "control " << id << " shows \"" << text.toStdString()
                                                           << "\" where " << value << " is due";
  };

  journey.TypeLine(QStringLiteral("PERSS"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("パース"))) << "PERSS shows no dialog";
  using namespace display3d;
  shows(kPersEyeX, centre[0]);
  shows(kPersEyeY, centre[1] - 3 * half);
  shows(kPersEyeZ, 1500);
  shows(kPersTargetX, centre[0]);
  shows(kPersTargetY, centre[1]);
  shows(kPersTargetZ, centre[2]);
  shows(kPersLens, 35);
  journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "PERSS runs on after キャンセル";
  EXPECT_EQ(Saved(journey).projection, 1) << "キャンセル does not leave the plan of the model";

  journey.TypeLine(QStringLiteral("PERSS"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("パース")));
  const double eye_z = ControlText(journey, kPersEyeZ).toDouble();
  journeys::ClickControl(journey, kPersPickEye);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("視点位置を指示"))) << journey.prompt().toStdString();
  journey.Click({22000, 12000});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("パース"))) << "the pick does not bring the dialog back";
  const journeys::DrawingPoint picked = journey.Landed({22000, 12000});
  shows(kPersEyeX, picked.x);
  shows(kPersEyeY, picked.y);
  shows(kPersEyeZ, eye_z);
  // 注視点 and Escape at the pick: the dialog again, the target as it was.
  const QString target_x = ControlText(journey, kPersTargetX), target_y = ControlText(journey, kPersTargetY);
  journeys::ClickControl(journey, kPersPickTarget);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("注視点を指示"))) << journey.prompt().toStdString();
  journey.Move({25000, 30000});
  journey.Escape();
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("パース"))) << "Escape at the pick does not bring the dialog back";
  EXPECT_EQ(ControlText(journey, kPersTargetX), target_x);
  EXPECT_EQ(ControlText(journey, kPersTargetY), target_y);
  journeys::TypeOverControl(journey, kPersEyeX, "20000");
  journeys::TypeOverControl(journey, kPersEyeY, "5000");
  journeys::TypeOverControl(journey, kPersEyeZ, "9000");
  journeys::TypeOverControl(journey, kPersTargetX, "32000");
  journeys::TypeOverControl(journey, kPersTargetY, "21000");
  journeys::TypeOverControl(journey, kPersTargetZ, "500");
  journeys::TypeOverControl(journey, kPersLens, "50");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "PERSS runs on after OK";
  const Ink ink = Shown(journey);
  const journeys::IndependentDrawing saved = Saved(journey);
  EXPECT_EQ(saved.projection, 7);
  EXPECT_EQ(saved.camera, (std::vector<double>{50, 20000, 5000, 9000, 32000, 21000, 500}));
  ExpectSilhouette("PERSS", ink, Projector::Of(saved.projection, saved.camera), boxes);
}

// PERSS with fractional values typed: the view shows the cuboids as the
// camera of those values sees them, and the saved camera holds them
// exactly. Started again in that perspective the dialog offers the view's
// own camera, its bank 0; a bank of 90 degrees typed turns the picture a
// quarter about the line of sight (its outline as tall as it was wide),
// and the next PERSS offers that bank.
TEST(View3DJourney, PerspectiveOfFractionalValuesAndABank) {
  Journey journey(std::chrono::seconds(200));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  ASSERT_EQ(boxes.size(), 2u);
  using namespace display3d;
  const std::vector<std::pair<int, const char*>> typed = {
      {kPersEyeX, "20000.5"},    {kPersEyeY, "5000.25"},    {kPersEyeZ, "9000.75"}, {kPersTargetX, "32000.25"},
      {kPersTargetY, "21000.5"}, {kPersTargetZ, "500.125"}, {kPersLens, "42.5"}};
  journey.TypeLine(QStringLiteral("PERSS"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("パース"))) << "PERSS shows no dialog";
  for (const auto& [id, text] : typed) journeys::TypeOverControl(journey, id, text);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "PERSS runs on after OK";
  const Ink straight = Shown(journey);
  const journeys::IndependentDrawing saved = Saved(journey);
  EXPECT_EQ(saved.projection, 7);
  EXPECT_EQ(saved.camera, (std::vector<double>{42.5, 20000.5, 5000.25, 9000.75, 32000.25, 21000.5, 500.125}));
  const Projector project = Projector::Of(saved.projection, saved.camera);
  ExpectSilhouette("PERSS", straight, project, boxes);

  journey.TypeLine(QStringLiteral("PERSS"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("パース")));
  for (const auto& [id, text] : typed)
    EXPECT_NEAR(ControlText(journey, id).toDouble(), platform::ParseDouble(text), 1e-6) << "control " << id;
  EXPECT_NEAR(ControlText(journey, kPersBank).toDouble(), 0, 1e-9);
  journeys::TypeOverControl(journey, kPersBank, "90");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const Ink banked = Shown(journey);
  ASSERT_TRUE(banked.any());
  Extent all = Projected(project, boxes[0]);
  all.Include(Projected(project, boxes[1]));
  const double across = all.u1 - all.u0, up = all.v1 - all.v0;
  EXPECT_NEAR(static_cast<double>(banked.height()) / banked.width(), across / up, 0.05 * across / up)
      << "banked outline " << banked.width() << " x " << banked.height() << ", unbanked projection " << Describe(all);
  journey.TypeLine(QStringLiteral("PERSS"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("パース")));
  EXPECT_NEAR(ControlText(journey, kPersBank).toDouble(), 90, 1e-6);
  journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
}

// HIDE: in the 2D plan it beeps; on the south-west axonometric view its
// dialog's キャンセル ends it with nothing opened; OK opens a new drawing of the visible edges. Saved
// under a name and read back, it holds the cuboids as the view's
// projection puts them (the screen plane, unscaled): every edge facing the
// eye is drawn whole, and none of the three edges that meet at each
// cuboid's bottom north-east corner, hidden behind the faces seen from the
// south-west, is drawn at all.
TEST(View3DJourney, HiddenLineDrawingHoldsOnlyTheVisibleEdges) {
  Journey journey(std::chrono::seconds(200));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  ASSERT_EQ(boxes.size(), 2u);
  const QStringList before = journeys::WindowTitlesInOpeningOrder(journey);
  // It needs a 3D view: in the 2D plan it beeps and starts nothing.
  const int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("HIDE"));
  journey.Settle();
  EXPECT_EQ(journey.beeps(), beeps + 1) << "HIDE in the 2D plan does not beep";
  EXPECT_TRUE(journey.running_command().isEmpty() && !journey.ActiveDialog()) << "HIDE started in the 2D plan";
  journey.TypeLine(QStringLiteral("SW"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const journeys::IndependentDrawing source = Saved(journey);
  const Projector project = Projector::Of(source.projection, source.camera);

  journey.TypeLine(QStringLiteral("HIDE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("隠線除去"))) << "HIDE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "HIDE runs on after キャンセル";
  EXPECT_EQ(journeys::WindowTitlesInOpeningOrder(journey).size(), before.size()) << "キャンセル opened a drawing";

  journey.TypeLine(QStringLiteral("HIDE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("隠線除去")));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journeys::WindowTitlesInOpeningOrder(journey).size() == before.size() + 1; }, 30000))
      << "HIDE opened no drawing";
  ASSERT_TRUE(journeys::CommandEnds(journey, 30000));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  const journeys::IndependentDrawing flat = journeys::SavedAsPlainDrawing(journey, "HIDDEN.MPX");
  // The segments drawn, from the polylines and lines of the new drawing.
  std::vector<std::array<double, 4>> drawn;
  for (const journeys::SavedPolyline& p : flat.polylines)
    for (const auto& segment : p.straight) drawn.push_back(segment);
  for (const journeys::SavedLine& l : flat.lines) drawn.push_back({l.x1, l.y1, l.x2, l.y2});
  const auto same = [](const std::array<double, 4>& a, const std::array<double, 4>& b) {
    const auto near = [](double p, double q) { return std::abs(p - q) <= 1e-3; };
    return (near(a[0], b[0]) && near(a[1], b[1]) && near(a[2], b[2]) && near(a[3], b[3])) ||
           (near(a[0], b[2]) && near(a[1], b[3]) && near(a[2], b[0]) && near(a[3], b[1]));
  };
  std::vector<std::array<double, 4>> seen, hidden;
  for (const journeys::SavedBox& box : boxes) {
    const std::array<V3, 8> c = Corners(box);
    // Corner 3: x and y at their maxima, z at its minimum.
    for (int i = 0; i < 8; ++i)
      for (int bit : {1, 2, 4})
        if (!(i & bit)) {
          const auto p = project(c[i]), q = project(c[i | bit]);
          (i == 3 || (i | bit) == 3 ? hidden : seen).push_back({p[0], p[1], q[0], q[1]});
        }
  }
  const auto text = [](const std::array<double, 4>& e) {
    char t[120];
    std::snprintf(t, sizeof t, "(%.1f, %.1f)-(%.1f, %.1f)", e[0], e[1], e[2], e[3]);
    return std::string(t);
  };
  for (const auto& e : seen)
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const auto& d) { return same(e, d); }))
        << "the visible edge " << text(e) << " is not drawn whole\n" << flat.Describe();
  for (const auto& d : drawn)
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const auto& e) { return same(e, d); }))
        << "the drawn " << text(d) << " is no visible edge";
  // A hidden edge's middle lies inside the faces seen in front of it.
  for (const auto& e : hidden) {
    const double mx = (e[0] + e[2]) / 2, my = (e[1] + e[3]) / 2;
    for (const auto& d : drawn) {
      const double along = std::hypot(d[2] - d[0], d[3] - d[1]);
      const double off = std::abs((d[2] - d[0]) * (my - d[1]) - (d[3] - d[1]) * (mx - d[0])) / along;
      const double t = ((mx - d[0]) * (d[2] - d[0]) + (my - d[1]) * (d[3] - d[1])) / (along * along);
      EXPECT_FALSE(off < 1 && t > 0 && t < 1) << "the hidden edge " << text(e) << " is drawn by " << text(d);
    }
  }
  EXPECT_TRUE(flat.lines3d.empty() && flat.faces.empty() && flat.packages.empty()) << flat.Describe();
}

// The OpenGL display, on the test X server: GL fills the top face of the
// plan seen from above and GL again takes the lines back; with the
// settings of a fresh installation Ctrl+T starts OpenGL too, and stops it;
// on the south-east view the filled picture keeps the cuboids' silhouette.
// In the 2D plan GL beeps.
TEST(View3DGlJourney, OpenGLFillsTheFaces) {
  Journey journey(std::chrono::seconds(200));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  ASSERT_EQ(boxes.size(), 2u);
  const journeys::SavedBox& box = boxes[0];
  const double mid_x = (box.min[0] + box.max[0]) / 2, mid_y = (box.min[1] + box.max[1]) / 2;
  const int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("GL"));
  journey.Settle();
  EXPECT_EQ(journey.beeps(), beeps + 1) << "GL in the 2D plan does not beep";

  journey.TypeLine(QStringLiteral("PLAN3"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const Ink lines = Shown(journey);
  const PlanPixels at(lines, boxes);
  ASSERT_FALSE(at.Filled(lines, mid_x, mid_y)) << "the line picture fills the top face";
  struct Row {
    const char* name;
    std::function<void()> step;
  };
  const Row rows[] = {
      {"GL", [&] { journey.TypeLine(QStringLiteral("GL")); }},
      {"Ctrl+T", [&] { journey.Key(Qt::Key_T, Qt::ControlModifier); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.step();
    ASSERT_TRUE(journey.WaitUntil([&] { return at.Filled(Shown(journey), mid_x, mid_y); }, 20000))
        << row.name << " does not fill the top face";
    row.step();
    ASSERT_TRUE(journey.WaitUntil([&] { return !at.Filled(Shown(journey), mid_x, mid_y); }, 20000))
        << row.name << " a second time leaves the face filled";
  }
  journey.TypeLine(QStringLiteral("SE"));
  journey.TypeLine(QStringLiteral("GL"));
  const journeys::IndependentDrawing saved = Saved(journey);
  EXPECT_EQ(saved.projection, 6);
  ASSERT_TRUE(journey.WaitUntil([&] { return Shown(journey).any(); }, 20000)) << "OpenGL shows nothing of the south-east view";
  ExpectSilhouette("GL on the south-east view", Shown(journey), Projector::Of(saved.projection, saved.camera), boxes);
}

// The walk-through, on the test X server (it flies through OpenGL): in
// the 2D plan it beeps; on a 3D view its dialog's キャンセル ends it; OK on
// a new path shows the plan of the model, where eye and target pairs are
// clicked (the right button at a target drops its eye, with no pair it
// brings the dialog back); the right button after two pairs stores the
// path and plays it, Escape stopping the play for the dialog. Replayed, the
// stored path picked in the plan plays until the left button ends the
// command. The saved drawing holds the path: one package of the two
// cameras and the line from the first eye to the second, at the height the
// dialog gives.
TEST(View3DGlJourney, WalkThroughStoresThePathItFlies) {
  Journey journey(std::chrono::seconds(200));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const journeys::IndependentDrawing start = Saved(journey);
  // It needs a 3D view: in the 2D plan it beeps and starts nothing.
  const int beeps = journey.beeps();
  journey.Menu({QStringLiteral("表示"), QStringLiteral("アニメーション")});
  journey.Settle();
  EXPECT_EQ(journey.beeps(), beeps + 1) << "ANIMATE in the 2D plan does not beep";
  EXPECT_TRUE(journey.running_command().isEmpty() && !journey.ActiveDialog()) << "ANIMATE started in the 2D plan";
  journey.TypeLine(QStringLiteral("SW"));
  journey.Menu({QStringLiteral("表示"), QStringLiteral("アニメーション")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("アニメーション"))) << "ANIMATE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "ANIMATE runs on after キャンセル";

  journey.TypeLine(QStringLiteral("ANIMATE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("アニメーション")));
  journeys::ClickControl(journey, display3d::kAnimNew);
  journeys::TypeOverControl(journey, display3d::kAnimHeight, "1600");
  journeys::TypeOverControl(journey, display3d::kAnimFrames, "4");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("視点位置を指示"))) << journey.prompt().toStdString();
  EXPECT_EQ(Saved(journey).projection, 1) << "the path is not clicked in the plan of the model";
  const journeys::DrawingPoint eyes[2] = {{22000, 12000}, {40000, 14000}}, targets[2] = {{30000, 20000}, {36000, 23000}};
  // The right button at the target drops the eye; with no pair it brings
  // the dialog back.
  journey.Click(eyes[0]);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("注視点位置を指示"))) << journey.prompt().toStdString();
  journey.RightClick(targets[0]);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("視点位置を指示")))
      << "the right button at the target does not go back to the eye";
  journey.RightClick(targets[0]);
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("アニメーション")))
      << "the right button with no pair does not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("視点位置を指示")));
  journeys::DrawingPoint landed[2];
  for (int k = 0; k < 2; ++k) {
    journey.Click(eyes[k]);
    landed[k] = journey.Landed(eyes[k]);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("注視点位置を指示"))) << journey.prompt().toStdString();
    journey.Click(targets[k]);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("視点位置を指示"))) << journey.prompt().toStdString();
  }
  // The right button stores the path and plays it; Escape stops the play
  // and brings the dialog back, whose キャンセル ends the command.
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("ボタンクリックで終了"), 20000))
      << "the right button does not play the path: " << journey.prompt().toStdString();
  journey.Escape();
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("アニメーション"), 20000))
      << "Escape during the play does not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  ASSERT_TRUE(journeys::CommandEnds(journey, 20000));

  // The stored path replayed: picked on its line in the plan of the model,
  // played, and ended by the left button.
  journey.Menu({QStringLiteral("表示"), QStringLiteral("アニメーション")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("アニメーション")));
  journeys::ClickControl(journey, display3d::kAnimReplay);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("アニメーション用カメラを指示"))) << journey.prompt().toStdString();
  journey.Click({(landed[0].x + landed[1].x) / 2, (landed[0].y + landed[1].y) / 2});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("ボタンクリックで終了"), 20000))
      << "the stored path picked is not played: " << journey.prompt().toStdString();
  journey.Click(journey.ViewPoint(0.5, 0.5));
  ASSERT_TRUE(journeys::CommandEnds(journey, 20000)) << "the left button does not end the walk-through";

  const journeys::IndependentDrawing saved = Saved(journey);
  EXPECT_EQ(saved.packages.size(), start.packages.size() + 1) << saved.Describe();
  const auto line = std::find_if(saved.lines3d.begin(), saved.lines3d.end(), [&](const journeys::SavedLine3d& l) {
    return std::abs(l.p1[2] - 1600) < 1e-6 && std::abs(l.p2[2] - 1600) < 1e-6;
  });
  ASSERT_NE(line, saved.lines3d.end()) << "no line between the eyes at the height 1600\n" << saved.Describe();
  EXPECT_NEAR(line->p1[0], landed[0].x, 1e-6);
  EXPECT_NEAR(line->p1[1], landed[0].y, 1e-6);
  EXPECT_NEAR(line->p2[0], landed[1].x, 1e-6);
  EXPECT_NEAR(line->p2[1], landed[1].y, 1e-6);
}

// MAKE2D on a perspective: the new drawing's lines are the frame of the
// view's window and the cuboids' edges as the perspective draws them, all
// grown about their centre to fill 80 % of the paper in its tighter
// direction; the paper is centred on them.
TEST(View3DJourney, ProjectionDrawingOfAPerspectiveFillsThePaper) {
  Journey journey(std::chrono::seconds(200));
  StartOnTwoCuboids(journey);
  if (HasFatalFailure()) return;
  const std::vector<journeys::SavedBox> boxes = SavedCuboids(Saved(journey));
  ASSERT_EQ(boxes.size(), 2u);
  journey.TypeLine(QStringLiteral("SE"));
  journey.TypeLine(QStringLiteral("PERS"));
  const journeys::IndependentDrawing source = Saved(journey);
  ASSERT_EQ(source.projection, 7);
  const Projector project = Projector::Of(source.projection, source.camera);
  const int windows = journeys::WindowTitlesInOpeningOrder(journey).size();
  journey.TypeLine(QStringLiteral("MAKE2D"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journeys::WindowTitlesInOpeningOrder(journey).size() == windows + 1; }))
      << "MAKE2D opened no drawing";
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const journeys::IndependentDrawing flat = journeys::SavedAsPlainDrawing(journey, "FLATPERS.MPX");
  ASSERT_GT(flat.scale, 0);

  // The frame: the lines along the outline of all of them.
  Extent drawn;
  for (const journeys::SavedLine& l : flat.lines) drawn.Add({l.x1, l.y1}), drawn.Add({l.x2, l.y2});
  const double paper_w = flat.paper_size[0] / flat.scale, paper_h = flat.paper_size[1] / flat.scale;
  const double fill = std::max((drawn.u1 - drawn.u0) / paper_w, (drawn.v1 - drawn.v0) / paper_h);
  EXPECT_NEAR(fill, 0.8, 1e-6) << "the figures span " << Describe(drawn) << " of a paper " << paper_w << " x " << paper_h;
  EXPECT_NEAR(flat.paper_left_top[0], (drawn.u0 + drawn.u1) / 2 - paper_w / 2, 1e-6);
  EXPECT_NEAR(flat.paper_left_top[1], (drawn.v0 + drawn.v1) / 2 + paper_h / 2, 1e-6);
  const auto on_frame = [&](const journeys::SavedLine& l) {
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    return (near(l.x1, l.x2) && (near(l.x1, drawn.u0) || near(l.x1, drawn.u1))) ||
           (near(l.y1, l.y2) && (near(l.y1, drawn.v0) || near(l.y1, drawn.v1)));
  };
  EXPECT_EQ(std::count_if(flat.lines.begin(), flat.lines.end(), on_frame), 4) << flat.Describe();

  // The edges, as the perspective divides them, brought to the drawn ones
  // by the one growth and shift that fits their outline.
  std::vector<std::array<double, 4>> edges;
  Extent predicted;
  for (const journeys::SavedBox& box : boxes) {
    const std::array<V3, 8> c = Corners(box);
    for (int i = 0; i < 8; ++i)
      for (int bit : {1, 2, 4})
        if (!(i & bit)) {
          const auto p = project(c[i]), q = project(c[i | bit]);
          edges.push_back({p[0], p[1], q[0], q[1]});
          predicted.Add(p), predicted.Add(q);
        }
  }
  Extent figures;
  for (const journeys::SavedLine& l : flat.lines)
    if (!on_frame(l)) figures.Add({l.x1, l.y1}), figures.Add({l.x2, l.y2});
  const double k = (figures.u1 - figures.u0) / (predicted.u1 - predicted.u0);
  EXPECT_NEAR(figures.v1 - figures.v0, k * (predicted.v1 - predicted.v0), 1e-6 * (figures.v1 - figures.v0))
      << "the figures are not the perspective's picture grown alike in both directions";
  const double tol = 1e-6 * (drawn.u1 - drawn.u0);
  for (auto& e : edges) {
    for (int i : {0, 2}) e[i] = figures.u0 + k * (e[i] - predicted.u0);
    for (int i : {1, 3}) e[i] = figures.v0 + k * (e[i] - predicted.v0);
  }
  const auto same = [tol](const std::array<double, 4>& e, const journeys::SavedLine& l) {
    const auto near = [tol](double a, double b) { return std::abs(a - b) <= tol; };
    return (near(e[0], l.x1) && near(e[1], l.y1) && near(e[2], l.x2) && near(e[3], l.y2)) ||
           (near(e[0], l.x2) && near(e[1], l.y2) && near(e[2], l.x1) && near(e[3], l.y1));
  };
  for (const auto& e : edges)
    EXPECT_TRUE(std::any_of(flat.lines.begin(), flat.lines.end(), [&](const journeys::SavedLine& l) { return same(e, l); }))
        << "no line from (" << e[0] << ", " << e[1] << ") to (" << e[2] << ", " << e[3] << ")\n" << flat.Describe();
  for (const journeys::SavedLine& line : flat.lines)
    EXPECT_TRUE(on_frame(line) || std::any_of(edges.begin(), edges.end(), [&](const auto& e) { return same(e, line); }))
        << "a line from (" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", " << line.y2
        << ") is neither a projected edge nor the frame";
}
