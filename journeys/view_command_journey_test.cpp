// The view commands as a user reaches them (the View menu, typed names,
// the arrow and page keys, Ctrl+W), each row followed by Ctrl+S: the view
// window the saved header keeps, read back by the independent reader, is
// the one the command's arithmetic gives from the window before, and the
// view's pixels show two known marks where that window puts them.
#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

// Two crosses in the part of the paper a new window shows (A2 at 1:100).
constexpr DrawingPoint kMarkA{20000, 25000}, kMarkB{40000, 15000};
constexpr double kArm = 1500;

std::filesystem::path MarkedDrawing(Journey& journey) {
  return journey.WriteDrawing("VIEWS.MPX", [](document::COrvaneDoc& doc) {
    for (const DrawingPoint& m : {kMarkA, kMarkB}) {
      geometry::PrimitiveRecord across = journeys::LineRecord(doc, m.x - kArm, m.y, m.x + kArm, m.y);
      geometry::PrimitiveRecord up = journeys::LineRecord(doc, m.x, m.y - kArm, m.x, m.y + kArm);
      doc.AddPrimitive(1, &across);
      doc.AddPrimitive(1, &up);
    }
  });
}

// A visible window: left, bottom, right, top.
struct Window {
  double l = 0, b = 0, r = 0, t = 0;
  double cx() const { return (l + r) / 2; }
  double cy() const { return (b + t) / 2; }
  double w() const { return r - l; }
  double h() const { return t - b; }
  static Window Around(double cx, double cy, double w, double h) {
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
  }
};

std::string Describe(const Window& w) {
  char text[160];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)-(%.1f, %.1f)", w.l, w.b, w.r, w.t);
  return text;
}

// The colour most of the picture's border has: the view's background.
QRgb Background(const QImage& picture) {
  std::map<QRgb, int> seen;
  for (int x = 0; x < picture.width(); ++x) {
    ++seen[picture.pixel(x, 0)];
    ++seen[picture.pixel(x, picture.height() - 1)];
  }
  for (int y = 0; y < picture.height(); ++y) {
    ++seen[picture.pixel(0, y)];
    ++seen[picture.pixel(picture.width() - 1, y)];
  }
  return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

bool InkNear(const QImage& picture, QRgb background, int px, int py, int radius) {
  for (int y = py - radius; y <= py + radius; ++y)
    for (int x = px - radius; x <= px + radius; ++x)
      if (picture.rect().contains(x, y) && picture.pixel(x, y) != background) return true;
  return false;
}

// Where the window puts a drawing point on a picture of that size.
void PixelOf(const Window& w, const QImage& picture, DrawingPoint p, int* px, int* py) {
  *px = static_cast<int>(std::lround((p.x - w.l) / w.w() * picture.width()));
  *py = static_cast<int>(std::lround((w.t - p.y) / w.h() * picture.height()));
}

// Each mark the window keeps inside the view shows its crossing at its
// pixel and nothing on the diagonal beside it, where a cross has no ink.
void ExpectMarksWhere(Journey& journey, const Window& window) {
  const QImage picture = journey.ViewPicture();
  ASSERT_FALSE(picture.isNull());
  const QRgb background = Background(picture);
  for (const DrawingPoint& m : {kMarkA, kMarkB}) {
    int px = 0, py = 0;
    PixelOf(window, picture, m, &px, &py);
    if (px < 8 || py < 8 || px >= picture.width() - 8 || py >= picture.height() - 8) continue;
    EXPECT_TRUE(InkNear(picture, background, px, py, 2))
        << "no mark at pixel (" << px << ", " << py << ") where " << Describe(window) << " puts (" << m.x
        << ", " << m.y << ")";
    EXPECT_FALSE(InkNear(picture, background, px + 6, py + 6, 1))
        << "ink beside the mark at pixel (" << px << ", " << py << "): the picture is not that of "
        << Describe(window);
  }
}

// The window the saved header keeps.
Window SavedWindow(Journey& journey) {
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  if (saved.view_window.size() != 4) {
    ADD_FAILURE() << "the saved header keeps no view window";
    return {};
  }
  return {saved.view_window[0], saved.view_window[1], saved.view_window[2], saved.view_window[3]};
}

// One row: what the user does, then the window it leaves, from the
// windows saved after the rows before (the last one the current).
struct ViewRow {
  std::string name;
  std::function<void(Journey&)> steps;
  std::function<Window(const std::vector<Window>& before)> expected;
};

void WaitIdle(Journey& journey) {
  journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
}

void ExpectSameWindow(const Window& saved, const Window& expected, double tolerance) {
  EXPECT_NEAR(saved.l, expected.l, tolerance) << Describe(saved) << " for " << Describe(expected);
  EXPECT_NEAR(saved.b, expected.b, tolerance) << Describe(saved) << " for " << Describe(expected);
  EXPECT_NEAR(saved.r, expected.r, tolerance) << Describe(saved) << " for " << Describe(expected);
  EXPECT_NEAR(saved.t, expected.t, tolerance) << Describe(saved) << " for " << Describe(expected);
}

void RunViewRows(Journey& journey, const std::vector<ViewRow>& rows) {
  std::vector<Window> windows{SavedWindow(journey)};
  ASSERT_GT(windows.back().w(), 0);
  ExpectMarksWhere(journey, windows.back());
  for (const ViewRow& row : rows) {
    SCOPED_TRACE(row.name);
    row.steps(journey);
    WaitIdle(journey);
    EXPECT_EQ(journey.running_command(), QString()) << "prompt \"" << journey.prompt().toStdString() << "\"";
    EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a dialog stays open";
    const Window expected = row.expected(windows);
    const Window saved = SavedWindow(journey);
    // A click lands on a whole pixel: the centres it gives are exact, the
    // sizes the arithmetic of doubles.
    ExpectSameWindow(saved, expected, 1e-6 * std::max(expected.w(), expected.h()) + 1e-6);
    journey.Settle();
    ExpectMarksWhere(journey, saved);
    windows.push_back(saved);
  }
}

void MenuView(Journey& journey, const char* item) {
  journey.Menu({QStringLiteral("表示"), QString::fromUtf8(item)});
}

void ExpectPrompt(Journey& journey, const char* prompt) {
  EXPECT_TRUE(journeys::PromptShows(journey, QString::fromUtf8(prompt), 3000))
      << "the prompt shows \"" << journey.prompt().toStdString() << "\"";
}

// The zoom ratio and pan ratio the journeys set, away from the defaults so
// that a factor written into the code shows.
constexpr double kZoomRatio = 2.5, kPanRatio = 0.2;

void StartMarked(Journey& journey) {
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "ZoomRatio", "2.5");
  journey.SetSetting("General", "PanRatio", "0.2");
  journey.Start(MarkedDrawing(journey));
}

