/*
 * Drives the block commands (register, insert, explode, list, import) through a command harness
 * and checks what they leave in the drawing: records, block table, undo steps, messages and
 * dialogs. Most cases register a block by selecting lines, confirming the dialog and clicking the
 * base point, then place or change it and read the live records back. File access goes to scripted
 * services that hold drawings in memory, so no case touches a disk. The settings profile, the file
 * services and the modal runner are global, so the fixtures install them on construction and take
 * them out on destruction. Record pointers and indices hold only until the next edit, which is why
 * they are fetched anew after each one.
 */
#include "commands/layer/blocks/block_commands.h"
#include "commands/layer/blocks/block_file_dialogs.h"
#include "commands/layer/blocks/block_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "document/recording_view.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "view/recording_canvas.h"

namespace commands::layer {
namespace {

using geometry::PrimitiveRecord;
using document::COrvaneDoc;
// Menu ids passed to Start: the first opens the registration dialog, the second the placement
// dialog.
constexpr int kBlock = 32961, kInsert = 32962;

// Null when the drawing data cannot be initialised; otherwise the caller owns an empty drawing.
std::unique_ptr<COrvaneDoc> NewDoc() {
  auto doc = std::make_unique<COrvaneDoc>();
  if (!doc->InitDrawingData(1000)) return nullptr;
  return doc;
}

// Drawings kept in memory by path; the open dialog answers with `chosen`.
class ScriptedFiles : public fileio::BlockFileServices {
 public:
  // An empty `chosen` acts as a cancelled dialog. Otherwise the one path is followed by an
  // explicit zero byte, because the result is a zero-separated list of names and not a plain
  // string.
  bool ChooseFiles(const fileio::BlockOpenRequest&, std::string* names, bool*) override {
    if (chosen.empty()) return false;
    *names = chosen + std::string(1, '\0');
    return true;
  }
  // A path without an entry returns a drawing whose document was never set, which is how a case
  // scripts an unreadable file. The stored function runs on each call, so opening the same path
  // twice gives two separate documents.
  fileio::WindowlessDrawing OpenHidden(const std::string& path) override {
    fileio::WindowlessDrawing hidden;
    auto found = drawings.find(path);
    if (found != drawings.end()) hidden.doc = found->second();
    return hidden;
  }
  std::unique_ptr<COrvaneDoc> NewHidden() override { return NewDoc(); }
  std::vector<std::string> OpenDrawingPaths() override { return open; }
  // Agrees without touching the name, so a file's block is registered under the name proposed for
  // it.
  fileio::BlockLoadAnswer AskBlockLoad(std::string*, const std::string&, const COrvaneDoc&,
                                       const fileio::FileBlock&) override {
    return fileio::BlockLoadAnswer::kLoad;
  }
  // The path is overwritten in either case; only the return value tells a cancelled dialog from an
  // answered one.
  bool PromptSaveFileName(const std::string&, std::string* path) override {
    *path = save_to;
    return !save_to.empty();
  }
  // Fails for each drawing, so a block write gets past the save dialog and then ends in its error
  // message.
  bool SaveCopyAs(COrvaneDoc&, const std::string&) override { return false; }

  // Keyed by the exact path, case included. The values are functions and not documents because
  // every opening hands ownership of a document to the caller.
  std::map<std::string, std::function<std::unique_ptr<COrvaneDoc>()>> drawings;
  std::string chosen;
  // The paths reported as being open in the program at the moment; empty unless a case fills it.
  std::vector<std::string> open;
  std::string save_to;  // the save dialog's answer (empty: cancelled)
};

// Common ground of the command cases: a harness with one drawing, a view that records what the
// drawing tells it, and the scripted files. The members are made anew for each case, so neither
// settings nor blocks carry over from one to the next.
class BlockCommandTest : public ::testing::Test {
 protected:
  // The commands are registered before CreateCommands so that it finds them. The profile must be
  // in place before a command starts, since the dialogs take their settings from it.
  BlockCommandTest() {
    RegisterBlockCommands();
    h.app().CreateCommands();
    platform::SetAppProfile(&h.profile());
    h.doc().AddView(&drawn);
    fileio::InstallBlockFileServices(&files);
  }
  // The body runs while the members still exist, so the global pointers and the view are let go
  // before their targets are destroyed. `drawn` and `files` go before `h`; a view left attached
  // would dangle in the harness's drawing.
  ~BlockCommandTest() override {
    fileio::InstallBlockFileServices(nullptr);
    h.doc().RemoveView(&drawn);
    platform::SetAppProfile(nullptr);
  }

  // Runs the queued work before returning, so the dialog or the command can be looked at straight
  // away. The result is that of the menu command itself, taken before that work.
  bool Start(int id) {
    const bool started = h.app().OnMenuCommand(id);
    h.RunUntilIdle();
    return started;
  }
  ui::CCommandDialog* Dialog() { return h.app().CurrentOptionDialog(); }
  // Null when no dialog is open or another kind is, so the cases also use it to check that the
  // placement dialog came back.
  CBlockPlaceDlg* PlaceDialog() { return dynamic_cast<CBlockPlaceDlg*>(Dialog()); }
  // Null once the insert command has ended or another command is current.
  CBLInsert* Insert() { return dynamic_cast<CBLInsert*>(h.app().current_command()); }

  // Returns the index of the line's record, good until the record array is compacted. The group is
  // cut to 16 bits, the width the record stores.
  int Line(double x1, double y1, double x2, double y2, int group = 1) {
    const int i = h.doc().AddLine(x1, y1, x2, y2, 0, 0);
    h.doc().RecordAt(i)->set_group(static_cast<std::uint16_t>(group));
    return i;
  }
  // Adds to the selection; what was selected before stays so. The flag is written directly into
  // the record, so the drawing's count of selected primitives has to be brought up to date
  // afterwards.
  void Select(int index) {
    h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  // Collects the first record of each live primitive of the type, or of every type for -1. The
  // pointers lead into the drawing's own array, so [1] on one reaches the primitive's second
  // record, and they must not be kept across an edit or an undo.
  std::vector<const PrimitiveRecord*> Live(int type = -1) {
    std::vector<const PrimitiveRecord*> out;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      if (type < 0 || h.doc().records()[p.index].type() == type)
        out.push_back(h.doc().records() + p.index);
    return out;
  }
  // Registers the selection as `name` with the base point at (bx, by).
  void RegisterSelection(const std::string& name, double bx, double by, bool keep = false) {
    // A failed assertion leaves only this helper; the calling case runs on.
    ASSERT_TRUE(Start(kBlock));
    ASSERT_NE(Dialog(), nullptr);
    // Set on each call because the state of the box decides whether the selected lines stay in the
    // drawing beside the new block.
    Dialog()->UserSetChecked(CBlockRegistDlg::kKeep, keep);
    h.DialogOk({{CBlockRegistDlg::kName, name}});
    // The click gives the base point and completes the registration. The dialog then comes back,
    // so callers cancel it before they start another command.
    h.ClickAt(bx, by);
  }
  // A block "A" of two lines, from (0, 0) to (10, 0) and (0, 0) to (0, 5).
  void MakeBlockA() {
    // Drawn away from the origin on purpose: less the base point (100, 100), the line to (110,
    // 100) is stored as ending at (10, 0) and the one to (100, 105) at (0, 5).
    Select(Line(100, 100, 110, 100));
    Select(Line(100, 100, 100, 105));
    RegisterSelection("A", 100, 100);
    h.DialogCancel();
  }
  // Starts BINSERT and confirms the placement dialog on block `name`.
  void StartInsert(const std::string& name, const std::map<int, std::string>& values = {}) {
    ASSERT_TRUE(Start(kInsert));
    CBlockPlaceDlg* d = PlaceDialog();
    ASSERT_NE(d, nullptr);
    const auto& names = d->names();
    // A name that is not in the list leaves the dialog's own choice standing.
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) d->UserSelect(CBlockPlaceDlg::kList, static_cast<int>(i));
    h.DialogOk(values);
  }

