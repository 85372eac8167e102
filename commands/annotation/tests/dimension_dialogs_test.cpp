/*
 * Drives the classic and the figure option dialog through a fake host and checks what OK, Cancel,
 * the tabs and the request buttons leave behind in the settings record, the stored profile and the
 * owner. The fixture installs the host and the profile before each test and removes them
 * afterwards, so a dialog is created only in between. The validation tests move settings away from
 * valid defaults, press OK, and compare the message and whether the window closed. The last test
 * puts the classic dialog behind a command and works it through the command harness.
 */
#include "commands/annotation/dimension_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/style_record.h"
#include "commands/annotation/tests/option_dialog_host.h"
#include "ui/command_dialog.h"

namespace commands::annotation {
namespace {

using testing::FakeApp;
using testing::Owner;

// Member order matters here: profile is built from store and scoped from the address of services,
// so each has to be declared after what it uses.
class DimensionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetCommandDialogHost(&app, nullptr);
    platform::SetAppProfile(&profile);
    app.owner = &owner;
    doc.InitDrawingData(100);
    // OK refuses a text height of 0, so both dialogs start with a valid one.
    text::SetStyleDouble(&classic.TextStyle, text::style_field::kHeight, 250);
    text::SetStyleDouble(&figure.TextStyle, text::style_field::kHeight, 250);
  }
  void TearDown() override {
    // The host and the profile are members of this fixture; their pointers have to go before the
    // next test brings its own.
    ui::SetCommandDialogHost(nullptr, nullptr);
    platform::SetAppProfile(nullptr);
  }
  // Shows the dialog as the command does.
  void Show(DimensionDialogBase& d) {
    d.Document = &doc;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(d.Create(&owner));
  }
  // Returns an empty string when nothing was shown, so the case tables can write silence as "".
  std::string LastMessage() const {
    return services.messages.empty() ? std::string() : services.messages.back().text;
  }

  FakeApp app;
  Owner owner;
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  document::COrvaneDoc doc;
  CDimensionDlg classic;
  CDimFigureDlg figure;
};

TEST_F(DimensionDialogTest, StoredPageOutOfRangeShowsTheSizePage) {
  // Only pages 0 and 1 exist, so the stored 5 falls back to 0, and the profile holds 0 once the
  // dialog has closed.
  profile.WriteInt("Dimension", "Page", 5);
  Show(classic);
  EXPECT_EQ(classic.page_switcher().current(), 0);
  EXPECT_EQ(classic.Selection(kOptionTabs), 0);
  EXPECT_EQ(classic.Control(kOptionTabs).items,
            (std::vector<std::string>{"ｻｲｽﾞ", "属性"}));
  classic.PressButton(2);
  EXPECT_FALSE(classic.window_exists());
  EXPECT_EQ(profile.GetInt("Dimension", "Page", -1), 0);
  EXPECT_EQ(owner.results, std::vector<int>{2});

  profile.WriteInt("Dimension", "Page", 1);
  Show(figure);
  EXPECT_EQ(figure.page_switcher().current(), 1);
  EXPECT_EQ(figure.ShownPage()->template_id(), kFigureAttributePage);
}

TEST_F(DimensionDialogTest, TabsStoreThePageAndRefuseBadValues) {
  classic.values.Length1 = 700;
  Show(classic);
  ui::DialogModel* size = classic.ShownPage();
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->Text(kPageLength1), "700.");
  // "abc" does not parse, so the page cannot be left: the switcher and the tab control must both
  // stand at 0 again, or the tab would show one page and the window another.
  size->UserSetText(kPageLength2, "abc");
  classic.UserSelect(kOptionTabs, 1);
  EXPECT_EQ(classic.page_switcher().current(), 0);
  EXPECT_EQ(classic.Selection(kOptionTabs), 0);
  EXPECT_EQ(services.messages.size(), 1u);  // the framework's parse message

  // With a number in the field the same tab change goes through, and leaving the page is what
  // carries 1234.5 into the record.
  size->UserSetText(kPageLength2, "1234.5");
  classic.UserSelect(kOptionTabs, 1);
  EXPECT_EQ(classic.page_switcher().current(), 1);
  EXPECT_EQ(classic.Page, 1);
  EXPECT_DOUBLE_EQ(classic.values.Length2, 1234.5);
  classic.ShownPage()->UserSetText(kPageDecimal, "4");
  // Cancel still leaves the last entered values in the record.
  classic.PressButton(2);
  EXPECT_EQ(classic.values.Decimal, 4);
  EXPECT_EQ(profile.GetInt("Dimension", "Page", -1), 1);
}

