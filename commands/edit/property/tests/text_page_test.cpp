/*
 * Runs the text page of the property sheet against real text records. A test adds texts to a
 * harness document, selects them, opens the sheet on the text tab and reads or edits its controls;
 * where it closes with OK, it then checks the records. The fixture's harness serves the
 * single-scenario tests, while the table-driven ones build a fresh harness per row so that no
 * document or selection carries over. Records are fetched again after OK, because storing a string
 * can move them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/edit/property/tests/property_test_support.h"
#include "commands/edit/property/text_page.h"
#include "text/font_list.h"
#include "text/text_string.h"

namespace commands::edit::property::testing {
namespace {

namespace t = geometry::fields::text;

class TextPageTest : public ::testing::Test {
 protected:
  // Selecting adds to the selection instead of replacing it, so two calls open the sheet on both
  // texts and the page shows what they share.
  int AddText(const char* string, double x, int origin_code = 0) {
    const int i = h.doc().AddText(string, x, 0, 3);
    Set(h.doc().records() + i, t::genten, origin_code);
    h.Select(i);
    return i;
  }
  const PrimitiveRecord* At(int index) { return h.doc().records() + index; }
  // 64 records is an upper bound for reading: the longest text here, 1,001 bytes, takes 24.
  std::string StringOf(const PrimitiveRecord* head) {
    std::string s;
    text::GetTextStringRaw(head, 64, &s);
    return s;
  }
  ui::DialogModel* OpenTexts() { return h.OpenSheetOn("文字"); }
  // ASSERT_TRUE needs a void function, and a failure leaves only this helper; the calling test
  // runs on.
  void Enter(int id, const std::string& text) { ASSERT_TRUE(h.EnterInPage(id, text)); }
  PropertyHarness h;
};

TEST_F(TextPageTest, OriginListShowsTheCodeAndWritesItBack) {
  // A code holds the column as its remainder by 4 and the row as its quotient, while the list has
  // three items to a row. Code 6 gives 6 % 4 + 6 / 4 * 3 = 5, the sixth item.
  const struct {
    int code;
    const char* shown;
  } cases[] = {{8, "左上"}, {1, "中央下"}, {6, "右中"}, {0, "左下"}, {10, "右上"}};
  for (const auto& c : cases) {
    PropertyHarness fresh;
    const int i = fresh.doc().AddText("a", 0, 0, 3);
    Set(fresh.doc().records() + i, t::genten, c.code);
    fresh.Select(i);
    ASSERT_TRUE(fresh.StartMenu(PropertyHarness::kPropertyId));
    ASSERT_TRUE(fresh.DialogSelectTab(1));
    ui::DialogModel* page = fresh.Sheet()->ShownPage();
    const int shown = page->Selection(kTextOrigin);
    // Stops a missing selection (-1) from being used as an index below.
    ASSERT_GE(shown, 0) << c.code;
    EXPECT_EQ(page->Control(kTextOrigin).items[shown], c.shown);
    fresh.DialogCancel();
  }
}

TEST_F(TextPageTest, ChosenOriginBecomesItsCode) {
  // Choosing "中央中" stores position 4: origin code 5 on OK.
  AddText("a", 0, 8);
  // Codes 8 and 1 are list positions 6 and 1, so the page has no common origin to select.
  AddText("b", 5, 1);
  ui::DialogModel* page = OpenTexts();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Selection(kTextOrigin), -1);  // two origins
  page->UserSelect(kTextOrigin, 4);
  h.DialogOk();
  const std::vector<const PrimitiveRecord*> texts = h.Live(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  // Position 4 is column 1 of row 1: 4 % 3 + 4 / 3 * 4 = 5, written over both old codes.
  for (const PrimitiveRecord* text : texts) EXPECT_EQ(Get(text, t::genten), 5);
}

TEST_F(TextPageTest, NumbersFollowTheFieldProtocol) {
  // A text and a numeric text share the page.
  const int a = AddText("a", 0);
  const int n = AddText("12", 4);
  h.doc().records()[n].set_type(geometry::OBJ_NUMTEXT);
  Set(h.doc().records() + a, t::kaiten, 300.0);
  Set(h.doc().records() + n, t::kaiten, 10.0);
  const double height = Get(At(a), t::takasa);
  ui::DialogModel* page = OpenTexts();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Text(kCountText), "2");
  // x is 0 in one text and 4 in the other, so the field stays empty; the heights are equal and
  // therefore shown.
  EXPECT_EQ(page->Text(kTextX), "");
  EXPECT_FALSE(page->Text(kTextHeight).empty());
  EXPECT_EQ(page->Text(kTextFont), "VEL-MOR");
  // A leading sign or star applies the entry to each text's own value instead of replacing it:
  // rotations 300 and 10 become 390 and 100, x 0 and 4 become 2 and 6.
  Enter(kTextRotation, "+90");
  Enter(kTextX, "+2");
  Enter(kTextHeight, "*2");
  Enter(kTextSlant, "abc");  // not a number: slants left alone
  h.DialogOk();
  const std::vector<const PrimitiveRecord*> texts = h.Live(geometry::OBJ_TEXT);
  const std::vector<const PrimitiveRecord*> numbers = h.Live(geometry::OBJ_NUMTEXT);
  ASSERT_EQ(texts.size(), 1u);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(Get(texts[0], t::kaiten), 30);  // 390 brought into 0..360
  EXPECT_EQ(Get(numbers[0], t::kaiten), 100);
  EXPECT_EQ(Get(texts[0], t::x), 2);
  EXPECT_EQ(Get(numbers[0], t::x), 6);
  EXPECT_EQ(Get(texts[0], t::takasa), 2 * height);
  EXPECT_EQ(Get(numbers[0], t::katamuki), 0);
}

TEST_F(TextPageTest, StringShownOnlyWhenShared) {
  const struct {
    const char* first;
    const char* second;
    // Strings are compared ignoring case and the first text's spelling is shown, hence "Wall" for
    // the first pair.
    const char* shown;
  } shown_cases[] = {{"Wall", "WALL", "Wall"}, {"one", "two", ""}, {"a\r\nb", "a\r\nb", "a\r\nb"}};
  for (const auto& c : shown_cases) {
    PropertyHarness fresh;
    fresh.Select(fresh.doc().AddText(c.first, 0, 0, 3));
    fresh.Select(fresh.doc().AddText(c.second, 9, 0, 3));
    ASSERT_TRUE(fresh.StartMenu(PropertyHarness::kPropertyId));
    ASSERT_TRUE(fresh.DialogSelectTab(1));
    EXPECT_EQ(fresh.Sheet()->ShownPage()->Text(kTextString), c.shown) << c.first;
    fresh.DialogCancel();
  }
}

TEST_F(TextPageTest, TypedStringReachesEveryTextWhole) {
  // Lines as the dialog's edit hands them over (CR LF breaks) reach both
  // texts; a string of 1,000 characters over one of 10 is kept whole.
  AddText("0123456789", 0);
  AddText("other", 5);
  // The line is not selected. It checks that records other than the texts survive when the texts
  // grow and push what lies behind them along.
  h.doc().AddLine(0, 0, 1, 1, 0, 0);
  ui::DialogModel* page = OpenTexts();
  ASSERT_NE(page, nullptr);
  // 7 + 994 = 1,001 bytes, which is 1001 / 48 + 4 = 24 records where the ten-character text had 4.
  std::string typed = "first\r\n" + std::string(994, 'x');
  ASSERT_TRUE(h.DialogPageSetText(kTextString, typed));  // taken when the sheet closes
  h.DialogOk();
  const std::vector<const PrimitiveRecord*> texts = h.Live(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  for (const PrimitiveRecord* text : texts) {
    EXPECT_EQ(StringOf(text), "first\r\n" + std::string(994, 'x'));
    EXPECT_EQ(text->nrec(), 1001 / 48 + 4);
  }
  EXPECT_EQ(h.Live(geometry::OBJ_LINE).size(), 1u);
}

TEST_F(TextPageTest, EmptiedStringLeavesEveryTextAlone) {
  AddText("one", 0);
  AddText("one", 5);
  ui::DialogModel* page = OpenTexts();
  ASSERT_NE(page, nullptr);
  Enter(kTextString, "");
  // Read after the edit and before OK, so the comparison covers only what closing the sheet does.
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), steps);  // nothing changed at all
  for (const PrimitiveRecord* text : h.Live(geometry::OBJ_TEXT)) EXPECT_EQ(StringOf(text), "one");
}

TEST_F(TextPageTest, FontsAreLookedUpInTheFontList) {
  // Has to be in place before the sheet opens, because the page copies the list when it is
  // initialised and looks faces up again when one is taken.
  text::ScopedFontList fonts({{"Arial", text::kTrueTypeFontType, 0, 2},
                              {"\x82\x6c\x82\x72 Gothic", text::kTrueTypeFontType, 128, 49}});
  const struct {
    const char* typed;  // UTF-8
    int kind;           // -1: the fonts stay as they were
    const char* face;   // CP932 face written
    int charset, family;
  } cases[] = {
      {"arial", 1, "Arial", 0, 2},  // the list's spelling
      {"ＭＳ Gothic", 1, "\x82\x6c\x82\x72 Gothic", 128, 49},
      {"vel-mor", 0, "VEL-MOR", -1, -1},
      {"Not Installed", -1, "", 0, 0},
  };
  for (const auto& c : cases) {
    PropertyHarness fresh;
    const int i = fresh.doc().AddText("abc", 0, 0, 3);
    // The text starts with a face that is not in the list, so the row that must leave fonts alone
    // can be told from rows that write one.
    Set(fresh.doc().records() + i, t::fonttype, 1);
    geometry::SetText(fresh.doc().records() + i, t::facename, "Old Face");
    fresh.Select(i);
    ASSERT_TRUE(fresh.StartMenu(PropertyHarness::kPropertyId));
    ASSERT_TRUE(fresh.DialogSelectTab(1));
    EXPECT_EQ(fresh.Sheet()->ShownPage()->Text(kTextFont), "Old Face");
    ASSERT_TRUE(fresh.DialogPageSetText(kTextFont, c.typed));
    // Leaving the field triggers the lookup; until then the typed name is only pending.
    fresh.Sheet()->ShownPage()->UserLeaveControl(kTextFont);
    fresh.DialogOk();
    ASSERT_EQ(fresh.Live(geometry::OBJ_TEXT).size(), 1u);
    const PrimitiveRecord* head = fresh.Live(geometry::OBJ_TEXT).front();
    if (c.kind < 0) {
      EXPECT_EQ(Get(head, t::fonttype), 1) << c.typed;
      EXPECT_EQ(geometry::GetText(head, t::facename), "Old Face");
      continue;
    }
    EXPECT_EQ(Get(head, t::fonttype), c.kind) << c.typed;
    EXPECT_EQ(geometry::GetText(head, t::facename), c.face);
    // The built-in font writes no character set or family, so its row has nothing to compare.
    if (c.charset >= 0) {
      EXPECT_EQ(Get(head, t::charset), c.charset);
      EXPECT_EQ(Get(head, t::family), c.family);
    }
  }
}

TEST_F(TextPageTest, ChosenFontItemIsTakenWhenThePageCloses) {
  text::ScopedFontList fonts({{"Arial", text::kTrueTypeFontType, 0, 2}});
  AddText("a", 0);
  ui::DialogModel* page = OpenTexts();
  ASSERT_NE(page, nullptr);
  const std::vector<std::string> items = page->Control(kTextFont).items;
  // The built-in font comes before the listed faces, which makes Arial item 1.
  ASSERT_EQ(items, (std::vector<std::string>{"VEL-MOR", "Arial"}));
  // The field is never left here, so the choice is still pending at OK and is taken by the page's
  // closing exchange.
  page->UserSelect(kTextFont, 1);
  EXPECT_EQ(page->Text(kTextFont), "Arial");
  h.DialogOk();
  const PrimitiveRecord* text = h.Live(geometry::OBJ_TEXT).front();
  EXPECT_EQ(Get(text, t::fonttype), 1);
  EXPECT_EQ(geometry::GetText(text, t::facename), "Arial");
  // The face became the most recent one.
  EXPECT_EQ(h.profile().GetString("General", "RecentFont1", ""), "Arial");
}

}  // namespace
}  // namespace commands::edit::property::testing
