// The pick lists for a layer, a colour, a line type and a width (230-233),
// the attribute-set list (234) and the text size dialog (236).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "commands/optcmd/attribute_pick_dialogs.h"
#include "commands/layer/attribute_list.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "text/text_style.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "text/dialogs/text_size_dialog.h"
#include "ui/command_dialog.h"

namespace command::optcmd {
namespace {

using testing::Args;

// What the user does in the dialog, once it is open.
class ScriptedDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
    ASSERT_TRUE(run.Run(0));
    ui::SetModalRunner([this](ui::DialogModel& dialog) {
      // Stays null for a dialog of another kind, or when none is opened, which is how a test can
      // tell that no list came up.
      shown = dynamic_cast<AttributePickDialog*>(&dialog);
      dialog.Open();
      if (user) user(dialog);
      // A result of 0 means the script left the dialog unanswered. That counts as 2, the Cancel
      // button, so every run ends with an answer.
      return dialog.result() != 0 ? dialog.result() : 2;
    });
  }
  // The runner outlives the fixture and its lambda holds this, so it must be taken out before the
  // fixture is destroyed.
  void TearDown() override { ui::SetModalRunner({}); }
  // The answer slot follows the inputs, so its number equals their count: slot 2 for a layer, slot
  // 4 for a colour. It starts at -99, which none of the expected answers uses.
  std::int32_t Pick(std::int32_t dispid, std::vector<std::int32_t> inputs) {
    Args a;
    for (std::int32_t v : inputs) a.I4(v);
    a.I4(-99);
    EXPECT_EQ(a.Fire(run, dispid), ORV_OPTCMD_DONE);
    return a.i4(static_cast<int>(inputs.size()));
  }
  testing::OptionCommandHarness run;
  std::function<void(ui::DialogModel&)> user;
  AttributePickDialog* shown = nullptr;
};

TEST_F(ScriptedDialogs, ListsAreLabelledFromTheDrawingsTables) {
  document::COrvaneDoc& doc = run.h().doc();
  // Table entry 1 is shown in row 0. The name is stored as CP932 bytes, and the label comes back
  // as UTF-8.
  doc.layer_table()[1].set_name("\x95\xC7");  // 壁
  // The width sits at byte 2 of its entry in hundredths, so 25 is labelled 0.25.
  doc.width_table()[1].Set<std::int16_t>(2, 25);
  doc.current_attributes().layer = 100;
  // index is the row whose label is checked. A colour list has 252 rows; with the third input at 1
  // it gains a none row in front and a custom row at the end, 254 in all, so each colour and the
  // preselected row move down by one.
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
    int preselected = -2;
    user = [&](ui::DialogModel& d) {
      const int list = static_cast<AttributePickDialog&>(d).list_id();
      items = d.Control(list).items;
      preselected = d.Selection(list);
      d.PressButton(2);
    };
    EXPECT_EQ(Pick(c.dispid, c.inputs), -1) << "cancelled";
    ASSERT_EQ(static_cast<int>(items.size()), c.count) << c.label;
    EXPECT_EQ(items[static_cast<std::size_t>(c.index)], c.label);
    EXPECT_EQ(preselected, c.preselected) << c.label << ": the drawing's current value";
  }
}

TEST_F(ScriptedDialogs, OneClickOrEnterChoosesAndEscapeAnswersMinusOne) {
  // Answers are the numbers of the drawing's table entries, which start at 1, not rows. In a plain
  // list row 99 gives 100 and row 4 gives 5. In the extended colour list the none row shifts
  // everything, so the row is the answer itself: 0 for none, 253 for custom.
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
    user = [&](ui::DialogModel& d) { c.act(d, static_cast<AttributePickDialog&>(d).list_id()); };
    EXPECT_EQ(Pick(c.dispid, c.inputs), c.answer) << c.what;
  }
}

