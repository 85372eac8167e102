// The colour adjustments through their dialogs in the real main window, on
// a part of the picture chosen with the selection tool's range dialog; the
// results are read back by Pillow from the file Ctrl+S writes and compared
// with pixels worked out here from the Parts' formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <QtTest/QTest>
#include <QtGui/QBackingStore>
#include <QtWidgets/QMessageBox>

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/tools/adjustment_dialogs.h"
#include "platform/testing/comma_locale.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

const QString kGamma = QString::fromUtf8("ｶﾗｰ(&C)/色調補正(&A)/ｶﾞﾝﾏ補正(&G)...");
const QString kMosaic = QString::fromUtf8("ｲﾒｰｼﾞ(&I)/ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/ﾓｻﾞｲｸ(&O)...");
const QString kRgb = QString::fromUtf8("ｶﾗｰ(&C)/色調補正(&A)/&RGBｶﾗｰ...");

// Answers the message a stopped command shows with OK once it comes;
// `told` says whether it came and said so.
void AnswerStoppedMessage(bool* told) {
  QrxJourney::OnWindow([](QWidget& w) { return qobject_cast<QMessageBox*>(&w) != nullptr; },
                       [told](QWidget& box) {
                         *told = static_cast<QMessageBox&>(box).text().contains(QString::fromUtf8("中止"));
                         QrxJourney::ClickButton(box, "OK");
                       });
}

// Starts the program on `png` and selects the rectangle from (`left`,
// `top`) to (`right`, `bottom`) with the range dialog; the picture's
// document, or none after a failure.
CQRXDoc* StartWithSelection(QrxJourney& journey, const std::string& png, int left, int top, int right,
                            int bottom) {
  journey.Start({png});
  if (journey.ImageWindows().size() != 1u) return nullptr;
  CQRXDoc& doc = journey.ImageWindows()[0]->document();
  SelectRangeWithTheDialog(journey, left, top, right, bottom);
  if (!QrxJourney::WaitFor([&] { return doc.selection_rect.right == right; }, 5000)) return nullptr;
  return &doc;
}

// Starts the program on a 37 x 23 PNG that Pillow writes, the part from
// (9, 5) to its right and bottom edges selected: the document, and in
// `original` the picture as written; none after a failure.
CQRXDoc* StartOnToneWithSelection(QrxJourney& journey, const std::string& png, Picture* original) {
  if (!QrxJourney::WritePngWithPillow(png, 37, 23)) return nullptr;
  *original = Read(png);
  if (original->rgb.size() != 37u * 23u * 3u) return nullptr;
  return StartWithSelection(journey, png, 9, 5, 37, 23);
}

// Every channel of the pixels inside [left, right) x [top, bottom) through
// the gamma curve: v^(1/gamma) x 255^(1 - 1/gamma) + 0.5, the fraction
// dropped, in single precision.
Picture Gamma(const Picture& picture, float gamma, int left, int top, int right, int bottom) {
  const float c = 1.0f / gamma;
  const float scale = std::pow(255.0f, 1.0f - c);
  Picture out = picture;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      for (int k = 0; k < 3; ++k) {
        std::uint8_t& v = out.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3 + k];
        v = static_cast<std::uint8_t>(std::min(255, static_cast<int>(std::pow(static_cast<float>(v), c) * scale + 0.5f)));
      }
  return out;
}

// A gamma of whole hundredths typed into the gamma dialog (1.15, whose
// binary value lies a hair below it), OK clicked: the part of a 37 x 23
// picture selected up to its right and bottom edges takes that gamma and the
// rest keeps its pixels, in the PNG Ctrl+S writes. The dialog opened again
// shows 1.15. The click on OK, taking the focus from the edit, rewrote the
// edit as 1.14 and the picture took 1.14; the stored 1.15 opened as 1.13.
TEST(QrxColourJourneyTest, AGammaOfWholeHundredthsIsAppliedAndKeptAsTyped) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/tone.png";
  Picture original;
  CQRXDoc* selected = StartOnToneWithSelection(journey, png, &original);
  ASSERT_NE(selected, nullptr);
  CQRXDoc& doc = *selected;

  journey.OnNextDialog([](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr) << dialog.windowTitle().toStdString();
    TypeOver(widget->ControlWidget(CGammaDlg::kGamma), "1.15");
    QrxJourney::ClickButton(dialog, "OK");
  });
  journey.Choose(kGamma);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsBusy() && doc.IsModified(); }));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified(); }));
  const Picture saved = Read(png);
  EXPECT_EQ(Differences(saved, Gamma(original, 1.15f, 9, 5, 37, 23)), "") << "the saved gamma of 1.15";
  EXPECT_EQ(Differences(Gamma(original, 1.14f, 9, 5, 37, 23), Gamma(original, 1.15f, 9, 5, 37, 23)).empty(),
            false);

  QString shown;
  bool told = false;
  journey.OnNextDialog([&shown, &told](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(widget->ControlWidget(CGammaDlg::kGamma));
    ASSERT_NE(edit, nullptr);
    shown = edit->text();
    // A cancelled command says it stopped.
    AnswerStoppedMessage(&told);
    QrxJourney::ClickButton(dialog, QString::fromUtf8("ｷｬﾝｾﾙ"));
  });
  journey.Choose(kGamma);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return told && NoDialogShows() && !shown.isEmpty(); }));
  EXPECT_EQ(shown.toStdString(), "1.15") << "the gamma the dialog opens with";
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(Differences(Read(png), saved), "");
}


