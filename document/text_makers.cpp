// Makers of texts and numeric texts in the current text setting: placed at
// a point, set into a box or fitted between two points, and the variants
// that take a style of their own.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "document/orvane_doc.h"
#include "document/property_records.h"
#include "text/text_services.h"
#include "geometry/angles.h"
#include "platform/cp932.h"
#include "text/font_list.h"
#include "text/style_record.h"
#include "text/text_measure.h"
#include "text/number_format.h"
#include "text/text_string.h"

namespace document {
namespace {

using namespace geometry;
namespace sf = text::style_field;
namespace tf = fields::text;

constexpr double kPi = 3.14159265358979323846;

// The string a numeric text shows: the given text when the current style
// says so, else the value formatted by the style (which takes the unit's
// kind as its display element).
std::string NumericTextString(double value, std::string_view given) {
  // A reference to the live current style: anything the formatter writes through the pointer stays
  // there for the next text.
  TextStyle& style = DocumentTextStyles().CurrentSetting().style;
  if (style.bytes[sf::kNumericFlags] & sf::kTextGiven) return std::string(given);
  std::string shown;
  text::FormatNumberText(value, &shown, &style);
  return shown;
}

// A text or numeric text of `type` in the current text setting.
int MakeTextOfType(const COrvaneDoc& doc, PrimitiveRecord* b, std::string_view s, double x,
                   double y, double h, std::uint8_t type) {
  // The limit counts bytes, so a double-byte character uses two. Rejected input gives 0 records,
  // which AddMade turns into -1.
  if (b == nullptr || s.size() > kMaxTextLength) return 0;
  const int n = TextRecordCount(s.size());
  // The caller's buffer must have room for n records. All are cleared before a field is set, so
  // nothing left in the buffer reaches the new text.
  for (int i = 0; i < n; ++i) b[i].Clear();
  TextStylesForDocument& styles = DocumentTextStyles();
  CurrentTextSetting& current = styles.CurrentSetting();
  int number = styles.FindTextStyleIndex(current.style.name());
  // The number is stored in one byte below, where an index of 300 would turn into 44. A style that
  // is not found, or lies beyond 254, loses its name in the current setting and is stored as 255.
  if (number < 0 || number > 254) {
    current.style.set_name("");
    number = 255;
  }
  doc.GetCurrentAttributes(b);
  // Record count and type are written after the current attributes, so nothing that call puts into
  // the head record can override them.
  b->set_nrec(static_cast<std::uint16_t>(n));
  b->set_type(type);
  Set(b, tf::x, x);
  Set(b, tf::y, y);
  Set(b, tf::h, h);
  // Box and fit are switched off in the current setting itself and stay off unless the caller
  // restores it, as WithStyle does. MakeFitted writes the record's own box and fit fields
  // afterwards.
  current.style.bytes[sf::kBoxText] = 0;
  current.style.bytes[sf::kFitKind] = 0;
  // The negated comparison also catches NaN. A height that is not positive is replaced by the
  // default style's, and the current setting keeps that height.
  if (!(text::StyleDouble(current.style, sf::kHeight) > 0)) {
    TextStyle fallback;
    styles.GetDefaultTextStyle(&fallback);
    text::SetStyleDouble(&current.style, sf::kHeight, text::StyleDouble(fallback, sf::kHeight));
  }
  const DrawingTextValues& values = doc.text_values();
  // A failed conversion gives 0 records although b is already partly filled, so callers must go by
  // the count and not by the contents.
  if (text::StyleToTextPrimitive(current.style, b, values.annotation_factor, true) != 0) return 0;
  b[1].bytes[14] = static_cast<std::uint8_t>(number);
  // These follow the style conversion, so the string length, alignment, angle and the drawing's
  // number symbols win over anything it stored in the same fields.
  Set(b, tf::nmoji, s.size());
  Set(b, tf::genten, static_cast<std::uint16_t>(current.alignment));
  Set(b, tf::kaiten, current.angle);
  Set(b, tf::dgsymbol, values.digit_symbol);
  Set(b, tf::decsymbol, values.decimal_symbol);
  Set(b, tf::nodg, values.digit_count);
  StoreTextString(b, s);
  return n;
}

// Makes a plain text at (x1, y1) first and then overwrites its size and frame fields. Kinds 1 and
// 2 fit the text along the segment to (x2, y2); any other kind makes a box spanned by the two
// points.
int MakeFitted(const COrvaneDoc& doc, PrimitiveRecord* b, std::string_view s, double x1,
               double y1, double x2, double y2, double h, int kind, std::uint8_t type) {
  const int n = MakeTextOfType(doc, b, s, x1, y1, h, type);
  if (n <= 0) return n;
  double dx = x2 - x1, dy = y2 - y1;
  const double largest = std::max(Get(b, tf::haba), Get(b, tf::takasa));
  if (kind == 1 || kind == 2) {
    double distance = std::sqrt(dx * dx + dy * dy);
    // Points that coincide give no length or direction, so a horizontal segment as long as the
    // larger character side is used: both points at (10, 5) with a side of 4 move the end to (14,
    // 5).
    if (distance < 1e-7) {
      distance = largest;
      x2 = x1 + distance;
      y2 = y1;
      dx = distance;
      dy = 0;
    }
    TextStyle fitted;
    // When the fit fails, for instance because there are no characters, the record stays a plain
    // text at (x1, y1) and n is still returned.
    if (doc.CalcFittedTextSize(kind, s, x1, y1, x2, y2, DocumentTextStyles().CurrentSetting().style,
                               &fitted) == 0) {
      Set(b, tf::takasa, text::StyleDouble(fitted, sf::kHeight));
      Set(b, tf::haba, text::StyleDouble(fitted, sf::kWidth));
      Set(b, tf::kankaku, text::StyleDouble(fitted, sf::kSpacing));
      Set(b, tf::fitflag, kind);
      // The segment alone decides direction and position here, so the angle and alignment of the
      // current setting are overwritten.
      Set(b, tf::genten, 0);
      Set(b, tf::rectflag, 0);
      Set(b, tf::kaiten, CalcAngleDeg(dx, dy));
      // In a fitted text the x1 field holds the fit length, not a coordinate. A numeric text
      // stores it times the annotation factor: a distance of 50 with a factor of 2 gives 100.
      const double length =
          type == OBJ_NUMTEXT ? distance * doc.text_values().annotation_factor : distance;
      Set(b, tf::x1, length);
      Set(b, tf::y1, 0.0);
      Set(b, tf::x2, 0.0);
      Set(b, tf::y2, 0.0);
    }
  } else {
    // In a box x1 and y1 hold its width and height, and neither may be less than the larger
    // character side. Corners 3 apart in x with a side of 5 give a width of 5.
    Set(b, tf::x1, std::max(std::fabs(dx), largest));
    Set(b, tf::y1, std::max(std::fabs(dy), largest));
    // Replaces the current alignment with the value that WrapLines also gives to the lines it cuts
    // from a box.
    Set(b, tf::genten, 8);
    Set(b, tf::x2, 0.0);
    Set(b, tf::y2, 0.0);
    Set(b, tf::rectflag, 1);
    Set(b, tf::fitflag, 0);
  }
  return n;
}

int AddMade(COrvaneDoc& doc, std::vector<PrimitiveRecord>& buffer, int count) {
  return count > 0 ? doc.AddPrimitive(count, buffer.data()) : -1;
}

// Runs `make` with the current text setting replaced by a given style,
// angle and alignment, and restores the setting afterwards.
template <typename Make>
int WithStyle(const TextStyle& style, double angle, int alignment, Make make) {
  TextStylesForDocument& styles = DocumentTextStyles();
  // The copy is needed as well as the push: when the push fails, it is all there is to restore
  // from.
  const CurrentTextSetting saved = styles.CurrentSetting();
  const bool pushed = styles.PushTextSetting() == 0;
  // Taken after the push, so the writes below go to the setting that is current from then on.
  CurrentTextSetting& current = styles.CurrentSetting();
  current.angle = angle;
  current.alignment = alignment;
  current.style = style;
  // Must come before `make`, because MakeTextOfType looks up the current style by name to get its
  // number.
  FindOrAddTextStyle(&current.style);
  const int result = make(current);
  if (pushed)
    styles.PopTextSetting();
  else
    styles.CurrentSetting() = saved;
  return result;
}

// The styled maker: box, plain or fitted by the style.
int MakeStyled(const COrvaneDoc& doc, PrimitiveRecord* b, std::string_view s, double x, double y,
               double width, double height, double angle, const TextStyle& style,
               CurrentTextSetting& current, std::uint8_t type) {
  // The box is tested first, so a style with both box and fit set makes a box. Its angle still
  // comes from the current setting, which WithStyle has filled.
  if (style.bytes[sf::kBoxText]) return MakeFitted(doc, b, s, x, y, x + width, y + height, 0, 0, type);
  const int fit = style.bytes[sf::kFitKind];
  if (fit == 0) return MakeTextOfType(doc, b, s, x, y, 0, type);
  // Set before the text is made, so that it has alignment 0 even if the fit fails and MakeFitted
  // leaves the fields as they were.
  current.alignment = 0;
  // The fit length is the diagonal of width and height: 30 by 40 at angle 0 ends 50 to the right
  // of x.
  const double length = std::sqrt(width * width + height * height);
  const double a = angle * kPi / 180.0;
  return MakeFitted(doc, b, s, x, y, x + length * std::cos(a), y + length * std::sin(a), 0, fit,
                    type);
}

void SetValue(PrimitiveRecord* b, int count, double value) {
  // Nothing was made when the count is 0, and b may then even be null.
  if (count > 0) Set(b, tf::value, value);
}

// A numeric text showing `shown` for `value`, styled as MakeStyled does.
int MakeStyledNumber(const COrvaneDoc& doc, PrimitiveRecord* b, double value,
                     std::string_view shown, double x, double y, double width, double height,
                     double angle, const TextStyle& style, CurrentTextSetting& current) {
  const int n = MakeStyled(doc, b, shown, x, y, width, height, angle, style, current, OBJ_NUMTEXT);
  SetValue(b, n, value);
  return n;
}

}  // namespace

int COrvaneDoc::MakeText(PrimitiveRecord* b, std::string_view s, double x, double y,
                         double h) const {
  return MakeTextOfType(*this, b, s, x, y, h, OBJ_TEXT);
}

int COrvaneDoc::AddText(std::string_view s, double x, double y, double h) {
  std::vector<PrimitiveRecord> buffer(TextRecordCount(s.size()));
  return AddMade(*this, buffer, MakeText(buffer.data(), s, x, y, h));
}

int COrvaneDoc::MakeFittedText(PrimitiveRecord* b, std::string_view s, double x1, double y1,
                               double x2, double y2, double h, int kind) const {
  return MakeFitted(*this, b, s, x1, y1, x2, y2, h, kind, OBJ_TEXT);
}

int COrvaneDoc::AddFittedText(std::string_view s, double x1, double y1, double x2, double y2,
                              double h, int kind) {
  // An estimate instead of TextRecordCount: the full records the bytes would fill, plus 6. It must
  // not fall below the count that MakeTextOfType clears and fills.
  std::vector<PrimitiveRecord> buffer(s.size() / tf::kBytesPerRecord + 6);
  return AddMade(*this, buffer, MakeFittedText(buffer.data(), s, x1, y1, x2, y2, h, kind));
}

// Walks the drawing's own properties in index order and returns the first whose name matches,
// ignoring case. Entries that cannot be read are passed over. No match gives nullopt, while a
// match of another kind gives an empty string, so the two can be told apart.
std::optional<std::string> COrvaneDoc::TextFieldValue(std::string_view name) const {
  for (int i = FindProperty(kDrawingPropertyOwner, 0); i >= 0;
       i = FindProperty(kDrawingPropertyOwner, i + 1)) {
    PropertySetItem item;
    if (!ReadProperty(i, &item)) continue;
    if (!platform::EqualsCp932NoCase(item.name, name)) continue;
    // Only the four text kinds have a value to show.
    return item.kind < kPropertyBytes ? item.value : std::string();
  }
  return std::nullopt;
}

int COrvaneDoc::MakeNumericText(PrimitiveRecord* b, double value, std::string_view given,
                                double x, double y, double h) const {
  const int n = MakeTextOfType(*this, b, NumericTextString(value, given), x, y, h, OBJ_NUMTEXT);
  SetValue(b, n, value);
  return n;
}

int COrvaneDoc::AddNumericText(double value, std::string_view given, double x, double y,
                               double h) {
  // Formatted here just to size the buffer; MakeNumericText formats the value again for the
  // record.
  const std::string shown = NumericTextString(value, given);
  std::vector<PrimitiveRecord> buffer(2 * TextRecordCount(shown.size() + given.size()));
  return AddMade(*this, buffer, MakeNumericText(buffer.data(), value, given, x, y, h));
}

int COrvaneDoc::MakeFittedNumericText(PrimitiveRecord* b, double value, std::string_view given,
                                      double x1, double y1, double x2, double y2, double h,
                                      int kind) const {
  const int n = MakeFitted(*this, b, NumericTextString(value, given), x1, y1, x2, y2, h, kind,
                           OBJ_NUMTEXT);
  SetValue(b, n, value);
  return n;
}

int COrvaneDoc::AddFittedNumericText(double value, std::string_view given, double x1, double y1,
                                     double x2, double y2, double h, int kind) {
  const std::string shown = NumericTextString(value, given);
  std::vector<PrimitiveRecord> buffer(shown.size() / tf::kBytesPerRecord + 6);
  return AddMade(*this, buffer,
                 MakeFittedNumericText(buffer.data(), value, given, x1, y1, x2, y2, h, kind));
}

// Writes into a copy of `style` the sizes that make the text span the distance between the points.
// Kind 2 solves for the character size along the line, kind 1 for the spacing. When there is
// nothing to measure it returns -1 and `out` is a plain copy.
int COrvaneDoc::CalcFittedTextSize(int kind, std::string_view s, double x1, double y1, double x2,
                                   double y2, const TextStyle& style, TextStyle* out) const {
  *out = style;
  const std::vector<std::string> lines =
      text::SplitString(text::ExpandFieldCodes(s, field_codes()), "\r\n");
  if (lines.empty()) return -1;
  // Field codes are already expanded, so the fit is for what is shown; with several lines the last
  // one decides.
  const std::string& line = lines.back();
  const bool independent = style.bytes[sf::kScaleIndependent] != 0;
  const bool vertical = style.bytes[sf::kVertical] != 0;
  const double scale = page_.drawing_scale;
  // A scale-independent style is divided by the drawing scale, so a height of 5 at scale 50
  // becomes 0.1. Other styles are multiplied by the annotation factor.
  const double factor = independent ? (scale != 0 ? 1.0 / scale : 1.0) : text_values_.annotation_factor;
  double hc = text::StyleDouble(style, sf::kHeight) * factor;
  double wc = text::StyleDouble(style, sf::kWidth) * factor;
  double sc = text::StyleDouble(style, sf::kSpacing) * factor;
  const double distance = std::hypot(x2 - x1, y2 - y1);
  int singles = 0, doubles = 0;
  text::CountLineChars(line, &singles, &doubles);
  const int n = singles + doubles;
  // Also guards the division by n below.
  if (n == 0) return -1;
  if (kind == 2) {
    if (wc < 1e-9) wc = hc;
    // Vertical writing runs along the character height, so the two sizes trade places for the
    // calculation and are swapped back after it.
    if (vertical) std::swap(hc, wc);
    // A line of n characters has n - 1 gaps: distance 100, 5 characters and spacing 5 give (100 -
    // 20) / 5 = 16.
    wc = (distance - (n - 1) * sc) / n;
    // The gaps alone use up the distance. Width hc with spacing -hc makes each step 0, so the
    // characters fall on one another.
    if (wc < 1e-9) {
      wc = hc;
      sc = -hc;
    }
    if (vertical) std::swap(hc, wc);
  } else if (kind == 1) {
    std::string face = text::StyleFaceName(style);
    // A zero width with a Windows font means the font's own widths, so the line is measured at
    // height 500 and scaled by hc / 500. Measured 1000 at hc 5 is 10; over a distance of 30 with 5
    // characters the spacing is (30 - 10) / 4 = 5.
    if (text::IsWindowsFontName(&face) && wc < 1e-9) {
      text::FontRequest font;
      font.face = face;
      font.height = 500;
      font.bold = style.bytes[sf::kBold] != 0;
      font.italic = style.bytes[sf::kItalic] != 0;
      font.underline = style.bytes[sf::kUnderline] != 0;
      font.charset = style.bytes[sf::kCharset];
      font.pitch_and_family = style.bytes[sf::kPitchAndFamily];
      const double measured = text::CurrentTextMeasurer().LineWidth(font, line);
      sc = n > 1 ? (distance - measured * hc / 500.0) / (n - 1) : 0.0;
    } else {
      if (wc < 1e-9) wc = hc;
      if (vertical) std::swap(hc, wc);
      const double r = text_values_.double_byte_width_ratio;
      // Here a double-byte character counts as r widths. With r = 2 and wc = 1, 3 double-byte and
      // 4 single-byte characters take 10, and a distance of 22 leaves (22 - 10) / 6 = 2 per gap. A
      // single character has no gap and gets 0.
      sc = n > 1 ? (distance - (doubles * r + singles) * wc) / (n - 1) : 0.0;
      if (vertical) std::swap(hc, wc);
    }
  }
  // Takes the sizes of a scale-independent style back to its own units; those of other styles are
  // returned with the annotation factor still in them.
  if (independent) {
    hc *= scale;
    wc *= scale;
    sc *= scale;
  }
  text::SetStyleDouble(out, sf::kHeight, hc);
  text::SetStyleDouble(out, sf::kWidth, wc);
  text::SetStyleDouble(out, sf::kSpacing, sc);
  out->bytes[sf::kBoxText] = 0;
  return 0;
}

int COrvaneDoc::MakeTextWithStyle(PrimitiveRecord* b, std::string_view s, double x, double y,
                                  double width, double height, double angle, int alignment,
                                  const TextStyle& style) {
  return WithStyle(style, angle, alignment, [&](CurrentTextSetting& current) {
    return MakeStyled(*this, b, s, x, y, width, height, angle, style, current, OBJ_TEXT);
  });
}

int COrvaneDoc::AddTextInBoxWithStyle(std::string_view s, double x, double y, double width,
                                      double height, double angle, int alignment,
                                      const TextStyle& style) {
  std::vector<PrimitiveRecord> buffer(s.size() / tf::kBytesPerRecord + 6);
  return AddMade(*this, buffer,
                 MakeTextWithStyle(buffer.data(), s, x, y, width, height, angle, alignment, style));
}

int COrvaneDoc::MakeNumericTextWithStyle(PrimitiveRecord* b, double value, std::string_view given,
                                         double x, double y, double width, double height,
                                         double angle, int alignment, const TextStyle& style) {
  return WithStyle(style, angle, alignment, [&](CurrentTextSetting& current) {
    return MakeStyledNumber(*this, b, value, NumericTextString(value, given), x, y, width, height,
                            angle, style, current);
  });
}

int COrvaneDoc::AddNumericTextWithStyle(double value, std::string_view given, double x, double y,
                                        double width, double height, double angle, int alignment,
                                        const TextStyle& style) {
  // Formatting, sizing and adding all run inside WithStyle, because NumericTextString reads the
  // current style. Formatted outside, the string would follow the setting being replaced and the
  // buffer could have the wrong size.
  return WithStyle(style, angle, alignment, [&](CurrentTextSetting& current) {
    const std::string shown = NumericTextString(value, given);
    std::vector<PrimitiveRecord> buffer(shown.size() / tf::kBytesPerRecord + 6);
    return AddMade(*this, buffer,
                   MakeStyledNumber(*this, buffer.data(), value, shown, x, y, width, height, angle,
                                    style, current));
  });
}

int COrvaneDoc::GetTextString(const PrimitiveRecord* t, std::string* out, int* breaks) const {
  return text::GetTextString(t, AvailableRecords(t), out, breaks, field_codes());
}

}  // namespace document
