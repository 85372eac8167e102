// Journeys through the real QRX main window, driven with menu items, keys and
// dialog buttons only; what is written is read back by Pillow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyle>

#include "imageeditor/browser/qt/browser_window.h"
#include "imageeditor/browser/qt/brws_view.h"
#include "imageeditor/engine_status.h"
#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/qt/batch_dialog.h"
#include "imageeditor/qt/batch_progress_dialog.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/qt/histogram_bar.h"
#include "imageeditor/qt/image_status_bar.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

const QString kMosaic = QString::fromUtf8("ｲﾒｰｼﾞ(&I)/ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/ﾓｻﾞｲｸ(&O)...");
const QString kFlip = QString::fromUtf8("ｲﾒｰｼﾞ(&I)/上下反転(&F)");
const QString kClose = QString::fromUtf8("ﾌｧｲﾙ(&F)/閉じる(&C)");
const QString kExit = QString::fromUtf8("ﾌｧｲﾙ(&F)/終了(&X)");

// Types `name` into a file dialog, picks the filter whose text starts with
// `filter` (keys on the type list) and presses Return.
void AnswerFileDialog(QWidget& dialog, const QString& name, const QString& filter = QString()) {
  auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr) << dialog.windowTitle().toStdString();
  if (!filter.isEmpty()) {
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Home);
    for (int i = 0; i < types->count() && !types->currentText().startsWith(filter); ++i)
      QTest::keyClick(types, Qt::Key_Down);
    ASSERT_TRUE(types->currentText().startsWith(filter)) << filter.toStdString();
  }
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, name);
  QTest::keyClick(edit, Qt::Key_Return);
}

// The question a modified window asks, answered with `button`; its text is
// kept in `asked`.
std::function<void(QWidget&)> Answer(const QString& button, QStringList* asked) {
  return [button, asked](QWidget& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) asked->append(box->text());
    QrxJourney::ClickButton(dialog, button);
  };
}

bool SamePixels(const std::string& path, const std::vector<std::uint8_t>& expected) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  if (!QrxJourney::ReadWithPillow(path, &width, &height, &rgb)) return false;
  return rgb == expected;
}

