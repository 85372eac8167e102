// The whole-drawing pass and the partial redraws of a view: every live
// primitive in record or layer order with its draw mode, the selection
// drawn last, one layer, the selection alone. A pass can run in slices and
// be stopped early by the user.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "view/canvas.h"
#include "view/render/primitive_painter.h"

namespace document {
class COrvaneDoc;
}

namespace view {

// Asked every "nESCCheck" records whether the user wants the pass to stop
// (a mouse press, Escape or Space, which it consumes).
class CancelSource {
 public:
  virtual ~CancelSource() = default;
  virtual bool StopRequested() = 0;
};

// The 3D display modes, drawn by renderers of their own.
struct Display3DHooks {
  int zbuffer = 0, hidden_line = 0, opengl = 0;
  // Each returns false when it could not start (the pass then ends). The
  // cancel source is the pass's: a click, Escape or Space stops the drawing.
  std::function<bool(Canvas&, CancelSource*)> render_zbuffer, render_hidden_line, render_opengl;
  // The same pictures on a printed page (or an image of one) through the
  // page's transform. The Z buffer's: `cells` is the page's transform in
  // cells of `cell` device pixels, and `colours` the 256 colours the
  // drawing's colours print in.
  std::function<bool(Canvas&, ViewTransform& cells, int cell, const ColorValue* colours)>
      print_zbuffer;
  std::function<bool(Canvas&, const ViewTransform& page)> print_hidden_line;
};

class BandLayer;
class BandWorkers;
struct RowMargins;

// One primitive of a pass as the bands paint it: where its records start,
// how many can be read, and its draw mode.
struct PassItem {
  int index, count, mode;
};

// A raster target (a canvas that can be split into bands, see
// view/band_canvas.h) is painted by several threads, each on its own band of
// rows and each in the pass's order, for as long as the pass meets only the
// kinds the painter draws by itself in a plan view: points, lines, circles,
// arcs, ellipses, elliptic arcs, polylines and texts. From the first other
// kind on, once the bands have painted what came before it, the pass goes
// on on the calling thread. The picture is the one a single thread paints,
// pixel for pixel. Everything else (the command's drawing under and over,
// the selection, 3D, printers) stays on the calling thread.
class PaintPass {
 public:
  enum class State { kRunning, kDone, kStopped };

  // Starts a pass from record `start`: sets up the canvas and the painter,
  // which paints with a copy of its settings as they are now until the
  // pass ends.
  PaintPass(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
            int start = 0);
  ~PaintPass();
  PaintPass(const PaintPass&) = delete;
  PaintPass& operator=(const PaintPass&) = delete;

  std::function<void(Canvas&)> draw_under, draw_over;  // the running command's
  Display3DHooks display3d;
  // The drawing's print setting that keeps locked layers off the printer.
  bool skip_locked_on_printer = false;
  // Threads for the records: 0 one per processor the process may run on, 1
  // the calling thread.
  int threads = 0;

  // Draws until the pass is done or stopped, or (budget > 0) about `budget`
  // records were drawn. Finishing (selection last, canvas restored, the
  // command's overlay) happens in the call that ends the pass.
  State Run(CancelSource* cancel, int budget = 0);
  State state() const { return state_; }
  // The bands the records were painted in: 0 when all were painted on the
  // calling thread.
  int band_count() const { return band_count_; }
  bool layer_order() const { return layer_order_; }

 private:
  bool DrawOne(int index, int count);
  // Starts the band threads when the canvas, the view and the painter allow.
  void StartBands();
  // Paints the records gathered for the bands, and ends the bands.
  void PaintGathered();
  void EndBands();
  // On one thread, on a target that takes layers of plain copies, takes a
  // layer for the records the painter draws by itself (see
  // PaintGatheredBeneath).
  void StartBeneath();
  // Paints the records gathered on one thread. A drawing whose figures lie
  // many to a pixel (a large drawing seen whole) is painted from its last
  // figure back into a layer in which a pixel keeps the first colour it
  // takes, and a figure whose every pixel is lit there already is passed
  // over; the layer is then laid onto the canvas. Where a figure drew in a
  // way the layer cannot hold, or the figures lie apart, they are painted
  // in order on the canvas. The picture is the one painting in order gives.
  void PaintGatheredBeneath();
  void GatherBeneath(int index, int count, int mode);
  // Whether the figures gathered lie many to a pixel.
  bool Crowded() const;
  void EndBeneath();
  void Finish();
  bool Poll(CancelSource* cancel, int records);

