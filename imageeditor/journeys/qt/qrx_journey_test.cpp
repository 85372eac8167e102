// Journeys through the real QRX main window, driven with menus clicked, keys
// and dialog buttons clicked only; what is written is read back by Pillow and
// compared with the pixels worked out here from what the user did.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <QtCore/QProcess>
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
#include <QtWidgets/QToolBar>

#include "imageeditor/browser/qt/browser_window.h"
#include "imageeditor/browser/qt/brws_view.h"
#include "imageeditor/engine_status.h"
#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"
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

// The mosaic of `block` x `block` pixels: blocks laid from the top left
// corner, the last ones cut at the right and bottom edges; every pixel of a
// block takes the block's mean of each channel, rounded down.
Picture Mosaic(const Picture& picture, int block) {
  Picture out = picture;
  const auto at = [&](int x, int y, int c) { return (static_cast<std::size_t>(y) * picture.width + x) * 3 + c; };
  for (int top = 0; top < picture.height; top += block)
    for (int left = 0; left < picture.width; left += block) {
      const int right = std::min(left + block, picture.width), bottom = std::min(top + block, picture.height);
      const int count = (right - left) * (bottom - top);
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int y = top; y < bottom; ++y)
          for (int x = left; x < right; ++x) sum += picture.rgb[at(x, y, c)];
        for (int y = top; y < bottom; ++y)
          for (int x = left; x < right; ++x) out.rgb[at(x, y, c)] = static_cast<std::uint8_t>(sum / count);
      }
    }
  return out;
}

// The mosaic of `block` x `block` through its dialog's OK (the symmetric
// box gives the height the width); true once the job has changed the
// picture from `before`.
bool ChooseMosaic(QrxJourney& journey, CQRXDoc& doc, int block, const Picture& before) {
  journey.OnNextDialog([block](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr);
    TypeOver(widget->ControlWidget(CMosaicDlg::kWidth), QString::number(block));
    TypeOver(widget->ControlWidget(CMosaicDlg::kHeight), QString::number(block));
    QrxJourney::ClickButton(dialog, "OK");
  });
  journey.Choose(kMosaic);
  return QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsBusy() && Held(doc) != before; });
}

// Open a PNG from the command line, the mosaic through its dialog's OK,
// Ctrl+Z back to the exact picture, the mosaic again, save as BMP under a
// new name (F12): Pillow reads in the BMP the mosaic of blocks of 5 x 5
// worked out here from the PNG (the blocks at the right and bottom edges
// cut), and the PNG unchanged. Closed, reopened through the open dialog,
// turned over (Ctrl+I) and saved with Ctrl+S: the BMP holds that mosaic
// upside down.
TEST(QrxJourneyTest, MosaicUndoSaveAsBmpAndReopen) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 48, 36));
  const Picture original = Read(png);
  ASSERT_EQ(original.rgb.size(), 48u * 36u * 3u);
  const Picture mosaic = Mosaic(original, 5);
  ASSERT_NE(mosaic, original);
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXImageWindow* window = journey.ActiveImageWindow();
  ASSERT_NE(window, nullptr);
  CQRXDoc& doc = window->document();
  ASSERT_EQ(Differences(Held(doc), original), "");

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

  const auto run_mosaic = [&] { return ChooseMosaic(journey, doc, 5, original); };
  ASSERT_TRUE(run_mosaic());
  EXPECT_EQ(Differences(Held(doc), mosaic), "") << "the window's picture is not the mosaic";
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
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) == original; }))
      << "Ctrl+Z did not bring the picture back";
  EXPECT_TRUE(QrxJourney::WaitFor(
      [&] { return journey.frame().histogram_bar()->statistics_text() == counts_before; }, 2000));
  ASSERT_TRUE(run_mosaic());

  const std::string bmp = journey.folder() + "/filtered.bmp";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "filtered", "BMP"); });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(bmp) && !doc.IsModified(); }));
  EXPECT_EQ(doc.path_name, bmp);
  EXPECT_EQ(Differences(Read(bmp), mosaic), "") << "the saved picture is not the mosaic of the PNG";
  EXPECT_EQ(Differences(Read(png), original), "");

  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }));

  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(bmp)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u; }));
  CQRXDoc& reopened = journey.ImageWindows()[0]->document();

  // Ctrl+S writes the opened file again in its own format, without asking
  // (the picture turned over with the image menu's key first).
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_I));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !reopened.IsBusy() && reopened.IsModified(); }));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !reopened.IsModified(); }));
  EXPECT_EQ(Differences(Read(bmp), UpsideDown(mosaic)), "") << "the reopened mosaic, turned over and saved";
}

