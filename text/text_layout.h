// The geometry of text and numeric-text primitives as a view shows them:
// their five-point outline for each layout kind, the width of one line, the
// height a box text needs when wrapped, the glyph transform, the visibility
// test and the split of a box text into one text record per line.
//
// Everything here is computed from the stored sizes, the drawing's scale
// and half-width ratio and a text measurer, never from a window, so frames
// that commands store in the drawing come out the same on every machine.
// Strings are Shift-JIS (CP932).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "text/text_measure.h"
#include "text/text_string.h"

namespace geometry {
class RecordBuffer;
}

namespace text {

// Height, width, spacing and line gap of a text in world units.
struct TextSizes {
  double height = 0, width = 0, spacing = 0, line_gap = 0;
};

// The four sizes of a text record: the width is the height when 0; paper
// sizes (scaleflag) are divided by the drawing scale; vertical writing
// exchanges height and width.
TextSizes NormalizedTextSizes(const geometry::PrimitiveRecord* text, double drawing_scale);

// A font as the outline-font renderers make it from a text record.
struct TextFontSpec {
  std::string face;        // CP932, never empty
  int height = 0;          // > 0 cell height, < 0 character height, in pixels
  int width = 0;           // average character width in pixels; 0 the face's own
  int escapement = 0;      // tenths of a degree
  int weight = 400;
  bool italic = false, underline = false, strikeout = false;
  std::uint8_t charset = 0, pitch_and_family = 0;
  // The request a measurer takes for this font.
  FontRequest Request() const;
};

// Makes the font of a text record at `pixel_scale` pixels per world unit:
// with `cell` the height is the cell height and the width half the
// character width; otherwise the height is the character height (the cell
// height with `height_fit`) and the width the character width. The sizes
// come back in world units. False, with no font, when the height is not a
// finite number of at least one pixel or the face name is empty.
bool MakeTextFont(const geometry::PrimitiveRecord* text, int available, double drawing_scale,
                  double pixel_scale, bool cell, bool height_fit, TextFontSpec* font,
                  TextSizes* sizes);

// What the layout needs of the view and the drawing.
struct TextLayoutContext {
  double drawing_scale = 1.0;     // paper length per world length
  double half_width_ratio = 0.5;  // single-byte width per character width
  double scale_x = 1.0, scale_y = 1.0;  // pixels per world unit
  double clip_xmin = 0, clip_xmax = 0, clip_ymin = 0, clip_ymax = 0;
  // Set by callers that store the result in the drawing: the result does
  // not depend on the window's resolution.
  int text_measure_mode = 0;
  int use_500_corner = 1;  // Text/"bUse500XTCorner"
  int font_use_width = 1;  // General/"bFontUseWidth"
  int text_height_fit = 0; // Text/"bTextHeightFit"
  // The window's measurer; null takes CurrentTextMeasurer().
  const TextMeasurer* window_measurer = nullptr;
  // The default printer's measurer and resolution; null when there is none,
  // and the window's measurer is used instead.
  const TextMeasurer* printer_measurer = nullptr;
  double printer_dpi_x = 0, printer_dpi_y = 0;
  // The drawing whose facts the texts' field codes show (may be null).
  const FieldCodeSource* fields = nullptr;
};

// The text as displayed (GetTextString); empty for a record that is not a
// text.
std::string DisplayedText(const geometry::PrimitiveRecord* text, int available,
                          const FieldCodeSource* fields);

// One character of a CP932 string at `pos`: 0 at the end or at a lead byte
// without its trail byte, else 1 or 2. In line: the layouts of a drawing's
// texts ask it for every character, and most are ASCII, never a lead byte.
inline std::size_t TextCharLength(std::string_view s, std::size_t pos) {
  if (pos >= s.size() || s[pos] == 0) return 0;
  const unsigned char c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80 || !platform::IsCp932LeadByte(c)) return 1;
  return pos + 1 < s.size() && s[pos + 1] != 0 ? 2 : 0;
}

// The width of the line starting at the beginning of `s`, up to CR or the
// end: char_width + spacing per double-byte character, char_width x ratio +
// spacing per single-byte one, less one final spacing. `stop` receives the
// index at which it stopped (the CR, the end or a lone lead byte). In
// line, for the layouts of a whole drawing's texts.
inline double MeasureTextLine(std::string_view s, double char_width, double spacing,
                              double half_width_ratio, std::size_t* stop = nullptr) {
  double sum = 0;
  std::size_t pos = 0;
  while (pos < s.size() && s[pos] != '\r') {
    const std::size_t len = TextCharLength(s, pos);
    if (len == 0) break;
    sum += (len == 2 ? char_width : char_width * half_width_ratio) + spacing;
    pos += len;
  }
  if (sum >= spacing) sum -= spacing;
  if (stop) *stop = pos;
  return sum;
}

// The closed outline (point 4 repeats point 0) of a text record in world
// units; all five points at the position when there is nothing to measure.
void GetTextOutline(const geometry::PrimitiveRecord* text, int available,
                    const TextLayoutContext& context, double xs[5], double ys[5]);

// The box of the outline's points 0-3; z is the elevation. box = min x, y,
// z, max x, y, z.
void GetTextExtents(const geometry::PrimitiveRecord* text, int available,
                    const TextLayoutContext& context, double box[6]);

// Box texts: 1 with the height of the wrapped contents; otherwise 0 with 0.
int GetWrappedTextHeight(const geometry::PrimitiveRecord* text, int available,
                         const TextLayoutContext& context, double* length);

// Loads the current 2D transform with the glyph transform of a text: shear
// by the slant, then a counter-clockwise turn by the angle (degrees).
void SetTextSlantMatrix(double angle, double slant, int vertical);

// 0 outside the clip window, 1 wholly inside, -1 on its edge.
int IsTextVisible(const geometry::PrimitiveRecord* text, int available,
                  const TextLayoutContext& context);

// A box text in a proportional outline font as one text record per line,
// wrapped at pixel widths on the window's measurer: appends the records to
// `out` and returns their count, or -1 (nothing appended) for an empty
// text, a text without a font or when memory runs out.
int SplitBoxTextLines(const geometry::PrimitiveRecord* text, int available,
                      const TextLayoutContext& context, geometry::RecordBuffer* out);

}  // namespace text
