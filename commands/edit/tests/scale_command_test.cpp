#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/edit/scale_command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/scale_primitive.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/dimensions.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"

namespace commands::edit::testing {
namespace {

using command::testing::FakePicks;
using geometry::PrimitiveRecord;
namespace f = geometry::fields;
namespace tf = geometry::fields::text;

constexpr int kScale = 32817;

// Scales the primitive at `index` about `base` as SCALE's rules do.
bool ScaleOne(document::COrvaneDoc& doc, int index, double sx, double sy,
              ScaleRuleOptions options = {}, command::Point2d base = {0, 0}) {
  PrimitiveScaler scaler(&doc, nullptr, options, base, sx, sy);
  return scaler.ScaleRecord(index);
}

TEST(ScaleRules, CirclesByTheEllipseSwitch) {
  const struct {
    int type, to_ellipse;
    double sx, sy;
    int type_after;
    double a, b;  // radius, or the semi-axes
  } cases[] = {
      {geometry::OBJ_CIRCLE, 1, 2, 3, geometry::OBJ_ELLIPSE, 10, 15},
      {geometry::OBJ_CIRCLE, 0, 2, 3, geometry::OBJ_CIRCLE, 10, 10},
      {geometry::OBJ_CIRCLE, 1, 2, 2, geometry::OBJ_CIRCLE, 10, 10},
      // Unequal factors by sign only: an ellipse with equal axes.
      {geometry::OBJ_CIRCLE, 1, -2, 2, geometry::OBJ_ELLIPSE, 10, 10},
      {geometry::OBJ_ARC, 1, 2, 3, geometry::OBJ_EARC, 10, 15},
  };
  for (const auto& c : cases) {
    EditHarness h;
    const int i = c.type == geometry::OBJ_CIRCLE ? h.doc().AddCircle(1, 1, 5, 0, 0)
                                                 : h.doc().AddArc(1, 1, 5, 0, 90, 0, 0);
    ScaleRuleOptions o;
    o.circle_to_ellipse = c.to_ellipse;
    ASSERT_TRUE(ScaleOne(h.doc(), i, c.sx, c.sy, o));
    const PrimitiveRecord* r = h.doc().records() + i;
    EXPECT_EQ(r->type(), c.type_after);
    EXPECT_DOUBLE_EQ(Get(r, f::circle::x), c.sx);
    EXPECT_DOUBLE_EQ(Get(r, f::circle::y), c.sy);
    if (c.type_after == geometry::OBJ_ELLIPSE || c.type_after == geometry::OBJ_EARC) {
      EXPECT_DOUBLE_EQ(Get(r, f::ellipse::xr), c.a);
      EXPECT_DOUBLE_EQ(Get(r, f::ellipse::yr), c.b);
      EXPECT_DOUBLE_EQ(Get(r, f::ellipse::rotate), 0);
    } else {
      EXPECT_DOUBLE_EQ(Get(r, f::circle::r), c.a);
    }
  }
}

TEST(ScaleRules, AMirroredArcCoversTheMirroredSide) {
  EditHarness h;
  const int i = h.doc().AddArc(0, 0, 1, 0, 90, 0, 0);
  ASSERT_TRUE(ScaleOne(h.doc(), i, -1, 1));
  command::Point2d mid;
  const PrimitiveRecord* r = h.doc().records() + i;
  ASSERT_TRUE(CurveMidpoint(r, 2, &mid));
  // The middle at 45 degrees goes to 135 degrees.
  EXPECT_NEAR(mid.x, -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(mid.y, std::sqrt(0.5), 1e-12);
}

TEST(ScaleRules, TextsInBothModes) {
  const struct {
    int size_only;
    double width, height, spacing, pitch, x;
  } cases[] = {
      {0, 2, 2, 2, 2, 20},  // everything by |sx|; the place moves
      {1, 2, 3, 2, 3, 10},  // heights by |sy|; nothing moves
  };
  for (const auto& c : cases) {
    EditHarness h;
    const int i = h.doc().AddText("AB", 10, 10, 0);
    PrimitiveRecord* t = h.doc().records() + i;
    Set(t, tf::haba, 1.0);
    Set(t, tf::takasa, 1.0);
    Set(t, tf::kankaku, 1.0);
    Set(t, tf::pitch, 1.0);
    ScaleRuleOptions o;
    o.size_only = c.size_only;
    ASSERT_TRUE(ScaleOne(h.doc(), i, 2, 3, o));
    t = h.doc().records() + i;
    EXPECT_DOUBLE_EQ(Get(t, tf::haba), c.width) << c.size_only;
    EXPECT_DOUBLE_EQ(Get(t, tf::takasa), c.height) << c.size_only;
    EXPECT_DOUBLE_EQ(Get(t, tf::kankaku), c.spacing) << c.size_only;
    EXPECT_DOUBLE_EQ(Get(t, tf::pitch), c.pitch) << c.size_only;
    EXPECT_DOUBLE_EQ(Get(t, tf::x), c.x) << c.size_only;
  }
}

TEST(ScaleRules, EllipsesAreTheirExactImage) {
  // Expected values from ezdxf.math (ConstructionEllipse transformed by
  // Matrix44.scale): semi-axes, the image's start and end points, and the
  // image of the original middle point.
  const struct {
    double cx, cy, xr, yr, rot, s, e, sx, sy;
    double major, minor, x1, y1, x2, y2, mx, my;
  } cases[] = {
      {1, 2, 4, 2, 30, 10, 200, 2, 1, 7.367772218438, 2.171619795731, 8.475651900286,
       4.270382972385, -3.826341164144, -0.471781507024, -1.725002596914, 3.155394517271},
      {1, 2, 4, 2, 30, 10, 200, -1, 3, 8.213515673895, 2.922013051765, -4.237825950143,
       12.811148917156, 1.913170582072, -1.415344521072, 0.862501298457, 9.466183551812},
      {3, -1, 2, 6, 0, 30, 120, -2, 2, 12.0, 4.0, -9.464101615138, 4.0, -4.0, 8.392304845413,
       -7.035276180410, 9.591109915469},
  };
  for (const auto& c : cases) {
    EditHarness h;
    const int i = h.doc().AddEllipticArc(c.cx, c.cy, c.xr, c.yr, c.rot, c.s, c.e, 0, 0);
    ASSERT_TRUE(ScaleOne(h.doc(), i, c.sx, c.sy));
    const PrimitiveRecord* r = h.doc().records() + i;
    const double a = Get(r, f::ellipse::xr), b = Get(r, f::ellipse::yr);
    EXPECT_NEAR(std::max(a, b), c.major, 1e-9);
    EXPECT_NEAR(std::min(a, b), c.minor, 1e-9);
    // The ends, in either order (a mirror turns the direction of travel).
    double px[2], py[2];
    for (int k = 0; k < 2; ++k)
      EllipsePointAtAngle(Get(r, f::ellipse::x), Get(r, f::ellipse::y), a, b,
                          Get(r, f::ellipse::rotate),
                          k == 0 ? Get(r, f::ellipse::sdeg) : Get(r, f::ellipse::edeg), &px[k],
                          &py[k]);
    const bool same = std::hypot(px[0] - c.x1, py[0] - c.y1) < 1e-9 &&
                      std::hypot(px[1] - c.x2, py[1] - c.y2) < 1e-9;
    const bool swapped = std::hypot(px[1] - c.x1, py[1] - c.y1) < 1e-9 &&
                         std::hypot(px[0] - c.x2, py[0] - c.y2) < 1e-9;
    EXPECT_TRUE(same || swapped) << c.sx << " " << c.sy << ": " << px[0] << "," << py[0]
                                 << " " << px[1] << "," << py[1];
    command::Point2d mid;
    ASSERT_TRUE(CurveMidpoint(r, 2, &mid));
    EXPECT_NEAR(mid.x, c.mx, 1e-9) << c.sx << " " << c.sy;
    EXPECT_NEAR(mid.y, c.my, 1e-9) << c.sx << " " << c.sy;
  }
}

TEST(ScaleRules, KindsWithoutARuleStay) {
  EditHarness h;
  const double xs[] = {0, 10, 10}, ys[] = {0, 0, 10}, zs[] = {0, 0, 0};
  std::vector<PrimitiveRecord> poly(4);
  const int n = h.doc().Make3DPolyline(poly.data(), 3, xs, ys, zs, 1);
  std::vector<PrimitiveRecord> face(1);
  face[0].set_type(geometry::OBJ_3DHOLE);
  face[0].set_nrec(static_cast<std::uint16_t>(1 + n));
  face.insert(face.end(), poly.begin(), poly.begin() + n);
  const int i = h.doc().AddPrimitive(static_cast<int>(face.size()), face.data());
  const std::vector<PrimitiveRecord> before(h.doc().records() + i,
                                            h.doc().records() + i + face.size());
  ASSERT_TRUE(ScaleOne(h.doc(), i, 2, 2));
  for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(h.doc().records()[i + k], before[k]);
}

// A linear dimension: head (kind 1), a dimension line, a value text.
int AddDimension(document::COrvaneDoc& doc, int flag, double length) {
  std::vector<PrimitiveRecord> text(8);
  const int n = doc.MakeNumericText(text.data(), length, "", length / 2, 1, 0);
  std::vector<PrimitiveRecord> dim(2);
  dim[0].set_type(geometry::OBJ_DIM);
  dim[0].set_nrec(static_cast<std::uint16_t>(2 + n));
  dim[0].bytes[16] = 1;
  dim[0].bytes[17] = static_cast<std::uint8_t>(flag);
  dim[1].set_type(geometry::OBJ2_DIML);
  dim[1].Set<double>(32, length);
  dim.insert(dim.end(), text.begin(), text.begin() + n);
  return doc.AddPrimitive(static_cast<int>(dim.size()), dim.data());
}

TEST(ScaleRules, DimensionValuesFollow) {
  // A kept value (flag 1) stays; a new one is the length over the
  // writing-scale factor.
  const struct {
    int flag;
    double writing_factor, value;
    const char* shown;
  } cases[] = {{0, 1, 20, "20.00"}, {1, 1, 10, "10.00"}, {0, 2, 10, "10.00"}};
  for (const auto& c : cases) {
    EditHarness h;
    h.doc().text_values().annotation_factor = c.writing_factor;
    const int i = AddDimension(h.doc(), c.flag, 10);
    PrimitiveScaler scaler(&h.doc(), nullptr, {}, {0, 0}, 2, 1);
    ASSERT_TRUE(scaler.ScaleRecord(i));
    EXPECT_TRUE(scaler.dimensions_changed());
    const PrimitiveRecord* t = h.doc().records() + i + 2;
    EXPECT_DOUBLE_EQ(Get(t, tf::value), c.value) << c.flag;
    std::string shown;
    h.doc().GetTextString(t, &shown, nullptr);
    EXPECT_EQ(shown, c.shown);  // the default style's two decimals
    EXPECT_DOUBLE_EQ(Get(t, tf::x), 10);  // moved with the rest
  }
}

// An angle or arc-length dimension about the origin from P1 (10, 0) to P2
// (0, 10), measured from E1 (4, 0) and E2 (0, 4): a quarter turn.
int AddQuarterTurnDimension(document::COrvaneDoc& doc, int kind) {
  document::DimensionValues v;
  v.dimid = static_cast<std::uint8_t>(kind);
  v.x1 = 10, v.y1 = 0, v.x2 = 0, v.y2 = 10;
  v.ex1 = 4, v.ey1 = 0, v.ex2 = 0, v.ey2 = 4;
  v.value = kind == 3 ? 90 : 2 * M_PI;
  geometry::RecordBuffer run;
  const int n = document::MakeDimension(doc, v, &run);
  return n > 0 ? doc.AddPrimitive(n, run.data()) : -1;
}

TEST(ScaleRules, AnArcDimensionTurnedOverStillMeasuresItsOwnSide) {
  // A factor below 0 on one axis turns the figure over: the arc from P1 to
  // P2 counter-clockwise would cover the other three quarters, so P1 and
  // P2 (and the extension lines with them) trade places, as in a mirror.
  // Both factors below 0 are a half turn: the arc's angles turn with it.
  const struct {
    int kind;
    double sx, sy;
    double start, end, value;
    double p1x, p1y, e1x, e1y;  // the dimension line's first end, the first extension line
  } cases[] = {
      {3, -1, 1, 90, 180, 90, 0, 10, 0, 4},
      {3, 1, -1, 270, 0, 90, 0, -10, 0, -4},
      {3, -1, -1, 180, 270, 90, -10, 0, -4, 0},
      {3, 2, 2, 0, 90, 90, 20, 0, 8, 0},
      {6, -2, 2, 90, 180, 4 * M_PI, 0, 20, 0, 8},  // the arc of E1 and E2
  };
  for (const auto& c : cases) {
    EditHarness h;
    const int i = AddQuarterTurnDimension(h.doc(), c.kind);
    ASSERT_GE(i, 0);
    PrimitiveScaler scaler(&h.doc(), nullptr, {}, {0, 0}, c.sx, c.sy);
    ASSERT_TRUE(scaler.ScaleRecord(i));
    const PrimitiveRecord* r = h.doc().records() + i;
    const PrimitiveRecord *diml = nullptr, *dima = nullptr, *extl = nullptr, *text = nullptr;
    for (int k = 1; k < r->nrec(); ++k) {
      const PrimitiveRecord* q = r + k;
      if (q->type() == geometry::OBJ2_DIML) diml = q;
      if (q->type() == geometry::OBJ2_DIMA) dima = q;
      if (q->type() == geometry::OBJ2_EXTL && extl == nullptr) extl = q;
      if ((q->type() == geometry::OBJ_NUMTEXT || q->type() == geometry::OBJ_TEXT) && !text) text = q;
    }
    ASSERT_TRUE(diml && dima && extl && text);
    const std::string at = std::to_string(c.kind) + " by " + std::to_string(c.sx) + ", " +
                           std::to_string(c.sy);
    EXPECT_NEAR(dima->Get<double>(document::dim::kS), c.start, 1e-9) << at;
    EXPECT_NEAR(dima->Get<double>(document::dim::kE), c.end, 1e-9) << at;
    EXPECT_NEAR(Get(text, tf::value), c.value, 1e-9) << at;
    EXPECT_NEAR(diml->Get<double>(document::dim::kX1), c.p1x, 1e-9) << at;
    EXPECT_NEAR(diml->Get<double>(document::dim::kY1), c.p1y, 1e-9) << at;
    EXPECT_NEAR(extl->Get<double>(document::dim::kEX), c.e1x, 1e-9) << at;
    EXPECT_NEAR(extl->Get<double>(document::dim::kEY), c.e1y, 1e-9) << at;
  }
}

TEST(ScaleRules, CurveLengths) {
  EditHarness h;
  const int line = h.doc().AddLine(0, 0, 3, 4, 0, 0);
  const int circle = h.doc().AddCircle(0, 0, 1, 0, 0);
  const int arc = h.doc().AddArc(0, 0, 2, 270, 90, 0, 0);
  const int ellipse = h.doc().AddEllipse(0, 0, 2, 2, 0, 0, 0);
  const int earc = h.doc().AddEllipticArc(0, 0, 2, 2, 0, 0, 90, 0, 0);
  const struct {
    int index;
    double length;
  } cases[] = {{line, 5},       {circle, 2 * M_PI}, {arc, 2 * M_PI},
               {ellipse, 4 * M_PI}, {earc, M_PI}};
  for (const auto& c : cases) {
    const PrimitiveRecord* r = h.doc().records() + c.index;
    EXPECT_NEAR(CurveLength(r, r->nrec(), 1.0), c.length, 1e-6) << c.index;
    EXPECT_NEAR(CurveLength(r, r->nrec(), 2.0), c.length / 2, 1e-6) << c.index;
  }
}

class ScaleTest : public ::testing::Test {
 protected:
  CScale* Command() { return dynamic_cast<CScale*>(h.app().current_command()); }
  ui::CCommandDialog* Dialog() { return h.app().CurrentOptionDialog(); }
  int SelectedLine(double x1, double y1, double x2, double y2) {
    const int i = h.doc().AddLine(x1, y1, x2, y2, 0, 0);
    h.Select(i);
    return i;
  }
  void StartWith(std::map<int, bool> boxes, std::map<int, std::string> texts = {}) {
    ASSERT_TRUE(h.StartMenu(kScale));
    ASSERT_NE(Dialog(), nullptr);
    for (const auto& [id, text] : texts) Dialog()->UserSetText(id, text);
    for (const auto& [id, on] : boxes) Dialog()->UserSetChecked(id, on);
    h.DialogOk();
  }
  const PrimitiveRecord* OnlyLine() {
    const PrimitiveRecord* found = nullptr;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_LINE) found = r;
    return found;
  }
  // The view finds line `index` at (x, y).
  void LineAt(double x, double y, int index) {
    h.view().picks_script.nearest[FakePicks::At({x, y})] = {0xFFFFFFFF, {{index, 0}}};
  }
  EditHarness h;
};

TEST_F(ScaleTest, ReferencePointsGiveTheFactors) {
  const struct {
    int independent;
    double x2, y2;  // the second reference point
    double sx, sy;
  } cases[] = {
      {0, 20, 5, std::hypot(20, 5) / 10, std::hypot(20, 5) / 10},
      {1, 20, 5, 2, 1},  // the first point's dy is 0: Y stays 1
      {1, -20, 5, -2, 1},  // beyond the base point: a mirror
  };
  for (const auto& c : cases) {
    EditHarness local;
    local.Select(local.doc().AddLine(100, 100, 110, 100, 0, 0));
    local.profile().WriteInt("Scale", "bIndependent", c.independent);
    ASSERT_TRUE(local.StartMenu(kScale));
    local.DialogOk();
    EXPECT_EQ(local.last_prompt(), "拡大・縮小の中心を指示");
    local.ClickAt(0, 0);
    EXPECT_EQ(local.last_prompt(), "拡大・縮小の参照点の１点目を指示");
    local.ClickAt(10, 0);
    EXPECT_EQ(local.last_prompt(), "拡大・縮小の参照点の２点目を指示");
    local.ClickAt(c.x2, c.y2);
    auto* cmd = dynamic_cast<CScale*>(local.app().current_command());
    ASSERT_NE(cmd, nullptr);
    EXPECT_NEAR(cmd->settings().ScaleX, c.sx, 1e-12);
    EXPECT_NEAR(cmd->settings().ScaleY, c.sy, 1e-12);
    ASSERT_EQ(local.LiveCount(), 1);
    const PrimitiveRecord* r = local.Live()[0];
    EXPECT_NEAR(Get(r, f::line::x1), 100 * c.sx, 1e-9);
    EXPECT_NEAR(Get(r, f::line::y1), 100 * c.sy, 1e-9);
  }
}

TEST_F(ScaleTest, DrafterAxesGiveTheIndependentFactors) {
  h.view().drafter = true;
  h.view().drafter_angle = 30;
  h.profile().WriteInt("Scale", "bIndependent", 1);
  SelectedLine(100, 100, 110, 100);
  StartWith({});
  // The view shows the drawing turned by the drafter: a click at (u, v)
  // is the point u along the drafter's X and v along its Y.
  h.ClickAt(0, 0);
  h.ClickAt(100, 100);
  h.ClickAt(300, 200);
  EXPECT_NEAR(Command()->settings().ScaleX, 3, 1e-9);
  EXPECT_NEAR(Command()->settings().ScaleY, 2, 1e-9);
}

TEST_F(ScaleTest, RefusedReferencePoints) {
  SelectedLine(100, 100, 110, 100);
  StartWith({});
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);  // on the base point
  EXPECT_EQ(h.last_message(), "中心と参照点が一致しています。");
  EXPECT_EQ(Command()->step(), 1);
  h.ClickAt(10, 0);
  ASSERT_EQ(Command()->step(), 2);
  EXPECT_EQ(Command()->preview().capacity(), 1 + 500);
  EXPECT_EQ(Command()->OnUndo(0), 0);  // undo is let through while dragging
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "中心と参照点が一致しています。");
  EXPECT_EQ(Command()->step(), 2);
  h.user().messages.clear();
  h.ClickAt(0, 10);  // independent off: distance 10 from 10, factor 1
  EXPECT_TRUE(h.user().messages.empty());
}

