// The pick lists for a layer, a colour, a line type and a width (230-233),
// the attribute-set list (234) and the text size dialog (236).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "command/optcmd/attribute_pick_dialogs.h"
#include "command/optcmd/optcmd_dialogs.h"
#include "command/optcmd/testing/event_args.h"
#include "command/optcmd/testing/optcmd_harness.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "document/text_style.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace command::optcmd {
namespace {

using testing::Args;

// What the user does in the dialog, once it is open.
class ScriptedDialogs : public ::testing::Test {
 protected:
  // A failed ASSERT here ends SetUp, and gtest then skips the test body, so the tests can rely on
  // a running command and an installed runner.
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
    ASSERT_TRUE(run.Run(0));
    // Stands in for the modal loop: it opens the dialog, lets `user` act on it and hands back the
    // dialog's result. A script that leaves the dialog without a result counts as button 2, the
    // same as cancelling, so a request cannot hang.
    ui::SetModalRunner([this](ui::DialogModel& dialog) {
      shown = dynamic_cast<AttributePickDialog*>(&dialog);
      dialog.Open();
      if (user) user(dialog);
      return dialog.result() != 0 ? dialog.result() : 2;
    });
  }
  // The runner holds `this`, so it must be taken out before the fixture is destroyed.
  void TearDown() override { ui::SetModalRunner({}); }
  // Passes the inputs as I4 arguments and adds one more for the answer, so the answer's index
  // equals the number of inputs: {10, 20} puts it at index 2. It starts at -99 so that an
  // untouched argument differs from the -1 of a cancelled list.
  std::int32_t Pick(std::int32_t dispid, std::vector<std::int32_t> inputs) {
    Args a;
    for (std::int32_t v : inputs) a.I4(v);
    a.I4(-99);
    EXPECT_EQ(a.Fire(run, dispid), ORV_OPTCMD_DONE);
    return a.i4(static_cast<int>(inputs.size()));
  }
  testing::OptionCommandHarness run;
  std::function<void(ui::DialogModel&)> user;
  // Written only by the runner; it stays null as long as no pick list has been opened.
  AttributePickDialog* shown = nullptr;
};

