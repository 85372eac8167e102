/*
 * Runs the image view as a widget, sending it synthetic mouse and key events and grabbing its
 * viewport to compare pixels. The tests fill the view's document directly, call UpdateImageState
 * so that it takes note of the new image, and then act through commands or events. Settings,
 * messages, routes and modal dialogs are replaced by objects the tests control. Routes and the
 * modal runner are installed outside the fixture, so the tests that set them also take them away
 * again.
 */
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/view/image_command_route.h"
#include "imageeditor/image_window_dialogs.h"
#include "ui/command_dialog.h"
#include "imageeditor/view/qt/image_view.h"
#include "imageeditor/view/render.h"
#include "imageeditor/view/selection_ops.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace {

using namespace imageeditor;

// The buttons argument is the state after the event, so a release passes Qt::NoButton while the
// event itself still names the left button. sendEvent delivers at once, and the effect can be
// checked on the next line.
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent event(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &event);
}

// Keeps handling events instead of sleeping, because paints and timers run only from the event
// loop.
void Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The members build on each other in the order declared: the profile needs the store and the
// application state needs the profile. Both zoom settings are 0 before a test creates its view.
class QrxViewTest : public ::testing::Test {
 protected:
  QrxViewTest() : profile_(store_, "Software\\TARQ\\Pixmere"), app_(profile_) {
    profile_.WriteInt("Window", "FitOnZoomIn", 0);
    profile_.WriteInt("Window", "FitOnZoomOut", 0);
  }
  platform::SettingsStore store_;
  platform::Profile profile_;
  QrxAppState app_;
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
};

