// The idle input of a new user's settings ("IdleSel" 0, "PolylineMode" 1):
// with no command running, clicks in the drawing draw lines that chain on
// from each end, and the right button brings the command popup window to
// the cursor; with "bCutRubberOnRightButton" it cuts the chain instead, so
// the next clicks start a separate line. Saved with Ctrl+S and read back.
#include <gtest/gtest.h>

#include <QtCore/QPoint>

#include <cmath>
#include <optional>
#include <vector>

#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

namespace line = geometry::fields::line;
using journeys::DrawingPoint;

struct Segment {
  DrawingPoint from, to;
};

bool HasLine(const std::vector<const geometry::PrimitiveRecord*>& lines, Segment s, double tolerance) {
  auto near = [tolerance](double x, double y, DrawingPoint p) {
    return std::abs(x - p.x) <= tolerance && std::abs(y - p.y) <= tolerance;
  };
  for (const geometry::PrimitiveRecord* r : lines) {
    const double x1 = geometry::Get(r, line::x1), y1 = geometry::Get(r, line::y1);
    const double x2 = geometry::Get(r, line::x2), y2 = geometry::Get(r, line::y2);
    if ((near(x1, y1, s.from) && near(x2, y2, s.to)) || (near(x1, y1, s.to) && near(x2, y2, s.from))) return true;
  }
  return false;
}

struct IdleCase {
  const char* name;
  std::optional<std::uint32_t> cut_rubber_on_right;
  bool popup_comes;  // the right button brings the popup window
  // Clicks by fractions of the view (before and after the right button)
  // and the lines they give, by the indexes of the clicks.
  std::vector<std::pair<double, double>> before, after;
  std::vector<std::pair<int, int>> lines;
};

const std::vector<IdleCase> kIdleCases = {
    // Three clicks, two chained lines; the right button shows the popup
    // window and the chain goes on from the last end.
    {"default settings", std::nullopt, true, {{0.2, 0.3}, {0.4, 0.3}, {0.4, 0.6}}, {{0.2, 0.6}},
     {{0, 1}, {1, 2}, {2, 3}}},
    // The right button cuts the chain: the next two clicks are a line of
    // their own.
    {"bCutRubberOnRightButton 1", 1u, false, {{0.2, 0.3}, {0.4, 0.3}}, {{0.2, 0.7}, {0.5, 0.7}},
     {{0, 1}, {2, 3}}},
};

// One program start per case: the program registers its commands once for
// the process.
void RunIdleCase(const IdleCase& c) {
  {
    SCOPED_TRACE(c.name);
    journeys::Journey journey(std::chrono::seconds(60));
    journey.SetSetting("General", "SnapMode", 0u);
    if (c.cut_rubber_on_right) journey.SetSetting("General", "bCutRubberOnRightButton", *c.cut_rubber_on_right);
    journey.Start(journey.WriteDrawing("PLAN.MPX"));
    CCommandPopupWindow* popup = journey.frame().popup_window();
    ASSERT_NE(popup, nullptr);

    std::vector<DrawingPoint> clicked;
    for (const auto& [fx, fy] : c.before) {
      clicked.push_back(journey.ViewPoint(fx, fy));
      journey.Click(clicked.back());
    }
    EXPECT_TRUE(journey.running_command().isEmpty()) << "the idle clicks started " << journey.running_command().toStdString();
    const DrawingPoint aside = journey.ViewPoint(0.7, 0.15);
    int px, py;
    journey.ViewPixel(aside, &px, &py);
    const QPoint cursor = journey.view()->mapToGlobal(QPoint(px, py));
    const QPoint before = popup->pos();
    journey.RightClick(aside);
    if (c.popup_comes) {
      EXPECT_LE((popup->pos() - (cursor + QPoint(1, 1))).manhattanLength(), 2)
          << "the right button did not bring the popup window to the cursor (" << popup->pos().x() << ","
          << popup->pos().y() << ", cursor " << cursor.x() << "," << cursor.y() << ")";
    } else {
      EXPECT_EQ(popup->pos(), before) << "the right button moved the popup window instead of cutting the line";
    }
    for (const auto& [fx, fy] : c.after) {
      clicked.push_back(journey.ViewPoint(fx, fy));
      journey.Click(clicked.back());
    }
    EXPECT_EQ(journey.beeps(), 0);
    journey.Save();
    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
    EXPECT_EQ(lines.size(), c.lines.size());
    const double tolerance = journey.PixelSize() * 1.5;
    for (const auto& [from, to] : c.lines)
      EXPECT_TRUE(HasLine(lines, {clicked[from], clicked[to]}, tolerance))
          << "no line from click " << from + 1 << " to click " << to + 1;
  }
}

TEST(IdleLineJourney, ClicksChainLinesAndTheRightButtonBringsThePopupWindow) { RunIdleCase(kIdleCases[0]); }

TEST(IdleLineJourney, RightButtonCutsTheChainWhenSetTo) { RunIdleCase(kIdleCases[1]); }

}  // namespace
