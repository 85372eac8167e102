/*
 * Drives the size and attribute pages of the two dimension dialogs without real windows. A test
 * fills the dialog's values, opens it through Show, acts on the page as a user would and reads the
 * values back after button 1, which saves and closes; button 2 closes it at the end of a case. The
 * profile's stored page number decides which page opens, so it is written before Show. Nested
 * dialogs are answered by a function placed in the page's modal hook. Shape kinds choose both the
 * set of lengths on show and the rows that can be edited.
 */
#include "commands/annotation/dimension_pages.h"

#include <gtest/gtest.h>

#include "commands/annotation/dimension_dialogs.h"
#include "commands/annotation/dimension_templates.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/style_record.h"
#include "commands/annotation/tests/option_dialog_host.h"
#include "ui/command_dialog.h"

namespace commands::annotation {
namespace {

using testing::FakeApp;
using testing::FakeFrame;
using testing::Owner;

// Installs fake hosts for the dialogs and a profile on an in-memory store. The members' order
// matters: the profile refers to the store and the scoped object to the services, so what is
// referred to is built first and destroyed last. TearDown clears the global pointers while their
// targets still exist.
class DimensionPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetCommandDialogHost(&app, &frame);
    platform::SetAppProfile(&profile);
    app.owner = &owner;
    doc.InitDrawingData(100);
  }
  void TearDown() override {
    ui::SetCommandDialogHost(nullptr, nullptr);
    platform::SetAppProfile(nullptr);
  }
  // Document and text height are set before Create, so they are there when the page is built. The
  // cast is unchecked: `Page` must be the class of the page that the profile selects. The check is
  // an EXPECT because an ASSERT cannot be used in a function that returns a value.
  template <typename Page>
  Page& Show(DimensionDialogBase& d) {
    d.Document = &doc;
    text::SetStyleDouble(&d.TextStyle, text::style_field::kHeight, 250);
    EXPECT_TRUE(d.Create(&owner));
    return *static_cast<Page*>(d.ShownPage());
  }
  // The shape picker answers with `index`.
  static void PickShape(DimensionSizePage& page, bool kind, int index) {
    // Stands in for the modal loop: opens the picker, presses one shape button and hands back its
    // result. The function stays installed until another one replaces it.
    page.run_modal = [index](ui::DialogModel& d) {
      d.Open();
      d.PressButton(kFirstShapeButton + index);
      return d.result();
    };
    page.PressButton(kind ? kPageChooseKind : kPageChooseEnd);
  }

  FakeApp app;
  FakeFrame frame;
  Owner owner;
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  document::COrvaneDoc doc;
};

TEST_F(DimensionPagesTest, KindKeepsThePlainAndCircleSetsSideBySide) {
  CDimensionDlg d;
  // The fields ending in C are the second set, shown for kinds 6 and 7 here, while kind 0 shows
  // the plain one. Different numbers in the two sets make a mix-up visible.
  d.values.Length1 = 100;
  d.values.Length1C = 50;
  d.values.Length3C = 5;
  d.values.SizeC = 2.5;
  auto& page = Show<CDimSizePage>(d);
  EXPECT_EQ(page.Text(kPageLength1), "100.");
  PickShape(page, true, 6);
  EXPECT_EQ(page.m_btnKind.Index, 6);
  EXPECT_EQ(page.Text(kPageLength1), "50.");
  EXPECT_EQ(page.Text(kPageLength3), "5.");
  EXPECT_EQ(page.Text(kPageSize), "2.5");
  // The frame is disabled while the picker runs and enabled again afterwards, once for this single
  // pick.
  EXPECT_EQ(frame.frame_enabled, (std::vector<bool>{false, true}));
  // Typed under kind 6, so it belongs to the circle set: it has to vanish under kind 0, which
  // shows 100 again, and return under kind 7.
  page.UserSetText(kPageLength1, "300");
  PickShape(page, true, 0);
  EXPECT_EQ(page.Text(kPageLength1), "100.");
  PickShape(page, true, 7);
  EXPECT_EQ(page.Text(kPageLength1), "300.");
  // Lenient fields: the leading number; an empty one saves 0.
  page.UserSetText(kPageLength1, "12abc");
  page.UserSetText(kPageLength3, "");
  d.PressButton(1);
  EXPECT_FALSE(d.window_exists());
  EXPECT_EQ(d.values.Type1, 7);
  EXPECT_DOUBLE_EQ(d.values.Length1C, 12);
  EXPECT_DOUBLE_EQ(d.values.Length3C, 0);
  // The plain length is untouched although the same field was edited, since kind 7 saves into the
  // circle set.
  EXPECT_DOUBLE_EQ(d.values.Length1, 100);
}