TEST_F(QrxViewTest, ZoomKeysDragAMarqueeAndPasteItAsANewSelection) {
  CQRXView view(app_);
  CQRXDoc& doc = view.document();
  ASSERT_EQ(CreateDIB(&doc.image, 200, 150, 24, false, 100, 150, 200), kOk);
  doc.UpdateImageState();
  doc.title = "photo.bmp";
  view.UpdateAllViews(nullptr);
  view.resize(320, 240);
  view.show();
  Wait(50);

  // Numeric-pad + and -: 1 -> 2 -> 1 -> -2 -> 1.
  Key(&view, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(view.zoom_step(), 2);
  EXPECT_EQ(view.windowTitle(), "photo.bmp [2:1]");
  Key(&view, Qt::Key_Minus, Qt::KeypadModifier);
  Key(&view, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(view.zoom_step(), -2);
  EXPECT_FALSE(view.IsCommandEnabled(33000));  // image commands: not yet there
  Key(&view, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(view.zoom_step(), 1);
  // Zoom is back at 1, so there is nothing for this command to do. The drag below depends on that
  // step: client points equal image points.
  EXPECT_FALSE(view.IsCommandEnabled(kCmdActualSize));

  // Drag a rectangle selection; the status bar's pane follows it.
  std::vector<QString> positions;
  QObject::connect(&view, &CQRXView::positionText, [&](const QString& t) { positions.push_back(t); });
  QWidget* viewport = view.viewport();
  Mouse(viewport, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, {40, 30}, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, {60, 40}, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseButtonRelease, {60, 40}, Qt::NoButton);
  EXPECT_EQ(doc.selection_rect, (DibRect{10, 10, 60, 40}));
  ASSERT_GE(positions.size(), 3u);
  // The release adds an empty text, so the last one of the drag is the entry before it: 60 - 10 =
  // 50, 40 - 10 = 30, and 50 / 30 = 1.667.
  EXPECT_EQ(positions[positions.size() - 2], "(10, 10) -> (60, 40) = (50 x 30) [1.667]");
  EXPECT_TRUE(positions.back().isEmpty());

  // After the marquee timer's ticks, its stripes lie on the outline.
  Wait(1100);
  const QImage shot = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int white = 0, black = 0;
  // Walks the 50 pixels of the selection's top edge. The stripes are four pixels black and four
  // white, which gives about 25 of each at any phase, so the limit of 5 leaves ample room.
  for (int x = 10; x < 60; ++x) {
    const QRgb c = shot.pixel(x, 10) & 0xFFFFFF;
    white += c == 0xFFFFFF;
    black += c == 0;
  }
  EXPECT_GT(white, 5);
  EXPECT_GT(black, 5);
  EXPECT_EQ(shot.pixel(30, 25) & 0xFFFFFF, 0x6496C8u);  // inside: the image

  // Copy, then paste the copy as a new floating selection.
  ASSERT_TRUE(doc.OnCommand(kCmdEditCopy));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("image/bmp"));
  EXPECT_TRUE(data->hasFormat(kSelectionMaskFormat));
  EXPECT_TRUE(view.IsCommandEnabled(kCmdPasteAsNewSelection));
  ASSERT_TRUE(view.OnCommand(kCmdPasteAsNewSelection));
  EXPECT_TRUE(doc.floating);
  // Only the size is checked, because the position of a pasted selection depends on the cursor.
  EXPECT_EQ(doc.selection_rect.right - doc.selection_rect.left, 50);
  EXPECT_EQ(doc.selection_rect.bottom - doc.selection_rect.top, 30);
  EXPECT_TRUE(messages_.messages.empty());
}

// The mask the view's copy puts beside its picture is the one the frame's
// "paste as a new image" reads: outside the selection's mask the new image
// takes the background colour.
TEST_F(QrxViewTest, ACopiedSelectionsMaskReachesPasteAsNewImage) {
  CQRXView view(app_);
  CQRXDoc& doc = view.document();
  ASSERT_EQ(CreateDIB(&doc.image, 20, 10, 24, false, 10, 20, 30), kOk);
  doc.UpdateImageState();
  doc.selection_rect = {4, 2, 8, 4};
  ASSERT_EQ(CreateDIB(&doc.selection_mask, 4, 2, 8, true, 0, 0, 0), kOk);
  // Two single pixels that differ in both row and column would expose a mask that arrives flipped
  // or shifted.
  DibAccess(doc.selection_mask).row(0)[1] = 255;
  DibAccess(doc.selection_mask).row(1)[2] = 255;
  ASSERT_TRUE(doc.OnCommand(kCmdEditCopy));
  ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kSelectionMaskFormat));

  app_.colours.background = {0, 0, 255};
  // The program reads the clipboard's picture through the colour engine;
  // here it is the part of the image the selection's rectangle holds.
  app_.services.read_clipboard_picture = [](HDIB* picture) {
    return CreateDIB(picture, 4, 2, 24, false, 10, 20, 30);
  };
  CQRXMainFrame frame(&app_);
  ASSERT_TRUE(frame.command(kCmdPasteAsNewImage)->isEnabled());
  frame.command(kCmdPasteAsNewImage)->trigger();
  // The frame leaves the new image in app_.pending, and the test takes it from there.
  ASSERT_TRUE(app_.pending.holds());
  const HDIB image = app_.pending.Take();
  ASSERT_EQ(LayoutOf(image).width, 4u);
  ASSERT_EQ(LayoutOf(image).height, 2u);
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) {
      const bool selected = (x == 1 && y == 0) || (x == 2 && y == 1);
      // Colours are read with blue in the high byte: 10, 20, 30 becomes 0x1E140A, and the
      // background 0, 0, 255 becomes 0xFF0000.
      EXPECT_EQ(GetDIBPixelColor(x, y, image), selected ? 0x1E140Au : 0xFF0000u) << x << "," << y;
    }
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(QrxViewTest, MaskViewNeedsAMaskChannel) {
  CQRXView view(app_);
  CQRXDoc& doc = view.document();
  ASSERT_EQ(CreateDIB(&doc.image, 20, 20, 24, false, 255, 255, 255), kOk);
  doc.UpdateImageState();
  view.UpdateAllViews(nullptr);
  EXPECT_FALSE(view.IsCommandEnabled(kCmdViewThroughMask));
  // The command is sent although it is disabled, to show that it has no effect without a mask
  // channel.
  view.OnCommand(kCmdViewThroughMask);
  EXPECT_FALSE(view.view_through_mask());
  ASSERT_EQ(CreateDIB(&doc.mask_channel, 20, 20, 8, true, 0, 0, 0), kOk);
  app_.tools.mask_view_type = 1;
  view.OnCommand(kCmdViewThroughMask);
  EXPECT_TRUE(view.view_through_mask());
  view.resize(100, 100);
  const QImage shot = view.viewport()->grab().toImage();
  EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFD7F7Fu);  // white under mask 0: halfway to red
}