// A picture 4097 pixels wide (a PNG Pillow writes) saved as PICT under a
// new name (F12), closed, opened again through the open dialog and saved as
// PNG (F12): Pillow reads the picture as it was. Its rows need the fifteenth
// bit of the pixel map's row bytes, which the opening dropped: the PICT
// just saved did not open (a read error).
TEST(QrxJourneyTest, AWidePictureSavedAsPictOpensAgain) {
  QrxJourney journey(120);
  const std::string png = journey.folder() + "/wide.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 4097, 3));
  const Picture original = Read(png);
  ASSERT_EQ(original.width, 4097);
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXDoc& doc = journey.ImageWindows()[0]->document();

  const std::string pct = journey.folder() + "/wide.pct";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "wide", "PCT"); });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(pct) && doc.path_name == pct; }));
  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }));

  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(pct)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u || !NoDialogShows(); }));
  ASSERT_TRUE(NoDialogShows()) << "the PICT did not open: "
                               << QApplication::activeModalWidget()->windowTitle().toStdString();
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXDoc& reopened = journey.ImageWindows()[0]->document();
  EXPECT_EQ(Differences(Held(reopened), original), "");

  const std::string back = journey.folder() + "/back.png";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "back", "PNG"); });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(back) && reopened.path_name == back; }));
  EXPECT_EQ(Differences(Read(back), original), "") << "the picture opened from the PICT, saved as PNG";
}

// Keys pressed the moment a command has ended, as a fast typist, a held
// key or a driving program presses them, before any idle moment: Ctrl+Z at
// once after the mosaic's job brings the BMP's picture back, and so does a
// click on the tool bar's undo button at once after it; Ctrl+I, and
// Ctrl+S at once after it, writes the picture turned over into the BMP;
// Ctrl+C, and Shift+Ins at once after it, opens the copied picture as a new
// image, saved under a new name (F12). Pillow reads each picture.
TEST(QrxJourneyTest, KeysPressedTheMomentACommandEndsFindItEnabled) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/source.png", bmp = journey.folder() + "/plan.bmp";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 37, 23));
  RunPython("import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).save(sys.argv[2])\n",
            {QString::fromStdString(png), QString::fromStdString(bmp)});
  const Picture original = Read(bmp);
  ASSERT_EQ(original.rgb.size(), 37u * 23u * 3u);
  journey.Start({bmp});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXDoc& doc = journey.ImageWindows()[0]->document();

  ASSERT_TRUE(ChooseMosaic(journey, doc, 4, original));
  ASSERT_EQ(Differences(Held(doc), Mosaic(original, 4)), "");
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) == original; }, 5000))
      << "Ctrl+Z right after the mosaic did nothing";
  ASSERT_TRUE(ChooseMosaic(journey, doc, 4, original));
  QWidget* undo_button = journey.frame().tool_bar()->widgetForAction(journey.frame().command(57643));
  ASSERT_NE(undo_button, nullptr);
  QTest::mouseClick(undo_button, Qt::LeftButton, Qt::NoModifier, undo_button->rect().center());
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) == original; }, 5000))
      << "the tool bar's undo clicked right after the mosaic did nothing";

  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_I));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) == UpsideDown(original); }));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified(); }, 5000))
      << "Ctrl+S right after the turn did not save";
  EXPECT_EQ(Differences(Read(bmp), UpsideDown(original)), "") << "the BMP saved with Ctrl+S";

  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_C));
  journey.Press(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 2u; }, 5000))
      << "Shift+Ins right after Ctrl+C pasted nothing";
  ASSERT_EQ(journey.ActiveImageWindow(), journey.ImageWindows()[1]);
  const std::string pasted = journey.folder() + "/pasted.bmp";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "pasted", "BMP"); });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(pasted) && NoDialogShows(); }));
  EXPECT_EQ(Differences(Read(pasted), UpsideDown(original)), "") << "the pasted picture, saved";
  EXPECT_EQ(Differences(Read(bmp), UpsideDown(original)), "") << "the copied picture's file changed";
}

