// The writers: every field the user changed goes into every primitive of its
// kind that takes part; numbers through their operator, codes and names by
// assignment. Angles are brought into 0..360, and a radius or size whose
// result would not be positive is left as it was.
#include <algorithm>
#include <cstring>
#include <cmath>
#include <tuple>
#include <initializer_list>
#include <new>
#include <vector>

#include "commands/edit/polyline_edit.h"
#include "commands/edit/property/dimension_records.h"
#include "commands/edit/property/light_camera_records.h"
#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/record_fields.h"
#include "commands/edit/property/reference_records.h"
#include "commands/edit/property/text_records.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/record_attributes.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace commands::edit::property {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

namespace {

// Shown when the enlarged copy of a polyline being closed cannot be allocated.
constexpr int kMessageNoMemory = 52003;
// Shown when a text's new string cannot be written for want of memory.
constexpr int kMessageMoveFailed = 40523;
// The outermost primitive has depth 0 and the test is "greater than", so depths 0 to 16 are
// written and anything nested deeper keeps its attributes.
constexpr int kMaxCompoundDepth = 16;

// The changed attributes into one primitive of `count` records and into its
// sub-primitives.
void StoreAttributesOf(PrimitiveRecord* head, int count, const AttributePageData& a,
                       const StoreOptions& options, int depth) {
  using A = AttributePageData;
  const int type = head->type();
  // Only types from 1 up to, but not including, the first system type carry user attributes. The
  // test is repeated for each sub-primitive, because the function calls itself on them.
  if (type < 1 || type >= geometry::kFirstSystemType || depth > kMaxCompoundDepth) return;
  const std::int32_t* s = a.state;
  // The layer goes through SetPrimitiveLayer, while the attributes below are set directly on the
  // head record. Each is narrowed to the width its field has: group to 16 bits, the others to 8.
  if (Changed(s, A::kLayer)) geometry::SetPrimitiveLayer(a.layer, head);
  if (Changed(s, A::kColor)) head->set_color(static_cast<std::uint8_t>(a.color));
  if (Changed(s, A::kLineType)) head->set_ltype(static_cast<std::uint8_t>(a.line_type));
  if (Changed(s, A::kWidth)) head->set_width(static_cast<std::uint8_t>(a.width));
  if (Changed(s, A::kGroup)) head->set_group(static_cast<std::uint16_t>(a.group));
  if (Changed(s, A::kMaterial)) head->set_material(static_cast<std::uint8_t>(a.material));
  if (Changed(s, A::kFill)) {
    if (type == geometry::OBJ_POLYLINE) {
      Set(head, f::polyline::fillcolor, a.fill_color);
      // The RGB value is written only together with fill code 253. With any other code the stored
      // fillrgb keeps its old value.
      if (a.fill_color == 253) Set(head, f::polyline::fillrgb, a.fill_rgb);
    } else if ((type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ELLIPSE) && count >= 2) {
      Set(head, f::circle::fillcolor, a.fill_color);
      if (a.fill_color == 253) Set(head, f::circle::fillrgb, a.fill_rgb);
    }
  }
  // These texts are reached here by a plain scan of the records, since dimensions and leaders are
  // not among the compound types walked at the end. The scan starts at 1 because the head has been
  // written above.
  if (type == geometry::OBJ_DIM || type == geometry::OBJ_LEADER) {
    // The texts inside follow the layer, line type, group and material; the
    // colour and width only when asked.
    for (int i = 1; i < count; ++i) {
      PrimitiveRecord& r = head[i];
      if (r.type() != geometry::OBJ_TEXT && r.type() != geometry::OBJ_NUMTEXT) continue;
      if (Changed(s, A::kLayer)) geometry::SetPrimitiveLayer(a.layer, &r);
      if (Changed(s, A::kLineType)) r.set_ltype(static_cast<std::uint8_t>(a.line_type));
      if (Changed(s, A::kGroup)) r.set_group(static_cast<std::uint16_t>(a.group));
      if (Changed(s, A::kMaterial)) r.set_material(static_cast<std::uint8_t>(a.material));
      if (options.change_dim_text_attributes) {
        if (Changed(s, A::kColor)) r.set_color(static_cast<std::uint8_t>(a.color));
        if (Changed(s, A::kWidth)) r.set_width(static_cast<std::uint8_t>(a.width));
      }
    }
  }
  // The line's field positions for h and t serve every type that HasElevation accepts. The state
  // array and the operator array are numbered separately, which is why each tuple carries both
  // indices.
  if (geometry::HasElevation(type)) {
    for (auto [field, op, record] : {std::tuple{A::kH, A::kOpH, f::line::h},
                                     std::tuple{A::kT, A::kOpT, f::line::t}}) {
      if (!Changed(s, field)) continue;
      double v = Get(head, record);
      ApplyEditOperator(&v, field == A::kH ? a.h : a.t, a.op[op]);
      // A result that is infinite or not a number is dropped and the stored value stays. A normal
      // edit, such as multiplying a stored h of 3 by 2, writes 6.
      if (std::isfinite(v)) Set(head, record, v);
    }
  }
  // The package id is read only once the type is known to be a package; for other types those
  // bytes belong to something else. Packages with an id other than 0, 3 or 4 change in their head
  // alone.
  const bool compound =
      type == geometry::OBJ_POLYLINE || type == geometry::OBJ_3DPOLY ||
      type == geometry::OBJ_3DHOLE ||
      (type == geometry::OBJ_PACKAGE &&
       (Get(head, f::package::packageid) == 0 || Get(head, f::package::packageid) == 3 ||
        Get(head, f::package::packageid) == 4));  // block packages are not entered
  if (!compound) return;
  // Member positions count from this head, not from the start of the array, so they are added to
  // `head`. A member may be compound itself, and the call then goes down one more level.
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count))
    StoreAttributesOf(head + m.index, m.count, a, options, depth + 1);
}

