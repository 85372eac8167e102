/*
 * Runs the two leader option dialogs, classic and figure, against a fake application, frame and
 * owner window, and checks what they show, refuse and store. A test puts starting values into a
 * dialog's record, creates the dialog, acts on its pages as a user would, then presses button 1
 * (OK) or 2 (Cancel) and reads the record back. Shared state lies in the test profile, which holds
 * the page to open on, and in the recorded messages and owner results, which pile up until a test
 * clears them. The order matters: values must be in the record before the dialog is created,
 * because its pages are filled from them.
 */
#include "commands/annotation/leader_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "commands/annotation/tests/option_dialog_host.h"
#include "commands/text/text_editor_dialog.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/dialogs/text_templates.h"
#include "text/style_record.h"
#include "ui/command_dialog.h"
#include "ui/picture.h"

namespace commands::annotation {
namespace {

using testing::FakeApp;
using testing::FakeFrame;
using testing::Owner;

// The dialogs work through process-wide hooks (dialog host, application profile, file chooser,
// template picker), so SetUp and TearDown must stay paired. TearDown runs before the members are
// destroyed, so the host and profile pointers are gone before the objects they point to.
class LeaderDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetCommandDialogHost(&app, &frame);
    platform::SetAppProfile(&profile);
    app.owner = &owner;
    doc.InitDrawingData(100);
    // Both dialogs get a usable text height, because OK refuses a height of 0 once the text is
    // switched on. Tests that tick the text box can then close with OK.
    for (LeaderDialogBase* d : {static_cast<LeaderDialogBase*>(&classic),
                                static_cast<LeaderDialogBase*>(&figure)})
      ::text::SetStyleDouble(&d->TextStyle, ::text::style_field::kHeight, 250);
  }
  // The chooser and the picker are lambdas that capture a test's local variables by reference.
  // Left installed, they would refer to variables that no longer exist when a later test pressed
  // the same button.
  void TearDown() override {
    ui::SetCommandDialogHost(nullptr, nullptr);
    platform::SetAppProfile(nullptr);
    commands::text::InstalledTextFileChooser() = nullptr;
    ::text::InstalledTemplatePicker() = nullptr;
  }
  // Create reads the opening tab from the profile, so the page is written first. This overwrites
  // any page stored by an earlier dialog; a test that checks the remembered page must call Create
  // itself. The ASSERT leaves only this helper, not the calling test.
  void Show(LeaderDialogBase& d, int page = 0) {
    profile.WriteInt("Leader", "Page", page);
    d.Document = &doc;
    ASSERT_TRUE(d.Create(&owner));
  }
  // The cast is unchecked: page 0 must be the shape page and page 1 the text page, which holds for
  // both dialogs.
  LeaderShapePage& Shape(LeaderDialogBase& d) { return *static_cast<LeaderShapePage*>(d.page(0)); }
  LeaderTextPage& TextPage(LeaderDialogBase& d) { return *static_cast<LeaderTextPage*>(d.page(1)); }
  std::string LastMessage() const {
    return services.messages.empty() ? std::string() : services.messages.back().text;
  }
  // Binary mode keeps line ends and zero bytes as given. The stream is a temporary, so the file is
  // flushed and closed before the path is returned.
  std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  FakeApp app;
  FakeFrame frame;
  Owner owner;
  // Members are built in this order and destroyed in reverse: profile refers to store, scoped to
  // services, and the dialogs hold a pointer to doc, so each must come after what it uses.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  document::COrvaneDoc doc;
  CLeaderDlg classic;
  CLeaderFigureDlg figure;
};

TEST_F(LeaderDialogTest, FrameTabsPagesAndTheSharedPage) {
  Show(classic, 3);  // a stored page of 3 shows the shape page
  EXPECT_EQ(classic.caption(), "引出線");
  EXPECT_EQ(classic.Text(kSwitchModeButton), "新 引出線(&Q)>>");
  EXPECT_EQ(classic.Control(kLeaderTabs).items, (std::vector<std::string>{"図形", "文字"}));
  EXPECT_EQ(classic.ShownPage()->template_id(), kLeaderShapePage);
  classic.UserSelect(kLeaderTabs, 1);
  EXPECT_EQ(classic.ShownPage()->template_id(), kLeaderTextPage);
  classic.PressButton(2);
  // Cancel stores the page as well: the 3 written by Show has become 1, the tab that was last on
  // show.
  EXPECT_EQ(profile.GetInt("Leader", "Page", -1), 1);
  // The figure dialog opens on the text tab too.
  figure.Document = &doc;
  // Created directly rather than through Show, which would replace the stored page and hide the
  // fact that both dialogs share it.
  ASSERT_TRUE(figure.Create(&owner));
  EXPECT_EQ(figure.caption(), "引出線（引出線図形）");
  EXPECT_EQ(figure.Text(kSwitchModeButton), "旧 引出線(&V)>>");
  EXPECT_EQ(figure.ShownPage()->template_id(), kLeaderFigureTextPage);
}