  // Points the painter back at the settings it had before the pass.
  void ReleaseSettings();

  PrimitivePainter& painter_;
  const document::COrvaneDoc& doc_;
  Canvas& canvas_;
  // The settings as they were when the pass started: the painter and the
  // bands paint from this copy until the pass ends.
  const PaintSettings s_;
  const PaintSettings* painter_settings_;
  // The bands' copy of the colour table, made before they start.
  std::unique_ptr<ColorPenTable> band_pens_;
  int start_;
  State state_ = State::kRunning;
  bool started_ = false;
  bool layer_order_ = false;
  int layer_ = 255;
  int index_ = 0;
  int counter_ = 0;
  bool in_use_[256] = {};
  // Taken once a figure: whether the canvas is a printer, and the flags
  // of the layers of the layer table as they were when Run was called (a
  // pass runs in slices, between which the layers may change).
  bool printer_ = false;
  std::uint8_t layer_flags_[256] = {};
  std::uint8_t FlagsOfLayer(int layer) const { return layer < 256 ? layer_flags_[layer] : 0; }
  PenDescription saved_pen_;
  BrushDescription saved_brush_;
  int saved_rop_ = 13;
  int saved_fill_ = -1, saved_fill_pr_ = -1;
  std::unique_ptr<BandWorkers> bands_;
  int band_count_ = 0;
  std::vector<PassItem> gathered_;
  std::unique_ptr<BandLayer> beneath_;
  // The gathered figures' pixels (PaintGatheredBeneath), and which are
  // known.
  std::vector<PixelRect> boxes_;
  std::vector<std::uint8_t> boxed_;
  // How many are known, and the box of those.
  std::size_t known_ = 0;
  PixelRect reach_{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  std::unique_ptr<RowMargins> beneath_margins_;
};

// Every selected, live primitive on a visible layer from `start` on, drawn
// as selected; false when the user stopped it.
bool RedrawSelected(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
                    int start, CancelSource* cancel);
// Draws (show) or erases the primitives of one layer.
void DrawLayer(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
               int layer, bool show, int start);
// Draws or erases every selected primitive: as selected or in its own
// colour (show), or erased.
void DrawSelection(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
                   bool as_selected, bool show, int start);
// The overlay references of the drawing, beneath everything else: each
// live one through the painter's overlay hook, unless its byte 17 hides it
// (bit 0) or keeps it off the printer (bit 1); bit 2 draws it in the
// overlay colour on the screen.
void DrawOverlays(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas);
// Whether records [0, used) hold a live primitive with a fill (or a
// picture, an embedded item, a symbol or overlay reference, a package
// holding one) before their
// end marker, as the walk of the live primitives meets them; the records
// are looked through on up to `workers` threads, in pieces of at least
// `min_piece` records (fewer records are looked through on this thread).
bool AnyFilledPrimitive(const geometry::PrimitiveRecord* records, int used, int workers,
                        int min_piece = 65536);
// The first primitive that look stopped at, or -1: a filled one, a picture,
// an embedded item, or a symbol or overlay reference (whose drawing may
// hold fills).
int FirstFilledPrimitive(const geometry::PrimitiveRecord* records, int used, int workers,
                         int min_piece = 65536);

// Temporary lines straight onto a canvas, in world coordinates clipped to
// the view; with XOR (7) the colour is first combined with the background
// so that it shows in that colour over it.
void DrawXorSegment(Canvas& canvas, const ViewTransform& t, ColorValue back_color, double x1,
                    double y1, double x2, double y2, ColorValue color, int style, int rop);
void DrawXorRect(Canvas& canvas, const ViewTransform& t, ColorValue back_color, double x1,
                 double y1, double x2, double y2, ColorValue color, int style, int rop);
void DrawXorRectInDrafter(Canvas& canvas, const ViewTransform& t, ColorValue back_color,
                          double x1, double y1, double x2, double y2, ColorValue color,
                          int style, int rop);

}  // namespace view