// The program run by a user whose locale writes a decimal comma: the gamma
// dialog opens on the stored default as "2.20", OK applies it, and the
// dialog opened again still shows "2.20". It opened as "2,00" and OK
// refused it as no number.
TEST(QrxColourJourneyTest, UnderACommaDecimalLocaleTheDefaultGammaOpensAndApplies) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/tone.png";
  Picture original;
  CQRXDoc* selected = StartOnToneWithSelection(journey, png, &original);
  ASSERT_NE(selected, nullptr);
  CQRXDoc& doc = *selected;
  platform::testing::CommaLocale comma;

  auto shown_then = [](QString* shown, const char* button) {
    return [shown, button](QWidget& dialog) {
      auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
      ASSERT_NE(widget, nullptr) << dialog.windowTitle().toStdString();
      auto* edit = qobject_cast<QLineEdit*>(widget->ControlWidget(CGammaDlg::kGamma));
      ASSERT_NE(edit, nullptr);
      *shown = edit->text();
      QrxJourney::ClickButton(dialog, QString::fromUtf8(button));
    };
  };
  QString shown;
  journey.OnNextDialog(shown_then(&shown, "OK"));
  journey.Choose(kGamma);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown.toStdString(), "2.20");
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsBusy() && doc.IsModified(); }))
      << "OK refused the gamma shown";
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified(); }));
  const Picture saved = Read(png);
  EXPECT_EQ(Differences(saved, Gamma(original, 2.2f, 9, 5, 37, 23)), "") << "the saved gamma of 2.2";

  QString again;
  bool told = false;
  journey.OnNextDialog([&](QWidget& dialog) {
    AnswerStoppedMessage(&told);  // a cancelled command says it stopped
    shown_then(&again, "ｷｬﾝｾﾙ")(dialog);
  });
  journey.Choose(kGamma);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return told && NoDialogShows() && !again.isEmpty(); }));
  EXPECT_EQ(again.toStdString(), "2.20") << "the gamma the dialog opens with";
  EXPECT_EQ(Differences(Read(png), saved), "");
}


// A grey PNG of 23 x 17 pixels, each grey a step from its neighbours, as
// Pillow writes it.
void WriteGreyPng(const std::string& png) {
  RunPython("import sys\nfrom PIL import Image\nim = Image.new('L', (23, 17))\n"
            "im.putdata([(x * 11 + y * 7) % 256 for y in range(17) for x in range(23)])\nim.save(sys.argv[1])\n",
            {QString::fromStdString(png)});
}

// A grey picture through the RGB colour command: each channel v gains
// v x percent / 100, the fraction dropped, held to 255.
Picture RgbOfGrey(const Picture& grey, int red, int green, int blue) {
  Picture out = grey;
  const int percent[3] = {red, green, blue};
  for (std::size_t i = 0; i < out.rgb.size(); i += 3)
    for (int c = 0; c < 3; ++c) {
      const int v = grey.rgb[i];
      out.rgb[i + c] = static_cast<std::uint8_t>(std::clamp(v + percent[c] * v / 100, 0, 255));
    }
  return out;
}

// A grey PNG of 23 x 17 (written by Pillow), the part from (6, 4) to its
// right and bottom edges selected, the RGB colour command through its
// dialog (red +30 %, green -20 %, blue +10 %, typed), Ctrl+S: the colour
// table it recolours takes the whole picture, which Pillow reads as a
// palette PNG whose every pixel is its grey so changed, the selection
// kept. Ctrl+Z and Ctrl+S: the grey PNG as it was. The command ended as
// done, the picture marked changed, and the PNG came out grey as before.
TEST(QrxColourJourneyTest, TheRgbColourOfAGreyPictureWithASelectionRecoloursIt) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/grey.png";
  WriteGreyPng(png);
  const Picture original = Read(png);
  ASSERT_EQ(original.rgb.size(), 23u * 17u * 3u);
  const Picture recoloured = RgbOfGrey(original, 30, -20, 10);
  CQRXDoc* selected = StartWithSelection(journey, png, 6, 4, 23, 17);
  ASSERT_NE(selected, nullptr);
  CQRXDoc& doc = *selected;
  ASSERT_TRUE(doc.grey);

  journey.OnNextDialog([](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr) << dialog.windowTitle().toStdString();
    TypeOver(widget->ControlWidget(CAdjustDlg::kFirstEdit), "30");
    TypeOver(widget->ControlWidget(CAdjustDlg::kSecondEdit), "-20");
    TypeOver(widget->ControlWidget(CAdjustDlg::kThirdEdit), "10");
    QrxJourney::ClickButton(dialog, "OK");
  });
  journey.Choose(kRgb);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsBusy() && doc.IsModified(); }));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified(); }));
  EXPECT_EQ(RunPython("import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).mode)\n",
                      {QString::fromStdString(png)}),
            "P\n");
  EXPECT_EQ(Differences(Read(png), recoloured), "") << "the saved recolouring";
  EXPECT_EQ(doc.selection_rect.left, 6);
  EXPECT_EQ(doc.selection_rect.bottom, 17);

  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return doc.grey; }, 5000)) << "Ctrl+Z";
  const auto written = std::filesystem::last_write_time(png);
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::last_write_time(png) != written; }));
  EXPECT_EQ(RunPython("import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).mode)\n",
                      {QString::fromStdString(png)}),
            "L\n");
  EXPECT_EQ(Differences(Read(png), original), "") << "the grey picture saved after Ctrl+Z";
}