void StoreAttributes(document::COrvaneDoc* doc, const AttributePageData& a,
                     const StoreOptions& options) {
  if (a.count == 0 || !AnyFieldChanged(a)) return;
  // Passes 0 where the other writers name one kind; StoreAttributesOf sorts out the types itself.
  ForEachTakingPart(doc, 0, [&](int i, int count) {
    StoreAttributesOf(doc->records() + i, count, a, options, 0);
  });
}

void StorePoints(document::COrvaneDoc* doc, const PointPageData& b) {
  // The pattern shared by the simple writers: no walk when the page holds no primitive of the kind
  // or nothing on it was changed. Inside the walk WriteNumbers checks each field's own state.
  if (b.count == 0 || !AnyFieldChanged(b)) return;
  ForEachTakingPart(doc, geometry::OBJ_POINT, [&](int i, int n) {
    WriteNumbers(doc->records() + i, n, b.state, b.op,
                 {{b.kX, b.x, f::point::x}, {b.kY, b.y, f::point::y}});
  });
}

void StoreLines(document::COrvaneDoc* doc, const LinePageData& b) {
  if (b.count == 0 || !AnyFieldChanged(b)) return;
  ForEachTakingPart(doc, geometry::OBJ_LINE, [&](int i, int n) {
    WriteNumbers(doc->records() + i, n, b.state, b.op,
                 {{b.kX1, b.x1, f::line::x1}, {b.kY1, b.y1, f::line::y1},
                  {b.kX2, b.x2, f::line::x2}, {b.kY2, b.y2, f::line::y2}});
  });
}

