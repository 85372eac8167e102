// Renderers of what stands for other drawings and for the 3D scene: the 3D
// line, the frame of a block insertion, symbols (their drawing or its box),
// overlaid drawings, the glyphs of cameras and lights, and the 3D form of
// plan primitives in a 3D projection.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/attribute_tables.h"
#include "document/block_frame.h"
#include "document/block_table.h"
#include "document/expanded_copy.h"
#include "document/form_3d.h"
#include "document/linked_files.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/intersections.h"
#include "geometry/linked_file_paths.h"
#include "geometry/matrix.h"
#include "geometry/record_walk.h"
#include "view/render/primitive_painter.h"

namespace view {

namespace f = geometry::fields;

namespace {

constexpr ColorValue kNoColor = 0xFFFFFFFFu;  // "LockColor" -1
constexpr int kRopXor = 7;
// Bounds the recursion of nested references even when no drawing repeats: with 16 drawings in
// progress a further one is skipped.
constexpr int kMaxReferenceDepth = 16;

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// A zeroed edge record with the reference's attribute word, colour, line
// type and width.
geometry::PrimitiveRecord EdgeRecord(const PrimitiveRecord* ref, std::uint8_t type) {
  // The record count and group stay zero here, so the caller sets them before drawing.
  geometry::PrimitiveRecord e{};
  e.set_type(type);
  for (int b : {2, 3, 4, 5, 6}) e.bytes[b] = ref->bytes[b];
  return e;
}

// The twelve edges of a box: the bottom face, the top face, then the four
// upright edges from the bottom.
void BoxEdges(const double box[6], double edges[12][6]) {
  // The corners run round the rectangle. A box from (0, 0, 0) to (2, 1, 5) gives (0, 0), (2, 0),
  // (2, 1), (0, 1).
  const double x[4] = {box[0], box[3], box[3], box[0]};
  const double y[4] = {box[1], box[1], box[4], box[4]};
  int k = 0;
  // The order matters to DrawSymbolBox: the first ends of edges 0 to 7 are the eight corners, and
  // it marks just those.
  for (double z : {box[2], box[5]})
    for (int i = 0; i < 4; ++i) {
      // The modulo closes the ring: corner 3 joins corner 0.
      const int j = (i + 1) % 4;
      const double e[6] = {x[i], y[i], z, x[j], y[j], z};
      std::copy(e, e + 6, edges[k++]);
    }
  for (int i = 0; i < 4; ++i) {
    const double e[6] = {x[i], y[i], box[2], x[i], y[i], box[5]};
    std::copy(e, e + 6, edges[k++]);
  }
}

// A copy of a referenced drawing's stored records whose every primitive
// lies wholly inside it, ended by an end marker.
std::vector<geometry::PrimitiveRecord> SafeCopy(const std::vector<geometry::PrimitiveRecord>& in) {
  std::vector<geometry::PrimitiveRecord> out(in);
  const int n = static_cast<int>(out.size());
  int i = 0;
  while (i < n && out[i].type() != geometry::EMARK) {
    const int step = geometry::RecordStep(out[i]);
    // A primitive that claims more records than remain ends the walk at its head. With n = 10, a
    // step of 5 at i = 8 gives 13, so the copy is cut at 8.
    if (i + step > n) break;
    i += step;
  }
  // When every primitive fits and no marker was met, i equals n and a slot is appended for the
  // marker; otherwise slot i becomes the marker and the rest is dropped. Empty input gives a
  // single marker, so back() is valid in both cases.
  if (i >= n) out.emplace_back();
  else out.resize(i + 1);
  out.back() = geometry::PrimitiveRecord{};
  out.back().set_type(geometry::EMARK);
  return out;
}

// Puts back, on leaving, the tables and pen table that a referenced
// drawing's own replaced for its members.
struct PenTableSwap {
  // Refers to the live table, while saved is a full copy taken before any row is cleared.
  ColorPenTable& table;
  ColorPenTable saved;
  explicit PenTableSwap(ColorPenTable& pens) : table(pens), saved(pens) {
    // The drawing colours of the referenced drawing are made on first use.
    for (int row = kPenRowFirstDrawing; row <= kPenRowLastDrawing; ++row) {
      table.pens[row] = {};
      table.brushes[row] = {};
    }
    ++table.generation;
  }
  ~PenTableSwap() {
    // The generation keeps rising across the restore: 5 on entry becomes 6 inside and 7
    // afterwards, not 5 again. Otherwise a holder of the old number could not tell that the table
    // had been changed in between.
    const std::uint64_t generation = table.generation;
    table = saved;
    table.generation = generation + 1;
  }
};

}  // namespace

// Each hook is filled only while it is empty, so a renderer set earlier stays and a second call
// changes nothing. The drawing lambdas capture this painter's address, so they must not be used
// after it is destroyed, and a copy of them still draws through this painter.
void PrimitivePainter::InstallReferenceRenderers() {
  if (!draw_overlay)
    draw_overlay = [this](Canvas& c, const PrimitiveRecord* r, int n, const DrawArgs& a) {
      DrawOverlay(c, r, n, a);
    };
  if (!draw_line3d)
    draw_line3d = [this](Canvas& c, const PrimitiveRecord* r, int n, const DrawArgs& a) {
      Draw3DLinePrimitive(c, r, n, a);
    };
  if (!draw_block_frame)
    draw_block_frame = [this](Canvas& c, const PrimitiveRecord* r, int n, const DrawArgs& a) {
      DrawBlockFrame(c, r, n, a);
    };
  // Either the setting or bit 0 of the record's byte 17 is enough to ask for the box on the
  // screen.
  if (!draw_symbol)
    draw_symbol = [this](Canvas& c, const PrimitiveRecord* r, int n, const DrawArgs& a) {
      // The box keeps redraws fast on the screen; paper always gets the
      // drawing itself.
      if (c.IsPrinter() || (s_->bSymbolRect == 0 && (r->bytes[17] & 1) == 0))
        DrawSymbol(c, r, n, a);
      else
        DrawSymbolBox(c, r, n, a);
    };
  if (!draw_camera)
    draw_camera = [this](Canvas& c, const PrimitiveRecord* r, int n, const DrawArgs& a) {
      DrawCamera(c, r, n, a);
    };
  if (!draw_light)
    draw_light = [this](Canvas& c, const PrimitiveRecord* r, int n, const DrawArgs& a) {
      DrawLight(c, r, n, a);
    };
  // Plan primitives show in a 3D projection as their 3D form: a line with a
  // thickness as its wall face, a circle as its outline or its sides.
  if (!convert_to_3d)
    convert_to_3d = [](const PrimitiveRecord* r, int n, geometry::RecordBuffer* out) {
      *out = document::ConvertTo3D(r, n, 0);
      return !out->empty();
    };
}

// ---------------------------------------------------------------------------
// 3D lines.

PrimitivePainter::Stroke PrimitivePainter::ResolveLine3DStroke(Canvas& c, const PrimitiveRecord* r,
                                                               const DrawArgs& a) {
  // On the screen a projected line never takes its true width: widths are
  // paper lengths and mean nothing in a projection.
  if (t_->m_nProjection == kPlan2D || c.IsPrinter()) return ResolveStroke(c, r, a, false);
  // When the arguments do not take the record's attributes, only line type source 4 needs a
  // change. It becomes source 3 with argument 0, in a copy because the arguments are const. A
  // width source of 4 is changed in the same way, while a width source of 1, for example, passes
  // through as it is.
  if (!RecordAttributes(a)) {
    if (a.ltype_source != 4) return ResolveStroke(c, r, a, false);
    DrawArgs plain = a;
    plain.ltype_source = 3;
    plain.ltype_arg = 0;
    if (plain.width_source == 4) {
      plain.width_source = 3;
      plain.width_arg = 0;
    }
    return ResolveStroke(c, r, plain, false);
  }
  if (s_->bDrawPrintLineType == 1 && s_->bDrawPrintLineWidth == 0) {
    // The member is changed only round this one call and put back, so later primitives find the
    // earlier value.
    const int saved = device_line_work;
    device_line_work = 1;
    Stroke s = ResolveStroke(c, r, a, false);
    device_line_work = saved;
    return s;
  }
  Stroke s;
  // A filtered primitive returns the default stroke before any pen is saved or selected.
  if (PrintFiltered(c, r)) return s;
  s.path = Path::kPlainPen;
  // Source 1 reads the record's own line type; the others use the low byte of the argument, which
  // keeps the index within 0 to 255.
  int style = a.ltype_source == 1 ? tables_.ltype_style[r->ltype()]
                                  : tables_.ltype_style[a.ltype_arg & 0xFF];
  // Styles outside 0 to 4 fall back to 0, so a table entry of 7 draws as style 0.
  if (style < 0 || style > 4) style = 0;
  // The current pen has to be saved before SelectTablePen replaces it. While everything is being
  // painted in one run the pen is not kept for each primitive; DrawReferencedDrawing sets that
  // flag for overlays and restores the pen itself at the end.
  if (!painting_all_) {
    s.restore = c.pen();
    s.restore_pen = true;
  }
  SelectTablePen(c, ResolveIndex(a.mode, r->color(), a.color_arg), style);
  return s;
}

int PrimitivePainter::Draw3DLinePrimitive(Canvas& c, const PrimitiveRecord* r, int available,
                                          const DrawArgs& a) {
  if (r == nullptr || available < 1) return 0;
  double x1 = Get(r, f::line3d::x1), y1 = Get(r, f::line3d::y1), z1 = Get(r, f::line3d::z1);
  double x2 = Get(r, f::line3d::x2), y2 = Get(r, f::line3d::y2), z2 = Get(r, f::line3d::z2);
  // Tested before the transforms, because the coordinates end as integer pixels and a NaN or
  // infinity has no such value.
  if (!Finite({x1, y1, z1, x2, y2, z2})) return 0;
  // On success x and y are replaced by the ends in the view, and the depths are not needed after
  // this. A line with no visible part leaves here before a stroke is resolved, so there is no pen
  // to put back.
  if (!ToVisibleViewSegment(&x1, &y1, z1, &x2, &y2, z2)) return 0;
  const ViewTransform& t = *t_;
  const Stroke s = ResolveLine3DStroke(c, r, a);
  if (s.path == Path::kSkip) return 0;
  // Two of the stroke paths are drawn by the pattern code; any other that is not skipped is one
  // move and one line with the selected pen.
  if (s.path == Path::kTrueWidth || s.path == Path::kThinPattern) {
    DrawPatternSegment(c, x1, y1, x2, y2, StrokePattern(r, a));
  } else {
    int px1, py1, px2, py2;
    t.WorldToScreen(x1, y1, &px1, &py1, 0);
    t.WorldToScreen(x2, y2, &px2, &py2, 0);
    c.MoveTo(px1, py1);
    c.LineTo(px2, py2);
  }
  // Must follow every stroke that was resolved and not skipped, since the stroke may carry the pen
  // to restore.
  FinishStroke(c, s);
  return 0;
}

// ---------------------------------------------------------------------------
// Corner marks.

BrushDescription PrimitivePainter::CornerMarkBrush(int mode, int color, std::uint32_t color_arg) {
  // An RGB colour has no table row, so it bypasses the table.
  if (mode == kModeRgb) return {true, color_arg};
  int row;
  switch (mode) {
    case kModeColorIndex: row = static_cast<int>(color_arg & 0xFF); break;
    case kModeErase: row = kPenRowBack; break;
    case kModeSelected: row = kPenRowHighlight; break;
    case kModeCursor: row = kPenRowCursor; break;
    // Without a lock colour the mark keeps the record's own colour index; overlay mode does the
    // same when its colour is negative.
    case kModeLocked: row = s_->LockColor == kNoColor ? color : kPenRowLock; break;
    case kModeOverlay: row = tables_.overlay_color < 0 ? color : kPenRowOverlay; break;
    case kModeSystem9: row = kPenRowCursorXor; break;
    default: row = color; break;
  }
  ColorPenTable& table = *pens_;
  // Brushes are made on demand. PenTableSwap clears the drawing colour rows, so inside a
  // referenced drawing the first mark of a colour builds its brush from that drawing's colours.
  if (!table.brushes[row].exists)
    SetTableBrush(table, *s_, tables_.colors.data(), 256, row, false, container_draw != 0,
                  tables_.color_mode);
  return table.brushes[row];
}

// ---------------------------------------------------------------------------
// Block frames.

int PrimitivePainter::DrawBlockFrame(Canvas& c, const PrimitiveRecord* r, int available,
                                     const DrawArgs& a) {
  if (r == nullptr || document == nullptr) return 0;
  const std::vector<geometry::PrimitiveRecord> edges =
      document::BlockFrameEdges(*document, r, available);
  if (edges.empty()) return 0;
  // The first edge decides for all of them which fields are read below, so the edges must be of
  // one type.
  const bool box3d = edges[0].type() == geometry::OBJ_3DLINE;
  for (const auto& e : edges) DrawPrimitive(c, &e, 1, a);
  // The edges are drawn in every case; the corner marks are left out on paper and in XOR drawing.
  if (c.IsPrinter() || c.rop() == kRopXor) return 0;
  const BrushDescription brush = CornerMarkBrush(a.mode, r->color(), a.color_arg);
  // Only first ends are marked, so an edge's second end gets a mark just when another edge starts
  // there.
  for (const auto& e : edges) {
    if (box3d)
      DrawVertexMark(c, Get(&e, f::line3d::x1), Get(&e, f::line3d::y1), Get(&e, f::line3d::z1),
                     brush, 1);
    else
      DrawVertexMark(c, Get(&e, f::line::x1), Get(&e, f::line::y1), 0, brush, 1);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Symbols and overlays.

namespace {

// The cached drawing a reference names: its file as the host drawing finds
// it (by the relative path, the absolute path or beside the drawing), else
// the stored path as it stands.
document::LinkedFileCacheEntry* FetchReferenced(document::LinkedFileCaches* caches,
                                                const document::COrvaneDoc* host,
                                                const PrimitiveRecord* r, int available,
                                                bool symbol) {
  // The path needs at least three records; a shorter run counts as no reference.
  if (caches == nullptr || available < 3) return nullptr;
  std::string absolute, relative, found;
  if (!geometry::MakeLinkedFilePaths(r, available, &absolute, &relative)) return nullptr;
  // Without a host drawing there is no search, found stays empty and the stored paths are used.
  document::DocumentReferences* refs = host ? document::DocumentReferences::For(*host) : nullptr;
  if (refs != nullptr)
    if (!(symbol ? refs->FindSymbolFile(nullptr, absolute, relative, &found)
                 : refs->FindOverlayFile(nullptr, absolute, relative, &found)))
      found.clear();
  // The first path that is not empty wins: the found file, then the absolute path, then the
  // relative one.
  const std::string& path = !found.empty() ? found : !absolute.empty() ? absolute : relative;
  if (path.empty()) return nullptr;
  document::LinkedFileCacheEntry* entry =
      symbol ? caches->LoadSymbol(path) : caches->LoadOverlay(path);
  // Callers use the entry's document without a further test, so an entry lacking a document or
  // records is refused here.
  if (entry == nullptr || entry->document == nullptr || entry->saved_records.empty())
    return nullptr;
  return entry;
}

}  // namespace

// Loads the drawing, places a copy of its records by the reference and draws the members under
// that drawing's own tables. The colour tables, light table, painting flag and list of references
// in progress are restored by hand at the end, so no return may be added after the drawing has
// entered that list. Nested references come back here through DrawPrimitive.
void PrimitivePainter::DrawReferencedDrawing(Canvas& c, const PrimitiveRecord* r, int available,
                                             const DrawArgs& a, bool symbol) {
  document::LinkedFileCacheEntry* entry =
      FetchReferenced(linked_files, document, r, available, symbol);
  if (entry == nullptr) return;
  // The document's address identifies the drawing in the list of references in progress.
  const document::COrvaneDoc& drawing = *entry->document;
  // A drawing that refers to itself, directly or through others, is drawn
  // once: the inner reference is skipped.
  if (std::find(references_in_progress_.begin(), references_in_progress_.end(), &drawing) !=
          references_in_progress_.end() ||
      references_in_progress_.size() >= kMaxReferenceDepth)
    return;
  // The members are placed as copies; the cached drawing is never written.
  std::vector<geometry::PrimitiveRecord> records = SafeCopy(entry->saved_records);
  // The count includes the end marker that SafeCopy guarantees.
  const int count = static_cast<int>(records.size());
  document::PlaceReferenceRecords(count, records.data(), r);

  // Which of the referenced drawing's layers are drawn.
  const int layer_mode = r->bytes[18];
  const document::AttributeEntry* layers = drawing.layer_table();
  // A missing layer table or a layer number outside it counts as not hidden.
  auto hidden = [&](int layer) {
    return layers != nullptr && layer >= 0 && layer < document::kAttributeTableSize &&
           (layers[layer].bytes[document::layer_entry::kFlags] & document::layer_entry::kHidden);
  };
  // The mode is numbered differently for the two kinds: 1 applies the drawing's own hidden flags
  // to a symbol, 0 does so for an overlay. Mode 2 asks the reference record about each layer, and
  // the remaining values draw all layers. So mode 0 shows a symbol's hidden layers but not an
  // overlay's.
  const bool own_hidden_rule = symbol ? layer_mode == 1 : layer_mode == 0;
  auto layer_drawn = [&](int layer) {
    if (own_hidden_rule) return !hidden(layer);
    if (layer_mode == 2) return geometry::IsOverlayLayerShown(r, available, layer) != 0;
    return true;
  };

  // The referenced drawing's colours, line types and widths for its
  // members, with a pen table of their own; the host's come back after.
  references_in_progress_.push_back(&drawing);
  // As the document lends them: the drawing colours 0-252, line types
  // 0-32 and widths 0-16; the host's entries beyond stay.
  DrawingTables own = tables_;
  {
    const DrawingTables lent = DrawingTables::FromDocument(drawing);
    for (int i = 0; i <= kPenRowLastDrawing; ++i) {
      own.colors[i] = lent.colors[i];
      own.color_pen_width[i] = lent.color_pen_width[i];
    }
    for (int i = 0; i <= 32; ++i) {
      own.ltype_style[i] = lent.ltype_style[i];
      own.ltype_pattern[i] = lent.ltype_pattern[i];
    }
    for (int i = 0; i <= 16; ++i) {
      own.width_device[i] = lent.width_device[i];
      own.width_mm[i] = lent.width_mm[i];
    }
  }
  // After the swap own holds the host's tables until the second swap returns them, so it must not
  // be changed in between.
  std::swap(tables_, own);
  const document::RenderTables* host_lights = light_table;
  // Lights among the members look up their slots in this table, so they take their kind from the
  // referenced drawing and not from the host.
  light_table = &drawing.reference_expansion().tables;
  const bool was_painting_all = painting_all_;
  {
    PenTableSwap pens(*pens_);
    // The cache describes a pen of the host's table. Clearing it to -1 keeps an equal row number,
    // which may now mean another colour, from passing as already selected.
    cached_color_ = cached_style_ = -1;
    const PenDescription old_pen = c.pen();
    const BrushDescription old_brush = c.brush();
    // An overlay is painted as one run with a shared pen state; a symbol keeps whatever painting
    // state it was called in.
    if (!symbol) {
      SelectTablePen(c, 0, 1);
      c.SetBrush({});
      painting_all_ = true;
      cached_color_ = cached_style_ = -1;
    }
    // Passes the records left from i onward, so a primitive of several records can reach its
    // followers.
    auto draw = [&](int i) { DrawPrimitive(c, &records[i], count - i, a); };
    // Other types are stepped over but not drawn.
    auto live = [&](int i) { return records[i].type() >= 1 && records[i].type() <= 63; };
    if (FillOn(c)) {
      // A first walk notes the layers in use, so the loop below walks the records again only for
      // those.
      bool used[256] = {};
      for (int i = 0; i < count && records[i].type() != geometry::EMARK;
           i += geometry::RecordStep(records[i]))
        if (live(i)) used[records[i].layer() & 0xFF] = true;
      // With fills on, what is drawn later covers what is beneath, so the layers go from high to
      // low. If layers 3 and 0 are used, 3 is painted first and 0 ends on top. Within a layer the
      // stored order holds.
      for (int layer = 255; layer >= 0; --layer) {
        if (!used[layer] || !layer_drawn(layer)) continue;
        for (int i = 0; i < count && records[i].type() != geometry::EMARK;
             i += geometry::RecordStep(records[i]))
          if (live(i) && records[i].layer() == layer) draw(i);
      }
    } else {
      // Without fills one walk in stored order is enough, with no grouping by layer.
      for (int i = 0; i < count && records[i].type() != geometry::EMARK;
           i += geometry::RecordStep(records[i]))
        if (live(i) && layer_drawn(records[i].layer())) draw(i);
    }
    // Only the overlay branch replaced the brush above, but the pen is put back for both kinds.
    if (!symbol) {
      c.SetBrush(old_brush);
    }
    c.SetPen(old_pen);
  }
  painting_all_ = was_painting_all;
  // The host's pen table came back when the block closed, so the cache is stale a second time.
  cached_color_ = cached_style_ = -1;
  light_table = host_lights;
  std::swap(tables_, own);
  references_in_progress_.pop_back();
}

int PrimitivePainter::DrawSymbol(Canvas& c, const PrimitiveRecord* r, int available,
                                 const DrawArgs& a) {
  if (r == nullptr) return 0;
  DrawReferencedDrawing(c, r, available, a, true);
  return 0;
}

int PrimitivePainter::DrawOverlay(Canvas& c, const PrimitiveRecord* r, int available,
                                  const DrawArgs& a) {
  if (r == nullptr) return 0;
  DrawReferencedDrawing(c, r, available, a, false);
  return 0;
}

// The box is made from the referenced document's extents, so the file is still loaded on this
// route; what is spared is drawing its members.
int PrimitivePainter::DrawSymbolBox(Canvas& c, const PrimitiveRecord* r, int available,
                                    const DrawArgs& a) {
  if (r == nullptr) return 0;
  document::LinkedFileCacheEntry* entry =
      FetchReferenced(linked_files, document, r, available, true);
  if (entry == nullptr) return 0;
  const double* ext = entry->document->extents();
  const double box[6] = {ext[0], ext[1], ext[2], ext[3], ext[4], ext[5]};
  if (!Finite({box[0], box[1], box[2], box[3], box[4], box[5]})) return 0;
  double e[12][6];
  BoxEdges(box, e);
  std::vector<geometry::PrimitiveRecord> edges;
  for (const auto& p : e) {
    geometry::PrimitiveRecord line = EdgeRecord(r, geometry::OBJ_3DLINE);
    line.set_nrec(1);
    // With the reference's group as well as its attributes, the edges draw as parts of the
    // reference.
    line.set_group(r->group());
    Set(&line, f::line3d::x1, p[0]); Set(&line, f::line3d::y1, p[1]);
    Set(&line, f::line3d::z1, p[2]); Set(&line, f::line3d::x2, p[3]);
    Set(&line, f::line3d::y2, p[4]); Set(&line, f::line3d::z2, p[5]);
    edges.push_back(line);
  }
  // The edges are built in the drawing's own coordinates and placed by the same call as the
  // members in DrawReferencedDrawing, so box and drawing land in the same place.
  document::PlaceReferenceRecords(static_cast<int>(edges.size()), edges.data(), r);
  for (const auto& line : edges) DrawPrimitive(c, &line, 1, a);
  if (c.IsPrinter() || c.rop() == kRopXor) return 0;
  const BrushDescription brush = CornerMarkBrush(a.mode, r->color(), a.color_arg);
  // The bottom face's first ends, then the top face's: the eight corners.
  for (int i = 0; i < 8; ++i)
    DrawVertexMark(c, Get(&edges[i], f::line3d::x1), Get(&edges[i], f::line3d::y1),
                   Get(&edges[i], f::line3d::z1), brush, 1);
  return 0;
}

// ---------------------------------------------------------------------------
// Cameras and lights.

namespace {

// When line is false only the dot is drawn and line_color is not read.
struct GlyphColors {
  bool line;
  ColorValue line_color, dot_color;
};

}  // namespace

// Draws a line between two points and a dot at the first. Coordinates pass through the drafting
// rotation, then the projection, then clipping, and only then become pixels. The line uses clipped
// copies, while the dot is tested on its own unclipped point.
static void DrawGlyph(PrimitivePainter& p, Canvas& c, double x0, double y0, double z0, double x1,
                      double y1, double z1, GlyphColors colors) {
  if (!Finite({x0, y0, z0, x1, y1, z1})) return;
  const ViewTransform& t = p.transform();
  if (t.DrafterRotates()) {
    t.RotateToView(x0, y0, &x0, &y0);
    t.RotateToView(x1, y1, &x1, &y1);
  }
  double ex = x0, ey = y0, ez = z0;  // the eye or position, unclipped
  double tx = x1, ty = y1, tz = z1;
  if (t.m_nProjection != kPlan2D) {
    t.ProjectToView(x0, y0, z0, &ex, &ey, &ez);
    t.ProjectToView(x1, y1, z1, &tx, &ty, &tz);
  }
  // Clipping moves these copies to the border. If the first point is at x = -5 and the view starts
  // at 0, the line begins at 0, but the dot is judged at -5 and is left out instead of sliding to
  // the edge.
  double ax = ex, ay = ey, az = ez, bx = tx, by = ty, bz = tz;
  if (t.m_nProjection == kPerspective && !t.ClipPerspectiveSegment(&ax, &ay, &az, &bx, &by, &bz))
    return;
  // A segment with no visible part ends the glyph, dot included, before the canvas pen or brush is
  // touched.
  if (!t.ClipSegment(&ax, &ay, &bx, &by)) return;
  const PenDescription old_pen = c.pen();
  const BrushDescription old_brush = c.brush();
  if (colors.line) {
    int px1, py1, px2, py2;
    t.WorldToScreen(ax, ay, &px1, &py1, 0);
    t.WorldToScreen(bx, by, &px2, &py2, 0);
    c.SetPen({true, 0, 0, colors.line_color});
    c.MoveTo(px1, py1);
    c.LineTo(px2, py2);
  }
  bool dot = true;
  if (t.m_nProjection == kPerspective) {
    // The depth test comes before the divide, so a point nearer than kNearDepth is never divided.
    if (t.PerspectiveOutCode(ex, ey, ez) != 0 || ez < kNearDepth) dot = false;
    else t.PerspectiveDivide(&ex, &ey, &ez);
  } else if (geometry::CalcOutcode(ex, ey, t.m_ClipXMin, t.m_ClipXMax, t.m_ClipYMin,
                                   t.m_ClipYMax) != 0) {
    dot = false;
  }
  if (dot) {
    int px, py;
    t.WorldToScreen(ex, ey, &px, &py, 0);
    // The null pen leaves the dot without an outline.
    c.SetPen({true, kPenNull, 0, 0});
    c.SetBrush({true, colors.dot_color});
    // The size is fixed in pixels and does not follow the zoom: for px = 100 the box runs from 96
    // to 105.
    c.Ellipse(px - 4, py - 4, px + 5, py + 5);
  }
  c.SetPen(old_pen);
  c.SetBrush(old_brush);
}

namespace {

// The colour every part of a glyph takes in a draw mode, or none when the
// glyph keeps its own colours.
bool ModeColor(const PaintSettings& s, const ColorPenTable& pens, const DrawingTables& tables,
               int mode, ColorValue* out) {
  // On false the output is left unset, so callers read it only after true. Locked and overlay
  // modes answer false when they have no colour of their own.
  switch (mode) {
    case kModeErase: *out = s.BackColor; return true;
    case kModeSelected: *out = s.HighlightColor; return true;
    case kModeCursor: *out = s.CursorColor; return true;
    case kModeSystem9: *out = pens.pens[kPenRowCursorXor][0].color; return true;
    case kModeLocked:
      if (s.LockColor == kNoColor) return false;
      *out = s.LockColor;
      return true;
    case kModeOverlay:
      if (tables.overlay_color < 0) return false;
      *out = static_cast<ColorValue>(tables.overlay_color);
      return true;
    // The RGB and colour index modes end here too, so a glyph does not take the colour given in
    // the arguments.
    default: return false;
  }
}

}  // namespace

int PrimitivePainter::DrawCamera(Canvas& c, const PrimitiveRecord* r, int available,
                                 const DrawArgs& a) {
  if (r == nullptr || available < 2 || c.IsPrinter()) return 0;
  GlyphColors colors{true, Rgb(255, 0, 0), Rgb(0, 0, 255)};
  ColorValue mode_color;
  // A mode colour replaces both colours, so the whole glyph shows the state.
  if (ModeColor(*s_, *pens_, tables_, a.mode, &mode_color))
    colors.line_color = colors.dot_color = mode_color;
  DrawGlyph(*this, c, Get(r, f::camera::ex), Get(r, f::camera::ey), Get(r, f::camera::ez),
            Get(r, f::camera::tx), Get(r, f::camera::ty), Get(r, f::camera::tz), colors);
  return 0;
}

int PrimitivePainter::DrawLight(Canvas& c, const PrimitiveRecord* r, int available,
                                const DrawArgs& a) {
  if (r == nullptr || available < 2 || c.IsPrinter()) return 0;
  // A slot beyond the table (a damaged record) reads as a light not used.
  const int slot = Get(r, f::light::refno);
  // With no light table the kind is 0, which keeps the blue line and grey dot set below.
  const std::uint32_t type = light_table != nullptr ? light_table->LightKind(slot) : 0;
  GlyphColors colors{true, Rgb(0, 0, 255), Rgb(128, 128, 128)};
  // The lowest set bit wins: a type of 3 gives a red dot with the blue line, not the green dot.
  // Bit 2 alone among them removes the line.
  if (type & 1) colors.dot_color = Rgb(255, 0, 0);
  else if (type & 2) colors = {false, 0, Rgb(0, 255, 0)};
  else if (type & 4) colors.dot_color = Rgb(255, 255, 0);
  ColorValue mode_color;
  // Applied after the kind has chosen its colours, so the mode overrides them but does not bring
  // back a line that was dropped.
  if (ModeColor(*s_, *pens_, tables_, a.mode, &mode_color))
    colors.line_color = colors.dot_color = mode_color;
  const double x0 = Get(r, f::light::x0), y0 = Get(r, f::light::y0), z0 = Get(r, f::light::z0);
  // The position is passed as both ends, so the visibility test in DrawGlyph depends on that point
  // alone and the record's second point is not read.
  if (!colors.line) {
    DrawGlyph(*this, c, x0, y0, z0, x0, y0, z0, colors);
    return 0;
  }
  DrawGlyph(*this, c, x0, y0, z0, Get(r, f::light::x1), Get(r, f::light::y1),
            Get(r, f::light::z1), colors);
  return 0;
}

}  // namespace view
