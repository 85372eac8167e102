#include "view/qt/file_preview_widget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/orvane_app.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"

namespace view {
namespace {

namespace fs = std::filesystem;

// The preview of a real file on an offscreen widget: the background, the
// figures in their colour and the sunken double frame.
TEST(FilePreviewWidgetTest, RendersTheFileInsideTheDoubleFrame) {
  COrvaneApp app;
  app.CreateColorPens();
  app.settings.BackColor = Rgb(255, 255, 255);
  std::random_device rd;
  const fs::path folder = fs::path(::testing::TempDir()) / ("preview_widget_" + std::to_string(rd()));
  fs::create_directories(folder);
  fileio::OpenedDrawing d;
  fileio::NewDrawing(d.doc.get(), d.state.get());
  fileio::DeleteContents(d.doc.get(), d.state.get());
  d.doc->AddLine(0, 50, 100, 50, 0, 0);
  const fs::path path = folder / "LINE.MPX";
  ASSERT_TRUE(fileio::SaveCopyAs(path, d.doc.get(), d.state.get()));

  FilePreviewWidget widget;
  widget.resize(120, 80);
  widget.SetPath(path);
  ASSERT_TRUE(widget.preview().loaded());
  const QImage image = widget.Render();
  EXPECT_EQ(image.pixelColor(0, 40), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(119, 40), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(1, 40), QColor(128, 128, 128));
  EXPECT_EQ(image.pixelColor(118, 40), QColor(192, 192, 192));
  // The line runs across the middle row of the picture.
  int drawn = 0;
  for (int y = 3; y < 77; ++y)
    for (int x = 3; x < 117; ++x) drawn += image.pixelColor(x, y) != QColor(255, 255, 255);
  EXPECT_GT(drawn, 50);

  widget.SetPath({});
  const QImage empty = widget.Render();
  EXPECT_EQ(empty.pixelColor(0, 40), QColor(255, 255, 255));
  DeleteColorPens();
  std::error_code e;
  fs::remove_all(folder, e);
}

}  // namespace
}  // namespace view