// Rows count from 0 and numbers from 1, so current layer 100 is preselected at row 99, and a
// stored width of 25 reads as 0.25. A third colour input of 1 adds a "none" row on top and
// "Custom" at the end: 252 rows become 254, and the preselected colour moves from row 0 to row 1.
TEST_F(ScriptedDialogs, ListsAreLabelledFromTheDrawingsTables) {
  document::COrvaneDoc& doc = run.h().doc();
  // The table holds the name in CP932 while the list labels are compared as UTF-8, so this also
  // checks the conversion.
  doc.layer_table()[1].set_name("\x95\xC7");  // 壁
  doc.width_table()[1].Set<std::int16_t>(2, 25);
  doc.current_attributes().layer = 100;
  struct Case {
    std::int32_t dispid;
    std::vector<std::int32_t> inputs;
    int index;
    std::string label;
    int count, preselected;
  } cases[] = {
      {ORV_OPTCMD_EVENT_PICK_LAYER, {10, 20}, 0, "001:壁", 255, 99},
      {ORV_OPTCMD_EVENT_PICK_LAYER, {10, 20}, 99, "100:", 255, 99},
      {ORV_OPTCMD_EVENT_PICK_COLOUR, {10, 20, 0, 0}, 251, "252:", 252, 0},
      {ORV_OPTCMD_EVENT_PICK_COLOUR, {10, 20, 1, 0}, 0, "  なし  ", 254, 1},
      {ORV_OPTCMD_EVENT_PICK_COLOUR, {10, 20, 1, 0}, 253, "Custom", 254, 1},
      {ORV_OPTCMD_EVENT_PICK_LINE_TYPE, {10, 20}, 31, "032:", 32, 0},
      {ORV_OPTCMD_EVENT_PICK_WIDTH, {10, 20}, 0, "  1 :  0.25", 16, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> items;
    // Starts at a value that no case expects, so a script that never ran cannot pass for a right
    // preselection.
    int preselected = -2;
    user = [&](ui::DialogModel& d) {
      const int list = static_cast<AttributePickDialog&>(d).list_id();
      items = d.Control(list).items;
      preselected = d.Selection(list);
      d.PressButton(2);
    };
    EXPECT_EQ(Pick(c.dispid, c.inputs), -1) << "cancelled";
    // Must stop the test on a wrong count, because the next line indexes `items` without a check.
    ASSERT_EQ(static_cast<int>(items.size()), c.count) << c.label;
    EXPECT_EQ(items[static_cast<std::size_t>(c.index)], c.label);
    EXPECT_EQ(preselected, c.preselected) << c.label << ": the drawing's current value";
  }
}

// The answer is the entry's number and not its row: row 99 of the layers gives 100, and row 0 of
// the plain colours gives 1. With the "none" row on top the two coincide, so row 0 gives 0 and
// "Custom" in row 253 gives 253.
TEST_F(ScriptedDialogs, OneClickOrEnterChoosesAndEscapeAnswersMinusOne) {
  struct Case {
    const char* what;
    std::int32_t dispid;
    std::vector<std::int32_t> inputs;
    std::function<void(ui::DialogModel&, int list)> act;
    std::int32_t answer;
  } cases[] = {
      {"layer 100 clicked", ORV_OPTCMD_EVENT_PICK_LAYER, {0, 0}, [](ui::DialogModel& d, int l) { d.UserClickItem(l, 99); }, 100},
      {"first plain colour", ORV_OPTCMD_EVENT_PICK_COLOUR, {0, 0, 0, 0}, [](ui::DialogModel& d, int l) { d.UserClickItem(l, 0); }, 1},
      {"none", ORV_OPTCMD_EVENT_PICK_COLOUR, {0, 0, 1, 0}, [](ui::DialogModel& d, int l) { d.UserClickItem(l, 0); }, 0},
      {"custom", ORV_OPTCMD_EVENT_PICK_COLOUR, {0, 0, 1, 0}, [](ui::DialogModel& d, int l) { d.UserClickItem(l, 253); }, 253},
      {"Enter on the preselected width", ORV_OPTCMD_EVENT_PICK_WIDTH, {0, 0}, [](ui::DialogModel& d, int l) { d.UserEnter(l); }, 1},
      {"line type chosen by arrow and Enter", ORV_OPTCMD_EVENT_PICK_LINE_TYPE, {0, 0},
       [](ui::DialogModel& d, int l) { d.UserSelect(l, 4); EXPECT_TRUE(d.is_open()) << "a selection alone does not choose"; d.UserEnter(l); }, 5},
      {"Escape", ORV_OPTCMD_EVENT_PICK_LINE_TYPE, {0, 0}, [](ui::DialogModel& d, int) { d.PressButton(2); }, -1},
  };
  for (const Case& c : cases) {
    // Holds `c` by reference, which is fine because the script runs inside the Pick call of the
    // same loop pass.
    user = [&](ui::DialogModel& d) { c.act(d, static_cast<AttributePickDialog&>(d).list_id()); };
    EXPECT_EQ(Pick(c.dispid, c.inputs), c.answer) << c.what;
  }
}

TEST_F(ScriptedDialogs, ListsOpenWhereThePlugInAsks) {
  user = [](ui::DialogModel& d) {
    // Inside the lambda a failed ASSERT leaves only the script; the runner then reports button 2
    // and the test goes on as after a cancel.
    ASSERT_NE(d.window_rect, nullptr);
    EXPECT_EQ(d.window_rect->left, 300);
    EXPECT_EQ(d.window_rect->top, 200);
    EXPECT_GT(d.window_rect->width(), 0);
    EXPECT_EQ(d.caption(), "ﾚｲﾔ");
    d.PressButton(2);
  };
  Pick(ORV_OPTCMD_EVENT_PICK_LAYER, {300, 200});
}

TEST_F(ScriptedDialogs, WithoutTheDrawingNoListIsShown) {
  // Unbinding the drawing must make both events fail before they touch an argument, so the -99 and
  // "kept" passed in have to come back as they were.
  run.command().session().document_bound = false;
  Args a;
  a.I4(0).I4(0).I4(-99);
  EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_PICK_LAYER), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(a.i4(2), -99);
  EXPECT_EQ(shown, nullptr);
  Args set;
  for (int i = 0; i < 6; ++i) set.I4(7);
  set.R8(7).R8(7).I4(7).I4(7).Str("kept").I2(7);
  EXPECT_EQ(set.Fire(run, ORV_OPTCMD_EVENT_CHOOSE_ATTRIBUTE_SET), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(set.str(10), "kept");
}

// The two dialogs that the windowed program provides, scripted.
class FakeDialogs : public OptionCommandDialogs {
 public:
  // An empty `set` plays the user's cancel and leaves `*out` alone.
  bool ChooseAttributeSet(document::COrvaneDoc&, ChosenAttributeSet* out) override {
    if (!set) return false;
    *out = *set;
    return true;
  }
  // Copies the style before changing it, so `seen` holds what the event built from the plug-in's
  // arguments. The edits then touch one double and two bytes, which come back as arguments 1, 6
  // and 23.
  bool EditTextSize(document::TextStyle* style, std::int16_t* result) override {
    seen = *style;
    if (!ok) return false;
    geometry::le::Store<double>(style->bytes + 32, 250.0);
    style->bytes[72] = 200;  // zero-extended
    style->bytes[89] = 0xFE; // sign-extended
    *result = 13;
    return true;
  }
  std::optional<ChosenAttributeSet> set;
  bool ok = false;
  document::TextStyle seen{};
};

class DialogServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
    ASSERT_TRUE(run.Run(0));
  }
  // `dialogs` is a member of this fixture, so the registered pointer has to be cleared before the
  // object goes away.
  void TearDown() override { SetOptionCommandDialogs(nullptr); }
  // Order of the twelve arguments: I4 at 0 to 5, R8 at 6 and 7, I4 at 8 and 9, the name at 10 and
  // the I2 set number at 11. The sevens and "old" show whether an argument was overwritten.
  static void SetArgs(Args& a) {
    for (int i = 0; i < 6; ++i) a.I4(7);
    a.R8(7).R8(7).I4(7).I4(7).Str("old").I2(7);
  }
  // Order of the 29 arguments: I2 result at 0, R8 at 1 to 5, I2 at 6 to 26, the face at 27 and the
  // I4 OK flag at 28. The 21 short values start at 0x100, so storing them as bytes keeps only the
  // low part: 0x100 becomes 0 in byte 72 and 0x114 becomes 20 in byte 92.
  static void SizeArgs(Args& a, const std::string& face) {
    a.I2(-5).R8(1).R8(2).R8(3).R8(4).R8(5);
    for (int i = 0; i < 21; ++i) a.I2(static_cast<std::int16_t>(0x100 + i));
    a.Str(face).I4(-5);
  }
  testing::OptionCommandHarness run;
  FakeDialogs dialogs;
};