void StoreCircles(document::COrvaneDoc* doc, const CirclePageData& b) {
  if (b.count == 0 || !AnyFieldChanged(b)) return;
  ForEachTakingPart(doc, geometry::OBJ_CIRCLE, [&](int i, int n) {
    PrimitiveRecord* head = doc->records() + i;
    // With the positive rule, a radius of 2 less 1 becomes 1, but a radius of 2 less 5 would be -3
    // and so stays 2. The centre has no such limit.
    WriteNumbers(head, n, b.state, b.op,
                 {{b.kX, b.x, f::circle::x}, {b.kY, b.y, f::circle::y},
                  {b.kRadius, b.radius, f::circle::r, Rule::kPositive}});
    // The transparency needs a second record; a circle of one record still gets its centre and
    // radius.
    if (Changed(b.state, b.kTransparency) && n >= 2) Set(head, f::circle::tp, b.transparency);
  });
}

void StoreArcs(document::COrvaneDoc* doc, const ArcPageData& b) {
  if (b.count == 0 || !AnyFieldChanged(b)) return;
  ForEachTakingPart(doc, geometry::OBJ_ARC, [&](int i, int n) {
    // Arcs use the circle's field positions, with the two angles added. A start of 80 plus 350
    // gives 430 and is stored as 70.
    WriteNumbers(doc->records() + i, n, b.state, b.op,
                 {{b.kX, b.x, f::circle::x},
                  {b.kY, b.y, f::circle::y},
                  {b.kRadius, b.radius, f::circle::r, Rule::kPositive},
                  {b.kStart, b.start, f::circle::sdeg, Rule::kAngle},
                  {b.kEnd, b.end, f::circle::edeg, Rule::kAngle}});
  });
}

void StoreEllipses(document::COrvaneDoc* doc, const EllipsePageData& b) {
  if (b.count == 0 || !AnyFieldChanged(b)) return;
  ForEachTakingPart(doc, geometry::OBJ_ELLIPSE, [&](int i, int n) {
    PrimitiveRecord* head = doc->records() + i;
    WriteNumbers(head, n, b.state, b.op,
                 {{b.kX, b.x, f::ellipse::x},
                  {b.kY, b.y, f::ellipse::y},
                  {b.kXRadius, b.x_radius, f::ellipse::xr, Rule::kPositive},
                  {b.kYRadius, b.y_radius, f::ellipse::yr, Rule::kPositive},
                  {b.kRotation, b.rotation, f::ellipse::rotate, Rule::kAngle}});
    if (Changed(b.state, b.kTransparency) && n >= 2) Set(head, f::ellipse::tp, b.transparency);
  });
}

void StoreEllipticArcs(document::COrvaneDoc* doc, const EllipticArcPageData& b) {
  if (b.count == 0 || !AnyFieldChanged(b)) return;
  ForEachTakingPart(doc, geometry::OBJ_EARC, [&](int i, int n) {
    // Shares the ellipse's field positions and adds the start and end angles. Three angles are
    // wrapped here, and both radii must stay positive.
    WriteNumbers(doc->records() + i, n, b.state, b.op,
                 {{b.kX, b.x, f::ellipse::x},
                  {b.kY, b.y, f::ellipse::y},
                  {b.kXRadius, b.x_radius, f::ellipse::xr, Rule::kPositive},
                  {b.kYRadius, b.y_radius, f::ellipse::yr, Rule::kPositive},
                  {b.kRotation, b.rotation, f::ellipse::rotate, Rule::kAngle},
                  {b.kStart, b.start, f::ellipse::sdeg, Rule::kAngle},
                  {b.kEnd, b.end, f::ellipse::edeg, Rule::kAngle}});
  });
}

void Store3DLines(document::COrvaneDoc* doc, const Line3DPageData& b) {
  if (b.count == 0 || !AnyFieldChanged(b)) return;
  ForEachTakingPart(doc, geometry::OBJ_3DLINE, [&](int i, int n) {
    WriteNumbers(doc->records() + i, n, b.state, b.op,
                 {{b.kX1, b.x1, f::line3d::x1}, {b.kY1, b.y1, f::line3d::y1},
                  {b.kZ1, b.z1, f::line3d::z1}, {b.kX2, b.x2, f::line3d::x2},
                  {b.kY2, b.y2, f::line3d::y2}, {b.kZ2, b.z2, f::line3d::z2}});
  });
}

