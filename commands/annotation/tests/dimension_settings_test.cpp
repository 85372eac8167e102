/*
 * Checks how dimension settings travel between the profile section "Dimension" and a
 * DimensionSettings value, and which keys the two modes write. Each test builds a CommandHarness,
 * whose app and profile share state: what is written through h.profile() is the input of the next
 * LoadDimensionSettings on h.app(). The binding lists are compared by key name and order, then
 * against the value names that a save leaves in the store. The last tests cover the text style
 * kept in the same section, the circle kinds and the conversion between written and drawing
 * lengths.
 */
#include "commands/annotation/dimension_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "command/testing/command_harness.h"
#include "commands/annotation/annotation_scale.h"
#include "platform/settings_store.h"
#include "text/style_record.h"

namespace commands::annotation {
namespace {

using command::testing::CommandHarness;
namespace sf = text::style_field;

// Keeps binding order and duplicates, so a moved or repeated key makes the list comparison fail.
std::vector<std::string> Keys(const std::vector<draw::SettingBinding>& bindings) {
  std::vector<std::string> keys;
  for (const draw::SettingBinding& b : bindings) keys.emplace_back(b.key);
  return keys;
}

TEST(DimensionSettings, EmptyProfileGivesTheDefaults) {
  CommandHarness h;
  DimensionSettings s;
  LoadDimensionSettings(h.app(), &s);
  EXPECT_EQ(s.Mode, 0);
  EXPECT_EQ(s.Length1, 2000);
  EXPECT_EQ(s.Length2, 1000);
  EXPECT_EQ(s.Length3, 1000);
  EXPECT_EQ(s.Length1C, 2000);
  EXPECT_EQ(s.Size, 500);
  EXPECT_EQ(s.Angle, 45);
  EXPECT_EQ(s.Size1, 500);
  EXPECT_EQ(s.Size2, 1500);
  EXPECT_EQ(s.Size2C, 1500);
  // With flags limited to 0 or 1, as the clamping test shows for LFlag2, a sum of 3 means that all
  // three are on.
  EXPECT_EQ(s.LFlag1 + s.LFlag2 + s.LFlag3, 3);
  // 1 is also the lowest value the clamping test shows for PColor, where a stored 0 reads back as
  // 1.
  for (int attribute : {s.LLayer, s.LColor, s.LLtype, s.LWidth, s.PLayer, s.PColor, s.PLtype,
                        s.PWidth, s.TLayer, s.TColor, s.TWidth, s.LLayer_O, s.LColor_O,
                        s.LLtype_O, s.LWidth_O, s.CColor, s.CWidth})
    EXPECT_EQ(attribute, 1);
  EXPECT_EQ(s.GroupNo, 1);
  EXPECT_EQ(s.IncrementL1, 1.0);
  EXPECT_EQ(s.IncrementCW, 1);
  // The number format follows the default text style.
  TextStyle style;
  h.app().GetDefaultTextStyle(&style);
  // The expectation is computed from the harness's own style, so this test does not depend on what
  // that style holds. Value 4 in the flags byte is the comma flag.
  EXPECT_EQ(s.Comma, (style.bytes[sf::kNumericFlags] & 4) ? 1 : 0);
  // The count sits in an unsigned byte, and the cast brings back its sign: 254 has to compare as
  // -2.
  EXPECT_EQ(s.Decimal, static_cast<std::int8_t>(style.bytes[sf::kDecimalCount]));
}

TEST(DimensionSettings, NumberFormatFollowsTheDefaultStyleUntilStored) {
  CommandHarness h;
  TextStyle& style = h.app().default_text_style;
  // 0x03 leaves the bit of value 4 clear, which is why Comma is expected to be 0 while Zero and
  // Marume are 1.
  style.bytes[sf::kNumericFlags] = 0x03;  // zero suppression and rounding
  style.bytes[sf::kDecimalCount] = static_cast<std::uint8_t>(-2);
  DimensionSettings s;
  LoadDimensionSettings(h.app(), &s);
  EXPECT_EQ(s.Zero, 1);
  EXPECT_EQ(s.Marume, 1);
  EXPECT_EQ(s.Comma, 0);
  EXPECT_EQ(s.Decimal, -2);
  // Storing just two of the format keys makes the next load mix its sources: Decimal and Comma
  // come from the profile, while Zero has no stored value and still follows the style.
  h.profile().WriteInt("Dimension", "Decimal", 4);
  h.profile().WriteInt("Dimension", "Comma", 1);
  LoadDimensionSettings(h.app(), &s);
  EXPECT_EQ(s.Decimal, 4);
  EXPECT_EQ(s.Comma, 1);
  EXPECT_EQ(s.Zero, 1);
}

TEST(DimensionSettings, EachDialogWritesItsOwnKeysInOrder) {
  DimensionSettings s;
  const std::vector<std::string> classic = Keys(ClassicBindings(s));
  const std::vector<std::string> figure = Keys(FigureBindings(s));
  const std::vector<std::string> classic_expected = {
      "LFlag1", "LFlag2", "LFlag3", "Length1", "Length2", "Length3", "Size", "Angle",
      "Length1C", "Length3C", "SizeC", "Rise", "Plotsize", "NType", "Group", "GroupNo",
      "GroupCont", "Type1", "Type2", "IncrementL1", "IncrementL2", "IncrementL3", "IncrementS",
      "IncrementA", "IncrementRI", "IncrementG", "Comma", "Marume", "Zero", "Decimal", "Unit",
      "LLayer", "LColor", "LLtype", "LWidth", "PLayer", "PColor", "PLtype", "PWidth", "TLayer",
      "TColor", "TWidth", "AtribL", "AtribP", "AtribT", "IncrementD", "IncrementLL",
      "IncrementLC", "IncrementLLt", "IncrementLW", "IncrementPL", "IncrementPC",
      "IncrementPLt", "IncrementPW", "IncrementTL", "IncrementTC", "IncrementTW"};
  const std::vector<std::string> figure_expected = {
      "LFlag1", "LFlag2", "LFlag3", "Length1", "Length2", "Length3", "Size1", "Size2",
      "Length1C", "Length3C", "Size1C", "Size2C", "Rise", "Plotsize", "NType", "Type1_O",
      "Type2_O", "Xonly", "Yonly", "ExtPos", "NoAssociate", "FreeTextPos", "IncrementL1",
      "IncrementL2", "IncrementL3", "IncrementS1", "IncrementS2", "IncrementRI", "Comma",
      "Marume", "Zero", "Decimal", "Unit", "Group", "GroupNo", "GroupCont", "LLayer_O",
      "LColor_O", "LLtype_O", "LWidth_O", "CColor", "CWidth", "AtribL_O", "AtribC",
      "IncrementD", "IncrementG", "IncrementLL", "IncrementLC", "IncrementLLt", "IncrementLW",
      "IncrementCC", "IncrementCW"};
  EXPECT_EQ(classic, classic_expected);
  EXPECT_EQ(figure, figure_expected);

  // Closing one mode's dialog leaves the other mode's keys alone.
  struct Case {
    int mode;
    // The counts equal the lengths of the two lists above, 57 for mode 0 (classic) and 52 for mode
    // 1 (figure), so a save writes one value per binding and nothing else. Adding a binding means
    // changing both the list and the count.
    std::size_t written;
    std::vector<std::string> absent;
  };
  // "Mode" is absent in both rows: saving a dialog's values does not record which mode was active.
  const Case cases[] = {
      {0, 57, {"Type1_O", "Size1", "Size2", "Xonly", "ExtPos", "IncrementCC", "Mode"}},
      {1, 52, {"Type1", "Type2", "Size", "Angle", "PLayer", "TColor", "AtribP", "Mode"}},
  };
  for (const Case& c : cases) {
    // A new harness per case starts with an empty section; otherwise the keys of the first mode
    // would be counted with those of the second.
    CommandHarness h;
    DimensionSettings values;
    SaveDimensionSettings(h.app(), values, c.mode);
    const std::vector<std::string> names =
        h.profile().store().ValueNames(h.profile().SectionKey("Dimension"));
    EXPECT_EQ(names.size(), c.written) << c.mode;
    for (const std::string& key : c.absent)
      EXPECT_EQ(std::count(names.begin(), names.end(), key), 0) << c.mode << " " << key;
  }
}

// Stored values outside what the dialogs allow are brought into range; a
// double that is not finite takes its default.
TEST(DimensionSettings, StoredValuesAreClampedOnRead) {
  struct IntCase {
    const char* key;
    int stored;
    // A pointer to member lets one loop check any int field, paired with the key it is stored
    // under.
    int DimensionSettings::*member;
    int expected;
  };
  // The limits differ between similar keys: Type1 ends at 11 but Type1_O at 12, Type2 at 7 but
  // Type2_O at 11. Decimal is clamped on both sides, 200 to 10 and -11 to -10.
  const IntCase ints[] = {
      {"Type1", 12, &DimensionSettings::Type1, 11},
      {"Type1", -3, &DimensionSettings::Type1, 0},
      {"Type2", 9, &DimensionSettings::Type2, 7},
      {"Type1_O", 13, &DimensionSettings::Type1_O, 12},
      {"Type2_O", 40, &DimensionSettings::Type2_O, 11},
      {"Decimal", 200, &DimensionSettings::Decimal, 10},
      {"Decimal", -11, &DimensionSettings::Decimal, -10},
      {"GroupNo", 70000, &DimensionSettings::GroupNo, 65535},
      {"LLayer", 300, &DimensionSettings::LLayer, 255},
      {"PColor", 0, &DimensionSettings::PColor, 1},
      {"TWidth", 17, &DimensionSettings::TWidth, 16},
      {"LLtype_O", 33, &DimensionSettings::LLtype_O, 32},
      {"Unit", 4, &DimensionSettings::Unit, 3},
      {"Mode", 2, &DimensionSettings::Mode, 1},
      {"LFlag2", 5, &DimensionSettings::LFlag2, 1},
      {"IncrementD", 0, &DimensionSettings::IncrementD, 1},
  };
  for (const IntCase& c : ints) {
    CommandHarness h;
    h.profile().WriteInt("Dimension", c.key, c.stored);
    DimensionSettings s;
    LoadDimensionSettings(h.app(), &s);
    EXPECT_EQ(s.*c.member, c.expected) << c.key << " " << c.stored;
  }
  // NaN compares false with both ends of a range, so a clamp by comparison alone would not catch
  // it. "1e999" is too large for a double and has to fall back just like the literal infinities.
  for (const char* text : {"nan", "inf", "-inf", "1e999"}) {
    CommandHarness h;
    h.profile().WriteString("Dimension", "Length1", text);
    h.profile().WriteString("Dimension", "Angle", text);
    h.profile().WriteString("Dimension", "IncrementS", text);
    DimensionSettings s;
    LoadDimensionSettings(h.app(), &s);
    EXPECT_EQ(s.Length1, 2000) << text;
    EXPECT_EQ(s.Angle, 45) << text;
    EXPECT_EQ(s.IncrementS, 1) << text;
  }
}

TEST(DimensionSettings, ValueTextStyleLivesUnderItsPrefix) {
  CommandHarness h;
  TextStyle style = LoadDimensionTextStyle(h.app());
  EXPECT_EQ(text::StyleDouble(style, sf::kHeight), 1000.0);
  text::SetStyleDouble(&style, sf::kHeight, 350.0);
  SaveDimensionTextStyle(h.app(), style);
  // Reading the raw key pins its name, with the space after the prefix. The load below would also
  // succeed under another name, as long as save and load agreed on it.
  EXPECT_EQ(h.app().GetProfileDouble("Dimension", "TextStyle Height", 0), 350.0);
  EXPECT_EQ(text::StyleDouble(LoadDimensionTextStyle(h.app()), sf::kHeight), 350.0);
}

TEST(DimensionSettings, CircleKindsAndScales) {
  const bool classic[13] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
  // Kinds 6 and 7 are circles in both modes; 8 and 9 are circles in mode 1 only.
  const bool figure[13] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
  for (int k = 0; k < 13; ++k) {
    EXPECT_EQ(IsCircleKind(0, k), classic[k]) << k;
    EXPECT_EQ(IsCircleKind(1, k), figure[k]) << k;
  }
  CommandHarness h;
  // Two independent factors: with true a length is divided by drawing_scale, 3 / 0.01 = 300, and
  // with false it is multiplied by the annotation factor, 3 * 2.5 = 7.5. FromDrawingLength has to
  // undo each one.
  h.doc().page_settings().drawing_scale = 0.01;
  h.doc().text_values().annotation_factor = 2.5;
  EXPECT_DOUBLE_EQ(WritingScaleFactor(h.doc()), 2.5);
  EXPECT_DOUBLE_EQ(ToDrawingLength(h.doc(), 3, true), 300);
  EXPECT_DOUBLE_EQ(ToDrawingLength(h.doc(), 3, false), 7.5);
  EXPECT_DOUBLE_EQ(FromDrawingLength(h.doc(), 300, true), 3);
  EXPECT_DOUBLE_EQ(FromDrawingLength(h.doc(), 7.5, false), 3);
}

}  // namespace
}  // namespace commands::annotation
