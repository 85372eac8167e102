/*
 * Tests the overlay manager, which edits a list of the drawing's overlay references in a dialog
 * and writes them back on OK. The fixture puts two overlays at the top level and a third inside a
 * package, so tests can see which are listed and which are left alone. Dialog actions change the
 * dialog's items; TopLevelOverlays then reads the drawing's records to show what OK stored. Host,
 * caches and references belong to the fixture and are unhooked in TearDown. Picks leave the
 * dialog, take clicks in the view, and bring it back with the item changed.
 */
#include "commands/document/overlay_manage_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "command/testing/command_harness.h"
#include "document/linked_files.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/linked_file_paths.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace document {
namespace {

using command::testing::CommandHarness;
using geometry::PrimitiveRecord;

// COverlayManage is put in this slot by SetUp, before a test starts it.
constexpr int kOverlaySlot = 9;

// Every overlaid drawing is one line from (0, 0) to (10, 0).
class FakeCaches : public LinkedFileCaches {
 public:
  LinkedFileCacheEntry* LoadSymbol(std::string_view) override { return nullptr; }
  // An entry is built on the first request for a path and returned again later, so its address
  // stays valid while the cache lives. The load count rises on repeated requests too.
  LinkedFileCacheEntry* LoadOverlay(std::string_view path) override {
    ++loads[std::string(path)];
    auto& entry = entries[std::string(path)];
    if (!entry) {
      entry = std::make_unique<LinkedFileCacheEntry>();
      entry->path = std::string(path);
      // All entries share one document, so a test can recognise the overlay handed to the layer
      // dialog by its address, whichever path was loaded.
      entry->document = &drawing;
      PrimitiveRecord line{};
      line.set_type(geometry::OBJ_LINE);
      line.set_nrec(1);
      // The doubles at 16 and 24 are the start point and those at 32 and 40 the end point; the
      // rubber band checks below read offset 16 again as the start x.
      line.Set<double>(16, 0.0);
      line.Set<double>(24, 0.0);
      line.Set<double>(32, 10.0);
      line.Set<double>(40, 0.0);
      // The end mark closes the record list, so a walk over the saved records stops after the
      // line.
      PrimitiveRecord end{};
      end.set_type(geometry::EMARK);
      entry->saved_records = {line, end};
    }
    return entry.get();
  }
  COrvaneDoc drawing;
  std::map<std::string, std::unique_ptr<LinkedFileCacheEntry>> entries;
  std::map<std::string, int> loads;
};

class FakeHost : public OverlayManageHost {
 public:
  // An empty chosen path stands for a cancelled file dialog, and the output is then not written.
  bool ChooseOverlayFile(std::string* path) override {
    if (chosen.empty()) return false;
    *path = chosen;
    return true;
  }
  // Records what was offered before deciding, so a test can check it even for a cancelled dialog.
  // When accepted, layer 5 alone stays on among 1 to 255; element 0 is left as it came.
  bool PickLayers(COrvaneDoc* overlay, std::array<bool, 256>* shown) override {
    offered_overlay = overlay;
    offered_shown = *shown;
    if (!pick_layers) return false;
    for (int layer = 1; layer <= 255; ++layer) (*shown)[layer] = layer == 5;
    return true;
  }
  LinkedFileCaches* Caches() override { return &caches; }
  void PurgeUnusedOverlays() override { ++purges; }
  void UpdateAllViews(COrvaneDoc&) override { ++view_updates; }

