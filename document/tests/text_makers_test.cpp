/*
 * Checks the makers of plain, fitted, boxed and numeric texts: the record count they return, the
 * fields they store and the sizes they work out. Most makers take height, spacing, angle and
 * alignment from the current style setting, so a test changes that setting before the call. The
 * Make functions write into a buffer the caller has sized, while the Add functions put the records
 * into the drawing and return their index. Functions that are given a style use it for one call
 * and then put the setting back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "text/style_record.h"
#include "text/text_measure.h"
#include "text/text_services.h"

namespace document {
namespace {

using namespace geometry;
namespace sf = text::style_field;
namespace tf = fields::text;

class TextMakersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(1000), 1);
    TextStyle style{};
    style.set_name("Std");
    text::SetStyleDouble(&style, sf::kHeight, 10.0);
    text::SetStyleFaceName(&style, text::kVectorFontFace);
    // The blank entry is the slot that AddTextStyle then fills, so Std gets number 0, which the
    // texts are expected to store.
    styles.styles.push_back(TextStyle{});  // index 0 stays free
    ASSERT_EQ(styles.AddTextStyle(style), 0);
    // This is a copy, so a test that changes the current style leaves the registered Std as it
    // was.
    styles.CurrentSetting().style = style;
  }

  TextStyle& current() { return styles.CurrentSetting().style; }
  void SetCurrent(int offset, double value) { text::SetStyleDouble(&current(), offset, value); }

  std::vector<PrimitiveRecord> Made(int count) { return std::vector<PrimitiveRecord>(count); }

  COrvaneDoc doc;
  BasicTextStyles styles;
  ScopedTextStyles scoped{&styles};
};

TEST_F(TextMakersTest, RecordCountsOfPlainAndFittedTexts) {
  const std::string s(100, 'a');
  auto b = Made(8);
  // 100 characters need 6 records, and the buffer must have room for them; nrec repeats the
  // returned count.
  EXPECT_EQ(doc.MakeText(b.data(), s, 1, 2, 3), 6);
  EXPECT_EQ(b[0].type(), OBJ_TEXT);
  EXPECT_EQ(b[0].nrec(), 6);
  EXPECT_EQ(Get(b.data(), tf::nmoji), 100);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::h), 3.0);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::takasa), 10.0);
  EXPECT_EQ(ReadTextString(b.data(), 6), s);

  const int before = doc.used_count();
  const int index = doc.AddFittedText(s, 0, 0, 100, 0, 0, 2);
  ASSERT_EQ(index, before);
  EXPECT_EQ(doc.used_count(), before + 6);
  EXPECT_EQ(doc.RecordAt(index)->nrec(), 6);
  EXPECT_EQ(doc.RecordAt(doc.used_count())->type(), EMARK);
}

TEST_F(TextMakersTest, StyleNumberAndSettingOfTheText) {
  styles.CurrentSetting().angle = 30;
  styles.CurrentSetting().alignment = 5;
  // Factor 2 turns the style height 10 into a stored 20, while angle and alignment go in
  // unchanged.
  doc.text_values().annotation_factor = 2;
  auto b = Made(4);
  ASSERT_EQ(doc.MakeText(b.data(), "x", 0, 0, 0), 4);
  EXPECT_EQ(b[1].bytes[14], 0);
  EXPECT_EQ(Get(b.data(), tf::genten), 5);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::kaiten), 30.0);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::takasa), 20.0);
  EXPECT_EQ(Get(b.data(), tf::dgsymbol), ',');

  // A style the registry does not know: number 255, the current name emptied.
  current().set_name("Other");
  SetCurrent(sf::kHeight, 0.0);
  ASSERT_EQ(doc.MakeText(b.data(), "x", 0, 0, 0), 4);
  EXPECT_EQ(b[1].bytes[14], 255);
  EXPECT_EQ(current().name(), "");
  // The height came from the default style.
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::takasa), 2000.0);
}

TEST_F(TextMakersTest, FittedSizes) {
  struct Case {
    const char* name;
    // Kind 2 stretches the characters and keeps the spacing: (100 - 3 * 2) / 4 = 23.5. Kind 1
    // keeps the width and widens the gaps: (100 - 4 * 10) / 3 = 20. A double-byte character counts
    // as 20, giving (100 - 40) / 2 = 30. When the gaps alone, 2 * 100, exceed the distance 50,
    // kind 2 gives width 10 and spacing -10.
    int kind;
    std::string text;
    double spacing, distance;
    double height, width, expected_spacing;
  } cases[] = {
      {"kind 2 shares the distance", 2, "abcd", 2, 100, 10, 23.5, 2},
      {"kind 2 spacing alone too long", 2, "abc", 100, 50, 10, 10, -10},
      {"kind 1 fits the spacing", 1, "abcd", 0, 100, 10, 10, 20},
      {"kind 1 counts double-byte wide", 1, "a\x8a\xbf" "b", 0, 100, 10, 10, 30},
      {"kind 1 one character", 1, "a", 5, 100, 10, 10, 0},
      {"last line is used", 2, "zzzzzzzz\r\nab", 0, 100, 10, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCurrent(sf::kSpacing, c.spacing);
    TextStyle out;
    ASSERT_EQ(doc.CalcFittedTextSize(c.kind, c.text, 0, 0, c.distance, 0, current(), &out), 0);
    EXPECT_DOUBLE_EQ(text::StyleDouble(out, sf::kHeight), c.height);
    EXPECT_DOUBLE_EQ(text::StyleDouble(out, sf::kWidth), c.width);
    EXPECT_DOUBLE_EQ(text::StyleDouble(out, sf::kSpacing), c.expected_spacing);
  }
  TextStyle out;
  // The last line is empty here, so there is nothing to fit and the result is -1.
  EXPECT_EQ(doc.CalcFittedTextSize(1, "\r\n", 0, 0, 10, 0, current(), &out), -1);
}

TEST_F(TextMakersTest, KindOneMeasuresAnOutlineFace) {
  text::FixedMetricMeasurer measurer({"Gothic"});
  text::ScopedTextMeasurer scoped_measurer(&measurer);
  text::SetStyleFaceName(&current(), "Gothic");
  TextStyle out;
  // "ab" is 500 units wide at height 500: 10 at height 10; 90 left between.
  ASSERT_EQ(doc.CalcFittedTextSize(1, "ab", 0, 0, 100, 0, current(), &out), 0);
  // The single gap takes the whole remainder. The width stays 0, whereas kind 1 gives 10 for the
  // vector face.
  EXPECT_DOUBLE_EQ(text::StyleDouble(out, sf::kSpacing), 90.0);
  EXPECT_DOUBLE_EQ(text::StyleDouble(out, sf::kWidth), 0.0);
}

TEST_F(TextMakersTest, FittedAndBoxedTexts) {
  auto b = Made(6);
  // The second point lies 100 straight above the first, hence the angle 90, and four characters
  // share that length: 100 / 4 = 25.
  ASSERT_EQ(doc.MakeFittedText(b.data(), "abcd", 0, 0, 0, 100, 7, 2), 4);
  EXPECT_EQ(Get(b.data(), tf::fitflag), 2);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::kaiten), 90.0);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::x1), 100.0);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::haba), 25.0);
  EXPECT_EQ(Get(b.data(), tf::genten), 0);

  // Coinciding points: along +x over the larger of width and height.
  ASSERT_EQ(doc.MakeFittedText(b.data(), "ab", 5, 5, 5, 5, 0, 1), 4);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::kaiten), 0.0);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::x1), 10.0);

  // A box smaller than a character grows to it.
  ASSERT_EQ(doc.MakeFittedText(b.data(), "ab", 0, 0, 3, -40, 0, 0), 4);
  EXPECT_EQ(Get(b.data(), tf::rectflag), 1);
  EXPECT_EQ(Get(b.data(), tf::fitflag), 0);
  EXPECT_EQ(Get(b.data(), tf::genten), 8);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::x1), 10.0);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::y1), 40.0);
}

TEST_F(TextMakersTest, NumericTexts) {
  current().bytes[sf::kDecimalCount] = 1;
  current().bytes[sf::kDecimalSymbol] = '.';
  auto b = Made(6);
  // One decimal gives "12.3" as the string while the value field keeps 12.34. The string passed in
  // is used once kTextGiven is set.
  ASSERT_EQ(doc.MakeNumericText(b.data(), 12.34, "given", 0, 0, 0), 4);
  EXPECT_EQ(b[0].type(), OBJ_NUMTEXT);
  EXPECT_EQ(ReadTextString(b.data(), 4), "12.3");
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::value), 12.34);
  current().bytes[sf::kNumericFlags] |= sf::kTextGiven;
  const int index = doc.AddNumericText(12.34, "given", 0, 0, 0);
  ASSERT_GE(index, 0);
  EXPECT_EQ(ReadTextString(doc.RecordAt(index), 4), "given");
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(index), tf::value), 12.34);

  doc.text_values().annotation_factor = 3;
  // The factor applies to the fitted length too: 10 between the points is stored as 30.
  ASSERT_EQ(doc.MakeFittedNumericText(b.data(), 1, "n", 0, 0, 10, 0, 0, 2), 4);
  EXPECT_DOUBLE_EQ(Get(b.data(), tf::x1), 30.0);
}

TEST_F(TextMakersTest, StyledTextsRestoreTheSetting) {
  styles.CurrentSetting().angle = 15;
  styles.CurrentSetting().alignment = 3;
  TextStyle fit{};
  fit.set_name("Fit");
  text::SetStyleDouble(&fit, sf::kHeight, 4.0);
  fit.bytes[sf::kFitKind] = 2;
  // The 30 by 40 box becomes a length along its diagonal, sqrt(900 + 1600) = 50, but the angle is
  // the 90 passed in and not the diagonal's.
  const int index = doc.AddTextInBoxWithStyle("ab", 0, 0, 30, 40, 90, 6, fit);
  ASSERT_GE(index, 0);
  const PrimitiveRecord* t = doc.RecordAt(index);
  EXPECT_EQ(Get(t, tf::fitflag), 2);
  EXPECT_DOUBLE_EQ(Get(t, tf::x1), 50.0);
  EXPECT_DOUBLE_EQ(Get(t, tf::kaiten), 90.0);
  // The test does not register Fit itself, so the call has to leave it in the registry under the
  // number stored in the text.
  EXPECT_EQ(t[1].bytes[14], styles.FindTextStyleIndex("Fit"));
  EXPECT_DOUBLE_EQ(styles.CurrentSetting().angle, 15.0);
  EXPECT_EQ(styles.CurrentSetting().alignment, 3);
  EXPECT_EQ(current().name(), "Std");

  TextStyle box = fit;
  // The box flag goes before fit kind 2, which the copy still carries, so the sides are stored and
  // not the diagonal.
  box.bytes[sf::kBoxText] = 1;
  const int boxed = doc.AddNumericTextWithStyle(7, "", 0, 0, 30, 40, 0, 0, box);
  ASSERT_GE(boxed, 0);
  EXPECT_EQ(doc.RecordAt(boxed)->type(), OBJ_NUMTEXT);
  EXPECT_EQ(Get(doc.RecordAt(boxed), tf::rectflag), 1);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(boxed), tf::y1), 40.0);
  EXPECT_EQ(current().name(), "Std");
}

}  // namespace
}  // namespace document
