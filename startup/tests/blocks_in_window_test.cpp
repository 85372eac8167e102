// BLOCK and BINSERT through the real frame: the dialog windows, clicks in a
// drawing and Undo from the menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/layer/blocks/block_commands.h"
#include "commands/layer/blocks/qt/block_widgets.h"
#include "commands/layer/blocks/symbol_commands.h"
#include "document/references.h"
#include "fileio/drawing_io.h"
#include "fileio/linked_file_cache.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

using namespace commands::layer;

// Repeated because one event can post another; five passes keep the wait short and bounded.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Counts live primitives by the type of the record at each span's index, so a primitive counts
// once however many records its span covers.
int LiveOfType(document::COrvaneDoc& doc, int type) {
  int n = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == type) ++n;
  return n;
}

// Profile, views, dialogs and block commands are set up before CreateCommands is called, and each
// test starts with a harness of its own.
class BlocksInWindowTest : public ::testing::Test {
 protected:
  BlocksInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    ui::InstallQtDialogs();
    RegisterBlockCommands();
    InstallBlockDialogWidgets();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
  }
  // Clears the global profile pointer while the harness that owns the profile still exists;
  // members are destroyed after this body.
  ~BlocksInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  // A dialog that was open may have held the focus, so it is given back to the view before a
  // command starts or a click is sent.
  static void Refocus(CMainFrame& frame, QWidget* view) {
    frame.activateWindow();
    view->setFocus();
    Settle();
  }

  command::testing::CommandHarness harness;
};

// Two selected lines become block A, which is then placed twice. The dialogs and clicks must come
// in the order a user meets them, as each step waits for the one before.
TEST_F(BlocksInWindowTest, RegisterTwoLinesPlaceTwiceAndUndo) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  for (int index : {doc.AddLine(0, 0, 100, 0, 0, 0), doc.AddLine(0, 0, 0, 50, 0, 0)})
    doc.SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  // The flags were set on the records one by one, so the document counts its selection anew before
  // the command looks at it.
  doc.CountSelected();

  // BLOCK: the name "A", OK, then the base point.
  Refocus(frame, view);
  frame.DispatchCommand(CBLRegist::kCommandId);
  Settle();
  ui::DialogWidget* regist = ShownDialog(CBlockRegistDlg::kTemplateId);
  ASSERT_NE(regist, nullptr);
  auto* name = qobject_cast<QComboBox*>(regist->ControlWidget(CBlockRegistDlg::kName));
  ASSERT_NE(name, nullptr);
  name->setEditText("A");
  // Setting the text from code does not emit textEdited, which Qt keeps for the user's typing, so
  // the signal is sent by hand.
  emit name->lineEdit()->textEdited("A");
  Settle();
  PressDialogButton(regist, 1);
  Settle();
  EXPECT_EQ(ShownDialog(CBlockRegistDlg::kTemplateId), nullptr);
  Refocus(frame, view);
  ClickInWidget(view, QPoint(200, 200));
  Settle();
  ASSERT_TRUE(doc.HasBlock("A"));
  // The lines now belong to the block's definition and no longer count as live lines of the
  // drawing.
  EXPECT_EQ(LiveOfType(doc, geometry::OBJ_LINE), 0);
  // The dialog comes back for the next block; Cancel ends.
  ui::DialogWidget* again = ShownDialog(CBlockRegistDlg::kTemplateId);
  ASSERT_NE(again, nullptr);
  PressDialogButton(again, 2);
  Settle();
  EXPECT_EQ(harness.app().CurrentCommand(), nullptr);

  // BINSERT: "A" is chosen in the list; two clicks place two references.
  Refocus(frame, view);
  frame.DispatchCommand(CBLInsert::kCommandId);
  Settle();
  ui::DialogWidget* place = ShownDialog(CBlockPlaceDlg::kTemplateId);
  ASSERT_NE(place, nullptr);
  PressDialogButton(place, 1);
  Settle();
  Refocus(frame, view);
  ClickInWidget(view, QPoint(100, 100));
  Settle();
  ClickInWidget(view, QPoint(300, 150));
  Settle();
  // Each placement adds one OBJ_BLOCK and one OBJ_PACKAGE: two clicks make 2 and 2, and one undo
  // takes one of each away together.
  EXPECT_EQ(LiveOfType(doc, geometry::OBJ_BLOCK), 2);
  EXPECT_EQ(LiveOfType(doc, geometry::OBJ_PACKAGE), 2);

  // Undo from the menu takes the second away.
  frame.DispatchCommand(57643);
  Settle();
  EXPECT_EQ(LiveOfType(doc, geometry::OBJ_BLOCK), 1);
  EXPECT_EQ(LiveOfType(doc, geometry::OBJ_PACKAGE), 1);
}

