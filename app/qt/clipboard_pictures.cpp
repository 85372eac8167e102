/*
 * Turns a copied region of a drawing into clipboard blocks, one PNG and one SVG, by running the
 * same region painter over two kinds of Qt paint device. RenderCopyPictures makes both in turn and
 * leaves out whichever comes back empty, so a failure of one does not cost the other. The bitmap
 * is painted with the view's own transform, while the SVG gets a transform fitted to its picture
 * size. Only the SVG follows the print-colour and all-black copy settings.
 */
#include "app/qt/clipboard_pictures.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgGenerator>

#include "app/clipboard_commands.h"
#include "app/orvane_app.h"
#include "document/item_placement.h"
#include "document/orvane_doc.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/qpainter_canvas.h"
#include "view/region_picture.h"
#include "view/render/primitive_painter.h"

namespace {

// Copies the bytes, so the result does not depend on the Qt array. An empty array gives an empty
// vector, which the caller reads as no picture.
std::vector<unsigned char> BytesOf(const QByteArray& bytes) {
  return {reinterpret_cast<const unsigned char*>(bytes.constData()),
          reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size()};
}

// The region as the view shows it, painted offscreen on the view's whole
// client and cut to the region's pixels.
std::vector<unsigned char> RegionBitmap(view::DrawingView& shown, document::COrvaneDoc& doc,
                                        const CopyExtents& e, ColorValue background) {
  const view::ViewTransform& transform = shown.transform();
  view::PixelRect rect;
  if (!view::CopyBitmapRect(transform, e.x1, e.y1, e.x2, e.y2, &rect)) return {};
  // The image has the size of the whole client because the cut rectangle is in client pixels; that
  // lets the view's transform be used unchanged.
  QImage image(static_cast<int>(transform.m_ScrRight), static_cast<int>(transform.m_ScrBottom),
               QImage::Format_RGB32);
  // An image is null when a side is zero or its memory cannot be had.
  if (image.isNull()) return {};
  {
    view::QPainterCanvas canvas(&image);
    canvas.painter().setRenderHint(QPainter::Antialiasing, false);
    view::PaintRegionPicture(canvas, shown.painter(), transform, doc, false, false, background);
  }
  // Right and bottom are exclusive: left 10 and right 110 cut 100 columns, 10 to 109.
  const QImage cut =
      image.copy(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  QByteArray png;
  QBuffer buffer(&png);
  if (cut.isNull() || !buffer.open(QIODevice::WriteOnly) || !cut.save(&buffer, "PNG")) return {};
  return BytesOf(png);
}

// The region drawn at its picture size in hundredths of a millimetre.
std::vector<unsigned char> RegionDrawing(view::DrawingView& shown, document::COrvaneDoc& doc,
                                         const CopyExtents& e, ColorValue background) {
  const view::ViewTransform& transform = shown.transform();
  const document::RegionPictureSize size = document::ComputeRegionPictureSize(
      e.x1, e.y1, e.x2, e.y2, doc.page_settings().drawing_scale,
      transform.m_nProjection == view::kPerspective, doc.page_settings().paper_width);
  // A region smaller than one unit either way has no drawing to offer.
  if (size.cx < 1 || size.cy < 1) return {};
  const COrvaneApp* app = TheApp();
  const bool by_print = app && app->settings.bCopyByPrint != 0;
  const bool black = app && app->settings.bCopyBlack != 0;
  QByteArray svg;
  QBuffer buffer(&svg);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  // Size and view box are equal, so one drawing unit is one picture unit: cx of 21000 comes out
  // 210 mm wide.
  generator.setSize(QSize(size.cx, size.cy));
  generator.setViewBox(QRect(0, 0, size.cx, size.cy));
  // 2540 units per inch: one unit is a hundredth of a millimetre.
  generator.setResolution(2540);
  {
    // Qt writes out the SVG when painting on the generator ends, so the canvas must be gone before
    // the bytes are read below.
    view::QPainterCanvas canvas(&generator, false);
    const view::ViewTransform picture =
        view::RegionPictureTransform(transform, e.x1, e.y1, e.x2, e.y2, size.cx, size.cy);
    // Either copy setting also replaces the view's background with white; black lines would be
    // lost on a dark one.
    view::PaintRegionPicture(canvas, shown.painter(), picture, doc, by_print, black,
                             by_print || black ? Rgb(255, 255, 255) : background);
  }
  return BytesOf(svg);
}

}  // namespace

std::vector<platform::ClipboardBlock> RenderCopyPictures(view::DrawingView* shown,
                                                         document::COrvaneDoc& doc,
                                                         const CopyExtents& extents) {
  std::vector<platform::ClipboardBlock> blocks;
  if (shown == nullptr) return blocks;
  const COrvaneApp* app = TheApp();
  const ColorValue background = app ? app->settings.BackColor : Rgb(255, 255, 255);
  std::vector<unsigned char> png = RegionBitmap(*shown, doc, extents, background);
  if (!png.empty()) blocks.push_back({kPngClipboardFormat, std::move(png)});
  std::vector<unsigned char> svg = RegionDrawing(*shown, doc, extents, background);
  if (!svg.empty()) blocks.push_back({kSvgClipboardFormat, std::move(svg)});
  return blocks;
}

std::vector<platform::ClipboardBlock> RenderCopyPicturesOf(command::CommandView* input,
                                                           document::COrvaneDoc& doc,
                                                           const CopyExtents& extents) {
  // A null view from the lookup ends as an empty list, since RenderCopyPictures tests for it.
  return RenderCopyPictures(view::DrawingViewOfInput(input), doc, extents);
}
