// The dialogs of QRX that no menu walk opens, because each needs something
// first (a selection, a full-colour picture the walk has reduced already,
// a tool in use, the browser on a folder, a file of a kind that asks),
// opened as a user opens them and checked as the walks check theirs: on
// the screen with its frame, its buttons and every page of its tabs.
// Their rows in qrx_dialog_rows.h say how each is reached; every row whose
// way is one of a start here must be opened by that start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "imageeditor/browser/qt/browser_window.h"
#include "imageeditor/browser/qt/brws_view.h"
#include "imageeditor/journeys/qt/qrx_dialog_fit.h"
#include "imageeditor/journeys/qt/qrx_dialog_rows.h"
#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"
#include "imageeditor/qt/batch_dialog.h"
#include "imageeditor/qt/batch_progress_dialog.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/tools/qt/style_bar.h"
#include "imageeditor/tools/qt/tool_palette.h"
#include "imageeditor/tools/tool_dispatch.h"

namespace imageeditor {
namespace dialog_fit {
namespace {

struct Reach {
  const char* path;        // the menu item, as QrxJourney::Choose takes it
  const char* class_name;  // the dialog it opens
};

// Does what a user does (`open`), checks the modal dialog it brings (and
// those its "..." buttons open), which must be of `class_name`, and closes
// it; the class opened goes into `seen`.
void OpenAndCheck(const QString& what, const char* class_name, const std::function<void()>& open,
                  std::map<QString, QString>* seen) {
  bool done = false;
  QrxJourney::WaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
  // Polled, as QrxJourney::OnNextDialog polls: the dialog runs its own
  // event loop within `open`.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !QTest::qWaitForWindowExposed(modal, 1)) return;
    // A file dialog on the way is answered by `open`'s own script.
    if (!done && qobject_cast<QFileDialog*>(modal)) return;
    if (done) {
      // A cancelled job says so in a message of its own once the dialog
      // has gone; it is answered as a user answers it.
      Close(modal);
      return;
    }
    done = true;
    const QString name = ClassOf(modal);
    const QString title = what + QStringLiteral(" (") + name + QStringLiteral(")");
    seen->emplace(name, what);
    EXPECT_EQ(name.toStdString(), class_name) << what.toStdString();
    ExpectEveryPageOnTheScreen(modal, title, [&](QWidget* opened) {
      ExpectEveryPageOnTheScreen(opened, title + QStringLiteral(" > ..."));
    });
    Close(modal);
  });
  poll.start(50);
  open();
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 10000))
      << what.toStdString() << " brought no dialog, or it stayed";
}

// The menu item `reach.path` chosen.
void OpenAndCheck(QrxJourney& journey, const Reach& reach, std::map<QString, QString>* seen) {
  const QString path = QString::fromUtf8(reach.path);
  OpenAndCheck(path, reach.class_name, [&] { journey.Choose(path); }, seen);
}

