// The one way the program measures text set in an outline font: the width
// of a line, the advance of one character and whether a face is installed.
//
// The document measures through this interface when it fits or wraps a text
// set in a font other than the built-in vector font; the view measures with
// the same one. The program installs a measurer backed by the window
// system's fonts (text/qt/qt_text_measure.h); until then, and in tests, a
// fixed-metric measurer answers. Strings are Shift-JIS (CP932).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// A font as the texts describe it: face, height in logical units and the
// flags of the style.
struct FontRequest {
  std::string face;  // CP932
  double height = 500.0;
  double width = 0.0;  // the character width; 0 the face's own proportions
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::uint8_t charset = 0;
  std::uint8_t pitch_and_family = 0;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // True when a font of that face is installed.
  virtual bool IsFaceInstalled(std::string_view face) const = 0;
  // Width of a one-line string in the font, in the font's logical units.
  virtual double LineWidth(const FontRequest& font, std::string_view line) const = 0;
  // The A + B + C widths of one character (one or two bytes); false when
  // the font cannot give them.
  virtual bool CharAbcWidth(const FontRequest& font, std::string_view character,
                            double* width) const = 0;
  // The plain advance of one character; false when it cannot be had.
  virtual bool CharWidth(const FontRequest& font, std::string_view character,
                         double* width) const = 0;
  // How far the font reaches below the baseline, in the font's logical
  // units; false (and 0) when the font cannot say.
  virtual bool Descent(const FontRequest& font, double* descent) const {
    (void)font;
    *descent = 0;
    return false;
  }
};

// A measurer with fixed metrics: a single-byte character is half the font
// height wide, a double-byte one the full height; the descent is an eighth
// of the height. The faces it reports as
// installed are those it was given.
class FixedMetricMeasurer : public TextMeasurer {
 public:
  explicit FixedMetricMeasurer(std::vector<std::string> installed_faces = {})
      : faces_(std::move(installed_faces)) {}
  bool IsFaceInstalled(std::string_view face) const override;
  double LineWidth(const FontRequest& font, std::string_view line) const override;
  bool CharAbcWidth(const FontRequest& font, std::string_view character,
                    double* width) const override;
  bool CharWidth(const FontRequest& font, std::string_view character,
                 double* width) const override;
  bool Descent(const FontRequest& font, double* descent) const override;

 private:
  std::vector<std::string> faces_;
};

// The measurer in force (a FixedMetricMeasurer without faces until one is
// installed).
TextMeasurer& CurrentTextMeasurer();
void SetTextMeasurer(TextMeasurer* measurer);

// Installs a measurer for the life of the object, for tests.
class ScopedTextMeasurer {
 public:
  explicit ScopedTextMeasurer(TextMeasurer* measurer);
  ~ScopedTextMeasurer();
  ScopedTextMeasurer(const ScopedTextMeasurer&) = delete;
  ScopedTextMeasurer& operator=(const ScopedTextMeasurer&) = delete;

 private:
  TextMeasurer* previous_;
};

}  // namespace text