void StoreObjects(document::COrvaneDoc* doc, const ObjectPageData& b) {
  if (b.count == 0 || !AnyFieldChanged(b)) return;
  using O = ObjectPageData;
  ForEachTakingPart(doc, geometry::OBJ_RECTITEM, [&](int i, int n) {
    // Unlike the second point of a line, x2 and y2 follow the positive rule: an edit whose result
    // is zero or less leaves the stored value alone.
    WriteNumbers(doc->records() + i, n, b.state, b.op,
                 {{O::kX1, b.x1, f::rectitem::x1},
                  {O::kY1, b.y1, f::rectitem::y1},
                  {O::kX2, b.x2, f::rectitem::x2, Rule::kPositive},
                  {O::kY2, b.y2, f::rectitem::y2, Rule::kPositive}});
  });
}

void StoreBlocks(document::COrvaneDoc* doc, const BlockPageData& b) {
  using B = BlockPageData;
  if (b.count == 0) return;
  bool any = false;
  // Only a change in the fields from kX to kName counts, because going on means that every block
  // reference taking part is expanded anew.
  for (int field = B::kX; field <= B::kName; ++field) any = any || Changed(b.state, field);
  if (!any) return;
  // First walk: the package expanded from each reference is dropped and the link number cleared,
  // where 0 means that no package belongs to it. The new values would otherwise stand beside
  // geometry made from the old ones.
  ForEachTakingPart(doc, geometry::OBJ_BLOCK, [&](int i, int) {
    const int number = doc->records()[i].Get<std::uint16_t>(20);
    const int package = number != 0 ? doc->FindBlockPackage(number, 0) : -1;
    if (package >= 0) DropGeneratedPart(doc, package);
    doc->records()[i].Set<std::uint16_t>(20, 0);
  });
  // Compacting moves records, so no index from the first walk is valid afterwards. That is why the
  // writing is a second walk instead of the rest of the first.
  doc->Compact();
  ForEachTakingPart(doc, geometry::OBJ_BLOCK, [&](int i, int n) {
    PrimitiveRecord* head = doc->records() + i;
    WriteNumbers(head, n, b.state, b.op,
                 {{B::kX, b.x, At(80)},
                  {B::kY, b.y, At(88)},
                  {B::kZ, b.z, At(96)},
                  {B::kXScale, b.x_scale, At(104)},
                  {B::kYScale, b.y_scale, At(112)},
                  {B::kRotation, b.rotation, At(120), Rule::kAngle}});
    // The 3D values are never written into a 2D reference (it has no third
    // record: WriteNumbers skips what lies beyond the primitive).
    WriteNumbers(head, n, b.state, b.op,
                 {{B::kXRotation, b.x_rotation, At(144), Rule::kAngle},
                  {B::kYRotation, b.y_rotation, At(152), Rule::kAngle},
                  {B::kZScale, b.z_scale, At(160)}});
    if (Changed(b.state, B::kName)) geometry::SetText(head, {0, 32, 32}, b.name);
    // Expansion is given only the index, so the placement and the name must already be in the
    // record. A negative result means no package was made; the reference keeps its new values all
    // the same.
    const int package = doc->ExpandBlockReference(i);
    if (package >= 0) {
      doc->SetPrimitiveFlags(package, geometry::kFlagSelected, 1);
      doc->MarkPrimitiveCreated(package, 1);
    }
  });
}