  command::testing::CommandHarness h;
  document::RecordingDocumentView drawn;
  ScriptedFiles files;
};

// Registering takes the lines out of the drawing, and a single undo step brings both back.
TEST_F(BlockCommandTest, RegisteredLinesLeaveTheDrawingAndComeBackWithOneUndo) {
  MakeBlockA();
  const int index = h.doc().FindBlockIndex("A");
  ASSERT_GE(index, 0);
  const document::BlockDefinition& entry = *h.doc().block_table().entry(index);
  EXPECT_EQ(document::BlockFlags(entry) & 1, 0);
  // Six doubles: the lower corner x, y, z, then the upper one. The two lines reach 10 along x and
  // 5 along y, so box[3] is 10 and box[4] is 5.
  double box[6];
  document::GetBlockExtents(entry, box);
  EXPECT_DOUBLE_EQ(box[0], 0);
  EXPECT_DOUBLE_EQ(box[3], 10);
  EXPECT_DOUBLE_EQ(box[4], 5);
  EXPECT_TRUE(Live(geometry::OBJ_LINE).empty());
  h.doc().OnEditUndo();
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 2u);
}


// A flat line and a line with depth in one selection give a message and no block, and the flat
// line is still in the drawing.
TEST_F(BlockCommandTest, MixedTwoAndThreeDimensionsAreRefused) {
  Select(Line(0, 0, 10, 0));
  PrimitiveRecord line3d{};
  line3d.set_type(geometry::OBJ_3DLINE);
  line3d.set_nrec(1);
  line3d.set_attr(1);
  // The one field that is set apart from the header; the rest are zero from the initialiser, so
  // the line runs from (0, 0, 0) to (0, 0, 5).
  Set(&line3d, geometry::fields::line3d::z2, 5.0);
  Select(h.doc().AddPrimitive(1, &line3d));
  RegisterSelection("MIX", 0, 0);
  EXPECT_EQ(h.last_message(), platform::MessageText(CBLRegist::kMessageMixed));
  EXPECT_FALSE(h.doc().HasBlock("MIX"));
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 1u);
}

TEST_F(BlockCommandTest, EllipsesCountAsNeitherAndKeepTheEnteredZ) {
  const int e = h.doc().AddEllipse(0, 0, 0, 10, 5, 0, 0);
  ASSERT_GE(e, 0);
  Select(e);
  ASSERT_TRUE(Start(kBlock));
  h.DialogOk({{CBlockRegistDlg::kName, "E"}});
  // Typed, because the base point needs a z here and the helper's click passes only x and y.
  h.Type("1,2,3");
  const int index = h.doc().FindBlockIndex("E");
  ASSERT_GE(index, 0);
  const document::BlockDefinition& entry = *h.doc().block_table().entry(index);
  // The z of 3 in the base point does not set the flag, although the extents below show that it
  // was used.
  EXPECT_EQ(document::BlockFlags(entry) & 1, 0);
  double box[6];
  document::GetBlockExtents(entry, box);
  // Relative to the base point (1, 2, 3): the ellipse at z 0 lies 3 below.
  EXPECT_DOUBLE_EQ(box[2], -3);
}

// Only the reference is selected here, not the package that shows it, so the new block holds the
// line alone. The case at the end of the file selects the package as well and gets its figures
// too.
TEST_F(BlockCommandTest, ReferencesAndItemRectanglesStayOutOfTheBlock) {
  MakeBlockA();
  const int ref = h.doc().AddBlockReference("A", 0, 0, 0, 1, 1, 0);
  // Builds the package of figures by which the reference is shown in the drawing.
  h.doc().ExpandBlockReference(ref);
  Select(ref);
  Select(Line(0, 0, 50, 0));
  RegisterSelection("B", 0, 0);
  h.DialogCancel();
  const int index = h.doc().FindBlockIndex("B");
  ASSERT_GE(index, 0);
  EXPECT_EQ(document::BlockRecordCount(*h.doc().block_table().entry(index)), 1);
  const auto refs = Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(refs.size(), 1u);
  // The reference passed over is still live but has lost its selection.
  EXPECT_EQ(refs[0]->flag() & geometry::kFlagSelected, 0);
}

TEST_F(BlockCommandTest, ALongNameAsksAboutTheBlockItWouldReplace) {
  // 32 characters are stored as the first 31 bytes at a whole character:
  // the question comes for the block stored under the cut name.
  const struct {
    // In the first case 32 one-byte letters are cut to 31. In the second each character takes two
    // bytes in CP932: 16 of them make 32 bytes, a cut at 31 would split the last one, and so 15
    // characters, 30 bytes, remain.
    std::string existing, typed;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
      {"壁壁壁壁壁壁壁壁壁壁壁壁壁壁壁", "壁壁壁壁壁壁壁壁壁壁壁壁壁壁壁壁"},
  };
  for (const auto& c : cases) {
    // Drops the messages of the previous case, which would otherwise satisfy the check that a
    // question was asked.
    h.user().Clear();
    Select(Line(0, 0, 10, 0));
    RegisterSelection(c.existing, 0, 0);
    h.DialogCancel();
    // The drawing stores block names in CP932 while the dialog texts are UTF-8, so a name is
    // converted before it is looked up.
    ASSERT_TRUE(h.doc().HasBlock(platform::Utf8ToCp932(c.existing))) << c.existing;
    // Runs along y where the registered line runs along x, so the extents tell which of the two
    // the block holds: 10 by 0 for the old line, 0 by 10 had it been replaced.
    Select(Line(0, 0, 0, 10));
    // Queued in advance because the question is asked and answered inside DialogOk.
    h.user().QueueReply(platform::kIdNo);
    ASSERT_TRUE(Start(kBlock));
    h.DialogOk({{CBlockRegistDlg::kName, c.typed}});
    ASSERT_FALSE(h.user().messages.empty()) << c.typed;
    EXPECT_NE(h.user().messages.back().text.find(c.existing), std::string::npos);
    // No: the block keeps its line along x, and the dialog is back.
    EXPECT_NE(Dialog(), nullptr);
    const int index = h.doc().FindBlockIndex(platform::Utf8ToCp932(c.existing));
    double box[6];
    document::GetBlockExtents(*h.doc().block_table().entry(index), box);
    EXPECT_DOUBLE_EQ(box[3], 10);
    EXPECT_DOUBLE_EQ(box[4], 0);
    h.DialogCancel();
  }
}

