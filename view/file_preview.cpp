/*
 * Reads a drawing file into a private document and paints it fitted inside a small frame. SetPath
 * does the slow work once: it opens the file, takes over the stored camera and computes the
 * extents. Each Paint then only derives a drawing order and a transform from that kept state. Both
 * PaintRecordPreview overloads end in the same painting routine, differing in whether the painter
 * also gets a document. A failed read leaves no drawing, and Paint then fills the background
 * alone.
 */
#include "view/file_preview.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "view/paint_pass.h"
#include "view/render/primitive_painter.h"

namespace view {

namespace {

bool Drawable(const geometry::PrimitiveRecord& r) {
  return r.type() != 0 && r.type() < geometry::kFirstSystemType;
}

}  // namespace

// The steps depend on each other: the client comes first because the window is fitted to its
// proportions, the camera must stand before the box is projected, and the projected box supplies
// both the window and the depth range.
ViewTransform FitViewToFile(const StoredFileView& stored, const Box3& extent,
                            const PixelRect& client) {
  ViewTransform t;
  t.SetScreenRect(client.left, client.top, client.right, client.bottom);
  t.m_bDrafter = 0;
  t.m_CameraExtra = {0, 0, 0};
  t.m_nDisplayFlags = 0;
  if (stored.projection != kPlan2D) {
    t.m_nProjection = stored.projection;
    t.m_FocalLength = stored.camera[0];
    t.m_EyeX = stored.camera[1];
    t.m_EyeY = stored.camera[2];
    t.m_EyeZ = stored.camera[3];
    t.m_TargetX = stored.camera[4];
    t.m_TargetY = stored.camera[5];
    t.m_TargetZ = stored.camera[6];
    // Looking from the eye at the target, without roll.
    t.SetupProjection(extent);
    // SetupProjection has run by now, so the matrix is built again for the cleared roll to take
    // effect.
    t.m_CameraExtra[2] = 0;
    t.BuildProjectionMatrix();
  }
  t.m_Proj3DScaleB = 1;
  double umax = 0, umin = 0, vmax = 0, vmin = 0;
  t.ProjectBoxExtent(extent[0], extent[3], extent[1], extent[4], extent[2], extent[5], &umax,
                     &umin, &vmax, &vmin, &t.m_DepthMax, &t.m_DepthMin);
  // Written as a negation so that equal, reversed and NaN depths all fall back to the range 0..1,
  // as for a flat drawing without any depth.
  if (!(t.m_DepthMax > t.m_DepthMin)) {
    t.m_DepthMin = 0;
    t.m_DepthMax = 1;
  }
  if (t.m_nProjection == kPerspective) {
    // A far depth of 5000 gives 10 / 5000 = 0.002. Depths up to 10 keep 1, which also avoids
    // dividing by zero or a negative depth.
    t.m_Proj3DScaleB = t.m_DepthMax > 10 ? 10 / t.m_DepthMax : 1;
    t.SetWorldWindow(-1, -1, 1, 1, 0);
  } else {
    // ProjectBoxExtent returns each maximum before its minimum, while SetWorldWindow takes both
    // minimums first.
    t.SetWorldWindow(umin, vmin, umax, vmax, 1);
  }
  return t;
}

// Returns indexes rather than copies, so the order is valid only for the records it was built from
// and must be rebuilt when they change.
std::vector<int> FilePreviewOrder(const document::COrvaneDoc& doc, bool fills_shown) {
  std::vector<int> order;
  const geometry::PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  if (records == nullptr) return order;
  // The drawing's own count, as the view's paint takes it: a fill inside a
  // package or a referenced drawing counts.
  if (fills_shown && doc.CountFilledPrimitives(0, 1) > 0) {
    // One walk per layer keeps record order within a layer, and layer 0 is painted last, on top.
    // Only the low 12 bits of the layer number are compared, so 0x1003 sorts as layer 3.
    for (int layer = 255; layer >= 0; --layer)
      for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, used))
        if (Drawable(records[p.index]) && (records[p.index].layer() & 0xFFF) == layer)
          order.push_back(p.index);
    return order;
  }
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, used))
    if (Drawable(records[p.index])) order.push_back(p.index);
  return order;
}

FilePreview::FilePreview() = default;
FilePreview::~FilePreview() = default;

const document::COrvaneDoc* FilePreview::drawing() const {
  return drawing_ ? drawing_->doc.get() : nullptr;
}

