#include "view/paint_pass.h"

#include <algorithm>

#include "app/orvane_app.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace view {

namespace {

constexpr int kRopMerge = 15, kRopXor = 7;

std::uint8_t LayerFlags(const document::COrvaneDoc& doc, int layer) {
  const document::AttributeEntry* table = doc.layer_table();
  if (table == nullptr || layer < 0 || layer >= document::kAttributeTableSize) return 0;
  return table[layer].bytes[document::layer_entry::kFlags];
}
bool Hidden(const document::COrvaneDoc& doc, int layer) {
  return LayerFlags(doc, layer) & document::layer_entry::kHidden;
}
bool Locked(const document::COrvaneDoc& doc, int layer) {
  return LayerFlags(doc, layer) & document::layer_entry::kLocked;
}

// A primitive whose record count runs past what can be read is damaged:
// it is left out rather than drawn from part of its records.
bool Complete(const geometry::PrimitiveRecord& r, int count) {
  return r.type() >= geometry::kFirstSystemType || r.nrec() <= count;
}

bool HasFill(const geometry::PrimitiveRecord* r, int count) {
  switch (r->type()) {
    case geometry::OBJ_CIRCLE: case geometry::OBJ_ELLIPSE:
      return count >= 2 && r[1].bytes[48] != 0;
    case geometry::OBJ_POLYLINE: case geometry::OBJ_3DPOLY:
      return r->bytes[18] != 0;
    default: return false;
  }
}

}  // namespace

int CountFilledPrimitives(const document::COrvaneDoc& doc) {
  int n = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (HasFill(doc.records() + p.index, p.count)) ++n;
  return n;
}

PaintPass::PaintPass(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
                     int start)
    : painter_(painter), doc_(doc), canvas_(canvas), s_(painter.settings()), start_(start) {
  index_ = std::max(start, 0);
}

PaintPass::~PaintPass() {
  if (started_ && state_ == State::kRunning) {
    state_ = State::kStopped;
    Finish();
  }
}

bool PaintPass::Poll(CancelSource* cancel, int records) {
  counter_ += records;
  if (counter_ <= s_.nESCCheck) return false;
  counter_ = 0;
  return cancel != nullptr && cancel->StopRequested();
}

bool PaintPass::DrawOne(int index, int count) {
  const geometry::PrimitiveRecord& r = doc_.records()[index];
  if (!geometry::IsLive(r) || !Complete(r, count)) return false;
  const bool printer = canvas_.IsPrinter();
  if (!printer && s_.HighLight && (r.flag() & geometry::kFlagSelected)) return false;
  const KindFlags& k = painter_.kinds;
  const bool solid = IsSolidPrimitive(&r), flat = IsFlatPrimitive(&r);
  if (solid && !(k.view3d || (layer_order_ && s_.Mode3D == 1))) return false;
  if (flat && !k.view2d) return false;
  int mode = kModeNormal;
  if (!printer) {
    if (Locked(doc_, r.layer()) || (flat && k.edit2d == 0) || (solid && k.edit3d == 0))
      mode = kModeLocked;
  }
  painter_.DrawPrimitive(canvas_, &r, count, PlainArgs(mode));
  return true;
}