// Both names keep the dialog open and register nothing, but they answer differently: a name too
// long gives a message that states the limit, an empty one only a beep.
TEST_F(BlockCommandTest, DialogRefusesANameOfMoreThan32CharactersAndBeepsOnAnEmptyOne) {
  Select(Line(0, 0, 10, 0));
  ASSERT_TRUE(Start(kBlock));
  h.DialogOk({{CBlockRegistDlg::kName, std::string(33, 'X')}});
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_NE(h.last_message().find("32"), std::string::npos);
  // The count so far, since only the beep of the empty name is to be measured.
  const int beeps = h.beeps();
  h.DialogOk({{CBlockRegistDlg::kName, ""}});
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_EQ(h.doc().block_table().count(), 0);
}

// Two references to the old lines must both show the circle once the definition is replaced under
// the same name.
TEST_F(BlockCommandTest, ReplacingADefinitionRedrawsEveryReference) {
  MakeBlockA();
  StartInsert("A");
  h.ClickAt(500, 500);
  h.ClickAt(600, 500);
  // Button 2 is the right button: it ends the placing and returns to the dialog, which is then
  // cancelled.
  h.ClickAt(0, 0, 2);
  h.DialogCancel();
  ASSERT_EQ(Live(geometry::OBJ_BLOCK).size(), 2u);
  const int circle = h.doc().AddCircle(0, 0, 0, 7, 0);
  Select(circle);
  // Answers the question whether the existing block may be replaced, which comes up during the
  // registration below.
  h.user().QueueReply(platform::kIdYes);
  RegisterSelection("A", 0, 0);
  h.DialogCancel();
  // Each reference's package now holds the circle, placed at its point.
  int circles = 0;
  // This walk also yields deleted primitives, so the packages of the old definition, if still in
  // the array, have to be skipped by IsLive.
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(h.doc().records(), h.doc().used_count())) {
    const PrimitiveRecord& r = h.doc().records()[p.index];
    if (r.type() != geometry::OBJ_PACKAGE || !geometry::IsLive(r)) continue;
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(h.doc().records(), p.index, h.doc().used_count())) {
      const PrimitiveRecord& member = h.doc().records()[m.index];
      // A line here would be a figure left over from the old definition.
      EXPECT_NE(member.type(), geometry::OBJ_LINE);
      if (member.type() == geometry::OBJ_CIRCLE) ++circles;
    }
  }
  EXPECT_EQ(circles, 2);
}

// Each click is an undo step of its own and covers the reference together with its package.
TEST_F(BlockCommandTest, TwoClicksPlaceTwoReferencesAndUndoTakesTheSecond) {
  MakeBlockA();
  StartInsert("A");
  h.ClickAt(500, 500);
  h.ClickAt(600, 500);
  const auto refs = Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(Live(geometry::OBJ_PACKAGE).size(), 2u);
  // The placement lies in the reference's second record: the x of its point at byte 16, the scales
  // at 40 and 48, the turn at 56.
  EXPECT_DOUBLE_EQ(refs[1][1].Get<double>(16), 600);
  h.doc().OnEditUndo();
  const auto left = Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_DOUBLE_EQ(left[0][1].Get<double>(16), 500);
  EXPECT_EQ(Live(geometry::OBJ_PACKAGE).size(), 1u);
}

// The scale of 2 times the ratio of 0.5 gives 1.0 on both axes, and the turn of 10 plus the
// drafter's 30 gives 40.
TEST_F(BlockCommandTest, ScaleTimesTheEntryRatioAndTheRotationsAddUp) {
  MakeBlockA();
  h.doc().page_settings().annotation_ratio = 0.5;
  h.view().drafter = true;
  h.view().drafter_angle = 30;
  Dialog();
  ASSERT_TRUE(Start(kInsert));
  PlaceDialog()->UserSetChecked(CBlockPlaceDlg::kScaleOn, true);
  PlaceDialog()->UserSetChecked(CBlockPlaceDlg::kRotateOn, true);
  h.DialogOk({{CBlockPlaceDlg::kScale, "2"}, {CBlockPlaceDlg::kRotate, "10"}});
  h.ClickAt(0, 0);
  const auto refs = Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_DOUBLE_EQ(refs[0][1].Get<double>(40), 1.0);
  EXPECT_DOUBLE_EQ(refs[0][1].Get<double>(48), 1.0);
  EXPECT_DOUBLE_EQ(refs[0][1].Get<double>(56), 40.0);
}

// While Ctrl is held a click turns the dragged box by CtrlRAngle and places nothing: the left
// button adds the angle, the right one takes it off.
TEST_F(BlockCommandTest, CtrlClicksTurnTheBoxAndPlaceNothing) {
  MakeBlockA();
  h.app().settings.CtrlRAngle = 90;
  StartInsert("A");
  ASSERT_NE(Insert(), nullptr);
  // A block without depth is dragged as the four sides of a rectangle.
  EXPECT_EQ(Insert()->drag_box().count(), 4);
  h.ClickAt(0, 0, 1, command::kFlagCtrl);
  h.ClickAt(0, 0, 1, command::kFlagCtrl);
  EXPECT_DOUBLE_EQ(Insert()->ctrl_turn(), 180);
  EXPECT_TRUE(Live(geometry::OBJ_BLOCK).empty());
  // The box's far corner (10, 5) turned by 180 degrees about the point.
  const PrimitiveRecord& first = Insert()->drag_box()[0];
  EXPECT_NEAR(Get(&first, geometry::fields::line3d::x1), -10, 1e-9);
  EXPECT_NEAR(Get(&first, geometry::fields::line3d::y1), -5, 1e-9);
  // Ctrl and the right button turn it back.
  h.ClickAt(0, 0, 2, command::kFlagCtrl);
  // 180 less one step of 90. The next line checks that a right click with Ctrl, unlike a plain
  // one, does not leave the placing.
  EXPECT_DOUBLE_EQ(Insert()->ctrl_turn(), 90);
  EXPECT_NE(Insert(), nullptr);
  // A plain right click goes back to the dialog; OK starts at 0 again.
  h.ClickAt(0, 0, 2);
  ASSERT_NE(PlaceDialog(), nullptr);
  h.DialogOk();
  EXPECT_DOUBLE_EQ(Insert()->ctrl_turn(), 0);
}

// The line spans x 0 to 4 and z 0 to 5, and its extents are dragged as the twelve edges of a box,
// even though it has no size along y.
TEST_F(BlockCommandTest, ABlockWithDepthDragsAsTwelveEdges) {
  PrimitiveRecord line3d{};
  line3d.set_type(geometry::OBJ_3DLINE);
  line3d.set_nrec(1);
  line3d.set_attr(1);
  Set(&line3d, geometry::fields::line3d::x2, 4.0);
  Set(&line3d, geometry::fields::line3d::z2, 5.0);
  Select(h.doc().AddPrimitive(1, &line3d));
  RegisterSelection("BOX", 0, 0);
  h.DialogCancel();
  StartInsert("BOX");
  ASSERT_NE(Insert(), nullptr);
  EXPECT_EQ(Insert()->drag_box().count(), 12);
  h.MoveAt(100, 50);
  const PrimitiveRecord& first = Insert()->drag_box()[0];
  // The first edge starts at the box's greatest x, so with the cursor at 100 it begins at 100 + 4.
  EXPECT_NEAR(Get(&first, geometry::fields::line3d::x1), 104, 1e-9);
  h.ClickAt(100, 50);
  const auto refs = Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(refs[0]->nrec(), 3);
}

