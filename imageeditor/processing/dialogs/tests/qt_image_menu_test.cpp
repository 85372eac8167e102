// The image menu once through the real window: the menu of the main frame,
// the image view's routing, the job on its worker thread, the dialogs in
// windows with their preview box and live preview, and a new document
// opened by arithmetic.
#include <gtest/gtest.h>

#include <algorithm>

#include <QtCore/QElapsedTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <QtCore/QTimer>

#include "imageeditor/processing/colour/colour_services.h"
#include "imageeditor/processing/dialogs/document_dialogs.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/processing/dialogs/qt/image_menu.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/view/qt/image_view.h"
#include "platform/qt/process_until.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

// Keeps the event loop turning for the whole of `ms` and never returns early, so queued show,
// resize and activation events are delivered meanwhile.
void Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The tests read the result as whether `done` held in time, so a job that never ends fails an
// assertion instead of hanging the run.
template <typename Done>
bool WaitFor(Done done, int ms = 10000) {
  return platform::ProcessUntil(done, ms);
}

// The action of a menu path such as "ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ぼかし(&B)".
QAction* Find(QMenu* menu, const QString& path) {
  const QStringList parts = path.split('/');
  for (QAction* action : menu->actions()) {
    // The text must match exactly, with its mnemonic and any trailing dots.
    if (action->text() != parts[0]) continue;
    if (parts.size() == 1) return action;
    // The rest of the path is searched in the submenu: "a/b/c" goes on as "b/c". The first submenu
    // with a matching text decides, and later ones of that name are not tried.
    if (action->menu()) return Find(action->menu(), parts.mid(1).join('/'));
  }
  return nullptr;
}

// Runs `script` on the modal dialog the next command opens.
void OnNextDialog(std::function<void(ui::DialogWidget&)> script) {
  // A modal dialog holds up the code that opens it, so the script has to be queued before the
  // command is triggered. It is captured by value because this function returns before the timer
  // fires.
  QTimer::singleShot(0, [script] {
    ui::DialogWidget* dialog = nullptr;
    // The predicate also stores what it finds; the pointer stays null while no modal widget, or
    // one of another class, is active.
    WaitFor([&] { return (dialog = qobject_cast<ui::DialogWidget*>(QApplication::activeModalWidget())); }, 5000);
    // A failed assertion leaves just this lambda, and the test itself runs on.
    ASSERT_NE(dialog, nullptr);
    script(*dialog);
  });
}

class ImageMenuWindowTest : public ::testing::Test {
 protected:
  ImageMenuWindowTest() {
    InstallColourEngineServices(app_, conversions_);
    InstallImageMenuServices(app_);
    ui::InstallQtDialogs();
    RegisterImageMenuDialogWidgets();
    menu_ = new ImageMenu(&frame_);
    // The view is looked up at each call, so commands follow the active subwindow; with none
    // active the menu gets null.
    image_menu_ = menu_->BuildMenu(&frame_, [this]() -> CQRXView* {
      QMdiSubWindow* active = frame_.mdi_area()->activeSubWindow();
      return active ? qobject_cast<CQRXView*>(active->widget()) : nullptr;
    });
    frame_.menuBar()->addMenu(image_menu_);
    frame_.resize(900, 700);
    frame_.show();
  }
  // The modal runner is set through a free function, so it is cleared here rather than left to
  // outlast the fixture.
  ~ImageMenuWindowTest() override { ui::SetModalRunner(nullptr); }

  CQRXView* Open(std::uint32_t w, std::uint32_t h, const char* title) {
    auto* view = new CQRXView(app_);
    CQRXDoc& doc = view->document();
    EXPECT_EQ(CreateDIB(&doc.image, w, h, 24, false, 0, 0, 0), kOk);
    DibAccess a(doc.image);
    // `x` counts bytes, not pixels. The uneven pattern matters: a flat picture would come through
    // a blur unchanged, and the wait for a different image would time out.
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < 3 * w; ++x) a.row(y)[x] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
    doc.UpdateImageState();
    doc.title = title;
    // Qt lists subwindows in creation order by default, so the document opened first comes first.
    // The arithmetic test relies on this.
    view->open_documents = [this] {
      std::vector<CQRXDoc*> docs;
      for (QMdiSubWindow* sub : frame_.mdi_area()->subWindowList())
        if (auto* v = qobject_cast<CQRXImageWindow*>(sub->widget())) docs.push_back(&v->document());
      return docs;
    };
    // The MDI area takes ownership of a view once it is added; one whose image was not created has
    // no owner yet and is deleted here.
    view->new_file_command = [this] {
      auto* made = new CQRXView(app_);
      if (made->document().CreateNewImage()) {
        frame_.mdi_area()->addSubWindow(made)->show();
      } else {
        delete made;
      }
    };
    QMdiSubWindow* sub = frame_.mdi_area()->addSubWindow(view);
    sub->resize(400, 300);
    sub->show();
    // Activated explicitly, because the menu finds its view through the active subwindow.
    frame_.mdi_area()->setActiveSubWindow(sub);
    view->UpdateAllViews(nullptr);
    Wait(30);
    return view;
  }

  // The order of declaration matters: each object is built from earlier ones, and the frame,
  // declared after them, is destroyed while `app_` still exists.
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\TARQ\\Pixmere"};
  QrxAppState app_{profile_};
  ColourEngineConversions conversions_;
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
  CQRXMainFrame frame_{&app_};
  ImageMenu* menu_ = nullptr;
  QMenu* image_menu_ = nullptr;
};