TEST_F(DimensionDialogTest, RequestButtons) {
  // 1035 without a document does nothing.
  ASSERT_TRUE(classic.Create(&owner));
  // One dialog object is shown several times in this test. DialogRequest survives from one showing
  // to the next until it is reset, while the requests made on the pages start afresh.
  classic.PressButton(kTextSizeButton);
  EXPECT_TRUE(classic.window_exists());
  classic.PressButton(2);
  // Drops the result of the Cancel above, so the counts below start from zero.
  owner.results.clear();

  // 1035 with a negative length still closes.
  classic.values.Length1 = -5;
  // Stands in for the window position; the dialog copies it to WindowRect when it closes.
  classic.screen_rect = [] { return ui::Rect{10, 20, 310, 220}; };
  Show(classic);
  classic.PressButton(kTextSizeButton);
  EXPECT_FALSE(classic.window_exists());
  EXPECT_EQ(classic.DialogRequest, kRequestTextSize);
  EXPECT_EQ(classic.WindowRect, (ui::Rect{10, 20, 310, 220}));
  // The owner gets 1, the same result as for OK, so only DialogRequest tells the two apart.
  EXPECT_EQ(owner.results, std::vector<int>{1});

  // Shown again with the request still set, it passes it on at once.
  Show(classic);
  EXPECT_FALSE(classic.window_exists());
  // One result came from the button press and the second from this showing, which closed without
  // any input.
  EXPECT_EQ(owner.results.size(), 2u);

  // 1103 with an invalid length: 43350 and no switch.
  classic.DialogRequest = kRequestNone;
  Show(classic);
  EXPECT_EQ(classic.DialogRequest, kRequestNone);
  // Length1 is still -5 from above, which is what gets refused here.
  classic.PressButton(kSwitchModeButton);
  EXPECT_TRUE(classic.window_exists());
  EXPECT_EQ(LastMessage(), "長さの数値が無効です。");
  // 1077 is validated as well.
  classic.PressButton(kTextAttrRefButton);
  EXPECT_TRUE(classic.window_exists());
  // The request is recorded even though the refused length keeps the window open.
  EXPECT_EQ(classic.ReferenceRequest, 1);

  // A take-from-drawing request closes without validation.
  classic.ShownPage()->PressButton(kPagePickLength1);
  EXPECT_FALSE(classic.window_exists());
  EXPECT_EQ(classic.requests.PickLength1, 1);

  // Fresh pages at the next showing: the request is gone at OK.
  classic.values.Length1 = 5;
  Show(classic);
  classic.PressButton(kSwitchModeButton);
  EXPECT_FALSE(classic.window_exists());
  EXPECT_EQ(classic.requests.PickLength1, 0);
  EXPECT_EQ(classic.DialogRequest, kRequestSwitchMode);
}