TEST_F(DimensionPagesTest, ClassicEnablingByKindAndEndMark) {
  struct Case {
    int kind, end;
    bool length1, length2, size, angle, marks_shown;
  };
  // Kinds 10 and 11 switch everything off and hide the end marks. The two rows of kind 4 differ
  // only in the end mark: 6 leaves the angle editable and 7 greys it.
  const Case cases[] = {
      {0, 0, true, true, true, true, true},     {3, 0, false, true, true, true, true},
      {1, 0, true, false, true, true, true},    {10, 0, false, false, false, false, false},
      {11, 2, false, false, false, false, false}, {4, 7, false, false, true, false, true},
      {4, 6, false, false, true, true, true},   {2, 3, true, false, true, false, true},
  };
  for (const Case& c : cases) {
    CDimensionDlg d;
    d.values.Type1 = c.kind;
    d.values.Type2 = c.end;
    auto& page = Show<CDimSizePage>(d);
    const std::string what = "kind " + std::to_string(c.kind) + " end " + std::to_string(c.end);
    EXPECT_EQ(page.Enabled(kPageLength1), c.length1) << what;
    // The flag, length 3 and its pick button follow length 1, so one column of the table covers
    // four controls.
    EXPECT_EQ(page.Enabled(kPageLFlag1), c.length1) << what;
    EXPECT_EQ(page.Enabled(kPageLength3), c.length1) << what;
    EXPECT_EQ(page.Enabled(kPagePickLength3), c.length1) << what;
    EXPECT_EQ(page.Enabled(kPageLength2), c.length2) << what;
    EXPECT_EQ(page.Enabled(kPageSize), c.size) << what;
    EXPECT_EQ(page.Enabled(kPageAngle), c.angle) << what;
    EXPECT_EQ(page.Enabled(kPagePickAngle), c.angle) << what;
    EXPECT_EQ(page.Visible(kPageEndButton), c.marks_shown) << what;
    EXPECT_EQ(page.Visible(kPageChooseEnd), c.marks_shown) << what;
    d.PressButton(2);
  }
}

TEST_F(DimensionPagesTest, FigureEnablingByKindAndEndMark) {
  struct Case {
    int kind;
    bool outer, middle, axes, base;
  };
  // `outer` stands for lengths 1 and 3, `middle` for length 2, `axes` for the horizontal and
  // vertical boxes and `base` for the extension position. Kinds 0 and 3 are the ones here that
  // allow length 2.
  const Case cases[] = {
      {0, true, true, true, true},     {1, true, false, true, true},
      {2, true, false, true, false},   {7, true, false, true, false},
      {3, false, true, true, false},   {8, false, false, true, false},
      {5, true, false, false, false},  {12, true, false, false, false},
      {10, false, false, false, false}, {11, false, false, false, false},
  };
  for (const Case& c : cases) {
    CDimFigureDlg d;
    d.values.Type1_O = c.kind;
    d.values.Xonly = 1;
    auto& page = Show<CDimFigureSizePage>(d);
    const std::string what = "kind " + std::to_string(c.kind);
    EXPECT_EQ(page.Enabled(kPageLength1), c.outer) << what;
    EXPECT_EQ(page.Enabled(kPageLength3), c.outer) << what;
    EXPECT_EQ(page.Enabled(kPageLength2), c.middle) << what;
    EXPECT_EQ(page.Enabled(kPageXonly), c.axes) << what;
    EXPECT_EQ(page.Enabled(kPageYonly), c.axes) << what;
    EXPECT_EQ(page.Enabled(kPageExtPos), c.base) << what;
    EXPECT_TRUE(page.Checked(kPageXonly)) << what;  // greyed, still checked
    // Unlike on the classic page, kinds 10 and 11 keep the end mark button visible.
    EXPECT_TRUE(page.Visible(kPageEndButton)) << what;
    d.PressButton(1);
    // Greying a box must not lose its state: kind 10 disables the axes, yet the 1 is still saved.
    EXPECT_EQ(d.values.Xonly, 1) << what;
    if (d.window_exists()) d.PressButton(2);
  }
  // End marks: 9 enables the size 2 row, 3 disables it; size 1 stays.
  CDimFigureDlg d;
  d.values.Type2_O = 9;
  auto& page = Show<CDimFigureSizePage>(d);
  EXPECT_TRUE(page.Enabled(kPageSize2));
  PickShape(page, false, 3);
  EXPECT_FALSE(page.Enabled(kPageSize2));
  EXPECT_FALSE(page.Enabled(kPagePickSize2));
  EXPECT_TRUE(page.Enabled(kPageSize1));
  // Kind 8 shows the circle set with every length row off.
  d.values.Length1C = 42;
  // Closes the dialog so that the same object can be opened again with another kind; the page is
  // rebuilt from the values set in between.
  d.PressButton(2);
  d.values.Type1_O = 8;
  d.values.Length1C = 42;
  auto& again = Show<CDimFigureSizePage>(d);
  EXPECT_EQ(again.Text(kPageLength1), "42.");
  EXPECT_FALSE(again.Enabled(kPageLength1));
}

