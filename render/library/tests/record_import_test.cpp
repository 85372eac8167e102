// Importing records of another drawing: where a selection lands, what is
// skipped past record 200, the undo history and the selection block a drag
// carries.
#include "render/library/record_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "render/files/render_file.h"
#include "render/library/import_dialog.h"
#include "render/library/open_drawing_choice.h"
#include "render/render_dialogs.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "render/lights/light_property.h"
#include "render/materials/material_property.h"
#include "render/preview/tests/editor_test_support.h"

namespace render::library {
namespace {

namespace fs = std::filesystem;

// Source and target intensities lie in separate ranges, so a value tells where a record came from:
// 4 in the target is source record 4, while 1013 is target record 13 left alone.
class RecordImportTest : public render::testing::EditorTest {
 protected:
  RecordImportTest() {
    // The null pointer with count 0 leaves the material side out; just the light table is filled
    // with defaults.
    InitTables(import.target, 256, nullptr, 0);
    // Source record n has intensity n, target records intensity 1000 + n.
    for (int n = 1; n <= 200; ++n) {
      import.source[n].Intensity = n;
      import.target[n].Intensity = 1000 + n;
    }
  }
  // Takes record numbers, not list items. The cast loses nothing because the intensities read
  // through it are whole numbers.
  std::vector<int> Intensities(std::initializer_list<int> records) {
    std::vector<int> out;
    for (int r : records) out.push_back(static_cast<int>(import.target[r].Intensity));
    return out;
  }
  LightImport import;
};

// List items count from 0 and records from 1. A selected record lands as far from the anchor as it
// was from the first selected one: 4 goes to 11, 5 to 12, and 8 to 11 + (8 - 4) = 15.
TEST_F(RecordImportTest, TheSelectionKeepsItsShapeFromTheAnchor) {
  std::vector<int> changed;
  import.target_changed = [&](int record) { changed.push_back(record); };
  import.Import({3, 4, 7}, 10);  // records 4, 5, 8 onto the item of record 11
  EXPECT_EQ(Intensities({11, 12, 13, 14, 15}), (std::vector<int>{4, 5, 1013, 1014, 8}));
  // The callback gets record numbers, in writing order, and is not called for the gap at 13 and
  // 14.
  EXPECT_EQ(changed, (std::vector<int>{11, 12, 15}));
  EXPECT_TRUE(services.messages.empty());

  import.Import({0, 1}, -1);  // no target selected: record 1 first
  EXPECT_EQ(Intensities({1, 2}), (std::vector<int>{1, 2}));
}

// Items 5, 6 and 7 are records 6, 7 and 8, and item 199 is record 200. Record 6 fits; the other
// two would land on 201 and 202 and are dropped, with one message for both.
TEST_F(RecordImportTest, RecordsPastTwoHundredAreSkippedWithOneMessage) {
  import.Import({5, 6, 7}, 199);
  EXPECT_EQ(import.target[200].Intensity, 6);
  EXPECT_EQ(import.target[0].Intensity, 0) << "slot 0 never changes";
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "無効なライト番号にインポートしようとしました。");