// About a base 1e25 off, a line 10000 long scaled by 2 would have both its
// ends rounded into one point, and by 1e305 its numbers pass the largest;
// the save drops both: the scale is refused with the beep, the line stays
// and the base is asked again. Far results the numbers hold are taken.
TEST(ScaleFar, AScaleThatWouldLoseAFigureIsRefused) {
  const struct {
    const char* what;
    const char* factor;
    const char* base;  // typed: a click lands on whole pixels
    double bx;
    bool refused;
  } cases[] = {
      {"by 2 about a base 1e25 off", "2", "*-1e25,10000.25", -1e25, true},
      {"by 1e305, past the largest number", "1e305", "*0,0", 0, true},
      {"by 1e300", "1e300", "*0,0", 0, false},
      {"by 2.5 near by", "2.5", "*0.5,0.25", 0.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    h.Select(h.doc().AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0));
    ASSERT_TRUE(h.StartMenu(kScale));
    ui::CCommandDialog* d = h.app().CurrentOptionDialog();
    ASSERT_NE(d, nullptr);
    d->UserSetText(CScaleOptionDlg::kScaleX, c.factor);
    d->UserSetText(CScaleOptionDlg::kScaleY, c.factor);
    for (int id : {CScaleOptionDlg::kScale, CScaleOptionDlg::kXCheck, CScaleOptionDlg::kYCheck})
      d->UserSetChecked(id, true);
    h.DialogOk();
    h.Type(c.base);
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(h.undo_steps(), c.refused ? 0 : 1);
    ASSERT_EQ(h.LiveCount(), 1);
    const PrimitiveRecord* r = h.Live()[0];
    const double factor = std::stod(c.factor);
    if (c.refused) {
      EXPECT_EQ(Get(r, f::line::x1), 5000.5);
      EXPECT_EQ(Get(r, f::line::x2), 15000.75);
      EXPECT_EQ(h.last_prompt(), "拡大・縮小の中心を指示");
      EXPECT_EQ(h.doc().selected_count(), 1);
    } else {
      EXPECT_DOUBLE_EQ(Get(r, f::line::x1), c.bx + (5000.5 - c.bx) * factor);
      EXPECT_DOUBLE_EQ(Get(r, f::line::x2), c.bx + (15000.75 - c.bx) * factor);
    }
    EXPECT_TRUE(h.Running());
  }
}

