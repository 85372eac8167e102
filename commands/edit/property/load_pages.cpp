// The loaders: the first primitive of a kind fills its block's values, each
// later one marks the values it does not share as mixed.
#include <cmath>
#include <cstring>
#include <string>

#include "commands/edit/property/dimension_records.h"
#include "commands/edit/property/light_camera_records.h"
#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/record_fields.h"
#include "document/orvane_doc.h"
#include "document/record_measures.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/record_attributes.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "commands/edit/property/reference_records.h"
#include "commands/edit/property/text_records.h"
#include "text/text_string.h"

namespace commands::edit::property {

using geometry::PrimitiveRecord;
using geometry::PrimitiveSpan;
namespace f = geometry::fields;

namespace {
// TakesPart, with whether a layer is hidden asked of `hidden`.
template <typename LayerHidden>
bool TakesPartWith(const PrimitiveRecord& head, LayerHidden&& hidden) {
  // Dead and unselected primitives are turned away before `hidden` is called, so the layer is
  // looked up for selected ones only.
  if (!geometry::IsLive(head) || !(head.flag() & geometry::kFlagSelected)) return false;
  // An overlay takes part whatever the state of its layer, which is not even asked for.
  return head.type() == geometry::OBJ_OVERLAY || !hidden(head.layer());
}
}  // namespace

// Keeps nothing between calls and asks the document each time. The loader below applies the same
// rule through its own remembered answer, so a change to the rule belongs in the shared template.
bool TakesPart(const document::COrvaneDoc& doc, const PrimitiveRecord& head) {
  return TakesPartWith(head, [&doc](int layer) { return doc.IsLayerHidden(layer); });
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fill pair of a polyline, circle or ellipse; false for other kinds or
// when the record holding it is missing.
bool FillOf(const PrimitiveRecord* head, int count, std::int32_t* color, std::int32_t* rgb) {
  switch (head->type()) {
    case geometry::OBJ_POLYLINE:
      *color = Get(head, f::polyline::fillcolor);
      *rgb = static_cast<std::int32_t>(Get(head, f::polyline::fillrgb));
      return true;
    case geometry::OBJ_CIRCLE:
    // An ellipse is read through the circle's fields, so both kinds must keep the fill pair at the
    // same place.
    case geometry::OBJ_ELLIPSE:
      if (count < 2) return false;
      *color = Get(head, f::circle::fillcolor);
      *rgb = static_cast<std::int32_t>(Get(head, f::circle::fillrgb));
      return true;
    default:
      // The outputs are left untouched here, so a caller may use them only after a true result.
      return false;
  }
}

// One pass over the drawing that fills the blocks of all pages. Each primitive first feeds the
// common attributes and then the block of its own kind. The running counters start at zero and are
// never reset, so a Loader serves a single Run on freshly cleared pages. It holds references to
// the document and the pages, and both must outlive it.
class Loader {
 public:
  Loader(const document::COrvaneDoc& doc, int first, PropertyPages* pages)
      : doc_(doc), first_(first), pages_(*pages) {}

  void Run() {
    const PrimitiveRecord* records = doc_.records();
    const int used = doc_.used_count();
    // With no records the pages simply stay as they were cleared.
    if (records == nullptr) return;
    for (PrimitiveSpan p : geometry::WalkLivePrimitives(records, used, first_)) {
      // The index counts from the start of the record array, not from first_, even when the walk
      // begins further on.
      const PrimitiveRecord* head = records + p.index;
      if (!TakesPartHere(*head)) continue;
      // This runs ahead of the switch, so kinds without a page, and the generated polylines and
      // packages that their own loaders skip, still count towards layer, colour and the other
      // common attributes.
      Attributes(head, p);
      switch (head->type()) {
        case geometry::OBJ_POINT: Point(head, p); break;
        case geometry::OBJ_LINE: Line(head, p); break;
        case geometry::OBJ_CIRCLE: Circle(head, p); break;
        case geometry::OBJ_ARC: Arc(head, p); break;
        case geometry::OBJ_ELLIPSE: Ellipse(head, p); break;
        case geometry::OBJ_EARC: EllipticArc(head, p); break;
        case geometry::OBJ_TEXT:
        case geometry::OBJ_NUMTEXT: Text(head, p); break;
        case geometry::OBJ_POLYLINE: Polyline(head, p); break;
        case geometry::OBJ_BLOCK: Block(head, p); break;
        case geometry::OBJ_RECTITEM: Object(head, p); break;
        case geometry::OBJ_3DLINE: Line3D(head, p); break;
        case geometry::OBJ_3DPOLY: Polyline3D(head, p); break;
        case geometry::OBJ_3DHOLE: HolePolygon(head, p); break;
        case geometry::OBJ_PACKAGE: Package(head, p); break;
        case geometry::OBJ_LIGHT: LoadLight(doc_, head, p.count, &pages_.lights); break;
        case geometry::OBJ_CAMERA: LoadCamera(head, p.count, &pages_.cameras); break;
        case geometry::OBJ_OVERLAY: LoadOverlay(head, p.count, &pages_.overlays); break;
        case geometry::OBJ_SYMBOL: LoadSymbol(head, p.count, &pages_.symbols); break;
        case geometry::OBJ_IMAGE: LoadImage(head, p.count, &pages_.images); break;
        case geometry::OBJ_DIM: LoadDimension(head, p.count, &pages_); break;
        case geometry::OBJ_LEADER: LoadLeader(head, p.count, &pages_); break;
        default: break;
      }
    }
  }

 private:
  // TakesPart, with the hidden flag of the last layer asked kept: the
  // selected primitives mostly lie on a few layers, in runs.
  bool TakesPartHere(const PrimitiveRecord& head) {
    return TakesPartWith(head, [this](int layer) {
      // For layers 4, 4, 4, 7, 4 the document is asked three times instead of five. The answer is
      // kept for the whole pass, so layers must not be shown or hidden while it runs.
      if (layer != last_layer_) {
        last_layer_ = layer;
        last_layer_hidden_ = doc_.IsLayerHidden(layer);
      }
      return last_layer_hidden_;
    });
  }

  void Text(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    TextPageData& b = pages_.texts;
    // The old count is tested and the new one stored in one step, so `first` is true for exactly
    // one text. Every loader below starts this way.
    const bool first = b.count++ == 0;
    if (Short(p.count, 4, &b)) return;
    // The string goes to a place of its own in the pages, outside the text block, so both are
    // handed over.
    LoadTextFields(head, p.count, first, &b, &pages_.text_string);
  }

  // Uses three separate counts, because not every primitive has a fill or an elevation. With a
  // line followed by a circle, the circle is the second primitive but the first with a fill, so
  // its fill is taken as the value to show instead of being compared with one never set.
  void Attributes(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    AttributePageData& a = pages_.attributes;
    using A = AttributePageData;
    const bool first = a.count++ == 0;
    Take(first, head->layer(), &a.layer, &a.state[A::kLayer]);
    Take(first, head->color(), &a.color, &a.state[A::kColor]);
    Take(first, head->ltype(), &a.line_type, &a.state[A::kLineType]);
    Take(first, head->width(), &a.width, &a.state[A::kWidth]);
    Take(first, head->group(), &a.group, &a.state[A::kGroup]);
    Take(first, head->material(), &a.material, &a.state[A::kMaterial]);
    std::int32_t fill = 0, rgb = 0;
    if (FillOf(head, p.count, &fill, &rgb)) {
      // Colour and RGB share one state, so they are compared together here and not by two calls of
      // Take. The RGB value counts only under fill colour 253: two circles with colour 5 and
      // different RGB values are not mixed, two with 253 are.
      if (fills_++ == 0) {
        a.fill_color = fill;
        a.fill_rgb = rgb;
      } else if (a.fill_color != fill || (fill == 253 && a.fill_rgb != rgb)) {
        a.state[A::kFill] = kFieldMixed;
      }
    }
    if (geometry::HasElevation(head->type())) {
      const bool first_height = heights_++ == 0;
      // Height and thickness are read through the line's fields for every kind that HasElevation
      // accepts, so all those kinds must keep them at the line's offsets.
      Take(first_height, Get(head, f::line::h), &a.h, &a.state[A::kH]);
      Take(first_height, Get(head, f::line::t), &a.t, &a.state[A::kT]);
    }
  }

  void Point(const PrimitiveRecord* head, const PrimitiveSpan&) {
    PointPageData& b = pages_.points;
    const bool first = b.count++ == 0;
    Take(first, Get(head, f::point::x), &b.x, &b.state[b.kX]);
    Take(first, Get(head, f::point::y), &b.y, &b.state[b.kY]);
  }

  void Line(const PrimitiveRecord* head, const PrimitiveSpan&) {
    LinePageData& b = pages_.lines;
    const bool first = b.count++ == 0;
    const double x1 = Get(head, f::line::x1), y1 = Get(head, f::line::y1);
    const double x2 = Get(head, f::line::x2), y2 = Get(head, f::line::y2);
    Take(first, x1, &b.x1, &b.state[b.kX1]);
    Take(first, y1, &b.y1, &b.state[b.kY1]);
    Take(first, x2, &b.x2, &b.state[b.kX2]);
    Take(first, y2, &b.y2, &b.state[b.kY2]);
    // Length and angle are derived from the end points, so they are worked out only while the
    // field is not yet settled. A line from (0, 0) to (3, 4) gives a length of 5.
    if (!Settled(first, b.state, b.kLength))
      Take(first, std::hypot(x2 - x1, y2 - y1), &b.length, &b.state[b.kLength]);
    if (!Settled(first, b.state, b.kAngle)) {
      // The differences are tested, not the end points: two finite coordinates such as 1e308 and
      // -1e308 can still overflow to infinity. The angle is then NAN and CalcAngleDeg is not
      // called.
      const double angle = std::isfinite(x2 - x1) && std::isfinite(y2 - y1)
                               ? geometry::CalcAngleDeg(x2 - x1, y2 - y1)
                               : NAN;
      Take(first, angle, &b.angle, &b.state[b.kAngle]);
    }
  }

  void Circle(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    CirclePageData& b = pages_.circles;
    const bool first = b.count++ == 0;
    if (Short(p.count, 2, &b)) return;
    const double r = Get(head, f::circle::r);
    Take(first, Get(head, f::circle::x), &b.x, &b.state[b.kX]);
    Take(first, Get(head, f::circle::y), &b.y, &b.state[b.kY]);
    Take(first, r, &b.radius, &b.state[b.kRadius]);
    // Circumference and area are not stored but computed from the radius: a radius of 3 gives
    // about 18.85 and 28.27.
    Take(first, 2 * kPi * r, &b.circumference, &b.state[b.kCircumference]);
    Take(first, kPi * r * r, &b.area, &b.state[b.kArea]);
    Take(first, std::int32_t{Get(head, f::circle::tp)}, &b.transparency, &b.state[b.kTransparency]);
  }

  // Arcs are read through the circle's fields. Sweep and length are derived from the stored angles
  // and radius.
  void Arc(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    ArcPageData& b = pages_.arcs;
    const bool first = b.count++ == 0;
    if (Short(p.count, 2, &b)) return;
    const double r = Get(head, f::circle::r);
    const double s = Get(head, f::circle::sdeg), e = Get(head, f::circle::edeg);
    // An arc whose end is not beyond its start passes through 0 degrees and gets a full turn
    // added: 350 to 10 gives -340 + 360 = 20. Equal angles count as 360, not 0.
    const double sweep = e - s + (s >= e ? 360.0 : 0.0);
    Take(first, Get(head, f::circle::x), &b.x, &b.state[b.kX]);
    Take(first, Get(head, f::circle::y), &b.y, &b.state[b.kY]);
    Take(first, r, &b.radius, &b.state[b.kRadius]);
    Take(first, s, &b.start, &b.state[b.kStart]);
    Take(first, e, &b.end, &b.state[b.kEnd]);
    // The sweep is in degrees, hence the division by 180: radius 10 over 90 degrees gives about
    // 15.71.
    Take(first, r * sweep * kPi / 180, &b.length, &b.state[b.kLength]);
    Take(first, sweep, &b.sweep, &b.state[b.kSweep]);
  }

  void Ellipse(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    EllipsePageData& b = pages_.ellipses;
    const bool first = b.count++ == 0;
    if (Short(p.count, 2, &b)) return;
    double perimeter = 0, area = 0;
    // Perimeter and area are measured only while their fields are unsettled. A skipped one reaches
    // Take below as 0, so Settled may answer true only where the page no longer depends on the
    // value.
    if (!Settled(first, b.state, b.kPerimeter)) document::GetRecordLength(head, p.count, &perimeter);
    if (!Settled(first, b.state, b.kArea)) document::GetRecordArea(head, p.count, &area);
    Take(first, Get(head, f::ellipse::x), &b.x, &b.state[b.kX]);
    Take(first, Get(head, f::ellipse::y), &b.y, &b.state[b.kY]);
    Take(first, Get(head, f::ellipse::xr), &b.x_radius, &b.state[b.kXRadius]);
    Take(first, Get(head, f::ellipse::yr), &b.y_radius, &b.state[b.kYRadius]);
    Take(first, Get(head, f::ellipse::rotate), &b.rotation, &b.state[b.kRotation]);
    Take(first, perimeter, &b.perimeter, &b.state[b.kPerimeter]);
    Take(first, area, &b.area, &b.state[b.kArea]);
    Take(first, std::int32_t{Get(head, f::ellipse::tp)}, &b.transparency,
         &b.state[b.kTransparency]);
  }

  void EllipticArc(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    EllipticArcPageData& b = pages_.elliptic_arcs;
    const bool first = b.count++ == 0;
    if (Short(p.count, 2, &b)) return;
    const double xr = Get(head, f::ellipse::xr), yr = Get(head, f::ellipse::yr);
    const double s = Get(head, f::ellipse::sdeg), e = Get(head, f::ellipse::edeg);
    double length = 0;
    document::GetRecordLength(head, p.count, &length);
    // Stays NAN unless both radii and both angles are finite, which keeps bad values out of the
    // conversion.
    double sweep = NAN;
    if (std::isfinite(xr) && std::isfinite(yr) && std::isfinite(s) && std::isfinite(e)) {
      // Both ends are converted with the same radii before they are subtracted, but the stored
      // angles decide whether a full turn is added. With equal start and end the conversions
      // cancel out and the sweep is 360.
      sweep = geometry::ConvertEllipseAngle(xr, yr, e, 1, 0) -
              geometry::ConvertEllipseAngle(xr, yr, s, 1, 0) + (s >= e ? 360.0 : 0.0);
    }
    Take(first, Get(head, f::ellipse::x), &b.x, &b.state[b.kX]);
    Take(first, Get(head, f::ellipse::y), &b.y, &b.state[b.kY]);
    Take(first, xr, &b.x_radius, &b.state[b.kXRadius]);
    Take(first, yr, &b.y_radius, &b.state[b.kYRadius]);
    Take(first, Get(head, f::ellipse::rotate), &b.rotation, &b.state[b.kRotation]);
    Take(first, s, &b.start, &b.state[b.kStart]);
    Take(first, e, &b.end, &b.state[b.kEnd]);
    Take(first, length, &b.length, &b.state[b.kLength]);
    Take(first, sweep, &b.sweep, &b.state[b.kSweep]);
  }

  // Live members of a compound, within its records.
  int LiveMembers(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    int n = 0;
    // The walk starts at the head, so its indexes are relative to the head and not to the
    // document. Deleted members still occupy records but are not counted: five members with two
    // deleted give 3.
    for (PrimitiveSpan m : geometry::WalkMembers(head, 0, p.count))
      if (geometry::IsLive(head[m.index])) ++n;
    return n;
  }

  void Polyline(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    const int kind = Get(head, f::polyline::polyid);
    // Returning before the count rises keeps such a polyline from becoming the first one and
    // setting the values shown.
    if (kind == 1) return;  // generated from a curve: follows its curve
    PolylinePageData& b = pages_.polylines;
    using P = PolylinePageData;
    const bool first = b.count++ == 0;
    const int flags = Get(head, f::polyline::polyflag);
    // Stored kinds 2, 3 and 4 become 1, 2 and 3 on the page; every other kind becomes 0.
    Take(first, std::int32_t{kind >= 2 && kind <= 4 ? kind - 1 : 0}, &b.kind, &b.state[P::kKind]);
    Take(first, std::int32_t{Get(head, f::polyline::ndivide)}, &b.divisions, &b.state[P::kDivisions]);
    Take(first, std::int32_t{LiveMembers(head, p)}, &b.elements, &b.state[P::kElements]);
    // Bit 0 is the closed flag and bit 1, read below, hides the boundary. Flags of 2 mean open
    // with a hidden boundary.
    Take(first, std::int32_t{flags & 1}, &b.closed, &b.state[P::kClosed]);
    Take(first, std::int32_t{Get(head, f::polyline::tp)}, &b.transparency, &b.state[P::kTransparency]);
    Take(first, std::int32_t{(flags >> 1) & 1}, &b.boundary_hidden, &b.state[P::kBoundaryHidden]);
  }

  void Block(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    BlockPageData& b = pages_.blocks;
    using B = BlockPageData;
    const bool first = b.count++ == 0;
    if (Short(p.count, 2, &b)) return;
    // The record count alone decides this: two records reach up to the rotation at byte 120, and
    // the 3D values from byte 144 on need a third.
    const bool is_3d = p.count >= 3;
    const std::string name = geometry::GetText(head, {0, 32, 32});
    // Turns a byte offset within the whole primitive into a record and a place in it: 80 is byte
    // 16 of the second record, 144 is byte 16 of the third.
    auto at = [head](int offset) { return head[offset / 64].Get<double>(offset % 64); };
    if (first) {
      b.is_3d = is_3d ? 1 : 0;
      // strncpy adds no terminator when the name fills the room it is given. The last byte is
      // never written here, so the block must come in zeroed.
      std::strncpy(b.name, name.c_str(), sizeof b.name - 1);
    } else {
      if ((b.is_3d != 0) != is_3d) b.state[B::k3D] = kFieldMixed;
      // Case is ignored, so "Door" and "DOOR" are one name and the first spelling stays on show.
      if (!platform::EqualsCp932NoCase(b.name, name)) b.state[B::kName] = kFieldMixed;
    }
    Take(first, at(80), &b.x, &b.state[B::kX]);
    Take(first, at(88), &b.y, &b.state[B::kY]);
    Take(first, at(96), &b.z, &b.state[B::kZ]);
    Take(first, at(104), &b.x_scale, &b.state[B::kXScale]);
    Take(first, at(112), &b.y_scale, &b.state[B::kYScale]);
    Take(first, at(120), &b.rotation, &b.state[B::kRotation]);
    // Reading these from a reference of two records would run into whatever follows it in the
    // array.
    if (is_3d) {
      Take(first, at(144), &b.x_rotation, &b.state[B::kXRotation]);
      Take(first, at(152), &b.y_rotation, &b.state[B::kYRotation]);
      Take(first, at(160), &b.z_scale, &b.state[B::kZScale]);
    } else {
      // A 2D reference has none of the 3D values: they cannot be shown.
      b.state[B::kXRotation] = b.state[B::kYRotation] = b.state[B::kZScale] = kFieldMixed;
    }
  }

  void Object(const PrimitiveRecord* head, const PrimitiveSpan&) {
    ObjectPageData& b = pages_.objects;
    using O = ObjectPageData;
    const bool first = b.count++ == 0;
    // The item's type name is not kept with the drawing's items: shown empty.
    b.state[O::kTypeName] = kFieldMixed;
    Take(first, Get(head, f::rectitem::x1), &b.x1, &b.state[O::kX1]);
    Take(first, Get(head, f::rectitem::y1), &b.y1, &b.state[O::kY1]);
    Take(first, Get(head, f::rectitem::x2), &b.x2, &b.state[O::kX2]);
    Take(first, Get(head, f::rectitem::y2), &b.y2, &b.state[O::kY2]);
  }

  void Line3D(const PrimitiveRecord* head, const PrimitiveSpan&) {
    Line3DPageData& b = pages_.lines_3d;
    using L = Line3DPageData;
    const bool first = b.count++ == 0;
    const double x1 = Get(head, f::line3d::x1), y1 = Get(head, f::line3d::y1),
                 z1 = Get(head, f::line3d::z1);
    const double x2 = Get(head, f::line3d::x2), y2 = Get(head, f::line3d::y2),
                 z2 = Get(head, f::line3d::z2);
    const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    // Guards the three angles only. The length is computed regardless and comes out infinite or
    // NaN for such input.
    const bool finite = std::isfinite(dx) && std::isfinite(dy) && std::isfinite(dz);
    Take(first, x1, &b.x1, &b.state[L::kX1]);
    Take(first, y1, &b.y1, &b.state[L::kY1]);
    Take(first, z1, &b.z1, &b.state[L::kZ1]);
    Take(first, x2, &b.x2, &b.state[L::kX2]);
    Take(first, y2, &b.y2, &b.state[L::kY2]);
    Take(first, z2, &b.z2, &b.state[L::kZ2]);
    // From (0, 0, 0) to (2, 3, 6) this gives 7.
    Take(first, std::sqrt(dx * dx + dy * dy + dz * dz), &b.length, &b.state[L::kLength]);
    // Each angle is measured in the plane across its axis, with the axes taken in cyclic order: Y
    // to Z, Z to X, X to Y. Swapping a pair would change the direction of the angle. The one about
    // Z takes the same two differences as the angle of a 2D line.
    Take(first, finite ? geometry::CalcAngleDeg(dy, dz) : NAN, &b.angle_x, &b.state[L::kAngleX]);
    Take(first, finite ? geometry::CalcAngleDeg(dz, dx) : NAN, &b.angle_y, &b.state[L::kAngleY]);
    Take(first, finite ? geometry::CalcAngleDeg(dx, dy) : NAN, &b.angle_z, &b.state[L::kAngleZ]);
  }

  void Polyline3D(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    Polyline3DPageData& b = pages_.polylines_3d;
    const bool first = b.count++ == 0;
    Take(first, std::int32_t{LiveMembers(head, p)}, &b.elements, &b.state[b.kElements]);
    // The other bits are masked off, so polylines that differ only in those are not shown as
    // mixed.
    Take(first, std::int32_t{Get(head, f::poly3d::polyflag) & 1}, &b.closed, &b.state[b.kClosed]);
  }

  void HolePolygon(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    HolePolygonPageData& b = pages_.hole_polygons;
    const bool first = b.count++ == 0;
    int lines = 0, polylines = 0;
    // Starts at 1 to pass over the head, and goes record by record, not member by member.
    for (int i = 1; i < p.count; ++i) {
      if (head[i].type() == geometry::OBJ_3DLINE) ++lines;
      if (head[i].type() == geometry::OBJ_3DPOLY) ++polylines;
    }
    Take(first, std::int32_t{lines}, &b.elements, &b.state[b.kElements]);
    // One polyline is the outline and the rest are holes, so three polylines mean two holes.
    Take(first, std::int32_t{polylines - 1}, &b.holes, &b.state[b.kHoles]);
  }

  void Package(const PrimitiveRecord* head, const PrimitiveSpan& p) {
    if (Get(head, f::package::packageid) != 0) return;  // generated packages stay off the page
    PackagePageData& b = pages_.packages;
    using K = PackagePageData;
    const bool first = b.count++ == 0;
    // Bit 0 marks a 3D package and bit 1 a solid one.
    const int flags = head->bytes[17];
    const std::string name = geometry::GetText(head, {0, 32, 32});
    Take(first, std::int32_t{LiveMembers(head, p)}, &b.elements, &b.state[K::kElements]);
    Take(first, std::int32_t{head->nrec()}, &b.records, &b.state[K::kRecords]);
    Take(first, head->Get<std::int32_t>(24), &b.id1, &b.state[K::kId1]);
    Take(first, head->Get<std::int32_t>(28), &b.id2, &b.state[K::kId2]);
    if (first) {
      b.is_3d = flags & 1;
      b.solid = (flags >> 1) & 1;
      // The solid flag means something only for a 3D package.
      if (!(flags & 1)) b.state[K::kSolid] = kFieldMixed;
      std::strncpy(b.name, name.c_str(), sizeof b.name - 1);
    } else if ((flags & 1) != b.is_3d) {
      // Once 2D and 3D packages are mixed the solid flag cannot be shown either. Flags 1 and 0 mix
      // both fields, while flags 1 and 3 are both 3D and mix only the solid one, in the branch
      // below.
      b.state[K::k3D] = b.state[K::kSolid] = kFieldMixed;
    } else if (((flags >> 1) & 1) != b.solid) {
      b.state[K::kSolid] = kFieldMixed;
    }
    // Unlike the names of block references, these are compared exactly, so a difference in case
    // makes them mixed.
    if (!first && name != b.name) b.state[K::kName] = kFieldMixed;
  }

  const document::COrvaneDoc& doc_;
  int first_;
  PropertyPages& pages_;
  // Primitives with a fill pair met so far; zero means the next one sets the fill shown.
  int fills_ = 0;
  // The same for primitives with an elevation.
  int heights_ = 0;
  // Goes with the flag below, which has a meaning only once a layer has been asked.
  int last_layer_ = -1;
  bool last_layer_hidden_ = false;
};

}  // namespace

// Clearing has to come first: the loaders recognise the first primitive by a count of zero, and
// with old counts left in place they would compare the new selection with the values of the last
// one.
void LoadPageData(const document::COrvaneDoc& doc, int first, PropertyPages* pages) {
  pages->Clear();
  Loader(doc, first, pages).Run();
}

}  // namespace commands::edit::property
