/*
 * Carries out canvas drawing calls with a QPainter and turns packed bitmaps into QImages. Drawing
 * goes through painter(), which picks the off-screen picture's painter between BeginPicture and
 * EndPicture and the surface painter otherwise; DrawPicture then copies the finished picture to
 * the surface. Shapes and text restore the painter state they change, while SelectFont and
 * PushClip leave theirs in place for the calls that follow.
 */
#include "ui/qt/qt_canvas.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>

namespace ui {

QColor ToQColor(Rgb color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

QFont ToQFont(const CanvasFont& font) {
  QFont qfont(QString::fromStdString(font.face));
  // Qt rejects pixel sizes that are not positive, so a height of zero or less becomes 12.
  qfont.setPixelSize(font.height > 0 ? font.height : 12);
  qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight / 1, 100, 900)));
  return qfont;
}

QtCanvas::QtCanvas(QPainter& painter) : surface_(painter) {}
QtCanvas::~QtCanvas() = default;

QImage DibToImage(const std::vector<std::uint8_t>& dib) { return DibToImage(dib.data(), dib.size()); }

QImage DibToImage(const std::uint8_t* dib, std::size_t dib_size) {
  // The picture reader wants a whole file: put the file header back in front.
  if (!dib || dib_size < 40) return {};
  // Fields are put together byte by byte, lowest byte first, so neither alignment nor the host's
  // byte order matters.
  const std::uint32_t info_size = dib[0] | dib[1] << 8 | dib[2] << 16 | std::uint32_t{dib[3]} << 24;
  const int bits = dib[14] | dib[15] << 8;
  std::uint32_t colours = dib[32] | dib[33] << 8 | dib[34] << 16 | std::uint32_t{dib[35]} << 24;
  // A count of zero stands for a full table at depths up to 8 bits: 4 bits give 1 << 4 = 16
  // entries.
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  // Pixels follow the 14-byte file header, the info header and four bytes per colour: a 40-byte
  // header with 16 colours gives 14 + 40 + 64 = 118. The sum is 64-bit so that large header values
  // cannot wrap.
  const std::uint64_t offset = 14 + std::uint64_t{info_size} + 4 * std::uint64_t{colours};
  const std::uint64_t size = 14 + std::uint64_t{dib_size};
  // A table reaching past the data, or a total too big for the 32-bit size field, gives a null
  // image.
  if (offset > size || size > 0xFFFFFFFFu) return {};
  QByteArray file(14, '\0');
  const auto put = [&file](int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, static_cast<std::uint32_t>(size));
  put(10, static_cast<std::uint32_t>(offset));
  file.append(reinterpret_cast<const char*>(dib), static_cast<qsizetype>(dib_size));
  QImage image;
  image.loadFromData(file, "BMP");
  return image;
}

void QtCanvas::Fill(const Rect& rect, Rgb color) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  painter().fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), ToQColor(color));
}

void QtCanvas::Frame(const Rect& rect, Rgb color) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  painter().save();
  painter().setPen(QPen(ToQColor(color), 0));
  painter().setBrush(Qt::NoBrush);
  // An outline covers one pixel more than the width and height passed, so one is taken off to stay
  // inside rect.
  painter().drawRect(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
  painter().restore();
}

void QtCanvas::Line(int x0, int y0, int x1, int y1, Rgb color) {
  painter().save();
  painter().setPen(QPen(ToQColor(color), 0));
  painter().drawLine(x0, y0, x1, y1);
  painter().restore();
}

void QtCanvas::Ellipse(const Rect& rect, Rgb pen, bool null_pen) {
  painter().save();
  painter().setRenderHint(QPainter::Antialiasing, true);
  painter().setPen(null_pen ? QPen(Qt::NoPen) : QPen(ToQColor(pen), 1));
  painter().setBrush(Qt::NoBrush);
  painter().drawEllipse(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
  painter().restore();
}

void QtCanvas::Text(int x, int y, std::string_view utf8, Rgb color) {
  painter().save();
  painter().setPen(ToQColor(color));
  const QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
  // drawText places the baseline, while y is the top of the text, so the ascent is added.
  painter().drawText(x, y + painter().fontMetrics().ascent(), text);
  painter().restore();
}

void QtCanvas::Invert(const Rect& rect) {
  painter().save();
  painter().setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter().fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), Qt::white);
  painter().restore();
}

}  // namespace ui

namespace ui {

void QtCanvas::PushClip(const Rect& rect) {
  // This save stays open until PopClip, so the two must be paired; the restore there also undoes a
  // font selected in between.
  painter().save();
  painter().setClipRect(QRect(rect.left, rect.top, rect.width(), rect.height()), Qt::IntersectClip);
}

void QtCanvas::PopClip() { painter().restore(); }

void QtCanvas::Polyline(const std::vector<Point>& points, Rgb color, int width) {
  if (points.size() < 2) return;
  painter().save();
  QPen pen(ToQColor(color), width <= 1 ? 0 : width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  painter().setPen(pen);
  QPolygon polygon;
  for (const Point& p : points) polygon << QPoint(p.x, p.y);
  painter().drawPolyline(polygon);
  painter().restore();
}

void QtCanvas::TileDib(const Rect& area, const std::vector<std::uint8_t>& dib, int x, int y) {
  const QImage image = DibToImage(dib);
  if (image.isNull() || area.IsEmpty()) return;
  painter().save();
  painter().setClipRect(QRect(area.left, area.top, area.width(), area.height()), Qt::IntersectClip);
  // The pattern is tied to (x, y), not to the area: with area.left 10 and x 4, drawing starts 6
  // pixels into the tile.
  painter().drawTiledPixmap(QRect(area.left, area.top, area.width(), area.height()),
                           QPixmap::fromImage(image), QPoint(area.left - x, area.top - y));
  painter().restore();
}

void QtCanvas::SelectFont(const CanvasFont& font) { painter().setFont(ToQFont(font)); }

Size QtCanvas::MeasureText(std::string_view utf8) {
  if (utf8.empty()) return {0, 0};
  const QFontMetrics metrics(painter().font());
  const QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
  return {metrics.horizontalAdvance(text), metrics.height()};
}

}  // namespace ui

namespace ui {

bool QtCanvas::BeginPicture(int width, int height) {
  // The old painter goes first, because a painter must end before its pixmap is destroyed.
  picture_painter_.reset();
  picture_ = std::make_unique<QPixmap>(std::max(width, 1), std::max(height, 1));
  picture_->fill(Qt::transparent);
  picture_painter_ = std::make_unique<QPainter>(picture_.get());
  picture_painter_->setFont(surface_.font());
  return true;
}

void QtCanvas::EndPicture() {
  if (picture_painter_) {
    const QFont font = picture_painter_->font();
    picture_painter_.reset();
    // The font last selected for the picture carries over to the surface, just as BeginPicture
    // passed the surface's font in.
    surface_.setFont(font);
  }
}

void QtCanvas::DrawPicture(int x, int y) {
  if (picture_ && !picture_painter_) surface_.drawPixmap(x, y, *picture_);
}

}  // namespace ui
