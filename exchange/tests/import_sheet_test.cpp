/*
 * Drives the DWG/DXF import sheet without a screen: the tests open it as a dialog model, act as
 * the user on its pages, press a button and look at what reached the caller's data and the stored
 * profile. The pages edit a working copy held by the sheet, and OK carries that copy back into the
 * ImportSheetData the sheet was given. The last test goes through CDwgReader instead, where a
 * modal runner plays the user and the chosen colour is followed into the imported record. Button 1
 * is OK and button 2 is Cancel throughout.
 */
#include "exchange/dwg/reader/import_sheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "document/orvane_doc.h"
#include "exchange/dwg/dwg_session.h"
#include "fileio/file_hooks.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/font_list.h"
#include "ui/command_dialog.h"
#include "ui/modal_dialog.h"

namespace exchange::dwg {
namespace {

namespace ic = import_control;

ReaderTextStyle Style(const char* name, const char* face, bool vector_font) {
  ReaderTextStyle style;
  style.name = name;
  style.face = face;
  style.vector_font = vector_font ? 1 : 0;
  return style;
}

class ImportSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The profile is installed as a bare pointer to a fixture member, so TearDown takes it back
    // before the member is destroyed.
    platform::SetAppProfile(&profile);
    // Every file colour starts at drawing colour 1, then 1 to 9 are mapped to themselves. Colour
    // 200 therefore begins as 1, and finding 5 there later proves an edit.
    data.colors.assign(256, 1);
    for (int c = 1; c <= 9; ++c) data.colors[c] = c;
    // One style for each case of the font page: a vector font, a face in the scripted font list,
    // and a face missing from it.
    data.styles = {Style("STANDARD", "", true), Style("TITLE", "Arial", false),
                   Style("GONE", "NotInstalled", false)};
    data.scale_text = "100";
    data.file_name = "plan.dxf";
  }
  void TearDown() override {
    // The runner set by the last test captures locals by reference, so it must not outlive that
    // test.
    ui::SetModalRunner({});
    platform::SetAppProfile(nullptr);
  }

  // Members are built from top to bottom, so store must stay above profile and user above scope,
  // which are constructed from them.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  text::ScopedFontList fonts{{{"Arial", text::kTrueTypeFontType, 0, 34}}};
  ImportSheetData data;
};

TEST_F(ImportSheetTest, OpensOnTheStoredTabWithTheFileNameInTheCaption) {
  // Stored pages 1 and 2 are used as they are; 5 and -1 name no tab and fall back to tab 0.
  for (const auto& [stored, shown] : {std::pair{1, 1}, {2, 2}, {5, 0}, {-1, 0}}) {
    SCOPED_TRACE(stored);
    profile.WriteInt("General", "DwgInDialogPage", stored);
    CDwgInSheet sheet(&data);
    sheet.Open();
    EXPECT_EQ(sheet.Selection(ic::kTabs), shown);
    EXPECT_EQ(sheet.caption(), "DWG/DXF読み込み - plan.dxf");
    EXPECT_EQ(sheet.TabPageModel(ic::kTabs, 2), &sheet.font_page());
    // The tab is remembered even though the sheet is cancelled. The rounds that stored 1, 5 or -1
    // show that closing really writes the 2.
    sheet.UserSelect(ic::kTabs, 2);
    sheet.PressButton(2);
    EXPECT_EQ(profile.GetInt("General", "DwgInDialogPage", -1), 2);
  }
}

