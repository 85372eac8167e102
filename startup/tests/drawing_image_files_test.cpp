// A drawing saved under ".bmp" and ".tif" from a real drawing view, read
// back by ImageMagick and libtiff's tools: the BMP is the view's client in
// 8 bits at 72 dots per inch, the TIFF the whole paper in 1 bit at 300.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "view/color_pens.h"
#include "app/orvane_app.h"
#include "app/qt/drawing_image_files.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "exchange/raster/dib_image.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/file_formats.h"
#include "platform/settings_store.h"
#include "view/qt/drawing_view.h"

namespace {

std::string RunPeer(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

bool HavePeers() {
  return std::system("command -v identify >/dev/null 2>&1 && command -v convert >/dev/null 2>&1 &&"
                     " command -v tiffinfo >/dev/null 2>&1") == 0;
}

// The pixel as ImageMagick reads it, as "r,g,b" in 0-255.
std::string PeerPixel(const std::filesystem::path& file, int x, int y) {
  return RunPeer("convert '" + file.string() + "' -depth 8 -format '%[fx:int(255*p{" +
             std::to_string(x) + "," + std::to_string(y) + "}.r+0.5)],%[fx:int(255*p{" +
             std::to_string(x) + "," + std::to_string(y) + "}.g+0.5)],%[fx:int(255*p{" +
             std::to_string(x) + "," + std::to_string(y) + "}.b+0.5)]' info:- 2>&1");
}

std::string Triple(int r, int g, int b) {
  return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

class DrawingImageFilesTest : public ::testing::Test {
 protected:
  DrawingImageFilesTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    InstallDrawingImageFiles(harness.app());
    harness.app().CreateCommands();
    char pattern[] = "/tmp/orv_image_files_XXXXXX";
    folder = mkdtemp(pattern);
  }
  ~DrawingImageFilesTest() override {
    frame.reset();
    fileio::SetFormatConverter(fileio::FileFormat::Bmp, nullptr);
    fileio::SetFormatConverter(fileio::FileFormat::Tif, nullptr);
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // A new drawing in a shown frame: its view and its file-side state.
  bool OpenDrawing() {
    frame = std::make_unique<CMainFrame>(&harness.app());
    view = OpenNewDrawingWindow(*frame);
    state = view ? frame->FileStateOf(&view->document()) : nullptr;
    return state != nullptr;
  }

  command::testing::CommandHarness harness;
  std::filesystem::path folder;
  std::unique_ptr<CMainFrame> frame;
  view::DrawingView* view = nullptr;
  fileio::DrawingFileState* state = nullptr;
};

TEST_F(DrawingImageFilesTest, BitmapIsTheViewAsShown) {
  if (!HavePeers()) GTEST_SKIP() << "ImageMagick or tiffinfo missing";
  harness.app().settings.BackColor = Rgb(255, 255, 255);
  ASSERT_TRUE(OpenDrawing());
  document::COrvaneDoc& doc = view->document();
  state->settings.frame_shown = 0;
  doc.page_settings().origin_mark = 0;
  // A line across the middle of the visible window, in colour 2.
  const view::ViewTransform& t = view->transform();
  const double cx = (t.m_WinXMin + t.m_WinXMax) / 2, cy = (t.m_WinYMin + t.m_WinYMax) / 2;
  const double half = (t.m_WinXMax - t.m_WinXMin) / 4;
  doc.RecordAt(doc.AddLine(cx - half, cy, cx + half, cy, 0, 0))->set_color(2);
  doc.SetModifiedFlag(true);
  int lx, ly;
  t.WorldToScreen(cx, cy, &lx, &ly, 0);
  const int width = static_cast<int>(t.m_ScrRight - t.m_ScrLeft);
  const int height = static_cast<int>(t.m_ScrBottom - t.m_ScrTop);

  const std::filesystem::path bmp = folder / "PLAN.BMP";
  ASSERT_TRUE(fileio::SaveDrawing(bmp, &doc, state, true)) << harness.last_message();
  // A picture of the drawing is no save of it.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(RunPeer("identify -units PixelsPerCentimeter -format '%m %w %h %r %z "
                    "%[fx:int(resolution.x*100+0.5)]' '" + bmp.string() + "' 2>&1"),
            "BMP3 " + std::to_string(width) + " " + std::to_string(height) +
                " PseudoClass sRGB  8 2834");
  // The line in the halftone colour nearest its screen colour, the rest in
  // the background.
  const ColorValue own = view->painter().tables().colors[2].screen;
  exchange::raster::Palette halftone;
  for (const PaletteEntry& e : MakeHalftonePalette()) halftone.push_back({e.red, e.green, e.blue});
  const int index = exchange::raster::NearestPaletteIndex(
      halftone, {static_cast<std::uint8_t>(RedOf(own)), static_cast<std::uint8_t>(GreenOf(own)),
                 static_cast<std::uint8_t>(BlueOf(own))});
  ASSERT_GE(index, 0);
  const exchange::raster::PaletteColor line = halftone[index];
  ASSERT_NE(Triple(line.red, line.green, line.blue), Triple(255, 255, 255));
  EXPECT_EQ(PeerPixel(bmp, lx, ly), Triple(line.red, line.green, line.blue));
  EXPECT_EQ(PeerPixel(bmp, lx, ly + 20), Triple(255, 255, 255));
  EXPECT_EQ(PeerPixel(bmp, 2, 2), Triple(255, 255, 255));

  // With another drawing's window active, each drawing is pictured from its
  // own view.
  frame->NewDocument();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  frame->OnTimer();
  ASSERT_EQ(frame->mdi_area()->subWindowList().size(), 2);
  auto* other = qobject_cast<view::DrawingView*>(frame->mdi_area()->subWindowList().back()->widget());
  ASSERT_NE(other, nullptr);
  ASSERT_NE(&other->document(), &doc);
  EXPECT_EQ(FindMainDrawingView(harness.app(), doc), view);
  EXPECT_EQ(FindMainDrawingView(harness.app(), other->document()), other);
}

TEST_F(DrawingImageFilesTest, TiffIsTheWholePaperInPrintColours) {
  if (!HavePeers()) GTEST_SKIP() << "ImageMagick or tiffinfo missing";
  ASSERT_TRUE(OpenDrawing());
  document::COrvaneDoc& doc = view->document();
  // A free paper of 100 x 50 mm at 1:2, its upper-left corner at (0, 100):
  // 1181 x 591 pixels, 2 drawing units a millimetre of paper.
  document::PageSettings& page = doc.page_settings();
  page.paper_width = 100;
  page.paper_height = 50;
  page.drawing_scale = 0.5;
  page.paper_origin_x = 0;
  page.paper_origin_y = 100;
  document::UpdatePaperFrame(doc);
  state->settings.print.color_mode = 0;  // black
  // A coloured line half way down, from 20 to 180 across: black on paper.
  doc.RecordAt(doc.AddLine(20, 50, 180, 50, 0, 0))->set_color(2);
  const view::ViewTransform before = view->transform();

  const std::filesystem::path tif = folder / "plan.tif";
  ASSERT_TRUE(fileio::SaveDrawing(tif, &doc, state, true)) << harness.last_message();
  EXPECT_EQ(view->transform().m_WinXMin, before.m_WinXMin);
  EXPECT_EQ(view->transform().m_WinYMax, before.m_WinYMax);
  EXPECT_EQ(RunPeer("identify -units PixelsPerInch -format '%m %w %h %z %x %y' '" + tif.string() +
                "' 2>&1"),
            "TIFF 1181 591 1 300 300");
  const std::string info = RunPeer("tiffinfo '" + tif.string() + "' 2>&1");
  EXPECT_NE(info.find("Bits/Sample: 1"), std::string::npos) << info;
  // Half way down (295.5 pixels), from 10 mm (118 pixels) to 90 mm.
  int black = 0;
  for (int y = 294; y <= 297; ++y) black += PeerPixel(tif, 590, y) == Triple(0, 0, 0);
  EXPECT_GE(black, 1);
  EXPECT_LE(black, 2);
  EXPECT_EQ(PeerPixel(tif, 590, 200), Triple(255, 255, 255));
  EXPECT_EQ(PeerPixel(tif, 60, 295), Triple(255, 255, 255));
  EXPECT_EQ(PeerPixel(tif, 1120, 295), Triple(255, 255, 255));
}

TEST_F(DrawingImageFilesTest, NoPictureWritesNothingAndFails) {
  ASSERT_TRUE(OpenDrawing());
  document::COrvaneDoc& doc = view->document();
  const std::filesystem::path tif = folder / "plan.tif";
  // A 3D projection has no paper picture.
  view->transform().m_nProjection = 1;
  EXPECT_FALSE(fileio::SaveDrawing(tif, &doc, state, true));
  view->transform().m_nProjection = view::kPlan2D;
  EXPECT_FALSE(std::filesystem::exists(tif));
  EXPECT_NE(harness.last_message().find("ファイルの書き込みエラーです。"), std::string::npos);
  // A paper of no size neither, and the old file stays.
  {
    std::FILE* old = std::fopen(tif.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("old", old);
    std::fclose(old);
  }
  doc.page_settings().paper_width = 0;
  EXPECT_FALSE(fileio::SaveDrawing(tif, &doc, state, true));
  EXPECT_EQ(std::filesystem::file_size(tif), 3u);
  // A drawing in no view has no bitmap.
  document::COrvaneDoc alone;
  fileio::DrawingFileState alone_state;
  EXPECT_FALSE(fileio::SaveDrawing(folder / "alone.bmp", &alone, &alone_state, true));
  EXPECT_FALSE(std::filesystem::exists(folder / "alone.bmp"));
}

}  // namespace
