// Extents of the drawing, of one primitive and of the selection.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "document/curve_approximation.h"
#include "document/ellipse_points.h"
#include "document/extents_hooks.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/bounds.h"
#include "geometry/record_walk.h"
#include "geometry/text_frame.h"

namespace document {
namespace {

using namespace geometry;

std::array<RecordExtentsHook, 256>& Hooks() {
  static std::array<RecordExtentsHook, 256> hooks{};
  return hooks;
}

void InitBox(double box[6]) { InitBounds(box[0], box[1], box[2], box[3], box[4], box[5]); }

void AddBoxPoint(double box[6], double x, double y, double z) {
  AddPointToBounds(x, y, z, box[0], box[1], box[2], box[3], box[4], box[5]);
}

// Widens the box by both corners of `other` unless `other` is empty on
// every axis.
inline void Merge(double& x0, double& y0, double& z0, double& x1, double& y1, double& z1,
                  const double other[6]) {
  if (other[0] > other[3] && other[1] > other[4] && other[2] > other[5]) return;
  AddPointToBounds(other[0], other[1], other[2], x0, y0, z0, x1, y1, z1);
  AddPointToBounds(other[3], other[4], other[5], x0, y0, z0, x1, y1, z1);
}
inline void Merge(double box[6], const double other[6]) {
  Merge(box[0], box[1], box[2], box[3], box[4], box[5], other);
}

// The box of the polyline that stands for an ellipse or an elliptic arc,
// exactly as the polyline's own rule gives it: each segment boxed as a line
// and merged in order, from the points alone, without making the records
// (extents passes box every ellipse of a drawing). When lines or polylines
// have a hook of their own, the polyline is made and handed to it. False
// when no polyline can be made.
bool CurvePolylineBox(const COrvaneDoc& doc, const PrimitiveRecord* rec, std::uint8_t type,
                      double box[6]) {
  if (Hooks()[OBJ_POLYLINE] != nullptr || Hooks()[OBJ_LINE] != nullptr) {
    const RecordBuffer polyline =
        type == OBJ_ELLIPSE ? MakeEllipsePolyline(rec, 0) : MakeEllipticArcPolyline(rec, 0);
    if (polyline.count() <= 1) return false;
    doc.GetRecordExtentsIn(polyline.data(), polyline.count(), box, 0, 0);
    return true;
  }
  namespace f = fields::ellipse;
  const double h = Get(rec, f::h), t = Get(rec, f::t);
  double x0, y0, z0, x1, y1, z1;
  InitBounds(x0, y0, z0, x1, y1, z1);
  double previous_x = 0, previous_y = 0;
  int points = 0;
  auto add = [&](double x, double y) {
    if (points++ > 0) {
      double one[6];
      CalcSegmentBounds(previous_x, previous_y, x, y, h, t, one[0], one[1], one[2], one[3],
                        one[4], one[5]);
      Merge(x0, y0, z0, x1, y1, z1, one);
    }
    previous_x = x, previous_y = y;
  };
  const int n = EllipseDivisions(0);
  if (type == OBJ_ELLIPSE)
    ForEachEllipsePoint(rec, n, add);
  else if (!ForEachEllipticArcPoint(rec, n, add))
    return false;
  // The polyline's bounds on its count of records.
  if (points < 2 || points > 0xFFFF) return false;
  box[0] = x0, box[1] = y0, box[2] = z0, box[3] = x1, box[4] = y1, box[5] = z1;
  return true;
}

bool IsHiddenOverlay(const PrimitiveRecord& head) {
  // An overlay reference keeps its display flags in the byte at 17; bit 0
  // set means that it is not displayed.
  return head.type() == OBJ_OVERLAY && (head.bytes[17] & 0x01) != 0;
}

}  // namespace

void SetRecordExtentsHook(std::uint8_t type, RecordExtentsHook hook) { Hooks()[type] = hook; }
RecordExtentsHook GetRecordExtentsHook(std::uint8_t type) { return Hooks()[type]; }

int COrvaneDoc::AvailableRecords(const PrimitiveRecord* record) const {
  if (record == nullptr) return 0;
  const PrimitiveRecord* array = records();
  if (array != nullptr && record >= array && record < array + used_count())
    return static_cast<int>(array + used_count() - record);
  const PrimitiveRecord* undo = undo_.data();
  if (undo != nullptr && record >= undo && record < undo + undo_.count())
    return static_cast<int>(undo + undo_.count() - record);
  // A caller's own buffer: the primitive's own count is all there is to go by.
  return record->nrec() == 0 ? 1 : record->nrec();
}

void COrvaneDoc::GetRecordExtents(const PrimitiveRecord* record, double& xmin, double& ymin,
                                  double& zmin, double& xmax, double& ymax, double& zmax,
                                  int arc_centre, int insertion_point) const {
  double box[6];
  GetRecordExtentsIn(record, AvailableRecords(record), box, arc_centre, insertion_point);
  xmin = box[0], ymin = box[1], zmin = box[2], xmax = box[3], ymax = box[4], zmax = box[5];
}

void COrvaneDoc::GetRecordExtentsIn(const PrimitiveRecord* rec, int available, double box[6],
                                    int arc_centre, int insertion_point) const {
  InitBox(box);
  if (rec == nullptr || available <= 0) return;
  const int own = rec->nrec() == 0 ? 1 : rec->nrec();
  const int readable = own < available ? own : available;
  const std::uint8_t type = rec->type();
  if (RecordExtentsHook hook = Hooks()[type]) {
    hook(*this, rec, readable, arc_centre, insertion_point, box);
    return;
  }
  double* b = box;
  switch (type) {
    case OBJ_POINT:
      CalcPointRecordBounds(rec, b[0], b[1], b[2], b[3], b[4], b[5]);
      break;
    case OBJ_LINE:
      CalcLineRecordBounds(rec, b[0], b[1], b[2], b[3], b[4], b[5]);
      break;
    case OBJ_CIRCLE:
      CalcCircleRecordBounds(rec, readable, b[0], b[1], b[2], b[3], b[4], b[5]);
      break;
    case OBJ_ARC:
      CalcArcRecordBounds(rec, readable, b[0], b[1], b[2], b[3], b[4], b[5]);
      if (arc_centre && readable >= 2)
        AddBoxPoint(box, Get(rec, fields::circle::x), Get(rec, fields::circle::y),
                 Get(rec, fields::circle::h));
      break;
    case OBJ_TEXT:
    case OBJ_NUMTEXT: {
      if (readable < 3) break;
      if (exact_text_extents_ != 0) {
        for (DocumentView* view : views_) {
          if (!view->IsDrawingView()) continue;
          // The first drawing view measures the text as it draws it.
          if (view->GetTextExtents(rec, b[0], b[1], b[2], b[3], b[4], b[5])) return;
          InitBox(box);
          break;
        }
      }
      namespace f = fields::text;
      const double x = Get(rec, f::x);
      const double y = Get(rec, f::y);
      const double z = Get(rec, f::h);
      if (Get(rec, f::rectflag) != 0) {
        AddBoxPoint(box, x, y - Get(rec, f::y1), z);
        AddBoxPoint(box, x + Get(rec, f::x1), y, z);
        break;
      }
      double height = Get(rec, f::takasa);
      double width = Get(rec, f::haba);
      if (width == 0) width = height;
      double spacing = Get(rec, f::kankaku);
      double pitch = Get(rec, f::pitch);
      const double scale = page_.drawing_scale;
      if (Get(rec, f::scaleflag) != 0 && scale != 0) {
        height /= scale;
        width /= scale;
        spacing /= scale;
        pitch /= scale;
      }
      if (Get(rec, f::tateflag) != 0) std::swap(height, width);
      double xs[5], ys[5];
      CalcTextFrameCorners(ReadTextString(rec, readable), x, y, z, height, width, spacing, pitch,
                           Get(rec, f::kaiten), Get(rec, f::genten), xs, ys);
      for (int i = 0; i < 5; ++i) AddBoxPoint(box, xs[i], ys[i], z);
      break;
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC:
      // The box of the polyline that stands for it: the box of its turned
      // axes reaches past a turned ellipse, and holds the whole ellipse
      // for an arc of it, so a paste by its extents' corner landed off the
      // click. Without the polyline, that box.
      if (readable >= 2) {
        if (CurvePolylineBox(*this, rec, type, box)) break;
        namespace f = fields::ellipse;
        CalcEllipseBounds(Get(rec, f::x), Get(rec, f::y), Get(rec, f::xr), Get(rec, f::yr),
                          Get(rec, f::rotate), Get(rec, f::h), Get(rec, f::t), b[0], b[1], b[2],
                          b[3], b[4], b[5]);
      }
      break;
    case OBJ_POLYLINE:
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
    case OBJ_PACKAGE: {
      // Members are walked within the primitive only; nested compounds
      // recurse through this same rule. Edges, nearly every member there
      // is, are boxed here by the rule the recursion would apply, without
      // its dispatch, into a box of this frame's own that stays in
      // registers (a drawing of faces has millions of edges).
      const bool lines_hooked = Hooks()[OBJ_LINE] != nullptr;
      const bool edges_hooked = Hooks()[OBJ_3DLINE] != nullptr;
      // Six values, not an array: an array would be read back from memory
      // in wider pieces than it was written and wait on its stores.
      double x0, y0, z0, x1, y1, z1;
      InitBounds(x0, y0, z0, x1, y1, z1);
      for (PrimitiveSpan m : WalkMembers(rec, 0, readable)) {
        const PrimitiveRecord* member = rec + m.index;
        const std::uint8_t member_type = member->type();
        if (member_type == 0 || member_type >= kFirstSystemType) continue;
        double one[6];
        if (member_type == OBJ_3DLINE && !edges_hooked)
          CalcLine3DRecordBounds(member, one[0], one[1], one[2], one[3], one[4], one[5]);
        else if (member_type == OBJ_LINE && !lines_hooked)
          CalcLineRecordBounds(member, one[0], one[1], one[2], one[3], one[4], one[5]);
        else
          GetRecordExtentsIn(member, readable - m.index, one, 0, 0);
        Merge(x0, y0, z0, x1, y1, z1, one);
      }
      box[0] = x0, box[1] = y0, box[2] = z0, box[3] = x1, box[4] = y1, box[5] = z1;
      break;
    }
    case OBJ_3DLINE:
      CalcLine3DRecordBounds(rec, b[0], b[1], b[2], b[3], b[4], b[5]);
      break;
    case OBJ_RECTITEM:
      CalcRectRecordBounds(rec, b[0], b[1], b[2], b[3], b[4], b[5]);
      break;
    case OBJ_CAMERA:
      if (readable >= 2) {
        namespace f = fields::camera;
        AddBoxPoint(box, Get(rec, f::ex), Get(rec, f::ey), Get(rec, f::ez));
        AddBoxPoint(box, Get(rec, f::tx), Get(rec, f::ty), Get(rec, f::tz));
      }
      break;
    case OBJ_LIGHT:
      // Both points, or the position alone when the drawing's light table
      // marks the light so (bit 1 of its kind).
      if (readable >= 2) {
        namespace f = fields::light;
        AddBoxPoint(box, Get(rec, f::x0), Get(rec, f::y0), Get(rec, f::z0));
        if (!(reference_expansion().tables.LightKind(Get(rec, f::refno)) & 0x2))
          AddBoxPoint(box, Get(rec, f::x1), Get(rec, f::y1), Get(rec, f::z1));
      }
      break;
    default:
      break;  // blocks, references, dimensions and leaders come through hooks
  }
}

void COrvaneDoc::ExtendExtentsByPoint(double x, double y, double z) {
  AddBoxPoint(extents_, x, y, z);
}

void COrvaneDoc::ExtendExtentsByRecord(const PrimitiveRecord* record, int arc_centre,
                                       int insertion_point) {
  double box[6];
  GetRecordExtentsIn(record, AvailableRecords(record), box, arc_centre, insertion_point);
  Merge(extents_, box);
}

void COrvaneDoc::CalcExtents(int visible_only, int start, int arc_centre, int insertion_point) {
  MeasureExtents(visible_only, start, arc_centre, insertion_point, nullptr);
}

void COrvaneDoc::CalcExtentsVisiting(
    int visible_only, const std::function<void(const PrimitiveRecord&, int)>& visit) {
  MeasureExtents(visible_only, 0, 0, 0, &visit);
}

void COrvaneDoc::MeasureExtents(int visible_only, int start, int arc_centre, int insertion_point,
                                const std::function<void(const PrimitiveRecord&, int)>* visit) {
  InitBox(extents_);
  // Read only: measuring is no change of the records (records_stamp).
  const PrimitiveRecord* array = std::as_const(*this).records();
  const int used = used_count();
  for (PrimitiveSpan p : WalkLivePrimitives(array, used, start)) {
    const PrimitiveRecord& head = array[p.index];
    if (visible_only && IsLayerHidden(head.layer())) continue;
    if (visit != nullptr) (*visit)(head, p.count);
    if (IsHiddenOverlay(head)) continue;
    double box[6];
    GetRecordExtentsIn(&head, p.count, box, arc_centre, insertion_point);
    Merge(extents_, box);
  }
  if (extents_[3] < extents_[0] || extents_[4] < extents_[1] || extents_[5] < extents_[2])
    SetExtentsToPaper();
}

void COrvaneDoc::GetSelectionExtents(double& xmin, double& ymin, double& zmin, double& xmax,
                                     double& ymax, double& zmax, int start) const {
  double box[6];
  InitBox(box);
  const PrimitiveRecord* array = records();
  for (PrimitiveSpan p : WalkLivePrimitives(array, used_count(), start)) {
    if ((array[p.index].flag() & kFlagSelected) == 0) continue;
    double one[6];
    GetRecordExtentsIn(array + p.index, p.count, one, 0, 0);
    Merge(box, one);
  }
  xmin = box[0], ymin = box[1], zmin = box[2], xmax = box[3], ymax = box[4], zmax = box[5];
}

void COrvaneDoc::ExtendSelectionBox() {
  if (selected_count() == 0) return;
  double box[6];
  GetSelectionExtents(box[0], box[1], box[2], box[3], box[4], box[5], 0);
  Merge(selection_box_, box);
}

void COrvaneDoc::ResetSelectionBox() { InitBox(selection_box_); }

void COrvaneDoc::SetExtentsToPaper() {
  const PageSettings& p = page_;
  extents_[0] = p.paper_origin_x;
  extents_[3] = p.paper_origin_x + p.paper_width / p.drawing_scale;
  extents_[4] = p.paper_origin_y;
  extents_[1] = p.paper_origin_y - p.paper_height / p.drawing_scale;
  extents_[2] = extents_[5] = 0;
}

void COrvaneDoc::SaveExtents() {
  for (int i = 0; i < 6; ++i) saved_extents_[i] = extents_[i];
}

void COrvaneDoc::RestoreExtents() {
  for (int i = 0; i < 6; ++i) extents_[i] = saved_extents_[i];
}

void COrvaneDoc::GetEllipseExtents(double x, double y, double xr, double yr, double h, double t,
                                   double rotate, double& xmin, double& ymin, double& zmin,
                                   double& xmax, double& ymax, double& zmax) const {
  PrimitiveRecord temp[3]{};
  MakeEllipse(temp, x, y, xr, yr, rotate, h, t);
  temp[2] = EndMarkerRecord();
  double box[6];
  GetRecordExtentsIn(temp, 2, box, 0, 0);
  xmin = box[0], ymin = box[1], zmin = box[2], xmax = box[3], ymax = box[4], zmax = box[5];
}

void COrvaneDoc::GetEllipticArcExtents(double x, double y, double xr, double yr, double h,
                                       double t, double rotate, double sdeg, double edeg,
                                       double& xmin, double& ymin, double& zmin, double& xmax,
                                       double& ymax, double& zmax) const {
  PrimitiveRecord temp[3]{};
  MakeEllipticArc(temp, x, y, xr, yr, rotate, sdeg, edeg, h, t);
  temp[2] = EndMarkerRecord();
  double box[6];
  GetRecordExtentsIn(temp, 2, box, 0, 0);
  xmin = box[0], ymin = box[1], zmin = box[2], xmax = box[3], ymax = box[4], zmax = box[5];
}

}  // namespace document