  MaterialImport materials;
  // Item 0 lands on material 200 and item 1 would need 201, so the material wording of the message
  // is due.
  materials.Import({0, 1}, 199);
  EXPECT_EQ(services.messages.back().text, "無効な材質番号にインポートしようとしました。");
}

// The history is a line of steps: Undo and Redo walk along it, and an import made after an Undo
// cuts off what lay ahead.
TEST_F(RecordImportTest, UndoRedoAndANewImportDropsTheRedoStep) {
  EXPECT_FALSE(import.CanUndo());
  EXPECT_FALSE(import.CanRedo());
  import.Import({0}, 4);  // record 1 onto 5
  import.Import({1}, 4);  // record 2 onto 5
  EXPECT_EQ(import.target[5].Intensity, 2);
  import.Redo();  // nothing to redo
  // Redo at the newest step must leave the target alone rather than apply the last import again.
  EXPECT_EQ(import.target[5].Intensity, 2);
  import.Undo();
  // Undo goes back one import, to the state between the two, not to the state before both.
  EXPECT_EQ(import.target[5].Intensity, 1);
  EXPECT_TRUE(import.CanRedo());
  import.Undo();
  EXPECT_EQ(import.target[5].Intensity, 1005) << "both undone: as before both";
  EXPECT_FALSE(import.CanUndo());
  import.Redo();
  EXPECT_EQ(import.target[5].Intensity, 1);
  import.Import({9}, 19);
  EXPECT_FALSE(import.CanRedo()) << "the redo branch is gone";
  // One step was left after the Redo and the new import is the second; the step that could have
  // been redone is no longer counted.
  EXPECT_EQ(import.steps(), 2);
  import.Import({}, 0);  // an empty step still counts
  EXPECT_EQ(import.steps(), 3);
  import.Undo();
  // That Undo took back the empty step, so record 10, imported onto 20 before it, is still there.
  EXPECT_EQ(import.target[20].Intensity, 10);
}

// ReadSource is given the drawing's path and finds the render file beside it. It replaces the
// whole source table, so nothing of an earlier source may show through.
TEST_F(RecordImportTest, TheSourceComesFromTheDrawingsRenderFile) {
  std::random_device random;
  // The random part of the name keeps runs at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("orv_import_" + std::to_string(random()));
  fs::create_directories(dir);
  LightRecord lights[256]{};
  InitTables(lights, 256, nullptr, 0);
  lights[4].Kind = 4;
  lights[4].Intensity = 7;
  // The other three tables are null, so the file is written from the lights alone.
  ASSERT_EQ(WriteRenderFile({lights, nullptr, nullptr, nullptr}, dir / "house.mpz", false), RenderFileWrite::kWritten);
  import.ReadSource(dir / "house.mpz");
  EXPECT_EQ(import.source[4].Kind, 4);
  EXPECT_EQ(import.source[4].Intensity, 7);
  // The fixture had put 5 here. The default 1 shows that records are replaced even where the
  // file's light was left at its defaults.
  EXPECT_EQ(import.source[5].Intensity, 1) << "the others at their defaults";

  // A damaged or missing file: default records, no message.
  std::ofstream(dir / "bad.mml", std::ios::binary) << "\x01\x02garbage";
  import.ReadSource(dir / "bad.mpz");
  // Source light 4 was of kind 4 after the good file, so equality with an untouched default light
  // proves that the failed read cleared it.
  EXPECT_EQ(import.source[4].Kind, lights[5].Kind);
  import.ReadSource(dir / "none.mpz");
  EXPECT_EQ(import.source[4].Intensity, 1);
  EXPECT_TRUE(services.messages.empty());
  std::error_code ec;
  // The overload with an error code does not throw, so a directory that cannot be removed does not
  // fail the test.
  fs::remove_all(dir, ec);
}

// A block starts with a four-byte count, low byte first, followed by the positions. The reader
// answers an empty optional for a bad block, which is different from a valid block with no
// positions.
TEST(SelectionBlock, OnlyExactWellFormedBlocksAreRead) {
  EXPECT_EQ(ReadSelectionBlock(MakeSelectionBlock({3, 4, 7})), (std::vector<int>{3, 4, 7}));
  EXPECT_EQ(ReadSelectionBlock(MakeSelectionBlock({})), std::vector<int>{});
  std::vector<int> all(200);
  for (int i = 0; i < 200; ++i) all[i] = i;
  // Positions 0 to 199 are the largest selection there can be and must still be read.
  EXPECT_TRUE(ReadSelectionBlock(MakeSelectionBlock(all)));
  std::string extra = MakeSelectionBlock({1});
  extra += '\0';
  // The ways a block can be off: a length that disagrees with the count in either direction, a
  // position outside 0 to 199, positions that do not strictly ascend, and counts no list could
  // have.
  const std::string cases[] = {
      "",
      "\x01\x00\x00",
      MakeSelectionBlock({1}).substr(0, 7),  // count says more than there is
      extra,                                 // and less
      MakeSelectionBlock({200}),             // past the list
      MakeSelectionBlock({-1}),
      MakeSelectionBlock({4, 3}),  // not ascending
      MakeSelectionBlock({2, 2}),
      std::string("\xff\xff\xff\x7f", 4),  // a huge count
      std::string("\xff\xff\xff\xff", 4),  // a negative one
  };
  // The blocks are binary, so a failure prints the size to tell which case it was.
  for (const std::string& bad : cases) EXPECT_FALSE(ReadSelectionBlock(bad)) << bad.size();
  all.push_back(200);
  EXPECT_FALSE(ReadSelectionBlock(MakeSelectionBlock(all))) << "201 positions";
}

// The dialog: ">>" on the selection, the buttons following the history,
// drops only from its own source list, and a right click that clears the
// selection.
TEST_F(RecordImportTest, TheDialogCopiesUndoesAndTakesOnlyItsOwnDrops) {
  // The dialog has records of its own; the fixture's import object plays no part here, so the same
  // numbering is set up again.
  CLightImportDlg dialog;
  for (int n = 1; n <= 200; ++n) {
    dialog.records.source[n].Intensity = n;
    dialog.records.target[n].Intensity = 1000 + n;
  }
  dialog.Open();
  EXPECT_FALSE(dialog.Enabled(kImportUndo));
  EXPECT_FALSE(dialog.Enabled(kImportRedo));
  // Items 3, 4 and 7 are records 4, 5 and 8. With target item 9, which is record 10, they land on
  // 10, 11 and 14.
  dialog.source_selected[3] = dialog.source_selected[4] = dialog.source_selected[7] = true;
  dialog.target_item = 9;
  dialog.PressButton(kImportCopy);
  EXPECT_EQ(dialog.records.target[10].Intensity, 4);
  EXPECT_EQ(dialog.records.target[14].Intensity, 8);
  // Clearing the source selection leaves the target item as it was, so the next copy lands on
  // record 10 again.
  dialog.PressButton(kImportDeselectAll);
  dialog.source_selected[0] = true;
  dialog.PressButton(kImportCopy);
  EXPECT_EQ(dialog.records.target[10].Intensity, 1);
  EXPECT_TRUE(dialog.Enabled(kImportUndo));
  dialog.PressButton(kImportUndo);
  EXPECT_EQ(dialog.records.target[10].Intensity, 4);
  EXPECT_TRUE(dialog.Enabled(kImportRedo));
  const std::string block = MakeSelectionBlock({1});
  // The block itself is well formed. The second argument says whether it comes from this dialog's
  // own source list, and false is enough to refuse it.
  EXPECT_FALSE(dialog.DropBlock(block, false, 30)) << "a block of another dialog";
  EXPECT_EQ(dialog.records.target[31].Intensity, 1031);
  // Item 1 is record 2 and item 30 is record 31. The earlier Undo had left a step to redo, which
  // this drop must discard as the copy button does.
  ASSERT_TRUE(dialog.DropBlock(block, true, 30));
  EXPECT_EQ(dialog.records.target[31].Intensity, 2);
  EXPECT_FALSE(dialog.Enabled(kImportRedo)) << "a new import drops the redo step";
  // Coming from the own list does not excuse a block that is cut short.
  EXPECT_FALSE(dialog.DropBlock(MakeSelectionBlock({1}).substr(0, 6), true, 30));

  // A right click clears the selection: ">>" then copies nothing.
  dialog.PressButton(kImportSelectAll);
  EXPECT_EQ(dialog.SelectedPositions().size(), 200u);
  // Had any of the 200 positions stayed selected, the copy below would start with an earlier
  // record than item 5, and target record 1 would not get intensity 6.
  dialog.ClearSourceSelection();
  dialog.target_item = -1;
  dialog.source_selected[5] = true;
  dialog.PressButton(kImportCopy);
  EXPECT_EQ(dialog.records.target[1].Intensity, 6) << "no target item: the selection starts at record 1";
  dialog.PressButton(2);
}

// The key state and both choosers are replaceable functions of the dialog, so the test picks the
// source without a keyboard or a file window.
TEST_F(RecordImportTest, TheSourceIsAFileOrAnOpenDrawing) {
  CMaterialImportDlg dialog;
  bool both_keys = false;
  dialog.ctrl_and_shift_held = [&] { return both_keys; };
  dialog.choose_drawing = [] { return std::optional<fs::path>("/nowhere/house.mpz"); };
  dialog.choose_open_drawing = [] {
    // The table is indexed by record number, like the dialog's own, so slot 3 must arrive as
    // source material 3.
    OpenDrawingTable<MaterialRecord> open{"図面1", std::vector<MaterialRecord>(256)};
    open.table[3].Ambient = 0.9;
    return std::optional(open);
  };
  dialog.Open();
  dialog.PressButton(kImportBrowse);
  EXPECT_EQ(dialog.Text(kImportPath), "/nowhere/house.mpz");
  // The drawing does not exist, yet its path is shown and the source falls back to default
  // materials without a message.
  EXPECT_DOUBLE_EQ(dialog.records.source[3].Ambient, 0.2) << "no render file: defaults";
  // The key function holds a reference to this flag, so the next press of the button takes the
  // other way.
  both_keys = true;
  dialog.PressButton(kImportBrowse);
  EXPECT_EQ(dialog.Text(kImportPath), "図面1");
  EXPECT_DOUBLE_EQ(dialog.records.source[3].Ambient, 0.9);
  EXPECT_TRUE(services.messages.empty());
  dialog.PressButton(2);
}

// The property dialogs' "ｲﾝﾎﾟｰﾄ(&I)...": OK takes the imported table,
// Cancel leaves the dialog's table as it was.
TEST_F(RecordImportTest, ThePropertyDialogsImportThroughTheirButton) {
  lights::CLightPropertyDlg lights_dialog;
  for (int n = 1; n <= 200; ++n) InitLight(&lights_dialog.lights[n]);
  lights_dialog.Open();
  ASSERT_TRUE(lights_dialog.Enabled(lights::kLightImportButton));
  int result = 2;
  // The runner stands in for the modal loop: it gets the dialog about to be shown, does what a
  // user would do, and returns the button that closed it.
  ui::SetModalRunner([&](ui::DialogModel& model) {
    // A cast to a reference throws when another dialog was opened, so the wrong one cannot pass
    // unnoticed.
    auto& d = dynamic_cast<CLightImportDlg&>(model);
    d.Open();
    // The source record is written directly, which saves a render file. Item 1 is light 2 and
    // target item 6 is light 7.
    d.records.source[2].Kind = 4;
    SetFieldText(d.records.source[2].Name, "spot");
    d.source_selected[1] = true;
    d.target_item = 6;
    d.PressButton(kImportCopy);
    d.PressButton(result);
    return result;
  });
  lights_dialog.PressButton(lights::kLightImportButton);
  // Light 8 is touched by neither run and serves as the default to compare with.
  EXPECT_EQ(lights_dialog.lights[7].Kind, lights_dialog.lights[8].Kind) << "cancelled";
  // The runner reads this by reference, so the second press repeats the same steps but ends with
  // OK.
  result = 1;
  lights_dialog.PressButton(lights::kLightImportButton);
  EXPECT_EQ(lights_dialog.lights[7].Kind, 4);
  // The property dialog's labels have to follow the imported table, not just its records.
  EXPECT_EQ(lights_dialog.list().Label(6), "7 : spot");

  materials::CMaterialPropertyDlg materials_dialog;
  InitTables(nullptr, 0, materials_dialog.materials, 256);
  materials_dialog.Open();
  ASSERT_TRUE(materials_dialog.Enabled(materials::kMaterialImportButton));
  ui::SetModalRunner([](ui::DialogModel& model) {
    auto& d = dynamic_cast<CMaterialImportDlg&>(model);
    d.Open();
    // No target item is set, so source material 1 goes to material 1. Import items start at
    // material 1, while the property dialog's list starts at the base material, hence Label(1).
    SetFieldText(d.records.source[1].Name, "brick");
    d.source_selected[0] = true;
    d.PressButton(kImportCopy);
    d.PressButton(1);
    return 1;
  });
  materials_dialog.PressButton(materials::kMaterialImportButton);
  EXPECT_EQ(FieldText(materials_dialog.materials[1].Name), "brick");
  EXPECT_EQ(materials_dialog.list().Label(1), "1 : brick");
}

// Ctrl+Shift on "参照": the chooser of open drawings lists them by title,
// and the chosen drawing's table is the source; a cancelled chooser or no
// selection gives nothing.
TEST_F(RecordImportTest, TheOpenDrawingComesFromTheDocumentChooser) {
  fileio::DrawingDocuments documents;
  // The titles are added out of alphabetical order on purpose: row 0 of the chooser is then the
  // second document, which catches a row used directly as a document index.
  for (const char* title : {"wing.mpz", "hall.mpz"}) {
    auto drawing = std::make_unique<fileio::OpenedDrawing>();
    drawing->doc = std::make_unique<document::COrvaneDoc>();
    drawing->state = std::make_unique<fileio::DrawingFileState>();
    drawing->state->title = title;
    drawing->visible = true;
    documents.Adopt(std::move(drawing));
  }
  document::RenderTables& hall = documents.drawings()[1]->doc->reference_expansion().tables;
  // The document keeps its tables as bytes. The record is a copy, so changes reach the drawing
  // when RecordToBytes writes them back.
  LightRecord spot = RecordFromBytes<LightRecord>(hall.light(5));
  spot.Kind = 4;
  SetFieldText(spot.Name, "spot");
  RecordToBytes(spot, hall.light(5));
  MaterialRecord brick = RecordFromBytes<MaterialRecord>(hall.material(7));
  SetFieldText(brick.Name, "brick");
  RecordToBytes(brick, hall.material(7));

  int answer = 1;
  std::vector<std::string> listed;
  ui::SetModalRunner([&](ui::DialogModel& model) {
    auto& chooser = dynamic_cast<CSelectDocumentDlg&>(model);
    chooser.Open();
    // Kept for the check outside the runner, where the sorted order of the titles is compared.
    listed = chooser.Control(kSelectDocumentList).items;
    chooser.UserSelect(kSelectDocumentList, 0);  // "hall.mpz" sorts first
    chooser.PressButton(answer);
    return answer;
  });
  std::optional<OpenDrawingTable<LightRecord>> lights = ChooseOpenDrawingLights(documents);
  ASSERT_TRUE(lights);
  EXPECT_EQ(listed, (std::vector<std::string>{"hall.mpz", "wing.mpz"}));
  EXPECT_EQ(lights->title, "hall.mpz");
  ASSERT_EQ(lights->table.size(), 256u);
  EXPECT_EQ(lights->table[5].Kind, 4);
  // The same runner serves both kinds, since lights and materials are chosen through the same
  // chooser dialog.
  std::optional<OpenDrawingTable<MaterialRecord>> materials_table = ChooseOpenDrawingMaterials(documents);
  ASSERT_TRUE(materials_table);
  EXPECT_EQ(FieldText(materials_table->table[7].Name), "brick");

  // Through the dialog: Ctrl+Shift held, the chooser's drawing is the source.
  CLightImportDlg dialog;
  dialog.ctrl_and_shift_held = [] { return true; };
  dialog.choose_open_drawing = [&] { return ChooseOpenDrawingLights(documents); };
  // The import dialog is opened directly, not through the modal runner, which here accepts nothing
  // but the chooser.
  dialog.Open();
  dialog.PressButton(kImportBrowse);
  EXPECT_EQ(dialog.Text(kImportPath), "hall.mpz");
  EXPECT_EQ(dialog.records.source[5].Kind, 4);
  dialog.PressButton(2);

  answer = 2;
  EXPECT_FALSE(ChooseOpenDrawingLights(documents)) << "a cancelled chooser gives nothing";
  // The runner refers to locals of this test, so it is taken out before they go.
  ui::SetModalRunner(nullptr);
}

}  // namespace
}  // namespace render::library
