/*
 * Follows texts between their stored and their usable form: strings packed into a run of primitive
 * records and read back raw or as displayed, and styles copied between their own bytes and the
 * same records. Records come from one helper, after which a test alters single fields to get a
 * damaged or unusual text. The string readers return a length, or a negative code for input that
 * is no text. Style tests that depend on installed faces put a fixed-metric measurer, and in one
 * case a font list, in place through scoped objects, because the functions under test take neither
 * as an argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/primitive_record.h"
#include "text/font_list.h"
#include "text/style_description.h"
#include "text/style_record.h"
#include "text/text_measure.h"
#include "text/text_string.h"

namespace text {
namespace {

using geometry::PrimitiveRecord;
namespace sf = style_field;
namespace tf = geometry::fields::text;

const std::string kKanji = "\x8a\xbf";  // one double-byte character

// Sizes the run from the string's length, marks its first record with the type and stores the
// string. The default type 5 is accepted as a text; tests that need a refusal use type 2.
std::vector<PrimitiveRecord> MakeTextRecords(std::string_view s, std::uint8_t type = 5) {
  std::vector<PrimitiveRecord> r(geometry::TextRecordCount(s.size()));
  r[0].set_type(type);
  geometry::StoreTextString(r.data(), s);
  return r;
}

TEST(TextString, RawStringNormalisesBreaksAndStaysInsideThePrimitive) {
  auto r = MakeTextRecords("ab\rcd\nef");
  std::string s;
  // The result is the length written: 8 stored bytes plus the LF added after the lone CR. The lone
  // LF is kept and adds nothing.
  EXPECT_EQ(GetTextStringRaw(r.data(), static_cast<int>(r.size()), &s), 9);
  EXPECT_EQ(s, "ab\r\ncd\nef");
  // nmoji larger than the records hold: read only what the primitive has.
  auto long_text = MakeTextRecords(std::string(60, 'x'));
  Set(long_text.data(), tf::nmoji, 5000);
  // Five records hold 96 string bytes, far fewer than 5000, and the zero byte after the sixtieth x
  // ends the text.
  EXPECT_EQ(GetTextStringRaw(long_text.data(), static_cast<int>(long_text.size()), &s), 60);
  PrimitiveRecord line{};
  line.set_type(2);
  // The codes differ: -2 for a record that is no text, -1 for a null pointer.
  EXPECT_EQ(GetTextStringRaw(&line, 1, &s), -2);
  EXPECT_EQ(GetTextStringRaw(nullptr, 1, &s), -1);
}

TEST(TextString, RecordCountsAndDoubleByteCharactersAcrossRecords) {
  // A string record holds 48 bytes and the closing zero needs one of them. 47 + 1 fits into one
  // string record after three others, which makes 4; 48 + 1 needs a second, and 96 + 1 a third.
  EXPECT_EQ(geometry::TextRecordCount(47), 4);
  EXPECT_EQ(geometry::TextRecordCount(48), 5);  // its zero byte lies in record 4
  EXPECT_EQ(geometry::TextRecordCount(96), 6);
  // A lead byte at string byte 47 continues in record 4.
  const std::string s = std::string(47, 'a') + kKanji + "b";
  auto r = MakeTextRecords(s);
  // 47 + 2 + 1 = 50 bytes and the zero byte need two string records, so 3 + 2 = 5.
  ASSERT_EQ(r.size(), 5u);
  std::string shown;
  EXPECT_EQ(GetTextString(r.data(), static_cast<int>(r.size()), &shown, nullptr, nullptr), 50);
  EXPECT_EQ(shown, s);
  // A lead byte ending the string keeps no partner from beyond it.
  auto lone = MakeTextRecords("ab\x8a");
  EXPECT_EQ(GetTextString(lone.data(), static_cast<int>(lone.size()), &shown, nullptr, nullptr),
            3);
  EXPECT_EQ(shown, "ab\x8a");
}

// Reads the same stored text in two ways. The displayed form shortens CR LF to CR, turns a tab
// into a space and drops other control bytes. The raw form keeps those bytes and only completes a
// CR that has no LF.
TEST(TextString, DisplayedAndRawLineBreaks) {
  struct Case {
    const char* stored;
    const char* shown;
    // The number of CRs in the displayed text, a final one included: "a\rb" would give 1, and the
    // last row gives 3.
    int breaks;
    const char* raw;
  };
  const Case cases[] = {
      {"A\r\nB", "A\rB", 1, "A\r\nB"},
      {"A\rB", "A\rB", 1, "A\r\nB"},
      {"A\nB", "AB", 0, "A\nB"},  // a lone LF: dropped when shown, kept raw
      {"A\tB", "A B", 0, "A\tB"},
      {"A\x01\x7f" "B\xb1", "AB\xb1", 0, "A\x01\x7f" "B\xb1"},
      {"one", "one", 0, "one"},
      {"a\r\r\nb\r", "a\r\rb\r", 3, "a\r\n\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto r = MakeTextRecords(c.stored);
    std::string s;
    int breaks = -1;
    GetTextString(r.data(), static_cast<int>(r.size()), &s, &breaks, nullptr);
    EXPECT_EQ(s, c.shown);
    EXPECT_EQ(breaks, c.breaks);
    GetTextStringRaw(r.data(), static_cast<int>(r.size()), &s);
    EXPECT_EQ(s, c.raw);
  }
  std::string s;
  // Returns how many breaks were completed, here the CR after a and the one after d. The existing
  // CR LF and the lone LF do not count.
  EXPECT_EQ(NormaliseLineBreaks("a\rb\r\nc\nd\r", &s), 2);
  EXPECT_EQ(s, "a\r\nb\r\nc\nd\r\n");
  // Returns the bytes removed: one CR, then CR LF, then one LF make 4.
  EXPECT_EQ(RemoveLineBreaks("a\rb\r\nc\nd", &s), 4);
  EXPECT_EQ(s, "abcd");
  // A trail byte that looks like CR or LF stays.
  const std::string tricky = "\x81\x0d" "x";
  // 0x81 is a lead byte, so the 0x0D after it belongs to that character and no LF is added.
  EXPECT_EQ(NormaliseLineBreaks(tricky, &s), 0);
  EXPECT_EQ(s, tricky);
  // An empty text and a damaged first byte show nothing.
  auto empty = MakeTextRecords("");
  EXPECT_EQ(GetTextString(empty.data(), static_cast<int>(empty.size()), &s, nullptr, nullptr), 0);
  EXPECT_EQ(s, "");
  PrimitiveRecord line{};
  line.set_type(2);
  EXPECT_EQ(GetTextString(&line, 1, &s, nullptr, nullptr), -2);
}

// The displayed text read in place is the one GetTextString writes, and it
// is read in place exactly where every stored byte is shown as it is.
TEST(TextString, DisplayedInPlaceWhereShownAsStored) {
  struct Case {
    std::string stored;
    int nmoji;  // < 0: as stored
    bool in_place;
  };
  const Case cases[] = {
      {"Plan A-12", -1, true},
      {"W1 \x8e\x9e\x96\x40 3.5m", -1, true},
      {"A\rB\r", -1, true},
      {"\xb1\xb2 ~", -1, true},
      {std::string(47, 'x'), -1, true},
      {"abcdef", 3, true},      // nmoji ends it
      {"abcdef", 5000, true},   // the record and the zero byte end it
      {"", -1, true},
      {std::string(48, 'x'), -1, false},  // two string records
      {"ab\r\ncd", -1, false},  // the LF is dropped
      {"A\tB", -1, false},       // the tab shows as a space
      {"A\x01\x7f" "B", -1, false},
      {"\x80\xa0\xfd", -1, false},
      {"ab\x8a", -1, false},     // a lone lead byte
      {"\x81\x7b" "a", -1, false},  // a trail byte taken for a field code's brace
      {"{PSET:1}", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto r = MakeTextRecords(c.stored);
    // Changed after the string is stored, so that the length field and the bytes disagree.
    if (c.nmoji >= 0) Set(r.data(), tf::nmoji, static_cast<std::uint16_t>(c.nmoji));
    const int n = static_cast<int>(r.size());
    std::string expected, buffer;
    GetTextString(r.data(), n, &expected, nullptr, nullptr);
    // The result may point into r or into buffer, so both must outlive it and stay unchanged while
    // it is used.
    const std::string_view shown = DisplayedTextView(r.data(), n, nullptr, &buffer);
    EXPECT_EQ(shown, expected);
    const char* record_bytes = reinterpret_cast<const char*>(r.data());
    // Tells by address whether the text was copied: a view that starts inside the bytes of the
    // records was read in place.
    const bool in_record = shown.data() >= record_bytes &&
                           shown.data() < record_bytes + n * sizeof(PrimitiveRecord);
    // The address of an empty view says nothing, so it is not checked.
    if (!shown.empty()) EXPECT_EQ(in_record, c.in_place);
  }
  // Fewer records than the text has, or no text at all: nothing.
  auto r = MakeTextRecords("abc");
  std::string buffer;
  // Three bytes of text need four records. With a count of 3 the text is incomplete and nothing is
  // shown.
  EXPECT_TRUE(DisplayedTextView(r.data(), 3, nullptr, &buffer).empty());
  PrimitiveRecord line{};
  line.set_type(2);
  EXPECT_TRUE(DisplayedTextView(&line, 1, nullptr, &buffer).empty());
}

TEST(TextString, SplittingAndCounting) {
  EXPECT_EQ(SplitString("a\r\nb\r\n\r\nc", "\r\n"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(SplitString("\r\n", "\r\n").empty());
  int singles = 0, doubles = 0;
  // The CR ends the count, so zzz is left out: a, b and c are the three single bytes.
  CountLineChars("ab" + kKanji + "c\rzzz", &singles, &doubles);
  EXPECT_EQ(singles, 3);
  EXPECT_EQ(doubles, 1);

  std::size_t end = 0;
  bool has_double = false, has_single = false;
  int count = 0;
  // A trail byte equal to CR (0x0D is no trail byte, but '\\' 0x5C is) does
  // not end the line.
  const std::string text = "a" + kKanji + "\x95\x5c" + "\rb";
  // The length is in bytes and count is in characters: one byte for a and two for each of the
  // double-byte characters make 5 bytes but 3 characters.
  EXPECT_EQ(SplitTextLine(text, &end, &has_double, &has_single, &count), 5);
  EXPECT_EQ(end, 5u);
  EXPECT_TRUE(has_double);
  EXPECT_TRUE(has_single);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(SplitTextLine("abc", &end, &has_double, &has_single, &count), 3);
  // Without a CR the end is npos and not the length, which tells a last line from one that has a
  // break after it.
  EXPECT_EQ(end, std::string_view::npos);
  // The flags are written anew by each call; the true left by the line before does not survive.
  EXPECT_FALSE(has_double);
}

// A registry of fixed styles; the default style has height 1000.
class FixedStyles : public TextStyleSource {
 public:
  void GetDefaultTextStyle(TextStyle* style) const override {
    *style = TextStyle{};
    SetStyleDouble(style, sf::kHeight, 1000.0);
  }
  // Returns the index it was asked for, or -1 outside the vector, in which case style is left
  // untouched.
  int GetTextStyle(int index, TextStyle* style) const override {
    if (index < 0 || index >= static_cast<int>(styles.size())) return -1;
    *style = styles[index];
    return index;
  }
  // Public so that a test can change a registered style between two calls.
  std::vector<TextStyle> styles;
};

// The four sizes differ from one another and many of the flags are not zero, so a field that is
// lost or swapped in a copy shows up.
TextStyle OutlineStyle() {
  TextStyle style{};
  SetStyleDouble(&style, sf::kHeight, 3.5);
  SetStyleDouble(&style, sf::kWidth, 2.0);
  SetStyleDouble(&style, sf::kSpacing, 0.5);
  SetStyleDouble(&style, sf::kLineSpacing, 1.0);
  style.bytes[sf::kFontKind] = 1;
  style.bytes[sf::kItalic] = 1;
  style.bytes[sf::kCharset] = 128;
  style.bytes[sf::kStrikeout] = 1;
  style.bytes[sf::kFitKind] = 2;
  style.bytes[sf::kDecimalCount] = 3;
  style.bytes[sf::kItem] = 2;
  style.bytes[sf::kHi5] = 1;
  SetStyleFaceName(&style, "Gothic");
  return style;
}

// Sizes are multiplied by the factor on the way into the records and divided by it on the way
// back: 3.5 x 2 = 7, and 7 / 2 = 3.5.
TEST(StyleRecord, StyleRoundTripsThroughTheRecordsAndScales) {
  FixedMetricMeasurer measurer({"Gothic"});
  // Declared after the measurer it points to, so it is destroyed first and the measurer is still
  // alive when it is taken out of use.
  ScopedTextMeasurer scoped(&measurer);
  TextStyle style = OutlineStyle();
  std::vector<PrimitiveRecord> r = MakeTextRecords("abc");
  // A factor this close to zero is refused like NaN, since sizes could not be divided by it again.
  EXPECT_EQ(StyleToTextPrimitive(style, r.data(), 1e-10, true), -2);
  EXPECT_EQ(StyleToTextPrimitive(style, r.data(), std::nan(""), true), -2);
  EXPECT_EQ(Get(r.data(), tf::takasa), 0.0);  // refused before anything was written
  EXPECT_EQ(StyleToTextPrimitive(style, r.data(), 2.0, true), 0);
  // "abc" makes four records, and the ones after the first are marked as continuations.
  EXPECT_EQ(r[1].type(), geometry::CMARK);
  EXPECT_EQ(r[3].type(), geometry::CMARK);
  EXPECT_DOUBLE_EQ(Get(r.data(), tf::takasa), 7.0);
  EXPECT_DOUBLE_EQ(Get(r.data(), tf::haba), 4.0);
  EXPECT_DOUBLE_EQ(Get(r.data(), tf::kankaku), 1.0);
  EXPECT_EQ(Get(r.data(), tf::fitflag), 2);
  EXPECT_EQ(Get(r.data(), tf::nodec), 3);
  EXPECT_EQ(Get(r.data(), tf::charset), 128);
  EXPECT_EQ(Get(r.data(), tf::strikeout), 1);
  EXPECT_EQ(Get(r.data(), tf::item), 2);
  EXPECT_EQ(Get(r.data(), tf::hi5), 1);
  Set(r.data(), tf::style, -1);

  FixedStyles styles;
  TextStyle back;
  // Here -1 means that no registered style applies, not that the call failed: back is filled from
  // the fields of the record.
  EXPECT_EQ(TextPrimitiveToStyle(r.data(), &back, 2.0, styles), -1);
  EXPECT_DOUBLE_EQ(StyleDouble(back, sf::kHeight), 3.5);
  EXPECT_DOUBLE_EQ(StyleDouble(back, sf::kLineSpacing), 1.0);
  EXPECT_EQ(StyleFaceName(back), "Gothic");
  EXPECT_EQ(back.bytes[sf::kFontKind], 1);
  EXPECT_EQ(back.bytes[sf::kCharset], 128);
  EXPECT_EQ(back.bytes[sf::kItem], 2);
  EXPECT_EQ(CompareTextStyles(style, back), 0);
  // Reading divides by the factor, so zero is refused with -2.
  EXPECT_EQ(TextPrimitiveToStyle(r.data(), &back, 0.0, styles), -2);
  PrimitiveRecord line{};
  line.set_type(2);
  // A record that is no text returns -1 as well, so the code alone does not tell this from a text
  // without a registered style.
  EXPECT_EQ(TextPrimitiveToStyle(&line, &back, 1.0, styles), -1);

  // Registered at index 1: found while its attributes match.
  style.set_name("Plan");
  // The empty style in front puts the one under test at index 1, so a lookup at index 0 would not
  // pass by chance.
  styles.styles = {TextStyle{}, style};
  Set(r.data(), tf::style, 1);
  EXPECT_EQ(TextPrimitiveToStyle(r.data(), &back, 2.0, styles), 1);
  EXPECT_EQ(back.name(), "Plan");
  // The record still says 7 / 2 = 3.5. Index 1 exists but no longer matches, so neither its index
  // nor its name is returned.
  SetStyleDouble(&styles.styles[1], sf::kHeight, 4.0);
  EXPECT_EQ(TextPrimitiveToStyle(r.data(), &back, 2.0, styles), -1);
  EXPECT_EQ(back.name(), "");
  Set(r.data(), tf::style, 7);  // no such style
  EXPECT_EQ(TextPrimitiveToStyle(r.data(), &back, 2.0, styles), -1);

  // Without numeric settings the numeric fields stay as they were.
  style.bytes[sf::kScaleIndependent] = 1;
  style.bytes[sf::kItem] = 5;
  // With kScaleIndependent set the factor 2.0 is not applied and 3.5 is written as it is. The
  // false keeps the item at 2 from the earlier call, although the style now says 5.
  StyleToTextPrimitive(style, r.data(), 2.0, false);
  EXPECT_DOUBLE_EQ(Get(r.data(), tf::takasa), 3.5);
  EXPECT_EQ(Get(r.data(), tf::item), 2);
}

TEST(StyleRecord, RealScaleSizesAreDividedByTheUnitFactor) {
  FixedStyles styles;
  std::vector<PrimitiveRecord> r = MakeTextRecords("abc");
  Set(r.data(), tf::takasa, 500.0);
  Set(r.data(), tf::style, -1);
  TextStyle style;
  // 500 / 0.5 = 1000. Once scaleflag is set below, the same 500 comes back undivided.
  TextPrimitiveToStyle(r.data(), &style, 0.5, styles);
  EXPECT_DOUBLE_EQ(StyleDouble(style, sf::kHeight), 1000.0);
  EXPECT_EQ(StyleFaceName(style), kVectorFontFace);  // an empty face is the vector font
  Set(r.data(), tf::scaleflag, 1);
  TextPrimitiveToStyle(r.data(), &style, 0.5, styles);
  EXPECT_DOUBLE_EQ(StyleDouble(style, sf::kHeight), 500.0);
}

TEST(StyleRecord, VectorFontStylesLeaveDecorationsAlone) {
  TextStyle style = OutlineStyle();
  style.bytes[sf::kFontKind] = 0;
  std::vector<PrimitiveRecord> r = MakeTextRecords("abc");
  // This charset and the bold flag differ from the style's 128 and 0, so an overwrite would show.
  Set(r.data(), tf::charset, 1);
  Set(r.data(), tf::bold, 1);
  StyleToTextPrimitive(style, r.data(), 1.0, true);
  EXPECT_EQ(Get(r.data(), tf::charset), 1);
  EXPECT_EQ(Get(r.data(), tf::bold), 1);
  // The style has kItalic set, yet with font kind 0 it does not reach the record.
  EXPECT_EQ(Get(r.data(), tf::italic), 0);
}

// The result is 0 for equal and 1 for different. Which sizes count depends on the fit kind: the
// width is ignored for kind 2, the spacing for kind 1.
TEST(StyleRecord, ComparisonFollowsTheFitKind) {
  FixedMetricMeasurer measurer({"Gothic"});
  ScopedTextMeasurer scoped(&measurer);
  TextStyle a = OutlineStyle(), b = OutlineStyle();
  SetStyleDouble(&b, sf::kWidth, 9.0);
  for (int fit : {0, 1, 2}) {
    a.bytes[sf::kFitKind] = b.bytes[sf::kFitKind] = static_cast<std::uint8_t>(fit);
    EXPECT_EQ(CompareTextStyles(a, b), fit == 2 ? 0 : 1) << fit;
  }
  b = OutlineStyle();
  SetStyleDouble(&b, sf::kSpacing, 9.0);
  a.bytes[sf::kFitKind] = b.bytes[sf::kFitKind] = 1;
  EXPECT_EQ(CompareTextStyles(a, b), 0);
  b = OutlineStyle();
  b.bytes[sf::kFitKind] = 1;
  // Sizes are compared with a tolerance that lies between the two differences tried here: 1e-10
  // still counts as equal, 1e-8 does not.
  SetStyleDouble(&b, sf::kHeight, 3.5 + 1e-10);
  EXPECT_EQ(CompareTextStyles(a, b), 0);
  SetStyleDouble(&b, sf::kHeight, 3.5 + 1e-8);
  EXPECT_EQ(CompareTextStyles(a, b), 1);
  // Names and numeric settings do not count; faces ignore case.
  b = a;
  b.set_name("Other");
  b.bytes[sf::kDecimalCount] = 0;
  SetStyleFaceName(&b, "GOTHIC");
  EXPECT_EQ(CompareTextStyles(a, b), 0);
  b.bytes[sf::kBold] = 1;
  EXPECT_EQ(CompareTextStyles(a, b), 1);
  // A face that is not installed is the vector font.
  TextStyle missing = a, vector = a;
  SetStyleFaceName(&missing, "Missing");
  SetStyleFaceName(&vector, "VEL-MOR");
  // The other style keeps font kind 1, yet the two compare equal: the missing face counts for more
  // than the stored kind.
  vector.bytes[sf::kFontKind] = 0;
  EXPECT_EQ(CompareTextStyles(missing, vector), 0);
}

TEST(StyleRecord, Descriptions) {
  EXPECT_EQ(DescribeTextStyle(nullptr, true), "指定なし");
  TextStyle vector{};
  SetStyleDouble(&vector, sf::kHeight, 3.5);
  SetStyleDouble(&vector, sf::kSlant, 15);
  SetStyleFaceName(&vector, "vel-mor");
  vector.bytes[sf::kFitKind] = 1;
  vector.bytes[sf::kVertical] = 1;
  // The false leaves out the numeric part, so neither the unit nor the number of decimals appears.
  EXPECT_EQ(DescribeTextStyle(&vector, false),
            "フォント名：vel-mor\n高さ：3.50mm x 幅：0.00mm x 間隔：0.00mm x 改行幅：0.00mm"
            " x 傾き：15.0 縦書き\n幅固定均等割付 + 実スケールで指示");
  TextStyle outline = vector;
  SetStyleFaceName(&outline, "Gothic");
  // Sizes switch from millimetres to points: 3.5 x 72 / 25.4 = 9.92, shown as 9.9.
  outline.bytes[sf::kPointUnit] = 1;
  outline.bytes[sf::kBold] = 1;
  outline.bytes[sf::kUnderline] = 1;
  // The box text takes the place of the fit kind in the description, although the copied kFitKind
  // is still 1. The copied slant and vertical flag are not mentioned either; the decorations are
  // listed instead.
  outline.bytes[sf::kBoxText] = 1;
  outline.bytes[sf::kScaleIndependent] = 1;
  outline.bytes[sf::kUnit] = 33;
  outline.bytes[sf::kItem] = 2;
  outline.bytes[sf::kNumericFlags] = sf::kDropTrailingZeros | sf::kGroupDigits;
  outline.bytes[sf::kDecimalCount] = 2;
  EXPECT_EQ(DescribeTextStyle(&outline, true),
            "フォント名：Gothic\n高さ：9.9ﾎﾟｲﾝﾄ x 幅：0.0ﾎﾟｲﾝﾄ x 間隔：0.0ﾎﾟｲﾝﾄ x 改行幅：0.0ﾎﾟｲﾝﾄ\n"
            "文字飾り： ﾎﾞｰﾙﾄﾞ  下線 \n作図領域指定 + 出力スケールで指示 単位：平方ﾒｰﾄﾙ"
            " 表示要素：面積+末尾０削除+桁区切符号表示 小数点以下桁数:2");
  outline.bytes[sf::kHi5] = 1;
  // An item or unit outside the known ones is described as unspecified. The texts for dropped
  // zeros and grouping then vanish too, although both flags are still set.
  outline.bytes[sf::kItem] = 9;
  outline.bytes[sf::kUnit] = 99;
  outline.bytes[sf::kBold] = outline.bytes[sf::kUnderline] = 0;
  const std::string text = DescribeTextStyle(&outline, true);
  EXPECT_NE(text.find("文字飾り：なし\n"), std::string::npos);
  EXPECT_NE(text.find(" 単位：指定なし 表示要素：指定なし 小数点以下桁数:2"), std::string::npos);
}

TEST(StyleRecord, FacesAreCheckedThroughTheFontList) {
  FixedMetricMeasurer measurer({"Gothic"});
  ScopedTextMeasurer scoped(&measurer);
  ScopedFontList fonts({{"Gothic"}});
  TextStyle style{};
  SetStyleFaceName(&style, "Gothic");
  // Returns whether the face had to be replaced, so false is the good case. The call also sets the
  // font kind to match: 1 for a listed face, 0 for the vector font put in place of a missing one.
  EXPECT_FALSE(CheckFontName(&style));
  EXPECT_EQ(style.bytes[sf::kFontKind], 1);
  SetStyleFaceName(&style, "Missing");
  EXPECT_TRUE(CheckFontName(&style));
  EXPECT_EQ(StyleFaceName(style), kVectorFontFace);
  EXPECT_EQ(style.bytes[sf::kFontKind], 0);
  FontRequest font;
  // a and b take half the height each and the double-byte character all of it, two heights
  // together, so 1000 means a default height of 500.
  EXPECT_DOUBLE_EQ(measurer.LineWidth(font, "ab" + kKanji), 1000.0);
}

}  // namespace
}  // namespace text