TEST_F(BlocksInWindowTest, BlockListMirrorsAMultipleSelectionAndDeletesTheUnusedBlocks) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  for (const char* name : {"A", "B", "C"}) {
    const int first = doc.AddLine(0, 0, 10, 0, 0, 0);
    // Each line is turned into a block that nothing places, so all three are unused and may be
    // deleted.
    ASSERT_TRUE(doc.DefineBlock(first, name, 0, 0, 0, 0));
  }
  Refocus(frame, view);
  frame.DispatchCommand(CBLList::kCommandId);
  Settle();
  ui::DialogWidget* shown = ShownDialog(CBlockListDlg::kTemplateId);
  ASSERT_NE(shown, nullptr);
  auto* list = qobject_cast<QListWidget*>(shown->ControlWidget(CBlockListDlg::kList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  QWidget* place = shown->ControlWidget(CBlockListDlg::kPlace);
  ASSERT_NE(place, nullptr);
  // Placing needs a selection: the button is off now, on once rows are chosen, and off again after
  // the deletion.
  EXPECT_FALSE(place->isEnabled());
  // Rows 0 and 2 are A and C, with B left out between them, so a selection kept as a simple range
  // would be found out below.
  list->item(0)->setSelected(true);
  list->item(2)->setSelected(true);
  Settle();
  // The widget shows the list, but the command's own dialog object holds the rows it will act on,
  // so that object is checked as well.
  auto* dialog = dynamic_cast<CBlockListDlg*>(harness.app().CurrentOptionDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->selected_rows(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(place->isEnabled());
  PressDialogButton(shown, CBlockListDlg::kDelete);
  Settle();
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("B"));
  // B has moved from row 1 to row 0. A selection kept by row number would now point at B, which
  // nobody chose.
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_FALSE(place->isEnabled());
  PressDialogButton(shown, 1);
  Settle();
  EXPECT_EQ(harness.app().CurrentCommand(), nullptr);
}

TEST_F(BlocksInWindowTest, SymbolPlacedByAClickExplodesIntoItsRecordsAndUndoBringsItBack) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time apart.
  const fs::path folder = fs::temp_directory_path() / ("orv_symbol_window_" + std::to_string(::getpid()));
  // A failed ASSERT returns before the removal at the end, so a folder left under the same name is
  // cleared first.
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    // The document lives only in this block; afterwards the saved file is the one place the symbol
    // can come from.
    document::COrvaneDoc symbol;
    ASSERT_EQ(symbol.InitDrawingData(100), 1);
    symbol.AddLine(0, 0, 40, 0, 0, 0);
    symbol.AddLine(0, 0, 0, 20, 0, 0);
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(folder / "door.mpz", &symbol, &state));
  }
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  Refocus(frame, view);
  frame.DispatchCommand(CSymInsert::kCommandId);
  Settle();
  ui::DialogWidget* shown = ShownDialog(CSymInsertDlg::kTemplateId);
  ASSERT_NE(shown, nullptr);
  // Folder first, then file name. Text set from code emits neither textEdited nor editingFinished,
  // so both are sent for each field as if the user had typed and left it.
  for (const auto& [id, text] : {std::pair<int, std::string>{CSymInsertDlg::kPath, folder.string()},
                                 std::pair<int, std::string>{CSymInsertDlg::kFileName, "door.mpz"}}) {
    auto* edit = qobject_cast<QLineEdit*>(shown->ControlWidget(id));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(text));
    emit edit->textEdited(edit->text());
    emit edit->editingFinished();
  }
  Settle();
  auto* files = qobject_cast<QListWidget*>(shown->ControlWidget(CSymInsertDlg::kFiles));
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->count(), 1);
  PressDialogButton(shown, 1);
  Settle();
  Refocus(frame, view);
  ClickInWidget(view, QPoint(200, 150));
  Settle();
  ASSERT_EQ(LiveOfType(doc, geometry::OBJ_SYMBOL), 1);
  // The index is kept because the reference check and the selection for SEXPLODE both need it.
  int symbol_index = -1;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_SYMBOL) symbol_index = p.index;
  // The reference reaches its file, which the views draw through it.
  document::DocumentReferences refs(doc, &harness.app().linked_file_caches(), nullptr);
  // The lookup goes through the application's own file caches, so a null here would mean that the
  // placed symbol cannot find door.mpz.
  EXPECT_NE(refs.GetSymbolDocument(symbol_index), nullptr);
  // A right click goes back to the dialog; Cancel ends.
  ClickInWidget(view, QPoint(200, 150), Qt::RightButton);
  Settle();
  ui::DialogWidget* again = ShownDialog(CSymInsertDlg::kTemplateId);
  ASSERT_NE(again, nullptr);
  PressDialogButton(again, 2);
  Settle();
  EXPECT_EQ(harness.app().CurrentCommand(), nullptr);

  // SEXPLODE on the placed symbol: its two lines, selected.
  doc.SetPrimitiveFlags(symbol_index, geometry::kFlagSelected, 1);
  doc.CountSelected();
  // Set before the command runs, as the lines it leaves are counted below by their selected flag.
  harness.app().settings.KeepSel = 1;
  Refocus(frame, view);
  frame.DispatchCommand(CSymbolExplode::kCommandId);
  Settle();
  EXPECT_EQ(LiveOfType(doc, geometry::OBJ_SYMBOL), 0);
  int selected_lines = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    // The flag is one bit among others, so it is masked out and not compared as a whole.
    if (r.type() == geometry::OBJ_LINE && (r.flag() & geometry::kFlagSelected)) ++selected_lines;
  }
  EXPECT_EQ(selected_lines, 2);

  frame.DispatchCommand(57643);
  Settle();
  // One undo reverses the whole explosion: the symbol is live again and both lines are gone.
  EXPECT_EQ(LiveOfType(doc, geometry::OBJ_SYMBOL), 1);
  EXPECT_EQ(LiveOfType(doc, geometry::OBJ_LINE), 0);
  fs::remove_all(folder);
}

}  // namespace
