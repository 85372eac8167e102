#include "imageeditor/processing/colour/qt/clipboard_source.h"

#include <cstring>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "imageeditor/formats/dib_ops.h"
#include "platform/image/png_codec.h"
#include "platform/qt/qt_clipboard.h"

namespace imageeditor {

Status QImageToDib(const QImage& image, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  if (image.isNull()) return kClipboardCannotRead;
  platform::image::Raster raster;
  raster.width = static_cast<std::uint32_t>(image.width());
  raster.height = static_cast<std::uint32_t>(image.height());
  // A picture of greys or of two colours stays one, as when its file is
  // opened: Qt decodes a grey PNG to a grey image and a black-and-white
  // one to a one-bit image, which a conversion to colour made 24-bit
  // pictures, three and 24 times the size.
  QImage rows;
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8: {
      rows = image.convertToFormat(QImage::Format_Indexed8);
      raster.layout = platform::image::PixelLayout::kIndexed;
      for (QRgb colour : rows.colorTable())
        raster.palette.push_back({static_cast<std::uint8_t>(qRed(colour)),
                                  static_cast<std::uint8_t>(qGreen(colour)),
                                  static_cast<std::uint8_t>(qBlue(colour))});
      raster.source_bits = image.depth();
      break;
    }
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
      rows = image.convertToFormat(QImage::Format_Grayscale8);
      raster.layout = platform::image::PixelLayout::kGrey;
      raster.source_bits = 8;
      break;
    default:
      rows = image.convertToFormat(QImage::Format_RGB888);
      raster.layout = platform::image::PixelLayout::kRgb;
      break;
  }
  raster.pixels.resize(raster.row_bytes() * raster.height);
  for (std::uint32_t y = 0; y < raster.height; ++y)
    std::memcpy(raster.row(y), rows.constScanLine(static_cast<int>(y)), raster.row_bytes());
  return RasterToDib(raster, result, nullptr);
}

QtClipboardSource::QtClipboardSource(QClipboard* clipboard)
    : clipboard_(clipboard ? clipboard : QGuiApplication::clipboard()) {}

bool QtClipboardSource::Open() { return clipboard_ != nullptr && clipboard_->mimeData() != nullptr; }

bool QtClipboardSource::HasFormat(const std::string& mime_type) const {
  const QMimeData* data = clipboard_->mimeData();
  return data && data->hasFormat(QString::fromStdString(mime_type));
}

std::optional<std::string> QtClipboardSource::Data(const std::string& mime_type) {
  const QMimeData* data = clipboard_->mimeData();
  if (!data) return std::nullopt;
  const QByteArray bytes = data->data(QString::fromStdString(mime_type));
  if (bytes.isEmpty()) return std::nullopt;
  return bytes.toStdString();
}

Status QtClipboardSource::OtherPicture(HDIB* result) {
  // Any picture offered: an image, or a PNG or other picture type alone (a
  // program in this process offering image/png only has no image).
  const QMimeData* data = clipboard_->mimeData();
  if (!platform::HasPicture(data)) return kClipboardNoPicture;
  const Status status = QImageToDib(platform::PictureOf(data), result);
  // Qt gives every picture it decodes a resolution, its own default where
  // the file says none: a PNG's comes from its own header instead, and one
  // that says none stays without, as when the file itself is opened.
  const QString png_type = QStringLiteral("image/png");
  if (status == kOk && data->hasFormat(png_type)) {
    const QByteArray png = data->data(png_type);
    platform::image::PngInfo info;
    if (platform::image::ReadPngInfo(std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                                     &info) == platform::image::CodecResult::kOk)
      SetDibDpi(*result, info.x_dpi, info.y_dpi);
  }
  return status;
}

}  // namespace imageeditor