void StorePolylines(document::COrvaneDoc* doc, const PolylinePageData& b) {
  using P = PolylinePageData;
  if (b.count == 0) return;
  // Any one of these four changes, even the transparency alone, makes the curves taking part lose
  // their divided polyline and get a new one.
  if (!Changed(b.state, P::kDivisions) && !Changed(b.state, P::kClosed) &&
      !Changed(b.state, P::kTransparency) && !Changed(b.state, P::kBoundaryHidden))
    return;
  auto kind_of = [doc](int i) { return int{Get(doc->records() + i, f::polyline::polyid)}; };
  // The divided polylines of the curves go; they are built again below.
  ForEachTakingPart(doc, geometry::OBJ_POLYLINE, [&](int i, int) {
    const int kind = kind_of(i);
    // Kinds 2 to 4 are the curves that have a divided polyline generated from them; other kinds
    // have nothing to drop.
    if (kind < 2 || kind > 4) return;
    const int number = Get(doc->records() + i, f::polyline::refno);
    const int generated = number != 0 ? doc->FindGeneratedPolyline(number, 0) : -1;
    if (generated >= 0) {
      Set(doc->records() + generated, f::polyline::refno, 0);
      DropGeneratedPart(doc, generated);
    }
    // Cleared even when no generated polyline was found, so that an old number cannot later match
    // a pair numbered in the second walk.
    Set(doc->records() + i, f::polyline::refno, 0);
  });
  doc->Compact();
  // Asked for only after the old numbers are cleared and the array is compacted. The walk below
  // counts on from here, one number for each curve.
  int next = doc->GetNextCurveRefNo(1);
  ForEachTakingPart(doc, geometry::OBJ_POLYLINE, [&](int i, int) {
    PrimitiveRecord* head = doc->records() + i;
    if (Changed(b.state, P::kTransparency)) Set(head, f::polyline::tp, b.transparency);
    std::uint8_t flags = Get(head, f::polyline::polyflag);
    // Only bit 2 is touched, so the closed mark and the other bits stay. `flags` is kept for the
    // reopening step further down, which must not bring back the old boundary bit.
    if (Changed(b.state, P::kBoundaryHidden))
      flags = b.boundary_hidden ? (flags | 2) : (flags & ~2);
    Set(head, f::polyline::polyflag, flags);
    const int kind = kind_of(i);
    // Kind 1 takes the transparency and boundary flag only; it is neither closed, opened nor
    // divided here.
    if (kind == 1) return;
    // A number of divisions outside 1 to 255, such as 300, leaves the stored one in place; the
    // curve is still generated again with that.
    if (kind >= 2 && kind <= 4 && Changed(b.state, P::kDivisions) && b.divisions >= 1 &&
        b.divisions <= 255)
      Set(head, f::polyline::ndivide, b.divisions);
    int index = i;
    if (Changed(b.state, P::kClosed)) {
      if (b.closed) {
        const int closed = ClosePolyline(doc, i);
        // Closing may put a longer copy elsewhere and free the record at `i`, so the generation
        // must work on the new index. A result of 0 is either the failed allocation or a polyline
        // at index 0 that stayed in place; `i` is right in both cases.
        if (closed > 0) index = closed;
      } else {
        Set(head, f::polyline::polyflag, flags & ~f::polyline::kClosed);
      }
    }
    if (kind < 2 || kind > 4) return;
    const int generated = doc->GenerateCurve(index);
    if (generated < 0) return;
    // The curve and its divided polyline carry the same number, which is how the first walk of a
    // later edit finds the one from the other. The number is used up only when the generation
    // succeeded.
    Set(doc->records() + index, f::polyline::refno, next);
    Set(doc->records() + generated, f::polyline::refno, next);
    ++next;
    doc->SetPrimitiveFlags(generated, geometry::kFlagSelected, 1);
    doc->MarkPrimitiveCreated(generated, 1);
  });
}

void Store3DPolylines(document::COrvaneDoc* doc, const Polyline3DPageData& b) {
  if (b.count == 0 || !Changed(b.state, b.kClosed)) return;
  ForEachTakingPart(doc, geometry::OBJ_3DPOLY, [&](int i, int) {
    if (b.closed) {
      // The returned index is not needed, because nothing more is written to a 3D polyline here.
      Close3DPolyline(doc, i);
    } else {
      PrimitiveRecord* head = doc->records() + i;
      Set(head, f::poly3d::polyflag, Get(head, f::poly3d::polyflag) & ~1);
    }
  });
}

}  // namespace

