// The copy's pictures painted from a real drawing view: the PNG shows the
// region as the view does, the SVG has the region's picture size and the
// colours the settings ask for.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>

#include <cstdio>
#include <string>

#include "app/clipboard_commands.h"
#include "app/orvane_app.h"
#include "app/qt/clipboard_pictures.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "view/qt/drawing_view.h"

namespace {

class ClipboardInWindowTest : public ::testing::Test {
 protected:
  ClipboardInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    harness.app().CreateCommands();
  }
  ~ClipboardInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  static std::string Text(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }
  const std::vector<unsigned char>* Find(const std::vector<platform::ClipboardBlock>& blocks,
                                         const char* format) {
    for (const platform::ClipboardBlock& b : blocks)
      if (b.format == format) return &b.bytes;
    return nullptr;
  }

  command::testing::CommandHarness harness;
};

TEST_F(ClipboardInWindowTest, PicturesOfTheCopiedRegion) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = view->document();
  QCoreApplication::processEvents();
  // A red line across the middle of the visible window.
  const view::ViewTransform& t = view->transform();
  const double cx = (t.m_WinXMin + t.m_WinXMax) / 2, cy = (t.m_WinYMin + t.m_WinYMax) / 2;
  const double half = (t.m_WinXMax - t.m_WinXMin) / 4;
  const int line = doc.AddLine(cx - half, cy, cx + half, cy, 0, 0);
  doc.RecordAt(line)->set_color(2);
  const CopyExtents region{cx - half, cy - half / 2, cx + half, cy + half / 2};

  harness.app().settings.bCopyByPrint = 0;
  harness.app().settings.bCopyBlack = 0;
  std::vector<platform::ClipboardBlock> blocks = RenderCopyPictures(view, doc, region);
  const std::vector<unsigned char>* png = Find(blocks, kPngClipboardFormat);
  ASSERT_NE(png, nullptr);
  QImage image;
  ASSERT_TRUE(image.loadFromData(png->data(), static_cast<int>(png->size()), "PNG"));
  int ax, ay, bx, by;
  t.WorldToScreen(region.x1, region.y2, &ax, &ay, 0);
  t.WorldToScreen(region.x2, region.y1, &bx, &by, 0);
  EXPECT_NEAR(image.width(), bx - ax + 2, 1);
  EXPECT_NEAR(image.height(), by - ay + 2, 1);
  // The line crosses the picture half way down in the view's colour.
  const QRgb background = image.pixel(2, 2);
  int marked = 0;
  for (int y = 0; y < image.height(); ++y) marked += image.pixel(image.width() / 2, y) != background;
  EXPECT_GE(marked, 1);
  EXPECT_LE(marked, 3);

  const std::vector<unsigned char>* svg = Find(blocks, kSvgClipboardFormat);
  ASSERT_NE(svg, nullptr);
  const std::string drawing = Text(*svg);
  EXPECT_NE(drawing.find("<svg"), std::string::npos);
  EXPECT_NE(drawing.find("viewBox"), std::string::npos);
  // The line in its screen colour.
  const ColorValue own = view->painter().tables().colors[2].screen;
  char stroke[32];
  std::snprintf(stroke, sizeof stroke, "stroke=\"#%02x%02x%02x\"", RedOf(own), GreenOf(own),
                BlueOf(own));
  ASSERT_NE(std::string(stroke), "stroke=\"#000000\"");
  EXPECT_NE(drawing.find(stroke), std::string::npos) << stroke;
  // All black: no stroke in another colour.
  harness.app().settings.bCopyBlack = 1;
  blocks = RenderCopyPictures(view, doc, region);
  svg = Find(blocks, kSvgClipboardFormat);
  ASSERT_NE(svg, nullptr);
  const std::string black = Text(*svg);
  EXPECT_NE(black.find("stroke=\"#000000\""), std::string::npos);
  EXPECT_EQ(black.find(stroke), std::string::npos);
  harness.app().settings.bCopyBlack = 0;
  // No view: no pictures; a sliver of a region: no bitmap.
  EXPECT_TRUE(RenderCopyPictures(nullptr, doc, region).empty());
  const CopyExtents sliver{cx, cy, cx + t.m_UnitsPerPixelX, cy + half};
  EXPECT_EQ(Find(RenderCopyPictures(view, doc, sliver), kPngClipboardFormat), nullptr);
}

