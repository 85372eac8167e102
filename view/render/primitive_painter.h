// Paints primitive records on a canvas through a view transform: the
// dispatcher by type code and projection, the draw modes, the stroke
// resolution with its pen cache, and the renderers of points, lines,
// circles and arcs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/primitive_record.h"
#include "view/canvas.h"
#include "view/paint_settings.h"
#include "view/render/kept_text_layouts.h"
#include "view/view_transform.h"

namespace text {
class FieldCodeSource;
class TextMeasurer;
struct TextLayoutContext;
struct TextSizes;
}

namespace geometry {
class RecordBuffer;
}
namespace document {
class COrvaneDoc;
class LinkedFileCaches;
struct AttributeEntry;
struct RenderTables;
}

namespace view {

using geometry::PrimitiveRecord;

// Draw modes: the colour rule of a call.
enum DrawMode : int {
  kModeNormal = 1,
  kModeColorIndex = 2,
  kModeErase = 3,
  kModeSelected = 4,
  kModeCursor = 5,
  kModeRgb = 6,
  kModeLocked = 7,
  kModeOverlay = 8,
  kModeSystem9 = 9,
};

// Arguments 3-8 of every renderer: where line type and width come from, the
// draw mode and the caller's values.
struct DrawArgs {
  int ltype_source = 1;  // 1 record, 2 index argument, 3 pen style, 4 dash pattern
  int width_source = 1;  // 1 record, 2 index argument, 3 pen width, 4 0.01 mm
  int mode = kModeNormal;
  int ltype_arg = 0;
  int width_arg = 0;
  std::uint32_t color_arg = 0;  // colour index (mode 2) or RGB (mode 6)
  // Line-type source 4: the caller's zero-ended dash lengths in 0.01 mm.
  const std::uint16_t* pattern = nullptr;
};

inline DrawArgs PlainArgs(int mode) {
  DrawArgs a;
  a.mode = mode;
  return a;
}

// The attribute word and group of an enclosing package, which its members
// are drawn with; the records themselves are never written.
struct AttributeOverride {
  std::uint16_t attr = 0;
  std::uint16_t group = 0;
};

// What the renderers read of a drawing.
struct DrawingTables {
  std::array<DrawingColor, 256> colors{};           // display and print RGB
  std::array<std::uint16_t, 256> color_pen_width{};  // 0.01 mm
  std::array<std::int16_t, 256> ltype_style{};       // GDI style 0-4
  std::array<std::uint16_t, 256> width_device{};     // device pen width
  double drawing_scale = 1.0;                        // paper length per world length
  int color_mode = 2;                                // 0 black, 1 grey, 2 colour
  int pen_width_by_color = 0;
  std::int64_t overlay_color = -1;                   // -1: none
  // Dash lengths of the line types in 0.01 mm on paper, ended by 0, and
  // the widths of the width table in 0.01 mm on paper.
  std::array<std::array<std::uint16_t, 15>, 256> ltype_pattern{};
  std::array<std::uint16_t, 256> width_mm{};
  double half_width_ratio = 0.5;  // single-byte text width per character width

  static DrawingTables FromDocument(const document::COrvaneDoc& doc);
  static DrawingTables Defaults();  // the tables of a new drawing
};

// 2D and 3D editability and visibility of the kinds of primitive.
struct KindFlags {
  int edit2d = 1, edit3d = 1, view2d = 1, view3d = 1;
  static KindFlags FromSettings(const PaintSettings& s);
};

// 1 for the flat kinds (plan primitives), else 0.
int IsFlatPrimitive(const PrimitiveRecord* record);
// 1 for the solid kinds (3D primitives), else 0.
int IsSolidPrimitive(const PrimitiveRecord* record);

// Cache-line aligned: the painters of the bands of one picture are written
// by different threads at once.
// How far the crosses of a text's cells spread on the screen (the texts
// too small for their glyphs).
enum class CrossSpread { kOnePixel, kOneRow, kOneColumn, kAnywhere };

class alignas(64) PrimitivePainter {
 public:
  // Paints with the host's settings as they stand at each call, and the
  // program's colour table.
  PrimitivePainter(PaintHost& host, const ViewTransform& transform, const DrawingTables& tables);
  // Paints with `settings` (kept by the caller) and `pens`.
  PrimitivePainter(const PaintSettings& settings, const ViewTransform& transform,
                   const DrawingTables& tables, ColorPenTable& pens = TheColorPenTable());

