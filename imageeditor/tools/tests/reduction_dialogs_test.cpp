/*
 * Tests the colour reduction dialogs first as bare models and then as part of the commands that
 * open them. The model tests set the fields, open the dialog, act as a user would by control id
 * and read the fields back after button 1, which stores the choice. The command tests script the
 * dialog's answers, run a whole reduction and check the document's depth and the method stored in
 * the profile.
 */
#include "imageeditor/tools/reduction_dialogs.h"

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"
#include "imageeditor/tools/colour_commands.h"

namespace imageeditor {
namespace {

TEST(ReductionDialogs, TheOptimisedPaletteNeverTakesThePatternDither) {
  CDitherPaletteDlg d(256);
  d.palette = 0;
  d.method = 1;  // pattern, as a stored value might say
  d.has_selection = true;
  d.Open();
  EXPECT_FALSE(d.Enabled(112));
  // The stored method does not fit palette 0, so opening the dialog moves the choice to the
  // group's first button instead of leaving a disabled one checked.
  EXPECT_TRUE(d.Checked(111));
  EXPECT_TRUE(d.Enabled(1072));
  EXPECT_TRUE(d.Enabled(121));
  d.UserSetChecked(102, true);  // standard
  EXPECT_FALSE(d.Checked(101));
  EXPECT_TRUE(d.Enabled(112));
  EXPECT_FALSE(d.Enabled(1072));
  EXPECT_FALSE(d.Enabled(121));
  // Control 122 follows the method: it is available with 113 and disabled again with 112.
  d.UserSetChecked(113, true);
  EXPECT_TRUE(d.Enabled(122));
  d.UserSetChecked(112, true);
  EXPECT_FALSE(d.Enabled(122));
  d.PressButton(1);
  EXPECT_EQ(d.palette, 1);
  EXPECT_EQ(d.method, 1);
  EXPECT_EQ(d.boost_amount, 1);  // held to 1..10 with a selection
}

TEST(ReductionDialogs, WithoutASelectionTheBoostOptionsAreDisabled) {
  for (int colours : {16, 256}) {
    CDitherPaletteDlg d(colours);
    d.Open();
    EXPECT_FALSE(d.Enabled(121));
    EXPECT_FALSE(d.Enabled(131));
    d.UserSetChecked(102, true);
    // Switching the palette away and back works out the enabled states again, and that must not
    // switch on the boost options while there is no selection.
    d.UserSetChecked(101, true);
    EXPECT_FALSE(d.Enabled(121)) << colours;
  }
  CDitherXDlg x;
  x.Open();
  EXPECT_FALSE(x.Enabled(121));
  EXPECT_FALSE(x.Enabled(1073));
}

TEST(ReductionDialogs, TheXColourCountIsHeldTo17To256WhenTheEditIsLeft) {
  CDitherXDlg d;
  d.colours = 5;
  d.Open();
  EXPECT_EQ(d.Text(101), "17");
  // The text may be out of range while it is being typed; it is corrected when the control is
  // left, here from 300 to 256.
  d.UserSetText(101, "300");
  d.UserLeaveControl(101);
  EXPECT_EQ(d.Text(101), "256");
  d.UserSetText(101, "5");
  d.UserLeaveControl(101);
  EXPECT_EQ(d.Text(101), "17");
  EXPECT_TRUE(d.Checked(111));
  d.PressButton(1);
  EXPECT_EQ(d.colours, 17);
  EXPECT_EQ(d.method, 0);
}

TEST(ReductionDialogs, TwoColoursChooseTheFirstButtonOfEmptyGroups) {
  CDither2Dlg d;
  d.Open();
  EXPECT_TRUE(d.Checked(101));
  EXPECT_TRUE(d.Checked(111));
  EXPECT_TRUE(d.Checked(114));
  EXPECT_FALSE(d.Checked(121));  // the weight group has no default
  d.UserSetChecked(116, true);
  EXPECT_FALSE(d.Checked(114));
  d.PressButton(1);
  // Fields hold the position within the group, counted from 0: 114 is the first button, so 116
  // gives 2. A group with nothing checked gives -1.
  EXPECT_EQ(d.error_method, 2);
  EXPECT_EQ(d.weight, -1);
}

// Connects the real reduction question to the colour commands, and disconnects it again in the
// destructor because that setting is not part of the fixture.
class ReductionCommandsTest : public testing::QrxDocTest {
 protected:
  ReductionCommandsTest() {
    ColourCommandDialogs dialogs;
    dialogs.reduction = AskColourReduction;
    SetColourCommandDialogs(dialogs);
  }
  ~ReductionCommandsTest() override { SetColourCommandDialogs({}); }
  // Takes a command through its three stages on the calling thread: prepare, work, apply. Without
  // a record from the first stage nothing has been changed and the result is kCancelled. The
  // progress object ignores its reports and does not cancel, so the work runs to its end.
  Status Run(CQRXDoc& doc, std::uint32_t id) {
    auto record = PrepareImageJob(ColourCommandKind(), id, doc, nullptr);
    if (!record) return kCancelled;
    class Quiet : public EngineProgress {
     public:
      void SetPercent(int) override {}
      void SetProgressText(const std::string&) override {}
      bool Cancelled() const override { return false; }
    } quiet;
    RunImageJobWork(ColourCommandKind(), *record, quiet);
    return ApplyImageJobResult(std::move(record));
  }
};

TEST_F(ReductionCommandsTest, ReductionsStoreTheirChoiceAndChangeTheDepth) {
  auto doc = MakeDoc(16, 16);
  // The script has to be in place before Run, which brings up the dialog and gets its answer from
  // here.
  ScriptDialog([](ui::DialogModel& dialog) {
    EXPECT_EQ(dialog.caption(), "減色 - 256 色");
    dialog.UserSetChecked(113, true);
    dialog.PressButton(1);
    return dialog.result();
  });
  EXPECT_EQ(Run(*doc, 32850), kOk);
  EXPECT_EQ(doc->bits, 8u);
  EXPECT_EQ(profile_.GetInt("Dither256", "Method", 0), 2);

  ScriptDialog([](ui::DialogModel& dialog) {
    dialog.PressButton(1);
    return dialog.result();
  });
  // Works on the document already reduced to 8 bits, with the dialog's defaults accepted
  // unchanged.
  EXPECT_EQ(Run(*doc, 32848), kOk);
  EXPECT_EQ(doc->bits, 1u);

  auto colour = MakeDoc(16, 16);
  ScriptDialog([](ui::DialogModel& dialog) {
    EXPECT_EQ(dialog.caption(), "減色 - 64000 色");
    dialog.UserSetChecked(113, true);
    dialog.PressButton(1);
    return dialog.result();
  });
  EXPECT_EQ(Run(*colour, 32852), kOk);
  // The same button id stores 1 here but 2 for 256 colours, so method numbers cannot be carried
  // over from one dialog to another.
  EXPECT_EQ(profile_.GetInt("DitherK", "Method", 0), 1);
  EXPECT_EQ(colour->bits, 24u);
}

}  // namespace
}  // namespace imageeditor