  FakeCaches caches;
  std::string chosen;
  bool pick_layers = false;
  COrvaneDoc* offered_overlay = nullptr;
  std::array<bool, 256> offered_shown{};
  int purges = 0, view_updates = 0;
};

// The live overlay references of the drawing's top level, as items.
std::vector<OverlayItem> TopLevelOverlays(COrvaneDoc& doc) {
  std::vector<OverlayItem> out;
  // The walk steps over whole primitives, so an overlay within a package is passed over: the
  // record it meets there is the package's head.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_OVERLAY)
      out.push_back(MakeOverlayItem(doc.records() + p.index, p.count));
  return out;
}

class OverlayManageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&h.profile());
    SetOverlayManageHost(&host);
    // The references work on the harness document and the host's caches, so both must exist first.
    refs = std::make_unique<DocumentReferences>(h.doc(), &host.caches, nullptr);
    SymbolPlacement shown;
    shown.x = 100;
    // The two placements differ in position, flags, rotation and layer mode, so a mix-up of rows
    // or columns shows in the tests.
    shown.layer_mode = kOverlayLayersAll;
    ASSERT_GE(refs->AddOverlayReference(nullptr, "R:\\plans\\first.mpz", shown), 0);
    SymbolPlacement hidden;
    hidden.flag = kOverlayHidden | kOverlayGrey;
    hidden.zrotate = 30;
    ASSERT_GE(refs->AddOverlayReference(nullptr, "R:\\plans\\second.mpz", hidden), 0);
    // An overlay inside a package is not listed and stays as it is.
    std::vector<PrimitiveRecord> inner =
        refs->MakeOverlayReference(nullptr, "R:\\plans\\inner.mpz", SymbolPlacement{});
    // The package is one head record followed by the overlay's records. Its record count includes
    // the head and can be set only after the insertion, when the full size is known.
    std::vector<PrimitiveRecord> package(1);
    package[0].set_type(geometry::OBJ_PACKAGE);
    package.insert(package.end(), inner.begin(), inner.end());
    package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
    ASSERT_GE(h.doc().AddPrimitive(static_cast<int>(package.size()), package.data()), 0);
    // Adding the references changed the drawing; clearing the flag leaves later checks to the
    // command.
    h.doc().SetModifiedFlag(false);
    cmd = h.Put<COverlayManage>(kOverlaySlot);
  }
  void TearDown() override {
    // The references are dropped while the document and caches they were built on still exist, and
    // the globals are cleared after that.
    refs.reset();
    SetOverlayManageHost(nullptr);
    platform::SetAppProfile(nullptr);
  }
  // Runs the queue before looking for the dialog, so that work posted by the start is done.
  void Start() {
    ASSERT_TRUE(h.app().StartCommand(COverlayManage::kCommandId, "OVERLAY", 0, false));
    h.RunUntilIdle();
    ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->dialog());
  }
  COverlayDlg& dialog() { return *cmd->dialog(); }
  // The live primitives of the drawing, byte for byte but for the undo
  // levels of their heads, in a fixed order (undo may bring a primitive
  // back at another place in the array).
  std::vector<std::string> LiveRecords() {
    std::vector<std::string> out;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
      // A record is 64 bytes, so a primitive of 3 records gives a string of 192.
      std::string bytes(reinterpret_cast<const char*>(h.doc().records()[p.index].bytes),
                        static_cast<std::size_t>(p.count) * 64);
      // Clears the undo level in the head record. Undo may leave another level there though the
      // primitive is otherwise the same.
      bytes[12] = bytes[13] = 0;
      out.push_back(std::move(bytes));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  CommandHarness h;
  FakeHost host;
  std::unique_ptr<DocumentReferences> refs;
  COverlayManage* cmd = nullptr;
};

