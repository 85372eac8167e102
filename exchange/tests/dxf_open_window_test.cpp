// Opening a DXF drawing in the frame, as File > Open does after its dialog,
// with the progress windows of the program.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/orvane_app.h"
#include "app/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "fileio/dwg_exchange.h"
#include "platform/settings_store.h"
#include "ui/qt/small_controls.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

class DxfOpenWindowTest : public ::testing::Test {
 protected:
  DxfOpenWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    folder = std::filesystem::temp_directory_path() / ("orv_dxf_open_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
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
  environment.make_progress = [&]() -> std::unique_ptr<ui::ProgressWindow> {
    ++progress_windows;
    return std::make_unique<ui::ProgressDialog>(&frame);
  };
  exchange::dwg::InstallDwgExchange(environment);
  const auto path = folder / "plan.dxf";
  std::filesystem::copy_file(std::string(ORV_TEST_DATA_DIR) + "/ezdxf_r12writer.dxf", path);
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  auto* view = qobject_cast<view::DrawingView*>(frame.mdi_area()->subWindowList().front()->widget());
  ASSERT_NE(view, nullptr);
  const document::COrvaneDoc& doc = *view->input().Document();
  std::vector<int> types;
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

}  // namespace
