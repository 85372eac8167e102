/*
 * Checks what typed text and assigned keys do, from variable assignments up to command words,
 * against a fresh CommandHarness in each test. The harness's fake frame collects posted ids, popup
 * pages and prompt runs, so the tests look at what was requested and no command has to run. Those
 * lists grow over a whole test, which is why later expectations repeat the earlier entries. Tests
 * that need more from a view derive one from FakeView and make it the active view for their
 * duration.
 */
#include <gtest/gtest.h>

#include "command/input_variables.h"
#include "command/testing/command_harness.h"
#include "command/tests/test_commands.h"
#include "platform/expression.h"

namespace command::testing {
namespace {

TEST(Variables, AssignmentsAndCalculations) {
  CommandHarness h;
  struct Case {
    const char* text;
    int handled;  // 0 handled, 1 not
    double value;
  };
  // The rows share one application and run in order: "@A=" gives 5 only because the row before it
  // stored 5. Variable names are case sensitive here, so "@a=1" is refused.
  const Case cases[] = {
      {"@A=5", 0, 5},      {"@A=", 0, 5},    {"SET@B=2*3", 0, 6}, {"SETB=2", 1, 0},
      {"3*4+1=", 0, 13},   {"X=5", 1, 0},    {"=5", 1, 0},        {"@a=1", 1, 0},
      {"@C=1/0", 1, 0},    {"@Q=", 0, 0},    {"no equals", 1, 0}, {"@11=1", 0, 1},
      {"@2002=45", 1, 0},
  };
  // Set without the harness's application, so "@Q=" reads a known 0 whatever was stored before.
  platform::SetExpressionVariable("@Q", 0);
  for (const Case& c : cases) {
    // Starting from -1 shows that the value is written even on refusal: "SETB=2" returns 1 and
    // leaves 0, not -1.
    double value = -1;
    EXPECT_EQ(ExecuteAssignment(h.app(), c.text, &value), c.handled) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
  double b = 0;
  EXPECT_EQ(GetInputVariable(h.app(), "@B", &b), 0);
  EXPECT_DOUBLE_EQ(b, 6);
  EXPECT_EQ(h.app().settings.IdleSel, 1);  // "@11" is the application's IdleSel
  // A calculation changes no variable.
  double a = 0;
  GetInputVariable(h.app(), "@A", &a);
  EXPECT_DOUBLE_EQ(a, 5);
  // Without the leading @ the name is not a variable, although @A exists.
  EXPECT_EQ(GetInputVariable(h.app(), "A", &a), 1);
}

TEST(Variables, NumberedVariablesGoToTheViewAndItsDrawing) {
  struct VariableView : FakeView {
    using FakeView::FakeView;
    double v2002 = 0, v1001 = 0;
    // The setters take one number each and return 0 for it and 1 for the rest. 2002 has no
    // matching getter, which makes it a variable that can be written but not read.
    int SetVariable(int n, double v) override { return n == 2002 ? (v2002 = v, 0) : 1; }
    int SetDocumentVariable(int n, double v) override { return n == 1001 ? (v1001 = v, 0) : 1; }
    int GetDocumentVariable(int n, double* v) const override {
      return n == 1001 ? (*v = v1001, 0) : 1;
    }
  };
  CommandHarness h;
  VariableView view(&h.doc());
  h.app().SetActiveCommandView(&view);
  double value = 0;
  EXPECT_EQ(ExecuteAssignment(h.app(), "@2002=45", &value), 1);  // not readable: unknown
  EXPECT_EQ(SetInputVariable(h.app(), "@2002", 45), 0);
  EXPECT_DOUBLE_EQ(view.v2002, 45);
  // 1001 can be read as well as written, so the assignment is handled and the drawing's variable
  // gets the calculated 4.
  EXPECT_EQ(ExecuteAssignment(h.app(), "@1001=2+2", &value), 0);
  EXPECT_DOUBLE_EQ(view.v1001, 4);
  h.app().SetActiveCommandView(nullptr);
  // Numbered variables of this kind need an active view; without one the same number is unknown.
  EXPECT_EQ(SetInputVariable(h.app(), "@1001", 1), 1);
  // The local view is destroyed before the harness, so the application is pointed back at the
  // harness's own view first.
  h.app().SetActiveCommandView(&h.view());
}

TEST(Typed, WordsBecomeCommandIds) {
  CommandHarness h;
  struct Case {
    const char* word;
    int id;
  };
  // An id of 0 means the word is unknown. Case is ignored, but blanks are not trimmed: "LINE "
  // finds nothing. J and M numbers are separate series, since j10 and m0 share 32853 while M10
  // gives 32860.
  const Case cases[] = {{"line", 32785}, {"J224", 32785}, {"j10", 32853}, {"J0", 0},
                        {"J999", 0},     {"M10", 32860},  {"M4", 0},      {"Mx", 0},
                        {"m0", 32853},   {"", 0},         {"LINE ", 0}};
  for (const Case& c : cases) EXPECT_EQ(h.app().ResolveTypedWord(c.word), c.id) << c.word;
  h.app().command_alias1[0] = "shin";  // row 1 is NEW
  EXPECT_EQ(h.app().ResolveTypedWord("SHIN"), 57600);

  // Posted in order; nothing is run before the handler returns.
  EXPECT_TRUE(h.app().ExecuteTypedCommand("LINE_ZOOMW"));
  // The underscore separates words just as a blank does, so one text posts two ids.
  EXPECT_EQ(h.frame().posted_ids, (std::vector<int>{32785, 32775}));
  EXPECT_FALSE(h.app().ExecuteTypedCommand("nothing known"));
  EXPECT_TRUE(h.app().ExecuteTypedCommand("REGOPT MACRORUN mm"));
  // The unknown text in between posted nothing; the first two ids are still those of the earlier
  // call.
  EXPECT_EQ(h.frame().posted_ids, (std::vector<int>{32785, 32775, 33055, 33155, 32781}));
}

TEST(Typed, AttributeLettersConfirmLevelAndPages) {
  CommandHarness h;
  auto& current = h.doc().current_attributes();
  EXPECT_TRUE(h.app().ExecuteTypedCommand("L12"));
  EXPECT_EQ(current.layer, 12);
  // Layers run from 1 to 255. Both refused numbers leave the current layer at 12, while group 0
  // below is accepted.
  EXPECT_FALSE(h.app().ExecuteTypedCommand("L0"));
  EXPECT_FALSE(h.app().ExecuteTypedCommand("L256"));
  EXPECT_EQ(current.layer, 12);
  EXPECT_TRUE(h.app().ExecuteTypedCommand("G0"));
  EXPECT_EQ(current.group, 0);
  EXPECT_FALSE(h.app().ExecuteTypedCommand("Z*3"));
  // L*12: the first layer from 12 that no primitive uses.
  current.layer = 12;
  // A new line takes the current attributes, so setting the layer before each call puts one line
  // on 12 and one on 13, and the search from 12 ends at 14.
  h.doc().AddLine(0, 0, 1, 1, 0, 0);
  current.layer = 13;
  h.doc().AddLine(0, 0, 1, 1, 0, 0);
  EXPECT_TRUE(h.app().ExecuteTypedCommand("L*12"));
  EXPECT_EQ(current.layer, 14);
  EXPECT_TRUE(h.app().ExecuteTypedCommand("C5"));
  EXPECT_EQ(current.color, 5);

  // The C++ escape stands for one backslash: the typed text is \2.
  EXPECT_TRUE(h.app().ExecuteTypedCommand("\\2"));
  EXPECT_EQ(h.app().settings.SelectKakunin, 2);
  EXPECT_FALSE(h.app().ExecuteTypedCommand("\\4"));
  // GOTO1-16 are items of the table; the higher pages go to the popup.
  EXPECT_TRUE(h.app().ExecuteTypedCommand("goto3"));
  EXPECT_EQ(h.frame().posted_ids, std::vector<int>{32937});
  EXPECT_TRUE(h.app().ExecuteTypedCommand("goto20"));
  // The popup counts pages from 0, so page 20 arrives as 19.
  EXPECT_EQ(h.frame().popup_pages, std::vector<int>{19});
  EXPECT_FALSE(h.app().ExecuteTypedCommand("GOTO65"));
  EXPECT_FALSE(h.app().ExecuteTypedCommand("GOTO"));
}

// L* and its kin look for the first number no live figure uses: a figure
// deleted in an undo step, still in the drawing's records until they are
// compacted, uses none; nor do the records of a figure after its head.
TEST(Typed, FreeAttributeNumbersCountOnlyLiveFigures) {
  struct Case {
    const char* typed;
    int wanted;
  };
  const Case cases[] = {{"L*", 4}, {"C*", 4}, {"T*", 4}, {"W*", 4}, {"G*", 4}, {"L*3", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each letter gets a new drawing and new current attributes, so no row sees the number chosen
    // by the one before.
    CommandHarness h;
    auto& current = h.doc().current_attributes();
    // Figures on 1, 2 and 3 of every kind, the one on 3 an arc of two records,
    // and one on 4 that an undo step deleted.
    for (int n = 1; n <= 4; ++n) {
      current.layer = current.group = static_cast<std::uint16_t>(n);
      current.color = current.ltype = current.width = static_cast<std::uint8_t>(n);
      const int at = n == 3 ? h.doc().AddArc(5.5, 6.25, 2.5, 30, 210, 0, 0) : h.doc().AddLine(0, 0, 1.5, 2.5, 0, 0);
      if (n == 4) {
        // The deletion has an undo step of its own, so the figure on 4 is dead but its record
        // remains. All rows therefore want 4, including "L*3", which starts at the used number 3.
        h.doc().BeginUndoStep();
        h.doc().DeletePrimitive(at, 1);
      }
    }
    EXPECT_TRUE(h.app().ExecuteTypedCommand(c.typed));
    // The first letter selects the attribute to read back; G is what remains at the end of the
    // chain.
    const char kind = c.typed[0];
    const int got = kind == 'L' ? current.layer : kind == 'C' ? current.color : kind == 'T' ? current.ltype
                    : kind == 'W' ? current.width : current.group;
    EXPECT_EQ(got, c.wanted);
  }
}

TEST(Typed, NamedViews) {
  struct ViewsView : FakeView {
    using FakeView::FakeView;
    std::vector<int> recalled, stored;
    void RecallNamedView(int n) override { recalled.push_back(n); }
    void StoreNamedView(int n) override { stored.push_back(n); }
  };
  CommandHarness h;
  ViewsView view(&h.doc());
  h.app().SetActiveCommandView(&view);
  // Three words in one text run in order: S stores view 3, then a and A recall 3 and 5. Neither
  // the number 0 nor the letter B reaches the view.
  EXPECT_TRUE(h.app().ExecuteTypedCommand("S3 a3 A5"));
  EXPECT_FALSE(h.app().ExecuteTypedCommand("A0"));
  EXPECT_FALSE(h.app().ExecuteTypedCommand("B3"));
  EXPECT_EQ(view.stored, std::vector<int>{3});
  EXPECT_EQ(view.recalled, (std::vector<int>{3, 5}));
  h.app().SetActiveCommandView(&h.view());
}

TEST(Typed, ClearUndoAndDump) {
  CommandHarness h;
  // An undo step is opened first so that ClearUndo has something to remove.
  h.doc().BeginUndoStep();
  long dumped = -1;
  h.app().show_record_dump = [&](long first, long end) { dumped = end; };
  EXPECT_TRUE(h.app().ExecuteTypedCommand("ClearUndo"));
  EXPECT_EQ(h.undo_steps(), 0);
  h.doc().AddLine(0, 0, 1, 1, 0, 0);
  EXPECT_TRUE(h.app().ExecuteTypedCommand("dump"));
  // The end is exclusive: a drawing with one record gives 1.
  EXPECT_EQ(dumped, 1);
  // Menu 32965 dumps the whole drawing too.
  dumped = -1;
  EXPECT_TRUE(h.app().OnMenuCommand(32965));
  EXPECT_EQ(dumped, 1);
  // "list" moves the selection behind the rest and dumps from it.
  long from = -1;
  h.app().show_record_dump = [&](long first, long end) {
    from = first;
    dumped = end;
  };
  const int selected = h.doc().AddLine(5, 5, 6, 6, 0, 0);
  h.doc().AddLine(7, 7, 8, 8, 0, 0);
  // The flag on the record and the drawing's count of selected figures are set together by hand,
  // since no selection command runs here.
  h.doc().RecordAt(selected)->set_flag(geometry::kFlagSelected);
  h.doc().set_selected_count(1);
  EXPECT_TRUE(h.app().ExecuteTypedCommand("list"));
  EXPECT_EQ(dumped, h.doc().used_count());
  // The one selected record must now be the last. This is an ASSERT because the next check uses
  // the value as an index.
  ASSERT_EQ(from, h.doc().used_count() - 1);
  // 5 is a coordinate of the selected line, which was added before the line at 7 and so has really
  // been moved behind it.
  EXPECT_EQ(h.doc().records()[from].Get<double>(16), 5);
  // With a command running that may not be ended, the words are not used.
  h.Put<RecordingCommand>(28);
  ASSERT_TRUE(h.Start(32785));
  EXPECT_FALSE(h.app().ExecuteTypedCommand("dump"));
}

TEST(Keys, AssignedKeysPostIdsOrRunTexts) {
  CommandHarness h;
  KeyAssignTables& keys = h.app().key_assignments;
  // Empty tables keep any default assignment from answering the keys tested here.
  keys = KeyAssignTables{};
  keys.ids['A'][KeyAssignTables::kAlone] = 32785;
  // The key has both an id and a text. The expected list shows that the id is posted for it and
  // the text is not used.
  keys.texts['A'][KeyAssignTables::kAlone] = "ZOOMW";
  keys.ids['A'][KeyAssignTables::kShift] = 32786;
  keys.ids['A'][KeyAssignTables::kCtrl] = 32787;
  keys.texts['B'][KeyAssignTables::kCtrl] = "L5";

  EXPECT_TRUE(h.app().OnAssignedKey('A', false, false, 0));
  EXPECT_TRUE(h.app().OnAssignedKey('A', true, false, 0));
  EXPECT_TRUE(h.app().OnAssignedKey('A', false, true, 0));
  EXPECT_FALSE(h.app().OnAssignedKey('A', true, true, 0));  // Ctrl+Shift: none
  // The same key with a last argument of 1 finds no assignment, and neither does key 0.
  EXPECT_FALSE(h.app().OnAssignedKey('A', false, false, 1));
  EXPECT_FALSE(h.app().OnAssignedKey(0, false, false, 0));
  EXPECT_EQ(h.frame().posted_ids, (std::vector<int>{32785, 32786, 32787}));
  EXPECT_FALSE(h.app().run_without_dialog());

  EXPECT_EQ(h.app().RunAssignedKeyText('B', false, true, 0), 1);
  // A text assigned to Ctrl alone does not answer Ctrl+Shift. 0 means that no text was run, so the
  // frame sees a single "L5".
  EXPECT_EQ(h.app().RunAssignedKeyText('B', true, true, 0), 0);
  EXPECT_EQ(h.app().RunAssignedKeyText('C', false, false, 0), 0);
  EXPECT_EQ(h.frame().prompt_runs, std::vector<std::string>{"L5"});

  // The exit command never takes the no-dialog mark.
  keys.ids['Q'][KeyAssignTables::kAlone] = 57665;
  keys.flags['Q'][KeyAssignTables::kAlone] = 1;
  EXPECT_TRUE(h.app().OnAssignedKey('Q', false, false, 0));
  EXPECT_FALSE(h.app().run_without_dialog());
}

}  // namespace
}  // namespace command::testing