TEST_F(OverlayManageTest, ListsTheTopLevelOverlaysWithTheirSwitches) {
  Start();
  EXPECT_EQ(dialog().caption(), "オーバーレイ");
  ASSERT_EQ(dialog().items.size(), 2u);
  struct Row {
    std::vector<std::string> cells;
  };
  // The hidden flag turns the second row's third cell to しない and the grey flag its sixth to グレー.
  // The print and snap cells stay する in both rows.
  const Row rows[] = {
      {{"first.mpz", "R:\\plans\\", "する", "する", "する", "そのまま", "全て"}},
      {{"second.mpz", "R:\\plans\\", "しない", "する", "する", "グレー", "保存時"}},
  };
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < kOverlayColumns; ++c)
      EXPECT_EQ(dialog().CellText(r, c), rows[r].cells[static_cast<std::size_t>(c)]) << r << "," << c;
  // Nothing selected: the defaults for new items, and no layers one by one.
  EXPECT_FALSE(dialog().Enabled(COverlayDlg::kLayersOneByOne));
  // With nothing in the profile, grey is on for new items.
  EXPECT_EQ(dialog().CheckState(COverlayDlg::kGray), 1);
  EXPECT_EQ(dialog().Selection(COverlayDlg::kLayerCombo), 0);
  // One row: its placement in the edits.
  dialog().UserSelectRows({1});
  EXPECT_EQ(dialog().Text(COverlayDlg::kRotation), "30");
  // The second overlay is hidden, so its display box is clear, not indeterminate: a single row has
  // nothing to disagree with.
  EXPECT_EQ(dialog().CheckState(COverlayDlg::kDisplay), 0);
  EXPECT_TRUE(dialog().Enabled(COverlayDlg::kLayersOneByOne));
}

TEST_F(OverlayManageTest, CancelLeavesTheDrawingAndTheUndoCountAsBefore) {
  // Copied before the command starts, so whatever it does to the drawing while the dialog is open
  // must be gone after Cancel.
  const std::vector<std::string> before = LiveRecords();
  const int undo_before = h.doc().undo_count();
  Start();
  dialog().UserSelectRows({0, 1});
  dialog().PressButton(COverlayDlg::kDelete);
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(LiveRecords(), before);
  // The records alone would not be enough: an undo step left behind would give the user an empty
  // step to undo.
  EXPECT_EQ(h.doc().undo_count(), undo_before);
  EXPECT_FALSE(h.doc().IsModified());
  // Unused overlays are purged once on Cancel as well, since files may have been loaded while the
  // dialog was open.
  EXPECT_EQ(host.purges, 1);
}

TEST_F(OverlayManageTest, OkRebuildsTheReferencesAsOneUndoableStep) {
  const std::vector<std::string> before = LiveRecords();
  const int undo_before = h.doc().undo_count();
  Start();
  h.DialogOk();
  EXPECT_EQ(h.app().current_command(), nullptr);
  // Nothing was edited, yet OK still writes the references anew. The removal and the adding must
  // share one undo step, so the count rises by 1 and not by 2.
  EXPECT_EQ(h.doc().undo_count(), undo_before + 1);
  EXPECT_TRUE(h.doc().IsModified());
  std::vector<OverlayItem> now = TopLevelOverlays(h.doc());
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].absolute_path(), "R:\\plans\\first.mpz");
  EXPECT_EQ(now[0].x, 100);
  EXPECT_EQ(now[1].overlayflag, kOverlayHidden | kOverlayGrey);
  EXPECT_EQ(now[1].zrotate, 30);
  // The package's overlay stayed; undo brings back the drawing as it was.
  h.doc().UndoStep();
  h.doc().Compact();
  // The sorted comparison covers the package and its inner overlay along with the two listed
  // references.
  EXPECT_EQ(LiveRecords(), before);
}

