// The idle grip drag with "IdleSel" on: a press on a grip of a selected
// figure, the cursor carried elsewhere, the left release; Escape and the
// right button let go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commands/edit/grip_edit.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/polyline_fixtures.h"
#include "geometry/curve_points.h"

namespace commands::edit::testing {
namespace {

using command::Point2d;
using geometry::Get;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace point = geometry::fields::point;

bool Near(double a, double b) { return std::abs(a - b) < 1e-6; }
bool At(Point2d p, double x, double y) { return Near(p.x, x) && Near(p.y, y); }

// Whether an arc record passes a point (on its circle within its sweep).
bool ArcPasses(const PrimitiveRecord* a, double x, double y) {
  const double cx = Get(a, circle::x), cy = Get(a, circle::y);
  if (!Near(std::hypot(x - cx, y - cy), Get(a, circle::r))) return false;
  double s = Get(a, circle::sdeg), e = Get(a, circle::edeg);
  double t = std::atan2(y - cy, x - cx) * 180 / M_PI;
  auto norm = [](double v) { return std::fmod(std::fmod(v, 360) + 360, 360); };
  return norm(t - s) <= norm(e - s) + 1e-6;
}

struct GripCase {
  std::string name;
  std::function<int(document::COrvaneDoc&)> add;
  Point2d press, drop;
  // The figure after the drop (its head and record count).
  std::function<bool(const PrimitiveRecord*)> reshaped;
};

int AddPolyline(document::COrvaneDoc& doc) {
  const RecordRun run = Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done();
  return doc.AddPrimitive(static_cast<int>(run.size()), run.data());
}

// An elliptic arc off the axes: centre (100.5, 50.25), semi-axes 40 and
// 20, turned by 30 degrees, from 10 to 100 degrees parametric.
int AddTurnedEllipticArc(document::COrvaneDoc& doc) {
  return doc.AddEllipticArc(100.5, 50.25, 40, 20, 30, 10, 100, 0, 0);
}
// The point of that ellipse at a parametric angle, `scale` times as far
// from the centre.
Point2d EllipseAt(double parametric, double scale) {
  Point2d p;
  geometry::CalcPointOnEllipse(100.5, 50.25, 40, 20, 30, parametric, &p.x, &p.y);
  return {100.5 + (p.x - 100.5) * scale, 50.25 + (p.y - 50.25) * scale};
}
// The point as the harness's view delivers it: on a whole pixel.
Point2d OnPixel(Point2d p) { return {std::round(p.x), std::round(p.y)}; }
// Whether the arc's angle `which` points from its centre at `p`.
bool EllipticArcPointsAt(const PrimitiveRecord* r, geometry::fields::f64 which, Point2d p) {
  Point2d q;
  const double cx = Get(r, ellipse::x), cy = Get(r, ellipse::y);
  geometry::CalcPointOnEllipse(cx, cy, Get(r, ellipse::xr), Get(r, ellipse::yr), Get(r, ellipse::rotate),
                               Get(r, which), &q.x, &q.y);
  const double cross = (q.x - cx) * (p.y - cy) - (q.y - cy) * (p.x - cx);
  const double dot = (q.x - cx) * (p.x - cx) + (q.y - cy) * (p.y - cy);
  return dot > 0 && std::abs(cross) < 1e-6 * std::hypot(q.x - cx, q.y - cy) * std::hypot(p.x - cx, p.y - cy);
}

const std::vector<GripCase>& Cases() {
  static const std::vector<GripCase> cases = {
      {"LineEnd", [](auto& d) { return d.AddLine(0, 100, 200, 100, 0, 0); }, {200, 100}, {300, 150},
       [](const PrimitiveRecord* r) {
         return r->type() == geometry::OBJ_LINE && Get(r, line::x1) == 0 && Get(r, line::y1) == 100 &&
                Get(r, line::x2) == 300 && Get(r, line::y2) == 150;
       }},
      {"LineMiddleCarriesTheLine", [](auto& d) { return d.AddLine(0, 100, 200, 100, 0, 0); },
       {100, 100}, {100, 200},
       [](const PrimitiveRecord* r) {
         return Get(r, line::x1) == 0 && Get(r, line::y1) == 200 && Get(r, line::x2) == 200 &&
                Get(r, line::y2) == 200;
       }},
      {"Line3DEndKeepsItsHeight",
       [](auto& d) {
         PrimitiveRecord r{};
         r.set_type(geometry::OBJ_3DLINE);
         r.set_nrec(1);
         geometry::Set(&r, line3d::x2, 100.0);
         geometry::Set(&r, line3d::z1, 5.0);
         geometry::Set(&r, line3d::z2, 7.0);
         return d.AddPrimitive(1, &r);
       },
       {100, 0}, {150, 40},
       [](const PrimitiveRecord* r) {
         return Get(r, line3d::x2) == 150 && Get(r, line3d::y2) == 40 && Get(r, line3d::z2) == 7 &&
                Get(r, line3d::x1) == 0;
       }},
      {"CircleQuarterSetsTheRadius", [](auto& d) { return d.AddCircle(500, 500, 50, 0, 0); },
       {500, 550}, {500, 620},
       [](const PrimitiveRecord* r) {
         return r->type() == geometry::OBJ_CIRCLE && Get(r, circle::x) == 500 &&
                Get(r, circle::y) == 500 && Near(Get(r, circle::r), 120);
       }},
      {"CircleCentreCarriesTheCircle", [](auto& d) { return d.AddCircle(500, 500, 50, 0, 0); },
       {500, 500}, {520, 530},
       [](const PrimitiveRecord* r) {
         return Get(r, circle::x) == 520 && Get(r, circle::y) == 530 && Get(r, circle::r) == 50;
       }},
      {"ArcMiddleBendsTheArc", [](auto& d) { return d.AddArc(300, 300, 100, 0, 180, 0, 0); },
       {300, 400}, {300, 450},
       [](const PrimitiveRecord* r) {
         return r->type() == geometry::OBJ_ARC && ArcPasses(r, 400, 300) && ArcPasses(r, 200, 300) &&
                ArcPasses(r, 300, 450);
       }},
      {"ArcEndMovesOneEnd", [](auto& d) { return d.AddArc(300, 300, 100, 0, 90, 0, 0); },
       {300, 400}, {200, 300},
       [](const PrimitiveRecord* r) {
         // Start and middle stay; the arc now ends at the cursor.
         const double m = 100 / std::sqrt(2.0);
         return ArcPasses(r, 400, 300) && ArcPasses(r, 300 + m, 300 + m) && ArcPasses(r, 200, 300);
       }},
      {"PolylineVertexMovesBothSegments", AddPolyline, {100, 0}, {150, -50},
       [](const PrimitiveRecord* r) {
         return r->type() == geometry::OBJ_POLYLINE && Get(r + 1, line::x2) == 150 &&
                Get(r + 1, line::y2) == -50 && Get(r + 2, line::x1) == 150 &&
                Get(r + 2, line::y1) == -50 && Get(r + 2, line::x2) == 100 &&
                Get(r + 2, line::y2) == 100 && Get(r + 1, line::x1) == 0;
       }},
      {"PolylineEndMovesTheLastSegment", AddPolyline, {100, 100}, {60, 140},
       [](const PrimitiveRecord* r) {
         return Get(r + 2, line::x2) == 60 && Get(r + 2, line::y2) == 140 &&
                Get(r + 2, line::x1) == 100 && Get(r + 2, line::y1) == 0;
       }},
      {"EllipseAxisEndSetsThatAxis", [](auto& d) { return d.AddEllipse(0, 0, 40, 20, 90, 0, 0); },
       // Turned by 90 degrees: the second axis lies along x, its end at
       // 270 degrees on (20, 0).
       {20, 0}, {35, 0},
       [](const PrimitiveRecord* r) {
         return r->type() == geometry::OBJ_ELLIPSE && Near(Get(r, ellipse::yr), 35) &&
                Get(r, ellipse::xr) == 40 && Get(r, ellipse::x) == 0;
       }},
      // An elliptic arc's start, end and middle stand where its marks are
      // drawn: an end turns to the point, the middle sizes both axes.
      {"EllipticArcStartTurnsToThePoint", AddTurnedEllipticArc,
       OnPixel(EllipseAt(10, 1)), OnPixel(EllipseAt(-30, 1.5)),
       [](const PrimitiveRecord* r) {
         return r->type() == geometry::OBJ_EARC &&
                EllipticArcPointsAt(r, ellipse::sdeg, OnPixel(EllipseAt(-30, 1.5))) &&
                Get(r, ellipse::edeg) == 100 && Get(r, ellipse::xr) == 40 && Get(r, ellipse::yr) == 20;
       }},
      {"EllipticArcEndTurnsToThePoint", AddTurnedEllipticArc,
       OnPixel(EllipseAt(100, 1)), OnPixel(EllipseAt(150.5, 0.5)),
       [](const PrimitiveRecord* r) {
         return EllipticArcPointsAt(r, ellipse::edeg, OnPixel(EllipseAt(150.5, 0.5))) &&
                Get(r, ellipse::sdeg) == 10 && Get(r, ellipse::rotate) == 30;
       }},
      {"EllipticArcMiddleSizesBothAxes", AddTurnedEllipticArc,
       OnPixel(EllipseAt(55, 1)), OnPixel(EllipseAt(55, 2.5)),
       [](const PrimitiveRecord* r) {
         // Through the point, the axes in their old proportion, the ends
         // and the centre kept.
         const Point2d p = OnPixel(EllipseAt(55, 2.5));
         const double t = (std::atan2(p.y - 50.25, p.x - 100.5) * 180 / M_PI - 30) * M_PI / 180;
         const double d = std::hypot(p.x - 100.5, p.y - 50.25);
         const double u = d * std::cos(t) / Get(r, ellipse::xr), v = d * std::sin(t) / Get(r, ellipse::yr);
         return Near(u * u + v * v, 1) && Near(Get(r, ellipse::xr), 2 * Get(r, ellipse::yr)) &&
                Get(r, ellipse::xr) > 90 && Get(r, ellipse::sdeg) == 10 && Get(r, ellipse::edeg) == 100 &&
                Get(r, ellipse::x) == 100.5 && Get(r, ellipse::y) == 50.25;
       }},
      {"PointIsCarried", [](auto& d) { return d.AddPoint(40, 40, 0, 0); }, {40, 40}, {45, 70},
       [](const PrimitiveRecord* r) { return Get(r, point::x) == 45 && Get(r, point::y) == 70; }},
  };
  return cases;
}

class GripHarness : public EditHarness {
 public:
  GripHarness() { app().settings.IdleSel = 1; }

