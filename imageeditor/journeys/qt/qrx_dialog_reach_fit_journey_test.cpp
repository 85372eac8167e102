// The dialogs of QRX that no menu walk opens, because each needs something
// first (a selection, a full-colour picture the walk has reduced already),
// opened as a user opens them and checked as the walks check theirs: on
// the screen with its frame, its buttons and every page of its tabs.
// Their rows in qrx_dialog_rows.h say how each is reached; every row whose
// way is one of a start here must be opened by that start.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "imageeditor/journeys/qt/qrx_dialog_fit.h"
#include "imageeditor/journeys/qt/qrx_dialog_rows.h"
#include "imageeditor/journeys/qt/qrx_journey.h"

namespace imageeditor {
namespace dialog_fit {
namespace {

struct Reach {
  const char* path;        // the menu item, as QrxJourney::Choose takes it
  const char* class_name;  // the dialog it opens
};

// Chooses `path`, checks the modal dialog it opens (and those its "..."
// buttons open) and closes it; the class opened goes into `seen`.
void OpenAndCheck(QrxJourney& journey, const Reach& reach, std::map<QString, QString>* seen) {
  const QString path = QString::fromUtf8(reach.path);
  bool done = false;
  journey.OnNextDialog([&](QWidget& dialog) {
    const QString what = path + QStringLiteral(" (") + ClassOf(&dialog) + QStringLiteral(")");
    seen->emplace(ClassOf(&dialog), path);
    EXPECT_EQ(ClassOf(&dialog).toStdString(), reach.class_name) << path.toStdString();
    ExpectEveryPageOnTheScreen(&dialog, what, [&](QWidget* opened) {
      ExpectEveryPageOnTheScreen(opened, what + QStringLiteral(" > ..."));
    });
    Close(&dialog);
    done = true;
  });
  // A cancelled job says so in a message of its own once the dialog has
  // gone; it is answered as a user answers it.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (done && modal && modal->isVisible() && QTest::qWaitForWindowExposed(modal, 1)) Close(modal);
  });
  answer.start(50);
  journey.Choose(path);
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 10000))
      << path.toStdString() << " brought no dialog, or it stayed";
}

// Every row reached the way that starts with `way` was opened.
void ExpectTheRowsOpened(const char* way, const std::map<QString, QString>& seen) {
  int rows = 0;
  for (const journeys::DialogRow& row : kQrxDialogRows) {
    if (row.menu || !row.reached || !QString::fromUtf8(row.reached).startsWith(QString::fromUtf8(way))) continue;
    ++rows;
    EXPECT_TRUE(seen.count(QString::fromLatin1(row.class_name)))
        << row.class_name << " (\"" << row.reached << "\") is no longer opened";
  }
  EXPECT_GT(rows, 0) << "no row is reached " << way;
}

TEST(QrxDialogReachFitJourneyTest, DialogsOfASelectionAndOfAFullColourPictureFit) {
  QrxJourney journey(240);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 64, 48));
  journey.Start({png});
  std::map<QString, QString> seen;
  // The reductions to thousands of colours take a full-colour picture;
  // each is cancelled, so the picture stays one.
  static constexpr Reach kFullColour[] = {
      {"ｶﾗｰ(&C)/減色(&D)/&32000 色...", "CDitherKDlg"},
      {"ｶﾗｰ(&C)/減色(&D)/&64000 色...", "CDitherKDlg"},
      {"ｶﾗｰ(&C)/減色(&D)/&X 色...", "CDitherXDlg"},
  };
  for (const Reach& reach : kFullColour) OpenAndCheck(journey, reach, &seen);
  ExpectTheRowsOpened(kReachedOnAFullColourPicture, seen);

  journey.Choose(QString::fromUtf8("編集(&E)/選択範囲(&S)/すべてを選択(&A)"));
  static constexpr Reach kOnASelection[] = {
      {"編集(&E)/選択範囲(&S)/選択範囲の変更(&M)/滑らかに(&F)...", "CFeatherDlg"},
      {"編集(&E)/選択範囲(&S)/選択範囲の変更(&M)/透過色の設定(&T)...", "CTransparentColorDlg"},
      {"編集(&E)/選択範囲(&S)/選択範囲の変更(&M)/不透明度の設定(&O)...", "CSelectionOpacityDlg"},
      {"編集(&E)/ﾏｽｸ(&M)/新規作成(&N)/画像から(&F)...", "CMaskFromImageDlg"},
      {"ｲﾒｰｼﾞ(&I)/特殊効果(&P)/影を加える(&A)...", "CShadowDlg"},
      {"ｲﾒｰｼﾞ(&I)/特殊効果(&P)/切り抜き(&U)...", "CShadowDlg"},
      {"ｲﾒｰｼﾞ(&I)/特殊効果(&P)/彫刻(&C)...", "CChiselDlg"},
  };
  for (const Reach& reach : kOnASelection) OpenAndCheck(journey, reach, &seen);
  ExpectTheRowsOpened(kReachedOnASelection, seen);
}

}  // namespace
}  // namespace dialog_fit
}  // namespace imageeditor