TEST(AttributePickDialog, ColourAndLineTypeListsKnowWhatToDrawBesideTheirLabels) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  // Colour n is entry n of the table, with its value at byte 4. Entries 1 and 252 are the first
  // and last rows of the plain list.
  doc.color_table()[1].Set<std::uint32_t>(4, 0x0000FF);
  doc.color_table()[252].Set<std::uint32_t>(4, 0x123456);
  doc.ltype_table()[3].bytes[0] = 2;
  AttributePickDialog plain(AttributePick::kColour, doc, 0, 0);
  AttributePickDialog extended(AttributePick::kColour, doc, 0, 0, true, 0xABCDEF);
  AttributePickDialog types(AttributePick::kLineType, doc, 0, 0);
  struct Case {
    const char* what;
    const AttributePickDialog& dialog;
    int position;
    bool has_swatch;
    std::uint32_t colour;
  } cases[] = {
      {"plain first", plain, 0, true, 0x0000FF},     {"plain last", plain, 251, true, 0x123456},
      {"plain past the end", plain, 252, false, 0},  {"none", extended, 0, false, 0},
      {"extended colour 1", extended, 1, true, 0x0000FF}, {"custom", extended, 253, true, 0xABCDEF},
      {"a line type list", types, 0, false, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t colour = 0;
    EXPECT_EQ(c.dialog.SwatchColour(c.position, &colour), c.has_swatch) << c.what;
    if (c.has_swatch) EXPECT_EQ(colour, c.colour) << c.what;
  }
  // Row 2 is line type 3, whose first byte was set to 2 above. Row 32 is past the end and a colour
  // list has no patterns, so both of those give -1.
  EXPECT_EQ(types.PatternKind(2), 2) << "line type 3";
  EXPECT_EQ(types.PatternKind(32), -1);
  EXPECT_EQ(plain.PatternKind(0), -1);
}

TEST_F(ScriptedDialogs, ListsOpenWhereThePlugInAsks) {
  user = [](ui::DialogModel& d) {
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
  // With the document unbound the event stops before any dialog, and the output slots keep what
  // the caller put there.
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

// The same start as above but without a runner: a test or a derived fixture installs one for the
// dialog it expects, and TearDown removes it.
class DialogServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
    ASSERT_TRUE(run.Run(0));
  }
  void TearDown() override { ui::SetModalRunner({}); }
  // Slots 0 to 5 are integers, 6 and 7 reals, 8 and 9 integers, 10 the name and 11 the set's
  // index. The filler values differ from both the chosen and the cancelled answers.
  static void SetArgs(Args& a) {
    for (int i = 0; i < 6; ++i) a.I4(7);
    a.R8(7).R8(7).I4(7).I4(7).Str("old").I2(7);
  }
  // Slot 0 is a short, 1 to 5 are reals, 6 to 26 the 21 shorts, 27 the face and 28 the answer, 0
  // or 1 once the dialog has closed.
  static void SizeArgs(Args& a, const std::string& face) {
    a.I2(-5).R8(1).R8(2).R8(3).R8(4).R8(5);
    for (int i = 0; i < 21; ++i) a.I2(static_cast<std::int16_t>(0x100 + i));
    a.Str(face).I4(-5);
  }
  testing::OptionCommandHarness run;
};

TEST_F(DialogServices, AnAttributeSetIsAnsweredAsChosenOrCancelled) {
  // Set 254 is the last of 255. A different value in each field would show up two slots being
  // swapped.
  AttributeSet& stored = run.h().app().settings.AttribSets[254];
  stored.name = "外壁", stored.layer = 3, stored.color = 5, stored.group = 44, stored.further_int = 48;
  stored.further_real2 = 6.5, stored.further_index = 68;
  int row = -1;  // the row the user clicks; -1 cancels
  int rows_shown = 0;
  ui::SetModalRunner([&](ui::DialogModel& dialog) {
    auto* list = dynamic_cast<commands::layer::CAttribListDlg*>(&dialog);
    if (!list) return 2;
    dialog.Open();
    rows_shown = list->list.row_count;
    if (row < 0) {
      dialog.PressButton(2);
    } else {
      list->list.Click(row, commands::layer::kColNumber, false);
      dialog.PressButton(1);
    }
    return dialog.result() != 0 ? dialog.result() : 2;
  });
  Args none;
  SetArgs(none);
  ASSERT_EQ(none.Fire(run, ORV_OPTCMD_EVENT_CHOOSE_ATTRIBUTE_SET), ORV_OPTCMD_DONE);
  EXPECT_EQ(rows_shown, 255);
  // Cancel does write the outputs, -1 in the numbers and an empty name, unlike an unbound drawing,
  // which leaves them alone.
  for (int i : {0, 1, 2, 3, 4, 5, 8, 9}) EXPECT_EQ(none.i4(i), -1) << i;
  EXPECT_EQ(none.r8(6), -1.0);
  EXPECT_EQ(none.str(10), "");
  EXPECT_EQ(none.i2(11), -1);

  row = 254;
  Args chosen;
  SetArgs(chosen);
  ASSERT_EQ(chosen.Fire(run, ORV_OPTCMD_EVENT_CHOOSE_ATTRIBUTE_SET), ORV_OPTCMD_DONE);
  EXPECT_EQ(chosen.i4(0), 3);
  EXPECT_EQ(chosen.i4(1), 5);
  EXPECT_EQ(chosen.i4(4), 44);
  EXPECT_EQ(chosen.i4(5), 48);
  EXPECT_EQ(chosen.r8(7), 6.5);
  EXPECT_EQ(chosen.i4(8), 68);
  EXPECT_EQ(chosen.i4(9), 0) << "nothing past the record";
  EXPECT_EQ(chosen.str(10), "外壁");
  EXPECT_EQ(chosen.i2(11), 254) << "the last set";
}