bool StoreTexts(document::COrvaneDoc* doc, const TextPageData& b, std::string_view text) {
  using T = TextPageData;
  // Nothing to write counts as success; false is kept for running out of memory.
  if (b.count == 0) return true;
  // The walk's end moves with the records a rewritten string adds or drops.
  int bound = doc->used_count();
  for (int i = 0; i < bound && i < doc->used_count();) {
    PrimitiveRecord* head = doc->records() + i;
    if (head->type() == geometry::EMARK) break;
    const int type = head->type();
    if ((type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT) && TakesPart(*doc, *head)) {
      // The record count stated by the primitive is held to the records in use, so that a text at
      // the end is not read past them.
      const int count = std::min(geometry::RecordStep(*head), doc->used_count() - i);
      // A text of fewer than four records is passed over whole, both its fields and its string.
      if (count >= 4) {
        StoreTextFields(head, count, b);
        if (Changed(b.state, T::kText)) {
          const int used_before = doc->used_count();
          if (RewriteTextRecords(doc, i, text) == TextRewrite::kNoMemory) {
            platform::ShowMessage(kMessageMoveFailed, platform::kMbOk);
            // Stops the walk at once. Texts handled before this one keep what was written to them,
            // and this one already has its new fields.
            return false;
          }
          bound += doc->used_count() - used_before;
        }
      }
    }
    // The step is read again from the array, because a rewritten string may have changed the
    // text's length. A text at 10 that grew from 5 to 7 records must lead to 17; the old step
    // would land inside it at 15.
    i += geometry::RecordStep(doc->records()[i]);
  }
  return true;
}

namespace {

// Returns where the polyline is afterwards: `index` when it was closed in place or left alone, a
// new index when a longer copy replaced it, and 0 when memory ran out. Callers must go on with the
// returned position.
int ClosePolylineOf(document::COrvaneDoc* doc, int index, bool three_d) {
  if (doc == nullptr || index < 0 || index >= doc->used_count()) return index;
  const PrimitiveRecord* head = doc->records() + index;
  const int n = std::min(geometry::RecordStep(*head), doc->used_count() - index);
  if (Get(head, f::polyline::polyflag) & f::polyline::kClosed) return index;
  std::vector<int> segments;
  // Closing needs at least two segments; with one, the closing segment would only run back over
  // it.
  if (!ListSegments(head, n, &segments) || segments.size() < 2) return index;
  const command::Point3d s = PolylineEndPoint(head, n, kPolylineStart);
  const command::Point3d e = PolylineEndPoint(head, n, kPolylineEnd);
  // The 2D gap leaves out z. From an end at (3, 4) to a start at (0, 0) it is 5, so a segment is
  // added; below 1e-10 the ends count as one point and only the flag is set.
  const double gap = three_d ? std::sqrt((e.x - s.x) * (e.x - s.x) + (e.y - s.y) * (e.y - s.y) +
                                         (e.z - s.z) * (e.z - s.z))
                             : std::hypot(e.x - s.x, e.y - s.y);
  if (gap < 1e-10) {
    PrimitiveRecord* w = doc->records() + index;
    // In 3D the last segment's end is also moved exactly onto the start, so the remaining tiny gap
    // disappears.
    if (three_d) {
      PrimitiveRecord* last = w + segments.back();
      Set(last, f::line3d::x2, s.x);
      Set(last, f::line3d::y2, s.y);
      Set(last, f::line3d::z2, s.z);
    }
    Set(w, f::polyline::polyflag, Get(w, f::polyline::polyflag) | f::polyline::kClosed);
    return index;
  }
  std::vector<PrimitiveRecord> copy;
  // The copy is made before the current attributes are pushed, so the early return on failure has
  // nothing to restore. The extra empty record at its end is the place for the closing segment.
  try {
    copy.assign(head, head + n);
    copy.emplace_back();
  } catch (const std::bad_alloc&) {
    platform::ShowMessage(kMessageNoMemory, platform::kMbOk);
    return 0;
  }
  // The closing segment in the polyline's own attributes.
  doc->PushAttributes();
  // The segment is built from the document's current attributes, so these are set to the
  // polyline's for a moment. The push and pop around this must stay paired, or later drawing would
  // use the polyline's layer and colour.
  document::CurrentAttributes& current = doc->current_attributes();
  current.layer = static_cast<std::uint16_t>(head->layer());
  current.svalue = static_cast<std::uint8_t>(head->svalue());
  current.color = head->color();
  current.ltype = head->ltype();
  current.width = head->width();
  current.group = head->group();
  current.material = head->material();
  PrimitiveRecord segment[2]{};
  if (three_d)
    doc->Make3DLine(segment, e.x, e.y, e.z, s.x, s.y, s.z);
  else
    doc->MakeLine(segment, e.x, e.y, s.x, s.y, Get(head, f::polyline::h),
                  Get(head, f::polyline::t));
  doc->PopAttributes();
  // Marks the new line as part of the polyline instead of a primitive of its own.
  segment[0].set_flag(static_cast<std::uint8_t>(segment[0].flag() | geometry::kFlagMember));
  // The copy keeps the creation mark of the polyline it replaces.
  segment[0].set_creundo(head->creundo());
  copy.back() = segment[0];
  copy.front().set_nrec(static_cast<std::uint16_t>(n + 1));
  Set(copy.data(), f::polyline::polyflag,
      Get(copy.data(), f::polyline::polyflag) | f::polyline::kClosed);
  // The record count is a 16-bit field: 65535 fits, while 65536 would have been stored as 0 above.
  // Only the local copy holds that value, and the polyline in the document is still untouched.
  if (n + 1 > 0xFFFF) return index;
  const int added = doc->AddPrimitive(n + 1, copy.data());
  if (added < 0) return index;
  // Freed only once the copy is in, so a failed add keeps the open polyline. The slot stays until
  // a compaction, and the other primitives do not shift under a walk that is still running.
  doc->records()[index].set_type(geometry::OBJ_FREE);
  return added;
}

}  // namespace

