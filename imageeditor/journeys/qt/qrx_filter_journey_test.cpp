// The blur, the sharpen and the free rotation of a picture large enough for
// the job to share its rows among threads, chosen from the image menu of the
// real main window; the results are read back by Pillow from the file
// Ctrl+S writes and compared with pixels worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include <QtTest/QTest>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QStyle>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/qt/image_status_bar.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

const QString kBlur = QString::fromUtf8("ｲﾒｰｼﾞ(&I)/ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ぼかし(&B)");
const QString kSharpen = QString::fromUtf8("ｲﾒｰｼﾞ(&I)/ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ｼｬｰﾌﾟ(&S)");
const QString kRotate = QString::fromUtf8("ｲﾒｰｼﾞ(&I)/回転(&T)...");

// A square kernel over every channel: pixels beyond an edge repeat the edge
// pixel, the sum divided by `divisor` with the fraction dropped (towards
// zero) and held to 0 .. 255. Both kernels here are symmetric top to bottom,
// so the picture's row order does not matter.
Picture Convolved(const Picture& picture, int size, const std::vector<int>& weights, int divisor) {
  Picture out = picture;
  const int h = size / 2;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int r = 0; r < size; ++r)
          for (int k = 0; k < size; ++k) {
            const int sx = std::clamp(x + k - h, 0, picture.width - 1);
            const int sy = std::clamp(y + r - h, 0, picture.height - 1);
            sum += weights[r * size + k] * picture.rgb[(static_cast<std::size_t>(sy) * picture.width + sx) * 3 + c];
          }
        out.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3 + c] =
            static_cast<std::uint8_t>(std::clamp(sum / divisor, 0, 255));
      }
  return out;
}

// Open a PNG of 640 x 480, blur it from the menu (its progress runs up to
// 100 in order), Ctrl+S: Pillow reads the blur worked out here. Sharpen the
// blurred picture, Ctrl+S: Pillow reads that sharpening of the blur. Turn
// it by 45 degrees clockwise through the rotation dialog, Ctrl+S: the saved
// picture has the turned size (the turn takes pi as 3.14) and its centre
// pixel is the centre pixel before the turn.
TEST(QrxFilterJourneyTest, BlurSharpenAndTurnALargePicture) {
  QrxJourney journey(120);
  const std::string png = journey.folder() + "/photo.png";
  constexpr int kWidth = 640, kHeight = 480;
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, kWidth, kHeight));
  const Picture original = Read(png);
  ASSERT_EQ(original.rgb.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
  const Picture blurred = Convolved(
      original, 5, {1, 1, 2, 1, 1, 1, 2, 2, 2, 1, 2, 2, 8, 2, 2, 1, 2, 2, 2, 1, 1, 1, 2, 1, 1}, 44);
  const Picture sharpened = Convolved(blurred, 3, {0, -1, 0, -1, 10, -1, 0, -1, 0}, 6);
  ASSERT_NE(blurred, original);
  ASSERT_NE(sharpened, blurred);

  journey.Start({png});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  CQRXImageWindow* window = journey.ActiveImageWindow();
  ASSERT_NE(window, nullptr);
  CQRXDoc& doc = window->document();
  std::vector<int> progress;
  QObject::connect(journey.frame().image_status_bar()->progress_bar(), &QProgressBar::valueChanged,
                   [&](int value) { progress.push_back(value); });

  journey.Choose(kBlur);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && Held(doc) != original; }));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(*std::max_element(progress.begin(), progress.end()), 100);
  EXPECT_TRUE(std::is_sorted(progress.begin(), std::find(progress.begin(), progress.end(), 100)));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified(); }));
  EXPECT_EQ(Differences(Read(png), blurred), "") << "the saved blur";

  journey.Choose(kSharpen);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && doc.IsModified(); }));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified(); }));
  EXPECT_EQ(Differences(Read(png), sharpened), "") << "the saved sharpening of the blur";

  journey.OnNextDialog([](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr);
    QWidget* right = widget->ControlWidget(CImageRotateDlg::kRight);
    QWidget* free = widget->ControlWidget(CImageRotateDlg::kFree);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(free, nullptr);
    QTest::mouseClick(right, Qt::LeftButton, Qt::NoModifier, QPoint(4, right->height() / 2));
    QTest::mouseClick(free, Qt::LeftButton, Qt::NoModifier, QPoint(4, free->height() / 2));
    TypeOver(widget->ControlWidget(CImageRotateDlg::kDegrees), "45");
    QrxJourney::ClickButton(dialog, "OK");
  });
  journey.Choose(kRotate);
  // 45 degrees of pi = 3.14: the turned sides, the fractions dropped.
  const double radians = 45.0 / 180 * 3.14;
  const int turned_width = static_cast<int>(std::sin(radians) * kHeight + std::cos(radians) * kWidth);
  const int turned_height = static_cast<int>(kHeight * std::cos(radians) + kWidth * std::sin(radians));
  ASSERT_TRUE(QrxJourney::WaitFor(
      [&] { return NoDialogShows() && !doc.IsBusy() && Held(doc).width == turned_width; }));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified(); }));
  const Picture turned = Read(png);
  ASSERT_EQ(turned.width, turned_width);
  ASSERT_EQ(turned.height, turned_height);
  // Rows count from the bottom in the turn: the centre is the middle row
  // from the bottom, in rows from the top height - 1 - height / 2.
  const auto pixel = [](const Picture& p, int x, int y_from_bottom) {
    const std::size_t at = (static_cast<std::size_t>(p.height - 1 - y_from_bottom) * p.width + x) * 3;
    return std::vector<std::uint8_t>(p.rgb.begin() + at, p.rgb.begin() + at + 3);
  };
  EXPECT_EQ(pixel(turned, turned_width / 2, turned_height / 2), pixel(sharpened, kWidth / 2, kHeight / 2));
}

