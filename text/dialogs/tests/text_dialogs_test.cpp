/*
 * Drives the text dialogs' models without widgets, from the numeric settings to the font sample,
 * and checks results, messages and what reaches the style table. A test opens a dialog, acts on it
 * through calls such as UserSetText, UserSelect and PressButton, where 1 is OK and 2 is cancel,
 * and reads its fields. TableHost plays the application's table and drawings, and ModalScript
 * answers nested modal dialogs. Message boxes take their answers from queued replies and are
 * recorded in services, so replies and script steps must be queued before the action that needs
 * them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/dialogs/font_sample.h"
#include "text/dialogs/num_text_dialog.h"
#include "text/dialogs/style_clash_dialogs.h"
#include "text/dialogs/style_import_dialog.h"
#include "text/dialogs/style_list_dialog.h"
#include "text/dialogs/style_register_dialog.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/font_list.h"
#include "text/style_description.h"
#include "text/text_services.h"
#include "ui/spin.h"

namespace text {
namespace {

namespace sf = style_field;

// Fields not set here stay zero. An empty name gives a style that is not registered anywhere.
TextStyle NamedStyle(const std::string& name, double height, double width = 0) {
  TextStyle style{};
  style.set_name(name);
  SetStyleDouble(&style, sf::kHeight, height);
  SetStyleDouble(&style, sf::kWidth, width);
  SetStyleFaceName(&style, kVectorFontFace);
  return style;
}

// An in-memory style table with the application's answers.
class TableHost : public StyleDialogHost {
 public:
  void GetDefaultTextStyle(TextStyle* style) const override { *style = NamedStyle("", 3); }
  // A slot with an empty name counts as deleted, so the call can fail for an index below
  // TextStyleCount; a dialog that walks the table has to skip such slots.
  int GetTextStyle(int index, TextStyle* style) const override {
    if (index < 0 || index >= static_cast<int>(table.size()) || table[index].name().empty())
      return -1;
    *style = table[index];
    return index;
  }
  int TextStyleCount() const override { return static_cast<int>(table.size()); }
  int FindTextStyle(std::string_view name) const override {
    // Without this an empty name would match the first deleted slot.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < table.size(); ++i)
      if (platform::EqualsCp932NoCase(table[i].name(), name)) return static_cast<int>(i);
    return -1;
  }
  // A name already in the table, in any case, gives the existing index and leaves the stored
  // values alone; replacing them takes UpdateTextStyle.
  int AddTextStyle(const TextStyle& style) override {
    if (style.name().empty() || style.name() == document::IndividualStyleName()) return -1;
    if (const int found = FindTextStyle(style.name()); found >= 0) return found;
    table.push_back(style);
    return static_cast<int>(table.size()) - 1;
  }
  int UpdateTextStyle(const TextStyle& style) override {
    const int found = FindTextStyle(style.name());
    if (found < 0) return -3;
    table[found] = style;
    return found;
  }
  // Only 0 means success. The new name is looked up first, so changing just the case of a style's
  // own name also gives 2.
  int RenameTextStyle(std::string_view old_name, std::string_view new_name) override {
    if (new_name.empty() || new_name == document::IndividualStyleName()) return -1;
    if (FindTextStyle(new_name) >= 0) return 2;
    const int found = FindTextStyle(old_name);
    if (found < 0) return 1;
    table[found].set_name(new_name);
    return 0;
  }
  // The slot is blanked rather than erased, so the indices of the later styles stay valid.
  int DeleteTextStyle(std::string_view name) override {
    const int found = FindTextStyle(name);
    if (found < 0) return 1;
    deleted.emplace_back(name);
    table[found] = TextStyle{};
    return 0;
  }
  // Keeps the folder it was given for the test to check. An empty `chosen` acts as a cancelled
  // file dialog.
  bool ChooseDrawingFile(const std::string& folder, std::string* path) override {
    chooser_folder = folder;
    if (chosen.empty()) return false;
    *path = chosen;
    return true;
  }
  // An unknown path fails and leaves *styles untouched.
  bool ReadDrawingStyles(const std::string& path, DrawingStyles* styles) override {
    auto found = drawings.find(path);
    if (found == drawings.end()) return false;
    *styles = found->second;
    return true;
  }
  bool ActivePaperScale(double* scale) const override {
    *scale = 0.01;
    return true;
  }
  void ShowMessage(int id) override { platform::ShowMessage(id); }
  // Passes through the recorded message boxes, so the next queued reply answers it and its text
  // shows up in MessageTexts.
  bool AskYesNo(int id) override {
    return platform::ShowMessage(id, platform::kMbYesNo) == platform::kIdYes;
  }

  std::vector<TextStyle> table;
  std::vector<std::string> deleted;
  std::map<std::string, DrawingStyles> drawings;
  std::string chosen;
  std::string chooser_folder;
};

// Nested modal dialogs answer from a script, in order; an unscripted one
// is cancelled.
class ModalScript {
 public:
  using Step = std::function<int(ui::DialogModel&)>;
  // The runner is global and captures this object, so the script has to stay alive while dialogs
  // run; the destructor takes the runner out again.
  ModalScript() {
    ui::SetModalRunner([this](ui::DialogModel& model) {
      shown.push_back(model.template_id());
      if (steps.empty()) return 2;
      // The step leaves the queue before it runs, so a step that opens a further dialog is
      // answered by the next step and not by itself.
      Step step = std::move(steps.front());
      steps.pop_front();
      return step(model);
    });
  }
  ~ModalScript() { ui::SetModalRunner(nullptr); }
  // Opens the dialog, types `name` into `edit` and presses OK.
  void Type(int edit, std::string name) {
    steps.push_back([edit, name](ui::DialogModel& model) {
      // The runner stands in for the whole modal run, so the step has to open the model itself and
      // return its result.
      model.Open();
      model.UserSetText(edit, name);
      model.PressButton(1);
      return model.result();
    });
  }
  std::deque<Step> steps;
  std::vector<int> shown;
};

class TextDialogsTest : public ::testing::Test {
 protected:
  // The members exist by the time this body runs, and a dialog held by a derived fixture is built
  // later still, so it finds the profile in place.
  TextDialogsTest() { platform::SetAppProfile(&profile); }
  ~TextDialogsTest() override { platform::SetAppProfile(nullptr); }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : services.messages) texts.push_back(m.text);
    return texts;
  }

  // store must come before profile and services before scoped, since the later one refers to the
  // earlier.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  TableHost host;
  ModalScript script;
};

// --- Numeric text settings (192) ------------------------------------------------

TEST_F(TextDialogsTest, NumTextUnitsOutsideTheListBecomeMillimetresAndOnlyTheNumericFieldsChange) {
  CNumTextDlg dialog;
  TextStyle style = NamedStyle("Keep", 7, 3);
  // 13 is not a unit of the dialog's list, so the first entry, "mm", is selected, and OK stores
  // that entry's value, 19.
  style.bytes[sf::kUnit] = 13;
  style.bytes[sf::kNumericFlags] = 0x08 | sf::kGroupDigits;
  style.bytes[sf::kDecimalCount] = 2;
  dialog.Style = style;
  dialog.Open();
  EXPECT_EQ(dialog.Selection(kNtUnit), 0);
  EXPECT_EQ(dialog.Control(kNtUnit).items.front(), "mm");
  EXPECT_EQ(dialog.Text(kNtDecimals), "2");
  EXPECT_TRUE(dialog.Checked(kNtGroupDigits));
  dialog.PressButton(1);
  ASSERT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.Style.bytes[sf::kUnit], 19);
  // Bit 3 is not one of the dialog's and is cleared; the rest passes through.
  EXPECT_EQ(dialog.Style.bytes[sf::kNumericFlags], sf::kGroupDigits);
  EXPECT_EQ(dialog.Style.name(), "Keep");
  EXPECT_EQ(StyleDouble(dialog.Style, sf::kHeight), 7);
  EXPECT_EQ(StyleDouble(dialog.Style, sf::kWidth), 3);

  // Cancel must leave Style as it was given, even the bit that OK would clear.
  CNumTextDlg cancelled;
  cancelled.Style = style;
  cancelled.Open();
  cancelled.PressButton(2);
  EXPECT_EQ(cancelled.Style.bytes[sf::kNumericFlags], 0x08 | sf::kGroupDigits);
}

TEST_F(TextDialogsTest, NumTextDecimalsOutsideASignedByteAreRefused) {
  // Text after the digits is ignored and text without digits reads as 0, so "4mm" gives 4 and
  // "abc" gives 0. Both edges of the range are tried from each side, and a number of twenty digits
  // must be refused, not wrapped into range.
  struct Case {
    const char* typed;
    bool accepted;
    int stored;  // as a signed byte
  } cases[] = {
      {"3", true, 3},     {"-128", true, -128}, {"127", true, 127}, {"abc", true, 0},
      {"4mm", true, 4},   {"300", false, 0},    {"128", false, 0},  {"-129", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    services.Clear();
    CNumTextDlg dialog;
    dialog.Style = NamedStyle("N", 1);
    // 1 is not among the accepted results, so finding it afterwards shows that a refusal stored
    // nothing.
    dialog.Style.bytes[sf::kDecimalCount] = 1;
    dialog.Open();
    dialog.UserSetText(kNtDecimals, c.typed);
    dialog.PressButton(1);
    if (c.accepted) {
      EXPECT_EQ(dialog.result(), 1);
      // The field is a raw byte: -128 is held as 0x80 and has to be read back as signed.
      EXPECT_EQ(static_cast<std::int8_t>(dialog.Style.bytes[sf::kDecimalCount]), c.stored);
      EXPECT_TRUE(services.messages.empty());
    } else {
      EXPECT_TRUE(dialog.is_open());
      EXPECT_EQ(dialog.Style.bytes[sf::kDecimalCount], 1);
      ASSERT_EQ(services.messages.size(), 1u);
      EXPECT_EQ(services.messages[0].text, ui::FormatMessage(ui::kMsgIntegerRange, "-128", "127"));
      EXPECT_EQ(dialog.focus_request(), kNtDecimals);
    }
  }
}

TEST_F(TextDialogsTest, NumTextStepIsWrittenOnOkAndUsedAtTheNextOpening) {
  CNumTextDlg dialog;
  dialog.Open();
  EXPECT_EQ(dialog.Spin(kNtDecimals).int_step, 1);
  dialog.Spin(kNtDecimals).int_step = 2;
  dialog.PressButton(1);
  EXPECT_EQ(profile.GetInt("Text", "DecimalNumInc", 0), 2);
  // A new dialog object, so the step of 2 can only come from the profile.
  CNumTextDlg again;
  again.Open();
  EXPECT_EQ(again.Spin(kNtDecimals).int_step, 2);
}

// --- Registration (191) and the load questions (30840, 30841) ---------------------

TEST_F(TextDialogsTest, TypedNamesAreTrimmedAndCutAtACharacterBoundary) {
  // Two bytes in CP932. After 30 letters it would end at byte 32 and is dropped whole; after 29 it
  // ends exactly at 31, and only the "b" is lost.
  const std::string kanji = platform::Utf8ToCp932("漢");
  EXPECT_EQ(StyleNameFromInput("  Title  "), "Title");
  EXPECT_EQ(StyleNameFromInput(std::string(30, 'a') + kanji), std::string(30, 'a'));
  EXPECT_EQ(StyleNameFromInput(std::string(29, 'a') + kanji + "b"), std::string(29, 'a') + kanji);
  EXPECT_EQ(StyleNameFromInput("   "), "");

  CStyleRegisterDlg dialog;
  dialog.Caption = "新規ユーザー名";
  dialog.Label = "新規ユーザー名称：";
  dialog.EnteredName = "preset";
  dialog.Open();
  EXPECT_EQ(dialog.caption(), "新規ユーザー名");
  EXPECT_EQ(dialog.Text(kSrLabel), "新規ユーザー名称：");
  EXPECT_EQ(dialog.Text(kSrName), "preset");
}

TEST_F(TextDialogsTest, LoadOptionsGiveBothAnswersOrNothingOnEscape) {
  script.steps.push_back([](ui::DialogModel& model) {
    model.Open();
    EXPECT_TRUE(model.Checked(kLoUnique));
    EXPECT_EQ(model.Text(kLoName), "A");
    model.UserSetChecked(kLoUnique, false);
    model.UserSetChecked(kLoSameName, true);
    model.UserSetChecked(kLoShowAgain, false);
    model.PressButton(1);
    return model.result();
  });
  // Both start with values other than the expected ones, so a call that wrote nothing back would
  // fail the checks.
  int type = 1;
  bool ask = true;
  EXPECT_TRUE(AskStyleLoadOptions("A", &type, &ask));
  EXPECT_EQ(type, 2);
  EXPECT_FALSE(ask);
  // Escape (no script) leaves both as they were.
  EXPECT_FALSE(AskStyleLoadOptions("A", &type, &ask));
  EXPECT_EQ(type, 2);
  // The cancelled run is listed too, because the runner notes the template before it looks for a
  // step.
  EXPECT_EQ(script.shown, (std::vector<int>{kStyleLoadOptionDialog, kStyleLoadOptionDialog}));
}

TEST_F(TextDialogsTest, RenameAsksBeforeTakingARegisteredName) {
  host.table = {NamedStyle("Taken", 1)};
  CStyleRenameDlg dialog(host);
  dialog.OldName = "A";
  dialog.Open();
  EXPECT_EQ(dialog.Text(kRnOldName), "A");
  EXPECT_EQ(dialog.Text(kRnNewName), "A");
  // Differs from "Taken" only in case, which still counts as the same name.
  dialog.UserSetText(kRnNewName, "TAKEN");
  // No leaves the dialog open with the typed name, so the second OK asks again. Yes then returns
  // the name as typed, not in the table's spelling.
  services.QueueReply(platform::kIdNo);
  dialog.PressButton(1);
  EXPECT_TRUE(dialog.is_open());
  services.QueueReply(platform::kIdYes);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.NewName, "TAKEN");
  EXPECT_EQ(MessageTexts().back(), "同名のスタイルがあります。\n上書きしますか？");

  // An empty name or the individual setting's is refused with a beep.
  CStyleRenameDlg empty(host);
  empty.Open();
  empty.UserSetText(kRnNewName, "個別設定");
  empty.PressButton(1);
  EXPECT_TRUE(empty.is_open());
  EXPECT_EQ(services.beeps.size(), 1u);
  // Escape gives no name.
  EXPECT_EQ(AskStyleRename(host, "A"), "");
}

// --- The style list (188) ----------------------------------------------------------

class StyleListTest : public TextDialogsTest {
 protected:
  // The table has to be in place first, because the list is read when the dialog opens.
  void Open(std::vector<TextStyle> table) {
    host.table = std::move(table);
    dialog.Open();
  }
  // Finds a row by its text, since rows follow the sort order and not the table; -1 when the name
  // is not listed.
  int Row(const std::string& name) const {
    const auto& items = dialog.Control(kSlList).items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == name) return static_cast<int>(i);
    return -1;
  }
  CStyleListDlg dialog{host};
};

TEST_F(StyleListTest, ListsRegisteredNamesSortedWithTheirIndices) {
  // The blank style stands for a deleted slot at index 1. It gets no row, so rows "a" and "b" lead
  // to indices 2 and 0.
  Open({NamedStyle("b", 1), TextStyle{}, NamedStyle("a", 2)});
  EXPECT_EQ(dialog.Control(kSlList).items, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(dialog.row_indices(), (std::vector<int>{2, 0}));
  dialog.UserSelect(kSlList, 0);
  EXPECT_EQ(dialog.StyleIndex, 2);
  EXPECT_EQ(StyleDouble(dialog.Style, sf::kHeight), 2);
  // The number in brackets is the table index, not the row, which is 0 here.
  EXPECT_NE(dialog.Text(kSlDescription).find("\r\n[2]"), std::string::npos);
  dialog.OnColumnClick();
  EXPECT_EQ(dialog.Control(kSlList).items, (std::vector<std::string>{"b", "a"}));
}

TEST_F(StyleListTest, DuplicateTakesTheFirstFreeNumber) {
  // "~1" and "~2" are taken, so the copy becomes "~3". The others have height 1, so 5 by 4 can
  // only come from "Title" itself.
  Open({NamedStyle("Title", 5, 4), NamedStyle("Title~1", 1), NamedStyle("Title~2", 1)});
  dialog.UserSelect(kSlList, Row("Title"));
  dialog.OnDuplicate();
  ASSERT_EQ(host.table.size(), 4u);
  EXPECT_EQ(host.table[3].name(), "Title~3");
  EXPECT_EQ(StyleDouble(host.table[3], sf::kHeight), 5);
  EXPECT_EQ(StyleDouble(host.table[3], sf::kWidth), 4);
  EXPECT_GE(Row("Title~3"), 0);
  EXPECT_EQ(dialog.StyleIndex, 3);

  // A long name is cut before "~%d", never stored longer than 31 bytes.
  const std::string long_name(31, 'L');
  host.table.push_back(NamedStyle(long_name, 1));
  // The style was put into the table behind the dialog's back, so the list has to be read again
  // before its row can be found.
  dialog.Open();
  dialog.UserSelect(kSlList, Row(long_name));
  dialog.OnDuplicate();
  EXPECT_EQ(host.table.back().name(), std::string(27, 'L') + "~1");
}

TEST_F(StyleListTest, RenameRefusesRegisteredNamesInAnyCase) {
  Open({NamedStyle("Plan", 1), NamedStyle("Section", 2)});
  dialog.UserSelect(kSlList, Row("Plan"));
  // The host answers 2 because "Section" is registered, and any answer but 0 becomes a beep. The
  // empty name below beeps without reaching the host.
  dialog.OnEndLabelEdit("SECTION");
  EXPECT_EQ(services.beeps.size(), 1u);
  EXPECT_EQ(host.table[0].name(), "Plan");
  dialog.OnEndLabelEdit("");
  EXPECT_EQ(services.beeps.size(), 2u);
  // Through the rename button the name is asked for, preset with the old.
  script.steps.push_back([](ui::DialogModel& model) {
    model.Open();
    EXPECT_EQ(model.Text(kSrName), "Plan");
    EXPECT_EQ(model.caption(), "スタイル名の変更");
    model.UserSetText(kSrName, "Elevation");
    model.PressButton(1);
    return model.result();
  });
  // begin_label_edit is not set, so the button falls back to the registration dialog, which the
  // step above answers.
  dialog.PressButton(kSlRename);
  EXPECT_EQ(host.table[0].name(), "Elevation");
  EXPECT_GE(Row("Elevation"), 0);
}

TEST_F(StyleListTest, DeleteAsksAndRefillsOnlyAfterADeletion) {
  Open({NamedStyle("A", 1), NamedStyle("B", 2), NamedStyle("C", 3)});
  dialog.SelectRows({Row("A")});
  services.QueueReply(platform::kIdNo);
  dialog.OnDeleteKey();
  EXPECT_TRUE(host.deleted.empty());
  EXPECT_NE(MessageTexts().back().find("文字スタイル[A]を削除しますか？"), std::string::npos);
  // Several rows bring up one question for all of them, so a single Yes deletes both styles, in
  // row order.
  dialog.SelectRows({Row("A"), Row("C")});
  services.QueueReply(platform::kIdYes);
  dialog.PressButton(kSlDelete);
  EXPECT_EQ(host.deleted, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(dialog.Control(kSlList).items, (std::vector<std::string>{"B"}));
  // Settings need exactly one row.
  dialog.SelectRows({0, 0});
  // With no row selected, settings neither closes the list nor does anything else.
  dialog.SelectRows({});
  dialog.PressButton(kSlSettings);
  EXPECT_TRUE(dialog.is_open());
}

TEST_F(StyleListTest, NewWithARegisteredNameEditsTheRegisteredStyle) {
  Open({NamedStyle("Title", 9)});
  // Height 2 against the registered 9 shows where the values come from: after the overwrite
  // question Style must hold 9.
  dialog.Style = NamedStyle("", 2);
  script.Type(kSrName, "Title");
  services.QueueReply(platform::kIdYes);
  dialog.PressButton(kSlNew);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.Result, kEditStyleResult);
  EXPECT_EQ(dialog.StyleIndex, 0);
  EXPECT_EQ(StyleDouble(dialog.Style, sf::kHeight), 9);

  // A new name registers the current values under it.
  CStyleListDlg second(host);
  second.Style = NamedStyle("", 2);
  second.Open();
  script.Type(kSrName, "Fresh");
  // "Fresh" is not listed, so no question comes up and no reply is queued.
  second.PressButton(kSlNew);
  EXPECT_EQ(second.Result, kEditStyleResult);
  ASSERT_EQ(host.table.size(), 2u);
  EXPECT_EQ(host.table[1].name(), "Fresh");
  EXPECT_EQ(StyleDouble(host.table[1], sf::kHeight), 2);
  EXPECT_EQ(second.StyleIndex, 1);
}

TEST_F(StyleListTest, SettingsCloseWithTheRowsStyle) {
  Open({NamedStyle("A", 1), NamedStyle("B", 2)});
  dialog.UserSelect(kSlList, Row("B"));
  dialog.PressButton(kSlSettings);
  EXPECT_EQ(dialog.result(), 1);
  // result() says that the dialog ended with OK, while Result separately asks the caller to go on
  // to editing Style.
  EXPECT_EQ(dialog.Result, kEditStyleResult);
  EXPECT_EQ(dialog.StyleIndex, 1);
  EXPECT_EQ(dialog.Style.name(), "B");
}

// --- Import (30799) ------------------------------------------------------------------

class StyleImportTest : public TextDialogsTest {
 protected:
  void SetUp() override {
    // Slot 0 is filled to show that it is not listed, and slot 2 is left empty to be skipped.
    // "Note" is also in the table with height 2 against 6 here, which gives the copy tests their
    // clash.
    DrawingStyles styles{};
    styles[0] = NamedStyle("current", 1);
    styles[1] = NamedStyle("Plan", 5);
    styles[3] = NamedStyle("Note", 6);
    host.drawings["/d/one.mpz"] = styles;
    host.table = {NamedStyle("Note", 2)};
    profile.WriteString("General", "FilePath", "/drawings");
  }
  CStyleImportDlg dialog{host};
};

TEST_F(StyleImportTest, ListsSlotsOneToThirtyOneAndKeepsThemWhenAReadFails) {
  dialog.Open();
  host.chosen = "/d/one.mpz";
  dialog.PressButton(kSiOpen);
  // No import folder has been stored yet, so the chooser starts in the general file folder set by
  // SetUp.
  EXPECT_EQ(host.chooser_folder, "/drawings");
  EXPECT_EQ(dialog.Control(kSiSource).items, (std::vector<std::string>{"Note", "Plan"}));
  EXPECT_EQ(dialog.Text(kSiFileName), "/d/one.mpz");
  // A failed read clears the file name but leaves the two styles of the earlier drawing in the
  // list.
  dialog.OpenFile("/d/missing.mpz");
  EXPECT_EQ(MessageTexts().back(), "ﾌｧｲﾙの読み込みに失敗しました");
  EXPECT_EQ(dialog.Text(kSiFileName), "");
  EXPECT_EQ(dialog.Control(kSiSource).items.size(), 2u);
  // Reading adds nothing to the table until a style is copied.
  EXPECT_EQ(host.table.size(), 1u);
}

TEST_F(StyleImportTest, CopyAddsReplacesOrRenames) {
  dialog.Open();
  dialog.OpenFile("/d/one.mpz");
  // Source rows are sorted by name, not by slot: "Note" from slot 3 is row 0 and "Plan" from slot
  // 1 is row 1.
  dialog.UserSelect(kSiSource, 1);  // Plan: new
  dialog.PressButton(kSiCopy);
  ASSERT_EQ(host.table.size(), 2u);
  EXPECT_EQ(dialog.Control(kSiRegistered).items[dialog.Selection(kSiRegistered)], "Plan");

  dialog.UserSelect(kSiSource, 0);  // Note: registered with other values
  // No keeps the registered style and asks for another name. "plan" matches the "Plan" copied just
  // before, so nothing is added.
  services.QueueReply(platform::kIdNo);
  script.Type(kSrName, "plan");  // exists in other case: refused
  dialog.PressButton(kSiCopy);
  EXPECT_EQ(MessageTexts().back(), "同じスタイル名があります.名前を変更できません.");
  EXPECT_EQ(host.table.size(), 2u);

  services.QueueReply(platform::kIdNo);
  script.Type(kSrName, "Note2");
  dialog.PressButton(kSiCopy);
  ASSERT_EQ(host.table.size(), 3u);
  EXPECT_EQ(host.table[2].name(), "Note2");
  EXPECT_EQ(StyleDouble(host.table[2], sf::kHeight), 6);

  // Yes replaces the values in place: index 0 goes from height 2 to 6 and keeps its position in
  // the table.
  services.QueueReply(platform::kIdYes);
  dialog.PressButton(kSiCopy);
  EXPECT_EQ(StyleDouble(host.table[0], sf::kHeight), 6);

  services.QueueReply(platform::kIdCancel);
  dialog.PressButton(kSiCopy);
  EXPECT_EQ(host.table.size(), 3u);

  dialog.PressButton(1);
  // OK stores the folder of the file that was read, without the file name.
  EXPECT_EQ(profile.GetString("Text", "StyleImportPath"), "/d");
}

// The registered list keeps its names sorted, and each row still shows
// its own style, when a copy adds a name that sorts before others.
TEST_F(StyleImportTest, RegisteredListStaysSortedWithEachRowsStyle) {
  // "Plan" is appended at index 2 but sorts between these two, so rows 0, 1, 2 must lead to
  // indices 0, 2, 1. Taking a row for an index would swap the descriptions of "Plan" and "Zeta".
  host.table = {NamedStyle("Note", 2), NamedStyle("Zeta", 3)};
  dialog.Open();
  dialog.OpenFile("/d/one.mpz");
  dialog.UserSelect(kSiSource, 1);  // Plan: new
  dialog.PressButton(kSiCopy);
  ASSERT_EQ(host.table.size(), 3u);
  EXPECT_EQ(dialog.Control(kSiRegistered).items, (std::vector<std::string>{"Note", "Plan", "Zeta"}));
  ASSERT_EQ(dialog.Selection(kSiRegistered), 1);
  for (const auto& [row, index] : {std::pair{0, 0}, {1, 2}, {2, 1}}) {
    SCOPED_TRACE(row);
    dialog.UserSelect(kSiRegistered, row);
    EXPECT_EQ(dialog.Text(kSiDescription),
              dialog.Text(kSiRegisteredLabel) + "\r\n" + DescribeTextStyle(&host.table[index], false));
  }
}

TEST_F(StyleListTest, ImportRefillsTheListAfterItsClose) {
  Open({NamedStyle("A", 1)});
  // Slot 1 is used because slot 0 is not offered for import.
  host.drawings["/x.mpz"][1] = NamedStyle("Imported", 4);
  script.steps.push_back([](ui::DialogModel& model) {
    model.Open();
    // The import button runs a CStyleImportDlg, so the cast holds. Calling OpenFile directly
    // passes by the file chooser, which has no file set here.
    auto& import = static_cast<CStyleImportDlg&>(model);
    import.OpenFile("/x.mpz");
    import.UserSelect(kSiSource, 0);
    import.CopySelected();
    // The list is refilled only when the import ends with OK, so the step has to press it.
    model.PressButton(1);
    return model.result();
  });
  dialog.PressButton(kSlImport);
  EXPECT_EQ(dialog.Control(kSlList).items, (std::vector<std::string>{"A", "Imported"}));
}

// --- Text size settings (189) ----------------------------------------------------------

class TextSizeTest : public TextDialogsTest {
 protected:
  // Declared before the dialog, so the two faces are in place when it is built and outlast it.
  ScopedFontList fonts{{{"Gothic", kTrueTypeFontType, 128, 1}, {"@Gothic", kTrueTypeFontType, 128, 1}}};
  CTextSizeDlg dialog{host};
};

TEST_F(TextSizeTest, OptionsDecideWhatIsShown) {
  struct Case {
    int options;
    bool list_enabled, numeric_visible, picks_visible, from_drawing_enabled;
  } cases[] = {
      {TSD_NUMERIC_TEXT, false, true, true, true},
      {TSD_STYLE_CHOICE, true, false, true, true},
      {TSD_HIDE_PICKS | TSD_NO_FROM_DRAWING, false, false, false, false},
      {TSD_NO_FROM_DRAWING, false, false, true, false},
  };
  // The same dialog is opened again for each case, so Open has to set each of these states both
  // ways; one that only switched controls off would fail a later case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    dialog.Options = c.options;
    dialog.Style = NamedStyle("", 3);
    dialog.Open();
    EXPECT_EQ(dialog.Enabled(kTsStyleList), c.list_enabled);
    EXPECT_EQ(dialog.Enabled(kTsRegister), c.list_enabled);
    EXPECT_EQ(dialog.Visible(kTsNumericText), c.numeric_visible);
    EXPECT_EQ(dialog.Visible(kPickHeight), c.picks_visible);
    EXPECT_EQ(dialog.Visible(kTsFromDrawing), c.picks_visible);
    EXPECT_EQ(dialog.Enabled(kTsFromDrawing), c.from_drawing_enabled);
  }
}

TEST_F(TextSizeTest, UnregisteredNameOpensIndividualAndComesBackUnnamed) {
  host.table = {NamedStyle("Title", 9)};
  // The table has no "Gone", so the dialog treats the values as an individual setting, which is
  // row 0 and leaves the fields open to editing.
  dialog.Style = NamedStyle("Gone", 3);
  dialog.Options = TSD_STYLE_CHOICE;
  dialog.Open();
  EXPECT_EQ(dialog.Selection(kTsStyleList), 0);
  EXPECT_EQ(dialog.Control(kTsStyleList).items[0], "個別設定");
  EXPECT_TRUE(dialog.Enabled(kTsHeight));
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.StyleIndex, -1);
  // The name is dropped, so the caller cannot take these values for a registered style.
  EXPECT_EQ(dialog.Style.name(), "");
}

TEST_F(TextSizeTest, ChoosingARegisteredStyleLocksTheValuesAndOkReturnsIt) {
  host.table = {NamedStyle("Title", 9, 4)};
  // The name differs in case and the height is not the registered one, yet the field must show 9
  // from the table and OK must return the name as registered.
  dialog.Style = NamedStyle("title", 3);
  dialog.StyleIndex = 0;
  dialog.Options = TSD_STYLE_CHOICE;
  dialog.Open();
  EXPECT_EQ(dialog.Text(kTsHeight), "9");
  EXPECT_FALSE(dialog.Enabled(kTsHeight));
  EXPECT_FALSE(dialog.Enabled(kTsZeroWidth));
  EXPECT_FALSE(dialog.Enabled(kTsFont));
  dialog.PressButton(1);
  EXPECT_EQ(dialog.StyleIndex, 0);
  EXPECT_EQ(dialog.Style.name(), "Title");
  EXPECT_EQ(StyleDouble(dialog.Style, sf::kHeight), 9);
  // "個別設定" unlocks them again.
  dialog.Open();
  dialog.UserSelect(kTsStyleList, 0);
  EXPECT_TRUE(dialog.Enabled(kTsHeight));
}

TEST_F(TextSizeTest, ChecksOnOkAndPicksWithout) {
  dialog.Style = NamedStyle("", 3);
  dialog.Open();
  dialog.UserSetText(kTsHeight, "0");
  dialog.PressButton(1);
  EXPECT_TRUE(dialog.is_open());
  EXPECT_EQ(MessageTexts().back(), "文字高さには０以下の数は入力できません");
  // A pick button closes the dialog without checking the values, so the height of 0 still in the
  // field brings up no second message.
  dialog.PressButton(kPickWidth);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.PickRequest, kPickWidth);
  EXPECT_EQ(services.messages.size(), 1u);
}

// A size or slant beyond the numbers is refused with the message asking for
// a number, the field gets the focus and the style keeps its values; text
// after a number still reads as the number.
TEST_F(TextSizeTest, ASizeOrSlantBeyondTheNumbersIsRefused) {
  struct Case {
    int field;
    const char* typed;
  };
  // These read as infinity or as not a number: 1e400 is already beyond the largest double, about
  // 1.8e308. A plain conversion would let them through to the style.
  const Case cases[] = {{kTsHeight, "inf"},  {kTsHeight, "1e999"}, {kTsWidth, "nan"},
                        {kTsWidth, "-1e999"}, {kTsSpacing, "inf"}, {kTsLineSpacing, "1e400"},
                        {kTsSlant, "nan"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialog.Style = NamedStyle("", 3);
    // One dialog serves all cases, so the style, the pick and the messages are reset each time,
    // and the cancel at the end closes it for the next opening.
    dialog.PickRequest = kPickNone;
    dialog.Open();
    services.messages.clear();
    dialog.UserSetText(c.field, c.typed);
    dialog.PressButton(1);
    EXPECT_TRUE(dialog.is_open());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"数字を入力してください。"});
    EXPECT_EQ(dialog.focus_request(), c.field);
    EXPECT_EQ(StyleDouble(dialog.Style, sf::kHeight), 3);
    dialog.PressButton(2);
  }
  dialog.Style = NamedStyle("", 3);
  dialog.Open();
  services.messages.clear();
  dialog.UserSetText(kTsHeight, "2.5mm");
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(StyleDouble(dialog.Style, sf::kHeight), 2.5);
}

TEST_F(TextSizeTest, ValueButtonsActOnTheirRows) {
  dialog.Style = NamedStyle("", 3, 2);
  dialog.Open();
  // The height of 3 takes over the width, 2, and the width is set to 0 only afterwards.
  dialog.PressButton(kTsCopyWidthToHeight);
  EXPECT_EQ(dialog.Text(kTsHeight), "2");
  dialog.PressButton(kTsZeroWidth);
  EXPECT_EQ(dialog.Text(kTsWidth), "0");
  dialog.UserSetText(kTsSpacing, "1.5");
  dialog.PressButton(kTsSpacingSign);
  EXPECT_EQ(dialog.Text(kTsSpacing), "-1.5");
}

TEST_F(TextSizeTest, FontChoiceSwitchesSlantAndDecorationsAndVerticalTakesTheAtFace) {
  dialog.Style = NamedStyle("", 3);
  dialog.Open();
  // The style starts with the vector font, which can be slanted but not made bold; choosing a
  // TrueType face turns both around.
  EXPECT_TRUE(dialog.Enabled(kTsSlant));
  EXPECT_FALSE(dialog.Enabled(kTsBold));
  const auto& faces = dialog.Control(kTsFont).items;
  // "@Gothic" is left out while the text runs horizontally; the vertical check below puts it in
  // the place of "Gothic".
  EXPECT_EQ(faces, (std::vector<std::string>{"VEL-MOR", "Gothic"}));
  dialog.UserSelect(kTsFont, 1);
  EXPECT_FALSE(dialog.Enabled(kTsSlant));
  EXPECT_TRUE(dialog.Enabled(kTsBold));
  EXPECT_EQ(StyleFaceName(dialog.SampleStyle()), "Gothic");
  dialog.UserSetChecked(kTsVertical, true);
  EXPECT_EQ(dialog.Text(kTsFont), "@Gothic");
  // A typed face the list does not hold goes back when the field is left.
  dialog.UserSetText(kTsFont, "gothic");
  dialog.UserLeaveControl(kTsFont);
  EXPECT_EQ(dialog.Text(kTsFont), "@Gothic");
}

TEST_F(TextSizeTest, RegisterAndNumericTextRunTheirDialogs) {
  host.table = {NamedStyle("Title", 9)};
  dialog.Options = TSD_STYLE_CHOICE | TSD_NUMERIC_TEXT;
  dialog.Style = NamedStyle("", 3);
  dialog.Open();
  script.Type(kSrName, "Label");
  dialog.PressButton(kTsRegister);
  ASSERT_EQ(host.table.size(), 2u);
  EXPECT_EQ(host.table[1].name(), "Label");
  EXPECT_EQ(dialog.Control(kTsStyleList).items[dialog.Selection(kTsStyleList)], "Label");
  // The other case of a registered name asks whether to overwrite.
  script.Type(kSrName, "TITLE");
  services.QueueReply(platform::kIdYes);
  dialog.PressButton(kTsRegister);
  EXPECT_EQ(MessageTexts().back(), "同名のスタイルがあります。\n上書きしますか？");
  EXPECT_EQ(StyleDouble(host.table[0], sf::kHeight), 3);

  script.steps.push_back([](ui::DialogModel& model) {
    model.Open();
    model.UserSetText(kNtDecimals, "4");
    model.PressButton(1);
    return model.result();
  });
  dialog.PressButton(kTsNumericText);
  // The numeric dialog's OK reaches Style at once, before the size dialog itself is closed.
  EXPECT_EQ(dialog.Style.bytes[sf::kDecimalCount], 4);
  EXPECT_EQ(script.shown, (std::vector<int>{kStyleRegisterDialog, kStyleRegisterDialog, kNumTextDialog}));
  // An empty name or the individual setting's is refused with a beep.
  for (const char* name : {"  ", "個別設定"}) {
    // The blanks trim to nothing, and the second is the name of the individual setting; neither
    // may be registered, so the table keeps its two styles.
    script.Type(kSrName, name);
    dialog.PressButton(kTsRegister);
  }
  EXPECT_EQ(services.beeps.size(), 2u);
  EXPECT_EQ(host.table.size(), 2u);
}

TEST_F(TextSizeTest, StepsOfEachUnitSurviveAReopening) {
  dialog.Style = NamedStyle("", 2.5);
  dialog.Open();
  dialog.Spin(kTsHeight).real_step = 0.5;
  dialog.UserSetChecked(kTsPointUnit, true);
  // 2.5 mm at 72 points to 25.4 mm is 2.5 * 72 / 25.4 = 7.086614173.
  EXPECT_EQ(dialog.Text(kTsHeight), "7.086614173");
  // Each unit has its own step, so the 0.5 set for millimetres does not carry over to points.
  EXPECT_EQ(dialog.Spin(kTsHeight).real_step, 1);
  dialog.Spin(kTsHeight).real_step = 2;
  dialog.PressButton(1);
  // The profile holds whole numbers, so steps are stored in thousandths: 2 becomes 2000 and 0.5
  // becomes 500.
  EXPECT_EQ(profile.GetInt("Text", "HeightPTInc", 0), 2000);
  EXPECT_EQ(profile.GetInt("Text", "HeightMMInc", 0), 500);
  dialog.Open();
  EXPECT_EQ(dialog.Spin(kTsHeight).real_step, 2);
}

TEST_F(TextSizeTest, HeadlessShowingWithoutARunnerNeverWaits) {
  // With no runner there is nobody to press a button, so DoModal has to return the cancel result
  // by itself.
  ui::SetModalRunner(nullptr);
  EXPECT_EQ(dialog.DoModal(), 2);
}

// --- Font sample ------------------------------------------------------------------------

TEST(FontSampleTest, SizesScaleToTwentyFourPixels) {
  TextStyle style = NamedStyle("", 10, 5);
  SetStyleFaceName(&style, "Gothic");
  SetStyleDouble(&style, sf::kSpacing, 1);
  style.bytes[sf::kBold] = 1;
  // The height of 10 is drawn at 24 pixels, a factor of 2.4: width 5 becomes 12, and spacing 1
  // becomes 2.4, kept as 2. The empty text is replaced by the built-in sample.
  SampleFont font = SampleFontFor(style, "");
  EXPECT_TRUE(font.draw);
  EXPECT_EQ(font.pixel_height, 24);
  EXPECT_EQ(font.pixel_width, 12);
  EXPECT_EQ(font.extra_spacing, 2);
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.text, "XxYyZz123");
  EXPECT_EQ(SampleFontFor(style, "abc").text, "abc");

  // The vector font shows its own fixed sample, whatever text is passed.
  SampleFont vector = SampleFontFor(NamedStyle("", 10, 5), "abc");
  EXPECT_TRUE(vector.vector_font);
  EXPECT_EQ(vector.text, "VEL-MOR");
  TextStyle empty{};
  EXPECT_FALSE(SampleFontFor(empty, "").draw);
  // A zero height does not divide.
  SetStyleFaceName(&empty, "Gothic");
  EXPECT_EQ(SampleFontFor(empty, "").pixel_width, 0);
}

}  // namespace
}  // namespace text