// The commands that take points: the window by two corners with its right
// button and its refusal of one point twice, the zooms and the pan about a
// picked centre until the right button or Escape, and the previous view.
TEST(ViewCommandJourney, PickedZoomsAndPans) {
  Journey journey(std::chrono::seconds(150));
  StartMarked(journey);
  // Points the clicks asked for, by the row that clicked them.
  static DrawingPoint first, second, centre;
  RunViewRows(journey, {
      {"ZOOMW from the menu: a corner, the right button asks it again, one point twice beeps, then the "
       "second corner",
       [](Journey& j) {
         MenuView(j, "拡大");
         ExpectPrompt(j, "拡大１点目");
         j.Click({15000, 30000});
         ExpectPrompt(j, "拡大２点目");
         j.RightClick({57000, 40000});
         ExpectPrompt(j, "拡大１点目");
         j.Click({15000, 30000});
         first = j.Landed({15000, 30000});
         ExpectPrompt(j, "拡大２点目");
         const int beeps = j.beeps();
         j.Click({15000, 30000});
         EXPECT_GT(j.beeps(), beeps) << "the same point twice did not beep";
         ExpectPrompt(j, "拡大２点目");
         j.Click({45000, 12000});
         second = j.Landed({45000, 12000});
       },
       [](const std::vector<Window>& before) {
         // The rectangle's centre, with the room its wider side needs at
         // the view's aspect.
         const double aspect = before.back().w() / before.back().h();
         const double w = std::max(std::fabs(second.x - first.x), std::fabs(second.y - first.y) * aspect);
         return Window::Around((first.x + second.x) / 2, (first.y + second.y) / 2, w, w / aspect);
       }},
      {"ZOOMW typed: the right button at the first corner ends it",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("ZOOMW"));
         ExpectPrompt(j, "拡大１点目");
         j.RightClick({30000, 20000});
       },
       [](const std::vector<Window>& before) { return before.back(); }},
      {"ZOOMIN typed: a click zooms about it by the ratio, and the command asks again; Escape",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("ZOOMIN"));
         ExpectPrompt(j, "拡大する中心を指示");
         j.Click({22000, 24000});
         centre = j.Landed({22000, 24000});
         ExpectPrompt(j, "拡大する中心を指示");
         j.Escape();
       },
       [](const std::vector<Window>& before) {
         return Window::Around(centre.x, centre.y, before.back().w() / kZoomRatio, before.back().h() / kZoomRatio);
       }},
      {"ZOOMOUT from the menu: two clicks, each a zoom about its point; the right button ends",
       [](Journey& j) {
         MenuView(j, "ズームダウン");
         ExpectPrompt(j, "縮小する中心を指示");
         j.Click({21000, 25500});
         ExpectPrompt(j, "縮小する中心を指示");
         j.Click({30000, 20000});
         centre = j.Landed({30000, 20000});
         j.RightClick({30000, 20000});
       },
       [](const std::vector<Window>& before) {
         return Window::Around(centre.x, centre.y, before.back().w() * kZoomRatio * kZoomRatio,
                               before.back().h() * kZoomRatio * kZoomRatio);
       }},
      {"PAN from the menu: the picked point becomes the centre, a second click there centres its pixel; Escape",
       [](Journey& j) {
         MenuView(j, "パンニング");
         ExpectPrompt(j, "中心に置きたい位置を指示");
         j.Click({35000, 18000});
         first = j.Landed({35000, 18000});
         ExpectPrompt(j, "中心に置きたい位置を指示");
         // The window's centre lies between pixels: a click there centres
         // the pixel's point, less than a pixel away.
         j.Click({first.x, first.y});
         centre = j.Landed({first.x, first.y});
         j.Escape();
       },
       [](const std::vector<Window>& before) {
         return Window::Around(centre.x, centre.y, before.back().w(), before.back().h());
       }},
      {"PAN typed: the right button at once leaves the view",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("PAN"));
         ExpectPrompt(j, "中心に置きたい位置を指示");
         j.RightClick({30000, 20000});
       },
       [](const std::vector<Window>& before) { return before.back(); }},
      {"PREVIOUS typed: the view of the pan's first click",
       [](Journey& j) { j.TypeLine(QStringLiteral("PREVIOUS")); },
       [](const std::vector<Window>& before) {
         return Window::Around(first.x, first.y, before.back().w(), before.back().h());
       }},
      {"PREVIOUS typed again: the view the zoom out left, before the pan",
       [](Journey& j) { j.TypeLine(QStringLiteral("PREVIOUS")); },
       [](const std::vector<Window>& before) { return before[before.size() - 4]; }},
  });
}

