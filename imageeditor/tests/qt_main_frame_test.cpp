/*
 * Runs the main frame and the widgets around it through tool bar changes, kept layouts,
 * full-screen modes, histogram, zoom, paste and screen capture. The fixture's frames share one
 * application state and profile, so a second frame in a test sees what the first one stored. Beeps
 * and messages go to a recorder, where they can be counted without anyone to answer them.
 * Conditions such as a running job or an open image are fed in through callbacks that the frame
 * asks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QtGui/QAction>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>
#include <QtTest/QTest>

#include "imageeditor/image_window_dialogs.h"
#include "imageeditor/paste_new_image.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qt/histogram_bar.h"
#include "imageeditor/qt/image_status_bar.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/qt/tool_bar_dialog.h"
#include "imageeditor/qt/zoom_scroll_view.h"
#include "platform/qt/screen_fit.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"

namespace imageeditor {
namespace {

class MainFrameTest : public ::testing::Test {
 protected:
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\TARQ\\Pixmere"};
  QrxAppState app_{profile_};
  platform::RecordingUserServices messages_;
  // Holds the address of messages_ and is declared after it, so it is destroyed first and the
  // recorder outlives its use.
  platform::ScopedUserServices scoped_{&messages_};
};

// Returns the number of all actions, separators included, and puts the separators alone in
// *separators. The default bar's 19 with 4 separators are therefore 15 buttons.
int VisibleSeparatorsAndButtons(QToolBar* bar, int* separators) {
  *separators = 0;
  for (QAction* action : bar->actions())
    if (action->isSeparator()) ++*separators;
  return static_cast<int>(bar->actions().size());
}

TEST_F(MainFrameTest, DefaultToolBarAndResetGivesAllButtons) {
  CQRXMainFrame frame(&app_);
  int separators = 0;
  EXPECT_EQ(VisibleSeparatorsAndButtons(frame.tool_bar(), &separators), 19);
  EXPECT_EQ(separators, 4);
  // Qt's saveState and restoreState match tool bars by object name, so a kept state fits only as
  // long as this name stays the same.
  EXPECT_EQ(frame.tool_bar()->objectName(), QStringLiteral("59397"));

  CToolBarDialog dialog(frame.ToolBarButtons(), {}, &frame);
  dialog.Reset();
  const std::vector<int> reset = dialog.ids();
  ASSERT_EQ(reset.size(), 28u);
  // An id of 0 stands for a separator. None among the 28 means that the reset list is buttons
  // only, which is why the bar built from it has 28 actions and no separators.
  EXPECT_EQ(std::count(reset.begin(), reset.end(), 0), 0);
  frame.SetToolBarButtons(reset);
  EXPECT_EQ(VisibleSeparatorsAndButtons(frame.tool_bar(), &separators), 28);
  EXPECT_EQ(separators, 0);
}

TEST_F(MainFrameTest, FirstRunFloatsTheHistogramAndLayoutIsKept) {
  {
    CQRXMainFrame frame(&app_);
    frame.show();
    frame.RestoreBarLayout(true);
    EXPECT_TRUE(frame.histogram_bar()->isFloating());
    EXPECT_EQ(frame.histogram_bar()->pos(), QPoint(150, 240));
    frame.SetToolBarButtons({57600, 0, 57601});
    frame.close();
  }
  // The default of -1 makes a value that was never written fail. A Right above 0 also matters to
  // the next start, which takes anything else for a first run.
  EXPECT_GT(profile_.GetInt("Frame", "Right", -1), 0);
  EXPECT_TRUE(profile_.GetBinary("Frame", "ToolBarState").has_value());
  // The first frame is already destroyed here, so the buttons, with the separator between them,
  // can come back only from what was kept.
  CQRXMainFrame again(&app_);
  again.RestoreBarLayout(true);
  EXPECT_EQ(again.ToolBarButtons(), (std::vector<int>{57600, 0, 57601}));
}

TEST_F(MainFrameTest, FramePlacedOffEveryScreenComesBack) {
  profile_.WriteInt("Frame", "Left", -20000);
  profile_.WriteInt("Frame", "Top", -20000);
  // Left to Right is a sound width of 800, but both lie below 0, so the place must be ignored as a
  // whole and not moved onto the screen.
  profile_.WriteInt("Frame", "Right", -19200);
  profile_.WriteInt("Frame", "Bottom", -19400);
  // Right at or below 0 means a first run: nothing is placed.
  CQRXMainFrame first(&app_);
  first.RestoreBarLayout(true);
  EXPECT_NE(first.geometry().left(), -20000);

  profile_.WriteInt("Frame", "Left", 30000);
  profile_.WriteInt("Frame", "Top", 30000);
  // The same 800 x 600 size, now with a positive Right: this counts as a kept place, lies beyond
  // any usual screen, and has to be brought back.
  profile_.WriteInt("Frame", "Right", 30800);
  profile_.WriteInt("Frame", "Bottom", 30600);
  CQRXMainFrame frame(&app_);
  frame.RestoreBarLayout(true);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.intersects(frame.geometry()));
  // The width it had, as far as the screen has room for it with a frame.
  EXPECT_EQ(frame.geometry().width(), std::min(800, platform::RoomForWindow(&frame).width()));
}

// A place still partly on the screen, but with the title bar above it,
// the frame past its corner, or a size the screen has no room for, comes
// back whole on the screen with the reserved frame; one that fits stays.
TEST_F(MainFrameTest, FramePartlyOffTheScreenOrLargerThanItComesBackWhole) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    QRect kept;
    // True when the frame must take the kept rectangle exactly; otherwise it only has to end up
    // whole on the screen.
    bool stays;
  };
  const Case cases[] = {
      {"fits", QRect(work.left() + 61, work.top() + 47, 640, 480), true},
      {"title bar above the screen", QRect(work.left() + 100, work.top() - 20, 640, 480), false},
      {"past the right and bottom edges", QRect(work.right() - 30, work.bottom() - 12, 640, 480), false},
      {"larger than the screen", QRect(work.left() + 5, work.top() + 40, work.width() + 900, work.height() + 700),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profile_.WriteInt("Frame", "Left", c.kept.left());
    profile_.WriteInt("Frame", "Top", c.kept.top());
    // Right and Bottom are stored as left plus width and top plus height. QRect::right() is one
    // less: for a left of 61 and a width of 640 it gives 700, where 701 is stored, and a frame
    // read back from that would be a pixel too narrow.
    profile_.WriteInt("Frame", "Right", c.kept.left() + c.kept.width());
    profile_.WriteInt("Frame", "Bottom", c.kept.top() + c.kept.height());
    CQRXMainFrame frame(&app_);
    frame.RestoreBarLayout(true);
    // geometry() leaves out the title bar and borders, so their margins are added before asking
    // whether the window is whole on the screen.
    const QRect with_frame = frame.geometry().marginsAdded(platform::WindowFrameMargins(&frame));
    EXPECT_TRUE(work.contains(with_frame)) << with_frame.x() << ", " << with_frame.y() << " "
                                           << with_frame.width() << " x " << with_frame.height();
    if (c.stays) EXPECT_EQ(frame.geometry(), c.kept);
  }
}

TEST_F(MainFrameTest, DamagedToolBarArrangementKeepsTheDefault) {
  // Written straight to the store, below the profile's own key, to plant seven bytes that are no
  // arrangement. The frame must drop them and keep its 19 default actions.
  store_.SetValue("Software\\TARQ\\Pixmere\\TBState", "CustomTBState",
                  platform::SettingValue::OfBinary({1, 2, 3, 4, 5, 6, 7}));
  CQRXMainFrame frame(&app_);
  frame.RestoreBarLayout(true);
  EXPECT_EQ(frame.ToolBarButtons().size(), 19u);
}

TEST_F(MainFrameTest, ClosingWhileBusyBeepsAndStays) {
  CQRXMainFrame frame(&app_);
  frame.show();
  bool busy = true;
  // The query captures busy by reference, so the change further down alters the frame's next
  // answer without setting the query again.
  frame.SetBusyQuery([&] { return busy; });
  // close() returns false when the window refuses its close event. The refusal must beep exactly
  // once and leave the frame visible.
  EXPECT_FALSE(frame.close());
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(messages_.beeps.size(), 1u);
  busy = false;
  EXPECT_TRUE(frame.close());
}

// A command that becomes runnable between two passes of the timer (a job
// ended) takes its key at once, whether the key reaches the frame itself or
// a widget in it that has the focus, and a click on its tool bar button;
// one that is not runnable stays idle.
TEST_F(MainFrameTest, AKeyOrButtonRunsItsCommandTheMomentItBecomesRunnable) {
  enum class Input { kKeyToFrame, kKeyToFocusedChild, kToolBarClick };
  struct Case {
    const char* name;
    Input input;
    bool runnable;
    int runs;
  };
  static constexpr Case kCases[] = {
      {"the frame's key", Input::kKeyToFrame, true, 1},
      {"a focused child's key", Input::kKeyToFocusedChild, true, 1},
      {"the tool bar's button", Input::kToolBarClick, true, 1},
      {"a key of a command still not runnable", Input::kKeyToFrame, false, 0},
      {"a button of a command still not runnable", Input::kToolBarClick, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CQRXMainFrame frame(&app_);
    auto* focused = new QWidget(&frame);
    focused->setFocusPolicy(Qt::StrongFocus);
    // The child sits in the status bar and accepts the focus, so a key sent to it must find its
    // way to a command of the frame.
    frame.statusBar()->addWidget(focused);
    QAction* undo = frame.EnsureCommand(kCmdEditUndo, QStringLiteral("undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    frame.addAction(undo);
    bool runnable = false;
    int runs = 0;
    frame.SetCommand(kCmdEditUndo, [&] { ++runs; }, [&] { return runnable; });
    frame.show();
    // Qt delivers window shortcuts only in the active window, so the keys sent below would be lost
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QWidget* button = frame.tool_bar()->widgetForAction(undo);
    ASSERT_NE(button, nullptr);
    // The action has to be disabled at the moment of the input, or the case would prove nothing.
    ASSERT_FALSE(undo->isEnabled());
    // Only the variable changes; nobody tells the frame. The key or click must make it ask the
    // query again instead of trusting the disabled state left by the last pass.
    runnable = c.runnable;
    switch (c.input) {
      case Input::kKeyToFrame: QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier); break;
      case Input::kKeyToFocusedChild:
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
        break;
      case Input::kToolBarClick:
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        break;
    }
    EXPECT_EQ(runs, c.runs);
  }
}

TEST_F(MainFrameTest, FullScreenViewNeedsAnImage) {
  CQRXMainFrame frame(&app_);
  frame.show();
  frame.RestoreBarLayout(true);
  // With no image query set, the request is refused and the bars stay where they are.
  frame.SetFullScreenView(true);
  EXPECT_FALSE(frame.full_screen_view());
  EXPECT_TRUE(frame.tool_bar()->isVisible());

  frame.SetActiveImageQuery([] { return true; });
  frame.SetFullScreenView(true);
  EXPECT_TRUE(frame.full_screen_view());
  EXPECT_FALSE(frame.tool_bar()->isVisible());
  EXPECT_FALSE(frame.statusBar()->isVisible());
  // Full-screen edit cannot start while view is on.
  frame.SetFullScreenEdit(true);
  EXPECT_FALSE(frame.full_screen_edit());
  frame.SetFullScreenView(false);
  EXPECT_TRUE(frame.tool_bar()->isVisible());
  EXPECT_TRUE(frame.statusBar()->isVisible());

  // Works only now that view mode has been left; the same call was refused while it was on.
  frame.SetFullScreenEdit(true);
  EXPECT_TRUE(frame.full_screen_edit());
  EXPECT_TRUE(frame.tool_bar()->isVisible());  // only the status bar goes
  EXPECT_FALSE(frame.statusBar()->isVisible());
  frame.SetFullScreenEdit(false);
  EXPECT_TRUE(frame.statusBar()->isVisible());
}

TEST_F(MainFrameTest, StatusBarModes) {
  CQRXMainFrame frame(&app_);
  CImageStatusBar* bar = frame.image_status_bar();
  EXPECT_EQ(bar->GetMode(), StatusMode::kMessageLine);
  bar->ShowProgressPane(QStringLiteral("開いています"));
  EXPECT_EQ(bar->GetMode(), StatusMode::kProgressLine);
  bar->SetProgress(40);
  EXPECT_EQ(bar->progress_bar()->value(), 40);
  bar->ShowPrompt(std::string("ﾒﾆｭｰ"));
  EXPECT_EQ(bar->GetMode(), StatusMode::kProgressLine);  // the progress line stays
  bar->ShowDocumentPanes(StatusImage{640, 480, 24}, true);
  EXPECT_EQ(bar->GetMode(), StatusMode::kDocumentPanes);
  // 24 bits make 16,777,216 colours, shown in units of ten thousand and cut, not rounded: 1677.
  EXPECT_EQ(bar->info_text(), QString::fromUtf8("画像:  640 x 480 x 1677 万 - 1.7 Mﾊﾞｲﾄ "));
  // The same prompt left the progress line alone above, but it does replace the document panes.
  bar->ShowPrompt(std::string("ﾒﾆｭｰ"));
  EXPECT_EQ(bar->GetMode(), StatusMode::kMessageLine);
  int wanted = 0;
  QObject::connect(bar, &CImageStatusBar::documentPanesWanted, [&] { ++wanted; });
  // The idle text is not just another message: it makes the bar ask for the document panes through
  // its signal, once for this call.
  bar->ShowPrompt(std::string(kStatusIdleText));
  EXPECT_EQ(wanted, 1);
}

TEST_F(MainFrameTest, HistogramCountsOnlyWhileVisible) {
  CQRXMainFrame frame(&app_);
  frame.show();
  CHistogramBar* histogram = frame.histogram_bar();
  // Hidden before the image is set, so that SetImage only notes a pending count and leaves the
  // tables empty. Showing the bar has to do the counting.
  histogram->hide();
  HDIB image = AllocateDib(2, 1, 24, 0);
  // A 24-bit picture has no colour table here, so its pixels start right behind the header and
  // three bytes are the first pixel.
  std::memset(image.data() + kDibHeaderSize, 0xFF, 3);  // one white pixel, one black
  histogram->SetImage(&image);
  EXPECT_TRUE(histogram->recount_pending());
  EXPECT_EQ(histogram->tables().width, 0u);
  histogram->show();
  EXPECT_FALSE(histogram->recount_pending());
  EXPECT_EQ(histogram->tables().counts[kHistRed][255], 1u);
  // Each level used holds one of the two pixels, hence 1 and 50%. The mean is (255 + 0) / 2 =
  // 127.5, cut to 127.
  EXPECT_EQ(histogram->statistics_text(), QString::fromUtf8("最大: 1 (50%)   最小: 0    平均: 127"));
  histogram->ClearDocument();
  EXPECT_EQ(histogram->statistics_text(), QString());
}

TEST_F(MainFrameTest, HistogramChannelsAreStored) {
  // Written before the bar is constructed, so the luminance channel is off from the start and the
  // mean below is taken over red, green and blue alone.
  profile_.WriteInt("Histogram", "LumChannel", 0);
  CHistogramBar histogram(profile_);
  HDIB image = AllocateDib(2, 1, 24, 0);
  std::memset(image.data() + kDibHeaderSize, 0xFF, 3);
  // Shown before the image is set, since a hidden bar would put off the count that the mean needs.
  histogram.show();
  histogram.SetImage(&image);
  // Red, green and blue on: (3 x 255) / (2 x 3).
  EXPECT_EQ(histogram.statistics().mean, 127);
  auto boxes = histogram.findChildren<QAbstractButton*>();
  for (QAbstractButton* box : boxes)
    if (box->text() == QString::fromUtf8("赤 (R)")) box->click();
  // The click turns red from on to off. The default of 1 makes the check fail if nothing was
  // stored.
  EXPECT_EQ(profile_.GetInt("Histogram", "RedChannel", 1), 0);
}

TEST_F(MainFrameTest, ScrollViewFollowsContentAndZoom) {
  CZScrollView view;
  view.resize(200, 150);
  view.show();
  view.SetContentSize(100, 100);
  // The 100 pixels fit into a view 200 wide. At a zoom of 4 they take up 400, and a scroll range
  // appears.
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
  view.SetZoomFactors(4, 4);
  EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
  view.horizontalScrollBar()->setValue(10);
  // The scroll position counts content pixels: 10 + 7 / 4 is 11.75, which is cut to 11 here and
  // rounded to 12 with the first flag set. The way back gives (11 - 10) x 4 = 4.
  EXPECT_EQ(view.ClientToContent({7, 0}, false, false).x(), 11);
  EXPECT_EQ(view.ClientToContent({7, 0}, true, false).x(), 12);
  EXPECT_EQ(view.ContentToClient({11, 0}, false, false).x(), 4);
  // Snaps to the nearest multiple of the zoom factor 4: 5 goes down to 4, and 6, halfway, goes up
  // to 8.
  EXPECT_EQ(view.SnapToUnitGrid({5, 6}), QPoint(4, 8));
  view.SetZoomFactors(0, 0);  // never a zero factor
  EXPECT_EQ(view.GetZoomFactors(), QPoint(1, 1));
}

TEST_F(MainFrameTest, FitShrinksALargeImageIntoTheArea) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  auto* view = new CZScrollView;
  // The area's subwindow takes over the view, which is why it is created with new and never
  // deleted here.
  QMdiSubWindow* sub = area.addSubWindow(view);
  sub->resize(300, 300);
  sub->show();
  view->SetContentSize(6000, 4000);
  std::vector<QPoint> zooms;
  QObject::connect(view, &CZScrollView::zoomChanged,
                   [&](int x, int y) { zooms.push_back({x, y}); });
  view->FitFrameToContent(true, true, -16);
  const QPoint zoom = view->GetZoomFactors();
  // Negative factors shrink. At one half the picture would still be 3000 x 2000, far over the 800
  // x 600 area, so the factor must lie below -2; -16 is the limit passed in.
  EXPECT_LT(zoom.x(), -2);
  EXPECT_GE(zoom.x(), -16);
  // Listeners must hear of the final zoom once, not of each factor tried or of each direction.
  EXPECT_EQ(zooms.size(), 1u);
  EXPECT_LE(sub->geometry().right(), area.viewport()->width());
}

TEST_F(MainFrameTest, PasteAsNewImageUsesOnlyAFittingMask) {
  CQRXMainFrame frame(&app_);
  int new_images = 0;
  frame.SetNewImageHandler([&] { ++new_images; });
  app_.colours.background = {0, 0, 255};
  // The program reads the clipboard's picture through the colour engine;
  // here it is the picture put on it.
  app_.services.read_clipboard_picture = [](HDIB* picture) {
    return CreateDIB(picture, 4, 2, 24, false, 10, 20, 30);
  };
  QImage picture(4, 2, QImage::Format_RGB888);
  picture.fill(QColor(10, 20, 30));
  HDIB mask;
  CreateDIB(&mask, 4, 2, 8, true, 0, 0, 0);
  // One pixel of the mask is set, the top left one. It keeps the picture's colour, and the others
  // take the background.
  DibAccess(mask).row(0)[0] = 255;
  for (const bool fitting : {true, false}) {
    auto* data = new QMimeData;
    data->setImageData(picture);
    // Three bytes cannot be a mask of 4 x 2 pixels, so in the second round the picture must be
    // pasted as if there were none.
    HDIB used = fitting ? mask : HDIB(std::vector<std::uint8_t>{1, 2, 3});
    data->setData(QString::fromUtf8(kSelectionMaskFormat),
                  QByteArray(reinterpret_cast<const char*>(used.data()),
                             static_cast<int>(used.size())));
    // The clipboard takes ownership of the data, so a new object is made in each round and not
    // deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(frame.command(kCmdPasteAsNewImage)->isEnabled());
    frame.command(kCmdPasteAsNewImage)->trigger();
    ASSERT_TRUE(app_.pending.holds());
    const HDIB image = app_.pending.Take();
    // Colours are read with red in the lowest byte: 10, 20, 30 is 0x1E140A, and the blue
    // background is 0xFF0000.
    EXPECT_EQ(GetDIBPixelColor(0, 0, image), 0x1E140Au);
    EXPECT_EQ(GetDIBPixelColor(3, 1, image), fitting ? 0xFF0000u : 0x1E140Au) << fitting;
  }
  EXPECT_EQ(new_images, 2);
}

TEST_F(MainFrameTest, CaptureByHotKeyIsRefusedWithAMessage) {
  CQRXMainFrame frame(&app_);
  profile_.WriteInt("Capture", "MultipleCaptures", 1);
  // True although nothing was captured: the attempt is over when the call returns. The delayed
  // capture below returns false, as its result comes later through captureFinished.
  EXPECT_TRUE(frame.StartScreenCapture());
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_FALSE(app_.pending.holds());
}

TEST_F(MainFrameTest, DelayCaptureWaitsTwoSecondsAtLeast) {
  CQRXMainFrame frame(&app_);
  frame.show();
  profile_.WriteInt("Capture", "Activation", 2);
  // Zero seconds must be raised to the least delay of two.
  profile_.WriteInt("Capture", "Seconds", 0);
  // A value to tell that no signal has come; the check after the loop fails if it is still there.
  unsigned finished = 0xFFFFFFFF;
  QEventLoop loop;
  QObject::connect(&frame, &CQRXMainFrame::captureFinished, [&](unsigned status) {
    finished = status;
    loop.quit();
  });
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(frame.StartScreenCapture());
  // Ends the loop after five seconds even if the capture never finishes, so a failure cannot hang
  // the test run.
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  // 100 ms short of two seconds, to leave room for a timer that fires slightly early.
  EXPECT_GE(clock.elapsed(), 1900);
  ASSERT_NE(finished, 0xFFFFFFFFu);
  // Where the platform gives no picture the failure is reported, not lost.
  if (finished == kOk)
    EXPECT_TRUE(app_.pending.holds());
  else
    EXPECT_EQ(messages_.messages.size(), 1u);
}

// The capture menu opens the capture settings: OK stores them, the start
// button stores them and starts a capture (refused here: hot keys cannot be
// armed offscreen, which says so), Cancel changes nothing.
TEST_F(MainFrameTest, CaptureMenuOpensTheSettingsAndTheirStartButtonCaptures) {
  CQRXMainFrame frame(&app_);
  auto* menu = frame.menuBar()->findChild<QMenu*>(QStringLiteral("capture"));
  ASSERT_NE(menu, nullptr);
  QAction* settings = nullptr;
  std::vector<int> ids;
  for (QAction* action : menu->actions()) {
    // Each action carries its command number as data. A separator without data would add a 0 to
    // the list and fail the comparison below.
    ids.push_back(action->data().toInt());
    if (action->data().toInt() == 33202) settings = action;
  }
  EXPECT_EQ(ids, (std::vector<int>{33202, 33203}));
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->text(), QStringLiteral("設定(&S)..."));
  EXPECT_TRUE(settings->isEnabled());
  struct Case {
    int button;
    int stored_key;      // "Key" afterwards
    std::size_t messages;  // 1: a capture was started
  };
  // Starting from a stored key of 5, button 2 leaves it, button 1 stores the new choice, and the
  // start button stores it and also causes the one message of the refused capture.
  const Case cases[] = {{2, 5, 0}, {1, 1, 0}, {CCaptureSettingsDlg::kStart, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Put back for every case, because an earlier one may have stored another key.
    profile_.WriteInt("Capture", "Key", 5);
    messages_.messages.clear();
    // Stands in for the modal loop, which would wait for a user: it opens the model, chooses a
    // key, presses the case's button and hands back the result.
    ui::SetModalRunner([&c](ui::DialogModel& model) {
      model.Open();
      model.UserSelect(CCaptureSettingsDlg::kHotKeyList, 37);  // Ctrl+F2
      model.PressButton(c.button);
      return model.result();
    });
    settings->trigger();
    // The runner refers to this round's case, so it must be taken out before the round ends and
    // before another test opens a dialog.
    ui::SetModalRunner({});
    EXPECT_EQ(profile_.GetInt("Capture", "Key", -1), c.stored_key);
    EXPECT_EQ(messages_.messages.size(), c.messages);
  }
}

}  // namespace
}  // namespace imageeditor
