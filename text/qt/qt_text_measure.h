// Text measuring with the window system's fonts, for the program and the
// view; the document reaches it through text::CurrentTextMeasurer().
#pragma once

#include <string>
#include <string_view>

#include <QtGui/QFontMetricsF>

#include "text/text_measure.h"

class QPaintDevice;

namespace text {

class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer() = default;
  // Measures as `device` (a printer, a PDF page) lays the fonts out, for
  // as long as the device lives; the window's metrics can differ from a
  // printer's by hinting.
  explicit QtTextMeasurer(QPaintDevice* device) : device_(device) {}
  bool IsFaceInstalled(std::string_view face) const override;
  double LineWidth(const FontRequest& font, std::string_view line) const override;
  bool CharAbcWidth(const FontRequest& font, std::string_view character,
                    double* width) const override;
  bool CharWidth(const FontRequest& font, std::string_view character,
                 double* width) const override;
  bool Descent(const FontRequest& font, double* descent) const override;

 private:
  QFontMetricsF Metrics(const FontRequest& font) const;
  QPaintDevice* device_ = nullptr;
};

// The installed family (UTF-8) a face (CP932) is drawn with, after the
// program's font substitution table: what the glyph outlines read.
std::string QtFaceFamily(std::string_view face);

}  // namespace text