// Open a PNG from the command line, a filter through its dialog's OK, Ctrl+Z
// back to the exact picture, the filter again, save as BMP under a new name
// (F12), close, reopen through the open dialog: Pillow sees the filtered
// picture in the file and the reopened window holds it.
TEST(QrxJourneyTest, FilterUndoSaveAsBmpAndReopen) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 48, 36));
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXImageWindow* window = journey.ActiveImageWindow();
  ASSERT_NE(window, nullptr);
  CQRXDoc& doc = window->document();
  const std::vector<std::uint8_t> original = QrxJourney::RgbRows(doc.image);
  ASSERT_TRUE(SamePixels(png, original));

  // What reaches the status bar's progress bar, and the histogram's counts.
  std::vector<int> progress;
  QObject::connect(journey.frame().image_status_bar()->progress_bar(), &QProgressBar::valueChanged,
                   [&](int value) { progress.push_back(value); });
  journey.Choose(QString::fromUtf8("表示(&V)/ﾋｽﾄｸﾞﾗﾑ ｳｲﾝﾄﾞｳ(&H)"));
  if (!journey.frame().histogram_bar()->isVisible())
    journey.Choose(QString::fromUtf8("表示(&V)/ﾋｽﾄｸﾞﾗﾑ ｳｲﾝﾄﾞｳ(&H)"));
  ASSERT_TRUE(journey.frame().histogram_bar()->isVisible());
  const QString counts_before = journey.frame().histogram_bar()->statistics_text();
  ASSERT_FALSE(counts_before.isEmpty());

  const auto run_mosaic = [&] {
    journey.OnNextDialog([](QWidget& dialog) {
      // Cells of 4 x 4 (the symmetric box gives the height the width).
      auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
      ASSERT_NE(widget, nullptr);
      auto* edit = qobject_cast<QLineEdit*>(widget->ControlWidget(CMosaicDlg::kWidth));
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, "4");
      QrxJourney::ClickButton(dialog, "OK");
    });
    journey.Choose(kMosaic);
    return QrxJourney::WaitFor([&] { return !doc.IsBusy() && QrxJourney::RgbRows(doc.image) != original; });
  };
  ASSERT_TRUE(run_mosaic());
  const std::vector<std::uint8_t> filtered = QrxJourney::RgbRows(doc.image);
  EXPECT_TRUE(doc.IsModified());
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(*std::max_element(progress.begin(), progress.end()), 100);
  EXPECT_TRUE(std::is_sorted(progress.begin(), std::find(progress.begin(), progress.end(), 100)));
  EXPECT_NE(journey.frame().histogram_bar()->statistics_text(), counts_before);
  EXPECT_TRUE(window->windowTitle().contains('*')) << window->windowTitle().toStdString();
  // The tool bar's undo and save follow the edit.
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.frame().command(57643)->isEnabled(); }, 2000));
  EXPECT_TRUE(journey.frame().command(57603)->isEnabled());

  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(QrxJourney::RgbRows(doc.image), original);
  EXPECT_EQ(journey.frame().histogram_bar()->statistics_text(), counts_before);
  ASSERT_TRUE(run_mosaic());
  EXPECT_EQ(QrxJourney::RgbRows(doc.image), filtered);

  const std::string bmp = journey.folder() + "/filtered.bmp";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "filtered", "BMP"); });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(bmp) && !doc.IsModified(); }));
  EXPECT_EQ(doc.path_name, bmp);
  EXPECT_TRUE(SamePixels(bmp, filtered));
  EXPECT_TRUE(SamePixels(png, original));

  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }));

  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(bmp)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u; }));
  CQRXDoc& reopened = journey.ImageWindows()[0]->document();
  EXPECT_EQ(QrxJourney::RgbRows(reopened.image), filtered);

  // Ctrl+S writes the opened file again in its own format, without asking
  // (the picture turned over with the image menu's key first).
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_I));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !reopened.IsBusy() && reopened.IsModified(); }));
  const std::vector<std::uint8_t> flipped = QrxJourney::RgbRows(reopened.image);
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !reopened.IsModified(); }));
  EXPECT_TRUE(SamePixels(bmp, flipped));
}

// Ctrl+S on a new image asks for a name through save as.
TEST(QrxJourneyTest, SavingANewImageAsksForItsName) {
  QrxJourney journey(90);
  journey.Start({});
  journey.OnNextDialog([](QWidget& dialog) { QrxJourney::ClickButton(dialog, "OK"); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_N));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u; }));
  CQRXDoc& doc = journey.ImageWindows()[0]->document();
  const std::string saved = journey.folder() + "/fresh.bmp";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "fresh", "BMP"); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(saved); }));
  EXPECT_EQ(doc.path_name, saved);
  EXPECT_TRUE(SamePixels(saved, QrxJourney::RgbRows(doc.image)));
}

// Closing a modified window asks whether to save it: Cancel keeps the window
// and the edit, No closes it and leaves the file, Yes writes the file in its
// own format.
TEST(QrxJourneyTest, ClosingAModifiedWindowAsksAndEachAnswerDoesWhatItSays) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 40, 30));
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  const std::vector<std::uint8_t> original = QrxJourney::RgbRows(journey.ImageWindows()[0]->document().image);
  QStringList asked;

  const auto flip = [&] {
    CQRXDoc& doc = journey.ActiveImageWindow()->document();
    journey.Choose(kFlip);
    return QrxJourney::WaitFor([&] { return !doc.IsBusy() && doc.IsModified(); });
  };
  ASSERT_TRUE(flip());
  const std::vector<std::uint8_t> flipped = QrxJourney::RgbRows(journey.ActiveImageWindow()->document().image);
  ASSERT_NE(flipped, original);

  journey.OnNextDialog(Answer("Cancel", &asked));
  journey.Choose(kClose);
  QrxJourney::WaitFor([] { return false; }, 300);
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  EXPECT_TRUE(journey.ImageWindows()[0]->document().IsModified());
  EXPECT_EQ(QrxJourney::RgbRows(journey.ImageWindows()[0]->document().image), flipped);

  journey.OnNextDialog(Answer("No", &asked));
  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }));
  EXPECT_TRUE(SamePixels(png, original));

  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(png)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u; }));
  ASSERT_TRUE(flip());
  journey.OnNextDialog(Answer("Yes", &asked));
  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }));
  EXPECT_TRUE(SamePixels(png, flipped));

  ASSERT_EQ(asked.size(), 3);
  for (const QString& question : asked)
    EXPECT_EQ(question, QString::fromUtf8("photo.png への変更を保存しますか?"));
}