// The RGB colour command with red typed last as 1000 % and Enter pressed at
// once, before the preview's timer has held it to 100: the picture saved
// with Ctrl+S is red doubled (+100 %), green -20 % and blue +10 % as typed,
// as Pillow reads it. The value typed ran as it stood, and the engine
// refused it with a message: the picture stayed as it was.
TEST(QrxColourJourneyTest, EnterOnAPercentPastTheRangeRunsItHeldToTheRange) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/grey.png";
  WriteGreyPng(png);
  const Picture original = Read(png);
  ASSERT_EQ(original.rgb.size(), 23u * 17u * 3u);
  const Picture recoloured = RgbOfGrey(original, 100, -20, 10);
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXDoc& doc = journey.ImageWindows()[0]->document();

  QString red_shown;
  journey.OnNextDialog([&red_shown](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr) << dialog.windowTitle().toStdString();
    TypeOver(widget->ControlWidget(CAdjustDlg::kSecondEdit), "-20");
    TypeOver(widget->ControlWidget(CAdjustDlg::kThirdEdit), "10");
    QWidget* red = widget->ControlWidget(CAdjustDlg::kFirstEdit);
    TypeOver(red, "1000");
    auto* edit = qobject_cast<QLineEdit*>(red);
    if (!edit && red) edit = red->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Return);
    red_shown = edit->text();
  });
  journey.Choose(kRgb);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsBusy() && doc.IsModified(); }));
  EXPECT_EQ(red_shown, "100");
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified(); }));
  EXPECT_EQ(Differences(Read(png), recoloured), "") << "the saved recolouring";
}


// What the screen shows of `widget`: its part of its window's backing
// store, as last flushed.
QImage Shown(QWidget* widget) {
  QBackingStore* store = widget->window()->backingStore();
  auto* image = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
  if (!image) return {};
  const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
  return image->copy(QRect(at, widget->size())).convertToFormat(QImage::Format_RGB32);
}

// What `widget` draws of the document now.
QImage Drawn(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The mosaic's dialog over a 37 x 23 picture: blocks of 4 typed, its preview
// button shows the mosaic in the window, 1 typed back and OK: the command
// changes nothing (a message says it stopped), and the window shows the
// picture again, as Ctrl+S writes it. The picture was put back in the
// document without the window hearing of it: the window went on showing
// the mosaic.
TEST(QrxColourJourneyTest, APreviewTakenBackBeforeOkLeavesTheWindowOnThePicture) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/shape.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 37, 23));
  const Picture original = Read(png);
  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXImageWindow* window = journey.ImageWindows()[0];
  CQRXDoc& doc = window->document();
  QWidget* view = window->viewport();
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !Shown(view).isNull() && Shown(view) == Drawn(view); }))
      << "the window never showed the picture";
  const QImage before = Shown(view);

  bool previewed = false, told = false;
  journey.OnNextDialog([&](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr) << dialog.windowTitle().toStdString();
    TypeOver(widget->ControlWidget(CMosaicDlg::kWidth), "4");
    TypeOver(widget->ControlWidget(CMosaicDlg::kHeight), "4");
    QrxJourney::ClickButton(dialog, QString::fromUtf8("ﾌﾟﾚﾋﾞｭｰ(&P)"));
    previewed = QrxJourney::WaitFor([&] { return Shown(view) != before && Shown(view) == Drawn(view); }, 5000);
    TypeOver(widget->ControlWidget(CMosaicDlg::kWidth), "1");
    TypeOver(widget->ControlWidget(CMosaicDlg::kHeight), "1");
    AnswerStoppedMessage(&told);
    QrxJourney::ClickButton(dialog, "OK");
  });
  journey.Choose(kMosaic);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return told && NoDialogShows() && !doc.IsBusy(); }));
  EXPECT_TRUE(previewed) << "the preview did not show in the window";
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return Shown(view) == before; }, 5000))
      << "the window went on showing the preview";
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(Differences(Held(doc), original), "");
  const auto written = std::filesystem::last_write_time(png);
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::last_write_time(png) != written; }));
  EXPECT_EQ(Differences(Read(png), original), "");
}

}  // namespace
}  // namespace imageeditor