// The factors run along the drafter's axes; at whole quarter turns the
// turn into its frame and back is exact. With the cosine of the double
// nearest a quarter turn (6e-17, not 0) a line 1e20 off doubled along the
// drafter's X landed about 6000 beside its place.
TEST(ScaleFar, AlongAQuarterTurnedDrafterTheResultIsExact) {
  const struct {
    double drafter;
    double from[4], to[4];
  } cases[] = {
      {90, {1e20, 5000.5, 1e20, 15000.75}, {1e20, 10001, 1e20, 30001.5}},
      {-90, {1e20, 5000.5, 1e20, 15000.75}, {1e20, 10001, 1e20, 30001.5}},
      {270, {1e20, 5000.5, 1e20, 15000.75}, {1e20, 10001, 1e20, 30001.5}},
      {180, {5000.5, 1e20, 15000.75, 1e20}, {10001, 1e20, 30001.5, 1e20}},
      {90, {10.5, 0.25, 10.5, 20.75}, {10.5, 0.5, 10.5, 41.5}},
      {180, {10.5, 0.25, 20.75, 0.25}, {21, 0.25, 41.5, 0.25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.drafter) + " from " + std::to_string(c.from[0]));
    EditHarness h;
    h.view().drafter = true;
    h.view().drafter_angle = c.drafter;
    h.Select(h.doc().AddLine(c.from[0], c.from[1], c.from[2], c.from[3], 0, 0));
    ASSERT_TRUE(h.StartMenu(kScale));
    ui::CCommandDialog* d = h.app().CurrentOptionDialog();
    ASSERT_NE(d, nullptr);
    d->UserSetText(CScaleOptionDlg::kScaleX, "2");
    d->UserSetText(CScaleOptionDlg::kScaleY, "1");
    for (int id : {CScaleOptionDlg::kScale, CScaleOptionDlg::kXCheck, CScaleOptionDlg::kYCheck})
      d->UserSetChecked(id, true);
    h.DialogOk();
    h.Type("*0,0");
    EXPECT_EQ(h.beeps(), 0);
    ASSERT_EQ(h.LiveCount(), 1);
    const PrimitiveRecord* r = h.Live()[0];
    EXPECT_EQ(Get(r, f::line::x1), c.to[0]);
    EXPECT_EQ(Get(r, f::line::y1), c.to[1]);
    EXPECT_EQ(Get(r, f::line::x2), c.to[2]);
    EXPECT_EQ(Get(r, f::line::y2), c.to[3]);
  }
}