// The checks of the classic dialog, in their order.
TEST_F(DimensionDialogTest, ClassicValidation) {
  struct Case {
    const char* what;
    std::function<void(DimensionSettings&)> set;
    // The height belongs to the text style and not to DimensionSettings, so the setter cannot
    // reach it and it needs its own column.
    double height;
    const char* message;  // empty: closes
    // Kept apart from the message because a refusal can be silent: an attribute of 0 shows no text
    // and still leaves the window open.
    bool closes;
  };
  // The limits are tested from both sides. Decimals pass from -10 to 10, and a group number passes
  // up to 65535 but is looked at only when Group is set, so 70000 without a group closes. The
  // angle limit of 2^1023 is about 8.99e307, so 8e307 passes and 9e307 fails although both are
  // finite doubles; with Type2 at 2 the angle is not tested.
  const Case cases[] = {
      {"defaults", [](DimensionSettings&) {}, 250, "", true},
      {"kind 4 takes any length",
       [](DimensionSettings& v) { v.Type1 = 4; v.Length1 = v.Length2 = v.Length3 = -1; }, 250,
       "", true},
      {"kind 3 tests only length 2",
       [](DimensionSettings& v) { v.Type1 = 3; v.Length1 = -1; }, 250, "", true},
      {"kind 3 with a negative length 2",
       [](DimensionSettings& v) { v.Type1 = 3; v.Length2 = -1; }, 250, "長さの数値が無効です。",
       false},
      {"kind 6 takes a negative length 1",
       [](DimensionSettings& v) { v.Type1 = 6; v.Length1 = -1; }, 250, "", true},
      {"kind 6 refuses a negative length 1C",
       [](DimensionSettings& v) { v.Type1 = 6; v.Length1C = -1; }, 250, "長さの数値が無効です。",
       false},
      {"kind 0 tests length 2", [](DimensionSettings& v) { v.Length2 = -1; }, 250,
       "長さの数値が無効です。", false},
      {"size", [](DimensionSettings& v) { v.Size = -0.5; }, 250, "サイズの数値が無効です。", false},
      {"size C", [](DimensionSettings& v) { v.Type1 = 7; v.SizeC = -0.5; }, 250,
       "サイズの数値が無効です。", false},
      {"any angle with dots", [](DimensionSettings& v) { v.Type2 = 2; v.Angle = 9e307; }, 250, "",
       true},
      {"angle within 2^1023", [](DimensionSettings& v) { v.Angle = -8e307; }, 250, "", true},
      {"angle beyond", [](DimensionSettings& v) { v.Angle = 9e307; }, 250,
       "角度の数値が無効です。", false},
      {"decimals -10", [](DimensionSettings& v) { v.Decimal = -10; }, 250, "", true},
      {"decimals 11", [](DimensionSettings& v) { v.Decimal = 11; }, 250,
       "小数点以下の桁数が無効です。", false},
      {"decimals -11", [](DimensionSettings& v) { v.Decimal = -11; }, 250,
       "小数点以下の桁数が無効です。", false},
      {"text height", [](DimensionSettings&) {}, 0, "文字サイズが無効です。", false},
      {"group 65535", [](DimensionSettings& v) { v.Group = 1; v.GroupNo = 65535; }, 250, "",
       true},
      {"group 65536", [](DimensionSettings& v) { v.Group = 1; v.GroupNo = 65536; }, 250,
       "グループ番号の数値が無効です。", false},
      {"no group", [](DimensionSettings& v) { v.GroupNo = 70000; }, 250, "", true},
      {"an attribute of 0", [](DimensionSettings& v) { v.PWidth = 0; }, 250, "", false},
  };
  for (const Case& c : cases) {
    // A new dialog for each case keeps one case's settings out of the next.
    CDimensionDlg d;
    c.set(d.values);
    text::SetStyleDouble(&d.TextStyle, text::style_field::kHeight, c.height);
    Show(d);
    // Only messages caused by OK should count, not those from the showing.
    services.messages.clear();
    d.PressButton(1);
    EXPECT_EQ(!d.window_exists(), c.closes) << c.what;
    EXPECT_EQ(LastMessage(), c.message) << c.what;
    // A refused dialog is still open and is cancelled before d goes out of scope.
    if (d.window_exists()) d.PressButton(2);
  }
}