// A click on a window's title bar, as a user brings another image forward:
// the activation happens in the click, with no event loop run meanwhile.
void ClickTitleBar(CQRXImageWindow* window) {
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(sub, nullptr);
  const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
  QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, QPoint(sub->width() / 3, title / 2));
}

// The blur of a large picture runs while the user looks at a small image
// and comes back (both title bars clicked the moment the job's progress
// shows). The window brought back showed its document panes for the rest
// of the job, its progress gone although the blur still ran: the job's
// caption and percentage reached the bar only as they changed. The small
// image shows its own panes while it is in front; the large one, brought
// back, shows its job's caption and percentage again, its panes once the
// job has ended, and Ctrl+S writes the blur that Pillow reads.
TEST(QrxFilterJourneyTest, AJobsProgressShowsAgainWhenItsWindowComesBack) {
  QrxJourney journey(120);
  const std::string png = journey.folder() + "/photo.png", small = journey.folder() + "/small.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 640, 480));
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(small, 37, 23));
  const Picture original = Read(png), small_original = Read(small);
  const Picture blurred = Convolved(
      original, 5, {1, 1, 2, 1, 1, 1, 2, 2, 2, 1, 2, 2, 8, 2, 2, 1, 2, 2, 2, 1, 1, 1, 2, 1, 1}, 44);

  journey.Start({png, small});
  ASSERT_EQ(journey.ImageWindows().size(), 2u);
  CQRXImageWindow* photo = journey.ImageWindows()[0];
  CQRXImageWindow* other = journey.ImageWindows()[1];
  CImageStatusBar& bar = *journey.frame().image_status_bar();
  ClickTitleBar(other);
  ASSERT_EQ(journey.ActiveImageWindow(), other);
  ASSERT_EQ(bar.GetMode(), StatusMode::kDocumentPanes);
  const QString small_panes = bar.info_text();
  ClickTitleBar(photo);
  ASSERT_EQ(journey.ActiveImageWindow(), photo);

  // Runs inside the job's progress, which goes on only once it returns.
  struct Seen {
    StatusMode mode;
    QString text;
  };
  std::vector<Seen> seen;
  QString job_caption;
  QObject::connect(bar.progress_bar(), &QProgressBar::valueChanged, [&](int value) {
    if (!seen.empty() || value <= 0 || !photo->document().IsBusy()) return;
    job_caption = bar.caption_text();
    ClickTitleBar(other);
    seen.push_back({bar.GetMode(), bar.info_text()});
    ClickTitleBar(photo);
    seen.push_back({bar.GetMode(), bar.caption_text()});
  });
  journey.Choose(kBlur);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !photo->document().IsBusy() && photo->document().IsModified(); }));
  ASSERT_EQ(seen.size(), 2u) << "the blur showed no progress";
  EXPECT_FALSE(job_caption.isEmpty());
  EXPECT_EQ(seen[0].mode, StatusMode::kDocumentPanes);
  EXPECT_EQ(seen[0].text, small_panes);
  EXPECT_EQ(seen[1].mode, StatusMode::kProgressLine) << "the running job's window came back without its progress";
  EXPECT_EQ(seen[1].text, job_caption);
  EXPECT_EQ(journey.ActiveImageWindow(), photo);
  EXPECT_EQ(bar.GetMode(), StatusMode::kDocumentPanes) << "caption " << bar.caption_text().toStdString();
  EXPECT_FALSE(other->document().IsModified());

  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !photo->document().IsModified(); }));
  EXPECT_EQ(Differences(Read(png), blurred), "") << "the saved blur";
  EXPECT_EQ(Differences(Read(small), small_original), "") << "the small image's file changed";
}