TEST_F(ImportSheetTest, OkTakesTheEditedCopiesAndCancelNothing) {
  const ImportSheetData original = data;
  for (int button : {1, 2}) {
    SCOPED_TRACE(button);
    // The OK round changes data, so the Cancel round has to start from the original again.
    data = original;
    const ImportSheetData before = data;
    CDwgInSheet sheet(&data);
    sheet.Open();
    CDwgInGeneralPage& general = sheet.general_page();
    EXPECT_TRUE(general.Checked(ic::kDimExplode));  // "nDimExplode" 2
    // The two dimension choices exclude each other: checking this one clears kDimExplode, which OK
    // then stores as nDimExplode 0.
    general.UserSetChecked(ic::kDimAsDimension, true);
    EXPECT_FALSE(general.Checked(ic::kDimExplode));
    general.UserSelect(ic::kPaper, 4);  // A3
    general.UserSetText(ic::kScale, "50");
    // File colour 3 becomes drawing colour 12; other colour 200 becomes 5.
    CDwgInColorPage& colors = sheet.color_page();
    // Row k belongs to file colour k + 1, and the selected index is the drawing colour itself, so
    // the third row shows 3.
    EXPECT_EQ(colors.Selection(ic::kColorFirst + 2), 3);
    EXPECT_FALSE(colors.Visible(ic::kColorFirst + 7));
    colors.UserSelect(ic::kColorFirst + 2, 12);
    // The list of other colours begins at 8, so index 192 means colour 200. The number is picked
    // first because the drawing colour chosen next applies to it.
    colors.UserSelect(ic::kOtherNumber, 200 - 8);
    colors.UserSelect(ic::kOtherColor, 5);
    // The standard style takes Arial and bold.
    CDwgInFontPage& font = sheet.font_page();
    // Index 0 is the vector font and 1 is Arial. The font has to change before bold is checked,
    // since a vector font's row has its toggles disabled.
    font.UserSelect(ic::kFontFirst, 1);
    font.UserSetChecked(ic::kBoldFirst, true);
    sheet.PressButton(button);
    EXPECT_EQ(sheet.result(), button);
    if (button == 2) {
      EXPECT_EQ(data.settings.nDimExplode, before.settings.nDimExplode);
      EXPECT_EQ(data.colors, before.colors);
      EXPECT_EQ(data.styles[0].vector_font, 1);
      continue;
    }
    EXPECT_EQ(data.settings.nDimExplode, 0);
    EXPECT_EQ(data.paper_type, 4);
    EXPECT_EQ(data.scale_text, "50");
    EXPECT_EQ(data.colors[3], 12);
    EXPECT_EQ(data.colors[200], 5);
    EXPECT_EQ(data.styles[0].vector_font, 0);
    EXPECT_EQ(data.styles[0].face, "Arial");
    // The 34 comes from Arial's entry in the fixture's font list; choosing a face copies more than
    // its name.
    EXPECT_EQ(data.styles[0].pitch_and_family, 34);
    EXPECT_EQ(data.styles[0].bold, 1);
  }
}

TEST_F(ImportSheetTest, FontRowsVectorFontsAndScrolling) {
  CDwgInSheet sheet(&data);
  sheet.Open();
  CDwgInFontPage& font = sheet.font_page();
  // The vector font's row has no toggles; a face that is not installed
  // shows the style with the vector font.
  EXPECT_EQ(font.Selection(ic::kFontFirst), 0);
  EXPECT_FALSE(font.Enabled(ic::kBoldFirst));
  EXPECT_EQ(font.Selection(ic::kFontFirst + 1), 1);
  EXPECT_TRUE(font.Enabled(ic::kItalicFirst + 1));
  EXPECT_EQ(font.Selection(ic::kFontFirst + 2), 0);
  // The fallback is also recorded in the working copy: this style came in with vector_font 0.
  EXPECT_EQ(sheet.working().styles[2].vector_font, 1);
  // Choosing the vector font turns the toggles off.
  font.UserSetChecked(ic::kItalicFirst + 1, true);
  EXPECT_TRUE(font.Checked(ic::kItalicFirst + 1));
  font.UserSelect(ic::kFontFirst + 1, 0);
  EXPECT_FALSE(font.Enabled(ic::kItalicFirst + 1));
  EXPECT_FALSE(font.Checked(ic::kItalicFirst + 1));
  // Rows without a style stay empty; no scroll bar for three styles.
  EXPECT_EQ(font.Text(ic::kStyleNameFirst + 3), "");
  EXPECT_FALSE(font.Enabled(ic::kFontFirst + 3));
  EXPECT_FALSE(font.Visible(ic::kScroll));
  sheet.PressButton(2);

  // Fifteen styles scroll by lines, pages and to the ends.
  data.styles.clear();
  for (int k = 0; k < 15; ++k) data.styles.push_back(Style(("S" + std::to_string(k)).c_str(), "", true));
  CDwgInSheet many(&data);
  many.Open();
  CDwgInFontPage& rows = many.font_page();
  EXPECT_TRUE(rows.Visible(ic::kScroll));
  // Ten rows are visible, so fifteen styles leave first rows 0 to 5.
  EXPECT_EQ(rows.Control(ic::kScroll).maximum, 5);
  const struct {
    int code, position, first;
  } steps[] = {{1, 0, 1}, {3, 0, 5}, {1, 0, 5}, {0, 0, 4}, {6, 0, 0}, {0, 0, 0}, {7, 0, 5}, {4, 2, 2}};
  for (const auto& step : steps) {
    rows.Scroll(step.code, step.position);
    EXPECT_EQ(rows.first_row(), step.first);
  }
  EXPECT_EQ(rows.Text(ic::kStyleNameFirst), "S2");
  rows.UserSetPosition(ic::kScroll, 4);
  EXPECT_EQ(rows.Text(ic::kStyleNameFirst), "S4");
  many.PressButton(2);
}