TEST_F(ScaleTest, ZeroFactorsAreRefused) {
  // "Scale" on, XCheck off and ScaleX 0: the zero test comes first.
  SelectedLine(100, 100, 110, 100);
  StartWith({{CScaleOptionDlg::kScale, true}, {CScaleOptionDlg::kXCheck, false}},
            {{CScaleOptionDlg::kScaleX, "0"}});
  EXPECT_EQ(h.last_message(), "拡大率が０になっています。");
  ASSERT_NE(Dialog(), nullptr);  // the dialog is asked for again
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
}

TEST_F(ScaleTest, ReferenceLines) {
  const int a = SelectedLine(100, 100, 110, 100);
  (void)a;
  const int l1 = h.doc().AddLine(0, 50, 10, 50, 0, 0);
  const int l0 = h.doc().AddLine(0, 60, 0, 60, 0, 0);  // no length
  const int l2 = h.doc().AddLine(50, 0, 50, 25, 0, 0);
  LineAt(5, 50, l1);
  LineAt(0, 60, l0);
  LineAt(50, 5, l2);
  StartWith({{CScaleOptionDlg::kLine, true}});
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "拡大・縮小の参照線分１：どの線を");
  const int beeps = h.beeps();
  h.ClickAt(0, 60);  // a line of length 0 gives no ratio
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command()->step(), 3);
  h.ClickAt(5, 50);
  EXPECT_EQ(h.last_prompt(), "拡大・縮小の参照線分２：どの線に");
  EXPECT_EQ(Command()->request().anchor2d.x, 5);
  h.ClickAt(50, 5);
  EXPECT_DOUBLE_EQ(Command()->settings().ScaleX, 2.5);
  const PrimitiveRecord* r = h.doc().records();
  bool found = false;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_LINE && Get(p, f::line::x1) == 250) found = true;
  EXPECT_TRUE(found);
  (void)r;
}

