// The tools and colours once through the real window: selections dragged
// with and without Shift and Ctrl, a linear gradient fill chosen on the
// style bar, undo, the colour bar's swap, grey scale from the colour menu,
// and a palette edit seen in the image at once and put back by Cancel.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "imageeditor/processing/colour/colour_services.h"
#include "imageeditor/processing/dialogs/document_dialogs.h"
#include "imageeditor/processing/dialogs/qt/image_menu.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/tools/colour_commands.h"
#include "imageeditor/tools/palette_edit_dialog.h"
#include "imageeditor/tools/qt/colour_bar.h"
#include "imageeditor/tools/qt/colour_menu.h"
#include "imageeditor/tools/qt/palette_grid.h"
#include "imageeditor/tools/qt/qt_tool_dispatch.h"
#include "imageeditor/tools/qt/style_bar.h"
#include "imageeditor/view/qt/image_view.h"
#include "platform/qt/process_until.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

// Processes events until the condition holds and returns false if the time runs out first. With a
// condition that is never true it serves as a plain pause.
template <typename Done>
bool WaitFor(Done done, int ms = 10000) {
  return platform::ProcessUntil(done, ms);
}

// Follows a path of menu texts separated by slashes, one level per call. Texts must match exactly,
// including the & mark and any shortcut after a tab, and a text that itself contains a slash
// cannot be found. The first matching entry that has a submenu decides the result; null means that
// nothing matched.
QAction* Find(QMenu* menu, const QString& path) {
  const QStringList parts = path.split('/');
  for (QAction* action : menu->actions()) {
    if (action->text() != parts[0]) continue;
    if (parts.size() == 1) return action;
    if (action->menu()) return Find(action->menu(), parts.mid(1).join('/'));
  }
  return nullptr;
}

class ToolsWindowTest : public ::testing::Test {
 protected:
  // Puts together the parts these tests need: services and dialogs first, then the menus, the
  // dispatch and the bars on the frame. The menus and bars are created with the frame as parent,
  // so the frame deletes them and the raw pointers here own nothing.
  ToolsWindowTest() {
    profile_.WriteInt("Window", "FitOnZoomIn", 0);
    profile_.WriteInt("Window", "FitOnZoomOut", 0);
    InstallColourEngineServices(app_, conversions_);
    InstallImageMenuServices(app_);
    ui::InstallQtDialogs();
    RegisterPaletteEditWidgets();
    menu_ = new ImageMenu(&frame_);
    // The callback decides for one command id and the given document whether its entry is
    // available.
    menu_->AddCommandRange(kFirstColourCommand, kLastColourCommand, &ColourCommandKind(),
                           [](int id, const CQRXDoc& doc) {
                             return UpdateColorCommandUI(&doc, static_cast<std::uint32_t>(id));
                           });
    ColourCommandDialogs dialogs;
    // Answers the colour question with a fixed colour, so no chooser opens and the palette test
    // knows which colour to expect.
    dialogs.choose_colour = [](RgbColour) { return RgbColour{250, 0, 250}; };
    SetColourCommandDialogs(dialogs);
    // The menu gets a function, not a view, so a command goes to the view that is active when it
    // is used.
    colour_menu_ = BuildColourMenu(&frame_, [this] { return Active(); });
    frame_.menuBar()->addMenu(colour_menu_);
    tools_ = std::make_unique<QtToolDispatch>(app_, &frame_);
    style_bar_ = new CStyleBar(app_, &frame_, "/nonexistent-papers");
    frame_.addToolBar(style_bar_);
    colour_bar_ = new CColorPaletteBar(app_, &frame_);
    frame_.addDockWidget(Qt::LeftDockWidgetArea, colour_bar_);
    frame_.resize(900, 700);
    frame_.show();
  }
  // The colour dialogs and the modal runner are set through free functions and would outlast this
  // fixture, so they are reset here for the tests that follow.
  ~ToolsWindowTest() override {
    SetColourCommandDialogs({});
    ui::SetModalRunner(nullptr);
  }
  // Gives null when no child window is active or when the active one does not hold an image view.
  CQRXView* Active() {
    QMdiSubWindow* active = frame_.mdi_area()->activeSubWindow();
    return active ? qobject_cast<CQRXView*>(active->widget()) : nullptr;
  }
  // Makes a white 60 x 40 document of the given depth in its own child window. addSubWindow takes
  // over the view, so the caller must not delete the returned pointer. The window is made active
  // explicitly because the colour menu works on the active view, and the short pause lets layout
  // and painting finish before mouse points are sent.
  CQRXView* Open(std::uint32_t bits) {
    auto* view = new CQRXView(app_);
    EXPECT_EQ(CreateDIB(&view->document().image, 60, 40, bits, false, 255, 255, 255), kOk);
    view->document().UpdateImageState();
    view->SetToolDispatch(tools_.get());
    QMdiSubWindow* sub = frame_.mdi_area()->addSubWindow(view);
    sub->resize(400, 300);
    sub->show();
    frame_.mdi_area()->setActiveSubWindow(sub);
    view->UpdateAllViews(nullptr);
    WaitFor([] { return false; }, 30);
    return view;
  }
  void Mouse(CQRXView* view, QEvent::Type type, QPoint at, Qt::MouseButton button,
             Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QWidget* to = view->viewport();
    const QPointF local(at);
    QMouseEvent e(type, local, to->mapToGlobal(local), button,
                  type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, keys);
    QApplication::sendEvent(to, &e);
  }
  void Drag(CQRXView* view, QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
    Mouse(view, QEvent::MouseMove, to, Qt::NoButton, keys);
    Mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, keys);
  }
  // The dispatch and the style bar are separate objects that nothing in this fixture connects, so
  // both are told; otherwise the bar would show another tool's controls.
  void UseTool(int tool) {
    tools_->dispatch().SetCurrentTool(tool);
    style_bar_->SetTool(tool);
  }

  // Members are destroyed in reverse order, so the store, profile, application state and
  // conversions outlive the frame and its views.
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\TARQ\\Pixmere"};
  QrxAppState app_{profile_};
  ColourEngineConversions conversions_;
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
  CQRXMainFrame frame_{&app_};
  ImageMenu* menu_ = nullptr;
  QMenu* colour_menu_ = nullptr;
  std::unique_ptr<QtToolDispatch> tools_;
  CStyleBar* style_bar_ = nullptr;
  CColorPaletteBar* colour_bar_ = nullptr;
};