// Undo kept on disk, chosen in the preferences' first page: a picture of
// 1200 x 900 (a snapshot file of several megabytes) takes the mosaic and
// Ctrl+Z (once the tool bar's undo shows it can) brings back every pixel
// from the snapshot file, as Pillow reads them from the BMP saved after it
// (F12).
TEST(QrxJourneyTest, DiskUndoBringsALargePictureBack) {
  QrxJourney journey(120);
  const std::string png = journey.folder() + "/large.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 1200, 900));
  const Picture original = Read(png);
  ASSERT_EQ(original.rgb.size(), 1200u * 900u * 3u);
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXDoc& doc = journey.ActiveImageWindow()->document();

  journey.OnNextDialog([](QWidget& dialog) {
    QrxJourney::ClickButton(dialog,
                            QString::fromUtf8("ﾃﾞｨｽｸ(&D) - ｱﾝﾄﾞｩ情報はﾃﾞｨｽｸ上のﾃﾝﾎﾟﾗﾘ ﾌｧｲﾙに保存されます。"));
    QrxJourney::ClickButton(dialog, "OK");
  });
  journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/環境設定(&F)/一般設定(&G)..."));
  ASSERT_TRUE(QrxJourney::WaitFor(NoDialogShows));

  ASSERT_TRUE(ChooseMosaic(journey, doc, 7, original));
  const Picture mosaic = Mosaic(original, 7);
  ASSERT_EQ(Differences(Held(doc), mosaic), "");

  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.frame().command(57643)->isEnabled(); }, 2000));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) == original; }))
      << "Ctrl+Z did not bring the picture back from the disk";
  const std::string bmp = journey.folder() + "/undone.bmp";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "undone", "BMP"); });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(bmp) && !doc.IsModified(); }));
  EXPECT_EQ(Differences(Read(bmp), original), "") << "the picture saved after the undo";
}

// The text of a dialog's edit (or of the edit inside its box).
QString EditText(ui::DialogWidget& dialog, int id) {
  QWidget* box = dialog.ControlWidget(id);
  auto* edit = qobject_cast<QLineEdit*>(box);
  if (!edit && box) edit = box->findChild<QLineEdit*>();
  return edit ? edit->text() : QString("(no edit)");
}

// Starts on a picture of 10 x 30 that Pillow writes, resizes it through its
// dialog with the aspect kept, `fill` typing into the dialog before OK is
// clicked, and saves it as BMP (F12): the picture Pillow reads there. The
// PNG stays as it was.
Picture ResizeATallPicture(const std::function<void(ui::DialogWidget&)>& fill) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/tall.png";
  EXPECT_TRUE(QrxJourney::WritePngWithPillow(png, 10, 30));
  const Picture original = Read(png);
  journey.Start({png});
  CQRXImageWindow* window = journey.ActiveImageWindow();
  EXPECT_NE(window, nullptr);
  if (!window) return {};
  CQRXDoc& doc = window->document();
  journey.OnNextDialog([&fill](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr) << dialog.windowTitle().toStdString();
    auto* keep = qobject_cast<QAbstractButton*>(widget->ControlWidget(CResizeDlg::kKeepAspect));
    ASSERT_NE(keep, nullptr);
    if (!keep->isChecked()) QTest::mouseClick(keep, Qt::LeftButton, Qt::NoModifier, QPoint(4, keep->height() / 2));
    ASSERT_TRUE(keep->isChecked());
    fill(*widget);
    QrxJourney::ClickButton(dialog, "OK");
  });
  journey.Choose(QString::fromUtf8("ｲﾒｰｼﾞ(&I)/ﾘｻｲｽﾞ(&I)..."));
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsBusy() && doc.IsModified(); }))
      << "the resize did not end";

  const std::string bmp = journey.folder() + "/resized.bmp";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "resized", "BMP"); });
  journey.Press(QKeySequence(Qt::Key_F12));
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(bmp) && !doc.IsModified(); }));
  EXPECT_EQ(Differences(Read(png), original), "");
  return Read(bmp);
}