TEST_F(DimensionPagesTest, HorizontalAndVerticalExcludeEachOther) {
  CDimFigureDlg d;
  d.values.Xonly = 1;
  auto& page = Show<CDimFigureSizePage>(d);
  page.UserSetChecked(kPageYonly, true);
  EXPECT_FALSE(page.Checked(kPageXonly));
  // Unticking one box does not bring the other back, so both can be off, which means no lock to an
  // axis.
  page.UserSetChecked(kPageYonly, false);
  EXPECT_FALSE(page.Checked(kPageXonly));
  EXPECT_FALSE(page.Checked(kPageYonly));
}

TEST_F(DimensionPagesTest, OnlyTheUsersEditsTick) {
  CDimensionDlg d;
  // The group is off although a number is stored. Opening writes "5" into the field, and that
  // write must not count as an edit.
  d.values.Group = 0;
  d.values.GroupNo = 5;
  d.values.LFlag1 = 0;
  auto& page = Show<CDimSizePage>(d);
  EXPECT_EQ(page.Text(kPageGroupNo), "5");
  EXPECT_FALSE(page.Checked(kPageGroup));
  EXPECT_FALSE(page.Checked(kPageLFlag1));
  // A kind change rewrites 1048 without ticking.
  PickShape(page, true, 6);
  EXPECT_FALSE(page.Checked(kPageLFlag1));
  page.UserSetText(kPageGroupNo, "56");
  EXPECT_TRUE(page.Checked(kPageGroup));
  page.UserSetText(kPageLength2, "7");
  EXPECT_TRUE(page.Checked(kPageLFlag2));
  // The templates dialog: an unchecked 1047 gives an empty first text; what
  // comes back counts as typed.
  page.UserSetText(kPageLength1, "80");
  // Typing 80 has just ticked the flag, so it is cleared here by the program, leaving a filled
  // field with its flag off.
  page.SetChecked(kPageLFlag1, false);
  std::array<std::string, 8> offered;
  // Replaces the function left by PickShape. It keeps a copy of the offered texts for the checks
  // below, and returning 1 accepts the new ones.
  page.run_modal = [&](ui::DialogModel& m) {
    auto& t = static_cast<CDimTemplateDlg&>(m);
    offered = t.Values;
    t.Values = {"12.5", "", "3", "", "", "", "", ""};
    return 1;
  };
  page.PressButton(kPageTemplates);
  EXPECT_EQ(offered[0], "");
  EXPECT_EQ(offered[1], "");  // kind 6 greys length 2
  EXPECT_EQ(offered[3], page.Text(kPageSize));
  // Slots 0 and 2 come back as lengths 1 and 3, and slot 3 was offered as the size.
  EXPECT_EQ(page.Text(kPageLength1), "12.5");
  EXPECT_EQ(page.Text(kPageLength3), "3");
  EXPECT_TRUE(page.Checked(kPageLFlag1));
  // "連続" ticks the group only when it ends up checked.
  CDimensionDlg e;
  auto& other = Show<CDimSizePage>(e);
  other.UserSetChecked(kPageGroupCont, false);
  EXPECT_FALSE(other.Checked(kPageGroup));
  other.UserSetChecked(kPageGroupCont, true);
  EXPECT_TRUE(other.Checked(kPageGroup));
}

