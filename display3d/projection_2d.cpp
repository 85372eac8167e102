/*
 * Flattens a drawing, as a view shows it, into 2D line and point records. Begin must come first:
 * it copies the view, empties the output and keeps a pointer to the document, which has to stay
 * alive until Convert is done. Convert writes the window frame and walks the records;
 * ConvertRecord calls itself on packages, block frames and 3D forms until single segments or
 * points are left to write. Results travel up as the index of a written record, -2 for nothing
 * written, or -1 for a full list, which ends the walk.
 */
#include "display3d/projection_2d.h"

#include <algorithm>
#include <cmath>

#include "document/block_frame.h"
#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"

namespace display3d {

namespace {

namespace fields = geometry::fields;
using geometry::PrimitiveRecord;

// packageflag bit 0: a 3D body.
bool IsBody(const PrimitiveRecord& r) { return (r.bytes[17] & 1) != 0; }

// Decides what Convert leaves out when view_2d is 0. It is asked about top-level records only, so
// a 2D member of a 3D body is still converted.
bool IsTwoDimensional(const PrimitiveRecord& r) {
  switch (r.type()) {
    case geometry::OBJ_POINT:
    case geometry::OBJ_LINE:
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_RECTITEM: return true;
    case geometry::OBJ_BLOCK: return r.nrec() != 3;
    case geometry::OBJ_PACKAGE: return !IsBody(r);
    default: return false;
  }
}

// The package's attribute word and group in place of the record's own.
PrimitiveRecord WithLayerGroup(const PrimitiveRecord& r, const PrimitiveRecord* layer_group) {
  PrimitiveRecord out = r;
  if (layer_group != nullptr && r.type() >= 1 && r.type() < geometry::kFirstSystemType) {
    out.set_attr(layer_group->attr());
    out.set_group(layer_group->group());
  }
  return out;
}

}  // namespace

int C2DProjection::Begin(const view::ViewTransform& view, const document::COrvaneDoc& doc) {
  view_ = view;
  doc_ = &doc;
  records_.clear();
  capacity_ = doc.live_count() + kGrowth;
  if (capacity_ > capacity_limit) return 1;
  // capacity_ is a counted limit and not the allocation: at most 65,536 places are reserved here
  // and the vector grows by itself beyond that.
  records_.reserve(std::min(capacity_, 1 << 16));
  return 0;
}

bool C2DProjection::Room() {
  // Keeps kSpare places free ahead of each write. A growth step that would pass capacity_limit is
  // refused and leaves capacity_ unchanged.
  if (capacity_ >= count() + kSpare) return true;
  if (capacity_ + kGrowth > capacity_limit) return false;
  capacity_ += kGrowth;
  return true;
}

int C2DProjection::Write(const PrimitiveRecord& record) {
  if (!Room()) return -1;
  records_.push_back(record);
  return count() - 1;
}

// u and v may have been written even when the result is false, so they count only after true.
bool C2DProjection::ProjectPoint(double x, double y, double z, double* u, double* v) const {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
  if (view_.DrafterRotates()) view_.RotateToView(x, y, &x, &y);
  if (view_.m_nProjection == view::kPlan2D) {
    *u = x;
    *v = y;
  } else {
    double d;
    view_.ProjectToView(x, y, z, u, v, &d);
    if (view_.m_nProjection == view::kPerspective) {
      // The outside and near-depth tests must precede the divide, which has no usable result for a
      // depth at or near zero. The window test at the end is not reached for a perspective view.
      if (view_.PerspectiveOutCode(*u, *v, d) != 0 || d < view::kNearDepth) return false;
      view_.PerspectiveDivide(u, v, &d);
      return true;
    }
  }
  return *u >= view_.m_ClipXMin && *u <= view_.m_ClipXMax && *v >= view_.m_ClipYMin &&
         *v <= view_.m_ClipYMax;
}

// The ends are changed in place, also when nothing remains visible, so callers pass copies of the
// coordinates.
bool C2DProjection::ProjectSegment(double* x1, double* y1, double z1, double* x2, double* y2,
                                   double z2) const {
  for (double c : {*x1, *y1, z1, *x2, *y2, z2})
    if (!std::isfinite(c)) return false;
  if (view_.DrafterRotates()) {
    view_.RotateToView(*x1, *y1, x1, y1);
    view_.RotateToView(*x2, *y2, x2, y2);
  }
  if (view_.m_nProjection != view::kPlan2D) {
    double d1, d2;
    view_.ProjectToView(*x1, *y1, z1, x1, y1, &d1);
    view_.ProjectToView(*x2, *y2, z2, x2, y2, &d2);
    // Perspective segments are clipped together with their depths, since one that passes behind
    // the eye cannot be cut correctly from its divided ends.
    if (view_.m_nProjection == view::kPerspective)
      return view_.ClipPerspectiveSegment(x1, y1, &d1, x2, y2, &d2) != 0;
  }
  return view_.ClipSegment(x1, y1, x2, y2) != 0;
}

int C2DProjection::ConvertSegment(const PrimitiveRecord* edge, const PrimitiveRecord* layer_group) {
  double x1 = geometry::Get(edge, fields::line3d::x1), y1 = geometry::Get(edge, fields::line3d::y1);
  double x2 = geometry::Get(edge, fields::line3d::x2), y2 = geometry::Get(edge, fields::line3d::y2);
  if (!ProjectSegment(&x1, &y1, geometry::Get(edge, fields::line3d::z1), &x2, &y2,
                      geometry::Get(edge, fields::line3d::z2)))
    return -2;
  // A copy of the 3D line carries its attributes over. The fields of the flat line are then set
  // one by one, h and t included, as they would otherwise keep bytes of the 3D line.
  PrimitiveRecord line = WithLayerGroup(*edge, layer_group);
  line.set_type(geometry::OBJ_LINE);
  line.set_flag(0);
  line.set_nrec(1);
  geometry::Set(&line, fields::line::x1, x1);
  geometry::Set(&line, fields::line::y1, y1);
  geometry::Set(&line, fields::line::x2, x2);
  geometry::Set(&line, fields::line::y2, y2);
  geometry::Set(&line, fields::line::h, 0.0);
  geometry::Set(&line, fields::line::t, 0.0);
  return Write(line);
}

int C2DProjection::ConvertRecord(const PrimitiveRecord* r, int available,
                                 const PrimitiveRecord* layer_group) {
  if (r == nullptr || available <= 0) return -2;
  // Limited to what is available, so a record count that is too large does not lead past the end
  // of the buffer.
  const int n = std::min(geometry::RecordStep(*r), available);
  int last = -2;
  // Passes over -2 and stops at -1: results 7, -2, 9 leave last at 9, and a run of nothing but -2
  // leaves it at -2.
  auto keep = [&last](int index) {
    if (index == -1) return false;
    if (index >= 0) last = index;
    return true;
  };
  switch (r->type()) {
    case geometry::OBJ_POINT: {
      double u, v;
      if (!ProjectPoint(geometry::Get(r, fields::point::x), geometry::Get(r, fields::point::y),
                        geometry::Get(r, fields::point::h), &u, &v))
        return -2;
      PrimitiveRecord p = WithLayerGroup(*r, layer_group);
      p.set_flag(0);
      p.set_nrec(1);
      geometry::Set(&p, fields::point::x, u);
      geometry::Set(&p, fields::point::y, v);
      geometry::Set(&p, fields::point::h, 0.0);
      return Write(p);
    }
    case geometry::OBJ_POLYLINE: {
      const int kind = geometry::Get(r, fields::polyline::polyid);
      if (kind >= 2 && kind <= 4) return -2;  // the control polygon of a curve
      [[fallthrough]];
    }
    case geometry::OBJ_LINE:
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: {
      const PrimitiveRecord* source = r;
      std::vector<PrimitiveRecord> own;
      // The package's attributes go onto a copy of the head record before the conversion, so the
      // drawing stays unchanged and the calls on the 3D form can pass null.
      if (layer_group != nullptr) {
        own.assign(r, r + n);
        own[0] = WithLayerGroup(own[0], layer_group);
        source = own.data();
      }
      const geometry::RecordBuffer form = document::ConvertTo3D(source, n, 0);
      for (int i = 0; i < form.count(); i += geometry::RecordStep(form.data()[i]))
        if (!keep(ConvertRecord(form.data() + i, form.count() - i, nullptr))) return -1;
      return last;
    }
    case geometry::OBJ_3DPOLY:
    case geometry::OBJ_3DHOLE: {
      // Goes record by record instead of by RecordStep, so lines inside a nested record are
      // reached too.
      for (int i = 1; i < n; ++i)
        if (r[i].type() == geometry::OBJ_3DLINE && !keep(ConvertSegment(r + i, layer_group)))
          return -1;
      return last;
    }
    case geometry::OBJ_3DLINE: return ConvertSegment(r, layer_group);
    case geometry::OBJ_BLOCK: {
      if (block_rect != 1) return -2;
      for (const PrimitiveRecord& edge : document::BlockFrameEdges(*doc_, r, n)) {
        const PrimitiveRecord placed = WithLayerGroup(edge, layer_group);
        if (!keep(ConvertRecord(&placed, 1, nullptr))) return -1;
      }
      return last;
    }
    case geometry::OBJ_PACKAGE: {
      // With block_rect 1 blocks are drawn as their frames, and packages whose packageid is 1 are
      // left out.
      if (block_rect == 1 && geometry::Get(r, fields::package::packageid) == 1) return -2;
      // Members carry the package's layer and group, handed down without
      // writing them into the drawing.
      const PrimitiveRecord* outer = layer_group != nullptr ? layer_group : r;
      // With nested packages the outermost one wins, because a layer_group already handed down is
      // passed on as it is.
      for (int i = 1; i < n; i += geometry::RecordStep(r[i]))
        if (!keep(ConvertRecord(r + i, n - i, outer))) return -1;
      return last;
    }
    default: return -2;
  }
}

int C2DProjection::Convert() {
  if (doc_ == nullptr) return 0;
  const double left = view_.m_WinXMin, right = view_.m_WinXMax, bottom = view_.m_WinYMin,
               top = view_.m_WinYMax;
  // The clip rectangle is set to the window, so converted lines end at the frame written next.
  view_.m_ClipXMin = left;
  view_.m_ClipXMax = right;
  view_.m_ClipYMin = bottom;
  view_.m_ClipYMax = top;
  const double frame[4][4] = {{left, bottom, right, bottom},
                              {right, bottom, right, top},
                              {right, top, left, top},
                              {left, top, left, bottom}};
  for (const auto& f : frame) {
    PrimitiveRecord line{};
    doc_->MakeLine(&line, f[0], f[1], f[2], f[3], 0, 0);
    // After Begin the frame takes records 0 to 3, ahead of anything from the drawing.
    records_.push_back(line);
  }
  const PrimitiveRecord* records = doc_->records();
  const int used = doc_->used_count();
  for (int i = 0; i < used;) {
    const PrimitiveRecord& r = records[i];
    if (r.type() == geometry::EMARK) break;
    const int step = std::min(geometry::RecordStep(r), used - i);
    // Only the head record is tested: a package on a visible layer is converted whole, whatever
    // layers its members name.
    const bool skip = r.type() == 0 || r.type() >= geometry::kFirstSystemType ||
                      doc_->IsLayerHidden(r.layer()) || r.creundo() < 0 || r.delundo() > 0 ||
                      (view_2d == 0 && IsTwoDimensional(r));
    if (!skip && ConvertRecord(&r, step) == -1) return 0;
    // Skipped records advance by their full step too, so their members are not taken for top-level
    // records.
    i += step;
  }
  return 1;
}

}  // namespace display3d
