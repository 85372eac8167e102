// The system clipboard through Qt: blocks of the program's named formats
// travel under the MIME type Qt gives a named clipboard format, so that the
// block is found by that name on every platform.
#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include "platform/clipboard.h"

class QMimeData;

namespace platform {

// The MIME type of a named clipboard format
// ("application/x-qt-windows-mime;value=\"VELMOR-MPW\""); a name that is
// itself a MIME type ("image/png") stays as it is.
QString MimeTypeOfClipboardFormat(std::string_view format);

class QtClipboardData : public ClipboardData {
 public:
  bool Write(std::string_view format, const std::vector<unsigned char>& block) override;
  bool Read(std::string_view format, std::vector<unsigned char>* block) override;
  bool Has(std::string_view format) override;
  // The blocks and the text in one offer: the text as UTF-8 text/plain and
  // as the CP932 bytes under kCp932TextMimeType.
  bool WriteAll(const std::vector<ClipboardBlock>& blocks, const std::string& cp932_text) override;
};

// The picture clipboard or drag data carry: Qt's own image, or else the
// first "image/..." type Qt can read (another program's "image/png" seen
// in the process that offered it keeps only that type). HasPicture looks
// without decoding; PictureOf is null when there is none or it does not
// read.
bool HasPicture(const QMimeData* data);
QImage PictureOf(const QMimeData* data);

inline constexpr char kCp932TextMimeType[] = "text/plain;charset=CP932";

// The clipboard's plain text, converted to and from CP932 at this boundary;
// a line feed that ends a line alone reads as CR LF.
class QtClipboardText : public ClipboardText {
 public:
  bool Read(std::string* cp932) override;
  bool Write(const std::string& cp932) override;
};

// Installs the Qt clipboard as the program's clipboard for blocks and text.
void InstallQtClipboard();

}  // namespace platform