// What the view shows is the drawing of its whole client area (the image
// through the mask channel, a floating selection over it, the background
// beside it), whether a paint covers the whole window or a part of it, and
// after the window has grown.
TEST_F(QrxViewTest, PaintsShowTheDrawingOfTheWholeViewOrOfTheirPart) {
  CQRXView view(app_);
  view.SetMarqueeEnabled(false);  // no outline over the pixels compared
  CQRXDoc& doc = view.document();
  // Fills every pixel byte with a value that grows by 7 along a row and by 13 per row, wrapping at
  // 256, so that a shift by one pixel or one row changes the result. The seeds differ to expose a
  // mix-up between the four bitmaps.
  auto pattern = [](HDIB* dib, int w, int h, int bits, int seed) {
    ASSERT_EQ(CreateDIB(dib, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                        static_cast<std::uint32_t>(bits), bits == 8, 0, 0, 0),
              kOk);
    DibAccess a(*dib);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * bits / 8; ++x)
        a.row(static_cast<std::uint32_t>(y))[x] = static_cast<std::uint8_t>(x * 7 + y * 13 + seed);
  };
  pattern(&doc.image, 300, 200, 24, 1);
  pattern(&doc.mask_channel, 300, 200, 8, 2);
  doc.UpdateImageState();
  doc.floating = true;
  // 160 - 40 = 120 and 110 - 30 = 80: the floating image and its mask below must have this size.
  doc.selection_rect = {40, 30, 160, 110};
  pattern(&doc.floating_image, 120, 80, 24, 3);
  pattern(&doc.selection_mask, 120, 80, 8, 4);
  app_.tools.mask_view_type = 1;
  view.OnCommand(kCmdViewThroughMask);
  ASSERT_TRUE(view.view_through_mask());
  view.UpdateAllViews(nullptr);

  // The first size is smaller than the 300 x 200 image, the second leaves background beside it.
  // Both use the same view, so anything it kept from the small size must not show in the large
  // one.
  for (const QSize size : {QSize(260, 180), QSize(420, 330)}) {
    view.resize(size);
    view.show();
    Wait(30);
    QWidget* viewport = view.viewport();
    // The viewport is measured because the frame and scroll bars can take room from the view's own
    // size.
    const int w = viewport->width(), h = viewport->height();
    // The drawing of the whole client area.
    DrawRequest q;
    q.fill_with_brush = true;
    // Must be the colour the view itself uses beside the image, or every background pixel would
    // count as wrong.
    q.background.fill(view.palette().color(QPalette::Dark).rgb() | 0xFF000000u);
    q.paint = {0, 0, w, h};
    q.image = &doc.image;
    q.mask = &doc.mask_channel;
    q.mask_view = true;
    q.mask_view_type = 1;
    q.floating = true;
    q.selection = doc.selection_rect;
    q.floating_image = &doc.floating_image;
    q.selection_mask = &doc.selection_mask;
    std::vector<std::uint32_t> drawing(static_cast<std::size_t>(w) * h);
    PixelBuffer out{drawing.data(), w, h, w, 0, 0};
    RenderScratch scratch;
    // Taking the geometry from the view gives the reference the same scroll position and zoom as
    // the grabbed picture.
    DrawImage(q, view.Geometry(), out, scratch);
    // The whole area comes again after the part, to show that a partial paint leaves nothing
    // behind that spoils the next full one.
    for (const QRect part : {QRect(0, 0, w, h), QRect(37, 21, 101, 77), QRect(0, 0, w, h)}) {
      const QImage shot = viewport->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(shot.size(), part.size());
      // Stops after three wrong pixels so that one failure does not flood the output.
      int wrong = 0;
      for (int y = 0; y < part.height() && wrong < 3; ++y)
        for (int x = 0; x < part.width() && wrong < 3; ++x) {
          // The grabbed picture starts at the part's corner, the drawing at the viewport's: pixel
          // (0, 0) of the second part is compared with column 37 of row 21.
          const std::uint32_t want =
              drawing[static_cast<std::size_t>(part.top() + y) * w + part.left() + x] & 0xFFFFFF;
          const std::uint32_t got = shot.pixel(x, y) & 0xFFFFFF;
          if (got != want) {
            ++wrong;
            ADD_FAILURE() << "view " << w << "x" << h << ", part at " << part.left() << ","
                          << part.top() << ": pixel " << x << "," << y << std::hex << " shows "
                          << got << ", drawn " << want;
          }
        }
    }
  }
}