TEST_F(DialogServices, AnAttributeSetIsAnsweredAsChosenOrCancelled) {
  Args none;
  SetArgs(none);
  ASSERT_EQ(none.Fire(run, ORV_OPTCMD_EVENT_CHOOSE_ATTRIBUTE_SET), ORV_OPTCMD_DONE) << "no dialog: cancelled";
  // A cancelled choice overwrites the arguments with -1 and an empty name, whereas a cancelled
  // text size dialog only sets its flag to 0.
  for (int i : {0, 1, 2, 3, 4, 5, 8, 9}) EXPECT_EQ(none.i4(i), -1) << i;
  EXPECT_EQ(none.r8(6), -1.0);
  EXPECT_EQ(none.str(10), "");
  EXPECT_EQ(none.i2(11), -1);

  SetOptionCommandDialogs(&dialogs);
  ChosenAttributeSet set;
  set.number = 254, set.layer = 3, set.colour = -2, set.value44 = 44, set.value60 = 6.5, set.value68 = 68;
  set.name = "外壁";
  dialogs.set = set;
  Args chosen;
  SetArgs(chosen);
  ASSERT_EQ(chosen.Fire(run, ORV_OPTCMD_EVENT_CHOOSE_ATTRIBUTE_SET), ORV_OPTCMD_DONE);
  EXPECT_EQ(chosen.i4(0), 3);
  EXPECT_EQ(chosen.i4(1), -2) << "sign-extended";
  EXPECT_EQ(chosen.i4(4), 44);
  EXPECT_EQ(chosen.r8(7), 6.5);
  EXPECT_EQ(chosen.i4(8), 68);
  EXPECT_EQ(chosen.i4(9), 0) << "nothing past the record";
  EXPECT_EQ(chosen.str(10), "外壁");
  EXPECT_EQ(chosen.i2(11), 254);
}