// A picture three times as high as wide resized through its dialog with
// the aspect kept: 100 typed over the height and OK clicked straight away
// gives 33 x 100, as Pillow reads the picture saved as BMP (F12); the
// height worked out again from the rounded width made it 99. The PNG stays.
TEST(QrxJourneyTest, ResizeTakesTheHeightTypedWhenOkIsClicked) {
  QString ratio;
  const Picture resized = ResizeATallPicture([&ratio](ui::DialogWidget& dialog) {
    ratio = EditText(dialog, CResizeDlg::kRatio);
    TypeOver(dialog.ControlWidget(CResizeDlg::kHeight), "100");
  });
  EXPECT_EQ(ratio, "0.333333");
  EXPECT_EQ(resized.width, 33);
  EXPECT_EQ(resized.height, 100) << "the height typed is not the one used";
  EXPECT_EQ(resized.rgb.size(), 33u * 100u * 3u);
}

// The same tall picture resized with its width and ratio typed full-width
// through the input method, the aspect kept: ２０ and ０．５ are 20 and 0.5
// as OK reads them, 20 x 40 as Pillow reads the BMP that F12 wrote. The
// ratio was taken as 1 when its field was left (and the width not at all),
// and OK then refused it. The PNG stays as it was.
TEST(QrxJourneyTest, ResizeTakesSizesAndRatioTypedFullWidth) {
  QString height_after_width;
  const Picture resized = ResizeATallPicture([&height_after_width](ui::DialogWidget& dialog) {
    TypeOver(dialog.ControlWidget(CResizeDlg::kWidth), QString::fromUtf8("２０"));
    TypeOver(dialog.ControlWidget(CResizeDlg::kRatio), QString::fromUtf8("０．５"));
    height_after_width = EditText(dialog, CResizeDlg::kHeight);
  });
  EXPECT_EQ(height_after_width, "60") << "the width typed full-width was not taken on leaving its field";
  EXPECT_EQ(resized.width, 20);
  EXPECT_EQ(resized.height, 40) << "the ratio typed full-width is not the one used";
  EXPECT_EQ(resized.rgb.size(), 20u * 40u * 3u);
}

