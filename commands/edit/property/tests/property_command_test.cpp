/*
 * Drives the PROPERTY command from its menu id to the closed sheet and checks what reaches the
 * drawing. The usual path is to select records, start the command, show a tab, change controls by
 * id, close with OK or Cancel, then read the live records back. An entry is taken up when its
 * field is left or, if still pending, when the sheet closes. Until OK the changes live in the page
 * data, so Cancel drops them. Table tests build a fresh harness per row, because OK alters the
 * drawing that the next row would start from.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/property_pages.h"
#include "commands/edit/property/tests/property_test_support.h"
#include "document/block_table.h"
#include "geometry/format_double.h"
#include "platform/messages.h"
#include "ui/spin.h"

namespace commands::edit::property::testing {
namespace {

namespace f = geometry::fields;

// gtest constructs this fixture anew for every test, so drawing, profile and undo history in `h`
// start fresh. TabTexts, TabOf and Enter go through h.Sheet() without a null check: start the
// command, and have its sheet open, before calling them.
class PropertyCommandTest : public ::testing::Test {
 protected:
  // Two ellipses (x radii 4 and 6) and a line, selected.
  void TwoEllipsesAndALine() {
    // Both y radii are 2 while the x radii differ, which gives the tests one field that agrees and
    // one that does not.
    h.Select(h.doc().AddEllipse(0, 0, 4, 2, 0, 0, 0));
    h.Select(h.doc().AddEllipse(20, 0, 6, 2, 0, 0, 0));
    h.Select(h.doc().AddLine(0, 10, 10, 10, 0, 0));
  }
  std::vector<std::string> TabTexts() {
    return h.Sheet()->Control(CEntityPropertySheet::kTabs).items;
  }
  // The radii come in array order of the live records, so a test can compare against a fixed list
  // as long as the records have not been moved.
  std::vector<double> XRadii() {
    std::vector<double> radii;
    for (const PrimitiveRecord* e : h.Live(geometry::OBJ_ELLIPSE))
      radii.push_back(Get(e, f::ellipse::xr));
    return radii;
  }
  // Compares whole strings, so "円" does not match the "円弧" tab, nor "楕円" the "楕円弧" tab. Gives -1
  // when no tab has the text.
  int TabOf(const char* text) {
    const std::vector<std::string> texts = TabTexts();
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
      if (texts[i] == text) return i;
    return -1;
  }
  // Types a text into a field of the page on show and leaves the field.
  void Enter(int id, const std::string& text) {
    // A failed ASSERT in a void helper returns from the helper alone; the calling test goes on and
    // its later checks fail as well.
    ASSERT_TRUE(h.DialogPageSetText(id, text));
    // Setting the text leaves the entry pending. Leaving the control is the step that makes the
    // page parse it and record it in the page data.
    h.Sheet()->ShownPage()->UserLeaveControl(id);
  }
  PropertyHarness h;
};

TEST_F(PropertyCommandTest, TabsInSlotOrderWithCounts) {
  TwoEllipsesAndALine();
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_NE(h.Sheet(), nullptr);
  EXPECT_EQ(h.Sheet()->caption(), "図形のﾌﾟﾛﾊﾟﾃｨ");
  // The ellipses were added before the line, yet the line tab comes first: the order is that of
  // the page slots, not of the selection. Two ellipses share one tab.
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"属性", "線分", "楕円"}));
  // The attribute page counts the whole selection, 3 here, while the ellipse page counts its own
  // type, 2.
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kCountText), "3");
  ASSERT_TRUE(h.DialogSelectTab(2));
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kCountText), "2");
  // The x radii differ: empty; the y radii agree.
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kRadiusX), "");
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kRadiusY), "2");
  h.DialogCancel();
}

TEST_F(PropertyCommandTest, MultipliedRadiusIsOneUndoStep) {
  TwoEllipsesAndALine();
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("楕円")));
  ASSERT_TRUE(h.DialogPageSetText(kRadiusX, "*2"));  // committed when the sheet closes
  // Taken just before OK, so the difference measures the commit alone and not the records added
  // while building the drawing.
  const int steps = h.undo_steps();
  h.DialogOk();
  // The operator works on each ellipse's own radius, although the shared field was empty: 4 * 2 =
  // 8 and 6 * 2 = 12. Both writes fall into a single undo step.
  EXPECT_EQ(XRadii(), (std::vector<double>{8, 12}));
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_TRUE(h.doc().IsModified());
  h.doc().OnEditUndo();
  h.doc().Compact();
  std::vector<double> radii = XRadii();
  // Sorted because undo followed by compaction need not leave the two ellipses in the order they
  // were added.
  std::sort(radii.begin(), radii.end());
  EXPECT_EQ(radii, (std::vector<double>{4, 6}));
}

TEST_F(PropertyCommandTest, OkWithoutChangesWritesNothing) {
  TwoEllipsesAndALine();
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("楕円")));
  // Entered and left without typing: not applied.
  h.Sheet()->ShownPage()->UserLeaveControl(kRadiusY);
  const int steps = h.undo_steps();
  h.DialogOk();
  // Leaving a field whose text was not edited must not mark it as changed; otherwise OK would
  // write the same values back and add an undo step.
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_FALSE(h.doc().IsModified());
  // "KeepSel" 0: the command waits for the next selection with none left.
  EXPECT_NE(h.Command(), nullptr);
  EXPECT_EQ(h.doc().selected_count(), 0);
}

TEST_F(PropertyCommandTest, CancelKeepsTheDrawingButRemembersTheTab) {
  TwoEllipsesAndALine();
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(2));
  // The field is left, so 5 has already reached the page data when Cancel comes. The radii 4 and 6
  // below show that it goes no further.
  Enter(kRadiusX, "5");
  h.Sheet()->KeepRatio = 0;
  h.DialogCancel();
  EXPECT_EQ(XRadii(), (std::vector<double>{4, 6}));
  // Tab 2 is the ellipse tab. The default of -1 tells a stored index from a missing key.
  EXPECT_EQ(h.profile().GetInt("General", "PropertyPage", -1), 2);
  // The keep-ratio setting belongs to the command rather than to the drawing, so it is carried
  // over from the sheet even on Cancel.
  EXPECT_EQ(h.Command()->settings().bKeepRatio, 0);
}

TEST_F(PropertyCommandTest, RememberedTabBeyondTheTabsShowsTheFirst) {
  // Written before the command starts, since the sheet picks its first tab while opening. This
  // selection has tabs 0 to 2, so 5 is out of range.
  h.profile().WriteInt("General", "PropertyPage", 5);
  TwoEllipsesAndALine();
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  EXPECT_EQ(h.Sheet()->page_switcher().current(), 0);
  h.DialogCancel();
  // Closing stores the tab really shown, so the out-of-range 5 is replaced by 0.
  EXPECT_EQ(h.profile().GetInt("General", "PropertyPage", -1), 0);
}

TEST_F(PropertyCommandTest, EntriesKeepTheirOperatorAcrossTabs) {
  TwoEllipsesAndALine();
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  const int ellipses = TabOf("楕円");
  ASSERT_TRUE(h.DialogSelectTab(ellipses));
  Enter(kCentreX, "+2.50");
  // Going to another tab and back makes the page fill its fields again from the page data, which
  // must therefore hold the operator as well as the number.
  ASSERT_TRUE(h.DialogSelectTab(0));
  ASSERT_TRUE(h.DialogSelectTab(ellipses));
  // The number is formatted anew with trailing zeros trimmed, "+2.50" to "+2.5", and its sign
  // stays in front.
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kCentreX), "+2.5");
  // A bare number after it sets.
  Enter(kCentreX, "7");
  h.DialogOk();
  // The later entry replaces the pending one. With centres at 0 and 20, a surviving "+2.5" would
  // give 2.5 and 22.5 instead of 7 for both.
  for (const PrimitiveRecord* e : h.Live(geometry::OBJ_ELLIPSE)) EXPECT_EQ(Get(e, f::ellipse::x), 7);
}

// "%" subtracts, because a leading minus belongs to a plain number: "-5" means set to -5, which is
// no valid radius. The check for a positive result is made per ellipse, so "%5" leaves 4 alone (4
// - 5 = -1) but turns 6 into 1. "12abc" counts as its leading number, 12, while "abc" and an empty
// text change nothing.
TEST_F(PropertyCommandTest, FieldEntriesTable) {
  // What one entry in the x radius of ellipses 4 and 6 leaves.
  const struct {
    const char* entry;
    std::vector<double> radii;
  } cases[] = {
      {"+1", {5, 7}}, {"%1", {3, 5}}, {"*2", {8, 12}}, {"/2", {2, 3}}, {"*0", {4, 6}},
      {"/0", {4, 6}}, {"-5", {4, 6}},  // not positive: left as they were
      {"5", {5, 5}},  {"", {4, 6}},    {"abc", {4, 6}}, {"12abc", {12, 12}}, {"%5", {4, 1}},
  };
  for (const auto& c : cases) {
    PropertyHarness fresh;
    fresh.Select(fresh.doc().AddEllipse(0, 0, 4, 2, 0, 0, 0));
    fresh.Select(fresh.doc().AddEllipse(20, 0, 6, 2, 0, 0, 0));
    ASSERT_TRUE(fresh.StartMenu(PropertyHarness::kPropertyId));
    // Without a line in the selection the ellipse tab follows the attribute tab directly, at index
    // 1.
    ASSERT_TRUE(fresh.DialogSelectTab(1));
    // The field starts out empty because the radii differ, so typing "9" first makes even the
    // empty entry a change of text. The field is not left in between, so 9 is not applied.
    fresh.DialogPageSetText(kRadiusX, "9");
    fresh.DialogPageSetText(kRadiusX, c.entry);
    fresh.Sheet()->ShownPage()->UserLeaveControl(kRadiusX);
    fresh.DialogOk();
    std::vector<double> radii;
    for (const PrimitiveRecord* e : fresh.Live(geometry::OBJ_ELLIPSE))
      radii.push_back(Get(e, f::ellipse::xr));
    EXPECT_EQ(radii, c.radii) << c.entry;
  }
}

// One OK writes the pages of both types: the transparency entered on the ellipse tab stays pending
// while the arc tab is edited.
TEST_F(PropertyCommandTest, TransparencyAndEllipticArcTurn) {
  h.Select(h.doc().AddEllipse(0, 0, 4, 2, 0, 0, 0));
  h.Select(h.doc().AddEllipticArc(0, 0, 4, 2, 0, 10, 80, 0, 0));
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("楕円")));
  Enter(kEllipseTransparency, "50");
  ASSERT_TRUE(h.DialogSelectTab(TabOf("楕円弧")));
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kSweep).empty(), false);
  // Start and end turn together by 90 degrees, 10 to 100 and 80 to 170, so the sweep of 70 is
  // kept.
  Enter(kStartAngle, "+90");
  Enter(kEndAngle, "+90");
  h.DialogOk();
  const PrimitiveRecord* e = h.Live(geometry::OBJ_ELLIPSE).front();
  // The stored value is about 2.55 times the entry: 50 becomes 128.
  EXPECT_EQ(Get(e, f::ellipse::tp), 128);
  const PrimitiveRecord* a = h.Live(geometry::OBJ_EARC).front();
  // The elliptic arc is read through the ellipse field descriptors, which also reach its start and
  // end angles.
  EXPECT_EQ(Get(a, f::ellipse::sdeg), 100);
  EXPECT_EQ(Get(a, f::ellipse::edeg), 170);
}

TEST_F(PropertyCommandTest, HolePolygonPageShowsCounts) {
  const double xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10}, zs[] = {0, 0, 0, 0};
  const int poly = h.doc().Add3DPolyline(4, xs, ys, zs, 1);
  ASSERT_GE(poly, 0);
  // A face of one outline: the outline's records behind a head.
  const int n = h.doc().records()[poly].nrec();
  // One record more than the outline, for the head that goes in front of it.
  std::vector<PrimitiveRecord> face(n + 1);
  // Starting from a copy of the outline's own head keeps its attributes; the type and the record
  // count are then overwritten. The count has to include the new head, hence n + 1, or a walk over
  // the records would stop short of the last one.
  face[0] = h.doc().records()[poly];
  face[0].set_type(geometry::OBJ_3DHOLE);
  face[0].set_nrec(static_cast<std::uint16_t>(n + 1));
  // The outline is copied complete with its own head, which lands in face[1].
  for (int i = 0; i < n; ++i) face[i + 1] = h.doc().records()[poly + i];
  h.Select(h.doc().AddPrimitive(n + 1, face.data()));
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("穴ポリゴン")));
  // The outline's n records include its head, so n - 1 elements remain. A single outline is the
  // outer border, which is why the hole count is 0.
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kElements), std::to_string(n - 1));
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kHoles), "0");
  h.DialogCancel();
}

TEST_F(PropertyCommandTest, ClosedPolylineUndone) {
  // Four points give a head and three segments, 4 records in all.
  const int poly = AddPolyline(h.doc(), {0, 10, 10, 0}, {0, 0, 10, 10});
  h.Select(poly);
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  // Fills the page data directly instead of using the list. The state has to be set along with the
  // value, since it is what marks the field as one to write on OK.
  h.Command()->pages().polylines.closed = 1;
  h.Command()->pages().polylines.state[PolylinePageData::kClosed] = kFieldChanged;
  h.DialogOk();
  ASSERT_EQ(h.Live(geometry::OBJ_POLYLINE).size(), 1u);
  // Closing adds the segment from the last point back to the first, so the run grows from 4
  // records to 5. Undo therefore has to bring back a shorter primitive, not just old field values.
  EXPECT_EQ(h.Live(geometry::OBJ_POLYLINE).front()->nrec(), 5);
  h.doc().OnEditUndo();
  ASSERT_EQ(h.Live(geometry::OBJ_POLYLINE).size(), 1u);
  EXPECT_EQ(h.Live(geometry::OBJ_POLYLINE).front()->nrec(), 4);
  EXPECT_EQ(h.Live(geometry::OBJ_POLYLINE).front()->bytes[17], 0);
}

TEST_F(PropertyCommandTest, SelectionOnHiddenLayersOpensNoSheet) {
  // New records take the current attributes, so the layer is set before the line is added.
  h.doc().current_attributes().layer = 3;
  h.Select(h.doc().AddLine(0, 0, 10, 0, 0, 0));
  // Hidden after the selection was made, so the line still carries its selected flag when the
  // command starts.
  h.doc().ShowLayer(3, 0, 0);
  // The menu command itself counts as started; the refusal shows as a missing sheet and a single
  // beep.
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  EXPECT_EQ(h.Sheet(), nullptr);
  EXPECT_EQ(h.beeps(), 1);
}

TEST_F(PropertyCommandTest, KeepSelEndsAndKeepsTheSelection) {
  h.profile().WriteInt("General", "KeepSel", 1);
  h.profile().WriteInt("General", "IdleSel", 1);
  // The harness set the program up before these two values were written, so the settings are
  // loaded again before the command starts.
  h.app().LoadSettings();
  TwoEllipsesAndALine();
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  h.DialogOk();
  // With "KeepSel" at 1 the command ends after OK and all three objects stay selected; without it,
  // the command stays active and clears the selection.
  EXPECT_EQ(h.Command(), nullptr);
  EXPECT_EQ(h.doc().selected_count(), 3);
}

TEST_F(PropertyCommandTest, UndoLostFallsBackToEditingInPlace) {
  h.Select(h.doc().AddEllipse(0, 0, 4, 2, 0, 0, 0));
  // A store too full for a copy of the selection.
  for (int i = 0; h.doc().used_count() * 2 <= h.doc().capacity() + 10; ++i)
    h.Select(h.doc().AddLine(0, i, 10, i, 0, 0));
  // Pins the limit to the present capacity, so the store cannot grow to make room for the copy.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("楕円")));
  Enter(kRadiusX, "9");
  h.DialogOk();
  EXPECT_EQ(h.last_message(), std::string(platform::MessageText(51300)));
  // The message reports the lost undo, but the edit is still carried out: one ellipse, now with
  // radius 9.
  EXPECT_EQ(XRadii(), (std::vector<double>{9}));
}


TEST_F(PropertyCommandTest, LinesAloneShowTwoTabsAndMoveTheirStarts) {
  h.Select(h.doc().AddLine(0, 0, 10, 0, 0, 0));
  h.Select(h.doc().AddLine(0, 5, 10, 5, 0, 0));
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"属性", "線分"}));
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kCountText), "2");
  ASSERT_TRUE(h.DialogSelectTab(1));
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kStartX), "0");
  // The starts lie at y 0 and y 5, so the field is empty, while the shared start x and length are
  // shown.
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kStartY), "");
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kLength), "10");
  Enter(kStartX, "+10");
  h.DialogOk();
  for (const PrimitiveRecord* l : h.Live(geometry::OBJ_LINE)) {
    EXPECT_EQ(Get(l, f::line::x1), 10);
    // The end stays at 10, so the entry moves the start point and does not shift the whole line.
    EXPECT_EQ(Get(l, f::line::x2), 10);
  }
}

TEST_F(PropertyCommandTest, ArcAndCirclePagesShowDerivedValues) {
  h.Select(h.doc().AddArc(0, 0, 10, 350, 10, 0, 0));
  h.Select(h.doc().AddCircle(0, 0, 1, 0, 0));
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("円弧")));
  // The arc runs from 350 through 0 to 10 degrees. The plain difference of -340 has to be brought
  // up by 360, giving 20.
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kSweep), "20");
  // Radius times sweep in radians: 10 * 20 * pi / 180, rounded to 13 decimals. The circle of
  // radius 1 below gives 2 * pi and pi in the same way.
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kLength), "3.4906585039887");
  ASSERT_TRUE(h.DialogSelectTab(TabOf("円")));
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kLength), "6.2831853071796");
  EXPECT_EQ(h.Sheet()->ShownPage()->Text(kArea), "3.1415926535898");
  Enter(kCircleTransparency, "33");
  h.DialogOk();
  // The same scale as for ellipses: an entry of 33 is stored as 84.
  EXPECT_EQ(Get(h.Live(geometry::OBJ_CIRCLE).front(), f::circle::tp), 84);
}

TEST_F(PropertyCommandTest, PolylinePageListsKindsAndRefusesDivisions) {
  const int open = AddPolyline(h.doc(), {0, 10, 20}, {0, 10, 0}, 4);
  const int closed = AddPolyline(h.doc(), {0, 10, 20}, {20, 30, 20}, 4, 1);
  // Bit 0 of the flag means closed and bit 1 a hidden boundary. The other polyline keeps 0, so the
  // two differ in both bits and both controls start mixed.
  Set(h.doc().records() + closed, f::polyline::polyflag, 3);  // closed, boundary hidden
  for (int i : {open, closed}) {
    Set(h.doc().records() + i, f::polyline::ndivide, 8);
    h.Select(i);
  }
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("ポリライン")));
  ui::DialogModel* page = h.Sheet()->ShownPage();
  // Both polylines have kind 4 and 8 divisions, so these two fields show a common value.
  EXPECT_EQ(page->Text(kKindText), "ベジェ");
  EXPECT_EQ(page->Text(kDivisions), "8");
  EXPECT_EQ(page->Selection(kClosedList), -1);  // one closed, one open
  // Divisions outside 1-255 are refused with the error beep.
  const int beeps = h.beeps();
  // The refused entry must also leave the stored value alone; the records are checked for 8
  // divisions after OK.
  Enter(kDivisions, "-3");
  EXPECT_EQ(h.beeps(), beeps + 1);
  // The hide-boundary box starts indeterminate and steps clear, ticked,
  // indeterminate: left there it changes nothing.
  EXPECT_EQ(page->GetCheckState(kHideBoundary), ui::kIndeterminate);
  // Three clicks bring the box back to its starting state, so the hidden bit of neither polyline
  // may be written.
  for (int click = 0; click < 3; ++click) ASSERT_TRUE(h.DialogPageSetChecked(kHideBoundary, true));
  page->UserSelect(kClosedList, 1);  // "いいえ"
  h.DialogOk();
  int hidden = 0;
  for (const PrimitiveRecord* r : h.Live(geometry::OBJ_POLYLINE)) {
    if (Get(r, f::polyline::polyid) != 4) continue;
    EXPECT_EQ(Get(r, f::polyline::polyflag) & 1, 0);
    EXPECT_EQ(Get(r, f::polyline::ndivide), 8);
    // Adds up bit 1 over the Bezier polylines. A total of 1 means the one that had its boundary
    // hidden still has it and the other did not gain it, although the closed bit in the same flag
    // was cleared for both.
    hidden += (Get(r, f::polyline::polyflag) >> 1) & 1;
  }
  EXPECT_EQ(hidden, 1);
}

TEST_F(PropertyCommandTest, BlockNamesAreCheckedAgainstTheBlocks) {
  ASSERT_EQ(h.doc().DefineBlock(h.doc().AddLine(0, 0, 1, 1, 0, 0), "Door", 0, 0, 0, 0), 1);
  ASSERT_EQ(h.doc().DefineBlock(h.doc().AddLine(0, 0, 2, 2, 0, 0), "Window", 0, 0, 0, 0), 1);
  const int ref = h.doc().AddBlockReference("Door", 5, 5, 0, 1, 1, 0);
  ASSERT_GE(ref, 0);
  h.Select(ref);
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("ブロック")));
  ui::DialogModel* page = h.Sheet()->ShownPage();
  EXPECT_EQ(page->Text(kBlockName), "Door");
  EXPECT_EQ(page->Text(k3DText), "2D");
  EXPECT_FALSE(page->Enabled(kScaleZ));
  // Filling the page must not count as an edit, so the name is still marked as unchanged.
  EXPECT_EQ(h.Command()->pages().blocks.state[BlockPageData::kName], kFieldSame);
  Enter(kBlockName, "Roof");
  EXPECT_EQ(h.last_message(), "ﾌﾞﾛｯｸ名が無効です。");
  // A name without a matching block is refused with a message and the field is emptied, so the
  // unknown name cannot reach the reference.
  EXPECT_EQ(page->Text(kBlockName), "");
  // Block names match regardless of case, so this finds "Window". The result is compared with
  // SameBlockName for the same reason.
  Enter(kBlockName, "WINDOW");
  Enter(kBaseX, "+10");
  h.DialogOk();
  const auto refs = h.Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_TRUE(document::SameBlockName(geometry::GetText(refs[0], {0, 32, 32}), "Window"));
  // The base x sits at byte 80 counted from the head. Records are 64 bytes long, so that is byte
  // 16 of the second record. 5 + 10 = 15.
  EXPECT_EQ(refs[0][1].Get<double>(80 - 64), 15);
}

TEST_F(PropertyCommandTest, PackagePageShowsItsCounts) {
  // Zero-initialised, so head fields not set below are 0. The record count of 3 covers the head
  // and two lines of one record each.
  PrimitiveRecord package[3]{};
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(3);
  h.doc().MakeLine(&package[1], 0, 0, 1, 1, 0, 0);
  h.doc().MakeLine(&package[2], 0, 1, 1, 2, 0, 0);
  h.Select(h.doc().AddPrimitive(3, package));
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("パッケージ")));
  ui::DialogModel* page = h.Sheet()->ShownPage();
  // Elements leave out the head, records include it.
  EXPECT_EQ(page->Text(kElements), "2");
  EXPECT_EQ(page->Text(kRecords), "3");
  EXPECT_EQ(page->Text(k3DText), "2D");
  EXPECT_EQ(page->Text(kSolidText), "");  // a 2D package has no solid flag
  h.DialogCancel();
}

TEST_F(PropertyCommandTest, KeepRatioCarriesTheHeightWithTheResultingWidth) {
  const struct {
    const char* width;
    // The height is half the width that results, not half the typed number: "+100" makes 200 into
    // 300 and so gives 150, and "*2" makes 400 and gives 200.
    const char* height;
  } cases[] = {{"300", "150"}, {"+100", "150"}, {"*2", "200"}};
  for (const auto& c : cases) {
    PropertyHarness fresh;
    fresh.Select(fresh.doc().AddRectItem(0, 0, 200, 100, 1));
    ASSERT_TRUE(fresh.StartMenu(PropertyHarness::kPropertyId));
    ASSERT_TRUE(fresh.DialogSelectTab(1));
    ui::DialogModel* page = fresh.Sheet()->ShownPage();
    EXPECT_TRUE(page->Checked(kKeepRatio));
    EXPECT_TRUE(page->Enabled(kKeepRatio));
    ASSERT_TRUE(fresh.DialogPageSetText(kItemWidth, c.width));
    page->UserLeaveControl(kItemWidth);
    EXPECT_EQ(page->Text(kItemHeight), c.height) << c.width;
    fresh.DialogOk();
    const PrimitiveRecord* item = fresh.Live(geometry::OBJ_RECTITEM).front();
    // The rectangle starts at y 0, so y2 equals the height. Formatting it with trimmed decimals
    // lets the stored value be compared with the text the page showed.
    EXPECT_EQ(geometry::FormatDoubleString(Get(item, f::rectitem::y2), geometry::kDecimalsTrim),
              c.height)
        << c.width;
  }
}

TEST_F(PropertyCommandTest, AttributePageRefusesOutOfRangeEntries) {
  // What one typed entry leaves as the layer, width and group of two lines
  // on layer 1, width 1, group 1.
  const struct {
    int id;
    const char* entry;
    // Expected values after OK. A refused entry leaves 1 in its own column, and the two attributes
    // not edited stay 1 in any case. Group accepts 0 and goes up to 65535, the largest 16-bit
    // value, whereas layer 0 is refused.
    int layer, width, group;
  } cases[] = {
      {kLayerBox, "7", 7, 1, 1},     {kLayerBox, "256", 1, 1, 1}, {kLayerBox, "0", 1, 1, 1},
      {kLayerBox, "x", 1, 1, 1},     {kWidthBox, "16", 1, 16, 1}, {kWidthBox, "17", 1, 1, 1},
      {kGroupEdit, "0", 1, 1, 0},    {kGroupEdit, "65535", 1, 1, 65535},
      {kGroupEdit, "65536", 1, 1, 1},
  };
  for (const auto& c : cases) {
    PropertyHarness fresh;
    for (double y : {0.0, 5.0}) fresh.Select(fresh.doc().AddLine(0, y, 10, y, 0, 0));
    ASSERT_TRUE(fresh.StartMenu(PropertyHarness::kPropertyId));
    ui::DialogModel* page = fresh.Sheet()->ShownPage();
    ASSERT_EQ(page->template_id(), CPropAttribPage::kTemplateId);
    EXPECT_EQ(page->Text(kCountText), "2");
    // The layer list starts at layer 1, so its item index is the layer number less one.
    EXPECT_EQ(page->Selection(kLayerBox), 0);
    ASSERT_TRUE(fresh.DialogPageSetText(c.id, c.entry));
    page->UserLeaveControl(c.id);
    fresh.DialogOk();
    for (const PrimitiveRecord* l : fresh.Live(geometry::OBJ_LINE)) {
      EXPECT_EQ(l->layer(), c.layer) << c.entry;
      EXPECT_EQ(l->width(), c.width) << c.entry;
      EXPECT_EQ(l->group(), c.group) << c.entry;
    }
  }
}

TEST_F(PropertyCommandTest, AttributeListsAndFreeNumbers) {
  h.Select(h.doc().AddLine(0, 0, 10, 0, 0, 0));
  h.Select(h.doc().AddCircle(0, 0, 5, 0, 0));
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ui::DialogModel* page = h.Sheet()->ShownPage();
  page->UserSelect(kColorBox, 4);  // colour 5
  ASSERT_TRUE(h.DialogPagePress(kLayerFree));
  // Layer 1 is taken by both objects, so the free one is 2. It reaches the page data on the press,
  // before OK.
  EXPECT_EQ(h.Command()->pages().attributes.layer, 2);
  h.DialogOk();
  // The attribute page covers the whole selection, so one change reaches the line and the circle
  // alike.
  for (int type : {geometry::OBJ_LINE, geometry::OBJ_CIRCLE}) {
    const PrimitiveRecord* r = h.Live(type).front();
    EXPECT_EQ(r->color(), 5);
    EXPECT_EQ(r->layer(), 2);
  }
}

TEST_F(PropertyCommandTest, AttributeUpDownsStepTheirFields) {
  // Two lines on layer 1, colour 1, line type 1, width 1, group 1,
  // material 0; one arrow of one up-down button, then OK.
  using Attribute = int (*)(const PrimitiveRecord*);
  const Attribute layer = [](const PrimitiveRecord* r) { return r->layer(); };
  const Attribute color = [](const PrimitiveRecord* r) { return int{r->color()}; };
  const Attribute ltype = [](const PrimitiveRecord* r) { return int{r->ltype()}; };
  const Attribute width = [](const PrimitiveRecord* r) { return int{r->width()}; };
  const Attribute group = [](const PrimitiveRecord* r) { return int{r->group()}; };
  const Attribute material = [](const PrimitiveRecord* r) { return int{r->material()}; };
  const struct {
    // An arrow up adds one. An arrow down stops at 1 for layer and width, while group may go to 0.
    // The last row passes a button that is not an up-down, and the layer stays as it was.
    int up_down, code;
    Attribute attribute;
    int expected;
  } cases[] = {
      {kLayerUpDown, ui::kLineUp, layer, 2},      {kLayerUpDown, ui::kLineDown, layer, 1},
      {kColorUpDown, ui::kLineUp, color, 2},      {kLineTypeUpDown, ui::kLineUp, ltype, 2},
      {kWidthUpDown, ui::kLineUp, width, 2},      {kWidthUpDown, ui::kLineDown, width, 1},
      {kGroupUpDown, ui::kLineUp, group, 2},      {kGroupUpDown, ui::kLineDown, group, 0},
      {kMaterialUpDown, ui::kLineUp, material, 1}, {kFillSystem, ui::kLineUp, layer, 1},
  };
  for (const auto& c : cases) {
    PropertyHarness fresh;
    for (double y : {0.0, 5.0}) fresh.Select(fresh.doc().AddLine(0, y, 10, y, 0, 0));
    ASSERT_TRUE(fresh.StartMenu(PropertyHarness::kPropertyId));
    // StepUpDown belongs to the attribute page class, so the generic page pointer has to be cast
    // first.
    auto* page = dynamic_cast<CPropAttribPage*>(fresh.Sheet()->ShownPage());
    ASSERT_NE(page, nullptr);
    page->StepUpDown(c.up_down, c.code);
    fresh.DialogOk();
    for (const PrimitiveRecord* l : fresh.Live(geometry::OBJ_LINE))
      EXPECT_EQ(c.attribute(l), c.expected) << c.up_down << " " << c.code;
  }
}

TEST_F(PropertyCommandTest, CustomFillButtonsSetTheFillRgb) {
  // "C" and "L" each open their chooser with the loaded RGB; a chosen
  // colour makes fill colour 253 with that RGB; no answer changes nothing.
  const struct {
    int button;
    std::optional<ui::Rgb> answer;
    int fill;
    std::uint32_t rgb;
  } cases[] = {
      {kFillSystem, 0x123456u, 253, 0x123456u},
      {kFillList, 0x00ff00u, 253, 0x00ff00u},
      {kFillSystem, std::nullopt, 5, 0x445566u},
      {kFillList, std::nullopt, 5, 0x445566u},
  };
  for (const auto& c : cases) {
    PropertyHarness fresh;
    const int circle = fresh.doc().AddCircle(0, 0, 5, 0, 0);
    // Set before the command starts, because the page loads its fill values when the sheet opens.
    Set(fresh.doc().records() + circle, f::circle::fillcolor, 5);
    Set(fresh.doc().records() + circle, f::circle::fillrgb, 0x445566u);
    fresh.Select(circle);
    ASSERT_TRUE(fresh.StartMenu(PropertyHarness::kPropertyId));
    auto* page = dynamic_cast<CPropAttribPage*>(fresh.Sheet()->ShownPage());
    ASSERT_NE(page, nullptr);
    // Starts at a value other than the loaded RGB, so the check after the press also proves that
    // the chooser was called.
    ui::Rgb offered = 0;
    auto chooser = [&](ui::Rgb start) {
      offered = start;
      return c.answer;
    };
    (c.button == kFillSystem ? page->choose_system_color : page->choose_list_color) = chooser;
    ASSERT_TRUE(fresh.DialogPagePress(c.button));
    EXPECT_EQ(offered, 0x445566u);
    EXPECT_EQ(page->Selection(kFillBox), c.answer ? 253 : 5);
    fresh.DialogOk();
    const PrimitiveRecord* r = fresh.Live(geometry::OBJ_CIRCLE).front();
    EXPECT_EQ(Get(r, f::circle::fillcolor), c.fill);
    EXPECT_EQ(static_cast<std::uint32_t>(Get(r, f::circle::fillrgb)), c.rgb);
    // Adding the circle does not mark the document as modified, so the flag reflects whether OK
    // wrote something.
    EXPECT_EQ(fresh.doc().IsModified(), c.answer.has_value());
  }
}

TEST_F(PropertyCommandTest, CustomFillItemTakesTheChosenColour) {
  // After "C", moving away from item 253 and back keeps the chosen RGB.
  const int circle = h.doc().AddCircle(0, 0, 5, 0, 0);
  h.Select(circle);
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  auto* page = dynamic_cast<CPropAttribPage*>(h.Sheet()->ShownPage());
  ASSERT_NE(page, nullptr);
  page->choose_system_color = [](ui::Rgb) { return std::optional<ui::Rgb>(0x0000ffu); };
  ASSERT_TRUE(h.DialogPagePress(kFillSystem));
  // One step down from 253 selects the ordinary colour 252. The chosen RGB is kept by the page
  // apart from the selected item, so returning to 253 finds it again.
  page->StepUpDown(kFillUpDown, ui::kLineDown);
  EXPECT_EQ(page->Selection(kFillBox), 252);
  page->UserSelect(kFillBox, 253);
  EXPECT_EQ(page->custom_fill(), 0x0000ffu);
  h.DialogOk();
  const PrimitiveRecord* r = h.Live(geometry::OBJ_CIRCLE).front();
  EXPECT_EQ(Get(r, f::circle::fillcolor), 253);
  EXPECT_EQ(static_cast<std::uint32_t>(Get(r, f::circle::fillrgb)), 0x0000ffu);
}

TEST_F(PropertyCommandTest, RenamedReferenceGetsANewPackageAndUndoBringsTheOldBack) {
  ASSERT_EQ(h.doc().DefineBlock(h.doc().AddLine(0, 0, 1, 1, 0, 0), "Door", 0, 0, 0, 0), 1);
  ASSERT_EQ(h.doc().DefineBlock(h.doc().AddLine(0, 0, 2, 2, 0, 0), "Window", 0, 0, 0, 0), 1);
  const int ref = h.doc().AddBlockReference("Door", 5, 5, 0, 1, 1, 0);
  ASSERT_GE(ref, 0);
  // Expanding the reference puts its package into the drawing, so the rename below has an existing
  // package to replace.
  ASSERT_GE(h.doc().ExpandBlockReference(ref), 0);
  h.Select(ref);
  auto packages = [&] { return h.Live(geometry::OBJ_PACKAGE).size(); };
  const std::size_t before = packages();
  ASSERT_GE(before, 1u);
  ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
  ASSERT_TRUE(h.DialogSelectTab(TabOf("ブロック")));
  Enter(kBlockName, "Window");
  h.DialogOk();
  // An equal count means the package of the old name was taken out when the new one came in,
  // rather than left beside it.
  EXPECT_EQ(packages(), before);
  const auto refs = h.Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(geometry::GetText(refs[0], {0, 32, 32}), "Window");
  // Undo has to reverse the name and the exchange of packages together, or the reference would
  // show the contents of the wrong block.
  h.doc().OnEditUndo();
  const auto undone = h.Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(undone.size(), 1u);
  EXPECT_EQ(geometry::GetText(undone[0], {0, 32, 32}), "Door");
  EXPECT_EQ(packages(), before);
}

}  // namespace
}  // namespace commands::edit::property::testing