// Every row whose way is `way` was opened.
void ExpectTheRowsOpened(const char* way, const std::map<QString, QString>& seen) {
  int rows = 0;
  for (const journeys::DialogRow& row : kQrxDialogRows) {
    if (row.menu || !row.reached || std::string_view(row.reached) != way) continue;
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

// The tools' own dialogs: the fill tool's options for the styles that have
// some, the range of the selection tool (a double click on the palette
// with the tool chosen), the text of the text tool (a click on the
// picture).
TEST(QrxDialogReachFitJourneyTest, DialogsOfTheToolsFit) {
  QrxJourney journey(240);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 64, 48));
  journey.Start({png});
  auto* palette = journey.frame().findChild<CToolPalette*>();
  auto* bar = journey.frame().findChild<CStyleBar*>();
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(bar, nullptr);
  const auto choose_tool = [&](int tool) {
    QWidget* button = palette->widgetForAction(palette->action(tool));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return palette->current_tool() == tool; }, 5000));
  };
  std::map<QString, QString> seen;

  choose_tool(kToolFill);
  QComboBox* styles = nullptr;
  QAbstractButton* options = nullptr;
  ASSERT_TRUE(QrxJourney::WaitFor([&] {
    styles = qobject_cast<QComboBox*>(bar->control(1214));
    options = nullptr;
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
      if (button->isVisible() && button->text().endsWith(QStringLiteral("..."))) options = button;
    return styles && styles->isVisible() && options;
  }, 5000)) << "the fill tool's style bar did not show its styles and options";
  struct StyleReach {
    const char* style;
    const char* class_name;
  };
  static constexpr StyleReach kStyles[] = {
      {"ﾊﾟﾀｰﾝ", "CDefinePatternDlg"},
      {"線形ｸﾞﾗﾃﾞｰｼｮﾝ", "CGradientDirectionDlg"},
      {"四角形ｸﾞﾗﾃﾞｰｼｮﾝ", "CGradientOriginDlg"},
      {"放射ｸﾞﾗﾃﾞｰｼｮﾝ", "CGradientOriginDlg"},
  };
  for (const StyleReach& style : kStyles) {
    const QString text = QString::fromUtf8(style.style);
    const int index = styles->findText(text);
    ASSERT_GE(index, 0) << style.style;
    // The list opened with a click, the arrow keys to the style, Return.
    QTest::mouseClick(styles, Qt::LeftButton, Qt::NoModifier, styles->rect().center());
    QAbstractItemView* list = styles->view();
    ASSERT_TRUE(QrxJourney::WaitFor([list] { return list->isVisible(); }, 5000));
    for (int at = styles->currentIndex(); at < index; ++at) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return styles->currentText() == text && !list->isVisible(); }, 5000))
        << style.style;
    OpenAndCheck(QStringLiteral("塗りつぶし / ") + text + QStringLiteral(" / ") + options->text(), style.class_name,
                 [&] { QTest::mouseClick(options, Qt::LeftButton, Qt::NoModifier, options->rect().center()); },
                 &seen);
  }

  choose_tool(kToolSelect);
  // A place of the palette's own, beside its buttons.
  QPoint free;
  for (int x = 0; x < palette->width() && free.isNull(); ++x)
    for (int y = 0; y < palette->height() && free.isNull(); ++y)
      if (!palette->childAt(x, y)) free = QPoint(x, y);
  ASSERT_FALSE(free.isNull()) << "the palette has no place beside its buttons";
  OpenAndCheck(QStringLiteral("選択 ﾂｰﾙ / a double click on the palette"), "CRangeSelectDlg",
               [&] { QTest::mouseDClick(palette, Qt::LeftButton, Qt::NoModifier, free); }, &seen);

  choose_tool(kToolText);
  CQRXImageWindow* window = journey.ActiveImageWindow();
  ASSERT_NE(window, nullptr);
  OpenAndCheck(QStringLiteral("ﾃｷｽﾄ / a click on the picture"), "CDrawTextDlg", [&] {
    QTest::mouseClick(window->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  }, &seen);
  ExpectTheRowsOpened(kReachedWithATool, seen);
}

// The browser's dialogs on a folder of pictures, the first one chosen.
TEST(QrxDialogReachFitJourneyTest, DialogsOfTheBrowserFit) {
  QrxJourney journey(240);
  const std::string in = journey.folder() + "/photos";
  std::filesystem::create_directories(in);
  for (const char* name : {"a", "b"}) ASSERT_TRUE(QrxJourney::WritePngWithPillow(in + "/" + name + ".png", 24, 16));
  journey.Start({"-Browse", in});
  CBrwsView* browser = nullptr;
  ASSERT_TRUE(QrxJourney::WaitFor([&] {
    browser = FindBrowserView(journey.frame().mdi_area());
    return browser && browser->document().entries().size() == 2 && !browser->document().IsBusy();
  }));
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->CellRect(0, false).center());
  ASSERT_EQ(browser->document().entries().GetSelectedCount(), 1);
  static constexpr Reach kBrowser[] = {
      {"ﾌｧｲﾙ(&F)/並べ替え(&S)...", "CSortPropertySheet"},
      {"ﾌｧｲﾙ(&F)/選択(&L)...", "CSelectCriteriaDlg"},
      {"ﾌｧｲﾙ(&F)/名前の変更(&R)...", "CRenameDlg"},
      {"ﾌｧｲﾙ(&F)/情報(&I)...", "CFileInfoDlg"},
      {"検索(&N)/ﾌｧｲﾙ名(&F)...", "CFindFileDlg"},
  };
  std::map<QString, QString> seen;
  for (const Reach& reach : kBrowser) OpenAndCheck(journey, reach, &seen);
  ExpectTheRowsOpened(kReachedInTheBrowser, seen);
}