// Ctrl+S on a new image of 6 x 4 pixels (typed into the new-image dialog)
// asks for a name through save as; Pillow reads a picture of that size in
// one colour.
TEST(QrxJourneyTest, SavingANewImageAsksForItsName) {
  QrxJourney journey(90);
  journey.Start({});
  journey.OnNextDialog([](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr) << dialog.windowTitle().toStdString();
    TypeOver(widget->ControlWidget(kNewImageWidth), "6");
    TypeOver(widget->ControlWidget(kNewImageHeight), "4");
    QrxJourney::ClickButton(dialog, "OK");
  });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_N));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u; }));
  const std::string saved = journey.folder() + "/fresh.bmp";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "fresh", "BMP"); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(saved) && NoDialogShows(); }));
  EXPECT_EQ(journey.ImageWindows()[0]->document().path_name, saved);
  const Picture picture = Read(saved);
  EXPECT_EQ(picture.width, 6);
  EXPECT_EQ(picture.height, 4);
  ASSERT_EQ(picture.rgb.size(), 6u * 4u * 3u);
  for (std::size_t i = 3; i < picture.rgb.size(); ++i)
    EXPECT_EQ(picture.rgb[i], picture.rgb[i % 3]) << "the new image is not one colour at byte " << i;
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
  const Picture original = Read(png);
  const Picture flipped = UpsideDown(original);
  ASSERT_NE(flipped, original);
  QStringList asked;

  const auto flip = [&] {
    CQRXDoc& doc = journey.ActiveImageWindow()->document();
    journey.Choose(kFlip);
    return QrxJourney::WaitFor([&] { return !doc.IsBusy() && doc.IsModified(); });
  };
  ASSERT_TRUE(flip());
  EXPECT_EQ(Differences(Held(journey.ActiveImageWindow()->document()), flipped), "");

  journey.OnNextDialog(Answer(QString::fromUtf8("キャンセル"), &asked));
  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return asked.size() == 1 && NoDialogShows(); }))
      << "closing the modified window asked nothing";
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  EXPECT_TRUE(journey.ImageWindows()[0]->document().IsModified());
  EXPECT_EQ(Differences(Held(journey.ImageWindows()[0]->document()), flipped), "");

  journey.OnNextDialog(Answer(QString::fromUtf8("いいえ"), &asked));
  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }));
  EXPECT_EQ(Differences(Read(png), original), "") << "No wrote the file";

  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(png)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u; }));
  ASSERT_TRUE(flip());
  journey.OnNextDialog(Answer(QString::fromUtf8("はい"), &asked));
  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }));
  EXPECT_EQ(Differences(Read(png), flipped), "") << "Yes did not write the turned picture";

  ASSERT_EQ(asked.size(), 3);
  for (const QString& question : asked)
    EXPECT_EQ(question, QString::fromUtf8("photo.png への変更を保存しますか?"));
}

// The picture turned over and saved with Ctrl+S, then the turn taken back
// with Ctrl+Z: the window holds what the file no longer does, so closing
// asks, and はい writes the picture as it was first.
TEST(QrxJourneyTest, AnEditSavedAndThenUndoneIsAskedForOnClosing) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 31, 17));
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXDoc& doc = journey.ActiveImageWindow()->document();
  const Picture original = Read(png);
  const Picture flipped = UpsideDown(original);
  ASSERT_NE(flipped, original);

  journey.Choose(kFlip);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) == flipped; }));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified() && NoDialogShows(); }));
  ASSERT_EQ(Differences(Read(png), flipped), "");
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) == original; }));

  QStringList asked;
  journey.OnNextDialog(Answer(QString::fromUtf8("はい"), &asked));
  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty() && NoDialogShows(); }));
  EXPECT_EQ(asked, QStringList{QString::fromUtf8("photo.png への変更を保存しますか?")})
      << "closing after the undo asked nothing";
  EXPECT_EQ(Differences(Read(png), original), "") << "the file keeps the turn the user took back";
}

// The picture turned over, a blank mask channel made, edited in place of the
// picture and inverted (the window shows the mask), then the window closed
// and the question answered はい: the file holds the turned picture, not the
// mask on show, and the inverted mask as its transparency (opaque
// everywhere). Left unsaved while the mask was being edited, the picture was
// lost for its mask.
TEST(QrxJourneyTest, ClosingWhileTheMaskIsEditedSavesThePictureWithItsMask) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 37, 23));
  const Picture original = Read(png);
  const Picture flipped = UpsideDown(original);
  ASSERT_NE(flipped, original);
  ASSERT_EQ(AlphaWithPillow(png), "RGB");
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXDoc& doc = journey.ActiveImageWindow()->document();

  journey.Choose(kFlip);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) == flipped; }));
  journey.Choose(QString::fromUtf8("編集(&E)/ﾏｽｸ(&M)/新規作成(&N)/ﾌﾞﾗﾝｸ(&E)"));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return static_cast<bool>(doc.mask_channel); }));
  journey.Choose(QString::fromUtf8("編集(&E)/ﾏｽｸ(&M)/編集(&E)"));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return doc.mask_editing; }));
  journey.Choose(QString::fromUtf8("編集(&E)/ﾏｽｸ(&M)/反転(&I)"));
  const Picture white{37, 23, std::vector<std::uint8_t>(37u * 23u * 3u, 255)};
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return Held(doc) == white; })) << "the window does not show the inverted mask";
  ASSERT_TRUE(doc.IsModified());

  QStringList asked;
  journey.OnNextDialog(Answer(QString::fromUtf8("はい"), &asked));
  journey.Choose(kClose);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }));
  EXPECT_EQ(asked, QStringList{QString::fromUtf8("photo.png への変更を保存しますか?")});
  EXPECT_EQ(Differences(Read(png), flipped), "") << "はい did not write the turned picture";
  EXPECT_EQ(AlphaWithPillow(png), "RGBA 255 255") << "the inverted mask is not the picture's transparency";
}