  // The only live figure of the drawing, all its records.
  RecordRun Figure() {
    const std::vector<const PrimitiveRecord*> live = Live();
    if (live.size() != 1) return {};
    const PrimitiveRecord* head = live.front();
    return RecordRun(head, head + geometry::RecordStep(*head));
  }
  // The idle input as the view sends it: a press or the left release.
  void Press(Point2d at, int button = 1) {
    const command::Point2i p = command::testing::FakeView::WorldToScreen(at.x, at.y);
    view().cursor = p;
    app().OnSelectInput(&view(), 0, p.x, p.y, button, 0, {});
    RunUntilIdle();
  }
  void Release(Point2d at) { Press(at, 1); }
  // Press on the grip and carry it through a middle point to the drop.
  void PressAndCarry(const GripCase& c) {
    Press(c.press);
    MoveAt((c.press.x + c.drop.x) / 2, (c.press.y + c.drop.y) / 2);
    MoveAt(c.drop.x, c.drop.y);
  }
  // A harness with the case's figure drawn and selected.
  explicit GripHarness(const GripCase& c) : GripHarness() {
    const int index = c.add(doc());
    if (index >= 0) Select(index);
  }
};

TEST(GripDrag, ReleaseReshapesTheFigureInOneUndoStep) {
  for (const GripCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    GripHarness h(c);
    const RecordRun before = h.Figure();
    ASSERT_FALSE(before.empty());
    const int steps = h.undo_steps();

    h.PressAndCarry(c);
    ASSERT_TRUE(h.app().grip_dragging());
    // The rubber band is the figure as it will be; the drawing is untouched.
    const command::InputRequest* r = h.app().current_request();
    ASSERT_NE(r->rubber_records, nullptr);
    EXPECT_TRUE(c.reshaped(r->rubber_records));
    EXPECT_EQ(h.Figure(), before);

    h.Release(c.drop);
    EXPECT_FALSE(h.app().grip_dragging());
    const RecordRun after = h.Figure();
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(c.reshaped(after.data()));
    EXPECT_TRUE(after[0].flag() & geometry::kFlagSelected) << "the figure stays selected";
    EXPECT_EQ(h.doc().selected_count(), 1);
    EXPECT_TRUE(h.doc().IsModified());
    EXPECT_EQ(h.undo_steps(), steps + 1);

    h.doc().UndoStep();
    const RecordRun undone = h.Figure();
    ASSERT_EQ(undone.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(std::memcmp(undone[i].bytes + 16, before[i].bytes + 16, 48), 0)
          << "record " << i << " is not back as it was";
  }
}

// Letting go in any of the ways the user has leaves the figure as it was
// and takes no undo step; the input is back at the selection.
TEST(GripDrag, EscapeRightButtonAndUnmovedReleaseChangeNothing) {
  const GripCase& c = Cases().front();
  const std::vector<std::pair<std::string, std::function<void(GripHarness&)>>> ways = {
      {"Escape", [](GripHarness& h) { h.app().CancelGripDrag(); }},
      {"RightButton", [&](GripHarness& h) { h.Press(c.drop, 2); }},
      {"ReleaseOnTheGrip", [&](GripHarness& h) {
         h.MoveAt(c.press.x, c.press.y);
         h.Release(c.press);
       }},
      {"CommandStarted", [](GripHarness& h) { h.StartMenu(32814); }},  // MOVE
  };
  for (const auto& [name, let_go] : ways) {
    SCOPED_TRACE(name);
    GripHarness h(c);
    const RecordRun before = h.Figure();
    const int steps = h.undo_steps();
    h.PressAndCarry(c);
    ASSERT_TRUE(h.app().grip_dragging());
    let_go(h);
    EXPECT_FALSE(h.app().grip_dragging());
    EXPECT_EQ(h.Figure(), before);
    EXPECT_EQ(h.undo_steps(), steps);
    EXPECT_FALSE(h.doc().IsModified());
  }
}

// Only selected figures have grips; with "IdleSel" 0 a press on a grip
// starts an idle line as before.
TEST(GripDrag, NoGripWithoutSelectionOrWithLineDrawing) {
  const GripCase& c = Cases().front();
  for (const bool idle_select : {true, false}) {
    SCOPED_TRACE(idle_select ? "not selected" : "IdleSel 0");
    GripHarness h(c);
    if (idle_select) {
      h.doc().SelectAll(0, 0, 1);
    } else {
      h.app().settings.IdleSel = 0;
    }
    const RecordRun before = h.Figure();
    h.PressAndCarry(c);
    EXPECT_FALSE(h.app().grip_dragging());
    EXPECT_EQ(h.Figure(), before);
  }
}

// A selected figure whose layer is locked, or was hidden after it was
// selected, offers no grip: a press where its grip would lie starts no
// drag and leaves it as it was.
TEST(GripDrag, NoGripOnAHiddenOrLockedLayer) {
  for (const GripCase& c : Cases()) {
    for (const bool hide : {true, false}) {
      SCOPED_TRACE(c.name + (hide ? " hidden" : " locked"));
      GripHarness h(c);
      const RecordRun before = h.Figure();
      ASSERT_FALSE(before.empty());
      const int layer = before[0].layer();
      if (layer < 1) continue;  // layer 0 is never hidden nor locked
      if (hide)
        h.doc().ShowLayer(layer, 0, 0);
      else
        h.doc().LockLayer(layer, 1, 0);
      h.PressAndCarry(c);
      EXPECT_FALSE(h.app().grip_dragging());
      h.Release(c.drop);
      // The release is a click on empty space, which may take the
      // selection away; the figure itself stays as it was.
      const RecordRun after = h.Figure();
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(after[i].bytes + 2, before[i].bytes + 2, 62), 0) << "record " << i << " changed";
    }
  }
}

}  // namespace
}  // namespace commands::edit::testing