// The fixed steps on the keys and by their typed names: the pans by the
// pan ratio of the window's height or width, the zooms about the centre by
// the zoom ratio.
TEST(ViewCommandJourney, FixedPansAndZoomsOnTheKeys) {
  Journey journey(std::chrono::seconds(150));
  StartMarked(journey);
  auto moved = [](double dx, double dy) {
    return [dx, dy](const std::vector<Window>& before) {
      const Window& w = before.back();
      return Window::Around(w.cx() + dx * w.w(), w.cy() + dy * w.h(), w.w(), w.h());
    };
  };
  auto scaled = [](double factor) {
    return [factor](const std::vector<Window>& before) {
      const Window& w = before.back();
      return Window::Around(w.cx(), w.cy(), w.w() * factor, w.h() * factor);
    };
  };
  RunViewRows(journey, {
      {"PANUPFIX on Up", [](Journey& j) { j.Key(Qt::Key_Up); }, moved(0, kPanRatio)},
      {"PANDOWNFIX on Down, twice", [](Journey& j) { j.Key(Qt::Key_Down); j.Key(Qt::Key_Down); },
       moved(0, -2 * kPanRatio)},
      {"PANLEFTFIX on Left", [](Journey& j) { j.Key(Qt::Key_Left); }, moved(-kPanRatio, 0)},
      {"PANRIGHTFIX on Right, twice", [](Journey& j) { j.Key(Qt::Key_Right); j.Key(Qt::Key_Right); },
       moved(2 * kPanRatio, 0)},
      {"PANUPFIX typed", [](Journey& j) { j.TypeLine(QStringLiteral("PANUPFIX")); }, moved(0, kPanRatio)},
      {"PANLEFTFIX typed", [](Journey& j) { j.TypeLine(QStringLiteral("PANLEFTFIX")); }, moved(-kPanRatio, 0)},
      {"ZOOMINFIX on PageDown", [](Journey& j) { j.Key(Qt::Key_PageDown); }, scaled(1 / kZoomRatio)},
      {"ZOOMOUTFIX on PageUp, twice", [](Journey& j) { j.Key(Qt::Key_PageUp); j.Key(Qt::Key_PageUp); },
       scaled(kZoomRatio * kZoomRatio)},
      {"ZOOMINFIX typed", [](Journey& j) { j.TypeLine(QStringLiteral("ZOOMINFIX")); }, scaled(1 / kZoomRatio)},
      {"ZOOMOUTFIX typed", [](Journey& j) { j.TypeLine(QStringLiteral("ZOOMOUTFIX")); }, scaled(kZoomRatio)},
      {"PANDOWNFIX and PANRIGHTFIX typed",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("PANDOWNFIX"));
         j.TypeLine(QStringLiteral("PANRIGHTFIX"));
       },
       [](const std::vector<Window>& before) {
         const Window& w = before.back();
         return Window::Around(w.cx() + kPanRatio * w.w(), w.cy() - kPanRatio * w.h(), w.w(), w.h());
       }},
  });
}