TEST_F(ScaleTest, SizeOnlyAppliesAtOnce) {
  const int c = h.doc().AddCircle(50, 50, 5, 0, 0);
  h.Select(c);
  StartWith({{CScaleOptionDlg::kSizeOnly, true}}, {{CScaleOptionDlg::kScaleX, "3"}});
  ASSERT_EQ(h.LiveCount(), 1);
  const PrimitiveRecord* r = h.Live()[0];
  EXPECT_DOUBLE_EQ(Get(r, f::circle::r), 15);
  EXPECT_DOUBLE_EQ(Get(r, f::circle::x), 50);
  EXPECT_EQ(h.undo_steps(), 1);
}

// SCALE by 2 about the origin, with the length texts' rule `dim`.
void ScaleTwiceAboutTheOrigin(EditHarness& h, int dim) {
  h.profile().WriteInt("Scale", "Dim", dim);
  h.profile().WriteInt("Scale", "Scale", 1);
  h.profile().WriteString("Scale", "ScaleX", "2");
  h.profile().WriteString("Scale", "ScaleY", "2");
  ASSERT_TRUE(h.StartMenu(kScale));
  h.DialogOk();
  h.ClickAt(0, 0);
}

TEST_F(ScaleTest, LinkedLengthTexts) {
  const struct {
    const char* what;
    int dim;
    bool text_selected;
    double value, x, y;  // of the text afterwards
  } cases[] = {
      {"value only: twice the value at the old place", 1, false, 20, 105, 102},
      {"value and place: moved by the shift of the middle", 2, false, 20, 210, 202},
      {"selected: scaled with the rest", 2, true, 20, 210, 204},
      {"dim 0: left alone", 0, false, 10, 105, 102},
  };
  for (const auto& c : cases) {
    EditHarness local;
    const int line = local.doc().AddLine(100, 100, 110, 100, 0, 0);
    local.doc().records()[line].set_linkno(7);
    const int text = local.doc().AddNumericText(10, "", 105, 102, 0);
    ASSERT_GE(text, 0);
    local.doc().records()[text].set_linkno(7);
    local.doc().records()[text].set_group(3);
    local.Select(line);
    if (c.text_selected) local.Select(text);
    ASSERT_NO_FATAL_FAILURE(ScaleTwiceAboutTheOrigin(local, c.dim));
    const PrimitiveRecord* t = nullptr;
    for (const PrimitiveRecord* p : local.Live())
      if (p->type() == geometry::OBJ_NUMTEXT) t = p;
    ASSERT_NE(t, nullptr) << c.what;
    EXPECT_DOUBLE_EQ(Get(t, tf::value), c.value) << c.what;
    EXPECT_NEAR(Get(t, tf::x), c.x, 1e-9) << c.what;
    EXPECT_NEAR(Get(t, tf::y), c.y, 1e-9) << c.what;
    EXPECT_EQ(t->linkno(), 7) << c.what;
    EXPECT_EQ(t->group(), 3) << c.what;
    EXPECT_EQ(local.LiveCount(), 2) << c.what;
    EXPECT_EQ(local.undo_steps(), 1) << c.what;
    // Undo brings the old text back, and the line.
    local.doc().OnEditUndo();
    for (const PrimitiveRecord* p : local.Live())
      if (p->type() == geometry::OBJ_NUMTEXT) EXPECT_DOUBLE_EQ(Get(p, tf::value), 10) << c.what;
  }
}