int ClosePolyline(document::COrvaneDoc* doc, int index) { return ClosePolylineOf(doc, index, false); }
int Close3DPolyline(document::COrvaneDoc* doc, int index) { return ClosePolylineOf(doc, index, true); }

void StorePageData(document::COrvaneDoc* doc, const PropertyPages& pages,
                   const StoreOptions& options) {
  if (doc == nullptr || doc->records() == nullptr) return;
  // The attributes come first because they can change the layer. A primitive moved to a hidden
  // layer no longer takes part, and the writers below then leave it alone.
  StoreAttributes(doc, pages.attributes, options);
  StorePoints(doc, pages.points);
  StoreLines(doc, pages.lines);
  StoreCircles(doc, pages.circles);
  StoreArcs(doc, pages.arcs);
  StoreEllipses(doc, pages.ellipses);
  StoreEllipticArcs(doc, pages.elliptic_arcs);
  // The string travels beside the page data, as it has no fixed size.
  StoreTexts(doc, pages.texts, pages.text_string);
  // This writer and the next compact the array when they have changes, so no index may be carried
  // from one writer to another; each walks the records afresh.
  StorePolylines(doc, pages.polylines);
  StoreBlocks(doc, pages.blocks);
  StoreObjects(doc, pages.objects);
  Store3DLines(doc, pages.lines_3d);
  Store3DPolylines(doc, pages.polylines_3d);
  StoreLights(doc, pages.lights);
  StoreCameras(doc, pages.cameras);
  // Gets all the pages because overlays, symbols and images share one compaction, made when any of
  // the three has a change.
  StoreFileReferences(doc, pages);
  StoreDimensions(doc, pages);
  StoreLeaders(doc, pages);
  // Packages and faces with holes are only shown.
  doc->NoteRecordsChanged();
}

}  // namespace commands::edit::property