TEST_F(ToolsWindowTest, SelectFillUndoSwapAndGreyScale) {
  CQRXView* view = Open(24);
  CQRXDoc& doc = view->document();
  ASSERT_EQ(view->Geometry().ClientToImage({0, 0}), (ViewPoint{0, 0}));
  UseTool(kToolSelect);
  Drag(view, {2, 2}, {20, 20});
  Drag(view, {30, 2}, {50, 20}, Qt::ShiftModifier);
  // Cuts x = 10 to 40, y = 10 to 30 out of both shapes. Columns 2 to 9 and 40 to 49 keep their
  // full height, so the bounding rectangle stays as it was and only the mask shows the cut.
  Drag(view, {10, 10}, {40, 30}, Qt::ControlModifier);
  EXPECT_EQ(doc.selection_rect, (DibRect{2, 2, 50, 20}));
  EXPECT_EQ(doc.GetSelectionMaskAt(15, 15), 0);  // cut out
  EXPECT_GT(doc.GetSelectionMaskAt(5, 15), 0);
  EXPECT_EQ(doc.GetSelectionMaskAt(25, 5), 0);   // between the two shapes

  // The fill with a linear gradient chosen on the style bar.
  UseTool(kToolFill);
  auto* styles = qobject_cast<QComboBox*>(style_bar_->control(1214));
  ASSERT_NE(styles, nullptr);
  styles->setCurrentIndex(2);
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is raised by hand
  // for the bar to store the style.
  emit styles->activated(2);
  EXPECT_EQ(profile_.GetInt("FloodFill", "Style", 0), 2);
  profile_.WriteInt("FloodFill", "Direction", 90);
  app_.colours = {{0, 0, 0}, {0, 0, 250}};
  const HDIB before = doc.image;
  // The click lands in the first shape, yet the gradient has to reach the second one and end at
  // its last column, x = 49.
  Mouse(view, QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton);
  Mouse(view, QEvent::MouseButtonRelease, {4, 4}, Qt::LeftButton);
  EXPECT_EQ(GetDIBPixelColor(2, 5, doc.image), 0u);         // first colour, left
  EXPECT_EQ(GetDIBPixelColor(49, 5, doc.image), 0xFA0000u);  // second, right
  EXPECT_EQ(GetDIBPixelColor(25, 5, doc.image), 0xFFFFFFu);  // the gap between the shapes
  doc.OnCommand(kCmdEditUndo);
  EXPECT_TRUE(doc.image == before);

  // The colour bar's swap corner.
  const DibRect& swap = colour_bar_->layout_rects().swap;
  // A point one pixel inside the lower left corner of the swap area. The event goes to the bar's
  // surface, whose coordinates the layout rectangles use.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(swap.left + 1, swap.bottom - 1),
                    QPointF(swap.left + 1, swap.bottom - 1), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(colour_bar_->surface(), &press);
  // The former background, so the colours really changed places.
  EXPECT_EQ(app_.colours.foreground, (RgbColour{0, 0, 250}));

  // Grey scale from the colour menu, as a job.
  emit colour_menu_->aboutToShow();
  QAction* grey = Find(colour_menu_, QString::fromUtf8("ｸﾞﾚｰｽｹｰﾙ(&G)"));
  ASSERT_NE(grey, nullptr);
  ASSERT_TRUE(grey->isEnabled());
  int stale = 0;
  QObject::connect(view, &CQRXView::colourSwatchesStale, [&] { ++stale; });
  grey->trigger();
  // Both conditions are needed: the document may not be busy yet just after the trigger, and the
  // depth of 8 shows that the result has been applied.
  ASSERT_TRUE(WaitFor([&] { return !doc.IsBusy() && doc.bits == 8; }));
  EXPECT_GE(stale, 1);  // the colour bar's swatches are told
  EXPECT_TRUE(doc.grey);
  emit colour_menu_->aboutToShow();
  EXPECT_FALSE(grey->isEnabled());  // already grey
}