// A picture with a mask channel (a blank one, inverted: all of it let
// through) saved as MacPaint after はい to the question: the picture is put
// at the top left of the 576 x 720 page, and so is its mask. The mask
// saved through its menu is, as Pillow reads it, the page's size, white
// over the picture's 37 x 23 pixels and black over the rest of the page;
// the PNG opened is left as it was. The mask stayed the picture's old size
// before.
TEST(QrxJourneyTest, AMaskChannelFollowsThePictureOntoTheMacPaintPage) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  Picture original;
  CQRXDoc* started = StartWithBlankMask(journey, png, 37, 23, &original);
  ASSERT_NE(started, nullptr);
  CQRXDoc& doc = *started;
  journey.Choose(kMaskInvert);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && QrxJourney::RgbRows(doc.mask_channel)[0] == 255; }));

  const std::string mac = journey.folder() + "/page.mac";
  QStringList asked;
  journey.OnNextDialog([&](QWidget& dialog) {
    journey.OnNextDialog(Answer(QString::fromUtf8("はい"), &asked));
    AnswerFileDialog(dialog, QString::fromStdString(mac), "MAC");
  });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsBusy() && doc.path_name == mac; }));
  EXPECT_EQ(asked.size(), 1);
  ASSERT_EQ(doc.width, 576u);
  ASSERT_EQ(doc.height, 720u);
  EXPECT_EQ(doc.bits, 1u);
  EXPECT_TRUE(std::filesystem::exists(mac));

  const std::string mask = journey.folder() + "/mask.bmp";
  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(mask)); });
  journey.Choose(QString::fromUtf8("編集(&E)/ﾏｽｸ(&M)/保存(&S)..."));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsBusy() && std::filesystem::exists(mask); }));
  Picture page{576, 720, std::vector<std::uint8_t>(576u * 720u * 3u, 0)};
  for (int y = 0; y < 23; ++y)
    std::fill_n(page.rgb.begin() + (static_cast<std::size_t>(y) * 576) * 3, 37 * 3, 255);
  EXPECT_EQ(Differences(Read(mask), page), "");
  EXPECT_EQ(Differences(Read(png), original), "") << "the PNG opened was changed";
}

