#include <gtest/gtest.h>

#include <vector>

#include "geometry/primitive_record.h"
#include "text/style_record.h"
#include "text/text_measure.h"
#include "text/text_string.h"

namespace text {
namespace {

using geometry::PrimitiveRecord;
namespace sf = style_field;
namespace tf = geometry::fields::text;

const std::string kKanji = "\x8a\xbf";  // one double-byte character

std::vector<PrimitiveRecord> MakeTextRecords(std::string_view s, std::uint8_t type = 5) {
  std::vector<PrimitiveRecord> r(geometry::TextRecordCount(s.size()));
  r[0].set_type(type);
  geometry::StoreTextString(r.data(), s);
  return r;
}

TEST(TextString, RawStringNormalisesBreaksAndStaysInsideThePrimitive) {
  auto r = MakeTextRecords("ab\rcd\nef");
  std::string s;
  EXPECT_EQ(GetTextStringRaw(r.data(), static_cast<int>(r.size()), &s), 10);
  EXPECT_EQ(s, "ab\r\ncd\r\nef");
  // nmoji larger than the records hold: read only what the primitive has.
  auto long_text = MakeTextRecords(std::string(60, 'x'));
  Set(long_text.data(), tf::nmoji, 5000);
  EXPECT_EQ(GetTextStringRaw(long_text.data(), static_cast<int>(long_text.size()), &s), 60);
  PrimitiveRecord line{};
  line.set_type(2);
  EXPECT_EQ(GetTextStringRaw(&line, 1, &s), -2);
  EXPECT_EQ(GetTextStringRaw(nullptr, 1, &s), -1);
}

TEST(TextString, FieldCodesAndBreakCount) {
  auto lookup = [](std::string_view name) -> std::optional<std::string> {
    if (name == "No") return std::string("A-12");
    return std::nullopt;
  };
  EXPECT_EQ(ExpandFieldCodes("x{PSET:No}y{PSET:Q}{PSET:", lookup), "xA-12y{ERR:Q}{PSET:");
  auto r = MakeTextRecords("{PSET:No}\r2\r");
  std::string s;
  int breaks = 0;
  EXPECT_GT(GetTextString(r.data(), static_cast<int>(r.size()), &s, &breaks, lookup), 0);
  EXPECT_EQ(s, "A-12\r\n2\r\n");
  EXPECT_EQ(breaks, 2);
}

TEST(TextString, NumberFormatting) {
  TextStyle style{};
  style.bytes[sf::kDecimalCount] = 2;
  style.bytes[sf::kDigitCount] = 3;
  style.bytes[sf::kDigitSymbol] = ',';
  style.bytes[sf::kDecimalSymbol] = '.';
  EXPECT_EQ(FormatNumberText(1234567.125, style), "1234567.13");
  style.bytes[sf::kNumericFlags] = sf::kGroupDigits;
  EXPECT_EQ(FormatNumberText(1234567.125, style), "1,234,567.13");
  EXPECT_EQ(FormatNumberText(-999.999, style), "-1,000.00");
  style.bytes[sf::kDecimalCount] = 0;
  EXPECT_EQ(FormatNumberText(12.5, style), "13");
}

TEST(TextString, SplittingAndCounting) {
  EXPECT_EQ(SplitString("a\r\nb\r\n\r\nc", "\r\n"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(SplitString("\r\n", "\r\n").empty());
  int singles = 0, doubles = 0;
  CountLineChars("ab" + kKanji + "c\rzzz", &singles, &doubles);
  EXPECT_EQ(singles, 3);
  EXPECT_EQ(doubles, 1);

  std::size_t end = 0;
  bool has_double = false, has_single = false;
  int count = 0;
  // A trail byte equal to CR (0x0D is no trail byte, but '\\' 0x5C is) does
  // not end the line.
  const std::string text = "a" + kKanji + "\x95\x5c" + "\rb";
  EXPECT_EQ(SplitTextLine(text, &end, &has_double, &has_single, &count), 5);
  EXPECT_EQ(end, 5u);
  EXPECT_TRUE(has_double);
  EXPECT_TRUE(has_single);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(SplitTextLine("abc", &end, &has_double, &has_single, &count), 3);
  EXPECT_EQ(end, std::string_view::npos);
  EXPECT_FALSE(has_double);
}

TEST(StyleRecord, StyleRoundTripsThroughTheRecordsAndScales) {
  TextStyle style{};
  SetStyleDouble(&style, sf::kHeight, 3.5);
  SetStyleDouble(&style, sf::kWidth, 2.0);
  SetStyleDouble(&style, sf::kSpacing, 0.5);
  SetStyleDouble(&style, sf::kLineSpacing, 1.0);
  style.bytes[sf::kItalic] = 1;
  style.bytes[sf::kCharset] = 128;
  style.bytes[sf::kFitKind] = 2;
  style.bytes[sf::kDecimalCount] = 3;
  SetStyleFaceName(&style, "Gothic");
  PrimitiveRecord r[4] = {};
  EXPECT_EQ(StyleToTextPrimitive(style, r, 1e-10, true), -2);
  EXPECT_EQ(StyleToTextPrimitive(style, r, 2.0, true), 0);
  EXPECT_EQ(r[1].type(), geometry::CMARK);
  EXPECT_EQ(r[3].type(), geometry::CMARK);
  EXPECT_DOUBLE_EQ(Get(r, tf::takasa), 7.0);
  EXPECT_DOUBLE_EQ(Get(r, tf::haba), 4.0);
  EXPECT_DOUBLE_EQ(Get(r, tf::kankaku), 1.0);
  EXPECT_EQ(Get(r, tf::fitflag), 2);
  EXPECT_EQ(Get(r, tf::nodec), 3);
  TextStyle back;
  TextPrimitiveToStyle(r, &back);
  EXPECT_DOUBLE_EQ(StyleDouble(back, sf::kHeight), 7.0);
  EXPECT_EQ(StyleFaceName(back), "Gothic");
  EXPECT_EQ(back.bytes[sf::kCharset], 128);
  // A scale-independent style keeps its sizes.
  style.bytes[sf::kScaleIndependent] = 1;
  StyleToTextPrimitive(style, r, 2.0, false);
  EXPECT_DOUBLE_EQ(Get(r, tf::takasa), 3.5);
  EXPECT_NE(CompareTextStyles(style, back), 0);
  EXPECT_EQ(CompareTextStyles(style, style), 0);
}

TEST(StyleRecord, FacesAreCheckedThroughTheMeasurer) {
  FixedMetricMeasurer measurer({"Gothic"});
  ScopedTextMeasurer scoped(&measurer);
  std::string face;
  EXPECT_EQ(IsVectorFontName(&face), 0);
  EXPECT_EQ(face, kVectorFontFace);
  face = "Gothic";
  EXPECT_EQ(IsVectorFontName(&face), 1);
  TextStyle style{};
  SetStyleFaceName(&style, "Gothic");
  EXPECT_FALSE(CheckFontName(&style));
  EXPECT_EQ(style.bytes[sf::kFontKind], 1);
  SetStyleFaceName(&style, "Missing");
  EXPECT_TRUE(CheckFontName(&style));
  EXPECT_EQ(StyleFaceName(style), kVectorFontFace);
  EXPECT_EQ(style.bytes[sf::kFontKind], 0);
  FontRequest font;
  EXPECT_DOUBLE_EQ(measurer.LineWidth(font, "ab" + kKanji), 1000.0);
}

}  // namespace
}  // namespace text
