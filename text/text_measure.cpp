/*
 * Measures text from the font height alone, character widths going through the same sum as whole
 * lines. A process-wide pointer picks the measurer callers get. It is borrowed, so a measurer must
 * outlive its installation.
 */
#include "text/text_measure.h"

#include "platform/cp932.h"

namespace text {
namespace {

TextMeasurer* g_measurer = nullptr;

}  // namespace

bool FixedMetricMeasurer::IsFaceInstalled(std::string_view face) const {
  for (const std::string& installed : faces_)
    if (platform::EqualsCp932NoCase(installed, face)) return true;
  return false;
}

double FixedMetricMeasurer::LineWidth(const FontRequest& font, std::string_view line) const {
  double width = 0.0;
  for (std::size_t pos = 0; pos < line.size();) {
    // A length of 0 counts as a half-width character and still moves on one byte, so the loop
    // ends. At height 500, one double-byte and two single-byte characters give 500 + 250 + 250 =
    // 1000.
    const std::size_t n = platform::Cp932CharLength(line, pos);
    width += n >= 2 ? font.height : font.height / 2;
    pos += n == 0 ? 1 : n;
  }
  return width;
}

bool FixedMetricMeasurer::CharAbcWidth(const FontRequest& font, std::string_view character,
                                       double* width) const {
  *width = LineWidth(font, character);
  return true;
}

bool FixedMetricMeasurer::CharWidth(const FontRequest& font, std::string_view character,
                                    double* width) const {
  *width = LineWidth(font, character);
  return true;
}

bool FixedMetricMeasurer::Descent(const FontRequest& font, double* descent) const {
  *descent = font.height / 8;
  return true;
}

TextMeasurer& CurrentTextMeasurer() {
  static FixedMetricMeasurer fallback;
  // Null selects the fallback, so SetTextMeasurer(nullptr) brings it back.
  return g_measurer ? *g_measurer : fallback;
}

void SetTextMeasurer(TextMeasurer* measurer) { g_measurer = measurer; }

ScopedTextMeasurer::ScopedTextMeasurer(TextMeasurer* measurer) : previous_(g_measurer) {
  g_measurer = measurer;
}

ScopedTextMeasurer::~ScopedTextMeasurer() { g_measurer = previous_; }

}  // namespace text