// The block holds lines of groups 1 and 2. Placed twice as plain lines it must give 2 x 2 = 4
// groups, none of them a number the drawing already uses.
TEST_F(BlockCommandTest, GroupEachGivesEveryPlacedGroupANewNumber) {
  Select(Line(0, 0, 10, 0, 1));
  Select(Line(0, 0, 0, 10, 2));
  // The originals are kept so that groups 1 and 2 stay in use in the drawing.
  RegisterSelection("G", 0, 0, /*keep=*/true);
  h.DialogCancel();
  Line(50, 50, 60, 60, 3);
  // Written before the command starts, since the placement dialog loads its settings then.
  h.profile().WriteInt(kBlockInsertSection, "InsertLine", 1);
  h.profile().WriteInt(kBlockInsertSection, "GroupChange", 1);
  h.profile().WriteInt(kBlockInsertSection, "GroupEach", 1);
  StartInsert("G");
  h.ClickAt(100, 0);
  h.ClickAt(200, 0);
  std::set<int> groups;
  // The double at byte 16 is the line's first x. The originals lie at 0 and 50 and the copies at
  // 100 and beyond, so the limit of 100 picks out the copies.
  for (const PrimitiveRecord* r : Live(geometry::OBJ_LINE))
    if (r->Get<double>(16) >= 100) groups.insert(r->group());
  EXPECT_EQ(groups.size(), 4u);
  for (int used : {1, 2, 3}) EXPECT_EQ(groups.count(used), 0u) << used;
  // With "InsertLine" the figures themselves are placed, and no reference is made.
  EXPECT_TRUE(Live(geometry::OBJ_BLOCK).empty());
}

// The file's origin (100, 50) is the point that lands on the click: its line begins there and so
// starts at (10, 10) in the drawing. After each placement a dialog offers to override the
// attributes of what was placed.
TEST_F(BlockCommandTest, AFileIsPlacedFromItsOriginAndTheAttributeDialogFollows) {
  files.drawings["/d/part.mpz"] = [] {
    auto doc = NewDoc();
    doc->page_settings().origin_x = 100;
    doc->page_settings().origin_y = 50;
    const int i = doc->AddLine(100, 50, 120, 50, 0, 0);
    doc->RecordAt(i)->set_color(7);
    return doc;
  };
  files.chosen = "/d/part.mpz";
  ASSERT_TRUE(Start(kInsert));
  PlaceDialog()->PressButton(CBlockPlaceDlg::kPlaceFile);
  // The button closes the dialog and the placing starts from queued work, which has to run before
  // a click can reach it.
  h.RunUntilIdle();
  ASSERT_NE(Insert(), nullptr);
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(10, 10);
  auto lines = Live(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0]->Get<double>(16), 10);
  EXPECT_DOUBLE_EQ(lines[0]->Get<double>(24), 10);
  ASSERT_TRUE(Insert()->attribute_dialog_pending());
  ASSERT_EQ(Dialog(), &Insert()->attribute_dialog());
  // Cancel: the line keeps its own colour and the block dialog is back.
  h.DialogCancel();
  EXPECT_EQ(Live(geometry::OBJ_LINE)[0]->color(), 7);
  EXPECT_NE(PlaceDialog(), nullptr);
  // Again with the colour override ticked: OK recolours the placed line.
  PlaceDialog()->PressButton(CBlockPlaceDlg::kPlaceFile);
  h.RunUntilIdle();
  h.ClickAt(30, 30);
  ASSERT_EQ(Dialog(), &Insert()->attribute_dialog());
  Dialog()->UserSetChecked(kInsColorCheck, true);
  // Row 4 of the box stands for colour 5, as the check on the second line shows.
  Dialog()->UserSelect(kInsColorBox, 4);
  h.DialogOk();
  // Fetched again because placing the second line and recolouring it came after the first list was
  // taken.
  lines = Live(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->color(), 7);
  EXPECT_EQ(lines[1]->color(), 5);
  EXPECT_NE(PlaceDialog(), nullptr);
}

// Both refusals leave the placement dialog open with its file mark unset. The first also shows
// that paths are compared without regard to case: "/d/open.MPX" counts as the open "/d/OPEN.mpx".
TEST_F(BlockCommandTest, AnEditedOrUnreadableFileKeepsTheDialog) {
  files.chosen = "/d/open.MPX";
  files.open = {"/d/OPEN.mpx"};
  ASSERT_TRUE(Start(kInsert));
  PlaceDialog()->PressButton(CBlockPlaceDlg::kPlaceFile);
  EXPECT_EQ(h.last_message(), platform::MessageText(CBlockPlaceDlg::kMessageEdited));
  // The filter index is stored even though the file was refused; 0 is what a missing entry would
  // give.
  EXPECT_EQ(h.profile().GetInt("BlockIO", "nFilterIndex", 0), 2);
  // Without this the open list would still be set; cleared, the second message can only come from
  // the path that has no drawing behind it.
  files.open.clear();
  files.chosen = "/d/missing.mpz";
  PlaceDialog()->PressButton(CBlockPlaceDlg::kPlaceFile);
  EXPECT_EQ(h.last_message(), platform::MessageText(CBlockPlaceDlg::kMessageUnreadable));
  EXPECT_NE(PlaceDialog(), nullptr);
  EXPECT_FALSE(PlaceDialog()->from_file);
}

// The attribute section appears only while "InsertLine" is ticked, since it concerns figures
// placed as themselves.
TEST_F(BlockCommandTest, PlacementDialogShowsTheAttributeSectionWithInsertLine) {
  MakeBlockA();
  ASSERT_TRUE(Start(kInsert));
  CBlockPlaceDlg* d = PlaceDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->attributes_shown());
  EXPECT_FALSE(d->Visible(kInsLayerBox));
  EXPECT_FALSE(d->Enabled(kInsGroupEdit));
  // The first block whose name begins with the (empty) name is shown.
  EXPECT_EQ(d->Selection(CBlockPlaceDlg::kList), 0);
  ASSERT_NE(d->preview().entry, nullptr);
  // Projection 0 is the plan view, which BlockPreviewCamera gives for the same number.
  EXPECT_EQ(d->preview().projection, 0);
  d->UserSetChecked(CBlockPlaceDlg::kInsertLine, true);
  EXPECT_TRUE(d->Visible(kInsLayerBox));
  EXPECT_TRUE(d->Enabled(kInsGroupEdit));
  // A group outside 0-65535 with its override ticked keeps the dialog open.
  d->UserSetChecked(kInsGroupCheck, true);
  const int beeps = h.beeps();
  h.DialogOk({{kInsGroupEdit, "70000"}});
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(PlaceDialog(), d);
}

