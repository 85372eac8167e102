/*
 * Carries byte blocks, pictures and CP932 text between the program and QClipboard. A write builds
 * one QMimeData offer and hands it over; a read looks in the current offer under the MIME type
 * derived from the format's name, so both directions must go through MimeTypeOfClipboardFormat to
 * meet. Text is CP932 on the program's side and Unicode on Qt's, and is converted on the way
 * through.
 */
#include "platform/qt/qt_clipboard.h"

#include <QtCore/QByteArray>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>

#include "platform/cp932.h"

namespace platform {

QString MimeTypeOfClipboardFormat(std::string_view format) {
  // Standard kinds ("image/png") go under their own MIME type.
  if (format.find('/') != std::string_view::npos)
    return QString::fromUtf8(format.data(), static_cast<qsizetype>(format.size()));
  return QStringLiteral("application/x-qt-windows-mime;value=\"") +
         QString::fromUtf8(format.data(), static_cast<qsizetype>(format.size())) +
         QStringLiteral("\"");
}

// Replaces the whole clipboard, text included: after two calls in a row only the second block is
// left. Formats that must be there together go into one WriteAll.
bool QtClipboardData::Write(std::string_view format, const std::vector<unsigned char>& block) {
  return WriteAll({{std::string(format), block}}, {});
}

namespace {

// The "image/..." types of the data that Qt reads, in the data's order.
QStringList ReadablePictureTypes(const QMimeData* data) {
  QStringList types;
  if (!data) return types;
  const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
  for (const QString& format : data->formats())
    if (format.startsWith(QLatin1String("image/")) && readable.contains(format.toLatin1()))
      types << format;
  return types;
}

}  // namespace

bool HasPicture(const QMimeData* data) {
  return data && (data->hasImage() || !ReadablePictureTypes(data).isEmpty());
}

QImage PictureOf(const QMimeData* data) {
  if (!data) return {};
  if (data->hasImage()) {
    // A null image is not the end of the search: the encoded types are tried next, and the first
    // that decodes wins.
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (!image.isNull()) return image;
  }
  for (const QString& type : ReadablePictureTypes(data)) {
    const QImage image = QImage::fromData(data->data(type));
    if (!image.isNull()) return image;
  }
  return {};
}

bool QtClipboardData::WriteAll(const std::vector<ClipboardBlock>& blocks,
                               const std::string& cp932_text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // With nothing to offer the clipboard is left as it was.
  if (!clipboard || (blocks.empty() && cp932_text.empty())) return false;
  auto* data = new QMimeData;
  // QByteArray copies the bytes, so the caller's blocks may go once this returns. Of two blocks
  // with the same MIME type the later one stays.
  for (const ClipboardBlock& block : blocks)
    data->setData(MimeTypeOfClipboardFormat(block.format),
                  QByteArray(reinterpret_cast<const char*>(block.bytes.data()),
                             static_cast<qsizetype>(block.bytes.size())));
  if (!cp932_text.empty()) {
    data->setText(QString::fromStdString(Cp932ToUtf8(cp932_text)));
    data->setData(QString::fromLatin1(kCp932TextMimeType),
                  QByteArray(cp932_text.data(), static_cast<qsizetype>(cp932_text.size())));
  }
  clipboard->setMimeData(data);  // the clipboard owns it
  return true;
}

bool QtClipboardData::Read(std::string_view format, std::vector<unsigned char>* block) {
  // Emptied first, so that a failed read leaves no old bytes behind. A block that is offered but
  // empty also ends up empty, and only the result tells the two apart.
  block->clear();
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  const QString type = MimeTypeOfClipboardFormat(format);
  if (!data || !data->hasFormat(type)) return false;
  const QByteArray bytes = data->data(type);
  block->assign(reinterpret_cast<const unsigned char*>(bytes.constData()),
                reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size());
  return true;
}

bool QtClipboardData::Has(std::string_view format) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data && data->hasFormat(MimeTypeOfClipboardFormat(format));
}

// False only without a clipboard; one that holds no text reads as an empty string and true.
bool QtClipboardText::Read(std::string* cp932) {
  cp932->clear();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  const QByteArray utf8 = clipboard->text().toUtf8();
  const std::string text =
      Utf8ToCp932(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  // Other programs here end their lines with a line feed alone; the
  // drawing's texts, and every reader of the clipboard text, break lines at
  // CR LF. A line feed is never the second byte of a double-byte character.
  cp932->reserve(text.size());
  // The look back goes to the source text, not to the output: "a\nb" becomes "a\r\nb", "a\r\nb"
  // stays as it is, and "\n\n" becomes "\r\n\r\n".
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) cp932->push_back('\r');
    cp932->push_back(text[i]);
  }
  return true;
}

// Line ends go out as they stand, and unlike WriteAll this does not add the raw CP932 bytes.
bool QtClipboardText::Write(const std::string& cp932) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(QString::fromStdString(Cp932ToUtf8(cp932)));
  return true;
}

// The setters get plain addresses, so the objects are static and outlive the call; calling again
// registers the same two.
void InstallQtClipboard() {
  static QtClipboardData clipboard;
  static QtClipboardText text;
  SetClipboardData(&clipboard);
  SetClipboardText(&text);
}

}  // namespace platform