// A placeholder in a real view, in the item tracker's mode: dragged by the
// mouse it moves in one undo step; a click away leaves the mode.
TEST_F(ClipboardInWindowTest, PlaceholderDraggedInTheView) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = view->document();
  QCoreApplication::processEvents();
  const view::ViewTransform& t = view->transform();
  // An item a quarter of the window wide, its corner at the window's middle.
  const double cx = (t.m_WinXMin + t.m_WinXMax) / 2, cy = (t.m_WinYMin + t.m_WinYMax) / 2;
  const double w = (t.m_WinXMax - t.m_WinXMin) / 4;
  const int record = doc.AddRectItem(cx, cy, w, w / 2, 0);
  ASSERT_GE(record, 0);
  int left, top, right, bottom;
  t.WorldToScreen(cx, cy, &left, &top, 0);
  t.WorldToScreen(cx + w, cy - w / 2, &right, &bottom, 0);
  ClickInWidget(view, QPoint(2, 2));  // the first click only activates the view
  harness.app().SetViewMode(32764);
  const QPoint inside((left + right) / 2, (top + bottom) / 2), to = inside + QPoint(30, 0);
  const int steps = doc.undo_count();
  auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
  };
  send(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(doc.undo_count(), steps + 1);
  double x = 0;
  for (int i = 0; i < doc.used_count(); ++i) {
    const geometry::PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() == geometry::OBJ_RECTITEM && geometry::IsLive(*r)) x = r->Get<double>(16);
  }
  EXPECT_NEAR(x, cx + 30 / t.m_ScaleX, 1.5 / t.m_ScaleX);
  // The selected placeholder shows its tracker: a handle in the inner
  // corner of its moved rectangle, in the background's opposite colour.
  harness.app().settings.BackColor = Rgb(255, 255, 255);
  view->RedrawNow();
  for (int i = 0; i < 2000 && (i < 5 || view->IsPassRunning()); ++i)
    QCoreApplication::processEvents();
  const QImage& shown = view->backing_image();
  EXPECT_EQ(shown.pixel(left + 30 + 1, top + 5), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(right + 30 - 6, bottom - 4), qRgb(0, 0, 0));
  ClickInWidget(view, QPoint(2, 2));
  EXPECT_EQ(harness.app().ViewMode(), 0);
  view->RedrawNow();
  for (int i = 0; i < 2000 && (i < 5 || view->IsPassRunning()); ++i)
    QCoreApplication::processEvents();
  EXPECT_NE(view->backing_image().pixel(left + 30 + 1, top + 5), qRgb(0, 0, 0))
      << "no frame outside the item mode";
}

// Drawing files dropped on a view go to the main window; other files are
// refused.
TEST_F(ClipboardInWindowTest, DroppedFiles) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->acceptDrops());
  auto offer = [view](const char* path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromUtf8(path))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    return enter.isAccepted();
  };
  // The view lets them go on to the main window, which takes every kind
  // it opens.
  for (const char* drawing : {"/tmp/plan.DXF", "/tmp/plan.mpz", "/tmp/plan.mpx", "/tmp/old.jwc",
                              "/tmp/sxf.P21", "/tmp/sxf.sfc", "/tmp/old.mpw", "/tmp/set.lzh"})
    EXPECT_TRUE(offer(drawing)) << drawing;
  EXPECT_FALSE(offer("/tmp/photo.png"));
  // The drop of a picture leaves the drawing as it was.
  const int used = view->document().used_count();
  QMimeData picture;
  picture.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/photo.png"))});
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &drop);
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_EQ(view->document().used_count(), used);
}

}  // namespace
