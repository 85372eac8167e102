// The main window's own parts, driven through the real QRX window: the
// exit's questions about every modified image, the names of new images and
// what Ctrl+S proposes for them, the zoom in the title of a window fitted on
// opening, and the browser's file menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "imageeditor/browser/brws_doc.h"
#include "imageeditor/browser/qt/browser_window.h"
#include "imageeditor/browser/qt/brws_view.h"
#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"
#include "imageeditor/qt/batch_dialog.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/view/qt/image_view.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

QString FrameTitleOf(CQRXImageWindow* window) {
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  return sub ? sub->windowTitle() : window->windowTitle();
}

// Makes `window` the active one through the window menu, as a user does.
void Activate(QrxJourney& journey, CQRXImageWindow* window) {
  const std::vector<CQRXImageWindow*> windows = journey.ImageWindows();
  const auto at = std::find(windows.begin(), windows.end(), window);
  ASSERT_NE(at, windows.end());
  const int number = static_cast<int>(at - windows.begin()) + 1;
  journey.Choose(QString::fromUtf8("ｳｲﾝﾄﾞｳ(&W)/") + QStringLiteral("&%1 %2").arg(number).arg(FrameTitleOf(window)));
  ASSERT_EQ(journey.ActiveImageWindow(), window);
}

// Exit with three modified images answered No, Yes and Cancel: the exit
// stops and every window stays with its edit; the one answered Yes has been
// written (Pillow reads it turned over), the others' files are untouched.
// The next exit, answered No for the two still modified, ends the program
// and leaves the files so.
TEST(QrxFrameJourneyTest, ExitCancelledAtTheLastQuestionClosesNoImage) {
  QrxJourney journey(120);
  const std::vector<std::string> names = {"one.png", "two.png", "three.png"};
  std::vector<std::string> paths;
  std::vector<Picture> originals;
  for (std::size_t i = 0; i < names.size(); ++i) {
    paths.push_back(journey.folder() + "/" + names[i]);
    ASSERT_TRUE(QrxJourney::WritePngWithPillow(paths[i], 30 + 4 * static_cast<int>(i), 20));
    originals.push_back(Read(paths[i]));
  }
  journey.Start({paths[0]});
  for (std::size_t i = 1; i < paths.size(); ++i) {
    journey.OnNextDialog([&, i](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(paths[i])); });
    journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == i + 1; }));
  }
  const std::vector<CQRXImageWindow*> windows = journey.ImageWindows();
  for (CQRXImageWindow* window : windows) {
    Activate(journey, window);
    journey.Choose(kFlip);
    ASSERT_TRUE(QrxJourney::WaitFor(
        [&] { return !window->document().IsBusy() && window->document().IsModified(); }));
  }

  QStringList asked;
  journey.OnNextDialog([&](QWidget& first) {
    Answer(QString::fromUtf8("いいえ"), &asked)(first);
    journey.OnNextDialog([&](QWidget& second) {
      Answer(QString::fromUtf8("はい"), &asked)(second);
      journey.OnNextDialog(Answer(QString::fromUtf8("キャンセル"), &asked));
    });
  });
  journey.Choose(kExit);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return asked.size() == 3 && NoDialogShows(); }))
      << "exit asked " << asked.join(" / ").toStdString();
  EXPECT_EQ(asked, QStringList({"one.png への変更を保存しますか?", "two.png への変更を保存しますか?",
                                "three.png への変更を保存しますか?"}));
  ASSERT_TRUE(journey.frame().isVisible()) << "Cancel did not stop the exit";
  ASSERT_EQ(journey.ImageWindows(), windows) << "an image window closed although the exit was cancelled";
  for (std::size_t i = 0; i < windows.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(Differences(Held(windows[i]->document()), UpsideDown(originals[i])), "");
    EXPECT_EQ(windows[i]->document().IsModified(), i != 1);
  }
  EXPECT_EQ(Differences(Read(paths[0]), originals[0]), "") << "No wrote the file";
  EXPECT_EQ(Differences(Read(paths[1]), UpsideDown(originals[1])), "") << "Yes did not write the file";
  EXPECT_EQ(Differences(Read(paths[2]), originals[2]), "") << "Cancel wrote the file";

  asked.clear();
  journey.OnNextDialog([&](QWidget& first) {
    Answer(QString::fromUtf8("いいえ"), &asked)(first);
    journey.OnNextDialog(Answer(QString::fromUtf8("いいえ"), &asked));
  });
  journey.Choose(kExit);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !journey.frame().isVisible(); }));
  EXPECT_EQ(asked, QStringList({"one.png への変更を保存しますか?", "three.png への変更を保存しますか?"}));
  EXPECT_EQ(Differences(Read(paths[0]), originals[0]), "");
  EXPECT_EQ(Differences(Read(paths[1]), UpsideDown(originals[1])), "");
  EXPECT_EQ(Differences(Read(paths[2]), originals[2]), "");
}

