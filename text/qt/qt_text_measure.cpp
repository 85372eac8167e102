#include "text/qt/qt_text_measure.h"

#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>

#include <cmath>

#include "platform/cp932.h"
#include "platform/qt/program_main.h"
#include "text/font_list.h"

namespace text {
namespace {

QString FromCp932(std::string_view cp932) {
  return QString::fromStdString(platform::Cp932ToUtf8(cp932));
}

// The font at a pixel size equal to the requested height, so that widths
// come out in the request's logical units.
QFont MakeFont(const FontRequest& request) {
  QFont font(platform::FontFamilyFor(FromCp932(request.face)));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(request.height))));
  font.setBold(request.bold);
  font.setItalic(request.italic);
  font.setUnderline(request.underline);
  return font;
}

}  // namespace

bool QtTextMeasurer::IsFaceInstalled(std::string_view face) const {
  return LookupFont(face, nullptr) == 1;
}

QFontMetricsF QtTextMeasurer::Metrics(const FontRequest& font) const {
  return device_ != nullptr ? QFontMetricsF(MakeFont(font), device_)
                            : QFontMetricsF(MakeFont(font));
}

double QtTextMeasurer::LineWidth(const FontRequest& font, std::string_view line) const {
  return Metrics(font).horizontalAdvance(FromCp932(line));
}

bool QtTextMeasurer::CharAbcWidth(const FontRequest& font, std::string_view character,
                                  double* width) const {
  const QString text = FromCp932(character);
  if (text.isEmpty()) return false;
  // The advance is the sum of the leading bearing, the glyph and the
  // trailing bearing.
  *width = Metrics(font).horizontalAdvance(text);
  return true;
}

bool QtTextMeasurer::CharWidth(const FontRequest& font, std::string_view character,
                               double* width) const {
  return CharAbcWidth(font, character, width);
}

std::string QtFaceFamily(std::string_view face) {
  return platform::FontFamilyFor(FromCp932(face)).toStdString();
}

bool QtTextMeasurer::Descent(const FontRequest& font, double* descent) const {
  *descent = Metrics(font).descent();
  return true;
}

}  // namespace text