TEST_F(DimensionDialogTest, FigureValidation) {
  struct Case {
    const char* what;
    std::function<void(DimensionSettings&)> set;
    // In this table an empty message also means that the dialog closes; the silent refusal has its
    // own check after the loop.
    const char* message;
  };
  // The figure dialog reads its kind and end mark from Type1_O and Type2_O. Size 2 is tested for
  // end mark 9, which needs two sizes, but not for 3, which uses only the first. Kind 7 tests
  // length 1C in place of length 1.
  const Case cases[] = {
      {"defaults", [](DimensionSettings&) {}, ""},
      {"size 1 for every kind", [](DimensionSettings& v) { v.Type1_O = 4; v.Size1 = -1; },
       "サイズの数値が無効です。"},
      {"size 2 with end mark 9", [](DimensionSettings& v) { v.Type2_O = 9; v.Size2 = -1; },
       "サイズの数値が無効です。"},
      {"size 2 not with end mark 3", [](DimensionSettings& v) { v.Type2_O = 3; v.Size2 = -1; },
       ""},
      {"kind 7 takes a negative length 1",
       [](DimensionSettings& v) { v.Type1_O = 7; v.Length1 = -1; }, ""},
      {"kind 7 refuses a negative length 1C",
       [](DimensionSettings& v) { v.Type1_O = 7; v.Length1C = -1; }, "長さの数値が無効です。"},
      {"kind 1 tests length 1", [](DimensionSettings& v) { v.Type1_O = 1; v.Length1 = -1; },
       "長さの数値が無効です。"},
      {"kind 12 tests length 3", [](DimensionSettings& v) { v.Type1_O = 12; v.Length3 = -1; },
       "長さの数値が無効です。"},
      {"kind 10 takes any length", [](DimensionSettings& v) { v.Type1_O = 10; v.Length3 = -1; },
       ""},
  };
  for (const Case& c : cases) {
    CDimFigureDlg d;
    c.set(d.values);
    text::SetStyleDouble(&d.TextStyle, text::style_field::kHeight, 100);
    Show(d);
    services.messages.clear();
    d.PressButton(1);
    EXPECT_EQ(!d.window_exists(), std::string(c.message).empty()) << c.what;
    EXPECT_EQ(LastMessage(), c.message) << c.what;
    if (d.window_exists()) d.PressButton(2);
  }
  // Attributes of 0 block OK silently; the figure's own list.
  CDimFigureDlg d;
  text::SetStyleDouble(&d.TextStyle, text::style_field::kHeight, 100);
  d.values.CWidth = 0;
  d.values.PWidth = 0;  // not the figure's
  Show(d);
  services.messages.clear();
  d.PressButton(1);
  EXPECT_TRUE(d.window_exists());
  EXPECT_TRUE(services.messages.empty());
}

}  // namespace
}  // namespace commands::annotation

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"

namespace commands::annotation {
namespace {

// A command that shows the classic dialog as the dimension command does.
class DialogCommand : public command::CCommand {
 public:
  // Start only asks for the dialog. It is shown later through ShowOptionDialog, and its result
  // comes back through OptionDialogClosed, which ends the command.
  int Start(command::CommandView* view, document::COrvaneDoc* doc, int mode) override {
    CCommand::Start(view, doc, mode);
    RequestOptionDialog();
    return 0;
  }
  int ShowOptionDialog() override {
    // Document and text height are set before Create, so that a button which validates finds
    // usable values.
    dialog.Document = document();
    text::SetStyleDouble(&dialog.TextStyle, text::style_field::kHeight, 100);
    dialog.Create(this);
    dialog.ShowWindow(true);
    return 1;
  }
  int OptionDialogClosed(int result) override {
    // The test still reads results and dialog after End, so the command object has to outlive its
    // run.
    results.push_back(result);
    End();
    return 0;
  }
  CDimensionDlg dialog;
  std::vector<int> results;
};

TEST(DimensionDialogHarness, TabsAndPageControlsFromTheHarness) {
  command::testing::CommandHarness h;
  ui::SetCommandDialogHost(&h.app(), nullptr);
  platform::SetAppProfile(&h.profile());
  // Finds the slot of the DIM command, so that the test command takes its place and the menu id
  // below starts it. Without a match slot stays -1 and the test stops before Put.
  int slot = -1;
  for (int s = 0; s < kCommandSlots; ++s)
    if (CommandSlotKeyword(s) == "DIM") slot = s;
  ASSERT_GE(slot, 0);
  auto* command = h.Put<DialogCommand>(slot);
  ASSERT_TRUE(h.Start(32802));
  ASSERT_EQ(h.app().CurrentOptionDialog(), &command->dialog);
  EXPECT_TRUE(h.DialogPageSetText(kPageLength1, "321"));
  // Changing the tab takes "321" from the first page into the record; the press on the second page
  // does the same for "3" before the dialog closes.
  EXPECT_TRUE(h.DialogSelectTab(1));
  EXPECT_EQ(command->dialog.page_switcher().current(), 1);
  EXPECT_TRUE(h.DialogPageSetText(kPageDecimal, "3"));
  EXPECT_TRUE(h.DialogPagePress(kPageListLineAttributes));
  EXPECT_EQ(command->results, std::vector<int>{1});
  EXPECT_DOUBLE_EQ(command->dialog.values.Length1, 321);
  EXPECT_EQ(command->dialog.values.Decimal, 3);
  EXPECT_EQ(command->dialog.requests.ListLineAttributes, 1);
  EXPECT_FALSE(h.DialogSelectTab(0));  // no dialog any more
  ui::SetCommandDialogHost(nullptr, nullptr);
  platform::SetAppProfile(nullptr);
}

}  // namespace
}  // namespace commands::annotation