// Ctrl+N makes "Image1"; Ctrl+S proposes "Image1.bmp" (the first type,
// preselected on fresh settings) and Return writes that file, which Pillow reads at the size typed; the next Ctrl+N makes
// "Image2".
TEST(QrxFrameJourneyTest, NewImagesAreNumberedAndSavedUnderTheirName) {
  QrxJourney journey(90);
  journey.Start({});
  const auto new_image = [&](const QString& width, const QString& height) {
    journey.OnNextDialog([width, height](QWidget& dialog) {
      auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
      ASSERT_NE(widget, nullptr) << dialog.windowTitle().toStdString();
      TypeOver(widget->ControlWidget(kNewImageWidth), width);
      TypeOver(widget->ControlWidget(kNewImageHeight), height);
      QrxJourney::ClickButton(dialog, "OK");
    });
    const std::size_t before = journey.ImageWindows().size();
    journey.Press(QKeySequence(Qt::CTRL | Qt::Key_N));
    return QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == before + 1 && NoDialogShows(); });
  };
  ASSERT_TRUE(new_image("7", "5"));
  CQRXImageWindow* first = journey.ActiveImageWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(FrameTitleOf(first).startsWith("Image1 [")) << FrameTitleOf(first).toStdString();

  QString proposed;
  journey.OnNextDialog([&](QWidget& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr) << dialog.windowTitle().toStdString();
    proposed = edit->text();
    QTest::keyClick(edit, Qt::Key_Return);
  });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !proposed.isEmpty() && NoDialogShows(); }));
  EXPECT_EQ(proposed.toStdString(), "Image1.bmp");
  const std::string saved = journey.folder() + "/" + proposed.toStdString();
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(saved); }))
      << "Return in the save dialog wrote no " << saved;
  const Picture picture = Read(saved);
  EXPECT_EQ(picture.width, 7);
  EXPECT_EQ(picture.height, 5);
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return FrameTitleOf(first).startsWith(proposed + " ["); }))
      << FrameTitleOf(first).toStdString();

  ASSERT_TRUE(new_image("3", "3"));
  CQRXImageWindow* second = journey.ActiveImageWindow();
  ASSERT_NE(second, first);
  EXPECT_TRUE(FrameTitleOf(second).startsWith("Image2 [")) << FrameTitleOf(second).toStdString();
}

// A picture larger than the window area, opened with Ctrl+O, is fitted at a
// smaller zoom, and its window's title says so from the start: the name
// followed by " [1:n]" for the zoom the view shows.
TEST(QrxFrameJourneyTest, WindowFittedOnOpeningShowsItsZoomInTheTitle) {
  QrxJourney journey(90);
  journey.Start({});
  const QSize area = journey.frame().mdi_area()->size();
  const std::string big = journey.folder() + "/big.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(big, area.width() * 2 + 50, area.height() * 2 + 50));
  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(big)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u && NoDialogShows(); }));
  auto* view = qobject_cast<CQRXView*>(journey.ImageWindows()[0]);
  ASSERT_NE(view, nullptr);
  // The view shows the picture at the fitted zoom: less than half its size.
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return view->zoom_step() <= -3; }))
      << "the picture was not fitted; zoom " << view->zoom_step();
  const int divisor = -view->zoom_step();
  EXPECT_EQ(FrameTitleOf(view).toStdString(), "big.png [1:" + std::to_string(divisor) + "]");
}

// The items of the menu bar's menu titled `title` (the one that shows), as
// the user reads them when a click on the title opens it; the menu closes
// again with Escape.
QStringList MenuItemsShown(QMenuBar* bar, const QString& title) {
  QStringList texts;
  QAction* found = nullptr;
  for (QAction* action : bar->actions())
    if (action->isVisible() && action->menu() && action->text() == title) found = action;
  EXPECT_NE(found, nullptr) << "no menu " << title.toStdString();
  if (!found) return texts;
  QMenu* menu = found->menu();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(found).center());
  EXPECT_TRUE(QrxJourney::WaitFor([menu] { return menu->isVisible(); }, 5000));
  for (QAction* action : menu->actions())
    if (action->isVisible()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  QTest::keyClick(menu, Qt::Key_Escape);
  QrxJourney::WaitFor([menu] { return !menu->isVisible(); }, 5000);
  return texts;
}