// A scaled line's linked text shows its new length over the writing-scale
// factor, at every drawing scale.
TEST(ScaleLinkedText, TheNewValueIsTheLengthOverTheWritingScaleFactor) {
  const struct {
    double drawing_scale, writing_factor, value;
  } cases[] = {{1, 1, 20}, {0.02, 1, 20}, {0.01, 1, 20}, {0.01, 4, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.drawing_scale << " " << c.writing_factor);
    EditHarness local;
    local.doc().page_settings().drawing_scale = c.drawing_scale;
    local.doc().text_values().annotation_factor = c.writing_factor;
    const int line = local.doc().AddLine(100, 100, 110, 100, 0, 0);
    local.doc().records()[line].set_linkno(7);
    const int text = local.doc().AddNumericText(10, "", 105, 102, 0);
    ASSERT_GE(text, 0);
    local.doc().records()[text].set_linkno(7);
    local.Select(line);
    ASSERT_NO_FATAL_FAILURE(ScaleTwiceAboutTheOrigin(local, 1));
    const PrimitiveRecord* t = nullptr;
    for (const PrimitiveRecord* p : local.Live())
      if (p->type() == geometry::OBJ_NUMTEXT) t = p;
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(Get(t, tf::value), c.value);
  }
}

// The length texts of a polyline's segments, scaled in a drawing whose
// array is full enough that the first new text makes it grow: the rest of
// the polyline's segments are still found where they now are, and each is
// scaled once.
TEST(ScaleLinkedText, APolylinesSegmentsAreAllScaledWhenTheDrawingGrows) {
  EditHarness h;
  const double xs[] = {0, 10, 10, 30}, ys[] = {0, 0, 5, 5};
  PrimitiveRecord poly[8];
  const int n = h.doc().MakePolyline(poly, 4, xs, ys, 0, 0, 0, 0, 0);
  ASSERT_EQ(n, 4);
  const double lengths[] = {10, 5, 20};
  for (int k = 0; k < 3; ++k) poly[1 + k].set_linkno(static_cast<std::uint16_t>(7 + k));
  const int line = h.doc().AddPrimitive(n, poly);
  int text_records = 0;
  for (int k = 0; k < 3; ++k) {
    const int text = h.doc().AddNumericText(lengths[k], "", 50 + 10 * k, 50, 0);
    ASSERT_GE(text, 0);
    h.doc().records()[text].set_linkno(static_cast<std::uint16_t>(7 + k));
    text_records = geometry::RecordStep(h.doc().records()[text]);
  }
  // One record short of the margin the drawing keeps free: the first text
  // added moves the records.
  while (h.doc().used_count() + text_records + 1000 + 1 < h.doc().capacity())
    h.doc().AddLine(-100, -100, -90, -100, 0, 0);
  const PrimitiveRecord* before = h.doc().records();
  h.Select(line);
  ASSERT_NO_FATAL_FAILURE(ScaleTwiceAboutTheOrigin(h, 1));
  EXPECT_NE(h.doc().records(), before) << "the drawing did not grow: the case is not shown";
  const PrimitiveRecord* r = nullptr;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_POLYLINE) r = p;
  ASSERT_NE(r, nullptr);
  for (int k = 0; k < 3; ++k) {
    const PrimitiveRecord* m = r + 1 + k;
    EXPECT_DOUBLE_EQ(Get(m, f::line::x1), 2 * xs[k]) << k;
    EXPECT_DOUBLE_EQ(Get(m, f::line::y1), 2 * ys[k]) << k;
    EXPECT_DOUBLE_EQ(Get(m, f::line::x2), 2 * xs[k + 1]) << k;
    EXPECT_DOUBLE_EQ(Get(m, f::line::y2), 2 * ys[k + 1]) << k;
  }
  std::vector<double> shown;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_NUMTEXT) shown.push_back(Get(p, tf::value));
  EXPECT_EQ(shown, (std::vector<double>{20, 10, 40}));
}