// OK with one row selected keeps the base point and the rotation the
// drawing holds: the edits show them to 14 digits, and reading back the
// edits no one typed into cut a base point of 100 / 3 to 33.333333333333.
// A value typed into an edit and OK pressed at once is still the one kept.
TEST_F(OverlayManageTest, OkKeepsTheBasePointsNoOneTypedOver) {
  // Thirds and sevenths have no exact short decimal form, so any trip through the edit's text
  // changes the stored double.
  SymbolPlacement third;
  third.x = 100.0 / 3;
  third.y = -2.0 / 3;
  third.zrotate = 200.0 / 7;
  ASSERT_GE(refs->AddOverlayReference(nullptr, "R:\\plans\\third.mpz", third), 0);
  Start();
  dialog().UserSelectRows({2});
  ASSERT_EQ(dialog().Text(COverlayDlg::kBaseX), "33.333333333333");
  // The edit is never left before OK is pressed, so OK itself has to take up the text still
  // pending in it.
  dialog().UserFocus(COverlayDlg::kBaseZ);
  dialog().UserSetText(COverlayDlg::kBaseZ, "12.5");
  dialog().PressButton(1);
  h.RunUntilIdle();
  std::vector<OverlayItem> now = TopLevelOverlays(h.doc());
  ASSERT_EQ(now.size(), 3u);
  // Compared exactly on purpose: the value cut to 14 digits is off by about 3e-13, which a
  // tolerance of 1e-9 would let pass.
  EXPECT_EQ(now[2].x, 100.0 / 3);
  EXPECT_EQ(now[2].y, -2.0 / 3);
  EXPECT_EQ(now[2].zrotate, 200.0 / 7);
  EXPECT_EQ(now[2].z, 12.5);
}

TEST_F(OverlayManageTest, SwitchesOfSelectedItemsAndDefaults) {
  Start();
  // Two rows that differ in display: indeterminate; checking it shows both.
  dialog().UserSelectRows({0, 1});
  // State 2 is the indeterminate box; the layer combo shows the same disagreement by selecting
  // nothing, -1.
  EXPECT_EQ(dialog().CheckState(COverlayDlg::kDisplay), 2);
  EXPECT_EQ(dialog().Selection(COverlayDlg::kLayerCombo), -1);
  dialog().UserSetChecked(COverlayDlg::kDisplay, true);
  // The first item was already shown, so the second is the one that proves the switch reached the
  // whole selection.
  EXPECT_EQ(dialog().items[1].overlayflag & kOverlayHidden, 0);
  EXPECT_EQ(dialog().CheckState(COverlayDlg::kDisplay), 1);
  dialog().UserSelect(COverlayDlg::kLayerCombo, kOverlayLayersSaved);
  EXPECT_EQ(dialog().items[0].overlaylayer, kOverlayLayersSaved);
  // The base point edit moves every selected item; text that is no number
  // changes nothing.
  dialog().UserSetText(COverlayDlg::kBaseY, "12.5");
  // Leaving the edit is what applies the text; setting it alone does not count as finished typing.
  dialog().UserLeaveControl(COverlayDlg::kBaseY);
  dialog().UserSetText(COverlayDlg::kBaseX, "abc");
  dialog().UserLeaveControl(COverlayDlg::kBaseX);
  EXPECT_EQ(dialog().items[0].y, 12.5);
  EXPECT_EQ(dialog().items[1].y, 12.5);
  // The refused text leaves the first item's x at 100.
  EXPECT_EQ(dialog().items[0].x, 100);
  // In-place choices in the cells.
  dialog().UserChooseCell(0, 3, 1);
  // The arguments are row, column and choice: choice 1 of column 3 stops printing, and choice 0 of
  // column 5 selects grey.
  dialog().UserChooseCell(0, 5, 0);
  EXPECT_EQ(dialog().CellText(0, 3), "しない");
  EXPECT_EQ(dialog().CellText(0, 5), "グレー");
  // Nothing selected: the check boxes set the defaults, kept on OK.
  dialog().UserSelectRows({});
  dialog().UserSetChecked(COverlayDlg::kSnap, false);
  dialog().UserSelect(COverlayDlg::kLayerCombo, kOverlayLayersAll);
  h.DialogOk();
  EXPECT_EQ(h.profile().GetInt("OverlayManage", "bSnap", -1), 0);
  // The stored number is the layer mode itself, so the choice of all layers is kept as 1.
  EXPECT_EQ(h.profile().GetInt("OverlayManage", "nLayer", -1), 1);
  std::vector<OverlayItem> now = TopLevelOverlays(h.doc());
  ASSERT_EQ(now.size(), 2u);
  // The snap and layer defaults set with nothing selected do not reach existing items: the first
  // overlay carries just the two flags chosen in its cells.
  EXPECT_EQ(now[0].overlayflag, kOverlayNoPrint | kOverlayGrey);
  EXPECT_EQ(now[1].y, 12.5);
}

