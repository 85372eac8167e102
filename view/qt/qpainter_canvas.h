// The canvas on a QPainter: a QImage (the view's backing image), a QPrinter
// or a QPdfWriter. Lines are gathered and drawn in batches while the pen
// and raster operation stay the same.
#pragma once

#include <QtCore/QLine>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>
#include <vector>

#include "view/band_canvas.h"
#include "view/canvas.h"

namespace view {

// Cache-line aligned: the canvases of the bands of one picture are written by
// different threads at once.
class alignas(64) QPainterCanvas : public Canvas, public BandSplitCanvas {
 public:
  // Draws on an image; its pixels can be read back. `printer` marks a band
  // of a printed page, drawn by the printer rules.
  explicit QPainterCanvas(QImage* image, bool printer = false);
  // Draws on any paint device (a printer or a PDF writer); printer marks
  // the printer rules.
  QPainterCanvas(QPaintDevice* device, bool printer);
  ~QPainterCanvas() override;

  QPainter& painter() { return painter_; }

  // Bands of a 32-bit image: each paints through an image of its own over
  // the same pixels, clipped to its rows.
  std::unique_ptr<Canvas> MakeBand(int top, int bottom) override;
  // Layers of a 32-bit image painted by a plain copy.
  std::unique_ptr<BandLayer> MakeLayer() override;
  int band_rows() const override { return image_height_; }

  bool IsPrinter() const override { return printer_; }
  bool IsRaster() const override { return image_ != nullptr; }
  void SetPen(const PenDescription& pen) override;
  PenDescription pen() const override { return pen_; }
  void SetBrush(const BrushDescription& brush) override;
  BrushDescription brush() const override { return brush_; }
  int SetRop(int rop) override;
  int rop() const override { return rop_; }
  void MoveTo(int x, int y) override {
    cx_ = x;
    cy_ = y;
  }
  void LineTo(int x, int y) override;
  bool Ellipse(int left, int top, int right, int bottom) override;
  bool Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;
  bool Polygon(const PixelPoint* points, int count) override;
  void FillRect(const PixelRect& rect, ColorValue color) override;
  bool TakesPixelRuns() const override { return fast_ && rop_ != 7; }
  void RowRuns(int y, const int* runs, int count) override;
  void Polyline(const PixelPoint* points, int count) override;
  bool PolylineInPen(const PenDescription& pen, const PixelPoint* points, int count) override;
  void Strokes(const int (*ends)[4], int count) override;
  void FillSquares(const PixelPoint* centres, int count, int reach, ColorValue color) override;
  void PolylineUnderSquares(const PixelPoint* points, int count, const PixelPoint* centres,
                            int centre_count, int reach, ColorValue color) override;
  bool FillSquaresOverChain(const PenDescription& pen, const PixelPoint* points, int count,
                            const PixelPoint* centres, int centre_count, int reach,
                            ColorValue color) override;
  bool FillSquaresOverStrokesAmongThem(const PenDescription& pen, const PixelPoint* centres,
                                       int count, int reach, ColorValue color) override;
  PixelRect ClipBox() const override;
  bool ReadPixels(const PixelRect& rect, RgbImage* out) override;
  bool WritePixels(int left, int top, const RgbImage& image) override;
  // A printer or PDF page takes the cells as one picture scaled up, cell
  // for cell without smoothing: a picture of many row runs would make a
  // page of as many images, whose seams a viewer may show.
  void WriteCells(int left, int top, int cell, const std::uint32_t* cells, int width, int height,
                  int stride) override;
  void Flush() override;
  void SetPenEnds(int end_cap, int join) override;
  bool DrawText(int x, int y, const CanvasFont& font, std::string_view cp932, ColorValue color,
                bool centre) override;

 private:
  friend class QPainterLayer;
  // Takes the state of `other` (pen, pen ends, raster operation, brush).
  void TakeStateOf(const QPainterCanvas& other);
  // The rows this canvas may change from now on.
  void SetBandRows(int top, int bottom);
  // Gives the painter the canvas's pen and pen ends.
  void ApplyPen();
  // Hands the strokes queued for the painter to it, with the pen they were
  // queued under.
  void DrawQueuedStrokes();
  // Copies or merges `pixel` (as rop_ says) into the image's pixels of the
  // rectangle [left, right) x [top, bottom) that lie in the image and the
  // band.
  void FillImageRows(long long left, long long top, long long right, long long bottom,
                     quint32 pixel);
  // Whether the pen and ends asked for differ from the painter's.
  void NotePenChange();
  void ApplyBrush();
  bool brush_dirty_ = false;
  // Solid one-pixel pens with copy, XOR or merge on a 32-bit image are
  // drawn straight into its pixels: far cheaper than QPainter's general
  // path for the many short strokes of a drawing.
  void UpdateFastPath();
  // Sets write_rop_ from the raster operation and beneath_.
  void UpdateWriteRop();
  // Whether the squares in `color` cover a stroke in `pen` wherever they
  // cover the pixels of its walk: a pen this canvas draws straight into the
  // image (UpdateFastPath), lighting the pixels of its walks alone, in the
  // squares' colour, copied or merged.
  bool SquaresTakePen(const PenDescription& pen, int reach, ColorValue color) const;
  // Whether the strokes of a chain in `pen` light no pixel the squares
  // leave alone, copied or merged here.
  bool SquaresCoverChain(const PenDescription& pen, const PixelPoint* points, int count,
                         const PixelPoint* centres, int centre_count, int reach,
                         ColorValue color) const;
  void Plot(int x, int y);
  void FastLine(int x0, int y0, int x1, int y1);
  void FastCircle(int left, int top, int right, int bottom, bool arc, int x1, int y1, int x2,
                  int y2);
  QImage* image_ = nullptr;
  // A band's own image over the target's pixels.
  std::unique_ptr<QImage> band_image_;
  // The rows this canvas may change: all of them, or a band's.
  int band_top_ = 0, band_bottom_ = 0;
  uchar* bits_ = nullptr;
  qsizetype bytes_per_line_ = 0;
  int image_width_ = 0, image_height_ = 0;
  bool fast_ = false;
  // A layer painted from the last figure back: copies leave a pixel lit
  // before as it is. The raster operation the pixels are written by, which
  // is the canvas's own but for such copies.
  bool beneath_ = false;
  int write_rop_ = 13;
  // Whether anything was drawn otherwise than by copying opaque pixels
  // into the image, which a layer cannot lay onto its target.
  bool drew_otherwise_ = false;
  quint32 pen_pixel_ = 0;
  QPaintDevice* device_;
  bool printer_ = false;
  QPainter painter_;
  // The pen strokes are drawn with from now on, and the one the painter
  // holds, with which the queued strokes are drawn. The painter takes a new
  // pen only when something is drawn with it: a pen set for one figure and
  // set back after it, as the pass does around each figure of its own
  // width, leaves the batch of lines whole.
  PenDescription pen_{true, 0, 0, 0};
  PenDescription painter_pen_{true, 0, 0, 0};
  int painter_end_cap_ = 0, painter_join_ = 0;
  bool pen_pending_ = false;
  BrushDescription brush_{};
  int rop_ = 13;
  int cx_ = 0, cy_ = 0;
  int end_cap_ = 0, join_ = 0;
  std::vector<QLine> lines_;
  std::vector<QPoint> points_;
  std::vector<QPoint> scratch_;
};

}  // namespace view
