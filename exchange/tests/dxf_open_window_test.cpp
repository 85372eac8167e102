// Opening a DXF drawing in the frame, as File > Open does after its dialog,
// with the progress windows of the program.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "exchange/dwg/qt/import_sheet_window.h"
#include "exchange/dwg/reader/import_sheet.h"
#include "fileio/dwg_exchange.h"
#include "platform/settings_store.h"
#include "text/font_list.h"
#include "ui/command_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

// Both tests drive CMainFrame::OpenDocumentFile against an exchange they install themselves, then
// read the records out of the document behind the resulting subwindow. The fixture owns the
// process-wide settings this touches, namely the profile, the drawing views and the exchange, and
// puts them back after each test.
class DxfOpenWindowTest : public ::testing::Test {
 protected:
  DxfOpenWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    // The process id keeps test programs running at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("orv_dxf_open_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  // The frame is a local of the test body, so it is already gone when the views are removed here.
  // The harness is a member and dies after this body, so the profile pointer is cleared while its
  // target still exists.
  ~DxfOpenWindowTest() override {
    fileio::SetDwgExchange(nullptr);
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }

  command::testing::CommandHarness harness;
  std::filesystem::path folder;
};

TEST_F(DxfOpenWindowTest, FileOpenOfADxfGivesItsRecords) {
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  int progress_windows = 0;
  exchange::dwg::ExchangeEnvironment environment;
  // Counts the windows asked for. The lambda holds references to locals of this test, which is why
  // the exchange must not stay installed beyond it.
  environment.make_progress = [&]() -> std::unique_ptr<ui::ProgressWindow> {
    ++progress_windows;
    return std::make_unique<ui::ProgressDialog>(&frame);
  };
  exchange::dwg::InstallDwgExchange(environment);
  const auto path = folder / "plan.dxf";
  // Without options copy_file throws if the target exists, so this relies on the folder being
  // emptied after each test.
  std::filesystem::copy_file(std::string(ORV_TEST_DATA_DIR) + "/ezdxf_r12writer.dxf", path);
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  auto* view = qobject_cast<view::DrawingView*>(frame.mdi_area()->subWindowList().front()->widget());
  ASSERT_NE(view, nullptr);
  const document::COrvaneDoc& doc = *view->input().Document();
  std::vector<int> types;
  // A record can take several slots, and nrec() gives the step to the next one. The minimum of 1
  // keeps the loop moving if a count is 0.
  for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
    types.push_back(doc.RecordAt(i)->type());
  EXPECT_EQ(types, (std::vector<int>{geometry::OBJ_LINE, geometry::OBJ_LINE, geometry::OBJ_CIRCLE,
                                     geometry::OBJ_ARC}));
  // The roof line: layer 7 from its name, red (file colour 1) as colour 2.
  const geometry::PrimitiveRecord* roof = doc.RecordAt(1);
  EXPECT_EQ(roof->layer(), 7);
  EXPECT_EQ(roof->color(), 2);
  EXPECT_EQ(geometry::Get(roof, geometry::fields::line::h), 1);
  // Loading, then converting: the frame is usable again afterwards.
  EXPECT_EQ(progress_windows, 2);
  EXPECT_TRUE(frame.isEnabled());
}

TEST_F(DxfOpenWindowTest, TheImportSheetChangesAColourAndAFaceOfTheImport) {
  text::ScopedFontList fonts{{{"Arial", text::kTrueTypeFontType, 0, 34}}};
  exchange::dwg::InstallQtImportSheet();
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  exchange::dwg::ExchangeEnvironment environment;
  environment.import_sheet = true;
  exchange::dwg::InstallDwgExchange(environment);
  // In the sheet's window: file colour 3 becomes drawing colour 9 and the
  // style TITLE takes Arial; then OK.
  int shown = 0;
  // Stands in for the modal loop: it works the controls directly and returns the result, so
  // nothing waits for a user.
  ui::SetModalRunner([&](ui::DialogModel& model) {
    ++shown;
    model.Open();
    ui::DialogWidget widget(model);
    widget.show();
    auto* tabs = qobject_cast<QTabWidget*>(widget.ControlWidget(exchange::dwg::import_control::kTabs));
    EXPECT_NE(tabs, nullptr);
    // ASSERT macros return void and cannot be used in a lambda that returns a value, hence EXPECT
    // with a check by hand.
    if (!tabs) return 2;
    EXPECT_EQ(tabs->count(), 3);
    tabs->setCurrentIndex(1);
    // Each page is a DialogWidget of its own, so its controls are looked up in the page and not in
    // the outer window.
    auto* colors = qobject_cast<ui::DialogWidget*>(tabs->widget(1));
    // Rows start at file colour 1, so colour 3 is at offset 2.
    auto* row3 = qobject_cast<QComboBox*>(colors->ControlWidget(exchange::dwg::import_control::kColorFirst + 2));
    EXPECT_NE(row3, nullptr);
    if (row3) row3->setCurrentIndex(9);
    tabs->setCurrentIndex(2);
    auto* fonts_page = qobject_cast<ui::DialogWidget*>(tabs->widget(2));
    // Offset 1 is the second style of the file written below: STANDARD, then TITLE.
    auto* row1 = qobject_cast<QComboBox*>(fonts_page->ControlWidget(exchange::dwg::import_control::kFontFirst + 1));
    EXPECT_NE(row1, nullptr);
    if (row1) row1->setCurrentIndex(row1->findText("Arial"));
    // click() runs its handlers before returning, so the result is set when it is read below.
    qobject_cast<QPushButton*>(widget.ControlWidget(1))->click();
    // The widget ends with this lambda while the model lives on in the caller, so the two are
    // separated first.
    widget.Detach();
    return model.result();
  });
  const auto path = folder / "sheet.dxf";
  {
    // The enclosing block closes the stream, so the whole file is on disk before it is opened.
    // Lines come in pairs of group code and value: 62 and 3 give the LINE its colour, 7 and TITLE
    // give the TEXT its style.
    std::ofstream out(path, std::ios::binary);
    out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n2\n"
           "0\nSTYLE\n2\nSTANDARD\n70\n0\n40\n0\n41\n1\n3\ntxt\n"
           "0\nSTYLE\n2\nTITLE\n70\n0\n40\n0\n41\n1\n3\ntxt\n0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n"
           "0\nLINE\n8\n0\n62\n3\n10\n0\n20\n0\n11\n10\n21\n0\n"
           "0\nTEXT\n8\n0\n7\nTITLE\n10\n0\n20\n5\n40\n2\n1\nPLAN\n"
           "0\nENDSEC\n0\nEOF\n";
  }
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  // The runner refers to the local counter, so it is cleared before that goes out of scope.
  ui::SetModalRunner({});
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  auto* view = qobject_cast<view::DrawingView*>(frame.mdi_area()->subWindowList().front()->widget());
  ASSERT_NE(view, nullptr);
  const document::COrvaneDoc& doc = *view->input().Document();
  ASSERT_GE(doc.used_count(), 2);
  EXPECT_EQ(doc.RecordAt(0)->type(), geometry::OBJ_LINE);
  EXPECT_EQ(doc.RecordAt(0)->color(), 9);
  const geometry::PrimitiveRecord* text = doc.RecordAt(1);
  ASSERT_EQ(text->type(), geometry::OBJ_TEXT);
  // The file names only txt as a font, so Arial can only come from the choice made in the sheet.
  EXPECT_EQ(geometry::GetText(text, geometry::fields::text::facename), "Arial");
  EXPECT_EQ(geometry::Get(text, geometry::fields::text::fonttype), 1);
}

}  // namespace