// The file's name without folder and extension becomes the block's name, and the block can be
// placed from the same dialog at once.
TEST_F(BlockCommandTest, FilesRegisteredFromTheDialogAreListed) {
  files.drawings["/d/door.mpz"] = [] {
    auto doc = NewDoc();
    doc->AddLine(0, 0, 9, 0, 0, 0);
    return doc;
  };
  files.chosen = "/d/door.mpz";
  ASSERT_TRUE(Start(kInsert));
  PlaceDialog()->PressButton(CBlockPlaceDlg::kLoadFiles);
  ASSERT_EQ(PlaceDialog()->names().size(), 1u);
  EXPECT_EQ(PlaceDialog()->names()[0], "door");
  h.DialogOk();
  h.ClickAt(0, 0);
  EXPECT_EQ(Live(geometry::OBJ_BLOCK).size(), 1u);
}


// Works on a bare record array, without a drawing. A fill makes the order go by layer, the highest
// first, so that figures of lower layers are painted over it.
TEST(BlockPreviewOrder, AFilledShapeDrawsLayerByLayerFromTheTopDown) {
  std::vector<PrimitiveRecord> records(6);
  // A closed filled polyline of one segment on layer 3, a line on layer 200.
  records[0].set_type(geometry::OBJ_POLYLINE);
  records[0].set_nrec(2);
  records[0].set_attr(3);
  records[0].bytes[17] = 1;
  records[0].bytes[18] = 5;
  records[1].set_type(geometry::OBJ_LINE);
  records[1].set_nrec(1);
  // The second record of the polyline. It belongs to the primitive at index 0, so index 1 turns up
  // in none of the orders.
  records[1].set_flag(geometry::kFlagMember);
  records[2].set_type(geometry::OBJ_LINE);
  records[2].set_nrec(1);
  records[2].set_attr(200);
  records[3].set_type(geometry::EMARK);
  // Layer 200 comes before layer 3, hence the line at index 2 first. With the last argument false
  // the order stays that of the records, fill or not.
  EXPECT_EQ(BlockPreviewOrder(records.data(), 3, true), (std::vector<int>{2, 0}));
  EXPECT_EQ(BlockPreviewOrder(records.data(), 3, false), (std::vector<int>{0, 2}));
  // Without a fill the record order stays.
  records[0].bytes[18] = 0;
  EXPECT_EQ(BlockPreviewOrder(records.data(), 3, true), (std::vector<int>{0, 2}));
}

TEST(BlockPreviewCamera, PlanAndThreeDCameras) {
  const view::StoredFileView plan = BlockPreviewCamera(0);
  EXPECT_EQ(plan.projection, view::kPlan2D);
  EXPECT_EQ(plan.camera, (std::array<double, 7>{35, 0, 0, 1, 0, 0, 0}));
  const view::StoredFileView axon = BlockPreviewCamera(6);
  EXPECT_EQ(axon.projection, view::kAxonometric);
  EXPECT_EQ(axon.camera, (std::array<double, 7>{35, -3, -4, 5, 0, 0, 0}));
}

// The painting is checked by counting strokes on a canvas that only records calls.
TEST_F(BlockCommandTest, ThePreviewDrawsTheChosenBlockInsideItsFrame) {
  MakeBlockA();
  ASSERT_TRUE(Start(kInsert));
  CBlockPlaceDlg* d = PlaceDialog();
  ASSERT_NE(d, nullptr);
  view::RecordingCanvas canvas;
  PaintBlockPreview(h.app(), canvas, 160, 100, h.doc(), d->preview());
  int lines = 0;
  for (const auto& c : canvas.calls) {
    // Adds 1 for each stroke and 0 for any other call.
    lines += c.name == "LineTo";
    // Every stroke stays inside the client area.
    if (c.name == "LineTo" || c.name == "MoveTo") {
      EXPECT_GE(c.args[0], 0);
      EXPECT_LE(c.args[0], 160);
    }
  }
  // At least the block's two lines and the eight strokes of the frame; the second painting below
  // confirms the eight by drawing the frame alone.
  EXPECT_GE(lines, 2 + 8);
  // Without a block: the background and the frame only.
  canvas.calls.clear();
  PaintBlockPreview(h.app(), canvas, 160, 100, h.doc(), BlockPreviewState{});
  ASSERT_FALSE(canvas.calls.empty());
  EXPECT_EQ(canvas.calls[0].name, "FillRect");
  lines = 0;
  for (const auto& c : canvas.calls) lines += c.name == "LineTo";
  EXPECT_EQ(lines, 8);
}


// The four copies come out selected, the line that was never selected is left alone, and one undo
// puts the reference back in place of the copies.
TEST_F(BlockCommandTest, BlockExplodeReplacesAReferenceByItsMembersAndUndoBringsItBack) {
  for (double y : {0.0, 1.0, 2.0, 3.0}) Select(Line(0, y, 10, y));
  RegisterSelection("FOUR", 0, 0);
  h.DialogCancel();
  const int ref = h.doc().AddBlockReference("FOUR", 100, 100, 0, 1, 1, 0);
  const int package = h.doc().ExpandBlockReference(ref);
  ASSERT_GE(package, 0);
  // One record for the package itself and one for each of its four lines.
  ASSERT_EQ(h.doc().records()[package].nrec(), 5);
  const int created = h.doc().AddLine(0, 50, 1, 50, 0, 0);  // not selected
  Select(ref);
  // Set before the command starts; it makes the command end after its pass and leave the copies
  // selected.
  h.app().settings.KeepSel = 1;
  ASSERT_TRUE(Start(32963));
  // With "KeepSel" the command ends after one pass; the copies stay selected.
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_TRUE(Live(geometry::OBJ_BLOCK).empty());
  int selected = 0;
  for (const PrimitiveRecord* r : Live(geometry::OBJ_LINE))
    if (r->flag() & geometry::kFlagSelected) ++selected;
  EXPECT_EQ(selected, 4);
  // Four copies and the line drawn apart. The originals left the drawing when the block was
  // registered.
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 5u);
  h.doc().OnEditUndo();
  EXPECT_EQ(Live(geometry::OBJ_BLOCK).size(), 1u);
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 1u);
  (void)created;
}

// Nothing is selected at the start, so the command stays and waits. It takes the selection handed
// to it, explodes it, and is still current afterwards for the next one.
TEST_F(BlockCommandTest, BlockExplodeWithoutKeepSelAsksForTheNextSelection) {
  Select(Line(0, 0, 10, 0));
  RegisterSelection("ONE", 0, 0);
  h.DialogCancel();
  h.doc().ExpandBlockReference(h.doc().AddBlockReference("ONE", 0, 0, 0, 1, 1, 0));
  ASSERT_TRUE(Start(32963));
  EXPECT_NE(h.app().current_command(), nullptr);
  // The reference as it lies now (the array may have been compacted).
  const auto refs = Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(refs.size(), 1u);
  // The distance from the start of the array turns the record pointer back into the index that
  // Select needs.
  Select(static_cast<int>(refs[0] - h.doc().records()));
  h.app().current_command()->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  EXPECT_TRUE(Live(geometry::OBJ_BLOCK).empty());
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 1u);
  EXPECT_NE(h.app().current_command(), nullptr);
}

