/*
 * Drives the property sheet's dimension, leader and text pages through the dialog model and checks
 * what reaches the document's records. A typical test adds and selects primitives, opens a tab by
 * its caption, works the controls as a user would, closes the sheet and reads the live records
 * back. Record checks come after DialogOk, and record pointers are fetched again there rather than
 * kept. Tests that run several cases in one document rebuild the harness for each pass, because
 * added primitives and their selection pile up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/edit/property/dimension_pages.h"
#include "commands/edit/property/dimension_records.h"
#include "commands/edit/property/tests/property_test_support.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "platform/cp932.h"
#include "text/font_list.h"
#include "text/text_string.h"

namespace commands::edit::property::testing {
namespace {

namespace f = geometry::fields;
namespace t = geometry::fields::text;
namespace dim = document::dim;
namespace lead = document::lead;

using DP = CDimensionPropPage;
using TP = CAnnotationTextPage;
using VP = CDimensionTextPropPage;

// Owns the harness with its document and sheet. The Add helpers select what they add without
// clearing earlier selections, so two calls leave two primitives selected for the sheet.
class DimensionPagesTest : public ::testing::Test {
 protected:
  // Builds a dimension from (0, 0) to (100, 0) whose line lies at y = -20, so its value is 100.
  // Arrow sizes are 2 and 3 and the arrow style is 4 at both ends; the tests count on these
  // numbers when they look for unchanged fields. The width goes to the numeric text record alone,
  // after the package has been expanded. Returns the index of the head record.
  int AddDimension(int kind, int textpos = 51, int flags = 0, int width = 1) {
    document::DimensionValues v;
    v.dimid = static_cast<std::uint8_t>(kind);
    v.textpos = static_cast<std::uint8_t>(textpos);
    v.dimflag = static_cast<std::uint8_t>(flags);
    v.x1 = 0, v.y1 = 0, v.x2 = 100, v.y2 = 0;
    v.ex1 = 0, v.ey1 = -20, v.ex2 = 100, v.ey2 = -20;
    v.cx = 50, v.cy = -50;
    v.offset1 = v.offset2 = 2;
    v.s1arr1 = v.s1arr2 = 2;
    v.s2arr1 = v.s2arr2 = 3;
    v.arrowstyle1 = v.arrowstyle2 = 4;
    v.value = 100;
    geometry::RecordBuffer run;
    const int n = document::MakeDimension(h->doc(), v, &run);
    const int index = h->doc().AddPrimitive(n, run.data());
    h->doc().ExpandDimension(index);
    for (int i = 1; i < n; ++i)
      if (h->doc().records()[index + i].type() == geometry::OBJ_NUMTEXT)
        h->doc().records()[index + i].set_width(static_cast<std::uint8_t>(width));
    h->Select(index);
    return index;
  }
  // Makes segments + 1 points whose y alternates between 0 and 5: three segments give (0,0),
  // (10,5), (20,0), (30,5). The frame size is passed for every kind, with or without a frame.
  int AddLeader(int kind, int segments) {
    document::LeaderValues v;
    v.leadid = static_cast<std::uint8_t>(kind);
    for (int i = 0; i <= segments; ++i) v.xs.push_back(i * 10.0), v.ys.push_back(i % 2 * 5.0);
    v.frame_w = 20, v.frame_h = 8;
    v.sa1 = 2, v.sa2 = 3;
    v.text = "Note";
    geometry::RecordBuffer run;
    const int n = document::MakeLeader(h->doc(), v, &run);
    const int index = h->doc().AddPrimitive(n, run.data());
    h->doc().ExpandLeader(index);
    h->Select(index);
    return index;
  }
  // PROPERTY started, the tab with this text shown; its page.
  ui::DialogModel* OpenTab(const char* text) {
    // Gives nullptr when the command does not start, no sheet opens or no tab has this caption, so
    // callers assert on the result before using the page.
    if (!h->StartMenu(PropertyHarness::kPropertyId) || h->Sheet() == nullptr) return nullptr;
    const std::vector<std::string> tabs = h->Sheet()->Control(CEntityPropertySheet::kTabs).items;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
      if (tabs[i] == text && h->DialogSelectTab(i)) return h->Sheet()->ShownPage();
    return nullptr;
  }
  // Typing and leaving are two events, and a page may react to the second. Tests that need a field
  // still being edited call UserSetText alone.
  void Enter(ui::DialogModel* page, int id, const std::string& text) {
    page->UserSetText(id, text);
    page->UserLeaveControl(id);
  }
  // The pointers lead straight into the record array, which storing may move or grow, so callers
  // ask again after DialogOk.
  std::vector<const PrimitiveRecord*> Dimensions() { return h->Live(geometry::OBJ_DIM); }
  // Gives the first text head behind the owner's head, numeric or plain, or nullptr when there is
  // none.
  const PrimitiveRecord* TextOf(const PrimitiveRecord* owner) {
    for (int i = 1; i < owner->nrec(); ++i)
      if (owner[i].type() == geometry::OBJ_NUMTEXT || owner[i].type() == geometry::OBJ_TEXT)
        return owner + i;
    return nullptr;
  }
  // Destroys the old harness before building the next. Assigning make_unique directly would
  // construct the new one while the old is still alive. Page and record pointers from before the
  // call are dead afterwards.
  void Reset() {
    h.reset();
    h = std::make_unique<PropertyHarness>();
  }
  std::unique_ptr<PropertyHarness> h = std::make_unique<PropertyHarness>();
};

TEST_F(DimensionPagesTest, KindNamesAndTextPositionList) {
  // The kind table, with an empty text outside it; the position codes by
  // list index.
  EXPECT_EQ(DimensionKindName(1), "直線寸法");
  EXPECT_EQ(DimensionKindName(7), "座標寸法");
  EXPECT_EQ(DimensionKindName(0), "");
  EXPECT_EQ(DimensionKindName(8), "");
  EXPECT_EQ(LeaderKindName(3), "楕円付き引出線");
  EXPECT_EQ(ArrowShapeItems().size(), 13u);
  // The list index is also the stored style: CtrlPairsTheArrowLists selects 3 and reads 3 back
  // from the records.
  EXPECT_EQ(ArrowShapeItems()[3], "●(塗りつぶし丸)");
  const std::vector<std::string>& items = TextPositionItems();
  // The samples form three rows of five, starting at 49, 33 and 17. Index / 5 picks the row and
  // index % 5 is added to its start, so index 9 gives 33 + 4 = 37.
  const struct {
    int index, code;
    const char* text;
  } cases[] = {{0, 49, "左外上"}, {2, 51, "中央上"}, {4, 53, "右外上"}, {5, 33, "左外中"},
               {9, 37, "右外中"}, {10, 17, "左外下"}, {14, 21, "右外下"}};
  for (const auto& c : cases) {
    EXPECT_EQ(kTextPositionCodes[c.index], c.code);
    EXPECT_EQ(items[c.index], c.text);
  }
}

TEST_F(DimensionPagesTest, DifferentPositionsShowNoneAndChoosingStoresTheCode) {
  AddDimension(1, 49);
  // 35 is a listed code as well, at index 7 (33 + 2), so the missing selection below comes from
  // the two dimensions differing and not from an unknown code.
  AddDimension(3, 35);
  ui::DialogModel* page = OpenTab("寸法線");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Text(DP::kKind), "");  // linear and angular
  EXPECT_EQ(page->Selection(DP::kTextPosition), -1);
  // AddDimension gives both the same arrow sizes, so an equal field keeps its value beside the
  // blank ones.
  EXPECT_EQ(page->Text(DP::kArrow2Size2), "3");
  page->UserSelect(DP::kTextPosition, 2);  // "中央上"
  h->DialogOk();
  for (const PrimitiveRecord* d : Dimensions()) EXPECT_EQ(Get(d, dim::textpos), 51);
}

TEST_F(DimensionPagesTest, AnOutsideCodeShowsNoPosition) {
  AddDimension(1, 0x44);  // not one of the fifteen
  ui::DialogModel* page = OpenTab("寸法線");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Text(DP::kKind), "直線寸法");
  // With a single dimension nothing can be mixed; the -1 comes from the code having no place in
  // the list.
  EXPECT_EQ(page->Selection(DP::kTextPosition), -1);
  h->DialogCancel();
}

TEST_F(DimensionPagesTest, CtrlPairsTheArrowLists) {
  // With Ctrl the end list follows the start list; without, only the start
  // changes.
  for (bool ctrl : {true, false}) {
    Reset();
    AddDimension(1);
    AddDimension(2);
    // The cast reaches ctrl_down, which the general dialog model does not offer. Replacing it lets
    // the test decide the key state without a keyboard.
    auto* page = dynamic_cast<DP*>(OpenTab("寸法線"));
    ASSERT_NE(page, nullptr);
    page->ctrl_down = [ctrl] { return ctrl; };
    page->UserSelect(DP::kArrowShape1, 3);
    EXPECT_EQ(page->Selection(DP::kArrowShape2), ctrl ? 3 : 4);
    // The pairing also runs from the end list to the start list. Without Ctrl the start direction
    // keeps the 0 it had, as AddDimension sets no direction.
    page->UserSelect(DP::kArrowDirection2, 2);
    EXPECT_EQ(page->Selection(DP::kArrowDirection1), ctrl ? 2 : 0);
    h->DialogOk();
    ASSERT_EQ(Dimensions().size(), 2u);
    for (const PrimitiveRecord* d : Dimensions()) {
      EXPECT_EQ(Get(d, dim::arrowstyle1), 3);
      EXPECT_EQ(Get(d, dim::arrowstyle2), ctrl ? 3 : 4) << ctrl;
      EXPECT_EQ(Get(d, dim::arrowdir2), 2);
      EXPECT_EQ(Get(d, dim::arrowdir1), ctrl ? 2 : 0) << ctrl;
    }
  }
}

TEST_F(DimensionPagesTest, TickingAnIndeterminateBoxSetsEveryBit) {
  AddDimension(1, 51, dim::kNoText);
  AddDimension(1, 51, 0);
  ui::DialogModel* page = OpenTab("寸法線");
  ASSERT_NE(page, nullptr);
  // Checked is false for the indeterminate state as well as for a clear box, so this line alone
  // does not tell the two apart.
  EXPECT_FALSE(page->Checked(DP::kNoValue));  // indeterminate
  // Clicks step the three-state box until it shows ticked.
  for (int i = 0; i < 3 && !page->Checked(DP::kNoValue); ++i)
    page->UserSetChecked(DP::kNoValue, true);
  // The loop gives up after three clicks, so a box that never shows ticked fails here instead of
  // hanging the test.
  ASSERT_TRUE(page->Checked(DP::kNoValue));
  h->DialogOk();
  for (const PrimitiveRecord* d : Dimensions()) EXPECT_TRUE(Get(d, dim::dimflag) & dim::kNoText);
}

TEST_F(DimensionPagesTest, LeaderPageShowsCountsAndWritesArrows) {
  AddLeader(1, 3);
  AddLeader(1, 5);
  ui::DialogModel* page = OpenTab("引出線");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Text(CLeaderPropPage::kKind), "通常引出線");
  EXPECT_EQ(page->Text(CLeaderPropPage::kLineCount), "");  // 3 and 5 segments
  // The count covers both selected leaders although their segment counts differ.
  EXPECT_EQ(page->Text(kCountText), "2");
  page->UserSelect(CLeaderPropPage::kArrowShape, 7);
  // The operator works on the size each leader already has: 2 * 2 gives the 4 expected below.
  Enter(page, CLeaderPropPage::kSize1, "*2");
  h->DialogOk();
  for (const PrimitiveRecord* l : h->Live(geometry::OBJ_LEADER)) {
    EXPECT_EQ(Get(l, lead::arrowstyle1), 7);
    EXPECT_EQ(Get(l, lead::sa1), 4);
  }
}

TEST_F(DimensionPagesTest, WidthListTakesTypedNumbersInItsRange) {
  // Texts with mixed widths: a typed entry within 1-16 applies; others
  // leave every width as it was and clear the selection.
  const struct {
    // "3:0.25" has the form of a number, a colon and a size, and counts as 3. 17 and 0 lie just
    // outside the range on either side.
    const char* typed;
    bool applied;
    int width;
  } cases[] = {{"7", true, 7}, {"3:0.25", true, 3}, {"17", false, 0}, {"abc", false, 0},
               {"0", false, 0}};
  for (const auto& c : cases) {
    Reset();
    AddDimension(1, 51, 0, 2);
    AddDimension(1, 51, 0, 4);
    ui::DialogModel* page = OpenTab("寸法文字");
    ASSERT_NE(page, nullptr);
    // No selection, because the widths are 2 and 4. A refused entry must come back to this same
    // state.
    EXPECT_EQ(page->Selection(TP::kLineWidth), -1);
    EXPECT_EQ(page->Control(TP::kLineWidth).items.size(), 16u);
    Enter(page, TP::kLineWidth, c.typed);
    if (!c.applied) EXPECT_EQ(page->Selection(TP::kLineWidth), -1) << c.typed;
    h->DialogOk();
    std::vector<int> widths;
    for (const PrimitiveRecord* d : Dimensions()) widths.push_back(TextOf(d)->width());
    const std::vector<int> expected =
        c.applied ? std::vector<int>{c.width, c.width} : std::vector<int>{2, 4};
    EXPECT_EQ(widths, expected) << c.typed;
  }
}

TEST_F(DimensionPagesTest, ValueIsSetWhileHeightAdds) {
  AddDimension(1);
  ui::DialogModel* page = OpenTab("寸法文字");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Text(VP::kValue), "100");
  // The height is copied out as a number, since the record behind the pointer may have moved by
  // the time it is compared.
  const double height = Get(TextOf(Dimensions()[0]), t::takasa);
  // The same "+5" means two things: the value takes it as a signed number and becomes 5 instead of
  // 105, while the height takes the plus as an operator and grows by 5.
  Enter(page, VP::kValue, "+5");
  Enter(page, TP::kHeight, "+5");
  page->UserSelect(VP::kUnit, 1);  // "cm"
  h->DialogOk();
  const PrimitiveRecord* text = TextOf(Dimensions()[0]);
  EXPECT_EQ(Get(text, t::value), 5);
  EXPECT_EQ(Get(text, t::takasa), height + 5);
  EXPECT_EQ(Get(text, t::unit), 18);
}

TEST_F(DimensionPagesTest, AValueWithoutANumberIsLeftAlone) {
  AddDimension(1);
  ui::DialogModel* page = OpenTab("寸法文字");
  ASSERT_NE(page, nullptr);
  Enter(page, VP::kValue, "abc");
  // Counted after the typing and before OK, so the comparison shows that closing the sheet adds no
  // undo step.
  const int steps = h->undo_steps();
  h->DialogOk();
  EXPECT_EQ(h->undo_steps(), steps);
  EXPECT_EQ(Get(TextOf(Dimensions()[0]), t::value), 100);
}

TEST_F(DimensionPagesTest, UnitsByListIndex) {
  // The stored code falls as the list index rises: 19 - index, so index 1 stores 18.
  const int codes[] = {19, 18, 17, 16};
  for (int index = 0; index < 4; ++index) {
    Reset();
    AddDimension(1);
    AddDimension(2);
    ui::DialogModel* page = OpenTab("寸法文字");
    ASSERT_NE(page, nullptr);
    page->UserSelect(VP::kUnit, index);
    h->DialogOk();
    for (const PrimitiveRecord* d : Dimensions()) EXPECT_EQ(Get(TextOf(d), t::unit), codes[index]);
  }
}

TEST_F(DimensionPagesTest, FaceInAnotherCaseIsNoChangeWhenThePageCloses) {
  // Typed and left, or typed and the sheet closed with the field still in
  // hand: either way no undo step, as nothing changed.
  for (bool leave : {true, false}) {
    Reset();
    AddDimension(1);
    ui::DialogModel* page = OpenTab("寸法文字");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Text(TP::kFont), "VEL-MOR");
    const int steps = h->undo_steps();
    page->UserSetText(TP::kFont, "vel-Mor");
    if (leave) page->UserLeaveControl(TP::kFont);
    h->DialogOk();
    EXPECT_EQ(h->undo_steps(), steps) << leave;
  }
}

TEST_F(DimensionPagesTest, ChosenFontAndLongFaceNames) {
  // A listed face chosen from the list writes the outline font with its
  // character set; a typed face longer than the record's field is cut at a
  // whole character.
  const std::string gothic = platform::Utf8ToCp932("ＭＳ ゴシック");
  const std::string long_face = platform::Utf8ToCp932("あいうえおかきくけこさしすせそた");  // 32 bytes
  // Declared outside the loop so that both faces stay listed in both passes.
  text::ScopedFontList fonts({{gothic, text::kTrueTypeFontType, 128, 2},
                              {long_face, text::kTrueTypeFontType, 128, 2}});
  for (const std::string& face : {gothic, long_face}) {
    Reset();
    AddDimension(1);
    ui::DialogModel* page = OpenTab("寸法文字");
    ASSERT_NE(page, nullptr);
    const std::vector<std::string>& items = page->Control(TP::kFont).items;
    // The list shows UTF-8 while the font list and the records hold CP932, so the face is
    // converted before it is compared.
    int index = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i] == platform::Cp932ToUtf8(face)) index = i;
    ASSERT_GE(index, 0);
    page->UserSelect(TP::kFont, index);
    page->UserLeaveControl(TP::kFont);
    h->DialogOk();
    const PrimitiveRecord* text = TextOf(Dimensions()[0]);
    EXPECT_EQ(Get(text, t::fonttype), 1);
    EXPECT_EQ(Get(text, t::charset), 128);
    const std::string stored = geometry::GetText(text, t::facename);
    // The field takes 31 bytes of text. Sixteen two-byte characters make 32; cutting at 31 would
    // leave half of the last one, so 30 bytes, or fifteen characters, remain.
    EXPECT_EQ(stored, face.size() <= 31 ? face : face.substr(0, 30));
    // The fourth record's head is untouched.
    EXPECT_EQ(text[3].type(), geometry::CMARK);
  }
}

TEST_F(DimensionPagesTest, ClosingTheFontListFilesTheFaceAsRecentOnly) {
  // The face chosen in the drop-down goes to the top of the recent faces
  // (and of the list) when the drop-down closes; the page's font is taken
  // when the list is left.
  const std::string mincho = platform::Utf8ToCp932("ＭＳ 明朝");
  text::ScopedFontList fonts({{mincho, text::kTrueTypeFontType, 128, 1}});
  AddLeader(1, 1);
  auto* page = dynamic_cast<TP*>(OpenTab("引出線文字"));
  ASSERT_NE(page, nullptr);
  // A copy, because closing the drop-down reorders the control's own list.
  const std::vector<std::string> items = page->Control(TP::kFont).items;
  int index = -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (items[i] == "ＭＳ 明朝") index = i;
  ASSERT_GE(index, 0);
  page->UserSelect(TP::kFont, index);
  page->CloseUpFontList();
  // The profile keeps the name in UTF-8 as the list shows it; the record further down gets the
  // CP932 form.
  EXPECT_EQ(platform::AppProfile().GetString("General", "RecentFont1", ""), "ＭＳ 明朝");
  EXPECT_EQ(page->Control(TP::kFont).items.front(), "ＭＳ 明朝");
  EXPECT_EQ(page->Text(TP::kFont), "ＭＳ 明朝");
  page->UserLeaveControl(TP::kFont);
  h->DialogOk();
  const PrimitiveRecord* l = h->Live(geometry::OBJ_LEADER).at(0);
  // The leader's line records lie between its head and its text. One segment without a frame puts
  // the text at offset 2.
  const PrimitiveRecord* text = l + LeaderTextOffset(*l);
  EXPECT_EQ(geometry::GetText(text, t::facename), mincho);
  EXPECT_EQ(Get(text, t::family), 1);
}

TEST_F(DimensionPagesTest, AFaceThatIsNotInstalledLeavesTheFont) {
  AddDimension(1);
  ui::DialogModel* page = OpenTab("寸法文字");
  ASSERT_NE(page, nullptr);
  Enter(page, TP::kFont, "No Such Face");
  const int steps = h->undo_steps();
  h->DialogOk();
  EXPECT_EQ(h->undo_steps(), steps);
  // Font type 0 is what the new dimension started with; a face taken from the list would have made
  // it 1.
  EXPECT_EQ(Get(TextOf(Dimensions()[0]), t::fonttype), 0);
}

TEST_F(DimensionPagesTest, TextFieldEmptiedLeavesTheStringAndALongerOneGrows) {
  for (const std::string& typed : {std::string(), std::string(60, 'w')}) {
    Reset();
    AddDimension(1);
    // Kept as a number because the dimension is looked up again after it may have grown.
    const int count = Dimensions()[0]->nrec();
    std::string before;
    text::GetTextStringRaw(TextOf(Dimensions()[0]), 8, &before);
    ui::DialogModel* page = OpenTab("寸法文字");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Text(TP::kText), before);
    Enter(page, TP::kText, typed);
    h->DialogOk();
    const PrimitiveRecord* d = Dimensions()[0];
    std::string after;
    text::GetTextStringRaw(TextOf(d), d->nrec(), &after);
    // An emptied field counts as no entry, so the old string survives and the record count stays
    // the same. Sixty characters need one more record than the original string.
    EXPECT_EQ(after, typed.empty() ? before : typed);
    EXPECT_EQ(d->nrec(), typed.empty() ? count : count + 1);
  }
}

TEST_F(DimensionPagesTest, LeaderTextColourFromTheList) {
  AddLeader(2, 2);
  ui::DialogModel* page = OpenTab("引出線文字");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Control(TP::kColor).items.size(), 252u);
  // Index 4 stores colour 5, so the stored number is one above the list index here.
  page->UserSelect(TP::kColor, 4);
  h->DialogOk();
  const PrimitiveRecord* l = h->Live(geometry::OBJ_LEADER).at(0);
  EXPECT_EQ(l[LeaderTextOffset(*l)].color(), 5);
}

}  // namespace
}  // namespace commands::edit::property::testing