// Whether the picture shows ink at the pixel the window puts the point
// on (within two pixels).
bool InkAt(Journey& journey, const Window& window, DrawingPoint p) {
  const QImage picture = journey.ViewPicture();
  int px = 0, py = 0;
  PixelOf(window, picture, p, &px, &py);
  return InkNear(picture, Background(picture), px, py, 2);
}

journeys::IndependentDrawing SavedNow(Journey& journey) {
  journey.Save();
  journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

// The grid: its dialog's spacings with OK, a spacing of 0 refused, キャンセル,
// the origin picked with its right button and confirmation; the grid shown
// at those spacings and hidden again by Ctrl+W and by its typed name.
TEST(ViewCommandJourney, GridDialogAndGridSwitch) {
  Journey journey(std::chrono::seconds(150));
  StartMarked(journey);
  const journeys::IndependentDrawing start = SavedNow(journey);
  ASSERT_EQ(start.view_window.size(), 4u);
  const Window window{start.view_window[0], start.view_window[1], start.view_window[2], start.view_window[3]};
  // A grid point and the middle of a grid cell, away from the marks.
  auto grid_point = [](double ox, double oy) { return DrawingPoint{ox + 2500 * 21, oy + 1500 * 24}; };
  auto cell_middle = [](double ox, double oy) { return DrawingPoint{ox + 2500 * 21 + 1250, oy + 1500 * 24 + 750}; };

  {
    SCOPED_TRACE("SETGRID from the menu: spacings 2500 and 1500, OK");
    journey.Menu({QStringLiteral("表示"), QStringLiteral("グリッドの設定")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("グリッドの設定"), 3000))
        << "dialog \"" << journey.ActiveDialogTitle().toStdString() << "\"";
    journeys::TypeOverControl(journey, 119, "2500");
    journeys::TypeOverControl(journey, 120, "1500");
    journey.ClickDialogButton(QStringLiteral("OK"));
    WaitIdle(journey);
    EXPECT_EQ(journey.ActiveDialogTitle(), QString());
    const journeys::IndependentDrawing saved = SavedNow(journey);
    EXPECT_EQ(saved.grid_pitch, (std::array<double, 2>{2500, 1500}));
    EXPECT_EQ(saved.grid_origin, start.grid_origin);
    journey.Settle();
    EXPECT_TRUE(InkAt(journey, window, grid_point(saved.grid_origin[0], saved.grid_origin[1])))
        << "no grid point shown";
    EXPECT_FALSE(InkAt(journey, window, cell_middle(saved.grid_origin[0], saved.grid_origin[1])))
        << "ink between the grid points";
  }
  {
    SCOPED_TRACE("GRID on Ctrl+W hides it, the drawing window staying; the grid button shows it again, typed GRID hides it; the button follows");
    QWidget* shown = journey.view();
    journey.Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(journey.WaitUntil([&] { return !InkAt(journey, window, grid_point(start.grid_origin[0], start.grid_origin[1])); }, 3000))
        << "the grid still shows";
    ASSERT_EQ(static_cast<QWidget*>(journey.view()), shown) << "Ctrl+W closed the drawing window";
    QToolButton* button = journeys::ShownToolButton(journey, 32781);
    ASSERT_NE(button, nullptr) << "no grid button on the tool bars";
    EXPECT_FALSE(button->isChecked()) << "the grid button shows the grid on";
    QTest::mouseClick(button, Qt::LeftButton);
    // The repaint takes the keys typed while it runs: a user waits for it.
    journey.Settle();
    EXPECT_TRUE(journey.WaitUntil([&] { return InkAt(journey, window, grid_point(start.grid_origin[0], start.grid_origin[1])); }, 3000))
        << "the grid does not show again";
    EXPECT_TRUE(button->isChecked()) << "the grid button shows the grid off";
    journey.TypeLine(QStringLiteral("GRID"));
    EXPECT_TRUE(journey.WaitUntil([&] { return !InkAt(journey, window, grid_point(start.grid_origin[0], start.grid_origin[1])); }, 3000))
        << "typed GRID does not hide the grid";
    EXPECT_FALSE(button->isChecked()) << "the grid button shows the grid on";
  }
  {
    SCOPED_TRACE("SETGRID typed: a spacing of 0 beeps and keeps the dialog; キャンセル keeps the spacings");
    journey.TypeLine(QStringLiteral("SETGRID"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("グリッドの設定"), 3000));
    journeys::TypeOverControl(journey, 119, "0");
    const int beeps = journey.beeps();
    journey.ClickDialogButton(QStringLiteral("OK"));
    EXPECT_GT(journey.beeps(), beeps) << "a spacing of 0 did not beep";
    EXPECT_EQ(journey.ActiveDialogTitle(), QStringLiteral("グリッドの設定")) << "the dialog closed on a spacing of 0";
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
    WaitIdle(journey);
    EXPECT_EQ(journey.running_command(), QString());
    const journeys::IndependentDrawing saved = SavedNow(journey);
    EXPECT_EQ(saved.grid_pitch, (std::array<double, 2>{2500, 1500}));
  }
  {
    SCOPED_TRACE("SETGRID typed: the origin picked, the right button asks it again, a click confirms, OK");
    journey.TypeLine(QStringLiteral("SETGRID"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("グリッドの設定"), 3000));
    journeys::ClickControl(journey, 1093);
    EXPECT_TRUE(journeys::PromptShows(journey, QStringLiteral("グリッドの原点"), 3000)) << journey.prompt().toStdString();
    journey.Click({5000, 5000});
    EXPECT_TRUE(journeys::PromptShows(journey, QStringLiteral("グリッドの原点はここでいいですか？"), 3000))
        << journey.prompt().toStdString();
    journey.RightClick({5000, 5000});
    EXPECT_TRUE(journeys::PromptShows(journey, QStringLiteral("グリッドの原点"), 3000)) << journey.prompt().toStdString();
    journey.Click({1000, 700});
    const DrawingPoint origin = journey.Landed({1000, 700});
    EXPECT_TRUE(journeys::PromptShows(journey, QStringLiteral("グリッドの原点はここでいいですか？"), 3000));
    journey.Click({30000, 30000});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("グリッドの設定"), 3000)) << "the dialog did not come back";
    journey.ClickDialogButton(QStringLiteral("OK"));
    WaitIdle(journey);
    const journeys::IndependentDrawing saved = SavedNow(journey);
    EXPECT_NEAR(saved.grid_origin[0], origin.x, 1e-6);
    EXPECT_NEAR(saved.grid_origin[1], origin.y, 1e-6);
    EXPECT_EQ(saved.grid_pitch, (std::array<double, 2>{2500, 1500}));
    journey.Settle();
    EXPECT_TRUE(InkAt(journey, window, grid_point(origin.x, origin.y))) << "no grid point at the new origin's pitch";
  }
}

