/*
 * Exercises the commands that count and add up selected texts, from the parsing and tallying
 * helpers up to whole runs with a dialog. A command test fills a document through TallyBench,
 * starts the command, sets options in its dialog or beforehand in the profile, and confirms. The
 * outcome is read from TEXT, which becomes the current command and holds the finished string; when
 * there is nothing to hand over, a beep and a returning dialog take its place. Document texts are
 * CP932 while literals, dialog strings and expectations are UTF-8, so the helpers convert on the
 * way in and out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/text/text_command.h"
#include "commands/text/text_count_command.h"
#include "commands/text/text_sum_command.h"
#include "commands/text/text_tally.h"
#include "document/dimensions.h"
#include "document/tests/dimension_fixture.h"
#include "geometry/record_buffer.h"
#include "platform/cp932.h"
#include "text/number_format.h"
#include "text/style_record.h"

namespace commands::text {
namespace {

namespace sf = ::text::style_field;

std::string S(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// Pins down a lenient parser: commas vanish wherever they stand ("2,5" is 25), d or D works as an
// exponent mark ("1d2" is 100), and trailing characters are ignored. Being counted depends on how
// the text begins, not on a usable value: "+-5" and "e5" count as 0, while "abc" and the empty
// string do not count.
TEST(ReadLeadingNumber, TakesTheNumberATextBeginsWith) {
  struct Case {
    const char* text;
    bool counted;
    double value;
  } cases[] = {
      {"1,200", true, 1200}, {"300", true, 300},   {"12.5m", true, 12.5}, {"abc", false, 0},
      {"-3e2", true, -300},  {"1d2", true, 100},   {"1D-1", true, 0.1},   {"+-5", true, 0},
      {"2,5", true, 25},     {"1e", true, 1},      {".5", true, 0.5},     {"", false, 0},
      {"e5", true, 0},       {"7 apples", true, 7},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a counted 0 as for "+-5" passes only if the function
    // really stores it.
    double value = -1;
    EXPECT_EQ(ReadLeadingNumber(c.text, &value), c.counted) << c.text;
    // For uncounted texts the table's 0 is only a filler, so the output value is left unchecked
    // there.
    if (c.counted) EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

// A new string goes to the front and a repeat raises its count in place, keeping the spelling met
// first. "A", "B", "A" gives A, then B before A, then A at 2. When only empty strings were added,
// the result is the bare count without a tab.
TEST(TallyList, CountsCaseBlindAndListsTheLastNewStringFirst) {
  struct Case {
    std::vector<std::string> added;
    std::string lines;
  } cases[] = {
      {{"A", "B", "A"}, "B\t1\r\nA\t2"},
      {{"abc", "ABC"}, "abc\t2"},
      {{"", "", ""}, "3"},
      {{"x1", "X1", "y"}, "y\t1\r\nx1\t2"},
  };
  for (const Case& c : cases) {
    TallyList list;
    for (const std::string& s : c.added) list.Add(s);
    EXPECT_EQ(list.CountLines(), c.lines);
  }
}

// A harness with TEXT, COUNT and SUM in it; one at a time.
class TallyBench {
 public:
  // Registration comes before CreateCommands so that the three commands exist when a test starts
  // them by id.
  TallyBench() {
    RegisterTextCommand();
    RegisterTextCountCommand();
    RegisterTextSumCommand();
    h.app().CreateCommands();
  }

  int AddText(const char* utf8, bool selected = true) {
    ::text::TextStyle style{};
    h.app().GetDefaultTextStyle(&style);
    // The counter is raised before use, so texts land at x = 10, 20, 30 and never share a base
    // point. The zeros after y give no box, no angle and origin 0.
    const int i = h.doc().AddTextInBoxWithStyle(S(utf8), 10 * ++texts_, 20, 0, 0, 0, 0, style);
    EXPECT_GE(i, 0);
    if (selected) h.doc().SetPrimitiveFlags(i, 1, 1);
    return i;
  }
  // The string handed to TEXT, or "(none)" when TEXT is not running.
  std::string Handed() {
    // The cast yields null both when no command is current and when a different one is, so
    // "(none)" covers either state.
    auto* entry = dynamic_cast<CText*>(h.app().current_command());
    return entry ? platform::Cp932ToUtf8(entry->text()) : "(none)";
  }

  command::testing::CommandHarness h;

 private:
  int texts_ = 0;
};

// With "1F" as the search string, "1F", "21F" and "1F-A" contain it, giving 3, and only the first
// equals it, giving 1. The unselected "1F" added to every case would make these 4 and 2 if it were
// counted.
TEST(TextCount, HandsTheTallyToTextAsTheOptionsSay) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    const char* search;
    int enumerate, whole;
    const char* handed;
  } cases[] = {
      {"enumerated, in reverse order of first meeting", {"A", "B", "A"}, "", 1, 0, "B\t1\r\nA\t2"},
      {"enumerated without regard to case", {"abc", "ABC"}, "", 1, 0, "abc\t2"},
      {"contained", {"1F", "21F", "1F-A", "2F"}, "1F", 0, 0, "1F\t3"},
      {"whole", {"1F", "21F", "1F-A", "2F"}, "1F", 0, 1, "1F\t1"},
      {"an empty search string counts every text", {"a", "b", "c", "d", "e"}, "", 0, 0, "5"},
      {"line breaks are removed", {"A\r\nB"}, "", 1, 0, "AB\t1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TallyBench b;
    for (const char* t : c.texts) b.AddText(t);
    b.AddText("1F", false);  // not selected: never counted
    ASSERT_TRUE(b.h.Start(CTextCount::kCommandId));
    auto* dialog = dynamic_cast<CTextCountDlg*>(b.h.app().CurrentOptionDialog());
    ASSERT_NE(dialog, nullptr);
    // The search string is entered before kEnumerate is set, because ticking that box disables the
    // search field.
    dialog->UserSetText(CTextCountDlg::kSearchText, c.search);
    dialog->UserSetChecked(CTextCountDlg::kEnumerate, c.enumerate);
    dialog->UserSetChecked(CTextCountDlg::kWholeMatch, c.whole);
    b.h.DialogOk();
    EXPECT_EQ(b.Handed(), c.handed);
    EXPECT_EQ(b.h.beeps(), 0);
  }
}

// The text of a selected dimension counts without "also in packages".
TEST(TextCount, TheTextsOfSelectedDimensionsAlwaysCount) {
  TallyBench b;
  b.AddText("1,000");
  document::DimensionValues v = document::StraightDimensionValues();
  v.has_text = true;
  v.text = "1,000";
  geometry::RecordBuffer run;
  // MakeDimension fills the run and returns the record count that AddPrimitive needs.
  // ExpandDimension then returns another index, and that one is selected below, not d.
  const int n = document::MakeDimension(b.h.doc(), v, &run);
  const int d = b.h.doc().AddPrimitive(n, run.data());
  const int p = b.h.doc().ExpandDimension(d);
  ASSERT_GE(p, 0);
  b.h.doc().SetPrimitiveFlags(p, 1, 1);
  ASSERT_TRUE(b.h.Start(CTextCount::kCommandId));
  auto* dialog = dynamic_cast<CTextCountDlg*>(b.h.app().CurrentOptionDialog());
  ASSERT_NE(dialog, nullptr);
  dialog->UserSetChecked(CTextCountDlg::kEnumerate, true);
  b.h.DialogOk();
  // The plain text and the dimension's text are the same string, so they share one line with count
  // 2; a dimension left out would give 1.
  EXPECT_EQ(b.Handed(), "1,000\t2");
}

// Block names instead of texts: two selected references of one block.
TEST(TextCount, BlockNamesAreCountedByReference) {
  TallyBench b;
  geometry::PrimitiveRecord line[1];
  b.h.doc().MakeLine(line, 0, 0, 10, 10, 0, 0);
  // Taken before the line is added, this is the index the line gets; it is used to select the line
  // and to define the block.
  const int start = b.h.doc().used_count();
  b.h.doc().AddPrimitive(1, line);
  b.h.doc().SetPrimitiveFlags(start, geometry::kFlagSelected, 1);
  ASSERT_EQ(b.h.doc().DefineBlock(start, "DOOR", 0, 0, 0, 0), 1);
  b.h.doc().SelectAll(0, 0, 1);
  for (double x : {0.0, 50.0, 100.0}) {
    const int ref = b.h.doc().AddBlockReference("DOOR", x, 0, 0, 1, 1, 0);
    ASSERT_GE(ref, 0);
    // References at 0 and 50 are selected and the one at 100 is not, so a count of 3 would mean
    // the selection was ignored.
    if (x < 100) b.h.doc().SetPrimitiveFlags(ref, geometry::kFlagSelected, 1);
  }
  b.AddText("DOOR");  // a text: not counted with block names
  ASSERT_TRUE(b.h.Start(CTextCount::kCommandId));
  auto* dialog = dynamic_cast<CTextCountDlg*>(b.h.app().CurrentOptionDialog());
  ASSERT_NE(dialog, nullptr);
  dialog->UserSetChecked(CTextCountDlg::kEnumerate, true);
  dialog->UserSetChecked(CTextCountDlg::kBlockNames, true);
  b.h.DialogOk();
  EXPECT_EQ(b.Handed(), "DOOR\t2");
}

TEST(TextCount, NothingCountedBeepsAndBringsTheDialogBack) {
  TallyBench b;
  b.AddText("abc");
  // The profile is written before Start because the dialog takes its initial search string from
  // there. "zz" does not occur in "abc", so the count is zero.
  b.h.profile().WriteString("Text", "CountText", "zz");
  ASSERT_TRUE(b.h.Start(CTextCount::kCommandId));
  auto* dialog = dynamic_cast<CTextCountDlg*>(b.h.app().CurrentOptionDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(CTextCountDlg::kSearchText), "zz");
  b.h.DialogOk();
  EXPECT_EQ(b.Handed(), "(none)");
  EXPECT_EQ(b.h.beeps(), 1);
  // The dialog is looked up again after OK instead of using the earlier pointer. The command is
  // still waiting at this point; the cancel below is what ends it.
  ASSERT_NE(dynamic_cast<CTextCountDlg*>(b.h.app().CurrentOptionDialog()), nullptr);
  b.h.DialogCancel();
  EXPECT_EQ(b.h.app().current_command(), nullptr);
  // The search string is never kept for the next run; the options are.
  EXPECT_EQ(b.h.profile().GetString("Text", "CountText", "?"), "");
  // The default of -1 tells a stored 0 from a key that was never written, just as "?" does for the
  // search string.
  EXPECT_EQ(b.h.profile().GetInt("Text", "CountEnumuration", -1), 0);
}

// A search string the settings hold as a settings text (UTF-8, as a loaded
// user profile leaves it) comes to the dialog as written.
TEST(TextCount, AJapaneseSearchStringInTheSettingsComesAsWritten) {
  TallyBench b;
  b.AddText("扉");
  // Written as UTF-8 without S(), unlike the text above, which AddText converts to CP932.
  b.h.profile().WriteString("Text", "CountText", "扉");
  ASSERT_TRUE(b.h.Start(CTextCount::kCommandId));
  auto* dialog = dynamic_cast<CTextCountDlg*>(b.h.app().CurrentOptionDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(CTextCountDlg::kSearchText), "扉");
  b.h.DialogCancel();
}

// After TEXT ends the counting command comes back with its dialog; without
// "KeepSel" the selection is cleared.
TEST(TextCount, ResumesWithItsDialogWhenTheTextIsPlaced) {
  TallyBench b;
  b.AddText("A");
  ASSERT_TRUE(b.h.Start(CTextCount::kCommandId));
  b.h.DialogOk({{CTextCountDlg::kSearchText, "A"}});
  // Must hold before going on: the cancel that follows is meant for TEXT's dialog and would
  // otherwise reach a different one.
  ASSERT_EQ(b.Handed(), "A\t1");
  // TEXT's own dialog; cancelling it ends TEXT.
  b.h.DialogCancel();
  ASSERT_NE(dynamic_cast<CTextCount*>(b.h.app().current_command()), nullptr);
  EXPECT_NE(dynamic_cast<CTextCountDlg*>(b.h.app().CurrentOptionDialog()), nullptr);
  EXPECT_EQ(b.h.doc().CountSelected(), 0);
}

// Runs the dialog alone, with no command or document. Enumerating makes the search controls
// pointless, and kBlockNames and kAlsoInPackages shut each other out.
TEST(TextCount, EnablingRulesOfTheDialog) {
  CTextCountDlg d;
  d.Create(nullptr);
  d.UserSetChecked(CTextCountDlg::kEnumerate, true);
  EXPECT_FALSE(d.Control(CTextCountDlg::kSearchText).enabled);
  EXPECT_FALSE(d.Control(CTextCountDlg::kWholeMatch).enabled);
  EXPECT_FALSE(d.Control(CTextCountDlg::kFromDrawing).enabled);
  d.UserSetChecked(CTextCountDlg::kBlockNames, true);
  EXPECT_FALSE(d.Control(CTextCountDlg::kAlsoInPackages).enabled);
  // Block names are unticked first, since kAlsoInPackages is disabled while they are ticked.
  d.UserSetChecked(CTextCountDlg::kBlockNames, false);
  d.UserSetChecked(CTextCountDlg::kAlsoInPackages, true);
  EXPECT_FALSE(d.Control(CTextCountDlg::kBlockNames).enabled);
  d.UserSetChecked(CTextCountDlg::kEnumerate, false);
  EXPECT_TRUE(d.Control(CTextCountDlg::kSearchText).enabled);
}

// Type 0 adds, 1 averages and 2 evaluates the text as an expression. The average divides by the
// texts that count as numbers: "12.5m" and "abc" give 12.5 / 1, whereas "-3e2", "1d2" and "+-5"
// give (-300 + 100 + 0) / 3, because "+-5" counts as 0.
TEST(TextSum, AddsAveragesAndCalculates) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    int type;
    double result;
    const char* failure;  // the text written instead of a number
  } cases[] = {
      {"commas dropped", {"1,200", "300"}, 0, 1500, nullptr},
      {"2,5 is 25", {"2,5"}, 0, 25, nullptr},
      {"average of the texts with a number", {"12.5m", "abc"}, 1, 12.5, nullptr},
      {"full-width digits", {"１２３"}, 0, 123, nullptr},
      {"exponents", {"-3e2", "1d2", "+-5"}, 1, -200.0 / 3, nullptr},
      {"no number: the sum 0", {"abc"}, 0, 0, nullptr},
      {"simple calculation", {"2*(3+4)"}, 2, 14, nullptr},
      {"division by zero", {"1/0"}, 2, 0, "ゼロで除算しようとしました"},
      {"a text no expression", {"abc"}, 2, 0, "予期しないエラーです"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TallyBench b;
    for (const char* t : c.texts) b.AddText(t);
    b.h.profile().WriteInt("Text", "SumType", c.type);
    ASSERT_TRUE(b.h.Start(CTextSum::kCommandId));
    auto* command = dynamic_cast<CTextSum*>(b.h.app().current_command());
    ASSERT_NE(command, nullptr);
    // The number format chosen in the dialog: four decimals.
    auto* dialog = dynamic_cast<CTextSumDlg*>(b.h.app().CurrentOptionDialog());
    ASSERT_NE(dialog, nullptr);
    // Set straight in the dialog's style bytes; the choice must reach both the handed string and
    // the current text setting checked at the end.
    dialog->Style.bytes[sf::kDecimalCount] = 4;
    b.h.DialogOk();
    if (c.failure) {
      // A failed calculation still starts TEXT, with the message as its string, so there is no
      // numeric result to compare.
      EXPECT_EQ(b.Handed(), c.failure);
      continue;
    }
    EXPECT_NEAR(command->result(), c.result, 1e-9);
    ::text::TextStyle style = b.h.app().current_text_setting.style;
    std::string expected;
    ::text::FormatNumberText(c.result, &expected, &style);
    // The expected string is built by the same formatter from the table's value and the style now
    // current, so this checks the format used and not only the number.
    EXPECT_EQ(b.Handed(), platform::Cp932ToUtf8(expected));
    // The next text is written with the sum's number format.
    EXPECT_EQ(b.h.app().current_text_setting.style.bytes[sf::kDecimalCount], 4);
  }
}

// A selection without texts: the sum is 0; a simple calculation has
// nothing to read, beeps and brings the dialog back.
TEST(TextSum, WithoutTextsSumsZeroButCalculatesNothing) {
  for (int type : {0, 2}) {
    SCOPED_TRACE(type);
    TallyBench b;
    // The selected line keeps the selection from being empty while offering no text to read.
    const int line = b.h.doc().AddLine(0, 0, 10, 10, 0, 0);
    b.h.doc().SetPrimitiveFlags(line, 1, 1);
    b.h.profile().WriteInt("Text", "SumType", type);
    ASSERT_TRUE(b.h.Start(CTextSum::kCommandId));
    b.h.DialogOk();
    if (type == 0) {
      // Checks only that TEXT received something; how the 0 is written depends on the number
      // format.
      EXPECT_NE(b.Handed(), "(none)");
      EXPECT_EQ(b.h.beeps(), 0);
    } else {
      EXPECT_EQ(b.Handed(), "(none)");
      EXPECT_EQ(b.h.beeps(), 1);
      EXPECT_NE(dynamic_cast<CTextSumDlg*>(b.h.app().CurrentOptionDialog()), nullptr);
    }
  }
}

}  // namespace
}  // namespace commands::text