void FilePreview::SetPath(const std::filesystem::path& path) {
  if (path == path_) return;
  // The path is remembered and the old drawing dropped before anything can fail. A file that
  // cannot be read therefore shows nothing, and giving the same path again does not retry it.
  path_ = path;
  drawing_.reset();
  stored_ = StoredFileView{};
  std::error_code error;
  // The overload with an error code reports a failed lookup as false instead of throwing. Such
  // paths are not counted in reads_.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return;
  ++reads_;
  auto drawing = std::make_unique<fileio::OpenedDrawing>();
  // A preview never asks or reports: a file it cannot read shows nothing.
  platform::RecordingUserServices quiet;
  // The scope refers to the recorder, which is declared first so that it is destroyed last. Both
  // stay in force until the function returns, covering the header and extents steps too.
  platform::ScopedUserServices quiet_scope(&quiet);
  fileio::QuietOpen quiet_open;
  if (!fileio::OpenDrawing(path, drawing->doc.get(), drawing->state.get())) return;
  // The drawing stays in memory as long as the preview shows it, but the file's lock is given up
  // at once.
  drawing->state->lock.Release();
  fileio::MainViewValues view;
  fileio::ApplyFileHeader(drawing->doc.get(), drawing->state.get(), &view);
  stored_.projection = view.projection;
  for (int i = 0; i < 7; ++i) {
    // A NaN or infinite value leaves the default in place, for example 35 for the view angle.
    if (std::isfinite(view.view3d[i])) stored_.camera[static_cast<std::size_t>(i)] = view.view3d[i];
  }
  drawing->doc->CalcExtents(0);
  // Ownership moves only after the extents are computed, because Paint reads them without
  // calculating, and loaded() turns true here.
  drawing_ = std::move(drawing);
}

void FilePreview::Paint(PaintHost& host, Canvas& canvas, int width, int height) const {
  if (!drawing_) {
    canvas.FillRect({0, 0, width, height}, host.paint_settings().BackColor);
    return;
  }
  const document::COrvaneDoc& doc = *drawing_->doc;
  const double* e = doc.extents();
  // The order is worked out at each paint because the fill setting belongs to the host and may
  // differ from the last time.
  PaintRecordPreview(host, canvas, width, height, doc, doc.records(), doc.used_count(),
                     FilePreviewOrder(doc, host.paint_settings().bFillPoly != 0),
                     Box3{e[0], e[1], e[2], e[3], e[4], e[5]}, stored_);
}

namespace {

void PaintPreview(PaintHost& host, Canvas& canvas, int width, int height,
                  const DrawingTables& tables, const document::COrvaneDoc* doc,
                  const geometry::PrimitiveRecord* records, int count, const std::vector<int>& order,
                  const Box3& extent, const StoredFileView& stored) {
  const PixelRect client{0, 0, width, height};
  const PaintSettings& s = host.paint_settings();
  canvas.FillRect(client, s.BackColor);
  // With a side of 4 the inset of 2 pixels on both edges leaves nothing to draw in (2 to 2). Pen
  // and brush have not been touched yet, so returning here needs no restoring.
  if (width <= 4 || height <= 4) return;
  const PenDescription saved_pen = canvas.pen();
  const BrushDescription saved_brush = canvas.brush();
  if (records != nullptr) {
    const ViewTransform t = FitViewToFile(stored, extent, {2, 2, width - 2, height - 2});
    PrimitivePainter painter(host, t, tables);
    painter.document = doc;
    painter.BeginPass();
    for (int index : order) {
      // The order comes from the caller, so an index outside the records is skipped before it is
      // used as an offset.
      if (index < 0 || index >= count) continue;
      const geometry::PrimitiveRecord* r = records + index;
      const int available = count - index;
      // A primitive whose records run past the end is damaged: left out.
      if (r->nrec() > available) continue;
      painter.DrawPrimitive(canvas, r, available, PlainArgs(kModeNormal));
    }
    painter.EndPass(canvas);
  }
  // The sunken double frame.
  auto edge = [&](int x1, int y1, int x2, int y2, ColorValue color) {
    canvas.SetPen({true, 0, 0, color});
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  };
  // For a width of 100 the outer ring lies on columns 0 and 99 and the inner one on 1 and 98,
  // outside the picture's rectangle, which starts at 2.
  const int r = width - 1, b = height - 1;
  edge(0, b, 0, 0, Rgb(0, 0, 0));
  edge(0, 0, r, 0, Rgb(0, 0, 0));
  edge(r, 0, r, b, Rgb(255, 255, 255));
  edge(r, b, 0, b, Rgb(255, 255, 255));
  edge(1, b - 1, 1, 1, Rgb(128, 128, 128));
  edge(1, 1, r - 1, 1, Rgb(128, 128, 128));
  edge(r - 1, 1, r - 1, b - 1, Rgb(192, 192, 192));
  edge(r - 1, b - 1, 1, b - 1, Rgb(192, 192, 192));
  canvas.SetPen(saved_pen);
  canvas.SetBrush(saved_brush);
}

}  // namespace

void PaintRecordPreview(PaintHost& host, Canvas& canvas, int width, int height,
                        const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* records,
                        int count, const std::vector<int>& order, const Box3& extent,
                        const StoredFileView& stored) {
  PaintPreview(host, canvas, width, height, DrawingTables::FromDocument(doc), &doc, records, count,
               order, extent, stored);
}

void PaintRecordPreview(PaintHost& host, Canvas& canvas, int width, int height,
                        const DrawingTables& tables, const geometry::PrimitiveRecord* records,
                        int count, const std::vector<int>& order, const Box3& extent,
                        const StoredFileView& stored) {
  // The painter gets no document here, only the tables, so the original drawing need not exist any
  // more.
  PaintPreview(host, canvas, width, height, tables, nullptr, records, count, order, extent, stored);
}

}  // namespace view