TEST_F(QrxViewTest, JobProgressReachesTheStatusBarOnlyWhenItChanges) {
  CQRXView view(app_);
  std::vector<int> shown;
  QObject::connect(&view, &CQRXView::progressChanged, [&](int p) { shown.push_back(p); });
  ImageJobView& job_view = view;
  job_view.ShowProgress(10);
  // The repeated 10 must not emit the signal again.
  job_view.ShowProgress(10);
  job_view.ShowProgress(40);
  EXPECT_EQ(shown, (std::vector<int>{10, 40}));
  EXPECT_EQ(view.document().job_percentage, 40);
}

// A stand-in for the image-menu dispatcher and the plug-in runner.
class RecordingRoute : public ImageCommandRoute {
 public:
  // Ids other than the one in disabled are enabled; -1 stands for none, as no command here has
  // that id.
  bool IsEnabled(int id, const CQRXDoc&) const override { return id != disabled; }
  void Run(int id, CQRXDoc& doc, ImageJobView& view) override { runs.push_back(id); }
  void CancelJob(const CQRXDoc& doc) override { ++cancels; }
  int disabled = -1;
  std::vector<int> runs;
  int cancels = 0;
};

TEST_F(QrxViewTest, ImageAndPluginCommandsGoToTheirRoutesAndEscCancelsTheJob) {
  CQRXView view(app_);
  CQRXDoc& doc = view.document();
  ASSERT_EQ(CreateDIB(&doc.image, 20, 20, 24, false, 255, 255, 255), kOk);
  doc.UpdateImageState();
  // Without routes the items are disabled and the commands not taken.
  for (const int id : {33000, 33050, 32828, 32856, 40100, 49999}) {
    EXPECT_FALSE(view.IsCommandEnabled(id)) << id;
    EXPECT_FALSE(view.OnCommand(id)) << id;
  }
  // Both routes are locals, so the installed pointers are reset to null before the test ends. The
  // checks in between are EXPECT, which lets a failing test still reach the reset.
  RecordingRoute image_menu, plugins;
  image_menu.disabled = 33007;
  InstallImageCommandRoute(RoutedCommands::kImageMenu, &image_menu);
  InstallImageCommandRoute(RoutedCommands::kPlugins, &plugins);
  struct Case {
    int id;
    bool enabled;
    const std::vector<int>* runs;
  };
  // The route is chosen by id: 33000, 32856 and 33007 go to the image menu and 40100 to the
  // plug-ins. 32827 and 33051 belong to neither, so they stay disabled even with both routes
  // installed.
  const Case cases[] = {{33000, true, &image_menu.runs}, {32856, true, &image_menu.runs},
                        {33007, false, &image_menu.runs}, {40100, true, &plugins.runs},
                        {32827, false, nullptr},            {33051, false, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(view.IsCommandEnabled(c.id), c.enabled) << c.id;
    view.OnCommand(c.id);
    // For 33007 the last recorded id is still 32856, which shows that a command its route disables
    // is not run.
    if (c.runs) EXPECT_EQ(!c.runs->empty() && c.runs->back() == c.id, c.enabled) << c.id;
  }
  EXPECT_EQ(image_menu.runs, (std::vector<int>{33000, 32856}));
  // A busy document runs nothing.
  doc.job_running = true;
  EXPECT_FALSE(view.IsCommandEnabled(33000));
  view.OnCommand(33000);
  EXPECT_EQ(image_menu.runs.size(), 2u);
  // Both routes are told to cancel, each exactly once, whichever of them the job belongs to.
  Key(&view, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_EQ(image_menu.cancels, 1);
  EXPECT_EQ(plugins.cancels, 1);
  doc.job_running = false;
  InstallImageCommandRoute(RoutedCommands::kImageMenu, nullptr);
  InstallImageCommandRoute(RoutedCommands::kPlugins, nullptr);
}

TEST_F(QrxViewTest, EscLeavesTheFullScreenImageFirst) {
  CQRXMainFrame frame(&app_);
  frame.SetActiveImageQuery([] { return true; });
  // Created on the heap because the sub-window becomes its parent and deletes it along with the
  // frame.
  auto* view = new CQRXView(app_);
  CQRXDoc& doc = view->document();
  ASSERT_EQ(CreateDIB(&doc.image, 20, 20, 24, false, 255, 255, 255), kOk);
  doc.UpdateImageState();
  QMdiSubWindow* sub = frame.mdi_area()->addSubWindow(view);
  sub->show();
  frame.mdi_area()->setActiveSubWindow(sub);
  RecordingRoute image_menu;
  InstallImageCommandRoute(RoutedCommands::kImageMenu, &image_menu);
  frame.SetFullScreenView(true);
  ASSERT_TRUE(frame.full_screen_view());
  // The first Esc is used up by leaving full screen, so no cancel arrives. Only the second one
  // reaches the route.
  Key(view, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(frame.full_screen_view());
  EXPECT_EQ(image_menu.cancels, 0);
  Key(view, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_EQ(image_menu.cancels, 1);
  // image_menu is destroyed before the frame and its view, so it must be withdrawn first.
  InstallImageCommandRoute(RoutedCommands::kImageMenu, nullptr);
}

TEST_F(QrxViewTest, ImageInformationOpensWithTheDocumentsTexts) {
  CQRXView view(app_);
  CQRXDoc& doc = view.document();
  EXPECT_FALSE(view.IsCommandEnabled(kCmdImageInformation));
  ASSERT_EQ(CreateDIB(&doc.image, 30, 20, 8, true, 0, 0, 0), kOk);
  doc.UpdateImageState();
  std::string width, bits;
  // Takes the place of the modal loop: it opens the dialog, reads the two texts while they are
  // there and presses button 1 to finish. It writes to locals of this test, so it is removed again
  // right after the command.
  ui::SetModalRunner([&](ui::DialogModel& dialog) {
    dialog.Open();
    width = dialog.Text(CImageInfoDlg::kWidth);
    bits = dialog.Text(CImageInfoDlg::kBits);
    dialog.PressButton(1);
    return dialog.result();
  });
  EXPECT_TRUE(view.IsCommandEnabled(kCmdImageInformation));
  EXPECT_TRUE(view.OnCommand(kCmdImageInformation));
  ui::SetModalRunner({});
  EXPECT_EQ(width, "30");
  EXPECT_EQ(bits, "8");
}

}  // namespace
