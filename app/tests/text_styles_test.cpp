/*
 * Exercises the system variables, the text style registry, the text setting stack and the storage
 * of a style record. bUseSysTextStyle decides where styles live: when set, the application's own
 * table serves them; otherwise the active drawing's slots do, and style calls return -1 while no
 * drawing is active. The document code reaches the same registry through DocumentTextStyles, so
 * each side sees what the other changes. Names match without regard to case, and a deleted style
 * leaves a free slot, so the indices of the others stay put.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "app/tests/app_test_support.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace {

// Style names are held in CP932, so Japanese literals must be converted before they are passed in
// or compared.
std::string Cp(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

TEST_F(AppTest, SystemVariablesReadAndRound) {
  app->settings.IdleSel = 4;
  double value = 0;
  EXPECT_EQ(app->GetSystemVariable("@11", &value), 0);
  EXPECT_EQ(value, 4.0);
  EXPECT_EQ(app->GetSystemVariable("@22", &value), 0);
  EXPECT_EQ(value, 5.0);

  struct Case {
    const char* name;
    double value;
    int result;
  };
  // Result 0 means the value was set and 1 that the name was refused. The number ends at the first
  // character that is not a digit, so "@1x" reaches variable 1, while "21" fails for want of the
  // "@".
  const Case cases[] = {{"@21", 2.5, 0},   {"@30000", 1, 1}, {"@0", 1, 1},  {"@", 1, 1},
                        {"@17", 1, 1},     {"21", 1, 1},     {"@1x", 70000, 0}};
  for (const Case& c : cases) EXPECT_EQ(app->SetSystemVariable(c.name, c.value), c.result) << c.name;
  // The value is cut to 16 bits, not refused or limited: 70000 - 65536 leaves 4464.
  EXPECT_EQ(app->settings.SnapMode, static_cast<std::int16_t>(70000));
  app->SetSystemVariable("@21", 2.5);
  EXPECT_EQ(app->settings.SearchDot, 3);
  // Halves round away from zero, so -2.5 gives -3 just as 2.5 gives 3.
  app->SetSystemVariable("@21", -2.5);
  EXPECT_EQ(app->settings.SearchDot, -3);
  // Converting a double outside the int range is undefined in C++, so the value has to be limited
  // first: 1e300 ends as the largest int.
  app->SetSystemVariable("@16", 1e300);
  EXPECT_EQ(app->settings.DialogModal, std::numeric_limits<int>::max());
  app->SetSystemVariable("@22", 2.25);
  EXPECT_EQ(app->settings.FontHeightX, 2.25);
  EXPECT_EQ(app->GetSystemVariable("@", &value), 1);
  EXPECT_EQ(app->GetSystemVariable("@99", &value), 1);
}

// Selects the application's own table, so that styles can be added without an active drawing.
class SystemStylesTest : public AppTest {
 protected:
  SystemStylesTest() { app->settings.bUseSysTextStyle = 1; }
};

TEST_F(SystemStylesTest, AddFindsExistingNamesAndReusesFreeSlots) {
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(app->AddTextStyle(NamedStyle("S" + std::to_string(i))), i);
  TextStyle other = NamedStyle("s1");
  SetStyleReal(&other, kStyleHeightOffset, 3.0);
  EXPECT_EQ(app->AddTextStyle(other), 1);  // registered one kept unchanged
  TextStyle found{};
  EXPECT_EQ(app->FindTextStyle("S1", &found), 1);
  EXPECT_EQ(StyleReal(found, kStyleHeightOffset), 1000.0);

  EXPECT_EQ(app->DeleteTextStyle("S2"), 0);
  EXPECT_EQ(app->DeleteTextStyle("S2"), 1);
  // The count covers slots, free ones included: with S2 gone it is still 5, and the next new style
  // fills slot 2 instead of going to the end.
  EXPECT_EQ(app->system_text_style_count(), 5);
  EXPECT_EQ(app->AddTextStyle(NamedStyle("New")), 2);
  EXPECT_EQ(app->GetTextStyleCount(), 5);
  EXPECT_EQ(app->GetTextStyle(5, &found), -1);
  EXPECT_EQ(app->GetTextStylePtr(-1), nullptr);
}

// FindOrAddTextStyle gives a style the name 個別設定 when its values differ from the registered one,
// so no registered style may carry it. Blanks around a name do not get it past the test, and a
// name of blanks alone counts as empty.
TEST_F(SystemStylesTest, ReservedAndEmptyNamesAreRefused) {
  EXPECT_EQ(app->AddTextStyle(NamedStyle("個別設定")), -1);
  EXPECT_EQ(app->AddTextStyle(NamedStyle("  個別設定 ")), -1);
  EXPECT_EQ(app->AddTextStyle(NamedStyle("   ")), -1);
  EXPECT_EQ(app->FindTextStyleIndex(Cp("個別設定")), -1);
  EXPECT_EQ(app->AddTextStyle(NamedStyle("標準")), 0);
  EXPECT_EQ(app->RenameTextStyle(Cp("標準"), Cp("個別設定")), -1);
  EXPECT_EQ(app->DeleteTextStyle(Cp("個別設定")), -1);
  EXPECT_EQ(app->DeleteTextStyle(""), -1);
  EXPECT_EQ(app->UpdateTextStyle(NamedStyle("個別設定")), -1);
}

TEST_F(SystemStylesTest, TableRefusesTheHundredAndTwentyEighthStyle) {
  for (int i = 0; i < 127; ++i) ASSERT_EQ(app->AddTextStyle(NamedStyle("S" + std::to_string(i))), i);
  // The indices 0 to 126 are taken; -2 tells a full table apart from a refused name, which gives
  // -1.
  EXPECT_EQ(app->AddTextStyle(NamedStyle("one more")), -2);
  EXPECT_EQ(app->system_text_style_count(), 127);
  EXPECT_GE(app->system_text_style_room(), 127);
}

TEST_F(SystemStylesTest, FacesThatAreNotInstalledBecomeTheVectorFont) {
  EXPECT_EQ(app->AddTextStyle(NamedStyle("A", "MS Gothic")), 0);
  // A missing face does not make the add fail. The stored style is changed instead: it gets the
  // vector font's face and font type 0, where the installed face keeps its name and has type 1.
  EXPECT_EQ(app->AddTextStyle(NamedStyle("B", "No Such Face")), 1);
  TextStyle style{};
  app->GetTextStyle(0, &style);
  EXPECT_EQ(StyleFace(style), "MS Gothic");
  EXPECT_EQ(StyleFontType(style), 1);
  app->GetTextStyle(1, &style);
  EXPECT_EQ(StyleFace(style), "VEL-MOR");
  EXPECT_EQ(StyleFontType(style), 0);
}

TEST_F(SystemStylesTest, RenameDeleteAndUpdateReachEveryDrawing) {
  FakeDocument first, second;
  // Neither drawing is made active; the application finds them through the host, and that is how a
  // change to its table reaches the open drawings.
  host.documents = {&first, &second};
  app->AddTextStyle(NamedStyle("Plan"));
  app->AddTextStyle(NamedStyle("Section"));
  // A clash with another style gives 2, and since case is ignored SECTION clashes with Section; a
  // missing old name gives 1.
  EXPECT_EQ(app->RenameTextStyle("Plan", "SECTION"), 2);
  EXPECT_EQ(app->RenameTextStyle("Missing", "Other"), 1);
  EXPECT_EQ(app->RenameTextStyle("Plan", "Floor"), 0);
  EXPECT_EQ(app->FindTextStyleIndex("floor"), 0);

  TextStyle changed = NamedStyle("Section");
  SetStyleReal(&changed, kStyleHeightOffset, 250.0);
  EXPECT_EQ(app->UpdateTextStyle(changed), 1);
  EXPECT_EQ(first.applied, std::vector<std::string>{"Section"});
  EXPECT_EQ(StyleReal(*app->GetTextStylePtr(1), kStyleHeightOffset), 250.0);
  // An unknown name gives -3 with the application's table but -1 with a drawing's slots, so
  // callers cannot test for one value alone.
  EXPECT_EQ(app->UpdateTextStyle(NamedStyle("Nothing")), -3);

  EXPECT_EQ(app->DeleteTextStyle("Floor"), 0);
  EXPECT_EQ(second.detached, std::vector<std::string>{"Floor"});
  EXPECT_TRUE(IsFreeStyle(*app->GetTextStylePtr(0)));
}

TEST_F(SystemStylesTest, UniqueNamesCountUpFromOne) {
  app->AddTextStyle(NamedStyle("Plan"));
  EXPECT_EQ(app->MakeUniqueTextStyleName("Plan"), "Plan~1");
  app->AddTextStyle(NamedStyle("Plan~1"));
  EXPECT_EQ(app->MakeUniqueTextStyleName("Plan"), "Plan~2");
  std::string thirty(30, 'N');
  // A long name is cut to 27 characters before the suffix is added, which leaves room up to "~999"
  // within the 31 bytes that a style name can hold.
  EXPECT_EQ(app->MakeUniqueTextStyleName(thirty), std::string(27, 'N') + "~1");
}

TEST_F(AppTest, DrawingStylesAreUsedWithoutSystemStyles) {
  EXPECT_EQ(app->AddTextStyle(NamedStyle("Plan")), -1);  // no drawing
  EXPECT_EQ(app->GetTextStyleCount(), -1);
  EXPECT_EQ(app->RenameTextStyle("A", "B"), -1);
  EXPECT_EQ(app->DeleteTextStyle("A"), -1);

  FakeDocument drawing;
  FakeView view(&drawing);
  app->SetActiveView(&view, &drawing);
  // The first style lands in slot 1 of the drawing, not 0, and the 32 below counts slots, not
  // styles in use.
  EXPECT_EQ(app->AddTextStyle(NamedStyle("Plan")), 1);
  EXPECT_EQ(app->AddTextStyle(NamedStyle("PLAN")), 1);
  EXPECT_EQ(app->GetTextStyleCount(), 32);
  EXPECT_EQ(app->FindTextStyleIndex("plan"), 1);
  EXPECT_EQ(app->RenameTextStyle("Plan", "Floor"), 0);
  EXPECT_EQ(drawing.slots[1].name(), "Floor");
  EXPECT_EQ(app->UpdateTextStyle(NamedStyle("Floor")), 1);
  EXPECT_EQ(app->UpdateTextStyle(NamedStyle("None")), -1);
  EXPECT_EQ(app->DeleteTextStyle("Floor"), 0);
  EXPECT_EQ(drawing.detached, std::vector<std::string>{"Floor"});
  EXPECT_TRUE(IsFreeStyle(drawing.slots[1]));
  // Everything above went to the drawing's slots, so the application's table is still empty.
  EXPECT_EQ(app->system_text_style_count(), 0);
}

TEST_F(AppTest, TextSettingStackHoldsFive) {
  for (int i = 0; i < 5; ++i) {
    app->current_text_setting.alignment = i;
    EXPECT_EQ(app->PushTextSetting(), 0);
  }
  app->current_text_setting.alignment = 9;
  // The sixth push returns 1 and stores nothing, so the 9 is lost and the next pop brings back 4,
  // the last setting that was stored.
  EXPECT_EQ(app->PushTextSetting(), 1);
  EXPECT_EQ(app->text_setting_depth(), 5);
  app->PopTextSetting();
  EXPECT_EQ(app->current_text_setting.alignment, 4);
  for (int i = 0; i < 4; ++i) app->PopTextSetting();
  EXPECT_EQ(app->current_text_setting.alignment, 0);
  app->current_text_setting.alignment = 7;
  app->PopTextSetting();  // empty: nothing changes
  EXPECT_EQ(app->current_text_setting.alignment, 7);
}

TEST(TextStyleRecord, FieldsSitAtTheirOffsets) {
  TextStyle style = MakeDefaultTextStyle();
  EXPECT_EQ(style.bytes[84], 19);
  EXPECT_EQ(style.bytes[88], 4);
  EXPECT_EQ(style.bytes[89], ',');
  EXPECT_EQ(style.bytes[92], 2);
  EXPECT_EQ(style.bytes[93], 'V');
  style.set_name(std::string(40, 'x'));
  EXPECT_EQ(style.name().size(), 31u);
  // The name is cut to 31 bytes so that byte 31 stays its closing zero; byte 32 already belongs to
  // the next field.
  EXPECT_EQ(style.bytes[31], 0);
  SetStyleReal(&style, 32, 1.0);
  // 1.0 is 0x3FF0000000000000 as a double and is stored low byte first, so its two top bytes come
  // last, at 38 and 39.
  EXPECT_EQ(style.bytes[39], 0x3F);
  EXPECT_EQ(style.bytes[38], 0xF0);
}

// The document's makers, finders and load merge see the application's
// table and text setting: one registry.
TEST_F(SystemStylesTest, TheDocumentUsesTheApplicationsRegistry) {
  // Compares addresses, not values: both sides must work on one object, or a change on one would
  // not show on the other.
  EXPECT_EQ(&document::DocumentTextStyles().CurrentSetting(), &app->current_text_setting);
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(1000), 1);
  TextStyle plan = NamedStyle("Plan");
  // Adding the text also registers its style, which the table did not hold yet. The text record
  // keeps only the index, so reading the style back needs the same registry.
  const int at = doc.AddTextInBoxWithStyle("abc", 0, 0, 0, 0, 0, 0, plan);
  ASSERT_GE(at, 0);
  const int index = app->FindTextStyleIndex("Plan");
  EXPECT_GE(index, 0);
  const geometry::PrimitiveRecord* text = doc.records() + at;
  EXPECT_EQ(Get(text, geometry::fields::text::style), index);
  TextStyle read;
  EXPECT_EQ(text::TextPrimitiveToStyle(text, &read, doc.text_values().annotation_factor,
                                       document::DocumentTextStyles()),
            index);
  EXPECT_EQ(read.name(), "Plan");

  // The text-setting stack is the application's.
  app->current_text_setting.alignment = 3;
  EXPECT_EQ(document::DocumentTextStyles().PushTextSetting(), 0);
  EXPECT_EQ(app->text_setting_depth(), 1);
  app->current_text_setting.alignment = 5;
  document::DocumentTextStyles().PopTextSetting();
  EXPECT_EQ(app->current_text_setting.alignment, 3);
}

TEST_F(SystemStylesTest, FindOrAddFollowsAddNewTextStyle) {
  ASSERT_EQ(app->AddTextStyle(NamedStyle("Zero")), 0);
  ASSERT_EQ(app->AddTextStyle(NamedStyle("Plan")), 1);
  TextStyle same = NamedStyle("plan");
  EXPECT_EQ(document::FindOrAddTextStyle(&same), 1);
  TextStyle bigger = NamedStyle("Plan");
  SetStyleReal(&bigger, kStyleHeightOffset, 2500.0);
  // The name is known but the height differs. The registered style is not overwritten; the
  // caller's copy is renamed and -1 says that it has no index.
  EXPECT_EQ(document::FindOrAddTextStyle(&bigger), -1);
  EXPECT_EQ(bigger.name(), Cp("個別設定"));

  TextStyle fresh = NamedStyle("Fresh");
  EXPECT_EQ(document::FindOrAddTextStyle(&fresh), 2);
  // With this setting at 0 an unknown style is no longer added and keeps its name, but a known
  // name with other values is still renamed.
  profile.WriteInt("Text", "bAddNewTextStyle", 0);
  TextStyle unknown = NamedStyle("Unknown");
  EXPECT_EQ(document::FindOrAddTextStyle(&unknown), -1);
  EXPECT_EQ(unknown.name(), "Unknown");
  EXPECT_EQ(app->FindTextStyleIndex("Unknown"), -1);
  bigger = NamedStyle("Plan");
  SetStyleReal(&bigger, kStyleHeightOffset, 2500.0);
  EXPECT_EQ(document::FindOrAddTextStyle(&bigger), -1);
  EXPECT_EQ(bigger.name(), Cp("個別設定"));
}

}  // namespace

namespace {

TEST(TextStyleKeys, ProfileAndIniFilesKeepTheStoredFields) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test");
  TextStyle style = MakeDefaultTextStyle();
  style.set_name(platform::Utf8ToCp932("平面"));
  SetStyleReal(&style, kStyleHeightOffset, 2.5);
  style.bytes[74] = 1;  // PitchFlag
  style.bytes[86] = 2;  // Item
  style.bytes[87] = 1;  // Hi5
  style.bytes[89] = 0;  // SymbolOfDigit
  style.bytes[92] = static_cast<std::uint8_t>(-1);
  WriteTextStyleProfile(profile, style, "TextStyle", "(0) ");
  EXPECT_EQ(style.bytes[89], ',');  // the style itself now has the symbol
  // Copied after the write, so that it includes the comma which the write put into byte 89. The
  // three bytes cleared next are not stored and read back as 0.
  TextStyle expected = style;
  expected.bytes[74] = expected.bytes[86] = expected.bytes[87] = 0;  // not stored

  TextStyle read{};
  ReadTextStyleProfile(profile, &read, "TextStyle", "(0) ");
  EXPECT_EQ(std::memcmp(read.bytes, expected.bytes, sizeof read.bytes), 0);

  // The process id in the folder name keeps test runs that overlap from sharing files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orv_style_ini_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path ini = dir / "styles.ini";
  ASSERT_TRUE(WriteTextStyleIni(ini, style, "Style", "A "));
  read = TextStyle{};
  ReadTextStyleIni(ini, &read, "Style", "A ");
  EXPECT_EQ(std::memcmp(read.bytes, expected.bytes, sizeof read.bytes), 0);
  // The record still holds the style read before, so this shows that a missing file sets every
  // byte to the defaults and leaves no old value behind.
  ReadTextStyleIni(dir / "missing.ini", &read, "Style", "A ");
  EXPECT_EQ(std::memcmp(read.bytes, MakeDefaultTextStyle().bytes, sizeof read.bytes), 0);
  // The folder "no" does not exist and is not created by the write, which reports false.
  EXPECT_FALSE(WriteTextStyleIni(dir / "no" / "folder.ini", style, "Style", "A "));
  std::filesystem::remove_all(dir);
}

}  // namespace
