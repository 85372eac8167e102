/*
 * Moves a style's values between its packed bytes and the fields of a text's records, and decides
 * when two styles count as the same. Writing multiplies sizes by the scale and reading divides by
 * it, so both must agree on which fields are sizes. Reading ends by comparing the result with the
 * registered style the text refers to, and that comparison first passes copies of both styles
 * through the font list check.
 */
#include "text/style_record.h"

#include <cmath>
#include <cstring>

#include "platform/cp932.h"
#include "text/font_list.h"
#include "text/text_measure.h"

namespace text {

using geometry::PrimitiveRecord;
namespace sf = style_field;
namespace tf = geometry::fields::text;

double StyleDouble(const TextStyle& style, int offset) {
  return geometry::le::Load<double>(style.bytes + offset);
}

void SetStyleDouble(TextStyle* style, int offset, double value) {
  geometry::le::Store<double>(style->bytes + offset, value);
}

// A face may fill the field without a closing zero, so the search stops after 32 bytes.
std::string StyleFaceName(const TextStyle& style) {
  const char* begin = reinterpret_cast<const char*>(style.bytes + sf::kFace);
  return std::string(begin, strnlen(begin, sf::kFaceSize));
}

void SetStyleFaceName(TextStyle* style, std::string_view cp932) {
  // Keeps at most 31 of the 32 bytes, so that a zero follows even the longest face.
  const std::string_view kept =
      platform::TruncateCp932(cp932.substr(0, cp932.find('\0')), sf::kFaceSize - 1);
  // Clears the whole field first, or the tail of a longer old face would remain behind the new
  // one.
  std::memset(style->bytes + sf::kFace, 0, sf::kFaceSize);
  std::memcpy(style->bytes + sf::kFace, kept.data(), kept.size());
}

int StyleToTextPrimitive(const TextStyle& style, PrimitiveRecord* t, double scale, bool numeric) {
  // Written as a negated >= so that a NaN, for which >= is false, is refused too.
  if (!(scale >= 1e-9)) return -2;
  for (int i = 1; i <= 3; ++i) t[i].set_type(geometry::CMARK);
  const std::uint8_t* b = style.bytes;
  // With scale 50 a height of 3 is stored as 150, or as 3 in a scale-independent style. The slant
  // is not a size and stays unscaled.
  const double factor = b[sf::kScaleIndependent] ? 1.0 : scale;
  Set(t, tf::takasa, StyleDouble(style, sf::kHeight) * factor);
  Set(t, tf::haba, StyleDouble(style, sf::kWidth) * factor);
  Set(t, tf::kankaku, StyleDouble(style, sf::kSpacing) * factor);
  Set(t, tf::pitch, StyleDouble(style, sf::kLineSpacing) * factor);
  Set(t, tf::katamuki, StyleDouble(style, sf::kSlant));
  Set(t, tf::fonttype, b[sf::kFontKind]);
  Set(t, tf::rectflag, b[sf::kBoxText]);
  Set(t, tf::pitchflag, b[sf::kPitchFlag]);
  Set(t, tf::pointflag, b[sf::kPointUnit]);
  Set(t, tf::scaleflag, b[sf::kScaleIndependent]);
  Set(t, tf::tateflag, b[sf::kVertical]);
  Set(t, tf::fitflag, b[sf::kFitKind]);
  // The vector font has no character set or decorations: a text keeps the
  // ones it had.
  if (b[sf::kFontKind] == 1) {
    Set(t, tf::charset, b[sf::kCharset]);
    Set(t, tf::family, b[sf::kPitchAndFamily]);
    Set(t, tf::italic, b[sf::kItalic]);
    Set(t, tf::bold, b[sf::kBold]);
    Set(t, tf::underline, b[sf::kUnderline]);
    Set(t, tf::strikeout, b[sf::kStrikeout]);
  }
  SetText(t, tf::facename, StyleFaceName(style));
  // A text written without `numeric` keeps whatever its numeric fields held.
  if (numeric) {
    Set(t, tf::unit, b[sf::kUnit]);
    Set(t, tf::unitdisp, b[sf::kUnitDisplay]);
    Set(t, tf::item, b[sf::kItem]);
    Set(t, tf::hi5, b[sf::kHi5]);
    Set(t, tf::textflag, b[sf::kNumericFlags]);
    Set(t, tf::dgsymbol, b[sf::kDigitSymbol]);
    Set(t, tf::decsymbol, b[sf::kDecimalSymbol]);
    Set(t, tf::nodg, static_cast<std::int8_t>(b[sf::kDigitCount]));
    Set(t, tf::nodec, static_cast<std::int8_t>(b[sf::kDecimalCount]));
  }
  return 0;
}

int TextPrimitiveToStyle(const PrimitiveRecord* t, TextStyle* style, double scale,
                         const TextStyleSource& source) {
  // Done before the checks, so the error returns below still leave the default style in `style`.
  source.GetDefaultTextStyle(style);
  if (t == nullptr || (t->type() != geometry::OBJ_TEXT && t->type() != geometry::OBJ_NUMTEXT))
    return -1;
  if (!(scale >= 1e-9)) return -2;
  std::uint8_t* b = style->bytes;
  b[sf::kScaleIndependent] = Get(t, tf::scaleflag);
  const double factor = b[sf::kScaleIndependent] ? 1.0 : scale;
  SetStyleDouble(style, sf::kHeight, Get(t, tf::takasa) / factor);
  SetStyleDouble(style, sf::kWidth, Get(t, tf::haba) / factor);
  SetStyleDouble(style, sf::kSpacing, Get(t, tf::kankaku) / factor);
  SetStyleDouble(style, sf::kLineSpacing, Get(t, tf::pitch) / factor);
  SetStyleDouble(style, sf::kSlant, Get(t, tf::katamuki));
  b[sf::kBoxText] = Get(t, tf::rectflag);
  b[sf::kPitchFlag] = Get(t, tf::pitchflag);
  b[sf::kPointUnit] = Get(t, tf::pointflag);
  b[sf::kVertical] = Get(t, tf::tateflag);
  b[sf::kFitKind] = Get(t, tf::fitflag);
  b[sf::kCharset] = Get(t, tf::charset);
  b[sf::kPitchAndFamily] = Get(t, tf::family);
  b[sf::kItalic] = Get(t, tf::italic);
  b[sf::kBold] = Get(t, tf::bold);
  b[sf::kUnderline] = Get(t, tf::underline);
  b[sf::kStrikeout] = Get(t, tf::strikeout);
  b[sf::kUnit] = Get(t, tf::unit);
  b[sf::kUnitDisplay] = Get(t, tf::unitdisp);
  b[sf::kItem] = Get(t, tf::item);
  b[sf::kHi5] = Get(t, tf::hi5);
  b[sf::kNumericFlags] = Get(t, tf::textflag);
  b[sf::kDigitSymbol] = Get(t, tf::dgsymbol);
  b[sf::kDecimalSymbol] = Get(t, tf::decsymbol);
  b[sf::kDigitCount] = static_cast<std::uint8_t>(Get(t, tf::nodg));
  b[sf::kDecimalCount] = static_cast<std::uint8_t>(Get(t, tf::nodec));
  std::string face = GetText(t, tf::facename);
  // May put the vector font's name in place of a blank face, so it has to run before the face is
  // stored. A face that is not installed is kept here.
  b[sf::kFontKind] = static_cast<std::uint8_t>(IsWindowsFontName(&face));
  SetStyleFaceName(style, face);

  const int number = Get(t, tf::style);
  style->set_name("");
  if (number < 0) return number;
  TextStyle registered;
  // A text changed since it was written no longer matches its style and is reported as having
  // none. The comparison's tolerance absorbs the rounding left by multiplying and dividing by the
  // scale.
  if (source.GetTextStyle(number, &registered) < 0 || CompareTextStyles(registered, *style) != 0)
    return -1;
  style->set_name(registered.name());
  return number;
}

int CompareTextStyles(const TextStyle& first, const TextStyle& second) {
  // Faces as they would be drawn: one that is not installed is the vector
  // font's, and the font kind follows the face.
  TextStyle a = first, b = second;
  CheckFontName(&a);
  CheckFontName(&b);
  auto same = [&](int offset) {
    return std::fabs(StyleDouble(a, offset) - StyleDouble(b, offset)) <= 1e-9;
  };
  // With fit kind 2, widths of 5 and 7 still compare equal; with 1, different spacings do. Taking
  // the kind from one style is enough, since differing kinds are told apart further down.
  const int fit = a.bytes[sf::kFitKind];
  if (!same(sf::kHeight)) return 1;
  if (fit != 2 && !same(sf::kWidth)) return 1;
  if (fit != 1 && !same(sf::kSpacing)) return 1;
  if (!same(sf::kLineSpacing) || !same(sf::kSlant)) return 1;
  // Relies on offsets 72 to 77 being adjacent one-byte flags, as the later loop does for 78 to 83;
  // a field moved into or out of these ranges changes what is compared.
  for (int offset = sf::kFontKind; offset <= sf::kVertical; ++offset)
    if (a.bytes[offset] != b.bytes[offset]) return 1;
  if (a.bytes[sf::kFitKind] != b.bytes[sf::kFitKind]) return 1;
  for (int offset = sf::kCharset; offset <= sf::kStrikeout; ++offset)
    if (a.bytes[offset] != b.bytes[offset]) return 1;
  return platform::EqualsCp932NoCase(StyleFaceName(a), StyleFaceName(b)) ? 0 : 1;
}

bool CheckFontName(TextStyle* style) {
  std::string face = StyleFaceName(*style);
  // Taken before the check overwrites the face. An empty face becomes the vector font too, but is
  // not reported as replaced.
  const bool named = !face.empty() && face != kVectorFontFace;
  style->bytes[sf::kFontKind] = static_cast<std::uint8_t>(CheckFontName(&face));
  SetStyleFaceName(style, face);
  return named && face == kVectorFontFace;
}

}  // namespace text