  // Hooks for the renderers other parts build; unset ones draw nothing.
  using RecordHook = std::function<void(Canvas&, const PrimitiveRecord*, int available,
                                        const DrawArgs&)>;
  RecordHook draw_text, draw_block_frame, draw_ellipse, draw_elliptic_arc, draw_polyline,
      draw_symbol, draw_image, draw_rect_item, draw_camera, draw_light, draw_line3d,
      draw_overlay;
  // Turns a plan primitive into a temporary 3D polyline for the 3D path;
  // returns false when it cannot.
  std::function<bool(const PrimitiveRecord*, int available, geometry::RecordBuffer*)>
      convert_to_3d;
  // The box of a primitive, for marks of blocks, symbols and packages.
  std::function<void(const PrimitiveRecord*, double box[6])> record_extents;

  const ViewTransform& transform() const { return *t_; }
  const PaintSettings& settings() const { return *s_; }
  // Paints from `settings` on (kept by the caller): a pass hands the copy
  // it took at its start.
  void set_settings(const PaintSettings& settings) { s_ = &settings; }
  // The colour table the pens and brushes come from.
  ColorPenTable& pens() const { return *pens_; }
  void set_transform(const ViewTransform& t) { t_ = &t; }
  DrawingTables& tables() { return tables_; }
  const DrawingTables& tables() const { return tables_; }
  KindFlags kinds;
  int container_draw = 0;   // drawing for an embedding container
  int device_line_work = 1; // 1 on the screen
  int hidden_line = 0;      // the hidden-line display draws everything itself
  // Fills on the screen and on the printer for the running pass; -1 takes
  // "bFillPoly" and "bFillPolyPr".
  int pass_fill_poly = -1, pass_fill_poly_pr = -1;
  bool FillOn(const Canvas& c) const;
  bool FillOn(bool printer) const;  // on a printer or not

  // --- Pen cache of a whole-drawing pass. `canvas` (may be null): the one
  // the pass paints on, asked once whether it is a printer.
  void BeginPass(const Canvas* canvas = nullptr);
  // Texts painted from `doc`'s records keep their layouts with the drawing
  // and take them up again on the next paint while the records stay as
  // they are (null: texts are laid out afresh). A pass sets it before its
  // bands start and clears it at its end.
  void KeepTextLayoutsOf(const document::COrvaneDoc* doc);
  void EndPass(Canvas& canvas);
  bool painting_all() const { return painting_all_; }

  // --- Dispatcher. `available` is how many records can be read from
  // `record` on; nothing beyond it is read. Records with coordinates that
  // are not numbers are skipped.
  int DrawPrimitive(Canvas& canvas, const PrimitiveRecord* record, int available,
                    const DrawArgs& args, const AttributeOverride* override = nullptr);
  // Own colour (draw) or background (erase); with "bDrawOR" merged.
  void DrawOrErase(Canvas& canvas, const PrimitiveRecord* record, int available, bool draw);
  void DrawSelected(Canvas& canvas, const PrimitiveRecord* record, int available, bool select);
  void DrawUndoRecord(Canvas& canvas, const PrimitiveRecord* record, int available);
  void DrawMarks(Canvas& canvas, const PrimitiveRecord* record, int available, bool show);
  void DrawMarkAt(Canvas& canvas, double x, double y, double z, bool show, int shape);