TEST_F(OverlayManageTest, AddTakesOnlyDrawingFilesAndDeleteRemovesTheSelection) {
  // Both defaults are turned off before Start, so a new item should be hidden and not grey, which
  // is not what an empty profile gives.
  h.profile().WriteInt("OverlayManage", "bDisplay", 0);
  h.profile().WriteInt("OverlayManage", "bGray", 0);
  Start();
  struct Case {
    std::string path;
    bool added;
  };
  // The extension is compared without regard to case: .Mpz is taken, while .mpx is refused with
  // one beep and no new row.
  for (const Case& c : {Case{"R:\\x\\plan.mpx", false}, Case{"R:\\x\\PLAN.Mpz", true}}) {
    SCOPED_TRACE(c.path);
    const std::size_t items = dialog().items.size();
    const int beeps = h.beeps();
    host.chosen = c.path;
    dialog().PressButton(COverlayDlg::kAdd);
    EXPECT_EQ(dialog().items.size(), items + (c.added ? 1 : 0));
    EXPECT_EQ(h.beeps(), beeps + (c.added ? 0 : 1));
  }
  // This refers to an element of the dialog's list, so it must not be used after the deletion
  // below.
  const OverlayItem& added = dialog().items.back();
  // The name keeps the case it was chosen with, although the check ignored case.
  EXPECT_EQ(added.file_name, "PLAN.Mpz");
  EXPECT_EQ(added.absolute_folder, "R:\\x\\");
  EXPECT_EQ(added.overlayflag, kOverlayHidden);
  // Takes the first row and the newly added third one, with a kept row between them. Deleting by
  // index must allow for rows moving up, or second.mpz would go instead.
  dialog().UserSelectRows({0, 2});
  dialog().PressButton(COverlayDlg::kDelete);
  ASSERT_EQ(dialog().items.size(), 1u);
  EXPECT_EQ(dialog().items[0].file_name, "second.mpz");
  h.DialogOk();
  std::vector<OverlayItem> now = TopLevelOverlays(h.doc());
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].file_name, "second.mpz");
}

TEST_F(OverlayManageTest, LayersOneByOneSetTheSelectedItemsLayerSets) {
  Start();
  dialog().UserSelectRows({0, 1});
  // Has to be set before the button is pressed, because the host answers the layer dialog at once.
  host.pick_layers = true;
  dialog().PressButton(COverlayDlg::kLayersOneByOne);
  EXPECT_EQ(host.offered_overlay, &host.caches.drawing);
  // An empty layer set shows every layer.
  EXPECT_TRUE(host.offered_shown[1]);
  EXPECT_TRUE(host.offered_shown[255]);
  for (const OverlayItem& item : dialog().items) {
    EXPECT_EQ(item.overlaylayer, kOverlayLayersChosen);
    // One dialog serves both selected items, and each receives the same set: bit 5 on, bit 6 off.
    // Choosing layers also changes their mode, or the set would not be used.
    EXPECT_EQ(geometry::TestLayerBit(item.layer_set.data(), 5), 1);
    EXPECT_EQ(geometry::TestLayerBit(item.layer_set.data(), 6), 0);
  }
  EXPECT_EQ(dialog().Selection(COverlayDlg::kLayerCombo), kOverlayLayersChosen);
  h.DialogOk();
  std::vector<OverlayItem> now = TopLevelOverlays(h.doc());
  ASSERT_EQ(now.size(), 2u);
  // Reads the set back from the drawing's records, on the second item, to show that OK stores it
  // for more than the first.
  EXPECT_EQ(geometry::TestLayerBit(now[1].layer_set.data(), 5), 1);
}