TEST_F(LeaderDialogTest, Validation) {
  struct Case {
    const char* what;
    int mode;
    std::function<void(LeaderSettings&)> set;
    double height;
    int message;  // 0: closes; -1: stays without a message
  };
  // Limits are tested from both sides: a mark angle of 360 and a group of 65535 pass, 360.5 and
  // 65536 do not. Other rows show that a check depends on its switch: a mark angle of 1000 passes
  // while the mark is off, and a magnification of 0 matters for the ellipse but not for the
  // rectangle.
  const Case cases[] = {
      {"defaults", 0, [](LeaderSettings&) {}, 250, 0},
      {"angle -8e307", 0, [](LeaderSettings& v) { v.Angle = -8e307; }, 250, 0},
      {"angle -9e307", 0, [](LeaderSettings& v) { v.Angle = -9e307; }, 250, 43284},
      {"figure angle -9e307", 1, [](LeaderSettings& v) { v.Angle = -9e307; }, 250, 43284},
      {"length 0", 0, [](LeaderSettings& v) { v.Length = 0; }, 250, 0},
      {"mark angle 360", 0, [](LeaderSettings& v) { v.ArrowFlag = 1; v.ArrowAngle = 360; }, 250, 0},
      {"mark angle 360.5", 0, [](LeaderSettings& v) { v.ArrowFlag = 1; v.ArrowAngle = 360.5; }, 250, 43284},
      {"mark off, any angle", 0, [](LeaderSettings& v) { v.ArrowAngle = 1000; }, 250, 0},
      {"text height 0 with a text", 0, [](LeaderSettings& v) { v.TextFlag = 1; }, 0, 43286},
      {"text height 0 without", 0, [](LeaderSettings&) {}, 0, 0},
      {"figure text height 0", 1, [](LeaderSettings& v) { v.TextFlag = 1; }, 0, 43286},
      {"group 65535", 0, [](LeaderSettings& v) { v.Group = 1; v.GroupNo = 65535; }, 250, 0},
      {"group 65536", 0, [](LeaderSettings& v) { v.Group = 1; v.GroupNo = 65536; }, 250, 43287},
      {"rectangle, magnify 0", 1, [](LeaderSettings& v) { v.TextRect = 1; v.Magnify = 0; }, 250, 0},
      {"ellipse, magnify 0", 1, [](LeaderSettings& v) { v.TextRect = 2; v.Magnify = 0; }, 250, 43291},
      {"ellipse, magnify 2", 1, [](LeaderSettings& v) { v.TextRect = 2; v.Magnify = 2; }, 250, 0},
      {"a text colour of 0", 0, [](LeaderSettings& v) { v.TColor = 0; }, 250, -1},
      {"a text layer of 0", 0, [](LeaderSettings& v) { v.TLayer = 0; }, 250, -1},
      {"figure ignores the text layer", 1, [](LeaderSettings& v) { v.TLayer = 0; }, 250, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New dialogs for each row, so that a value set by one case cannot decide the next.
    CLeaderDlg classic_dialog;
    CLeaderFigureDlg figure_dialog;
    // The cast gives both branches a common base type; the two dialog classes would otherwise have
    // none for the conditional to yield.
    LeaderDialogBase& d = c.mode ? static_cast<LeaderDialogBase&>(figure_dialog) : classic_dialog;
    c.set(d.values);
    ::text::SetStyleDouble(&d.TextStyle, ::text::style_field::kHeight, c.height);
    // Opens on the shape page in each case, so the rows with a bad text colour, layer or height
    // also show that OK checks values belonging to the page not on show.
    Show(d);
    services.messages.clear();
    owner.results.clear();
    d.PressButton(1);
    EXPECT_EQ(d.window_exists(), c.message != 0);
    if (c.message > 0) {
      EXPECT_EQ(LastMessage(), platform::MessageText(c.message));
    } else {
      EXPECT_TRUE(services.messages.empty());
    }
    // A refused dialog is still open here; Cancel closes it without the checks before the local
    // object goes out of scope.
    if (d.window_exists()) d.PressButton(2);
  }
  EXPECT_EQ(platform::MessageText(43291), "文字囲み楕円の縦横比の数値が無効です。");
}

TEST_F(LeaderDialogTest, RequestsBypassTheChecksButTheModeSwitchDoesNot) {
  classic.values.ArrowFlag = 1;
  Show(classic);
  // 400 is over the limit of 360 and the mark is on, so OK must refuse it. The text stays in the
  // field for the next two buttons.
  Shape(classic).UserSetText(kLeaderArrowAngle, "400");
  classic.PressButton(1);
  EXPECT_TRUE(classic.window_exists());
  EXPECT_EQ(LastMessage(), "角度の数値が無効です。");
  classic.PressButton(kSwitchModeButton);
  EXPECT_TRUE(classic.window_exists());
  // One message from OK and one from the mode switch, which runs the same checks.
  EXPECT_EQ(services.messages.size(), 2u);
  // The bad angle is still in the field, yet a pick closes the dialog. The owner gets result 1,
  // the same as for OK, so the caller has to look at requests to tell the two apart.
  Shape(classic).PressButton(kLeaderPickLineAttr);
  EXPECT_FALSE(classic.window_exists());
  EXPECT_EQ(classic.requests.PickLineAttr, 1);
  EXPECT_EQ(owner.results, std::vector<int>{1});

  // Fresh pages at the next showing: no request is left at OK.
  classic.values.ArrowAngle = 30;
  // The mark is still on, so the 30 just set is what lets the OK below pass its angle check.
  classic.DialogRequest = kRequestNone;
  Show(classic);
  classic.PressButton(1);
  EXPECT_FALSE(classic.window_exists());
  EXPECT_FALSE(classic.requests.Any());

  // The angle request comes from the page on show.
  Show(figure, 1);
  // The text page has an angle button of its own, which must raise the same PickAngle request as
  // the shape page's.
  TextPage(figure).PressButton(kLeaderTextPickAngle);
  EXPECT_EQ(figure.requests.PickAngle, 1);
  EXPECT_EQ(figure.requests.PickText, 0);
}

// On OK the text before the selection becomes the prefix and the text after it the suffix, so that
// a picked text can go in between. With 2 to 4 selected in "ABCDEF", "CD" is left out of both; a
// bare caret at 3 leaves nothing out; selecting everything empties both.
TEST_F(LeaderDialogTest, TextSplitsAtTheSelection) {
  struct Case {
    int start, end;
    const char* prefix;
    const char* suffix;
  };
  for (const Case& c : {Case{2, 4, "AB", "EF"}, Case{3, 3, "ABC", "DEF"}, Case{0, 6, "", ""}}) {
    Show(classic, 1);
    TextPage(classic).UserSetText(kLeaderText, "ABCDEF");
    TextPage(classic).UserSetEditSelection(kLeaderText, c.start, c.end);
    classic.PressButton(1);
    EXPECT_EQ(classic.values.Text, "ABCDEF");
    EXPECT_EQ(classic.values.TextPrefix, c.prefix);
    EXPECT_EQ(classic.values.TextSuffix, c.suffix);
  }
  // Characters, not bytes, and CP932 in the record.
  Show(classic, 1);
  TextPage(classic).UserSetText(kLeaderText, "引出線");
  // Selects the middle character. Each of the three takes two bytes in CP932 and three in UTF-8,
  // so using 1 and 2 as byte offsets would cut a character apart.
  TextPage(classic).UserSetEditSelection(kLeaderText, 1, 2);
  classic.PressButton(1);
  EXPECT_EQ(classic.values.Text, platform::Utf8ToCp932("引出線"));
  EXPECT_EQ(classic.values.TextPrefix, platform::Utf8ToCp932("引"));
  EXPECT_EQ(classic.values.TextSuffix, platform::Utf8ToCp932("線"));
}

TEST_F(LeaderDialogTest, ShapePageStoresClampedAndAbsoluteValues) {
  classic.values.MarkType = 9;
  Show(classic);
  LeaderShapePage& page = Shape(classic);
  // MarkType counts from 0 and SelectedMark from 1, so a stored 9 shows as mark 10 and presses the
  // button at index 9.
  EXPECT_EQ(page.SelectedMark, 10);
  EXPECT_EQ(page.m_MarkButtons[9].m_bDown, 1);  // button 1528
  page.UserSetText(kLeaderLineLayer, "300");
  page.UserSetText(kLeaderLength, "-250");
  page.UserSetText(kLeaderArrowLength, "-12");
  classic.PressButton(1);
  EXPECT_EQ(classic.values.LLayer, 255);
  EXPECT_DOUBLE_EQ(classic.values.Length, 250);
  EXPECT_DOUBLE_EQ(classic.values.ArrowLength, 12);
  EXPECT_EQ(classic.values.MarkType, 9);

  // The mark buttons are greyed while the mark is off, so it is switched on before one is pressed.
  classic.values.ArrowFlag = 1;
  Show(classic);
  // An unreadable layer does not hold the dialog open; it is stored as 1, the low end, just as 300
  // was cut to 255.
  Shape(classic).UserSetText(kLeaderLineLayer, "abc");
  Shape(classic).PressButton(kLeaderFirstMark + 2);
  classic.PressButton(1);
  EXPECT_EQ(classic.values.LLayer, 1);
  EXPECT_EQ(classic.values.MarkType, 2);
}

TEST_F(LeaderDialogTest, UnreadableAndInfiniteNumbersKeepThePage) {
  for (const char* bad : {"abc", "inf", "nan"}) {
    SCOPED_TRACE(bad);
    Show(classic, 1);
    services.messages.clear();
    TextPage(classic).UserSetText(kLeaderTextBaseAngle, bad);
    classic.PressButton(1);
    EXPECT_TRUE(classic.window_exists());
    EXPECT_EQ(services.messages.size(), 1u);
    // The tab change is refused too: page 1 stays current until its number can be read.
    classic.UserSelect(kLeaderTabs, 0);
    EXPECT_EQ(classic.page_switcher().current(), 1);
    classic.PressButton(2);
  }
}

TEST_F(LeaderDialogTest, MarkButtonsAndTheirFields) {
  classic.values.ArrowFlag = 1;
  Show(classic);
  LeaderShapePage& page = Shape(classic);
  // Button offsets count from 0 and marks from 1, hence + 6 for mark 7. A circle has a size but no
  // opening angle, so only the length field and its pick button stay live.
  page.PressButton(kLeaderFirstMark + 6);  // mark 7, a circle
  EXPECT_TRUE(page.Enabled(kLeaderArrowLength));
  EXPECT_TRUE(page.Enabled(kLeaderPickArrowLength));
  EXPECT_FALSE(page.Enabled(kLeaderArrowAngle));
  EXPECT_FALSE(page.Enabled(kLeaderPickArrowAngle));
  EXPECT_EQ(page.m_MarkButtons[6].m_bDown, 1);
  page.PressButton(kLeaderFirstMark + 1);
  EXPECT_EQ(page.m_MarkButtons[6].m_bDown, 0);
  EXPECT_EQ(page.PreviousMark, 7);
  EXPECT_TRUE(page.Enabled(kLeaderArrowAngle));
  // The mark switched off greys the buttons and the fields; on again,
  // the selected mark decides.
  page.PressButton(kLeaderFirstMark + 5);
  // Mark 6, chosen just before, takes a length but no angle. That makes the last check below
  // telling: switching the mark back on must not simply enable every field.
  page.UserSetChecked(kLeaderArrowFlag, false);
  EXPECT_FALSE(page.m_bMarkPictures);
  EXPECT_FALSE(page.Enabled(kLeaderFirstMark));
  EXPECT_FALSE(page.Enabled(kLeaderArrowLength));
  page.UserSetChecked(kLeaderArrowFlag, true);
  EXPECT_TRUE(page.Enabled(kLeaderFirstMark + 9));
  EXPECT_TRUE(page.Enabled(kLeaderArrowLength));
  EXPECT_FALSE(page.Enabled(kLeaderArrowAngle));
  classic.PressButton(2);

  figure.values.ArrowFlag = 1;
  Show(figure);
  LeaderShapePage& figure_page = Shape(figure);
  EXPECT_EQ(figure_page.mark_count(), 12);
  figure_page.PressButton(kLeaderFirstMark + 10);  // mark 11, the cross stroke
  EXPECT_TRUE(figure_page.Enabled(kLeaderArrowSize1));
  EXPECT_FALSE(figure_page.Enabled(kLeaderArrowSize2));
  figure_page.PressButton(kLeaderFirstMark + 9);
  EXPECT_TRUE(figure_page.Enabled(kLeaderArrowSize2));
  figure.PressButton(1);
  // The figure dialog keeps its mark in MarkType_O, again counted from 0: mark 10 is stored as 9.
  EXPECT_EQ(figure.values.MarkType_O, 9);
}

// Typing a group number or a length ticks the matching box, which starts clear here.
TEST_F(LeaderDialogTest, TypingTicksItsCheckBox) {
  classic.values.Group = 0;
  classic.values.LengthFlag = 0;
  Show(classic);
  LeaderShapePage& page = Shape(classic);
  EXPECT_FALSE(page.Checked(kLeaderGroup));
  page.UserSetText(kLeaderGroupNo, "12");
  page.UserSetText(kLeaderLength, "30");
  EXPECT_TRUE(page.Checked(kLeaderGroup));
  EXPECT_TRUE(page.Checked(kLeaderLengthFlag));
  classic.PressButton(2);
}

TEST_F(LeaderDialogTest, TextFileIsReadInBlocksUpToItsFirstZero) {
  Show(classic, 1);
  LeaderTextPage& page = TextPage(classic);
  struct Case {
    std::string bytes;
    int reads;
    std::size_t length;
  };
  // The zero is appended as a single char; inside a string literal it would end the text at 300
  // and the b's would never follow.
  const std::string with_zero = std::string(300, 'a') + '\0' + std::string(400, 'b');
  // The counts fit blocks of 256 bytes, with a short read ending the file. 256 bytes take one full
  // read and one empty one; 600 take 256 + 256 + 88. In the third case the zero at offset 300 lies
  // in the second block, so reading stops there with 300 characters kept; an empty file still
  // costs one read.
  for (const Case& c : {Case{std::string(256, 'x'), 2, 256}, Case{std::string(600, 'y'), 3, 600},
                        Case{with_zero, 2, 300}, Case{"", 1, 0}}) {
    int reads = 0;
    ASSERT_TRUE(page.LoadTextFromFile(WriteFile("leader.txt", c.bytes).string(), &reads));
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(page.values.Text.size(), c.length);
  }
  // A file that cannot be opened keeps the text and says why.
  page.values.Text = "kept";
  services.messages.clear();
  // The directory "none" is not created, so opening fails. The read counter may be left out.
  EXPECT_FALSE(page.LoadTextFromFile((std::filesystem::path(::testing::TempDir()) / "none" / "x.txt").string()));
  EXPECT_EQ(page.values.Text, "kept");
  EXPECT_EQ(services.messages.size(), 1u);
  classic.PressButton(2);
}

TEST_F(LeaderDialogTest, TextFileButtonGoesThroughTheChooser) {
  const std::filesystem::path path = WriteFile("leader_cp932.txt", platform::Utf8ToCp932("引出\r\n") + "\x80\xA0");
  commands::text::FileQuestion asked;
  // Stands in for the file dialog: it keeps the question for the checks below and answers with the
  // file just written.
  commands::text::InstalledTextFileChooser() = [&](const commands::text::FileQuestion& q, std::string* out) {
    asked = q;
    *out = path.string();
    return true;
  };
  classic.values.TextFlag = 1;
  Show(classic, 1);
  LeaderTextPage& page = TextPage(classic);
  page.UserSetText(kLeaderText, "old");
  page.PressButton(kLeaderTextFile);
  EXPECT_EQ(asked.filter, kLeaderTextFileFilter);
  EXPECT_EQ(asked.default_ext, "txt");
  // Bytes that are not CP932 show as replacement characters.
  EXPECT_EQ(page.Text(kLeaderText), "引出\r\n\uFFFD\uFFFD");
  // The frame is disabled while the chooser is up and enabled again afterwards, in that order.
  EXPECT_EQ(frame.frame_enabled, (std::vector<bool>{false, true}));
  classic.PressButton(2);
}

TEST_F(LeaderDialogTest, TemplatesReplaceOrGoInAtTheCaret) {
  std::string asked_section;
  ::text::InstalledTemplatePicker() = [&](const std::string& section, std::string* text) {
    asked_section = section;
    *text = "XY";
    return true;
  };
  classic.values.TextFlag = 1;
  Show(classic, 1);
  LeaderTextPage& page = TextPage(classic);
  page.UserSetText(kLeaderText, "ABCD");
  page.UserSetChecked(kLeaderAddTemplate, true);
  // Equal ends make a bare caret after "AB". The template goes in there, and the caret moves
  // behind it, to 2 + 2 = 4.
  page.UserSetEditSelection(kLeaderText, 2, 2);
  page.PressButton(kLeaderTemplate);
  EXPECT_EQ(asked_section, "Leader");
  EXPECT_EQ(page.Text(kLeaderText), "ABXYCD");
  EXPECT_EQ(page.Control(kLeaderText).selection_start, 4);
  // With the box clear the template replaces the whole text, whatever the caret position.
  page.UserSetChecked(kLeaderAddTemplate, false);
  page.PressButton(kLeaderTemplate);
  EXPECT_EQ(page.Text(kLeaderText), "XY");
  EXPECT_EQ(page.Control(kLeaderText).selection_end, 2);  // all selected
  classic.PressButton(1);
  EXPECT_EQ(classic.values.Text, "XY");
}

TEST_F(LeaderDialogTest, TextPageEnabling) {
  classic.values.TextFlag = 1;
  Show(classic, 1);
  LeaderTextPage& page = TextPage(classic);
  // On-line and beside-line exclude each other, and the Y origin is live only when the text is not
  // on the line.
  page.UserSetChecked(kLeaderOnLine, true);
  EXPECT_FALSE(page.Enabled(kLeaderYOrigin));
  page.UserSetChecked(kLeaderBesideLine, true);
  EXPECT_FALSE(page.Checked(kLeaderOnLine));
  EXPECT_TRUE(page.Enabled(kLeaderYOrigin));
  page.UserSetChecked(kLeaderTextFlag, false);
  // Walks the page's own template, so a control added later is covered as well. Controls without a
  // positive id are skipped.
  for (const ui::ControlDecl& c : page.dialog_template().controls)
    if (c.id > 0) EXPECT_EQ(page.Enabled(c.id), c.id == kLeaderTextFlag) << c.id;
  classic.PressButton(2);

  figure.values.TextFlag = 1;
  figure.values.TextRect = 2;
  Show(figure, 1);
  LeaderTextPage& figure_page = TextPage(figure);
  EXPECT_TRUE(figure_page.Enabled(kLeaderMagnify));
  // Unlike the classic page, the figure page greys only the controls that supply the text;
  // placement, colour and magnification stay live.
  figure_page.UserSetChecked(kLeaderTextFlag, false);
  for (int id : {kLeaderText, kLeaderTemplate, kLeaderTextFile, kLeaderPickText, kLeaderAddTemplate})
    EXPECT_FALSE(figure_page.Enabled(id)) << id;
  for (int id : {kLeaderOffset, kLeaderXOrigin, kLeaderTextColor, kLeaderMagnify})
    EXPECT_TRUE(figure_page.Enabled(id)) << id;
  // An empty magnification would be unreadable, but the rectangle frame greys the field, so OK
  // closes and stores 1.0 instead of refusing.
  figure_page.UserSetText(kLeaderMagnify, "");
  figure_page.UserSetChecked(kLeaderRectFrame, true);
  EXPECT_FALSE(figure_page.Enabled(kLeaderMagnify));
  figure.PressButton(1);
  EXPECT_DOUBLE_EQ(figure.values.Magnify, 1.0);
  EXPECT_EQ(figure.values.TextRect, 1);
}

TEST_F(LeaderDialogTest, MarkPicturesExistForEveryButton) {
  RegisterLeaderMarkPictures();
  for (int mode : {kClassicLeaderMode, kFigureLeaderMode}) {
    // The last mark is inclusive, and one past it must give bitmap 0 rather than the picture of
    // another mark.
    const int last = mode == kFigureLeaderMode ? kLastFigureMark : kLastClassicMark;
    for (int k = 0; k <= last; ++k) {
      const ui::Picture p = ui::LoadPicture(LeaderMarkBitmap(mode, k));
      EXPECT_EQ(p.width(), 20) << mode << " " << k;
    }
    EXPECT_EQ(LeaderMarkBitmap(mode, last + 1), 0);
  }
  // Pictures of different marks differ.
  EXPECT_NE(ui::LoadPicture(402).At(6, 10), ui::LoadPicture(403).At(6, 10));
}

}  // namespace
}  // namespace commands::annotation