PaintPass::State PaintPass::Run(CancelSource* cancel, int budget) {
  if (state_ != State::kRunning) return state_;
  const bool printer = canvas_.IsPrinter();
  const ViewTransform& t = painter_.transform();
  if (!started_) {
    started_ = true;
    saved_pen_ = canvas_.pen();
    saved_brush_ = canvas_.brush();
    saved_rop_ = canvas_.rop();
    canvas_.SetPen({true, 0, 0, 0});
    canvas_.SetBrush({});
    painter_.BeginPass();
    if (draw_under) draw_under(canvas_);
    if (t.m_nProjection != kPlan2D) {
      const Display3DHooks& d = display3d;
      const std::function<bool(Canvas&, CancelSource*)>* renderer =
          d.zbuffer ? &d.render_zbuffer : d.hidden_line ? &d.render_hidden_line
                                        : d.opengl ? &d.render_opengl : nullptr;
      if (renderer) {
        if (*renderer) (*renderer)(canvas_, cancel);
        state_ = State::kDone;
        if (draw_over) draw_over(canvas_);
        painter_.EndPass(canvas_);
        canvas_.SetPen(saved_pen_);
        canvas_.SetBrush(saved_brush_);
        return state_;
      }
    }
    if (s_.bDrawOR && !painter_.container_draw && !printer) canvas_.SetRop(kRopMerge);
    saved_fill_ = painter_.pass_fill_poly;
    saved_fill_pr_ = painter_.pass_fill_poly_pr;
    if (t.m_nProjection != kPlan2D) {
      painter_.pass_fill_poly = painter_.pass_fill_poly_pr = 0;
    } else {
      const int target_fill = printer ? s_.bFillPolyPr : s_.bFillPoly;
      if (target_fill && s_.bDrawLayerOrder == 0 && CountFilledPrimitives(doc_) == 0)
        painter_.pass_fill_poly = painter_.pass_fill_poly_pr = 0;
    }
    layer_order_ = painter_.FillOn(canvas_);
    if (layer_order_) {
      for (geometry::PrimitiveSpan p :
           geometry::WalkLivePrimitives(doc_.records(), doc_.used_count())) {
        const int layer = doc_.records()[p.index].layer();
        if (layer < 256) in_use_[layer] = true;
      }
      layer_ = 255;
    }
  }

  const geometry::PrimitiveRecord* records = doc_.records();
  const int used = doc_.used_count();
  int drawn = 0;
  bool stop = false;
  const bool skip_locked = printer && skip_locked_on_printer;
  auto walk_from = [&](int layer) {
    // Returns true when the walk reached its end.
    while (index_ < used && records != nullptr) {
      const geometry::PrimitiveRecord& r = records[index_];
      if (r.type() == geometry::EMARK) break;
      const int count = std::min(geometry::RecordStep(r), used - index_);
      const int at = index_;
      index_ += geometry::RecordStep(r);
      const int own_layer = r.layer();
      if (layer >= 0 ? own_layer != layer : (own_layer < 256 && Hidden(doc_, own_layer)))
        continue;
      if (layer < 0 && skip_locked && own_layer < 256 && Locked(doc_, own_layer)) continue;
      if (DrawOne(at, count)) {
        drawn += count;
        if (Poll(cancel, count)) {
          stop = true;
          return false;
        }
        if (budget > 0 && drawn >= budget) return false;
      }
    }
    return true;
  };
  if (layer_order_) {
    while (layer_ >= 0) {
      if (in_use_[layer_] && !Hidden(doc_, layer_) && !(skip_locked && Locked(doc_, layer_))) {
        if (!walk_from(layer_)) break;
      }
      --layer_;
      index_ = std::max(start_, 0);
    }
    if (!stop && layer_ < 0) state_ = State::kDone;
  } else if (walk_from(-1)) {
    state_ = State::kDone;
  }
  if (stop) state_ = State::kStopped;
  if (state_ == State::kRunning) return state_;

  if (state_ == State::kDone && !printer && s_.HighLight) {
    if (!RedrawSelected(painter_, doc_, canvas_, 0, cancel)) state_ = State::kStopped;
  }
  Finish();
  return state_;
}

void PaintPass::Finish() {
  painter_.pass_fill_poly = saved_fill_;
  painter_.pass_fill_poly_pr = saved_fill_pr_;
  canvas_.SetRop(saved_rop_);
  if (draw_over) draw_over(canvas_);
  painter_.EndPass(canvas_);
  canvas_.SetPen(saved_pen_);
  canvas_.SetBrush(saved_brush_);
}

bool RedrawSelected(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
                    int start, CancelSource* cancel) {
  if (doc.selected_count() == 0) return true;
  const int limit = painter.settings().nESCCheck;
  int counter = 0;
  for (geometry::PrimitiveSpan p :
       geometry::WalkPrimitives(doc.records(), doc.used_count(), start)) {
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    if (r.type() < 1 || r.type() >= geometry::kFirstSystemType) continue;
    counter += p.count;
    if (!Hidden(doc, r.layer()) && (r.flag() & geometry::kFlagSelected) && geometry::IsLive(r) &&
        Complete(r, p.count))
      painter.DrawSelected(canvas, &r, p.count, true);
    if (counter > limit) {
      counter = 0;
      if (cancel && cancel->StopRequested()) return false;
    }
  }
  return true;
}

void DrawOverlays(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas) {
  if (!painter.draw_overlay || doc.records() == nullptr) return;
  const AppSettings& s = painter.settings();
  const bool printer = canvas.IsPrinter();
  const int rop = canvas.rop();
  if (s.bDrawOR && !painter.container_draw && !printer) canvas.SetRop(kRopMerge);
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    if (r.type() != geometry::OBJ_OVERLAY || !Complete(r, p.count)) continue;
    const std::uint8_t flags = r.bytes[17];
    if ((flags & 1) || ((flags & 2) && printer)) continue;
    const int mode = !printer && (flags & 4) ? kModeOverlay : kModeNormal;
    painter.draw_overlay(canvas, &r, p.count, PlainArgs(mode));
  }
  canvas.SetRop(rop);
}