// A part of a picture with a mask channel selected through the range
// dialog and cropped with the image menu's ﾄﾘﾐﾝｸﾞ: the selection goes with the old picture,
// as it does without a mask channel, so the Clear that follows clears the
// whole cropped picture to the background colour, as Ctrl+S and Pillow
// show; the mask channel is cut with it. The selection used to stay at its
// old place, wholly off the cropped picture, and the Clear cleared nothing.
TEST(QrxJourneyTest, CroppingAPictureWithAMaskChannelLeavesNoSelectionBehind) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  Picture original;
  CQRXDoc* started = StartWithBlankMask(journey, png, 37, 23, &original);
  ASSERT_NE(started, nullptr);
  CQRXDoc& doc = *started;
  SelectRangeWithTheDialog(journey, 21, 13, 34, 22);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !IsEmptyRect(doc.selection_rect); }));
  const DibRect chosen = doc.selection_rect;
  const int width = chosen.right - chosen.left, height = chosen.bottom - chosen.top;
  ASSERT_LE(chosen.left, 21);
  ASSERT_GE(chosen.left, width) << "the selection must lie off the cropped picture to show the fault";

  journey.Choose(QString::fromUtf8("ｲﾒｰｼﾞ(&I)/ﾄﾘﾐﾝｸﾞ(&C)"));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && doc.width == static_cast<std::uint32_t>(width); }));
  EXPECT_EQ(doc.height, static_cast<std::uint32_t>(height));
  EXPECT_TRUE(IsEmptyRect(doc.selection_rect)) << "a selection stayed at " << doc.selection_rect.left << ","
                                               << doc.selection_rect.top;
  EXPECT_EQ(LayoutOf(doc.mask_channel).width, static_cast<std::uint32_t>(width));
  EXPECT_EQ(LayoutOf(doc.mask_channel).height, static_cast<std::uint32_t>(height));

  journey.Choose(QString::fromUtf8("編集(&E)/ｸﾘｱ(&L)"));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsModified() && !doc.IsBusy(); }));
  const RgbColour bg = doc.app().colours.background;
  Picture cleared{width, height, {}};
  for (int i = 0; i < width * height; ++i) cleared.rgb.insert(cleared.rgb.end(), {bg.red, bg.green, bg.blue});
  EXPECT_EQ(Differences(Read(png), cleared), "");
}

// A part of a picture selected through the range dialog, cropped with the
// image menu's ﾄﾘﾐﾝｸﾞ and taken back with Ctrl+Z: the picture and the
// selection the user had come back, so the Clear that follows clears that
// part alone to the background colour, as Ctrl+S and Pillow show. The undo
// used to bring the picture back without its selection.
TEST(QrxJourneyTest, UndoOfACropBringsTheSelectionBackWithThePicture) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 37, 23));
  const Picture original = Read(png);
  journey.Start({png});
  CQRXImageWindow* window = journey.ActiveImageWindow();
  ASSERT_NE(window, nullptr);
  CQRXDoc& doc = window->document();
  SelectRangeWithTheDialog(journey, 6, 4, 19, 15);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !IsEmptyRect(doc.selection_rect); }));
  const DibRect chosen = doc.selection_rect;

  journey.Choose(QString::fromUtf8("ｲﾒｰｼﾞ(&I)/ﾄﾘﾐﾝｸﾞ(&C)"));
  ASSERT_TRUE(QrxJourney::WaitFor(
      [&] { return !doc.IsBusy() && doc.width == static_cast<std::uint32_t>(chosen.right - chosen.left); }));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) == original; }))
      << "Ctrl+Z did not bring the picture back";
  EXPECT_EQ(doc.selection_rect.left, chosen.left);
  EXPECT_EQ(doc.selection_rect.top, chosen.top);
  EXPECT_EQ(doc.selection_rect.right, chosen.right);
  EXPECT_EQ(doc.selection_rect.bottom, chosen.bottom);

  journey.Choose(QString::fromUtf8("編集(&E)/ｸﾘｱ(&L)"));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsModified() && !doc.IsBusy(); }));
  const RgbColour bg = doc.app().colours.background;
  Picture cleared = original;
  for (int y = chosen.top; y < chosen.bottom; ++y)
    for (int x = chosen.left; x < chosen.right; ++x) {
      std::uint8_t* at = &cleared.rgb[(static_cast<std::size_t>(y) * original.width + x) * 3];
      at[0] = bg.red, at[1] = bg.green, at[2] = bg.blue;
    }
  EXPECT_EQ(Differences(Read(png), cleared), "") << "the Clear after the undo did not clear the selection alone";
}