TEST_F(ScaleTest, AFullDrawingEndsTheCommand) {
  for (int k = 0; h.doc().used_count() * 2 <= h.doc().capacity() + 10; ++k)
    SelectedLine(100, 100 + k, 110, 100 + k);
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  StartWith({{CScaleOptionDlg::kScale, true}, {CScaleOptionDlg::kKeep, true}},
            {{CScaleOptionDlg::kScaleX, "2"}, {CScaleOptionDlg::kScaleY, "2"}});
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_FALSE(h.Running());
}

TEST_F(ScaleTest, ALinkedTextThatCannotBeReplacedEndsTheCommand) {
  const int owner = SelectedLine(100, 100, 110, 100);
  h.doc().records()[owner].set_linkno(9);
  const int text = h.doc().AddNumericText(10, "", 105, 102, 0);
  h.doc().records()[text].set_linkno(9);
  // The drawing may not grow: filled up, it has no room for another text.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  for (int k = 1; h.doc().AddLine(100, 100 + k, 110, 100 + k, 0, 0) >= 0; ++k) {
  }
  h.profile().WriteInt("Scale", "Dim", 1);
  StartWith({{CScaleOptionDlg::kScale, true}},
            {{CScaleOptionDlg::kScaleX, "2"}, {CScaleOptionDlg::kScaleY, "2"}});
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_FALSE(h.Running());
  // The owner stays scaled; the old text is still there.
  int texts = 0;
  for (const PrimitiveRecord* p : h.Live()) {
    if (p->type() == geometry::OBJ_NUMTEXT && Get(p, tf::value) == 10) ++texts;
    if (p->linkno() == 9 && p->type() == geometry::OBJ_LINE) EXPECT_EQ(Get(p, f::line::x1), 200);
  }
  EXPECT_EQ(texts, 1);
}