TEST_F(OverlayManageTest, PicksMoveAndTurnTheItemAndBringTheDialogBack) {
  h.app().settings.GCINEscapeBehavior = 0;
  Start();
  // A pick needs exactly one selected row.
  dialog().UserSelectRows({0, 1});
  const int beeps = h.beeps();
  // Two rows give no single item to move, so the button beeps and the dialog stays open.
  dialog().PressButton(COverlayDlg::kPickBase);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_TRUE(dialog().is_open());

  dialog().UserSelectRows({0});
  dialog().PressButton(COverlayDlg::kPickBase);
  h.RunUntilIdle();
  // Prompts are compared by message number, so a change of wording does not break the test.
  EXPECT_EQ(h.last_prompt(), platform::MessageText(45020));
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(45021));
  ASSERT_FALSE(cmd->rubber_band().empty()) << "the overlay follows the cursor";
  // Escape at the target asks for the base again.
  h.Key(command::kKeyEscape);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(45020));
  h.ClickAt(0, 0);
  // The overlay's line, placed at the item's insertion point, follows the
  // cursor.
  ASSERT_FALSE(h.frame().posted_requests.empty());
  command::InputRequest* request = h.frame().posted_requests.back();
  ASSERT_EQ(request->rubber_records, cmd->rubber_band().data());
  EXPECT_EQ(request->rubber_count, 2);
  // The cached line starts at x 0 and the item stands at x 100, so the band begins at 100 before
  // the cursor moves.
  EXPECT_DOUBLE_EQ(cmd->rubber_band()[0].Get<double>(16), 100);
  request->world = {4, 3, 0};
  cmd->UpdateRubberBand();
  // The band shifts by cursor minus base: 100 + (4 - 0) = 104.
  EXPECT_DOUBLE_EQ(cmd->rubber_band()[0].Get<double>(16), 104);
  h.ClickAt(10, 5);
  h.RunUntilIdle();
  ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->dialog());
  // The item moves by the same difference, from (100, 0) by (10, 5) to (110, 5).
  EXPECT_EQ(dialog().items[0].x, 110);
  EXPECT_EQ(dialog().items[0].y, 5);

  // The row is selected again because the pick button works on exactly one selected row.
  dialog().UserSelectRows({0});
  dialog().PressButton(COverlayDlg::kPickRotation);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_prompt(), platform::MessageText(45060));
  // Three clicks give the centre (0, 0), a direction to turn from towards (1, 0) and one to turn
  // to towards (0, 1), which makes a quarter turn anticlockwise.
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(45061));
  h.ClickAt(1, 0);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(45062));
  h.ClickAt(0, 1);
  h.RunUntilIdle();
  ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->dialog());
  EXPECT_NEAR(dialog().items[0].zrotate, 90, 1e-9);
  // The insertion point turns about the picked centre as well: at 90 degrees (x, y) becomes (-y,
  // x), so (110, 5) goes to (-5, 110). The tolerance allows for rounding in the trigonometry.
  EXPECT_NEAR(dialog().items[0].x, -5, 1e-9);
  EXPECT_NEAR(dialog().items[0].y, 110, 1e-9);

  // Escape at the first step of a pick shows the dialog unchanged.
  dialog().UserSelectRows({1});
  dialog().PressButton(COverlayDlg::kPickBase);
  h.RunUntilIdle();
  h.Key(command::kKeyEscape);
  h.RunUntilIdle();
  ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->dialog());
  // The second overlay was placed at x 0 and must still be there, since Escape came before any
  // point was taken.
  EXPECT_EQ(dialog().items[1].x, 0);

  h.DialogOk();
  std::vector<OverlayItem> now = TopLevelOverlays(h.doc());
  ASSERT_EQ(now.size(), 2u);
  // The move and the turn were made in the dialog's item; this shows that OK carries both into the
  // drawing.
  EXPECT_NEAR(now[0].x, -5, 1e-9);
  EXPECT_NEAR(now[0].zrotate, 90, 1e-9);
}

}  // namespace
}  // namespace document