// The program's services over drawings kept in memory, the block-load
// dialog answered by pressing its buttons in turn.
class MemoryFiles : public AppBlockFileServices {
 public:
  // Opens any path, and the line's length follows the length of the path: 8 bytes give a line
  // ending at x = 18.
  fileio::WindowlessDrawing OpenHidden(const std::string& path) override {
    fileio::WindowlessDrawing hidden;
    hidden.doc = NewDoc();
    hidden.doc->AddLine(0, 0, 10 + static_cast<double>(path.size()), 0, 0, 0);
    return hidden;
  }
};

// Calls the loading of several files directly and answers the dialog for each file from a queue of
// buttons. `shown` records the names in the order in which they were asked about.
class BlockLoadDialogTest : public BlockCommandTest {
 protected:
  BlockLoadDialogTest() {
    // The answer for several files: the folder, then the names, each ended by a zero byte, and one
    // more zero to close the list. The zeros are appended as single characters because a string
    // literal would be cut at the first one.
    files_.choose_files = [](const fileio::BlockOpenRequest&, std::string* names, bool*) {
      *names = std::string("/d") + '\0' + "a.mpz" + '\0' + "b.mpz" + '\0' + "c.mpz" + '\0' +
               "d.mpz" + '\0' + "e.mpz" + '\0' + '\0';
      return true;
    };
    // Stands in for the modal loop: opens the dialog, notes its name, presses the next button of
    // the queue and returns the result. With the queue empty, or with a button that leaves the
    // dialog open, the answer is 2, so the loading cannot hang.
    ui::SetModalRunner([this](ui::DialogModel& dialog) {
      auto* load = dynamic_cast<CBlockLoadDlg*>(&dialog);
      if (!load) return 2;
      dialog.Open();
      shown.push_back(load->name);
      EXPECT_NE(load->preview().entry, nullptr);
      EXPECT_EQ(load->preview().projection, 0);
      const int button = presses.empty() ? 2 : presses.front();
      if (!presses.empty()) presses.pop_front();
      dialog.PressButton(button);
      return dialog.result() != 0 ? dialog.result() : 2;
    });
  }
  // The runner refers to this fixture and must not outlive it.
  ~BlockLoadDialogTest() override { ui::SetModalRunner(nullptr); }
  int Load() {
    std::string name;
    int index = -1, replaced = 0;
    return fileio::LoadBlockFiles(h.doc(), files_, &name, &index, &replaced);
  }

  MemoryFiles files_;
  std::deque<int> presses;
  std::vector<std::string> shown;
};

// Button 1 loads "a". The stop on "b" registers neither that file nor the three after it, and
// their dialogs are not shown.
TEST_F(BlockLoadDialogTest, StopOnTheSecondFileRegistersOnlyTheFirst) {
  presses = {1, CBlockLoadDlg::kStop};
  Load();
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(h.doc().block_table().count(), 1);
  EXPECT_TRUE(h.doc().HasBlock("a"));
}

// Button 2 passes over "a" alone. Loading all from "b" on registers 5 - 1 = 4 blocks, and no
// dialog appears after the second.
TEST_F(BlockLoadDialogTest, LoadAllRegistersTheRestUnderTheirFileNamesWithoutAsking) {
  presses = {2, CBlockLoadDlg::kLoadAll};
  Load();
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(h.doc().block_table().count(), 4);
  EXPECT_FALSE(h.doc().HasBlock("a"));
  for (const char* name : {"b", "c", "d", "e"}) EXPECT_TRUE(h.doc().HasBlock(name)) << name;
}


// ===== BLIST and the block import

// A drawing of its own holding blocks of the given names, each one line
// from (0, 0) to (length, 0), with the lengths given.
std::unique_ptr<COrvaneDoc> DrawingWithBlocks(const std::vector<std::pair<std::string, double>>& blocks) {
  auto doc = NewDoc();
  for (const auto& [name, length] : blocks) {
    const int first = doc->AddLine(0, 0, length, 0, 0, 0);
    doc->DefineBlock(first, name, 0, 0, 0, 0);
  }
  return doc;
}

// The block list is the command's own dialog, driven by the harness, while the import and rename
// dialogs are modal and go to the callbacks below.
class BlockListTest : public BlockCommandTest {
 protected:
  BlockListTest() {
    // Opens each modal dialog, hands it to its callback and cancels it if the callback left it
    // open. The rename dialog comes up while the import callback is still running, so the runner
    // is entered a second time from within itself.
    ui::SetModalRunner([this](ui::DialogModel& dialog) {
      dialog.Open();
      if (auto* import = dynamic_cast<CBlockImportDlg*>(&dialog)) {
        if (on_import) on_import(*import);
      } else if (auto* rename = dynamic_cast<CBlockRenameDlg*>(&dialog)) {
        ++renames;
        if (on_rename) on_rename(*rename);
      }
      if (dialog.result() == 0) dialog.PressButton(2);
      return dialog.result();
    });
  }
  ~BlockListTest() override { ui::SetModalRunner(nullptr); }

  CBlockListDlg* List() { return dynamic_cast<CBlockListDlg*>(Dialog()); }
  // Blocks registered through BLOCK: each one line of the given length.
  void MakeBlocks(const std::vector<std::pair<std::string, double>>& blocks) {
    for (const auto& [name, length] : blocks) {
      Select(Line(0, 0, length, 0));
      RegisterSelection(name, 0, 0);
      h.DialogCancel();
    }
  }
  int RowOf(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  }
  // Starts BLIST and selects the named rows (the last one the focus).
  void OpenList(const std::vector<std::string>& selected = {}) {
    ASSERT_TRUE(Start(CBLList::kCommandId));
    ASSERT_NE(List(), nullptr);
    std::vector<int> rows;
    for (const std::string& n : selected) rows.push_back(RowOf(List()->names(), n));
    // The last name given gets the focus, and the list's fields and preview follow the focused
    // row.
    if (!selected.empty()) List()->UserSelectRows(rows, rows.back());
  }
  // The length along x of the first member of each live block package, in
  // record order.
  std::vector<double> ReferenceWidths() {
    std::vector<double> widths;
    for (const PrimitiveRecord* package : Live(geometry::OBJ_PACKAGE)) {
      // The record behind the package is its first member. The width is a difference of x values,
      // so a turned line gives its length along x, and a member that is not a line gives -1.
      const PrimitiveRecord& member = package[1];
      widths.push_back(member.type() == geometry::OBJ_LINE
                           ? Get(&member, geometry::fields::line::x2) - Get(&member, geometry::fields::line::x1)
                           : -1);
    }
    return widths;
  }

  std::function<void(CBlockImportDlg&)> on_import;
  std::function<void(CBlockRenameDlg&)> on_rename;
  int renames = 0;
};

