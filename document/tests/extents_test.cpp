/*
 * Checks the bounding boxes that a drawing document reports for single records, for the whole
 * drawing and for the selection. The tests build records through the document, ask it for a box as
 * six values, the three minima before the three maxima, and compare them with boxes worked out by
 * hand or by a slower route. Ellipses and elliptic arcs are compared bit by bit with the polyline
 * that stands for them. Per-type rules are swapped in through SetRecordExtentsHook, which takes no
 * document, so a test that installs a hook takes it out again before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "document/curve_approximation.h"
#include "document/extents_hooks.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "geometry/bounds.h"
#include "platform/settings_store.h"

namespace document {
namespace {

using namespace geometry;

// Both sides hold six values, and want is indexed without a size check, so a shorter list must not
// be passed. The tolerance of 1e-9 absorbs rounding in sines and roots.
void ExpectBox(const double* got, const std::vector<double>& want, const std::string& label) {
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << label << " value " << i;
}

class ExtentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(), 1);
    PageSettings& page = doc.page_settings();
    // The scale divides the paper size: 420 / 0.01 gives a sheet 42000 units wide and 297 / 0.01
    // one 29700 high. The origin is used unscaled.
    page.drawing_scale = 0.01;
    page.paper_width = 420;
    page.paper_height = 297;
    page.paper_origin_x = 10;
    page.paper_origin_y = 20;
  }

  std::vector<double> Extents() const {
    return std::vector<double>(doc.extents(), doc.extents() + 6);
  }

  // Returns a copy of the box, so two calls can be compared or a hook changed between them. A
  // nonzero arc_centre asks for an arc's centre to be counted in; the last argument stays 0 here.
  std::vector<double> BoxOf(int index, int arc_centre = 0) const {
    double b[6];
    doc.GetRecordExtents(doc.RecordAt(index), b[0], b[1], b[2], b[3], b[4], b[5], arc_centre, 0);
    return std::vector<double>(b, b + 6);
  }

  COrvaneDoc doc;
};

TEST_F(ExtentsTest, EmptyDrawingGetsThePaperRectangle) {
  doc.CalcExtents(0);
  // The paper's origin is its upper left corner: x runs from 10 to 42010, y from 20 down to
  // -29680, and z is flat at 0.
  ExpectBox(doc.extents(), {10, 20 - 29700, 0, 10 + 42000, 20, 0}, "paper");
  // A drawing of only deleted primitives is empty as well.
  const int line = doc.AddLine(0, 0, 1, 1, 0, 0);
  // The record stays in the array and is only marked, so CalcExtents has to skip it by its mark;
  // if it were counted, the box would be 0 to 1 instead of the paper.
  doc.RecordAt(line)->set_delundo(1);
  doc.CalcExtents(0);
  ExpectBox(doc.extents(), {10, 20 - 29700, 0, 10 + 42000, 20, 0}, "only deleted");
}

// The box an ellipse or elliptic arc had when it was boxed by making the
// polyline that stands for it and walking that polyline's records; without
// a polyline, the box of its turned axes.
void BoxByWalkingThePolyline(const COrvaneDoc& doc, const PrimitiveRecord* rec, double box[6]) {
  const RecordBuffer polyline =
      rec->type() == OBJ_ELLIPSE ? MakeEllipsePolyline(rec, 0) : MakeEllipticArcPolyline(rec, 0);
  // One record or none means there are no segments to walk, so the box comes from the ellipse's
  // own fields below.
  if (polyline.count() > 1) {
    doc.GetRecordExtentsIn(polyline.data(), polyline.count(), box, 0, 0);
    return;
  }
  namespace f = fields::ellipse;
  // The six values are set to an empty box first, because the same variables are then handed to
  // CalcEllipseBounds.
  InitBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
  CalcEllipseBounds(Get(rec, f::x), Get(rec, f::y), Get(rec, f::xr), Get(rec, f::yr),
                    Get(rec, f::rotate), Get(rec, f::h), Get(rec, f::t), box[0], box[1], box[2],
                    box[3], box[4], box[5]);
}

// Plain comparison of doubles would not do here: it takes 0.0 and -0.0 as equal and a NaN as
// unequal to itself. Copying the bytes with memcpy gives an integer that tells all of these apart
// without breaking aliasing rules.
std::uint64_t Bits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Bit for bit, signs of zero and no-numbers included: the box is the
// polyline's, made faster, and stays the same values everywhere it is used.
TEST_F(ExtentsTest, EllipsesAreBoxedBitForBitAsTheirPolylines) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // One row of the table. Angles and turn are in degrees, and reversed becomes kFlagReversed on
  // the head record. A row with arc false is still built as an arc and then retyped, so its 0 to
  // 360 goes into the record as well.
  struct Curve {
    const char* label;
    bool arc, reversed;
    double x, y, xr, yr, rotate, sdeg, edeg, h, t;
  };
  // The rows aim at places where a faster method could part from the polyline: signed zeros, NaN
  // and infinity in each kind of field, negative axes, and angles that cross 0 or exceed a turn.
  // From 300 to 60, for instance, the arc spans 120 degrees, and steps of 10 degrees reach 360
  // exactly on the sixth.
  const Curve curves[] = {
      {"turned ellipse", false, false, 100.25, -200.5, 3000.5, 1000.25, 30.7, 0, 360, 5, 2.5},
      {"ellipse turned back", false, false, -7.5, 3.25, 20.5, 40.125, -123.456, 0, 360, -1.5, 4},
      {"ellipse, negative axes", false, false, 1, 2, -3.5, -1.25, 17.5, 0, 360, 0, -2.5},
      {"ellipse, zero axes at -0", false, false, -0.0, -0.0, 0, 0, 0, 0, 360, -0.0, 0},
      {"ellipse, one zero axis", false, false, -0.0, 5, 0, 2.5, 90, 0, 360, 0, 0},
      {"ellipse, turn no number", false, false, 1, 1, 2, 1, nan, 0, 360, 0, 0},
      {"ellipse, turn infinite", false, false, 1, 1, 2, 1, inf, 0, 360, 0, 0},
      {"ellipse, huge turn", false, false, 1, 1, 2, 1, 1e300, 0, 360, 0, 0},
      {"ellipse, height no number", false, false, 1, 1, 2, 1, 10, 0, 360, nan, 1},
      {"ellipse, thickness infinite", false, false, 1, 1, 2, 1, 10, 0, 360, 3, -inf},
      {"ellipse, centre no number", false, false, nan, 1, 2, 1, 10, 0, 360, 0, 0},
      {"ellipse, huge axes", false, false, 1e300, -1e300, 1e308, 1e308, 45, 0, 360, 0, 0},
      {"quarter", true, false, 100.25, 200.5, 3000.5, 1000.25, 0, 0, 90, 5, 2.5},
      {"quarter reversed", true, true, 100.25, 200.5, 3000.5, 1000.25, 12.25, 0, 90, 5, 2.5},
      {"across 0", true, false, -3.5, 8, 20, 10, 33.3, 300.5, 60.25, 1.5, -0.75},
      {"across 0 reversed", true, true, -3.5, 8, 20, 10, 33.3, 300.5, 60.25, 1.5, -0.75},
      {"steps landing on the wrap", true, false, 0, 0, 20, 10, 0, 300, 60, 0, 0},
      {"steps landing on the wrap reversed", true, true, 0, 0, 20, 10, 0, 300, 60, 0, 0},
      {"negative angles", true, false, 5, 5, 4, 2, -45.5, -200, -10, 0, 1},
      {"negative angles reversed", true, true, 5, 5, 4, 2, -45.5, -10, -200, 0, 1},
      {"start equal to end", true, false, 5, 5, 4, 2, 10, 45, 45, 0, 0},
      {"more than a turn", true, false, 5, 5, 4, 2, 10, -400, 800, 0, 0},
      {"more than a turn reversed", true, true, 5, 5, 4, 2, 10, 800, -400, 0, 0},
      {"arc, negative axes", true, false, 1, 2, -3.5, 1.25, 0, 10, 200, 0, 0},
      {"arc, zero axes at -0", true, true, -0.0, -0.0, 0, -0.0, 0, 90, 180, -0.0, -0.0},
      {"huge angles", true, false, 1, 1, 2, 1, 0, -1e300, 1e300, 0, 0},
      {"angles past a number", true, false, 1, 1, 2, 1, 0, 0, 1e308, 0, 0},
      {"start no number", true, false, 1, 1, 2, 1, 0, nan, 90, 0, 0},
      {"end infinite", true, true, 1, 1, 2, 1, 0, 0, inf, 0, 0},
      {"arc, turn no number", true, false, 1, 1, 2, 1, nan, 10, 100, 0, 0},
      {"arc, height no number", true, true, 1, 1, 2, 1, 0, 10, 100, nan, nan},
  };
  // 0 and below fall back on 36 divisions; above 3600 they are cut.
  const int divisions[] = {1, 2, 3, 12, 36, 3600, 3601, 100000, 0, -5};
  // The 31 curves are run at each of 10 settings, 310 pairs of boxes. The setting is written
  // before either box is made, so both sides divide the curve alike.
  for (const int n : divisions) {
    platform::AppProfile().WriteInt("General", "nDiv3DCircle", n);
    for (const Curve& c : curves) {
      // An elliptic arc fills two records, and the third is for the end marker. The array is
      // zeroed for each curve, so nothing is left over from the curve before.
      PrimitiveRecord rec[3]{};
      doc.MakeEllipticArc(rec, c.x, c.y, c.xr, c.yr, c.rotate, c.sdeg, c.edeg, c.h, c.t);
      // Ellipse and arc share the record layout, so changing the type is enough to turn the one
      // into the other.
      if (!c.arc) rec[0].set_type(OBJ_ELLIPSE);
      if (c.reversed) rec[0].set_flag(kFlagReversed);
      rec[2] = EndMarkerRecord();
      double want[6], got[6];
      BoxByWalkingThePolyline(doc, rec, want);
      // The count is 2, the curve's own records without the end marker.
      doc.GetRecordExtentsIn(rec, 2, got, 0, 0);
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Bits(got[i]), Bits(want[i]))
            << c.label << ", " << n << " divisions, value " << i << ": " << got[i] << " for "
            << want[i];
    }
  }
  // The profile is shared by the whole process, so 36 divisions are put back for the tests that
  // run later.
  platform::AppProfile().WriteInt("General", "nDiv3DCircle", 36);

  // Lines with a rule of their own: the polyline is made and boxed by it.
  SetRecordExtentsHook(OBJ_LINE, [](const COrvaneDoc&, const PrimitiveRecord* line, int, int, int,
                                    double box[6]) {
    const double x = Get(line, fields::line::x2);
    for (int i = 0; i < 6; ++i) box[i] = i < 3 ? x - 1 : x + 1;
  });
  PrimitiveRecord rec[3]{};
  doc.MakeEllipticArc(rec, 1.5, 2.5, 10, 5, 20.5, 30, 300, 1, 2);
  rec[2] = EndMarkerRecord();
  double want[6], got[6];
  BoxByWalkingThePolyline(doc, rec, want);
  doc.GetRecordExtentsIn(rec, 2, got, 0, 0);
  // The hook is removed only after both boxes are made, since each of them depends on it.
  SetRecordExtentsHook(OBJ_LINE, nullptr);
  // With h at 1 the ordinary lowest z would be 1. The curve reaches x near -8, so the hooked rule
  // puts the lowest z near -9, and a value below 0 proves that it ran.
  EXPECT_LT(want[2], 0) << "the hook was not used";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Bits(got[i]), Bits(want[i])) << "hooked lines, value " << i;
}

TEST_F(ExtentsTest, BoxesByType) {
  // Radius 2 from 300 to 60 degrees passes through 0, so x reaches the full 2 there, although both
  // ends lie at x = 2 cos 60 = 1. Height 1 and thickness 2 give z from 1 to 3.
  const int arc = doc.AddArc(0, 0, 2, 300, 60, 1, 2);
  const double c60 = 1.0, s60 = 2 * std::sin(M_PI / 3);
  ExpectBox(BoxOf(arc).data(), {c60, -s60, 1, 2, s60, 3}, "arc through 0");
  // Counting the centre in moves only the lowest x, from 1 to 0; the other sides already enclose
  // the centre.
  ExpectBox(BoxOf(arc, 1).data(), {0, -s60, 1, 2, s60, 3}, "arc with its centre");
  // The ends lie at plus and minus root 2 in x and at root 2 in y, while the top comes from the
  // curve passing 90 degrees, where y is 2.
  const int quarter = doc.AddArc(0, 0, 2, 45, 135, 0, 0);
  const double d = std::sqrt(2.0);
  ExpectBox(BoxOf(quarter).data(), {-d, d, 0, d, 2, 0}, "arc 45 to 135");

  const double xs[] = {0, 3, 3}, ys[] = {0, 0, -4};
  PrimitiveRecord poly[3];
  doc.MakePolyline(poly, 3, xs, ys, 0, 0, 0, 5, 1);
  const int polyline = doc.AddPrimitive(3, poly);
  ExpectBox(BoxOf(polyline).data(), {0, -4, 5, 3, 0, 6}, "polyline members");

  // Each nrec counts its own head: the outer 4 covers everything, the inner 2 covers the inner
  // head and the point. The 3D line therefore belongs to the outer package only, and a walk that
  // stopped after the inner one would lose it.
  PrimitiveRecord pack[4]{};
  pack[0].set_type(OBJ_PACKAGE);
  pack[0].set_nrec(4);
  pack[1].set_type(OBJ_PACKAGE);  // a package inside the package
  pack[1].set_nrec(2);
  doc.MakePoint(pack + 2, -1, 7, 0, 0);
  doc.Make3DLine(pack + 3, 2, 2, -3, 4, 4, 3);
  const int package = doc.AddPrimitive(4, pack);
  ExpectBox(BoxOf(package).data(), {-1, 2, -3, 4, 7, 3}, "nested package");

  // The given y is the upper edge: width 4 takes x from 1 to 5, and height 3 takes y from 10 down
  // to 7.
  const int rect = doc.AddRectItem(1, 10, 4, 3, 1);
  ExpectBox(BoxOf(rect).data(), {1, 7, 0, 5, 10, 0}, "rect item");
  // The box spans the light's position (1, 2, 3) and its second point (-1, 5, 0), each axis sorted
  // by itself.
  const int light = doc.AddLight(1, 2, 3, -1, 5, 0, 1);
  ExpectBox(BoxOf(light).data(), {-1, 2, 0, 1, 5, 3}, "light");
  // A light whose table entry marks it so is boxed by its position alone.
  doc.reference_expansion().tables.light(1)[36] = 2;
  ExpectBox(BoxOf(light).data(), {1, 2, 3, 1, 2, 3}, "point light");
  doc.reference_expansion().tables.light(1)[36] = 0;

  double b[6];
  // Height and thickness come before the turn in this call, whereas MakeEllipticArc takes the turn
  // and the angles before them.
  doc.GetEllipseExtents(0, 0, 2, 1, 0, 0, 0, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {-2, -1, 0, 2, 1, 0}, "ellipse by values");

  // A turned ellipse and an elliptic arc are boxed by the curve, within the
  // polyline that stands for it, not by the box of their turned axes (for
  // the arc, of the whole ellipse).
  struct Curve {
    const char* label;
    double rotate, sdeg, edeg;
    std::vector<double> want;  // the curve's own box
  };
  const double a = 3000.5, c = 1000.25, t = 30 * 3.14159265358979323846 / 180;
  // Half the width of a turned ellipse is the root of (a cos t)² + (c sin t)². Here that is about
  // 2646.2, while the turned upright box would give a cos t + c sin t, about 3098.6, which is far
  // outside the tolerance used below.
  const double hx = std::hypot(a * std::cos(t), c * std::sin(t)), hy = std::hypot(a * std::sin(t), c * std::cos(t));
  const Curve curves[] = {
      {"turned ellipse", 30, 0, 360, {100 - hx, 200 - hy, 5, 100 + hx, 200 + hy, 7.5}},
      {"quarter of an ellipse", 0, 0, 90, {100, 200, 5, 100 + a, 200 + c, 7.5}},
      {"turned half", 90, 180, 360, {100, 200 - a, 5, 100 + c, 200 + a, 7.5}},
  };
  for (const Curve& k : curves) {
    if (k.edeg - k.sdeg == 360)
      doc.GetEllipseExtents(100, 200, a, c, 5, 2.5, k.rotate, b[0], b[1], b[2], b[3], b[4], b[5]);
    else
      doc.GetEllipticArcExtents(100, 200, a, c, 5, 2.5, k.rotate, k.sdeg, k.edeg, b[0], b[1], b[2], b[3], b[4], b[5]);
    // The polyline's corners lie on the curve but can miss its extreme point. With 36 divisions
    // the nearest corner is at most 5 degrees off, which costs up to 0.0038 a, about 11.4, against
    // the 15 allowed.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], k.want[i], 0.005 * a) << k.label << " value " << i;
  }
  // A type whose rule comes later has no box until its hook is installed.
  PrimitiveRecord block{};
  block.set_type(OBJ_BLOCK);
  block.set_nrec(1);
  const int ref = doc.AddPrimitive(1, &block);
  // An empty box is recognised by its minimum being greater than its maximum.
  EXPECT_GT(BoxOf(ref)[0], BoxOf(ref)[3]);
  // The hook answers with -1 when asked for the insertion point and with 0 otherwise, so the
  // expected minimum of 0 also shows which request BoxOf makes.
  SetRecordExtentsHook(OBJ_BLOCK, [](const COrvaneDoc&, const PrimitiveRecord*, int, int,
                                     int insertion_point, double box[6]) {
    box[0] = box[1] = box[2] = insertion_point ? -1 : 0;
    box[3] = box[4] = box[5] = 1;
  });
  ExpectBox(BoxOf(ref).data(), {0, 0, 0, 1, 1, 1}, "block hook");
  SetRecordExtentsHook(OBJ_BLOCK, nullptr);
}

// A face is boxed by its edges. An edge whose start is no number adds
// nothing along that axis (its own box is no number there), one whose end
// is no number adds its start; a hook for 3D lines boxes the edges too.
TEST_F(ExtentsTest, FacesAreBoxedByTheirEdges) {
  const double xs[] = {0, 9, 9, 0}, ys[] = {0, 0, 9, 0}, zs[] = {0, 1, 2, 0};
  // Builds a closed triangle as a head and three edges, overwrites one field of one edge, and adds
  // it. Edge 0 would be the head, so it serves as the sign to leave the face as it is.
  auto face = [&](int edge, RecordField<double> field, double value) {
    std::vector<PrimitiveRecord> r(4);
    doc.Make3DPolyline(r.data(), 4, xs, ys, zs, 1);
    if (edge > 0) Set(&r[static_cast<std::size_t>(edge)], field, value);
    return doc.AddPrimitive(4, r.data());
  };
  namespace f = fields::line3d;
  struct Case {
    const char* what;
    int edge;
    RecordField<double> field;
    double value;
    std::vector<double> box;
  };
  // Neighbouring edges store a shared corner twice, so spoiling one copy leaves the other. With
  // edge 2's x1 not a number, x still reaches 9 through the end of edge 1 and the start of edge 3.
  // A far value in one copy does widen the box, as 50 does.
  const Case cases[] = {
      {"plain", 0, f::x1, 0, {0, 0, 0, 9, 9, 2}},
      {"start far out", 2, f::x1, 50, {0, 0, 0, 50, 9, 2}},
      {"start no number", 2, f::x1, std::nan(""), {0, 0, 0, 9, 9, 2}},
      {"end no number", 1, f::x2, std::nan(""), {0, 0, 0, 9, 9, 2}},
      {"end far out", 1, f::z2, -7, {0, 0, -7, 9, 9, 2}},
  };
  for (const Case& c : cases) {
    const int head = face(c.edge, c.field, c.value);
    ExpectBox(BoxOf(head).data(), c.box, c.what);
  }
  // A hole face boxes its contours through the same rule.
  std::vector<PrimitiveRecord> hole(9);
  // Nine records: the hole face's head, then two contours of four, each with a head of its own.
  // The inner contour lies within the outer one in x and y but at z -3, so the lowest z shows that
  // it was counted.
  hole[0].set_type(OBJ_3DHOLE);
  hole[0].set_nrec(9);
  doc.Make3DPolyline(hole.data() + 1, 4, xs, ys, zs, 1);
  const double ix[] = {1, 2, 2, 1}, iy[] = {1, 1, 2, 1}, iz[] = {-3, -3, -3, -3};
  doc.Make3DPolyline(hole.data() + 5, 4, ix, iy, iz, 1);
  const int holed = doc.AddPrimitive(9, hole.data());
  ExpectBox(BoxOf(holed).data(), {0, 0, -3, 9, 9, 2}, "hole face");

  // Every edge now gets the same small box. If an edge were still measured by its ends, the result
  // would reach 9.
  SetRecordExtentsHook(OBJ_3DLINE, [](const COrvaneDoc&, const PrimitiveRecord*, int, int, int,
                                      double box[6]) {
    box[0] = box[1] = box[2] = -1;
    box[3] = box[4] = box[5] = 1;
  });
  ExpectBox(BoxOf(holed).data(), {-1, -1, -1, 1, 1, 1}, "edges by their hook");
  SetRecordExtentsHook(OBJ_3DLINE, nullptr);
}

TEST_F(ExtentsTest, TextBoxesFromTheFrameOrFromTheView) {
  std::vector<PrimitiveRecord> text(5);
  doc.GetCurrentAttributes(text.data());
  text[0].set_type(OBJ_TEXT);
  // The string is stored before the text is added, because the number of records to add is read
  // from the head's nrec.
  ASSERT_EQ(StoreTextString(text.data(), "AB"), 0);
  Set(text.data(), fields::text::takasa, 3.0);
  Set(text.data(), fields::text::haba, 2.0);
  Set(text.data(), fields::text::kankaku, 1.0);
  Set(text.data(), fields::text::h, 4.0);
  const int plain = doc.AddPrimitive(text[0].nrec(), text.data());
  // Two characters of width 2 with a gap of 1 between them make 5; the height is 3, and z is the
  // text's h of 4.
  ExpectBox(BoxOf(plain).data(), {0, 0, 4, 5, 3, 4}, "frame");

  // A box text spans its box, unturned.
  Set(text.data(), fields::text::rectflag, 1);
  Set(text.data(), fields::text::x1, 10.0);
  Set(text.data(), fields::text::y1, 4.0);
  Set(text.data(), fields::text::kaiten, 90.0);
  const int boxed = doc.AddPrimitive(text[0].nrec(), text.data());
  ExpectBox(BoxOf(boxed).data(), {0, -4, 4, 10, 0, 4}, "box text");

  // With a drawing view attached the view measures texts, unless the
  // document is switched to the frame.
  RecordingDocumentView raytrace, view;
  // This view is attached first but is no drawing view, so it has to be passed over; its empty
  // call list shows that it was not asked.
  raytrace.drawing_view = false;
  view.measures_text = true;
  // These numbers differ from the frame's on every side but the top and bottom of x and y alone
  // would suffice; z is 0 rather than 4, so the view's answer is taken whole.
  const double measured[6] = {-1, -2, 0, 7, 8, 0};
  std::copy(measured, measured + 6, view.text_box);
  doc.AddView(&raytrace);
  doc.AddView(&view);
  ExpectBox(BoxOf(plain).data(), {-1, -2, 0, 7, 8, 0}, "measured by the view");
  EXPECT_TRUE(raytrace.calls.empty());
  doc.set_exact_text_extents(0);
  ExpectBox(BoxOf(plain).data(), {0, 0, 4, 5, 3, 4}, "switch off");
}

TEST_F(ExtentsTest, VisibilitySelectionAndSavedBoxes) {
  doc.AddLine(0, 0, 1, 1, 0, 0);
  // Set between the two lines, so that only the second one lands on layer 5, which is then hidden.
  doc.current_attributes().layer = 5;
  const int far = doc.AddLine(100, 100, 101, 101, 0, 0);
  doc.layer_table()[5].bytes[layer_entry::kFlags] = layer_entry::kHidden;
  // At -50 the overlay would pull every minimum down, so minima of 0 show that a record not
  // displayed is left out, even when hidden layers are counted.
  SetRecordExtentsHook(OBJ_OVERLAY, [](const COrvaneDoc&, const PrimitiveRecord*, int, int, int,
                                       double box[6]) {
    box[0] = box[1] = box[2] = -50;
    box[3] = box[4] = box[5] = -50;
  });
  PrimitiveRecord overlay{};
  overlay.set_type(OBJ_OVERLAY);
  overlay.set_nrec(1);
  overlay.bytes[17] = 1;  // not displayed
  doc.AddPrimitive(1, &overlay);

  doc.CalcExtents(0);
  ExpectBox(doc.extents(), {0, 0, 0, 101, 101, 0}, "all layers");
  // Saved before the next calculation, which overwrites the document's box with the smaller one of
  // the visible layers.
  doc.SaveExtents();
  doc.CalcExtents(1);
  ExpectBox(doc.extents(), {0, 0, 0, 1, 1, 0}, "visible only");
  doc.RestoreExtents();
  ExpectBox(doc.extents(), {0, 0, 0, 101, 101, 0}, "restored");
  // The point only widens: x falls to -3 and z rises to 9, while y 0 is already inside.
  doc.ExtendExtentsByPoint(-3, 0, 9);
  ExpectBox(doc.extents(), {-3, 0, 0, 101, 101, 9}, "widened");
  SetRecordExtentsHook(OBJ_OVERLAY, nullptr);

  double b[6];
  doc.GetSelectionExtents(b[0], b[1], b[2], b[3], b[4], b[5], 0);
  EXPECT_GT(b[0], b[3]);  // nothing selected: empty
  doc.SetPrimitiveFlags(far, kFlagSelected, 1);
  doc.CountSelected();
  // The selected line is on the hidden layer and is boxed all the same.
  doc.GetSelectionExtents(b[0], b[1], b[2], b[3], b[4], b[5], 0);
  ExpectBox(b, {100, 100, 0, 101, 101, 0}, "selection");
  doc.ResetSelectionBox();
  doc.ExtendSelectionBox();
  ExpectBox(doc.selection_box(), {100, 100, 0, 101, 101, 0}, "selection box");
}

}  // namespace
}  // namespace document
