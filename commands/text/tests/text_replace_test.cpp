/*
 * Tests text search and replace from the string matching up to the interactive command. The tests
 * build drawings in a command harness, run FindNextText, ReplaceAllTexts or ReplaceTextMatch on
 * them, and read the surviving texts back from the raw records. The history and dialog tests check
 * what reaches the profile, and the command tests run whole passes whose clicks, keys and replies
 * are queued beforehand. Drawing texts are CP932 bytes, while the settings and the dialog use
 * UTF-8, so the encoding of a literal matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/text/text_replace.h"
#include "commands/text/text_replace_command.h"
#include "commands/text/text_replace_dialog.h"
#include "document/dimensions.h"
#include "document/tests/dimension_fixture.h"
#include "geometry/record_buffer.h"
#include "platform/cp932.h"
#include "text/string_utils.h"
#include "text/text_string.h"

namespace commands::text {
namespace {

// Literals in this source are UTF-8, so Japanese text meant as a drawing or history string has to
// pass through here first.
std::string S(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// A harness with helpers for filling its document and reading it back. The harness member is
// public because tests reach through it for the application, profile and views.
class Drawing {
 public:
  int AddText(const std::string& cp932, bool selected = false) {
    ::text::TextStyle style{};
    h.app().GetDefaultTextStyle(&style);
    // The counter spaces the texts out in x: the first lands at 10, the second at 20, all at y 20.
    const int i = doc().AddTextInBoxWithStyle(cp932, 10 * ++texts_, 20, 0, 0, 0, 0, style);
    EXPECT_GE(i, 0);
    if (selected) doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    return i;
  }
  // A dimension with its generated package; the package's index.
  int AddDimension(const char* text, std::uint8_t dimflag = 0) {
    // Three steps: MakeDimension writes the dimension's records into a buffer, AddPrimitive stores
    // them, and ExpandDimension generates the package that holds the visible text. The result is
    // the package's index, not that of the owning dimension d.
    document::DimensionValues v = document::StraightDimensionValues();
    v.has_text = true;
    v.text = text;
    v.dimflag = dimflag;
    geometry::RecordBuffer run;
    const int n = document::MakeDimension(doc(), v, &run);
    const int d = doc().AddPrimitive(n, run.data());
    return doc().ExpandDimension(d);
  }
  // The raw strings of the live free texts and of the texts of live
  // packages, in record order.
  std::vector<std::string> LiveTexts() {
    // Walks the record array by hand, independently of FindNextText, so that a fault in the search
    // cannot hide itself in the check. The order of the result matters, since most callers compare
    // it directly.
    std::vector<std::string> out;
    const auto* run = h.doc().records();
    for (int i = 0; i < h.doc().used_count() && run[i].type() != geometry::EMARK;) {
      const auto& r = run[i];
      // Deleting a text or package leaves its record in the array with a positive delundo, so
      // liveness has to be read from the undo marks and not from presence.
      const bool live = r.creundo() >= 0 && r.delundo() <= 0;
      if (r.type() == geometry::OBJ_PACKAGE) {
        if (!live) {
          // A dead package is skipped with its contents, because its inner texts are judged only
          // by the package here. The minimum of 1 keeps the walk moving if a record count is 0.
          i += std::max<int>(1, r.nrec());
          continue;
        }
        // For a live package only the header record is stepped over, so the next rounds visit the
        // primitives inside it.
        ++i;
        continue;
      }
      if (r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT) {
        std::string s;
        // The second argument is the number of records left from i to the end of the used part,
        // which bounds the read of a text that spans several records.
        if (live && ::text::GetTextStringRaw(&r, h.doc().used_count() - i, &s) >= 0)
          out.push_back(s);
      }
      i += std::max<int>(1, r.nrec());
    }
    return out;
  }
  std::vector<int> FindAll(const TextSearch& search) {
    std::vector<int> found;
    // A default TextMatch means start at the top. Each hit is then fed back as the starting point
    // of the next call, until the result is negative.
    TextMatch match, next;
    while (FindNextText(h.doc(), match, search, &next) >= 0) {
      found.push_back(next.text_index);
      match = next;
    }
    return found;
  }
  document::COrvaneDoc& doc() { return h.doc(); }

  command::testing::CommandHarness h;

 private:
  int texts_ = 0;
};

TEST(FindAtCharacterBoundary, NeverStartsOnATrailByte) {
  // 0x83 0x41 is one character; "A" (0x41) inside it is no match.
  const std::string kana = "\x83\x41";
  // An empty search matches at 0. In kana + "A" the bytes are 83 41 41: the 41 at offset 1 is a
  // trail byte, so the match is the one at offset 2.
  struct Case {
    std::string text, search;
    std::size_t at;
  } cases[] = {
      {"xABy", "AB", 1},
      {"ab", "AB", std::string::npos},
      {kana, "A", std::string::npos},
      {kana + "A", "A", 2},
      {"abc", "", 0},
      {"a", "abc", std::string::npos},
  };
  for (const Case& c : cases)
    EXPECT_EQ(::text::FindAtCharacterBoundary(c.text, c.search), c.at) << c.text;
}

TEST(FindNextText, ComparesCaseSensitivelyWholeOrContained) {
  // The found numbers are positions in the list of added texts, not record indices. They are
  // translated through texts below, since a text can take more than one record.
  struct Case {
    const char* search;
    bool whole;
    std::vector<int> found;  // indices into the texts below
  } cases[] = {
      {"AB", false, {0, 2}},
      {"AB", true, {2}},
      {"", false, {0, 1, 2}},
      {"zz", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    Drawing d;
    const std::vector<int> texts = {d.AddText("xABy"), d.AddText("ab"), d.AddText("AB")};
    std::vector<int> expected;
    for (int k : c.found) expected.push_back(texts[k]);
    TextSearch search{c.search, c.whole};
    EXPECT_EQ(d.FindAll(search), expected);
    TextMatch none, first;
    if (!expected.empty()) {
      ASSERT_EQ(FindNextText(d.doc(), none, search, &first), expected[0]);
      // In a contained search the first hit is "xABy", where "AB" starts at byte 1. The whole
      // compare hits "AB" itself and the empty search matches at the start, so both give 0.
      EXPECT_EQ(first.position, c.search[0] && !c.whole ? 1 : 0);
      EXPECT_FALSE(first.in_package);
    }
  }
}

TEST(FindNextText, KeepsToSelectionVisibleLiveTextsAndTheLimit) {
  Drawing d;
  const int selected = d.AddText("AB", true);
  d.AddText("AB");  // not selected
  const int deleted = d.AddText("AB", true);
  d.doc().DeletePrimitive(deleted, 1);
  const int beyond = d.AddText("AB", true);
  // The third field restricts the search to selected texts, which is what drops the second "AB".
  TextSearch search{"AB", false, true};
  EXPECT_EQ(d.FindAll(search), (std::vector<int>{selected, beyond}));
  // The limit is exclusive: set to the index of the last text, it shuts that text out and leaves
  // only the first.
  search.limit = beyond;
  EXPECT_EQ(d.FindAll(search), (std::vector<int>{selected}));
}

TEST(FindNextText, EntersDimensionPackagesUnlessTheOwnerKeepsItsText) {
  Drawing d;
  const int package = d.AddDimension("AB");
  ASSERT_GE(package, 0);
  // The 0x04 flag marks a dimension that keeps its own text, so its package must not yield a match
  // although it also reads "AB".
  const int kept = d.AddDimension("AB", 0x04);
  ASSERT_GE(kept, 0);
  TextMatch none, match;
  const int found = FindNextText(d.doc(), none, TextSearch{"AB"}, &match);
  ASSERT_GT(found, package);
  EXPECT_TRUE(match.in_package);
  EXPECT_EQ(match.package_index, package);
  // The match lies strictly inside the package: after its header and before the header index plus
  // its record count.
  EXPECT_LT(found, package + d.doc().RecordAt(package)->nrec());
  // The same object is passed as start and as result, so FindNextText must finish with the old
  // match before overwriting it.
  EXPECT_EQ(FindNextText(d.doc(), match, TextSearch{"AB"}, &match), -1);
}

// The same package made a block's or a user's: stepped over whole.
TEST(FindNextText, NeverFindsTextsInsideBlocksOrUserPackages) {
  for (std::uint8_t kind : {0, 1}) {
    Drawing d;
    const int package = d.AddDimension("AB");
    ASSERT_GE(package, 0);
    // Only the kind byte in the package header is changed. The "AB" text inside stays as it was,
    // so an empty result can come only from the kind.
    d.doc().records()[package].bytes[16] = kind;
    EXPECT_TRUE(d.FindAll(TextSearch{"AB"}).empty()) << int(kind);
  }
}

// A package holding two texts: after its first text is found, the search
// passes over the second instead of taking it for a free text.
TEST(FindNextText, ResumesAfterAPackageWithTwoTexts) {
  Drawing d;
  const int package = d.AddDimension("AB");
  ASSERT_GE(package, 0);
  // The twin is assembled in a buffer: the package's n records, then the tn records of "AB2"
  // directly behind them.
  geometry::RecordBuffer copy;
  const int n = d.doc().RecordAt(package)->nrec();
  ASSERT_TRUE(copy.Append(d.doc().RecordAt(package), n));
  const int text = d.AddText("AB2");
  const int tn = d.doc().RecordAt(text)->nrec();
  ASSERT_TRUE(copy.Append(d.doc().RecordAt(text), tn));
  // The header's count has to cover both parts. Without this the appended text would lie outside
  // the package and count as a free text.
  copy[0].set_nrec(static_cast<std::uint16_t>(n + tn));
  // Both originals are deleted so that the twin and the later "AB3" are the only live matches.
  d.doc().DeletePrimitive(text, 1);
  d.doc().DeletePrimitive(package, 1);
  const int twin = d.doc().AddPrimitive(copy.count(), copy.data());
  ASSERT_GE(twin, 0);
  const int after = d.AddText("AB3");

  TextMatch none, first, second;
  ASSERT_GT(FindNextText(d.doc(), none, TextSearch{"AB"}, &first), twin);
  EXPECT_EQ(first.text, "AB");
  EXPECT_EQ(FindNextText(d.doc(), first, TextSearch{"AB"}, &second), after);
  EXPECT_FALSE(second.in_package);
  // Resuming from the package's second text (a stale match) passes over too.
  TextMatch inside;
  // The appended text starts n records after the twin's header. Only the index is set, so the
  // match does not say that it lies in a package, and the search has to work that out from the
  // records.
  inside.text_index = twin + n;
  EXPECT_EQ(FindNextText(d.doc(), inside, TextSearch{"AB"}, &second), after);
}

TEST(ReplaceAllTexts, ReplacesEachTextOnceAsOneUndoStep) {
  // The count is of texts, not occurrences: "AAA" with A to AA gives six letters but counts 1.
  // Replaced texts move behind untouched ones in record order, hence "ab" before "xCy" in the
  // first case.
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    TextSearch search;
    std::string replacement;
    int count;
    std::vector<std::string> after;
  } cases[] = {
      {"contained", {"xABy", "ab", "AB"}, {"AB"}, "C", 2, {"ab", "xCy", "C"}},
      {"whole", {"xABy", "ab", "AB"}, {"AB", true}, "C", 1, {"xABy", "ab", "C"}},
      {"the replacement is never replaced again", {"AAA"}, {"A"}, "AA", 1, {"AAAAAA"}},
      {"an empty search replaces every text whole", {"a", "b"}, {""}, "Z", 2, {"Z", "Z"}},
      {"not on a trail byte", {"\x83\x41"}, {"A"}, "B", 0, {"\x83\x41"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing d;
    for (const std::string& t : c.texts) d.AddText(t);
    EXPECT_EQ(ReplaceAllTexts(d.doc(), c.search, c.replacement), c.count);
    EXPECT_EQ(d.LiveTexts(), c.after);
    if (c.count > 0) {
      // A single undo has to bring back all the replaced texts at once. Both lists are sorted
      // because the record order after undo is not part of this check.
      d.doc().OnEditUndo();
      std::vector<std::string> restored = d.LiveTexts(), before = c.texts;
      std::sort(restored.begin(), restored.end());
      std::sort(before.begin(), before.end());
      EXPECT_EQ(restored, before);
    }
  }
}

TEST(ReplaceTextMatch, ReplacesADimensionTextThroughItsOwnerAndUndoes) {
  Drawing d;
  const int package = d.AddDimension("AB");
  ASSERT_GE(package, 0);
  const int owners_before = d.doc().used_count();
  TextMatch none, match;
  ASSERT_GE(FindNextText(d.doc(), none, TextSearch{"A"}, &match), 0);
  const int made = ReplaceTextMatch(d.doc(), match, TextSearch{"A"}, "X", true);
  // An index at or past the old used count shows that a new dimension was appended. The result is
  // the index of that dimension, not of its text or package.
  ASSERT_GE(made, owners_before);
  EXPECT_EQ(d.doc().RecordAt(made)->type(), geometry::OBJ_DIM);
  EXPECT_EQ(d.LiveTexts(), std::vector<std::string>{"XB"});
  EXPECT_GT(d.doc().RecordAt(package)->delundo(), 0);
  d.doc().OnEditUndo();
  EXPECT_EQ(d.LiveTexts(), std::vector<std::string>{"AB"});
  EXPECT_LE(d.doc().RecordAt(package)->delundo(), 0);
}

TEST(ReplaceTextMatch, EachReplacementIsItsOwnUndoStep) {
  Drawing d;
  d.AddText("A1");
  d.AddText("A2");
  TextMatch match, next;
  const TextSearch search{"A"};
  // The search goes on from a match whose text has just been replaced, so a match must stay usable
  // as a position after its text is deleted. The loop ends without a limit because "B1" and "B2"
  // no longer hold an "A".
  while (FindNextText(d.doc(), match, search, &next) >= 0) {
    match = next;
    EXPECT_GE(ReplaceTextMatch(d.doc(), match, search, "B", true), 0);
  }
  EXPECT_EQ(d.LiveTexts(), (std::vector<std::string>{"B1", "B2"}));
  d.doc().OnEditUndo();
  // Only the second replacement is taken back. The restored "A2" is expected behind "B1", although
  // it stood ahead of it before the undo.
  EXPECT_EQ(d.LiveTexts(), (std::vector<std::string>{"B1", "A2"}));
}

TEST(StringHistory, KeepsSixtyFourEntriesMostRecentFirst) {
  command::testing::CommandHarness h;
  for (int i = 0; i < 64; ++i)
    h.profile().WriteString("Text", "FindListString" + std::to_string(i), "s" + std::to_string(i));
  h.profile().WriteInt("Text", "FindListNumber", 64);
  StringHistory history("FindListNumber", "FindListString%d");
  history.Load();
  ASSERT_EQ(history.entries().size(), 64u);
  // The list is already full, so the push shifts s0 to slot 1 and s62 to slot 63, and s63 falls
  // off the end. The profile changes only with Save.
  history.Push("new");
  history.Save();
  EXPECT_EQ(h.profile().GetInt("Text", "FindListNumber", 0), 64);
  EXPECT_EQ(h.profile().GetString("Text", "FindListString0", ""), "new");
  EXPECT_EQ(h.profile().GetString("Text", "FindListString63", ""), "s62");  // s63 dropped
}

TEST(StringHistory, LoadsUpToTheFirstGapSkippingRepeatsAndPushMovesToTheTop) {
  command::testing::CommandHarness h;
  // Repeats are compared without regard to case, so "AB" is dropped as a repeat of "Ab". The empty
  // string at slot 4 ends the load, and "z" is not reached although the stored number is 6.
  const char* stored[] = {"Ab", "x", "AB", "y", "", "z"};
  for (int i = 0; i < 6; ++i)
    h.profile().WriteString("Text", "ReplaceListString" + std::to_string(i), stored[i]);
  h.profile().WriteInt("Text", "ReplaceListNumber", 6);
  StringHistory history("ReplaceListNumber", "ReplaceListString%d");
  history.Load();
  EXPECT_EQ(history.entries(), (std::vector<std::string>{"Ab", "x", "y"}));
  // "X" replaces the entry "x" and takes its new spelling to the top, while pushing an empty
  // string changes nothing.
  history.Push("X");
  history.Push("");
  EXPECT_EQ(history.entries(), (std::vector<std::string>{"X", "Ab", "y"}));
}

// The history's Japanese strings are settings texts in UTF-8: saved so
// (a user profile written from the settings turned CP932 bytes into
// question marks), read back as typed whether the settings hold them in
// UTF-8 (a loaded user profile or environment file) or as the CP932 bytes
// earlier builds stored.
TEST(StringHistory, JapaneseStringsAreSettingsTextsInUtf8) {
  command::testing::CommandHarness h;
  StringHistory history("FindListNumber", "FindListString%d");
  // In CP932 the second byte of ソ, 表 and 能 is 0x5C, the backslash, so these strings show up code
  // that handles them byte by byte.
  history.Push(S("表示ソ"));
  history.Push(S("ﾄﾞｱ①"));
  history.Save();
  EXPECT_EQ(h.profile().GetString("Text", "FindListString0", ""), "ﾄﾞｱ①");
  EXPECT_EQ(h.profile().GetString("Text", "FindListString1", ""), "表示ソ");
  // Slot 1 now holds raw CP932 bytes and slot 2 holds UTF-8, so Load has to decide the encoding
  // for each entry. In memory all three end up as CP932.
  h.profile().WriteString("Text", "FindListString1", S("旧表ｱ"));
  h.profile().WriteString("Text", "FindListString2", "仕上げ能");
  h.profile().WriteInt("Text", "FindListNumber", 3);
  StringHistory loaded("FindListNumber", "FindListString%d");
  loaded.Load();
  EXPECT_EQ(loaded.entries(), (std::vector<std::string>{S("ﾄﾞｱ①"), S("旧表ｱ"), S("仕上げ能")}));
}

TEST(TextReplaceDialog, OkStoresBothStringsAsTypedAndCancelNothing) {
  command::testing::CommandHarness h;
  CTextReplaceDlg dialog;
  dialog.Open();
  dialog.UserSetText(CTextReplaceDlg::kSearchText, "扉");
  dialog.UserSetText(CTextReplaceDlg::kReplaceText, "Door");
  dialog.PressButton(CTextReplaceDlg::kSwapLabel);
  EXPECT_EQ(dialog.Text(CTextReplaceDlg::kSearchText), "Door");
  dialog.PressButton(2);
  // The default of -1 tells a key that was not written from a stored count of 0.
  EXPECT_EQ(h.profile().GetInt("Text", "FindListNumber", -1), -1);

  dialog.Open();
  dialog.UserSetText(CTextReplaceDlg::kSearchText, "Door");
  dialog.UserSetText(CTextReplaceDlg::kReplaceText, "扉");
  dialog.UserSetChecked(CTextReplaceDlg::kTypes[2], true);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.Type, 2);
  // The dialog hands its strings on in UTF-8 as typed, unlike the entries of StringHistory, which
  // are CP932.
  EXPECT_EQ(dialog.ReplaceText, "扉");
  EXPECT_EQ(h.profile().GetString("Text", "FindListString0", ""), "Door");
  // The settings keep texts in UTF-8, which a user profile carries.
  EXPECT_EQ(h.profile().GetString("Text", "ReplaceListString0", ""), "扉");
  EXPECT_EQ(h.profile().GetInt("Text", "ReplaceListNumber", 0), 1);

  dialog.Open();  // the history comes back as the lists
  EXPECT_EQ(dialog.Control(CTextReplaceDlg::kReplaceText).items, std::vector<std::string>{"扉"});
}

// REPLACE through the harness: the dialog filled, OK, and the pass run.
class ReplaceBench : public Drawing {
 public:
  ReplaceBench() {
    RegisterTextReplaceCommand();
    h.app().CreateCommands();
  }
  // Starts REPLACE and answers its dialog with OK.
  void Run(const char* search, const char* replacement, int type, int target, bool whole = false) {
    // After a refused input the dialog is still open, so a second Run answers that one. The
    // command is started only when no such dialog is up.
    if (!dynamic_cast<CTextReplaceDlg*>(h.app().CurrentOptionDialog()))
      ASSERT_TRUE(h.Start(CTextReplace::kCommandId));
    auto* dialog = dynamic_cast<CTextReplaceDlg*>(h.app().CurrentOptionDialog());
    // An ASSERT in this helper leaves only Run, not the test that called it, so tests still check
    // the outcome themselves.
    ASSERT_NE(dialog, nullptr);
    dialog->UserSetText(CTextReplaceDlg::kSearchText, search);
    dialog->UserSetText(CTextReplaceDlg::kReplaceText, replacement);
    dialog->UserSetChecked(CTextReplaceDlg::kTypes[type], true);
    dialog->UserSetChecked(CTextReplaceDlg::kTargets[target], true);
    dialog->UserSetChecked(CTextReplaceDlg::kEntireCompare, whole);
    // This call carries out the pass, so clicks, keys and replies must be queued before Run is
    // called.
    h.DialogOk();
  }
  // Null when no command is running or the current one is of another type.
  CTextReplace* command() { return dynamic_cast<CTextReplace*>(h.app().current_command()); }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& m : h.user().messages) out.push_back(m.text);
    return out;
  }
};

TEST(TextReplaceCommand, AModeWithoutItsStringSaysSoAndShowsTheDialogAgain) {
  // A plain search needs only the search string, and the replacing modes need the replacement. An
  // empty search with replace all is missing here because it is allowed after a question.
  struct Case {
    const char *search, *replacement;
    int type;
    const char* message;
  } cases[] = {
      {"", "X", CTextReplace::kSearch, "検索文字列が入力されていません。"},
      {"A", "", CTextReplace::kSequential, "置換文字列が入力されていません。"},
      {"A", "", CTextReplace::kReplaceAll, "置換文字列が入力されていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ReplaceBench b;
    b.AddText("A");
    b.Run(c.search, c.replacement, c.type, CTextReplace::kDrawing);
    EXPECT_EQ(b.h.last_message(), c.message);
    EXPECT_NE(dynamic_cast<CTextReplaceDlg*>(b.h.app().CurrentOptionDialog()), nullptr);
    EXPECT_EQ(b.LiveTexts(), std::vector<std::string>{"A"});
  }
}

TEST(TextReplaceCommand, ReplaceAllWithAnEmptySearchAsksFirstThenReplacesEveryText) {
  ReplaceBench b;
  b.AddText("a");
  b.AddText("b");
  // The reply is used up by the first Run. The second finds nothing queued, and the harness's
  // default answer lets the replacement go ahead.
  b.h.user().QueueReply(platform::kIdCancel);
  b.Run("", "Z", CTextReplace::kReplaceAll, CTextReplace::kDrawing);
  EXPECT_EQ(b.LiveTexts(), (std::vector<std::string>{"a", "b"}));
  b.Run("", "Z", CTextReplace::kReplaceAll, CTextReplace::kDrawing);
  EXPECT_EQ(b.LiveTexts(), (std::vector<std::string>{"Z", "Z"}));
  EXPECT_EQ(b.h.last_message(), "2個の文字を置換しました.");
}

TEST(TextReplaceCommand, ReplaceAllInEveryDrawingVisitsEachOnce) {
  ReplaceBench b;
  b.AddText("AB");
  b.AddText("xABy");
  ::text::TextStyle style{};
  b.h.app().GetDefaultTextStyle(&style);
  ASSERT_GE(b.h.other_doc().AddTextInBoxWithStyle("AB", 0, 0, 0, 0, 0, 0, style), 0);
  // The current drawing is in this list too, so a pass that handled it separately as well would
  // show up in the undo counts below.
  b.h.frame().drawing_views = {&b.h.view(), &b.h.other_view()};
  const int steps = b.h.doc().undo_count(), other_steps = b.h.other_doc().undo_count();
  b.Run("AB", "C", CTextReplace::kReplaceAll, CTextReplace::kAllDrawings);
  EXPECT_EQ(b.LiveTexts(), (std::vector<std::string>{"C", "xCy"}));
  std::string other;
  // The replacement was appended last, so it is read from the final four records. This relies on
  // such a short text taking exactly four.
  ASSERT_GE(::text::GetTextStringRaw(b.h.other_doc().RecordAt(b.h.other_doc().used_count() - 4), 4,
                                     &other), 0);
  EXPECT_EQ(other, "C");
  EXPECT_EQ(b.h.doc().undo_count(), steps + 1);
  EXPECT_EQ(b.h.other_doc().undo_count(), other_steps + 1);
  // The message gives the total over both drawings: two texts here and one in the other.
  EXPECT_EQ(b.h.last_message(), "3個の文字を置換しました.");
}

// Sequential replace answered left (replace), right (pass over), left.
TEST(TextReplaceCommand, SequentialReplaceDoesWhatEachAnswerSays) {
  ReplaceBench b;
  b.AddText("A1");
  b.AddText("A2");
  b.AddText("A3");
  b.h.QueueClickAt(0, 0, 1);
  b.h.QueueClickAt(0, 0, 2);
  b.h.QueueClickAt(0, 0, 1);
  b.Run("A", "B", CTextReplace::kSequential, CTextReplace::kDrawing);
  // "A2" was passed over and keeps its record, while the two replacements follow it in the order
  // they were made.
  EXPECT_EQ(b.LiveTexts(), (std::vector<std::string>{"A2", "B1", "B3"}));
  EXPECT_EQ(b.h.last_message(), "最後まで検索しました.");
  // There are three matches to show, so at least three redraws. More are allowed.
  EXPECT_GE(b.h.view().immediate_redraws, 3);
  ASSERT_FALSE(b.h.view().world_windows.empty());
  EXPECT_EQ(b.h.view().world_windows.back()[4], 1.0);
}

// Escape stops a search on a match; the next pass goes on after it, and
// after the end message the pass after that starts again at the top.
TEST(TextReplaceCommand, SearchResumesAfterEscapeAndRestartsAfterTheEnd) {
  ReplaceBench b;
  const int first = b.AddText("A1");
  const int second = b.AddText("A2");
  b.h.QueueKey(command::kKeyEscape);
  b.Run("A", "", CTextReplace::kSearch, CTextReplace::kDrawing);
  ASSERT_NE(b.command(), nullptr);
  EXPECT_EQ(b.command()->match().text_index, first);
  b.h.QueueKey(command::kKeyEscape);
  b.Run("A", "", CTextReplace::kSearch, CTextReplace::kDrawing);
  EXPECT_EQ(b.command()->match().text_index, second);
  // No key is queued because this pass meets no further match: it runs to the end and resets the
  // match to -1, the state from which the next pass starts at the top.
  b.Run("A", "", CTextReplace::kSearch, CTextReplace::kDrawing);
  EXPECT_EQ(b.command()->match().text_index, -1);
  EXPECT_EQ(b.h.last_message(), "最後まで検索しました.");
  b.h.QueueKey(command::kKeyEscape);
  b.Run("A", "", CTextReplace::kSearch, CTextReplace::kDrawing);
  EXPECT_EQ(b.command()->match().text_index, first);
}

TEST(TextReplaceCommand, AZoomFactorAtOrBelowATenthIsReadAsATenth) {
  ReplaceBench b;
  // The factor is written before the command starts and read from the command right after, as the
  // raw 0.05 would otherwise be expected instead of the floor of 0.1.
  b.h.profile().WriteString("Text", "FindWindowFitFactor", "0.05");
  ASSERT_TRUE(b.h.Start(CTextReplace::kCommandId));
  ASSERT_NE(b.command(), nullptr);
  EXPECT_DOUBLE_EQ(b.command()->FindWindowFitFactor, 0.1);
}

}  // namespace
}  // namespace commands::text