// The text size dialog, scripted: what it was shown, and OK or Cancel.
class TextSizeEvent : public DialogServices {
 protected:
  void SetUp() override {
    DialogServices::SetUp();
    ui::SetModalRunner([this](ui::DialogModel& dialog) {
      auto* size = dynamic_cast<text::CTextSizeDlg*>(&dialog);
      if (!size) return 2;
      options = size->Options;
      // Copied before Open, so it holds what the event passed in and not what the dialog made of
      // it; after is copied once the button has acted.
      shown = size->Style;
      dialog.Open();
      dialog.PressButton(press);
      after = size->Style;
      return dialog.result() != 0 ? dialog.result() : 2;
    });
  }
  int press = 1;
  int options = -1;
  document::TextStyle shown{}, after{};
};

TEST_F(TextSizeEvent, TheDialogStartsFromThePlugInsValuesAndGivesTheStyleBackOnOk) {
  press = 2;
  Args cancelled;
  SizeArgs(cancelled, "MS Mincho");
  ASSERT_EQ(cancelled.Fire(run, ORV_OPTCMD_EVENT_EDIT_TEXT_SIZE), ORV_OPTCMD_DONE);
  EXPECT_EQ(options, 13) << "style choice, no picks, nothing from the drawing";
  EXPECT_EQ(geometry::le::Load<double>(shown.bytes + 40), 2) << "the plug-in's width";
  // The 21 shorts fill bytes 72 to 92, one byte each, so only the low half is kept: 0x100 gives 0
  // and 0x114 gives 20. The face follows from byte 93.
  EXPECT_EQ(shown.bytes[72], 0x00) << "the low byte of 0x100";
  EXPECT_EQ(shown.bytes[92], 20);
  EXPECT_STREQ(reinterpret_cast<const char*>(shown.bytes + 93), "MS Mincho");
  EXPECT_EQ(cancelled.i4(28), 0) << "cancelled";
  EXPECT_EQ(cancelled.i2(0), -5) << "the rest keeps its values";
  EXPECT_EQ(cancelled.r8(1), 1);

  press = 1;
  // The 17 single bytes make the double-byte characters start at an odd offset. 33 bytes hold 17 +
  // 8 * 2; a ninth character would end at 35, and stopping at 34 would cut it in half.
  const std::string long_face = std::string(17, 'x') + "明朝体です明朝体です";  // 37 bytes in CP932
  Args edited;
  SizeArgs(edited, long_face);
  ASSERT_EQ(edited.Fire(run, ORV_OPTCMD_EVENT_EDIT_TEXT_SIZE), ORV_OPTCMD_DONE);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(shown.bytes + 93)), 33u)
      << "the face is cut to its field at a character boundary";
  EXPECT_EQ(edited.i4(28), 1);
  EXPECT_DOUBLE_EQ(edited.r8(1), 1) << "the height as the dialog kept it";
  EXPECT_DOUBLE_EQ(edited.r8(2), 2);
  EXPECT_EQ(edited.str(27), platform::Cp932ToUtf8(reinterpret_cast<const char*>(after.bytes + 93)))
      << "the face the dialog settled on";
}

TEST_F(TextSizeEvent, AFaceThatIsNoTextIsRefusedBeforeAnythingChanges) {
  Args bad;
  // The byte 0xFF cannot occur in UTF-8, so this face cannot be converted for the style.
  SizeArgs(bad, "\xFF");
  EXPECT_EQ(bad.Fire(run, ORV_OPTCMD_EVENT_EDIT_TEXT_SIZE), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(options, -1) << "no dialog was shown";
  EXPECT_EQ(bad.i4(28), -5);
  EXPECT_EQ(bad.r8(1), 1);
}

}  // namespace
}  // namespace command::optcmd
