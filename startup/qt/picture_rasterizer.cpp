/*
 * Gives the picture commands their pixels and the path of a drawing. A command hands in its view;
 * the rasterizer looks up the drawing view behind it and answers false when there is none. An area
 * is painted afresh into an image with the view's own painter, while a capture copies the image
 * the view already holds. Painting an area borrows the pen table and the painter's tables, which
 * the screen uses too, so both are saved before and restored after.
 */
#include "startup/qt/picture_rasterizer.h"

#include <cstdint>
#include <string>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "view/color_pens.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "commands/picture/picture_services.h"
#include "document/orvane_doc.h"
#include "exchange/raster/dib_image.h"
#include "exchange/raster/qt/dib_image_qt.h"
#include "fileio/document_file.h"
#include "view/drawing_picture.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

namespace {

class ViewRasterizer : public commands::picture::DrawingRasterizer {
 public:
  bool ClientSize(command::CommandView* input, int* width, int* height) override {
    view::DrawingView* shown = view::DrawingViewOfInput(input);
    if (shown == nullptr) return false;
    *width = shown->width(), *height = shown->height();
    return true;
  }
  bool WorldToClient(command::CommandView* input, double x, double y, int* px,
                     int* py) override {
    view::DrawingView* shown = view::DrawingViewOfInput(input);
    if (shown == nullptr) return false;
    shown->transform().WorldToScreen(x, y, px, py, 1);
    return true;
  }
  // The order matters: save the tables, change them, paint, restore them, and only then capture.
  // There is no early return between saving and restoring, so the screen's colours come back
  // whatever the capture returns.
  bool RenderArea(command::CommandView* input, document::COrvaneDoc& doc, double left,
                  double top, double pixels_per_unit, int width, int height, bool black_and_white,
                  exchange::raster::CDibImage* out) override {
    view::DrawingView* shown = view::DrawingViewOfInput(input);
    // Written as a negated comparison so that a scale that is not a number is refused along with
    // zero and negative ones; the scale is a divisor below.
    if (shown == nullptr || !(pixels_per_unit > 0)) return false;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return false;
    image.fill(Qt::white);
    // A copy of the view's transform on the picture: the view keeps its
    // own window, scale and client rectangle.
    view::ViewTransform picture = shown->transform();
    picture.m_bDrafter = 0;
    picture.SetScreenRect(0, 0, width, height);
    // World y grows upwards, so the bottom edge is top minus the height. With 400 by 200 pixels at
    // 2 pixels per unit and the corner (10, 90), the window runs from (10, -10) to (210, 90).
    picture.SetWorldWindow(left, top - height / pixels_per_unit, left + width / pixels_per_unit,
                           top, 0);
    // The pens are made again for the picture's colours (all black for
    // black and white) and the screen's are put back afterwards.
    view::PrimitivePainter& painter = shown->painter();
    const view::DrawingTables saved_tables = painter.tables();
    const ColorPenTable saved_pens = TheColorPenTable();
    painter.tables().color_mode = black_and_white ? 0 : 2;
    TheColorPenTable().DeleteAll();
    ++TheColorPenTable().generation;
    {
      // The canvas lives only in this block, so it has let go of the image before the pens are
      // restored and the image is read.
      view::QPainterCanvas canvas(&image);
      canvas.painter().setRenderHint(QPainter::Antialiasing, false);
      view::PictureOptions options;  // on white
      view::PaintDrawingPicture(canvas, painter, picture, doc,
                                view::PictureFlagsOf(doc.layer_table()), options);
    }
    // The saved table carries its old generation number. If 7 was saved and the count stands at 8
    // after painting, the restored table gets 9, so the number never falls back to one already
    // used.
    const std::uint64_t generation = TheColorPenTable().generation;
    TheColorPenTable() = saved_pens;
    TheColorPenTable().generation = generation + 1;
    painter.tables() = saved_tables;
    return exchange::raster::CaptureImage(out, image, image.rect(), 24);
  }
  bool CaptureView(command::CommandView* input, exchange::raster::CDibImage* out) override {
    view::DrawingView* shown = view::DrawingViewOfInput(input);
    if (shown == nullptr) return false;
    return exchange::raster::CaptureImage(out, shown->backing_image(),
                                          shown->backing_image().rect(), 24);
  }
};

}  // namespace

void InstallPictureRasterizer() {
  // Static, because the services keep a plain pointer to it after this function returns.
  static ViewRasterizer rasterizer;
  commands::picture::PictureServices& services = commands::picture::InstalledPictureServices();
  services.rasterizer = &rasterizer;
  // A drawing without a path answers with its title; without an application, main frame, document
  // or file state the answer is an empty string.
  services.drawing_path = [](document::COrvaneDoc* doc) -> std::string {
    COrvaneApp* app = TheApp();
    auto* frame = app ? dynamic_cast<CMainFrame*>(app->Frame()) : nullptr;
    const fileio::DrawingFileState* state = frame && doc ? frame->FileStateOf(doc) : nullptr;
    if (state == nullptr) return std::string();
    return state->path.empty() ? state->title : state->path.string();
  };
}