// The questions that opening a file of some kinds asks: the layout of a
// RAW file always; the size of a Photo CD picture and of a metafile once
// the format settings say to ask each time (chosen first on their pages);
// and the progress window of a batch conversion.
TEST(QrxDialogReachFitJourneyTest, DialogsOfOpeningFilesFit) {
  QrxJourney journey(240);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 64, 48));
  journey.Start({png});
  bool set = false;
  journey.OnNextDialog([&](QWidget& sheet) {
    auto* tabs = sheet.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (const char* page : {"PCD", "WMF"}) {
      int index = -1;
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove(QLatin1Char('&')) == QLatin1String(page)) index = i;
      ASSERT_GE(index, 0) << page;
      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(index).center());
      QRadioButton* each_time = nullptr;
      for (QRadioButton* radio : tabs->widget(index)->findChildren<QRadioButton*>())
        if (radio->text().contains(QString::fromUtf8("たびに"))) each_time = radio;
      ASSERT_NE(each_time, nullptr) << page;
      QTest::mouseClick(each_time, Qt::LeftButton, Qt::NoModifier, QPoint(4, each_time->height() / 2));
      EXPECT_TRUE(each_time->isChecked()) << page;
    }
    QrxJourney::ClickButton(sheet, QStringLiteral("OK"));
    set = true;
  });
  journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/環境設定(&F)/ﾌｧｲﾙ ﾌｫｰﾏｯﾄの設定(&F)..."));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return set && !QApplication::activeModalWidget(); }, 10000));

  // Files that are what their names say only as far as the question: it
  // comes before their bytes are read, and is cancelled.
  static constexpr Reach kFiles[] = {
      {"scan.raw", "CRawOptionsDlg"},
      {"photo.pcd", "CPcdSizeDlg"},
      {"drawing.wmf", "CMetafileSizeDlg"},
  };
  std::map<QString, QString> seen;
  for (const Reach& file : kFiles) {
    const std::string path = journey.folder() + "/" + file.path;
    std::ofstream(path, std::ios::binary) << std::string(4096, '\x10');
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    OpenAndCheck(QString::fromUtf8(file.path), file.class_name, [&] {
      journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(path)); });
      journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/開く(&O)..."));
    }, &seen);
  }
  ExpectTheRowsOpened(kReachedOpeningAFile, seen);

  // The progress window of a batch conversion, once it has finished (the
  // conversion runs on this thread, so nothing may wait for it before).
  const std::string in = journey.folder() + "/photos";
  const std::string out = journey.folder() + "/converted";
  std::filesystem::create_directories(in);
  std::filesystem::create_directories(out);
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(in + "/a.png", 24, 16));
  bool finished = false;
  journey.OnNextDialog([&](QWidget& dialog) {
    auto* batch = qobject_cast<CBatchDlg*>(&dialog);
    ASSERT_NE(batch, nullptr) << dialog.windowTitle().toStdString();
    auto* name = batch->file_dialog()->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    TypeOver(name, QString::fromStdString(in));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return batch->current_folder() == QString::fromStdString(in); }, 5000));
    ChooseWithKeys(batch->type_list());
    TypeOver(batch->output_folder_edit(), QString::fromStdString(out));
    const auto finished_progress = [](QWidget& window) {
      if (!qobject_cast<CBatchProgressDlg*>(&window)) return false;
      for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->text() == "OK") return button->isEnabled();
      return false;
    };
    QrxJourney::OnWindow(finished_progress, [&](QWidget& progress) {
      const QString what = QStringLiteral("ﾌｧｲﾙ > 一括変換 (") + ClassOf(&progress) + QStringLiteral(")");
      seen.emplace(ClassOf(&progress), what);
      ExpectEveryPageOnTheScreen(&progress, what);
      QrxJourney::ClickButton(progress, "OK");
      finished = true;
    });
    QrxJourney::ClickButton(dialog, QString::fromUtf8("すべて選択(&A)"));
  });
  journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/一括変換(&T)..."));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return finished && !QApplication::activeModalWidget(); }, 30000));
  ExpectTheRowsOpened(kReachedByABatchConversion, seen);
}

}  // namespace
}  // namespace dialog_fit
}  // namespace imageeditor