TEST_F(ToolsWindowTest, APaletteEditShowsAtOnceAndCancelPutsItBack) {
  CQRXView* view = Open(8);
  CQRXDoc& doc = view->document();
  const HDIB before = doc.image;
  bool edited_seen = false;
  // Set up before the command is triggered, because the dialog is modal and has to be worked from
  // inside the event loop. The body waits up to five seconds for the window to appear.
  QTimer::singleShot(0, [&] {
    ui::DialogWidget* dialog = nullptr;
    WaitFor([&] {
      return (dialog = qobject_cast<ui::DialogWidget*>(QApplication::activeModalWidget()));
    }, 5000);
    // A failed assertion here leaves only this lambda, not the test; edited_seen then stays false
    // and the check at the end fails as well.
    ASSERT_NE(dialog, nullptr);
    auto& editor = dynamic_cast<CPaletteEditDlg&>(dialog->model());
    editor.DoubleClickCell(0);
    // Has to be recorded while the dialog is open, since Cancel restores the image and leaves
    // nothing to check afterwards.
    edited_seen = !(doc.image == before) && doc.palette.entries.size() > 0 &&
                  doc.palette.entries[0] == RgbColour{250, 0, 250};
    dialog->model().PressButton(2);
  });
  emit colour_menu_->aboutToShow();
  QAction* edit = Find(colour_menu_, QString::fromUtf8("ﾊﾟﾚｯﾄの編集(&E)...\tShift+P"));
  // The entry's text may or may not carry its shortcut after a tab, and the search needs the exact
  // text, so both forms are tried.
  if (!edit) edit = Find(colour_menu_, QString::fromUtf8("ﾊﾟﾚｯﾄの編集(&E)..."));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->isEnabled());
  edit->trigger();
  ASSERT_TRUE(WaitFor([&] { return !doc.IsBusy() && !QApplication::activeModalWidget(); }));
  EXPECT_TRUE(edited_seen);
  EXPECT_TRUE(doc.image == before);
  // Restoring the pixels is not enough: a cancelled edit must not leave the document marked as
  // changed either.
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace imageeditor