// Exit with two modified images asks twice; Cancel on the second keeps the
// main window and that image, the next exit asks once more.
TEST(QrxJourneyTest, ExitAsksForEveryModifiedImage) {
  QrxJourney journey(90);
  const std::string first = journey.folder() + "/first.png";
  const std::string second = journey.folder() + "/second.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(first, 30, 20));
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(second, 20, 30));
  journey.Start({first});
  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(second)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 2u; }));
  const std::vector<CQRXImageWindow*> windows = journey.ImageWindows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // The window menu lists the windows; choosing one makes it active.
    const QString title = qobject_cast<QMdiSubWindow*>(windows[i]->parentWidget())->windowTitle();
    journey.Choose(QString::fromUtf8("ｳｲﾝﾄﾞｳ(&W)/") + QStringLiteral("&%1 %2").arg(i + 1).arg(title));
    ASSERT_EQ(journey.ActiveImageWindow(), windows[i]);
    journey.Choose(kFlip);
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return windows[i]->document().IsModified(); }));
  }
  QStringList asked;
  journey.OnNextDialog([&](QWidget& dialog) {
    Answer("No", &asked)(dialog);
    journey.OnNextDialog(Answer("Cancel", &asked));
  });
  journey.Choose(kExit);
  QrxJourney::WaitFor([] { return false; }, 300);
  EXPECT_EQ(asked.size(), 2);
  EXPECT_TRUE(journey.frame().isVisible());
  ASSERT_EQ(journey.ImageWindows().size(), 1u);

  journey.OnNextDialog(Answer("No", &asked));
  journey.Choose(kExit);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !journey.frame().isVisible(); }));
  EXPECT_EQ(asked.size(), 3);
}