// The drafter: its dialog's angle and mode with OK, キャンセル, an angle
// beyond a turn brought into it, and the switch by its typed name; the
// saved header keeps the state.
TEST(ViewCommandJourney, DrafterDialogAndSwitch) {
  Journey journey(std::chrono::seconds(150));
  StartMarked(journey);
  auto set_drafter = [&journey](bool typed, const char* angle, int mode_id, const char* button) {
    if (typed) journey.TypeLine(QStringLiteral("SETDRAFT"));
    else journey.Menu({QStringLiteral("表示"), QStringLiteral("ドラフタの設定")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ドラフタ機能の設定"), 3000))
        << "dialog \"" << journey.ActiveDialogTitle().toStdString() << "\"";
    journeys::ClickControl(journey, mode_id);
    journeys::TypeOverControl(journey, 119, angle);
    journey.ClickDialogButton(QString::fromUtf8(button));
    WaitIdle(journey);
    EXPECT_EQ(journey.running_command(), QString());
    EXPECT_EQ(journey.ActiveDialogTitle(), QString());
  };
  const struct {
    const char* name;
    std::function<void()> steps;
    bool on;
    int mode;
    double angle;
  } rows[] = {
      {"SETDRAFT from the menu: the drawing turned by 30, OK", [&] { set_drafter(false, "30", 125, "OK"); }, true, 0, 30},
      {"SETDRAFT typed: the cursor turned by 45, キャンセル keeps the drafter",
       [&] { set_drafter(true, "45", 126, "キャンセル"); }, true, 0, 30},
      {"DRAFT typed: off, its angle and mode kept", [&] { journey.TypeLine(QStringLiteral("DRAFT")); }, false, 0, 30},
      {"DRAFT typed again: on", [&] { journey.TypeLine(QStringLiteral("DRAFT")); }, true, 0, 30},
      {"SETDRAFT typed: 400 becomes 40, the cursor turned", [&] { set_drafter(true, "400", 126, "OK"); }, true, 1, 40},
      {"SETDRAFT typed: -45 stays -45", [&] { set_drafter(true, "-45", 125, "OK"); }, true, 0, -45},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.steps();
    WaitIdle(journey);
    const journeys::IndependentDrawing saved = SavedNow(journey);
    EXPECT_EQ(saved.drafter_on, row.on);
    EXPECT_EQ(saved.drafter_mode, row.mode);
    EXPECT_NEAR(saved.drafter_angle, row.angle, 1e-9);
  }
}

// The stored views: the current view stored in the first free slot with
// OK (the dialog stays) and キャンセル, then recalled after a zoom, the
// dialog keeping its recall choice; OK on a slot not in use changes no view.
TEST(ViewCommandJourney, StoredViewsAreStoredAndRecalled) {
  Journey journey(std::chrono::seconds(150));
  StartMarked(journey);
  auto open = [](Journey& j, bool typed) {
    if (typed) j.TypeLine(QStringLiteral("STOREW"));
    else MenuView(j, "図面範囲の記憶");
    ASSERT_TRUE(journeys::DialogTitled(j, QStringLiteral("表示範囲登録"), 3000))
        << "dialog \"" << j.ActiveDialogTitle().toStdString() << "\"";
  };
  auto checked = [](Journey& j, int id) {
    auto* button = qobject_cast<QAbstractButton*>(journeys::DialogControl(j, id));
    return button && button->isChecked();
  };
  RunViewRows(journey, {
      {"STOREW from the menu: OK stores the view in slot 1 and the dialog stays; キャンセル",
       [&](Journey& j) {
         open(j, false);
         EXPECT_TRUE(checked(j, 1199)) << "the dialog does not open on storing";
         j.ClickDialogButton(QStringLiteral("OK"));
         j.Settle();
         EXPECT_EQ(j.ActiveDialogTitle(), QStringLiteral("表示範囲登録")) << "the dialog closed on storing";
         j.ClickDialogButton(QStringLiteral("キャンセル"));
       },
       [](const std::vector<Window>& before) { return before.back(); }},
      {"ZOOMINFIX on PageDown", [](Journey& j) { j.Key(Qt::Key_PageDown); },
       [](const std::vector<Window>& before) {
         const Window& w = before.back();
         return Window::Around(w.cx(), w.cy(), w.w() / kZoomRatio, w.h() / kZoomRatio);
       }},
      {"STOREW typed: 呼出, slot 1, OK brings the stored view back",
       [&](Journey& j) {
         open(j, true);
         journeys::ClickControl(j, 1200);
         journeys::ClickControl(j, 1190);
         j.ClickDialogButton(QStringLiteral("OK"));
       },
       [](const std::vector<Window>& before) { return before[before.size() - 2]; }},
      {"STOREW typed: the recall choice kept; slot 2, not in use, OK changes no view",
       [&](Journey& j) {
         j.Key(Qt::Key_PageDown);
         open(j, true);
         EXPECT_TRUE(checked(j, 1200)) << "the recall choice is not kept";
         journeys::ClickControl(j, 1191);
         j.ClickDialogButton(QStringLiteral("OK"));
       },
       [](const std::vector<Window>& before) {
         const Window& w = before.back();
         return Window::Around(w.cx(), w.cy(), w.w() / kZoomRatio, w.h() / kZoomRatio);
       }},
  });
}

}  // namespace