// A blank mask channel made, edited in the picture's place and inverted
// (all of it let through), then deleted while it is edited: the window
// shows the picture again, and Ctrl+Z there leaves it, as the PNG saved
// with Ctrl+S shows through Pillow: the picture opened, without a mask. The
// undo used to put the edited mask, black and grey, over the picture.
TEST(QrxJourneyTest, UndoAfterDeletingTheMaskBeingEditedLeavesThePicture) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  Picture original;
  CQRXDoc* started = StartWithBlankMask(journey, png, 37, 23, &original);
  ASSERT_NE(started, nullptr);
  CQRXDoc& doc = *started;
  journey.Choose(kMaskEdit);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return doc.mask_editing; }));
  journey.Choose(kMaskInvert);
  const Picture white{37, 23, std::vector<std::uint8_t>(37u * 23u * 3u, 255)};
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return Held(doc) == white; }));
  journey.Choose(QString::fromUtf8("編集(&E)/ﾏｽｸ(&M)/削除(&D)"));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.mask_editing && Held(doc) == original; }));
  EXPECT_FALSE(doc.mask_channel);
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsModified() && !doc.IsBusy(); }));
  EXPECT_EQ(Differences(Held(doc), original), "") << "the undo put the mask over the picture";
  EXPECT_EQ(Differences(Read(png), original), "");
  EXPECT_EQ(AlphaWithPillow(png), "RGB");
}

// Exit with two modified images asks twice; Cancel on the second keeps the
// main window and both images, even the one answered No; the next exit asks
// about both once more.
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
    Answer(QString::fromUtf8("いいえ"), &asked)(dialog);
    journey.OnNextDialog(Answer(QString::fromUtf8("キャンセル"), &asked));
  });
  journey.Choose(kExit);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return asked.size() == 2 && NoDialogShows(); }))
      << "exit asked " << asked.size() << " times";
  EXPECT_TRUE(journey.frame().isVisible());
  ASSERT_EQ(journey.ImageWindows().size(), 2u);
  for (CQRXImageWindow* window : journey.ImageWindows()) EXPECT_TRUE(window->document().IsModified());

  journey.OnNextDialog([&](QWidget& dialog) {
    Answer(QString::fromUtf8("いいえ"), &asked)(dialog);
    journey.OnNextDialog(Answer(QString::fromUtf8("いいえ"), &asked));
  });
  journey.Choose(kExit);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !journey.frame().isVisible(); }));
  EXPECT_EQ(asked, QStringList({"first.png への変更を保存しますか?", "second.png への変更を保存しますか?",
                                "first.png への変更を保存しますか?", "second.png への変更を保存しますか?"}));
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
    TypeOver(name, QString::fromStdString(in));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return batch->current_folder() == QString::fromStdString(in); }, 5000));
    QComboBox* types = batch->type_list();
    ChooseWithKeys(types);
    ASSERT_TRUE(types->currentText().startsWith("BMP"));
    TypeOver(batch->output_folder_edit(), QString::fromStdString(out));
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
  const Picture original = Read(png);
  const Picture flipped = UpsideDown(original);
  EXPECT_EQ(Differences(Held(doc), flipped), "");
  QStringList reported;
  journey.OnNextDialog([&](QWidget& dialog) {
    journey.OnNextDialog([&](QWidget& message) {
      if (auto* box = qobject_cast<QMessageBox*>(&message)) reported << box->text();
      QrxJourney::ClickButton(message, "OK");
    });
    AnswerFileDialog(dialog, "/proc/qrx-journey.bmp", "BMP");
  });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !reported.isEmpty() && NoDialogShows(); }));
  // The box names the file it could not write.
  EXPECT_EQ(reported[0], QStringLiteral("/proc/qrx-journey.bmp\n") + QString::fromStdString(StatusText(kCannotCreate)));
  EXPECT_FALSE(std::filesystem::exists("/proc/qrx-journey.bmp"));
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.path_name, png);
  EXPECT_EQ(Differences(Held(doc), flipped), "") << "the failed save changed the picture";
  EXPECT_EQ(Differences(Read(png), original), "") << "the failed save changed the file";
  QStringList asked;
  journey.OnNextDialog(Answer(QString::fromUtf8("キャンセル"), &asked));
  journey.Choose(kClose);
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return asked.size() == 1 && NoDialogShows(); }))
      << "closing asked " << asked.size() << " times";
  EXPECT_EQ(journey.ImageWindows().size(), 1u);
}

}  // namespace
}  // namespace imageeditor