// A folder opened in the browser from the command line: two thumbnails
// chosen with the mouse open with Enter; then the batch conversion of the
// file menu turns every picture of the folder into a BMP in another folder,
// which Pillow reads back with the pixels of the PNG.
TEST(QrxJourneyTest, BrowserOpensChosenThumbnailsAndBatchConvertsTheFolder) {
  QrxJourney journey(90);
  const std::string in = journey.folder() + "/photos";
  const std::string out = journey.folder() + "/converted";
  std::filesystem::create_directories(in);
  std::filesystem::create_directories(out);
  const std::vector<std::string> names = {"a", "b", "c"};
  for (std::size_t i = 0; i < names.size(); ++i)
    ASSERT_TRUE(QrxJourney::WritePngWithPillow(in + "/" + names[i] + ".png", 20 + 4 * static_cast<int>(i), 16));
  journey.Start({"-Browse", in});
  CBrwsView* browser = nullptr;
  ASSERT_TRUE(QrxJourney::WaitFor([&] {
    browser = FindBrowserView(journey.frame().mdi_area());
    return browser && browser->document().entries().size() == 3 && !browser->document().IsBusy();
  }));

  // A click on the first thumbnail, Ctrl and a click on the third, Enter.
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->CellRect(0, false).center());
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    browser->CellRect(2, false).center());
  EXPECT_EQ(browser->document().entries().GetSelectedCount(), 2);
  QTest::keyClick(browser, Qt::Key_Return);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 2u; }));
  std::set<std::string> opened;
  for (CQRXImageWindow* window : journey.ImageWindows()) opened.insert(window->document().title);
  EXPECT_EQ(opened, (std::set<std::string>{"a.png", "c.png"}));

  bool finished = false;
  journey.OnNextDialog([&](QWidget& dialog) {
    auto* batch = qobject_cast<CBatchDlg*>(&dialog);
    ASSERT_NE(batch, nullptr) << dialog.windowTitle().toStdString();
    // Into the folder of the pictures, BMP as the type, the output folder.
    auto* name = batch->file_dialog()->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QString::fromStdString(in));
    QTest::keyClick(name, Qt::Key_Return);
    QrxJourney::WaitFor([&] { return batch->current_folder() == QString::fromStdString(in); }, 5000);
    QComboBox* types = batch->type_list();
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Home);
    ASSERT_TRUE(types->currentText().startsWith("BMP"));
    QLineEdit* folder = batch->output_folder_edit();
    folder->setFocus();
    QTest::keyClick(folder, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(folder, QString::fromStdString(out));
    // The progress window, once its OK can end it (the conversion runs on
    // this thread, so nothing here may wait for it).
    const auto finished_progress = [](QWidget& window) {
      if (!qobject_cast<CBatchProgressDlg*>(&window)) return false;
      for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->text() == "OK") return button->isEnabled();
      return false;
    };
    QrxJourney::OnWindow(finished_progress, [&](QWidget& progress) {
      QrxJourney::ClickButton(progress, "OK");
      finished = true;
    });
    QrxJourney::ClickButton(dialog, QString::fromUtf8("すべて選択(&A)"));
  });
  journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/一括変換(&T)..."));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return finished; }));
  for (const std::string& base : names) {
    int width = 0, height = 0, bmp_width = 0, bmp_height = 0;
    std::vector<std::uint8_t> png_pixels, bmp_pixels;
    ASSERT_TRUE(QrxJourney::ReadWithPillow(in + "/" + base + ".png", &width, &height, &png_pixels));
    ASSERT_TRUE(QrxJourney::ReadWithPillow(out + "/" + base + ".bmp", &bmp_width, &bmp_height, &bmp_pixels));
    EXPECT_EQ(bmp_width, width) << base;
    EXPECT_EQ(bmp_height, height) << base;
    EXPECT_EQ(bmp_pixels, png_pixels) << base;
  }
}

// A save that cannot be written (a folder nobody may write in) tells the
// user and keeps the image, its modified mark and its file; closing then
// still asks.
TEST(QrxJourneyTest, FailedSaveKeepsTheImageAndItsMark) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 24, 18));
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXDoc& doc = journey.ImageWindows()[0]->document();
  journey.Choose(kFlip);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && doc.IsModified(); }));
  const std::vector<std::uint8_t> flipped = QrxJourney::RgbRows(doc.image);
  QStringList reported;
  journey.OnNextDialog([&](QWidget& dialog) {
    journey.OnNextDialog([&](QWidget& message) {
      if (auto* box = qobject_cast<QMessageBox*>(&message)) reported << box->text();
      QrxJourney::ClickButton(message, "OK");
    });
    AnswerFileDialog(dialog, "/proc/qrx-journey.bmp", "BMP");
  });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !reported.isEmpty(); }));
  QrxJourney::WaitFor([] { return false; }, 200);
  EXPECT_EQ(reported[0], QString::fromStdString(StatusText(kCannotCreate)));
  EXPECT_FALSE(std::filesystem::exists("/proc/qrx-journey.bmp"));
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.path_name, png);
  EXPECT_EQ(QrxJourney::RgbRows(doc.image), flipped);
  EXPECT_FALSE(SamePixels(png, flipped));
  QStringList asked;
  journey.OnNextDialog(Answer("Cancel", &asked));
  journey.Choose(kClose);
  QrxJourney::WaitFor([] { return false; }, 300);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(journey.ImageWindows().size(), 1u);
}

}  // namespace
}  // namespace imageeditor