TEST_F(ScaleTest, OptionDialogRules) {
  ASSERT_TRUE(h.StartMenu(kScale));
  ui::CCommandDialog* d = Dialog();
  using D = CScaleOptionDlg;
  d->UserSetChecked(D::kLine, true);
  EXPECT_FALSE(d->Checked(D::kScale));
  d->UserSetChecked(D::kSizeOnly, true);  // needs a factor
  EXPECT_TRUE(d->Checked(D::kScale));
  EXPECT_FALSE(d->Checked(D::kLine));
  d->UserSetChecked(D::kIndependent, true);
  EXPECT_FALSE(d->Checked(D::kScale));
  EXPECT_FALSE(d->Checked(D::kSizeOnly));
  d->UserSetChecked(D::kXCheck, false);
  d->UserSetText(D::kScaleX, "4");  // typing ticks "拡大率" and X
  EXPECT_TRUE(d->Checked(D::kScale));
  EXPECT_TRUE(d->Checked(D::kXCheck));
  EXPECT_FALSE(d->Checked(D::kIndependent));
  d->PressButton(D::kYCopy);
  EXPECT_EQ(d->Text(D::kScaleY), "4");
  d->PressButton(D::kYOne);
  EXPECT_EQ(d->Text(D::kScaleY), "1");
  d->PressButton(D::kXSign);
  EXPECT_EQ(d->Text(D::kScaleX), "-4");
  d->UserSetChecked(D::kDimPlace, true);
  EXPECT_FALSE(d->Checked(D::kDimNone));
  d->UserSetChecked(D::kScale, false);
  h.DialogOk();
  EXPECT_EQ(h.profile().GetInt("Scale", "Dim", -1), 2);
  EXPECT_EQ(h.profile().GetString("Scale", "ScaleX", ""), "-4.");
  EXPECT_EQ(h.profile().GetInt("Scale", "Scale", -1), 0);
}

}  // namespace
}  // namespace commands::edit::testing