// The fields show the row with the focus, not the whole selection, while the buttons need at least
// one selected row.
TEST_F(BlockListTest, TheButtonsFollowTheSelectionAndTheFieldsShowTheCurrentBlock) {
  MakeBlocks({{"B", 20}, {"a", 10}});
  // Less the base point (1, 1) this line gives x from 4 to 11.25 and y from -4 to 3, the values
  // expected below; nDigit = 2 sets their two decimals.
  Select(Line(5, -3, 12.25, 4));
  RegisterSelection("C", 1, 1);
  h.DialogCancel();
  h.app().settings.nDigit = 2;
  OpenList();
  CBlockListDlg& d = *List();
  // Sorted without regard to case; nothing chosen yet.
  EXPECT_EQ(d.names(), (std::vector<std::string>{"a", "B", "C"}));
  for (int id : {CBlockListDlg::kPlace, CBlockListDlg::kDelete, CBlockListDlg::kWrite})
    EXPECT_FALSE(d.Enabled(id)) << id;
  EXPECT_TRUE(d.Enabled(CBlockListDlg::kLoad));
  EXPECT_TRUE(d.Enabled(CBlockListDlg::kImport));
  d.UserSelectRows({0, 2}, 2);
  for (int id : {CBlockListDlg::kPlace, CBlockListDlg::kDelete, CBlockListDlg::kWrite})
    EXPECT_TRUE(d.Enabled(id)) << id;
  // The focus entry: extents from its base point (1, 1).
  EXPECT_EQ(d.Text(CBlockListDlg::kCount), "1");
  EXPECT_EQ(d.Text(CBlockListDlg::kMinX), "4.00");
  EXPECT_EQ(d.Text(CBlockListDlg::kMinY), "-4.00");
  EXPECT_EQ(d.Text(CBlockListDlg::kMaxX), "11.25");
  EXPECT_EQ(d.Text(CBlockListDlg::kMaxY), "3.00");
  ASSERT_NE(d.preview().entry, nullptr);
  EXPECT_EQ(document::BlockName(*d.preview().entry), "C");
  d.UserSelectRows({}, -1);
  EXPECT_FALSE(d.Enabled(CBlockListDlg::kPlace));
  EXPECT_EQ(d.preview().entry, nullptr);
  EXPECT_EQ(d.Text(CBlockListDlg::kCount), "");
}

// A block in use is kept. The message tells whether some of the chosen blocks were kept or all of
// them, and there is none when everything was deleted.
TEST_F(BlockListTest, DeletingRemovesOnlyBlocksNoReferenceUses) {
  const struct {
    std::vector<std::string> selected;
    int message;
    std::vector<std::string> left;
  } cases[] = {
      {{"USED", "FREE"}, CBlockListDlg::kMessageSomeNotDeleted, {"USED"}},
      {{"USED"}, CBlockListDlg::kMessageNotDeleted, {"FREE", "USED"}},
      {{"FREE"}, 0, {"USED"}},
  };
  for (const auto& c : cases) {
    // Gives each case a fresh table. The records of the drawing stay, so the reference made in the
    // first round serves the later ones and is added only when none is live.
    h.doc().block_table().Free();
    h.doc().AllocBlockTable(10);
    h.user().Clear();
    MakeBlocks({{"USED", 10}, {"FREE", 5}});
    if (Live(geometry::OBJ_BLOCK).empty())
      h.doc().ExpandBlockReference(h.doc().AddBlockReference("USED", 0, 0, 0, 1, 1, 0));
    OpenList(c.selected);
    const int undo_steps = h.undo_steps();
    List()->PressButton(CBlockListDlg::kDelete);
    EXPECT_EQ(List()->names(), c.left);
    EXPECT_EQ(h.last_message(), c.message ? std::string(platform::MessageText(c.message)) : "");
    // Deleting blocks makes no undo step.
    EXPECT_EQ(h.undo_steps(), undo_steps);
    EXPECT_TRUE(h.doc().HasBlock("USED"));
    // A block left in use stays selected.
    EXPECT_EQ(List()->selected_rows().empty(), c.message == 0);
    h.DialogCancel();
  }
}

// Placing from the list asks for no scale or turn, so the ratio of 0.5 and the drafter's 30
// degrees alone decide the placement. Each click is again an undo step of its own.
TEST_F(BlockListTest, PlaceSetsReferencesAtScaleOneTimesTheRatioAndOkAloneEnds) {
  MakeBlocks({{"A", 10}, {"B", 20}});
  h.doc().page_settings().annotation_ratio = 0.5;
  h.view().drafter = true;
  h.view().drafter_angle = 30;
  OpenList({"B"});
  List()->PressButton(CBlockListDlg::kPlace);
  h.RunUntilIdle();
  EXPECT_EQ(List(), nullptr);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CBLInsert::kPromptInsert));
  h.ClickAt(100, 0);
  h.ClickAt(200, 0);
  auto refs = Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_DOUBLE_EQ(refs[1][1].Get<double>(40), 0.5);
  EXPECT_DOUBLE_EQ(refs[1][1].Get<double>(56), 30);
  // 20 at 0.5, turned by 30 degrees.
  for (double w : ReferenceWidths()) EXPECT_NEAR(w, 10 * std::cos(M_PI / 6), 1e-9);
  h.doc().OnEditUndo();
  EXPECT_EQ(Live(geometry::OBJ_BLOCK).size(), 1u);
  // A right click goes back to the list, which shows the placed block.
  h.ClickAt(0, 0, 2);
  ASSERT_NE(List(), nullptr);
  // "B" is the second row of the sorted list.
  EXPECT_EQ(List()->selected_rows(), (std::vector<int>{1}));
  h.DialogOk();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(Live(geometry::OBJ_BLOCK).size(), 1u);
}

TEST_F(BlockListTest, AWriteThatFailsNamesTheBlock) {
  MakeBlocks({{"W", 10}});
  // The save dialog is answered, so the failure comes from the scripted SaveCopyAs.
  files.save_to = "/out/W.mpz";
  OpenList({"W"});
  List()->PressButton(CBlockListDlg::kWrite);
  EXPECT_EQ(h.last_message(), ui::FormatMessage(CBlockListDlg::kMessageWriteFailed, "W"));
  EXPECT_NE(List(), nullptr);
}