// The browser's file menu is its own: the application's new and open, the
// browser's items (each once: one close, one save, one delete on
// Ctrl+Del), batch conversion and settings, exit. Ctrl+Del on a chosen
// thumbnail reaches the browser's delete alone: its one question, answered
// Yes, sends that file to the trash and leaves the other.
TEST(QrxFrameJourneyTest, BrowserHasItsOwnFileMenuAndCtrlDelDeletesTheChosenFile) {
  QrxJourney journey(90);
  const std::string in = journey.folder() + "/photos";
  std::filesystem::create_directories(in);
  for (const char* name : {"a.png", "b.png"})
    ASSERT_TRUE(QrxJourney::WritePngWithPillow(in + "/" + name, 20, 16));
  journey.Start({"-Browse", in});
  CBrwsView* browser = nullptr;
  ASSERT_TRUE(QrxJourney::WaitFor([&] {
    browser = FindBrowserView(journey.frame().mdi_area());
    return browser && browser->document().entries().size() == 2 && !browser->document().IsBusy();
  }));
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->CellRect(0, false).center());
  ASSERT_EQ(browser->document().entries().GetSelectedCount(), 1);

  QStringList items = MenuItemsShown(journey.frame().menuBar(), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
  // TWAIN input shows only with a scanner; what else shows is fixed.
  items.removeAll(QString::fromUtf8("TWAIN 対応機器からの入力(&Q)..."));
  const QStringList expected = QString::fromUtf8(
      "新規作成(&N)|開く(&O)...|-|新しいﾌｫﾙﾀﾞ(&E)...|閉じる(&C)|-|"
      "上書き保存(&S)|-|並べ替え(&S)...|選択(&L)...|更新(&D)|-|ｺﾋﾟｰ(&C)...|削除(&D)|"
      "移動(&M)...|名前の変更(&R)...|情報(&I)...|-|画像を開く(&O)|ｻﾑﾈｲﾙに合わせる(&F)|-|"
      "ﾍﾟｰｼﾞ設定(&U)...|印刷(&P)...|印刷ﾌﾟﾚﾋﾞｭｰ(&V)|-|一般設定(&G)...|-|一括変換(&T)...|"
      "ﾌｧｲﾙ ﾌｫｰﾏｯﾄの設定(&F)...|-|終了(&X)").split('|');
  EXPECT_EQ(items.join(" | ").toStdString(), expected.join(" | ").toStdString());

  QStringList asked;
  journey.OnNextDialog(Answer(QString::fromUtf8("はい"), &asked));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !std::filesystem::exists(in + "/a.png") && NoDialogShows(); }))
      << "Ctrl+Del did not delete the chosen thumbnail's file";
  EXPECT_EQ(asked, QStringList({QString::fromStdString("'" + in + "/a.png' をごみ箱に送りますか?")}));
  EXPECT_TRUE(std::filesystem::exists(in + "/b.png"));
}

// The batch conversion's dialog, before a folder was ever chosen for it,
// starts in the home folder and proposes it as the output folder, as the
// open and save dialogs start there; Escape closes it and converts nothing.
TEST(QrxFrameJourneyTest, BatchDialogStartsInTheHomeFolder) {
  QrxJourney journey(60);
  journey.Start({});
  const QString home = QString::fromLocal8Bit(std::getenv("HOME"));
  ASSERT_FALSE(home.isEmpty());
  QString shown, output;
  bool closed = false;
  journey.OnNextDialog([&](QWidget& dialog) {
    auto* batch = qobject_cast<CBatchDlg*>(&dialog);
    ASSERT_NE(batch, nullptr) << dialog.windowTitle().toStdString();
    shown = batch->current_folder();
    output = batch->output_folder_edit()->text();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    closed = true;
  });
  journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/一括変換(&T)..."));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return closed && NoDialogShows(); }));
  EXPECT_EQ(shown.toStdString(), home.toStdString());
  EXPECT_EQ(output.toStdString(), home.toStdString());
}

}  // namespace
}  // namespace imageeditor