void DrawLayer(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
               int layer, bool show, int start) {
  const AppSettings& s = painter.settings();
  const PenDescription pen = canvas.pen();
  const BrushDescription brush = canvas.brush();
  canvas.SetPen({true, 0, 0, 0});
  canvas.SetBrush({});
  painter.BeginPass();
  const int rop = canvas.rop();
  if (show && s.bDrawOR && !painter.container_draw && !canvas.IsPrinter()) canvas.SetRop(kRopMerge);
  const bool locked = Locked(doc, layer);
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc.records(), doc.used_count(), start)) {
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    if (r.layer() != layer || !Complete(r, p.count)) continue;
    if (locked) {
      painter.DrawPrimitive(canvas, &r, p.count, PlainArgs(show ? kModeLocked : kModeErase));
    } else if (s.HighLight && (r.flag() & geometry::kFlagSelected)) {
      painter.DrawSelected(canvas, &r, p.count, show);
    } else {
      painter.DrawPrimitive(canvas, &r, p.count, PlainArgs(show ? kModeNormal : kModeErase));
    }
  }
  canvas.SetRop(rop);
  painter.EndPass(canvas);
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

void DrawSelection(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
                   bool as_selected, bool show, int start) {
  const AppSettings& s = painter.settings();
  const PenDescription pen = canvas.pen();
  const BrushDescription brush = canvas.brush();
  canvas.SetPen({true, 0, 0, 0});
  canvas.SetBrush({});
  painter.BeginPass();
  const int rop = canvas.rop();
  if (!as_selected && show && s.bDrawOR && !painter.container_draw && !canvas.IsPrinter())
    canvas.SetRop(kRopMerge);
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc.records(), doc.used_count(), start)) {
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    if (!(r.flag() & geometry::kFlagSelected) || Hidden(doc, r.layer()) || !Complete(r, p.count))
      continue;
    if (as_selected)
      painter.DrawSelected(canvas, &r, p.count, show);
    else
      painter.DrawPrimitive(canvas, &r, p.count, PlainArgs(show ? kModeNormal : kModeErase));
  }
  canvas.SetRop(rop);
  painter.EndPass(canvas);
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

void DrawXorSegment(Canvas& canvas, const ViewTransform& t, ColorValue back_color, double x1,
                    double y1, double x2, double y2, ColorValue color, int style, int rop) {
  if (!t.ClipSegment(&x1, &y1, &x2, &y2)) return;
  const ColorValue pen_color = rop == kRopXor ? XorPaletteColor(color, back_color) : color;
  const PenDescription pen = canvas.pen();
  const int old_rop = canvas.SetRop(rop);
  canvas.SetPen({true, style >= 0 && style <= 4 ? style : 0, 1, pen_color});
  int px1, py1, px2, py2;
  t.WorldToScreen(x1, y1, &px1, &py1, 0);
  t.WorldToScreen(x2, y2, &px2, &py2, 0);
  canvas.MoveTo(px1, py1);
  canvas.LineTo(px2, py2);
  canvas.SetPen(pen);
  canvas.SetRop(old_rop);
}

void DrawXorRect(Canvas& canvas, const ViewTransform& t, ColorValue back, double x1, double y1,
                 double x2, double y2, ColorValue color, int style, int rop) {
  DrawXorSegment(canvas, t, back, x1, y1, x2, y1, color, style, rop);
  DrawXorSegment(canvas, t, back, x2, y1, x2, y2, color, style, rop);
  DrawXorSegment(canvas, t, back, x2, y2, x1, y2, color, style, rop);
  DrawXorSegment(canvas, t, back, x1, y2, x1, y1, color, style, rop);
}

void DrawXorRectInDrafter(Canvas& canvas, const ViewTransform& t, ColorValue back, double x1,
                          double y1, double x2, double y2, ColorValue color, int style,
                          int rop) {
  if (!t.m_bDrafter || t.m_nDraftMode == 0) {
    DrawXorRect(canvas, t, back, x1, y1, x2, y2, color, style, rop);
    return;
  }
  double xs[4], ys[4];
  const double cx[4] = {x1, x2, x2, x1}, cy[4] = {y1, y1, y2, y2};
  for (int i = 0; i < 4; ++i) t.RotateToWorld(cx[i], cy[i], &xs[i], &ys[i]);
  for (int i = 0; i < 4; ++i)
    DrawXorSegment(canvas, t, back, xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4], color, style,
                   rop);
}

}  // namespace view