TEST_F(DimensionPagesTest, AttributeFieldsClampAndFill) {
  CDimensionDlg d;
  d.values.LLayer = 3;
  d.values.TWidth = 2;
  d.values.Unit = 2;
  d.values.Decimal = 3;
  profile.WriteInt("Dimension", "Page", 1);
  auto& page = Show<CDimAttrPage>(d);
  // The lists count from 1, so layer 3 is entry 2. Units count from 0, which is why unit 2 is
  // selection 2.
  EXPECT_EQ(page.Control(kPageLineLayer).items.size(), 255u);
  EXPECT_EQ(page.Control(kPageLineColor).items.size(), 252u);
  EXPECT_EQ(page.Control(kPageLineType).items.size(), 32u);
  EXPECT_EQ(page.Control(kPageLineWidth).items.size(), 16u);
  EXPECT_EQ(page.Selection(kPageLineLayer), 2);
  // A match at position 0 means that the text starts with "3:"; whatever follows the colon is left
  // open.
  EXPECT_EQ(page.Text(kPageLineLayer).rfind("3:", 0), 0u);
  EXPECT_EQ(page.Text(kPageTextWidth).rfind("2:", 0), 0u);
  EXPECT_EQ(page.Control(kPageUnit).items, (std::vector<std::string>{"mm", "cm", "m", "km"}));
  EXPECT_EQ(page.Selection(kPageUnit), 2);
  EXPECT_EQ(page.Text(kPageDecimal), "3");
  // The leading number is read and then held within the list: 300 becomes 255, 0 becomes 1 and a
  // width of 20 becomes 16.
  page.UserSetText(kPageLineLayer, "300:x");
  page.UserSetText(kPageMarkLayer, "0");
  page.UserSetText(kPageLineWidth, "20");
  page.UserSelect(kPageLineColor, 9);
  page.UserSelect(kPageUnit, 3);
  // Flips the sign of the number of decimals, so 3 is saved as -3.
  page.PressButton(kPageDecimalSign);
  d.PressButton(1);
  EXPECT_FALSE(d.window_exists());
  EXPECT_EQ(d.values.LLayer, 255);
  EXPECT_EQ(d.values.PLayer, 1);
  EXPECT_EQ(d.values.LWidth, 16);
  EXPECT_EQ(d.values.LColor, 10);
  EXPECT_EQ(d.values.Unit, 3);
  EXPECT_EQ(d.values.Decimal, -3);
}

TEST_F(DimensionPagesTest, FreeLayerStartsAtTheCurrentLayer) {
  CDimensionDlg d;
  d.values.TLayer = 4;
  profile.WriteInt("Dimension", "Page", 1);
  auto& page = Show<CDimAttrPage>(d);
  page.PressButton(kPageTextFreeLayer);
  // The expected layer is asked of the document, starting from the page's text layer 4. It must be
  // above 0, as the list index is one less.
  const int expected = doc.GetFreeLayer(4);
  ASSERT_GT(expected, 0);
  EXPECT_EQ(page.Selection(kPageTextLayer), expected - 1);
  EXPECT_EQ(page.Text(kPageTextLayer).rfind(std::to_string(expected) + ":", 0), 0u);
  d.PressButton(1);
  EXPECT_EQ(d.values.TLayer, expected);
}

TEST_F(DimensionPagesTest, AttributeRequestsAndTheFigureGroupRow) {
  CDimFigureDlg d;
  d.values.Group = 0;
  d.values.GroupNo = 4;
  profile.WriteInt("Dimension", "Page", 1);
  auto& page = Show<CDimFigureAttrPage>(d);
  EXPECT_FALSE(page.Checked(kPageGroup));  // opening ticks nothing
  EXPECT_FALSE(page.HasControl(kPageMarkLayer));
  page.UserSetText(kPageGroupNo, "9");
  EXPECT_TRUE(page.Checked(kPageGroup));
  // A pick request closes the dialog but saves the page first, so the typed group 9 and its tick
  // are not lost.
  page.PressButton(kPagePickFigureTextAttributes);
  EXPECT_FALSE(d.window_exists());
  EXPECT_EQ(d.requests.PickFigureTextAttributes, 1);
  EXPECT_EQ(d.values.GroupNo, 9);
  EXPECT_EQ(d.values.Group, 1);
  // A whole number that does not read keeps the page with the message.
  auto& again = Show<CDimFigureAttrPage>(d);
  // The decimals must read as a whole number before the page may be left: the tab change is
  // refused, page 1 stays current and the recording services receive the message.
  again.UserSetText(kPageDecimal, "x");
  d.UserSelect(kOptionTabs, 0);
  EXPECT_EQ(d.page_switcher().current(), 1);
  EXPECT_FALSE(services.messages.empty());
  d.PressButton(2);
}

}  // namespace
}  // namespace commands::annotation