TEST_F(DialogServices, TheTextSizeDialogStartsFromThePlugInsValuesAndGivesThemBackOnOk) {
  Args cancelled;
  SizeArgs(cancelled, "MS Mincho");
  ASSERT_EQ(cancelled.Fire(run, ORV_OPTCMD_EVENT_EDIT_TEXT_SIZE), ORV_OPTCMD_DONE);
  EXPECT_EQ(cancelled.i4(28), 0) << "no dialog: cancelled";
  EXPECT_EQ(cancelled.i2(0), -5) << "the rest keeps its values";
  EXPECT_EQ(cancelled.r8(1), 1);

  SetOptionCommandDialogs(&dialogs);
  dialogs.ok = true;
  // 17 single bytes and ten two-byte characters. The expected 33 bytes are 17 + 8 * 2, eight whole
  // characters; a cut at 34 would split the ninth.
  const std::string long_face = std::string(17, 'x') + "明朝体です明朝体です";  // 37 bytes in CP932
  Args edited;
  SizeArgs(edited, long_face);
  ASSERT_EQ(edited.Fire(run, ORV_OPTCMD_EVENT_EDIT_TEXT_SIZE), ORV_OPTCMD_DONE);
  EXPECT_EQ(geometry::le::Load<double>(dialogs.seen.bytes + 40), 2) << "the plug-in's width";
  EXPECT_EQ(dialogs.seen.bytes[72], 0x00) << "the low byte of 0x100";
  EXPECT_EQ(dialogs.seen.bytes[92], 20);
  const char* face = reinterpret_cast<const char*>(dialogs.seen.bytes + 93);
  EXPECT_EQ(std::strlen(face), 33u) << "cut to its field at a character boundary";
  EXPECT_EQ(edited.i4(28), 1);
  EXPECT_EQ(edited.i2(0), 13);
  EXPECT_EQ(edited.r8(1), 250);
  EXPECT_EQ(edited.i2(6), 200) << "byte 72 zero-extended";
  EXPECT_EQ(edited.i2(6 + 17), -2) << "byte 89 sign-extended";
}

// The byte 0xFF never occurs in valid UTF-8. The fake would accept and write 250 into argument 1,
// so finding 1 there shows that the refusal came before any result was stored.
TEST_F(DialogServices, AFaceThatIsNoTextIsRefusedBeforeAnythingChanges) {
  SetOptionCommandDialogs(&dialogs);
  dialogs.ok = true;
  Args bad;
  SizeArgs(bad, "\xFF");
  EXPECT_EQ(bad.Fire(run, ORV_OPTCMD_EVENT_EDIT_TEXT_SIZE), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(bad.i4(28), -5);
  EXPECT_EQ(bad.r8(1), 1);
}

}  // namespace
}  // namespace command::optcmd
