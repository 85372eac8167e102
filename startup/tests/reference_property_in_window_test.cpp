// PROPERTY on a symbol through the real frame: the "シンボル" tab, another
// existing file typed, OK, and Undo from the menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/property_window_fixture.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
#include "commands/edit/property/property_command.h"
#include "commands/edit/property/qt/property_sheet_widgets.h"
#include "commands/edit/property/reference_pages.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/drawing_io.h"
#include "fileio/linked_file_cache.h"
#include "geometry/linked_file_paths.h"
#include "geometry/record_walk.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"
#include "view/qt/drawing_view_input.h"

namespace {

namespace fs = std::filesystem;
namespace prop = commands::edit::property;

// Runs a primitive's property sheet inside a live main frame and checks both what the sheet shows
// and what the document holds afterwards. The tests add references to the open drawing, mark them
// selected, open the sheet on its second tab and end it with a button press. Events are then run
// through Settle before results are read. The small readers walk the live records, so a symbol's
// index is looked up again after a step that may move it, instead of being kept.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Gives the first live symbol, or -1 when there is none, which callers must test before using it
// as an index.
int SymbolIndex(const document::COrvaneDoc& doc) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_SYMBOL) return p.index;
  return -1;
}

// The path is read from the symbol's own records: the call gets the address of its first record
// and how many used records remain from there. With 12 used and index 9 that is 3. The relative
// form is produced as well but dropped.
std::string PathOf(const document::COrvaneDoc& doc, int index) {
  std::string absolute, relative;
  geometry::MakeLinkedFilePaths(doc.records() + index, doc.used_count() - index, &absolute,
                                &relative);
  return absolute;
}

int LiveLines(const document::COrvaneDoc& doc) {
  int n = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_LINE) ++n;
  return n;
}

// A drawing of `lines` horizontal lines saved at `file`.
void SaveLines(const fs::path& file, int lines) {
  // The ASSERT macros need a function returning void. A failure leaves only this helper, with the
  // failure recorded, and the calling test goes on.
  document::COrvaneDoc drawing;
  ASSERT_EQ(drawing.InitDrawingData(100), 1);
  // For 3 lines the heights are 0, 10 and 20, so no two coincide.
  for (int i = 0; i < lines; ++i) drawing.AddLine(0, 10.0 * i, 40, 10.0 * i, 0, 0);
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::SaveDrawing(file, &drawing, &state));
}

class ReferencePropertyInWindow : public PropertyWindowTest {
 protected:
  // The sheet opened from the menu, its second and last tab (`text`) on
  // show.
  ui::DialogWidget* OpenSecondTab(CMainFrame& frame, const char* text) {
    // Opening comes first, since the tab count is read from the sheet on show. Any count but two
    // gives nullptr, which the tests turn into a failure.
    ui::DialogWidget* page = OpenSheetAt(frame, 1, text);
    QTabWidget* tabs = Tabs();
    return tabs != nullptr && tabs->count() == 2 ? page : nullptr;
  }
};

TEST_F(ReferencePropertyInWindow, SymbolPointedAtAnotherFileAndUndone) {

  // The process id keeps test processes running side by side apart.
  const fs::path folder = fs::temp_directory_path() / ("orv_prop_symbol_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The line counts differ so that the count alone tells which file a reference has loaded.
  SaveLines(folder / "door.mpz", 2);
  SaveLines(folder / "window.mpz", 3);
  const std::string door = platform::DefaultPathMapper().ToStored(folder / "door.mpz");
  const std::string window = platform::DefaultPathMapper().ToStored(folder / "window.mpz");
  {
    // The inner block destroys the frame before the folder is removed.
    CMainFrame frame(&harness.app());
    view::DrawingView* view = OpenDrawing(frame);
    ASSERT_NE(view, nullptr);
    document::COrvaneDoc& doc = *view->input().Document();
    document::DocumentReferences refs(doc, &harness.app().linked_file_caches(), nullptr);
    const int placed = refs.AddSymbolReference(nullptr, door, {});
    ASSERT_GE(placed, 0);
    // The flag is written straight into the record, so the selection is recounted before the sheet
    // is opened.
    doc.SetPrimitiveFlags(placed, geometry::kFlagSelected, 1);
    doc.CountSelected();
    ASSERT_EQ(LiveLines(*refs.GetSymbolDocument(placed)), 2);

    ui::DialogWidget* page = OpenSecondTab(frame, "シンボル");
    ASSERT_NE(page, nullptr);
    auto* file = qobject_cast<QLineEdit*>(page->ControlWidget(prop::kReferenceFile));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text().toStdString(), "door.mpz");
    // setText does not emit textEdited or editingFinished, so both are emitted by hand to act like
    // typing and leaving the field. The bare name is expected to end up in the folder of the file
    // it replaces.
    file->setText("window.mpz");
    emit file->textEdited(file->text());
    emit file->editingFinished();
    PressDialogButton(sheet, 1);
    Settle();
    EXPECT_EQ(ShownDialog(prop::CEntityPropertySheet::kTemplateId), nullptr);

    // The index is searched for anew, as OK may have replaced the symbol's records and left
    // `placed` stale.
    int symbol = SymbolIndex(doc);
    ASSERT_GE(symbol, 0);
    EXPECT_EQ(PathOf(doc, symbol), window);
    // What the views draw through the reference: the new file's three lines.
    const document::COrvaneDoc* shown = refs.GetSymbolDocument(symbol);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(LiveLines(*shown), 3);

    frame.DispatchCommand(57643);  // Undo
    Settle();
    symbol = SymbolIndex(doc);
    ASSERT_GE(symbol, 0);
    EXPECT_EQ(PathOf(doc, symbol), door);
  }
  fs::remove_all(folder);
}

// Two images of different mask colours: the colour button shows light grey
// and keep-ratio is off limits; Cancel changes nothing.
TEST_F(ReferencePropertyInWindow, ImagePageShowsMixedMaskColourInGrey) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  document::DocumentReferences refs(doc, &harness.app().linked_file_caches(), nullptr);
  // Two unequal masks leave the page without one common colour to show.
  for (std::uint32_t mask : {0x0000FFu, 0x00FF00u}) {
    document::ImagePlacement placement;
    placement.maskrgb = mask;
    const int image = refs.AddImageReference(nullptr, "\\nowhere\\a.bmp", placement);
    ASSERT_GE(image, 0);
    doc.SetPrimitiveFlags(image, geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
  ui::DialogWidget* page = OpenSecondTab(frame, "画像");
  ASSERT_NE(page, nullptr);
  auto* button = qobject_cast<ui::ColorButton*>(page->ControlWidget(prop::kImageMaskColor));
  ASSERT_NE(button, nullptr);
  button->grab();  // drawn as on screen
  EXPECT_EQ(button->color, ui::MakeRgb(192, 192, 192));
  QWidget* keep = page->ControlWidget(prop::kKeepRatio);
  ASSERT_NE(keep, nullptr);
  EXPECT_FALSE(keep->isEnabled());
  PressDialogButton(sheet, 2);
  Settle();
  // The images were added directly above, so this also relies on those additions not marking the
  // document modified.
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
