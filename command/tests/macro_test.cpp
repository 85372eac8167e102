/*
 * Drives the macro command through a command harness: a macro text goes on a fake clipboard or
 * into a file named in the profile, the command is started, and the records, undo steps and
 * attributes it leaves are compared. Drawing lines build up a figure in the command's buffer,
 * which reaches the drawing through $Store, or through $GCIN and clicks. Drawing, profile and
 * attributes carry over between runs inside one test, so later expectations build on earlier runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command/macro/macro_run.h"
#include "command/testing/command_harness.h"
#include "geometry/primitive_record.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "platform/expression.h"
#include "text/text_services.h"

namespace command::testing {
namespace {

// Put takes the slot and Start takes the id, so the two constants must keep naming the same
// command.
constexpr int kMacroSlot = 166;
constexpr int kMacroId = 33155;
namespace line = geometry::fields::line;

class FakeClipboard : public platform::ClipboardText {
 public:
  // The text is handed over even when opens is false; a caller learns of the failure from the
  // return value alone.
  bool Read(std::string* cp932) override {
    *cp932 = text;
    return opens;
  }
  std::string text;
  bool opens = true;
};

struct MacroTest : ::testing::Test {
  MacroTest() {
    platform::SetClipboardText(&clipboard);
    macro = h.Put<CMacroRun>(kMacroSlot);
  }
  // The destructor body runs before the members are destroyed, so the platform lets go of the
  // pointer while clipboard still exists.
  ~MacroTest() override { platform::SetClipboardText(nullptr); }
  // Runs a macro from the clipboard (UTF-8 here, CP932 on the clipboard).
  void Run(std::string_view utf8) {
    clipboard.text = platform::Utf8ToCp932(utf8);
    // On return the macro has either ended or, after $GCIN, is waiting for a click.
    h.Start(kMacroId);
  }
  // Walks the used slots in order and skips other types, so the result follows the order in which
  // the lines were added.
  std::vector<std::array<double, 4>> Lines() {
    std::vector<std::array<double, 4>> lines;
    for (int i = 0; i < h.doc().used_count(); ++i) {
      const geometry::PrimitiveRecord* r = h.doc().RecordAt(i);
      if (r->type() != geometry::OBJ_LINE) continue;
      lines.push_back({Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2)});
    }
    return lines;
  }

  CommandHarness h;
  FakeClipboard clipboard;
  CMacroRun* macro = nullptr;
};

TEST_F(MacroTest, DrawsAndStoresInOneUndoStep) {
  const int undo = h.undo_steps();
  // $Line,0,50 counts from the pen, which the line before left at (100, 0), and so ends at (100,
  // 50).
  Run("[CodeSection]\r\n$MoveD,0,0\r\n$LineD,100,0\r\n$Line,0,50\r\n$Store\r\n");
  EXPECT_EQ(Lines(), (std::vector<std::array<double, 4>>{{0, 0, 100, 0}, {100, 0, 100, 50}}));
  EXPECT_EQ(h.undo_steps(), undo + 1);
  EXPECT_EQ(h.app().current_command(), nullptr);  // ended after the last line
  h.doc().OnEditUndo();
  EXPECT_EQ(h.doc().live_count(), 0);
}

TEST_F(MacroTest, LineRulesCommentsAndSections) {
  // A leading 0 drops its line and a leading 1 keeps it, so the pen goes from (5, 0) to (5, 7).
  // Lines under the other two headings draw nothing, and code resumes at [codesection] whatever
  // its case. The unknown command and the $Line without arguments are passed over without stopping
  // the $Store after them.
  Run("$LineD,5,0 // a comment\n"
      "0$Line,10,10\n"
      "1$Line,0,7 ' another\n"
      "[Other]\n"
      "$Line,99,99\n"
      "[Description]\n"
      "draws two lines\n"
      "[codesection]\n"
      "$Bogus,1\n"
      "$Line\n"
      "$Store\n");
  EXPECT_EQ(Lines(), (std::vector<std::array<double, 4>>{{0, 0, 5, 0}, {5, 0, 5, 7}}));
}

TEST_F(MacroTest, TextAtThePenWithTheCurrentStyle) {
  document::CurrentTextSetting& setting = document::DocumentTextStyles().CurrentSetting();
  // A copy, while setting is a reference to the shared style that the macro changes.
  const document::CurrentTextSetting before = setting;
  Run("$MoveD,10,20\n"
      "$Text,\"図面 A\",29.5,2.4\n"
      "$Text,@Z,-2.5,1\n"
      "$Text,plain\n"  // too few arguments: nothing
      "$Store\n");
  std::vector<std::string> texts;
  std::vector<double> angles;
  for (int i = 0; i < h.doc().used_count(); ++i) {
    const geometry::PrimitiveRecord* r = h.doc().RecordAt(i);
    if (r->type() != geometry::OBJ_TEXT) continue;
    EXPECT_DOUBLE_EQ(Get(r, geometry::fields::text::x), 10);
    EXPECT_DOUBLE_EQ(Get(r, geometry::fields::text::y), 20);
    // The second argument is the number of used slots from this record to the end: with 3 used and
    // i = 1 it is 2.
    texts.push_back(platform::Cp932ToUtf8(geometry::ReadTextString(r, h.doc().used_count() - i)));
    angles.push_back(Get(r, geometry::fields::text::kaiten));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"図面 A", "@Z"}));
  EXPECT_EQ(angles, (std::vector<double>{30, -3}));  // rounded half away from zero
  // The angle and alignment stay the current ones for later texts.
  EXPECT_EQ(setting.angle, -3);
  EXPECT_EQ(setting.alignment, 1);
  // The style outlives the fixture, so it is put back for later tests; the EXPECT checks above do
  // not return early on a failure.
  setting = before;
}

TEST_F(MacroTest, AttributesAndVariables) {
  Run("$Layer,255\n$Color,7\n@M=2*3\n$LineD,@M,0\n$Store\n");
  // 255 is not taken as a layer, while 254 is in the run below.
  EXPECT_EQ(h.doc().current_attributes().layer, 1);
  EXPECT_EQ(h.doc().current_attributes().color, 7);
  double m = 0;
  platform::GetExpressionVariable("@M", &m);
  EXPECT_DOUBLE_EQ(m, 6);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_DOUBLE_EQ(Lines()[0][2], 6);

  Run("$Layer,254\n");
  EXPECT_EQ(h.doc().current_attributes().layer, 254);
  // 10*: the first layer from 10 that nothing uses (the line is on 1).
  Run("$Layer,10*\n");
  EXPECT_EQ(h.doc().current_attributes().layer, 10);
  // Sets are numbered from 1 in a macro, so $Zlist,5 reads index 4.
  AttributeSet& set = h.app().settings.AttribSets[4];
  set.layer = 20, set.color = 3, set.line_type = 2, set.width = 4, set.group = 9;
  Run("$Zlist,5\n");
  EXPECT_EQ(h.doc().current_attributes().layer, 20);
  EXPECT_EQ(h.doc().current_attributes().width, 4);
  EXPECT_NE(h.doc().current_attributes().group, 9);  // "AtrList"/"bUseGroup" is off
  h.profile().WriteInt("AtrList", "bUseGroup", 1);
  // The sets * and 256 change nothing, so the group from set 5 is still there afterwards.
  Run("$Zlist,5\n$Zlist,*\n$Zlist,256\n");
  EXPECT_EQ(h.doc().current_attributes().group, 9);
  EXPECT_TRUE(h.app().ExecuteTypedCommand("Z5"));
  Run("$Lwidth,16\n$Ltype,31\n");
  EXPECT_EQ(h.doc().current_attributes().width, 4);  // 16 is refused
  EXPECT_EQ(h.doc().current_attributes().ltype, 31);
}

TEST_F(MacroTest, PlacementWithClicksAndCtrlRotation) {
  h.app().settings.CtrlRAngle = 90;
  Run("$LineD,10,0\n$GCIN,0\n$Circle,5\n$Store\n");
  ASSERT_TRUE(macro->placing());
  EXPECT_EQ(h.last_prompt(), "図形の挿入点を指示");
  EXPECT_EQ(h.app().current_request(), &macro->request());
  EXPECT_EQ(macro->request().rubber_count, 1);

  h.ClickAt(0, 0, 1, kFlagCtrl);  // turns the figure, places nothing
  EXPECT_DOUBLE_EQ(macro->placement_angle(), 90);
  EXPECT_EQ(h.records(), 0);
  // Counted after the Ctrl click, so the two steps expected below leave out the turn.
  const int undo = h.undo_steps();
  h.ClickAt(100, 200);
  // The figure stays in the buffer after a placement: $Store adds it again
  // where it was drawn, with the circle.
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_NEAR(Lines()[0][0], 100, 1e-9);
  EXPECT_NEAR(Lines()[0][2], 100, 1e-9);
  // The line from (0, 0) to (10, 0), turned by 90 degrees, points up the Y axis; placed at (100,
  // 200) it ends at (100, 210).
  EXPECT_NEAR(Lines()[0][3], 210, 1e-9);
  EXPECT_EQ(Lines()[1], (std::array<double, 4>{0, 0, 10, 0}));
  EXPECT_EQ(h.undo_steps(), undo + 2);  // the placement, then $Store
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(MacroTest, RepeatedPlacementEndsWithTheRightButton) {
  // With 1 the placement goes on after each click, where 0 lets the macro continue after the
  // first. There is no $Store here, so both lines come from the clicks.
  Run("$LineD,10,0\n$GCIN,1\n");
  h.ClickAt(0, 0);
  h.ClickAt(0, 100);
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_TRUE(macro->placing());
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(MacroTest, SourcesFileThenClipboard) {
  // The process id in the name keeps test processes running side by side from sharing the file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("macro_test_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(file, std::ios::binary);
    out << "$LineD,1,1\n$Store\n";
  }
  // The blanks around the path are trimmed before the file is opened, and the trimmed path is
  // written back to the profile.
  h.profile().WriteString("Macro", "MacroFile", "  " + file.string() + " ");
  clipboard.text = "$LineD,2,2\n$Store\n";
  h.Start(kMacroId);
  // One line ending at x = 1 shows that the file ran and the clipboard, which would give 2, did
  // not.
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_DOUBLE_EQ(Lines()[0][2], 1);
  EXPECT_EQ(h.profile().GetString("Macro", "MacroFile", ""), file.string());
  std::filesystem::remove(file);

  // The file is gone: the clipboard runs.
  h.Start(kMacroId);
  ASSERT_EQ(Lines().size(), 2u);
  // An empty clipboard, or one that cannot be opened, ends at once.
  clipboard.text.clear();
  h.Start(kMacroId);
  clipboard.text = "$LineD,3,3\n$Store\n";
  clipboard.opens = false;
  h.Start(kMacroId);
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(h.app().current_command(), nullptr);
  // Without a view the command does not start.
  h.app().SetActiveCommandView(nullptr);
  EXPECT_FALSE(h.app().OnCommandMessage(kMacroId));
}

TEST_F(MacroTest, BadMacrosNeverCrash) {
  std::string binary;
  // 37 is odd, so the products run through all 256 byte values, zero and line ends included, 16
  // times over.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>(i * 37 % 256));
  std::string many = "$LineD";
  for (int i = 0; i < 1000; ++i) many += ",1";
  // The last text is built with an explicit length, since its zero byte would otherwise cut it
  // short.
  const std::string texts[] = {
      binary,
      std::string(200000, 'x') + "\n$LineD,1,1\n$Store\n",
      many + "\n$Store\n",
      "$Text,\"unclosed,0,0\n$LineD,\"1,2\n@A=(\n$Layer,*\n$Layer,1e99\n$Color,-5\n",
      std::string("$LineD,1,1\0\n$Store\n", 20),
  };
  for (const std::string& text : texts) {
    clipboard.text = text;
    h.Start(kMacroId);
    EXPECT_EQ(h.app().current_command(), nullptr);
  }
  // The name and its 1000 arguments make 1001 tokens, cut to the limit of 128.
  EXPECT_EQ(SplitMacroTokens(many, CMacroRun::kMaxTokens).size(), 128u);
  // Empty and blank tokens are dropped, which leaves a and b.
  EXPECT_EQ(SplitMacroTokens("a,,\t,b", 128).size(), 2u);
}

TEST_F(MacroTest, FailedGrowthEndsWithoutAPartialFigure) {
  // The 1100 lines below do not fit under this limit. The run ends before $Store, so not even the
  // lines that did fit reach the drawing.
  macro->figure_limit = 1024;
  std::string text;
  for (int i = 0; i < 1100; ++i) text += "$Line,1,0\n";
  text += "$Store\n";
  Run(text);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

// Uses a bare harness, because the fixture puts the command into its slot by hand and would hide a
// table that fails to build it.
TEST(MacroTable, CreateCommandsBuildsTheMacroRunner) {
  CommandHarness h;
  ASSERT_TRUE(h.app().CreateCommands());
  // Names are found in either case, and a name the table lacks gives -1.
  EXPECT_EQ(h.app().FindCommand("macrorun"), 166);
  EXPECT_STREQ(h.app().GetCommand("MACRORUN")->GetRuntimeClass(), "CMacroRun");
  EXPECT_EQ(h.app().FindCommand("LINE"), -1);
}

}  // namespace
}  // namespace command::testing