// Each case copies one source row into a target with two blocks, then cancels the import, so the
// drawing's own list must be the same after every one of them.
TEST_F(BlockListTest, ImportCopiesAskAboutSameNamesAndRenameChecksTheStoredName) {
  MakeBlocks({{"ABC", 10}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 10}});
  files.chosen = "/src.mpz";
  files.drawings["/src.mpz"] = [] {
    return DrawingWithBlocks({{"ABC", 30}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 40}, {"NEW", 50}});
  };
  // The source list is sorted: "ABC", "ABCDEFG...", "NEW".
  const struct {
    const char* what;
    int row;
    // The reply queued for the question about an equal name; 0 where no question may come.
    int answer;
    const char* new_name;  // null: the rename dialog is cancelled
    bool beep;
    // The target list expected after the copy, before the import is cancelled.
    std::vector<std::string> target;
  } cases[] = {
      {"a new name is copied at once", 2, 0, "", false, {"ABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "NEW"}},
      {"Cancel copies nothing", 0, platform::kIdCancel, "", false, {"ABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}},
      {"the beginning of a name beeps", 0, platform::kIdNo, "AB", true, {"ABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}},
      {"a cancelled rename copies nothing", 0, platform::kIdNo, nullptr, false, {"ABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}},
      // Stored as its first 31 characters this name is taken.
      {"a long name cut to a taken one beeps", 1, platform::kIdNo, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true,
       {"ABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}},
      {"a free name is taken", 0, platform::kIdNo, "ZED", false, {"ABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "ZED"}},
      {"Yes overwrites", 0, platform::kIdYes, "", false, {"ABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}},
  };
  for (const auto& c : cases) {
    h.user().Clear();
    renames = 0;
    on_rename = [&c](CBlockRenameDlg& rename) {
      EXPECT_EQ(rename.Text(CBlockRenameDlg::kName), rename.name);
      if (!c.new_name) return;
      // "AB" is refused because it begins the existing name "ABC". A refused name leaves the
      // dialog open, and the runner then cancels it.
      rename.UserSetText(CBlockRenameDlg::kName, c.new_name);
      rename.PressButton(1);
    };
    std::vector<std::string> target;
    // A value that no selection has, since -1 already means that no row is selected.
    int source_row_after = -2;
    // Holds the number of records of the block in the target preview, which is 1 for these blocks
    // of one line.
    double copied_width = 0;
    on_import = [&](CBlockImportDlg& import) {
      ASSERT_TRUE(import.lists_made());
      import.PressButton(CBlockImportDlg::kOpen);
      ASSERT_EQ(import.source_names().size(), 3u);
      EXPECT_EQ(import.Text(CBlockImportDlg::kPath), "/src.mpz");
      import.UserSelect(CBlockImportDlg::kSourceList, c.row);
      if (c.answer) h.user().QueueReply(c.answer);
      import.PressButton(CBlockImportDlg::kCopy);
      target = import.target_names();
      source_row_after = import.Selection(CBlockImportDlg::kSourceList);
      if (import.target_preview().entry)
        copied_width = document::BlockRecordCount(*import.target_preview().entry);
      // Cancel: the drawing keeps its blocks whatever was copied.
      import.PressButton(2);
    };
    const int beeps = h.beeps();
    OpenList();
    List()->PressButton(CBlockListDlg::kImport);
    EXPECT_EQ(target, c.target) << c.what;
    EXPECT_EQ(h.beeps(), beeps + (c.beep ? 1 : 0)) << c.what;
    EXPECT_EQ(renames, c.answer == platform::kIdNo ? 1 : 0) << c.what;
    EXPECT_EQ(h.user().messages.empty(), c.answer == 0) << c.what;
    // A copy took place if the target grew to three names or an overwrite was agreed to.
    const bool copied = target.size() == 3 || c.answer == platform::kIdYes;
    if (copied) {
      // A copy moves the source selection to the next row, 0 to 1, and after the last row, 2,
      // nothing is selected.
      EXPECT_EQ(source_row_after, c.row + 1 < 3 ? c.row + 1 : -1) << c.what;
      EXPECT_EQ(copied_width, 1) << c.what;
    }
    EXPECT_EQ(List()->names(), (std::vector<std::string>{"ABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}))
        << c.what;
    h.DialogCancel();
  }
}

// "a" replaces "A" because names are compared without regard to case, and the stored name becomes
// "a". Closing with OK takes the copies into the drawing, where both references grow from 10 to
// 70.
TEST_F(BlockListTest, CopyAllOverwritesWithoutAskingAndClosingRedrawsEveryReference) {
  MakeBlocks({{"A", 10}, {"KEEP", 5}});
  for (double x : {0.0, 100.0})
    h.doc().ExpandBlockReference(h.doc().AddBlockReference("A", x, 0, 0, 1, 1, 0));
  ASSERT_EQ(ReferenceWidths(), (std::vector<double>{10, 10}));
  files.chosen = "/src.mpz";
  files.drawings["/src.mpz"] = [] { return DrawingWithBlocks({{"a", 70}, {"NEW", 50}}); };
  on_import = [](CBlockImportDlg& import) {
    import.PressButton(CBlockImportDlg::kOpen);
    import.PressButton(CBlockImportDlg::kCopyAll);
    EXPECT_EQ(import.target_names(), (std::vector<std::string>{"a", "KEEP", "NEW"}));
    import.PressButton(1);
  };
  OpenList({"A"});
  List()->PressButton(CBlockListDlg::kImport);
  EXPECT_TRUE(h.user().messages.empty());
  EXPECT_EQ(List()->names(), (std::vector<std::string>{"a", "KEEP", "NEW"}));
  // The row chosen before the import is not selected again in the rebuilt list.
  EXPECT_TRUE(List()->selected_rows().empty());
  EXPECT_EQ(ReferenceWidths(), (std::vector<double>{70, 70}));
  EXPECT_TRUE(h.doc().IsModified());
}

TEST_F(BlockListTest, AnUnreadableSourceGivesItsMessageAndCancelChangesNothing) {
  MakeBlocks({{"A", 10}});
  // No drawing is scripted for this path, so the opening yields no document and the source list
  // stays empty.
  files.chosen = "/missing.mpz";
  on_import = [](CBlockImportDlg& import) {
    import.PressButton(CBlockImportDlg::kOpen);
    EXPECT_TRUE(import.source_names().empty());
    EXPECT_EQ(import.source_path(), "");
    import.PressButton(2);
  };
  OpenList();
  List()->PressButton(CBlockListDlg::kImport);
  EXPECT_EQ(h.last_message(), platform::MessageText(CBlockImportDlg::kMessageUnreadable));
  EXPECT_EQ(List()->names(), (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace commands::layer

namespace commands::layer {
namespace {

// Everything selected, a reference among it: the reference stays out of
// the new block and in the drawing, and so does the package it shows.
TEST_F(BlockCommandTest, AReferenceLeftOutOfTheBlockStillShows) {
  MakeBlockA();
  const int ref = h.doc().AddBlockReference("A", 300, 0, 0, 1, 1, 0);
  ASSERT_GE(h.doc().ExpandBlockReference(ref), 0);
  Line(0, 0, 50, 0);
  // Selects the package along with its reference, unlike a selection of the reference alone.
  h.doc().SelectAll(1, 0, 1);
  RegisterSelection("B", 0, 0);
  h.DialogCancel();
  const auto refs = Live(geometry::OBJ_BLOCK);
  ASSERT_EQ(refs.size(), 1u);
  // The number by which the reference finds its package; with 0 there would be none to look for.
  const int number = refs[0]->Get<std::uint16_t>(20);
  EXPECT_NE(number, 0);
  const int package = h.doc().FindBlockPackage(number, 0);
  EXPECT_GE(package, 0) << "the reference left in the drawing shows nothing";
  if (package >= 0) {
    // The package record and the two lines of "A", so the figures shown are complete.
    EXPECT_EQ(h.doc().RecordAt(package)->nrec(), 3);
    EXPECT_EQ(h.doc().RecordAt(package)->flag() & geometry::kFlagSelected, 0);
  }
  // The reference's figures went into the block frozen, behind the line.
  const int index = h.doc().FindBlockIndex("B");
  ASSERT_GE(index, 0);
  // The line, then the package record with its two lines: 1 + 3.
  EXPECT_EQ(document::BlockRecordCount(*h.doc().block_table().entry(index)), 4);
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 0u) << "the registered line stayed";
}

}  // namespace
}  // namespace commands::layer