TEST_F(ImageMenuWindowTest, BlurRunsAsAJobWithItsTextAndUndoRestores) {
  CQRXView* view = Open(60, 40, "photo");
  CQRXDoc& doc = view->document();
  const HDIB before = doc.image;
  QStringList texts;
  QObject::connect(view, &CQRXView::progressText, [&](const QString& text) { texts << text; });
  std::vector<int> percents;
  QObject::connect(view, &CQRXView::progressChanged, [&](int percent) { percents.push_back(percent); });
  // The menu is never popped up here, so the signal Qt sends before showing it is emitted by hand.
  emit image_menu_->aboutToShow();
  QAction* blur = Find(image_menu_, QString::fromUtf8("ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ぼかし(&B)"));
  ASSERT_NE(blur, nullptr);
  blur->trigger();
  // Both conditions are needed: the document may not be busy before the job starts, and a changed
  // image alone does not show that the job has ended.
  ASSERT_TRUE(WaitFor([&] { return !doc.IsBusy() && !(doc.image == before); }));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("ﾌｨﾙﾀを適用しています")));
  // The status bar's percentage rises to 100 as the rows are done.
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  // Repeated values pass; a percentage that falls back does not.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  doc.OnCommand(kCmdEditUndo);
  EXPECT_TRUE(doc.image == before);

  // Items follow the table: crop needs a selection, the three ids between
  // have no item.
  emit image_menu_->aboutToShow();
  EXPECT_FALSE(Find(image_menu_, QString::fromUtf8("ﾄﾘﾐﾝｸﾞ(&C)"))->isEnabled());
  EXPECT_TRUE(Find(image_menu_, QString::fromUtf8("上下反転(&F)"))->isEnabled());
  EXPECT_EQ(Find(image_menu_, QString::fromUtf8("上下反転(&F)"))->statusTip(),
            QString::fromUtf8("画像を上下に反転します"));
  // Looks at the top level only, without entering submenus. An action without data reads as 0 and
  // so matches none of the ids.
  for (QAction* action : image_menu_->actions())
    for (int none : {33009, 33031, 33032}) EXPECT_NE(action->data().toInt(), none);
}

TEST_F(ImageMenuWindowTest, MosaicPreviewsLivePreviewsAndCancelRestores) {
  CQRXView* view = Open(60, 40, "photo");
  CQRXDoc& doc = view->document();
  const HDIB before = doc.image;
  bool previewed = false, live = false;
  // The captured locals outlive the script, since trigger() below returns only after the dialog
  // has closed.
  OnNextDialog([&](ui::DialogWidget& dialog) {
    auto& mosaic = dynamic_cast<CMosaicDlg&>(dialog.model());
    QWidget* box = dialog.findChild<QWidget*>("preview_box");
    ASSERT_NE(box, nullptr);
    const HDIB first = mosaic.preview_image();
    mosaic.UserSetText(CMosaicDlg::kWidth, "8");
    // The preview follows on the timer's second tick.
    previewed = WaitFor([&] { return !(mosaic.preview_image() == first); }, 3000);
    mosaic.PressButton(kPreviewButton);
    // Compared while the dialog is still open, so a difference can only come from the preview on
    // the document itself.
    live = !(doc.image == before);
    mosaic.PressButton(2);
  });
  Find(image_menu_, QString::fromUtf8("ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/ﾓｻﾞｲｸ(&O)..."))->trigger();
  // Both flags start false, so a script that never ran or stopped early fails here.
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(live);
  EXPECT_TRUE(doc.image == before);
  EXPECT_FALSE(doc.IsBusy());
}

TEST_F(ImageMenuWindowTest, ArithmeticOfTwoOpenImagesOpensAThird) {
  // The two sizes differ so that the width of the result, 60 or 30, tells which image set it.
  Open(60, 40, "first");
  Open(30, 20, "second");
  OnNextDialog([](ui::DialogWidget& dialog) { dialog.model().PressButton(1); });
  QAction* arithmetic = Find(image_menu_, QString::fromUtf8("演算(&A)..."));
  ASSERT_NE(arithmetic, nullptr);
  emit image_menu_->aboutToShow();
  ASSERT_TRUE(arithmetic->isEnabled());
  arithmetic->trigger();
  // No wait is needed: the dialog is modal, so the new window exists by the time trigger()
  // returns.
  ASSERT_EQ(frame_.mdi_area()->subWindowList().size(), 3);
  auto* made = qobject_cast<CQRXView*>(frame_.mdi_area()->subWindowList().back()->widget());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->document().width, 60u);  // the first listed image gives the size
}

}  // namespace
}  // namespace imageeditor