TEST_F(ImportSheetTest, TheImportRunsAfterOkWithTheSheetsChoicesAndNotAfterCancelNorShowsItWithNobodyToAnswer) {
  // A minimal DXF: one line from (0, 0) to (1, 0) on layer 0 in colour 3, the colour whose mapping
  // the sheet changes.
  const std::string dxf =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n3\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
  for (int button : {1, 2}) {
    SCOPED_TRACE(button);
    // Written anew for each button, because the OK round leaves 9 in the store.
    profile.WriteInt("DWGRead", "Color3", 3);
    document::COrvaneDoc doc;
    ASSERT_TRUE(doc.InitDrawingData());
    ExchangeEnvironment environment;
    environment.profile = &profile;
    environment.import_sheet = true;
    CDwgSession session(environment);
    ASSERT_TRUE(session.Init(true));
    session.SetDrawing(session.toolkit()->ToolkitLoadBytes(dxf));
    session.SetFileName("plan.dxf");
    int shown = 0;
    // Takes the place of the modal loop: it opens the dialog, edits, presses the button and
    // returns the result the reader acts on. The cast to a reference throws if some other dialog
    // is shown.
    ui::SetModalRunner([&](ui::DialogModel& dialog) {
      ++shown;
      dialog.Open();
      auto& sheet = dynamic_cast<CDwgInSheet&>(dialog);
      sheet.color_page().UserSelect(ic::kColorFirst + 2, 9);
      dialog.PressButton(button);
      return dialog.result();
    });
    CDwgReader reader;
    reader.SetTarget(&doc, &session);
    EXPECT_EQ(reader.Run(), button == 1 ? 1 : 0);
    EXPECT_EQ(shown, 1);
    if (button == 2) {
      // Cancel has to leave both the document and the stored colour map untouched.
      EXPECT_EQ(doc.used_count(), 0);
      EXPECT_EQ(profile.GetInt("DWGRead", "Color3", -1), 3);
      continue;
    }
    ASSERT_GT(doc.used_count(), 0);
    // The whole path of the choice: file colour 3 is set to 9 on the sheet, and the imported line
    // carries 9.
    EXPECT_EQ(doc.RecordAt(0)->color(), 9);
    EXPECT_EQ(profile.GetInt("DWGRead", "Color3", -1), 9);
    // Opening quietly shows no sheet; with nobody to answer (a call from
    // another program) none shows either, and the import takes the stored
    // choices as OK pressed at once on the untouched sheet does: the
    // colour chosen above.
    for (bool quietly : {true, false}) {
      fileio::SessionFlags().quiet_open = quietly;
      // The optional limits the guard to this round; it is destroyed at the end of the loop body.
      std::optional<ui::NobodyToAnswer> nobody;
      if (!quietly) nobody.emplace();
      CDwgReader unattended;
      document::COrvaneDoc taken;
      ASSERT_TRUE(taken.InitDrawingData());
      unattended.SetTarget(&taken, &session);
      EXPECT_EQ(unattended.Run(), 1);
      // The runner is still installed, so a sheet shown here would raise the count above the 1
      // left by the first import.
      EXPECT_EQ(shown, 1);
      if (!quietly) {
        ASSERT_GT(taken.used_count(), 0);
        EXPECT_EQ(taken.RecordAt(0)->color(), 9);
      }
      // The session flags are shared beyond this test, so quiet_open must not stay set for later
      // code.
      fileio::SessionFlags() = {};
    }
    EXPECT_EQ(profile.GetInt("DWGRead", "Color3", -1), 9);
  }
}

}  // namespace
}  // namespace exchange::dwg