// The mask channel of a 37 x 23 picture (made blank, inverted: all of it
// let through) edited in the picture's place, and a quarter turn to the
// right asked for: the mask cannot turn on its own without leaving the
// picture, so the turn is refused with a message and the mask keeps its
// sides. Back to the picture and saved with Ctrl+S, the PNG holds, as
// Pillow reads it, the picture as it was and the mask as its transparency
// (opaque everywhere); a half turn of the mask then runs. The turned mask
// once stood 23 x 37 over the 37 x 23 picture and the PNG was saved
// without it.
TEST(QrxFilterJourneyTest, AQuarterTurnOfTheMaskBeingEditedIsRefused) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  Picture original;
  CQRXDoc* started = StartWithBlankMask(journey, png, 37, 23, &original);
  ASSERT_NE(started, nullptr);
  CQRXDoc& doc = *started;
  journey.Choose(kMaskInvert);
  journey.Choose(kMaskEdit);
  const Picture white{37, 23, std::vector<std::uint8_t>(37u * 23u * 3u, 255)};
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return doc.mask_editing && Held(doc) == white; }));

  // The dialog's choice, OK; `then` answers the message that may follow.
  const auto turn = [&](int choice, std::function<void(QWidget&)> then) {
    journey.OnNextDialog([&journey, choice, then](QWidget& dialog) {
      auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
      ASSERT_NE(widget, nullptr);
      for (int id : {static_cast<int>(CImageRotateDlg::kRight), choice}) {
        QWidget* radio = widget->ControlWidget(id);
        ASSERT_NE(radio, nullptr);
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(4, radio->height() / 2));
      }
      if (then) journey.OnNextDialog(then);
      QrxJourney::ClickButton(dialog, "OK");
    });
    journey.Press(QKeySequence(Qt::CTRL | Qt::Key_R));
  };
  QStringList reported;
  turn(CImageRotateDlg::k90, [&](QWidget& message) {
    if (auto* box = qobject_cast<QMessageBox*>(&message)) reported << box->text();
    QrxJourney::ClickButton(message, "OK");
  });
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !reported.isEmpty() && NoDialogShows() && !doc.IsBusy(); }));
  EXPECT_EQ(reported, QStringList{QString::fromUtf8("この画像には実行できません。")});
  EXPECT_EQ(Differences(Held(doc), white), "") << "the refused turn changed the mask";

  journey.Choose(kMaskEdit);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.mask_editing; }));
  EXPECT_EQ(Differences(Held(doc), original), "");
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsModified(); }));
  EXPECT_EQ(Differences(Read(png), original), "");
  EXPECT_EQ(AlphaWithPillow(png), "RGBA 255 255") << "the mask is not the picture's transparency";

  // A half turn keeps the sides: the mask (made one grey) turns.
  journey.Choose(kMaskEdit);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return doc.mask_editing; }));
  turn(112, nullptr);  // 180
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsBusy() && doc.IsModified(); }));
  EXPECT_EQ(Differences(Held(doc), white), "");
  EXPECT_EQ(doc.width, 37u);
}

}  // namespace
}  // namespace imageeditor