  // --- Renderers.
  int DrawPointPrimitive(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawLinePrimitive(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawCirclePrimitive(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawArcPrimitive(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  void FillCircle(Canvas& c, const PrimitiveRecord* r, int mode, std::uint32_t color_arg);
  void DrawPointMarker(Canvas& c, int x, int y, int kind);
  int TestCircleVisibility(double x, double y, double r) const;
  int TestArcVisibility(double x, double y, double r, double start, double end) const;
  int DrawCircleOutline(Canvas& c, double x, double y, double r);
  int DrawArcOutline(Canvas& c, double x, double y, double r, double start, double end);
  void DrawClippedArcPolyline(Canvas& c, double x, double y, double r, double start, double end);

  // --- Colours of the draw modes.
  // The RGB a primitive of colour index `color` gets in `mode`.
  ColorValue ResolveRgb(Canvas& c, int mode, int color, std::uint32_t color_arg) const;
  // The pen-table row, or -1 when the mode has none (6).
  int ResolveIndex(int mode, int color, std::uint32_t color_arg) const;
  // The fill colour of a circle or ellipse in `mode`.
  ColorValue ResolveFillRgb(Canvas& c, int mode, int fill_index, ColorValue fillrgb,
                            std::uint32_t color_arg) const;

  int pen_selections() const { return pen_selections_; }

  // --- Painting one drawing on several threads at once.
  // True while the ellipse, elliptic-arc, polyline and text hooks are this
  // painter's own renderers (no other part replaced them).
  bool OwnsShapeRenderers() const;
  // A painter of the same view, tables and pass state with its own
  // renderers and pen cache, for another thread, painting on `band` with
  // `settings` and `pens` (copies the caller keeps while the band paints);
  // the hooks other parts set are not carried over.
  std::unique_ptr<PrimitivePainter> MakeBandPainter(const PaintSettings& settings,
                                                    ColorPenTable& pens,
                                                    const Canvas& band) const;
  // Makes every pen and brush of the colour table that painting on `c`
  // could make on first use, so that painters on other threads only read
  // their copy of the table.
  void MakeTablePens(const Canvas& c);

  // A segment in world coordinates turned into the view's plane: drafter
  // rotation, projection, perspective and window clipping; false when
  // nothing of it shows.
  bool ToVisibleViewSegment(double* x1, double* y1, double z1, double* x2, double* y2,
                            double z2) const;

  // --- Dash patterns and true line widths (pattern_stroke.cpp). The
  // walkers take view-frame world coordinates and draw with the pen in
  // force; a missing or unusable pattern draws solid.
  void DrawPatternSegment(Canvas& c, double x1, double y1, double x2, double y2,
                          const std::uint16_t* pattern);
  void DrawPatternArc(Canvas& c, double x, double y, double r, double start, double end,
                      const std::uint16_t* pattern);
  void DrawPatternCircle(Canvas& c, double x, double y, double r, const std::uint16_t* pattern);
  void DrawPatternEllipticArc(Canvas& c, double cx, double cy, double xr, double yr,
                              double start, double end, double rotation,
                              const std::uint16_t* pattern);
  void DrawPatternEllipse(Canvas& c, double cx, double cy, double xr, double yr, double rotation,
                          const std::uint16_t* pattern);
  void DrawPatternPolyline(Canvas& c, const PrimitiveRecord* poly, int available,
                           const std::uint16_t* pattern);
  // The dash pattern of a stroke (record or argument line type), or null.
  const std::uint16_t* StrokePattern(const PrimitiveRecord* r, const DrawArgs& a) const;
  // The true width of a stroke in pixels.
  int TrueWidthPixels(const PrimitiveRecord* r, const DrawArgs& a) const;
  // A circle of world centre and radius in a pen of its own, for the
  // rubber bands of 3D commands; rop 7 combines the colour with BackColor.
  void DrawRubberCircle(Canvas& c, double x, double y, double r, ColorValue color, int style,
                        int rop);

  // --- Ellipses and elliptic arcs (ellipse_painter.cpp).
  int DrawEllipsePrimitive(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawEllipticArcPrimitive(Canvas& c, const PrimitiveRecord* r, int available,
                               const DrawArgs& a);
  void FillEllipse(Canvas& c, const PrimitiveRecord* r, int mode, std::uint32_t color_arg);
  int TestEllipseVisibility(double cx, double cy, double xr, double yr, double rotation) const;
  int TestEllipticArcVisibility(double cx, double cy, double xr, double yr, double start,
                                double end, double rotation) const;
  int DrawEllipseOutline(Canvas& c, double cx, double cy, double xr, double yr, double rotation);
  int DrawEllipticArcOutline(Canvas& c, double cx, double cy, double xr, double yr, double start,
                             double end, double rotation);
  void DrawClippedEllipsePolyline(Canvas& c, double cx, double cy, double xr, double yr,
                                  double start, double end, double rotation);
  // Fills a pixel polygon odd-even in a fill colour, opaque or blended by
  // the transparency tp (0-255).
  void FillPixelPolygon(Canvas& c, const std::vector<PixelPoint>& polygon, int mode,
                        int fill_index, ColorValue fillrgb, int tp, std::uint32_t color_arg);

  // --- Polylines (polyline_painter.cpp).
  int DrawPolylinePrimitive(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  void FillPolyline(Canvas& c, const PrimitiveRecord* r, int available, int mode,
                    std::uint32_t color_arg);
  // The pixels of a polyline's vertex marks, each member's start and end
  // in turn, as its members were drawn; `seen` false for an end that is not
  // a number. Not `known` once a member of another kind came, or more ends
  // than are kept.
  struct VertexPixels {
    static constexpr int kKept = 64;
    PixelPoint pixels[kKept];
    bool seen[kKept];
    int count = 0;
    bool known = false;
    void Add(bool start_seen, PixelPoint start, bool end_seen, PixelPoint end);
  };
  // Strokes from a pixel through each other in turn, in the canvas's pen,
  // as Canvas::Polyline takes them.
  struct PixelChain {
    static constexpr int kMost = 64;
    PixelPoint points[kMost];
    int links = 0;
  };
  // The members of the `n` records of a polyline that lies wholly inside
  // the window of a plan view not turned, in a pass: the lines each as
  // DrawLinePrimitive draws it, the others by their own painters. `pen_of`
  // (may be null): a record whose stroke alone set the canvas's pen, from
  // the pass's own pens. The members' ends' pixels into `vertices` (may be
  // null); `pixel` gives the pixel of a point of the view's plane. The
  // strokes are gathered in `chain`; with `keep_last` the last ones are
  // left there, in the pen the canvas holds, for the caller to draw next.
  template <typename Pixel>
  void DrawMembersInView(Canvas& c, const PrimitiveRecord* r, int n, const DrawArgs& a,
                         const PrimitiveRecord* pen_of, VertexPixels* vertices,
                         const Pixel& pixel, PixelChain* chain, bool keep_last);
  // The marks of a polyline's vertices, at `vertices` when they are known;
  // the strokes of `chain` (may be null), in the pen the canvas holds, are
  // drawn first.
  void DrawPolylineVertexMarks(Canvas& c, const PrimitiveRecord* r, int available, int mode,
                               std::uint32_t color_arg, const VertexPixels* vertices = nullptr,
                               const PixelChain* chain = nullptr);
  // A polyline of strokes in its own pen from the colour table, under its
  // vertex marks at `centres`: the strokes run from one centre to another,
  // and `chain` (may be null) holds them as one chain. The pen is chosen
  // only when the canvas cannot tell the marks cover the strokes. False,
  // with nothing drawn, when the polyline's stroke does not take such a
  // pen, or the table does not hold it yet, or the canvas cannot tell and
  // there is no chain.
  bool DrawChainUnderMarks(Canvas& c, const PrimitiveRecord* r, const DrawArgs& a,
                           const PixelChain* chain, const PixelPoint* centres, int count);
  // The brush of a polyline's vertex marks in `mode`.
  BrushDescription VertexMarkBrush(Canvas& c, int mode, int color, std::uint32_t color_arg);
  void DrawVertexMark(Canvas& c, double x, double y, double z, const BrushDescription& brush,
                      int shape);
  // The pixel of a vertex mark, false for one outside the view.
  bool VertexMarkPixel(double x, double y, double z, int* px, int* py) const;
  // The pixels a polyline's square marks were last filled on (the latest
  // few: a long polyline's vertices far apart along it seldom share one).
  struct MarkedPixels {
    static constexpr int kKept = 8;
    PixelPoint pixels[kKept];
    int count = 0, next = 0;
    // False for a pixel already among them.
    bool Add(PixelPoint p);
  };
  // A square vertex mark of a polyline: not filled again on a pixel of
  // `marked`.
  void DrawSquareVertexMark(Canvas& c, double x, double y, ColorValue color,
                            MarkedPixels* marked);
  // Builds the divided curve of a control polygon (polyid 2-4) as a
  // polyline of polyid 1; unset or false: no curve is drawn.
  std::function<bool(const PrimitiveRecord*, int available, geometry::RecordBuffer*)>
      make_curve_polyline;

  // --- Texts (text_painter.cpp).
  int DrawTextPrimitive(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  // The closed outline of a text as this painter lays it out (the window's
  // scale, the drawing's tables), in drawing units.
  void TextOutline(const PrimitiveRecord* r, int available, double xs[5], double ys[5]) const;
  // The pixel rows [*top, *bottom) a text in the vector font may change
  // when painted on the screen with `a` (not as a rubber band's frame);
  // false when they are not known here (an outline font, a turned view).
  bool TextRows(const PrimitiveRecord* r, int available, const DrawArgs& a, int* top,
                int* bottom) const;
  // The pixels a text drawn as crosses from its kept layout, in the
  // table's solid pen a pixel wide, may change when painted on the screen
  // with `a`: the pixels of its crosses' ends bound them. False for any
  // other text.
  bool KeptTextPixelBox(const PrimitiveRecord* r, int available, const DrawArgs& a,
                        PixelRect* box) const;
  // Field values of the drawing for the texts' field codes.
  // The drawing whose facts the texts' field codes show (may be null).
  const text::FieldCodeSource* text_fields = nullptr;
  // What outline-font texts are measured with: the printer's own metrics
  // while a page prints, so that characters are placed as the printer sets
  // them; null the program's (the window's).
  const text::TextMeasurer* text_measurer = nullptr;

  // --- 3D lines, block frames, symbols, overlays, cameras and lights
  // (reference_painter.cpp). Blocks read their definitions from `document`,
  // symbols and overlays their drawings from `linked_files`; unset, they
  // draw nothing. Lights read their kind from `light_table` (the drawing's
  // light records; unset, every light draws as one not used); the members
  // of a referenced drawing read that drawing's own.
  const document::COrvaneDoc* document = nullptr;
  document::LinkedFileCaches* linked_files = nullptr;
  const document::RenderTables* light_table = nullptr;
  int Draw3DLinePrimitive(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawBlockFrame(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawSymbol(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawSymbolBox(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawOverlay(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawCamera(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);
  int DrawLight(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a);

 private:
  // Sets the renderers of ellipses, polylines and texts on the hooks that
  // are still empty.
  struct OwnRenderer;
  void InstallShapeRenderers();
  int DrawVectorText(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a,
                     bool box);
  int DrawFontText(Canvas& c, const PrimitiveRecord* r, int available, const DrawArgs& a,
                   bool box);
  void DrawVectorGlyph(Canvas& c, std::uint16_t code, const std::uint8_t* glyph, double x,
                       double y, double cell_width, double cell_height, bool vertical);
  // The pen a vector text strokes with, set before its first stroke and
  // set back after it as `restore` and `ends` tell.
  struct TextPen {
    PenDescription old;
    bool restore = false, ends = false;
  };
  void SetVectorTextPen(Canvas& c, const PrimitiveRecord* r, const DrawArgs& a, TextPen* pen);
  void RestoreVectorTextPen(Canvas& c, const TextPen& pen);
  // The texts too small for their glyphs: a cross in each cell, its two
  // diagonals through the text's slant and turn. A diagonal whose ends fall
  // in one pixel lights nothing and is not drawn; a text that lights
  // nothing sets no pen. `r` is the record and `a` the arguments it is
  // drawn with, `t` the text as seen.
  void DrawTextCrosses(Canvas& c, const PrimitiveRecord* r, const DrawArgs& a,
                       const PrimitiveRecord* t, std::string_view s, const text::TextSizes& sz,
                       double ratio, bool box, bool vertical, TextPen* pen, int n = 0,
                       const KeptTextLayouts::Layout* kept = nullptr,
                       const KeptTextLayouts::Look* look = nullptr);
  // The same for a text whose layout is kept, `look` its crosses.
  void DrawKeptTextCrosses(Canvas& c, const PrimitiveRecord* r, const DrawArgs& a,
                           const KeptTextLayouts::Layout& kept,
                           const KeptTextLayouts::Look& look, TextPen* pen);
  // A level text whose layout is kept, straddling a row's edge, as the
  // runs of pixels its crosses light, when its crosses light runs and the
  // canvas takes them (its pen set); false, drawing nothing, otherwise.
  bool DrawKeptTextAsRuns(Canvas& c, const KeptTextLayouts::Layout& kept,
                          const KeptTextLayouts::Look& look);
  // The diagonals of the cells of a text whose layout is kept, its ends'
  // pixels all near and spread as `spread` (in the row pixel.y, the
  // column pixel.x, or anywhere), in order; `pen` told where the last one
  // left the pen.
  struct CrossPen;
  void DrawKeptCrosses(Canvas& c, const KeptTextLayouts::Layout& kept,
                       const KeptTextLayouts::Look& look, CrossSpread spread, PixelPoint pixel,
                       CrossPen* pen);
  // The kept layout of the text `t`, when `t` is one of the records of the
  // drawing whose layouts are kept (not a copy) and its layout is kept;
  // else null.
  const KeptTextLayouts::Layout* KeptLayoutOf(const PrimitiveRecord* t) const;
  // Keeps the layout of the text `t` laid out as `s` in `sz` through
  // `crosses` (`b` its block, `box` its crosses' box), when it can be kept.
  struct TextCrosses;
  void KeepTextLayout(const PrimitiveRecord* t, int n, std::string_view s,
                      const text::TextSizes& sz, bool vertical, TextCrosses& crosses,
                      const double box[4], double ox, double oy);
  // Where the canvas's pen stands after the diagonals of a text's crosses:
  // `moved` when it stands where the last one drawn ended, else at `end`,
  // the end of the last one left out.
  struct CrossPen {
    bool moved = true;
    PixelPoint end{0, 0};
  };
  // The cross of the cell whose corner is (x, y), `d` its diagonals' ends
  // from the corner, anywhere on the screen.
  void DrawGlyphCross(Canvas& c, double x, double y, const double (*d)[4], CrossPen* pen);
  // Whether a vector text strokes with the colour table's one-pixel pen,
  // and otherwise its pen's width in pixels.
  bool VectorTextTakesTablePen(const PrimitiveRecord* r, const DrawArgs& a) const;
  int VectorTextPenWidth(const PrimitiveRecord* r, const DrawArgs& a, bool printer) const;
  // The layout values texts are measured by in this view.
  void FillTextLayout(text::TextLayoutContext* ctx) const;
  // The text `r` as this view shows it, `*count` records of it: itself,
  // or a copy in `copy` turned into a turned view; null when it is not
  // drawn (filtered out of a print, damaged, or wholly outside the view).
  const PrimitiveRecord* PrepareText(Canvas& c, const PrimitiveRecord* r, int available,
                                     std::vector<PrimitiveRecord>* copy, int* count);

  enum class Path { kSkip, kTrueWidth, kThinPattern, kPlainPen };
  struct Stroke {
    Path path = Path::kSkip;
    PenDescription restore;
    bool restore_pen = false;
    bool reset_ends = false;  // a true-width pen set its ends
  };
  // Sets the renderers of 3D lines, block frames, symbols, overlays,
  // cameras and lights on the hooks that are still empty.
  void InstallReferenceRenderers();
  Stroke ResolveLine3DStroke(Canvas& c, const PrimitiveRecord* r, const DrawArgs& a);
  void DrawReferencedDrawing(Canvas& c, const PrimitiveRecord* r, int available,
                             const DrawArgs& a, bool symbol);
  BrushDescription CornerMarkBrush(int mode, int color, std::uint32_t color_arg);
  // The drawings being drawn as symbols or overlays, outermost first: a
  // drawing that refers to one of them again is skipped.
  std::vector<const void*> references_in_progress_;

  // Whether `c` is a printer. The pass's canvas is asked once, when the
  // pass begins: every stroke of every figure asks.
  bool Printer(const Canvas& c) const {
    return &c == pass_canvas_ ? pass_printer_ : c.IsPrinter();
  }
  bool PrintFiltered(Canvas& c, const PrimitiveRecord* r) const;
  // The same on a printer (`printer`) or not: a figure that asks more than
  // once asks the canvas once.
  bool PrintFiltered(bool printer, const PrimitiveRecord* r) const;
  // The way a stroke drawn with `a` is drawn (`point`: a point's marker).
  Path StrokePath(const DrawArgs& a, bool point) const;
  // The pen style, 0-4, a stroke of `r` on the plain path takes.
  int PlainPenStyle(const PrimitiveRecord* r, const DrawArgs& a) const;
  // Whether a stroke on the plain path takes the colour table's pen of
  // row `index` (ResolveIndex), rather than a pen of its own.
  bool TakesTablePen(const DrawArgs& a, int index) const;
  Stroke ResolveStroke(Canvas& c, const PrimitiveRecord* r, const DrawArgs& a, bool point);
  void FinishStroke(Canvas& c, const Stroke& s);
  void SelectTablePen(Canvas& c, int index, int style);
  // The colour table's pen that SelectTablePen selects for `index` and
  // `style`; it may not have been made yet.
  const PenDescription& TablePen(int index, int style) const;
  bool RecordAttributes(const DrawArgs& a) const;
  int DrawPrimitive3D(Canvas& canvas, const PrimitiveRecord* record, int available,
                      const DrawArgs& args, const AttributeOverride* override);
  void WalkPackage(Canvas& canvas, const PrimitiveRecord* record, int available,
                   const DrawArgs& args, bool three_d);
  bool ToView(double* x, double* y, double z, double* depth, bool* perspective_ok) const;
  void LineToPixel(Canvas& c, double x, double y, int* last_x, int* last_y, bool* have_last);
  bool BuildVisibleCirclePolygon(double cx, double cy, double r, std::vector<PixelPoint>* out);
  void DrawCircleMarks(Canvas& c, const PrimitiveRecord* r, int available, bool show);
  // The start, end and middle of an arc record's sweep, at height h.
  void DrawArcPointMarks(Canvas& canvas, const PrimitiveRecord* record, double h, bool show);
  // The outlines with their visibility already known.
  int DrawCircleOutlineSeen(Canvas& c, double x, double y, double r, int visible);
  int DrawArcOutlineSeen(Canvas& c, double x, double y, double r, double start, double end,
                         int visible);

  // The vector font held open from a pass's first text to the pass's end
  // (or the painter's), rather than opened and closed around every text: the
  // open count is shared by every thread, and a million texts bounced it
  // between the bands' cores. A copied painter holds the font by itself.
  class VectorFontHold {
   public:
    VectorFontHold() = default;
    VectorFontHold(const VectorFontHold&) {}
    VectorFontHold& operator=(const VectorFontHold&) { return *this; }
    ~VectorFontHold() { Release(); }
    void Hold();
    void Release();

   private:
    bool open_ = false;
  };
  // The glyph crosses of the last texts drawn as crosses: for each of the
  // last few slants and turns (texts mostly share a few) the matrix
  // SetTextSlantMatrix makes of it, and the crosses of the last cell sizes
  // through it (texts mostly share a few heights, each cell in full or half
  // width), each cross as its two diagonals from the cell's corner.
  struct TextCrosses {
    double width = 0, half_width = 0, height = 0;
    double full[2][4] = {}, half[2][4] = {};  // double-byte and single-byte cells
    // The box of the ends of both about the corner, and the largest |x| +
    // |y| of an end; `finite` when every end is a number.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, reach = 0;
    bool finite = false, valid = false;
    // Their number among the looks of the kept layouts `kept_in`.
    const void* kept_in = nullptr;
    int kept_look = -1;
  };
  struct CrossMatrix {
    double angle = 0, slant = 0;
    bool vertical = false, valid = false;
    geometry::Matrix3x3 matrix{};
    double cs = 1, sn = 0;  // the turn the cells are laid out by
    TextCrosses sizes[8];
    int next = 0;  // the entry a new size takes
    int last = 0;  // the entry found last
  };
  struct CrossCache {
    CrossMatrix matrices[8];
    int next = 0, current = 0;
  };
  // Chooses the crosses of texts turned by `angle` and slanted by `slant`.
  void UseCrossMatrix(double angle, double slant, bool vertical);
  // The crosses of cells of these sizes through the matrix chosen.
  TextCrosses& CrossesOf(double width, double half_width, double height);

  const PaintSettings* s_;
  ColorPenTable* pens_;
  const ViewTransform* t_;
  DrawingTables tables_;
  VectorFontHold vector_font_;
  CrossCache cross_;
  // The text being drawn, copied when it is turned into a turned view
  // without touching the drawing, and its string as shown: kept to save
  // an allocation a text.
  std::vector<PrimitiveRecord> text_copy_;
  std::string text_shown_;
  // The layouts kept with the drawing being painted (KeepTextLayoutsOf).
  std::shared_ptr<KeptTextLayouts> kept_texts_;
  const document::COrvaneDoc* kept_doc_ = nullptr;
  bool painting_all_ = false;
  const Canvas* pass_canvas_ = nullptr;
  bool pass_printer_ = false;
  int cached_color_ = -1, cached_style_ = -1;
  int pen_selections_ = 0;
};

}  // namespace view
