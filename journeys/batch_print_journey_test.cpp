// Printing several drawings and releasing the print range through the real
// window, on a PDF printer: Ctrl+P names the PDF file once; then
// ファイル/連続印刷/すべて印刷 writes one file per open drawing after the page
// setup (its Cancel prints nothing), ファイル/連続印刷/リストから印刷 prints
// the drawings a list file names, logs a missing one in 連続印刷情報 and
// closes what it opened (also when another program closes the drawing it
// was asked from meanwhile), and ファイル/印刷範囲/解除 makes the next print the
// whole paper again instead of the range. Every page is read with poppler's
// tools: each drawing's rectangle where it lies on its paper.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/Qt>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "document/orvane_doc.h"
#include "journeys/automation_bus.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/when_window_shows.h"
#include "view/print/tests/qt/pdf_pages.h"

namespace {

namespace pdfcheck = view::print::pdfcheck;

// A rectangle on an A3 landscape paper at 1:100, in paper millimetres from
// the paper's left and top edges.
struct PaperRect {
  double left, top, right, bottom;
};
constexpr PaperRect kFirst{40, 30, 140, 80}, kSecond{250, 150, 350, 200}, kListed{200, 40, 260, 260};

std::function<void(document::COrvaneDoc&)> DrawRect(PaperRect r) {
  return [r](document::COrvaneDoc& doc) {
    pdfcheck::PlacePaper(&doc.page_settings(), 420, 297, 0.01);
    doc.page_settings().paper_size_index = 4;
    doc.page_settings().paper_orientation = 0;
    // A millimetre of paper is 100 drawing units; y runs up from the bottom.
    const double l = r.left * 100, rr = r.right * 100, t = 29700 - r.top * 100, b = 29700 - r.bottom * 100;
    doc.AddLine(l, t, rr, t, 0, 0);
    doc.AddLine(rr, t, rr, b, 0, 0);
    doc.AddLine(rr, b, l, b, 0, 0);
    doc.AddLine(l, b, l, t, 0, 0);
  };
}

QString In(const journeys::Journey& journey, const std::string& name) {
  return QString::fromStdString((journey.folder() / name).string());
}

// The ink of page 1 of `pdf`, an A3 landscape page, against the rectangle,
// at ten pixels a millimetre, within half a millimetre.
void ExpectPageShows(const journeys::Journey& journey, const QString& pdf, PaperRect r, double scale = 1) {
  SCOPED_TRACE(pdf.toStdString());
  ASSERT_TRUE(QFileInfo::exists(pdf)) << "no PDF was written";
  const QSizeF points = pdfcheck::PageSizePoints(pdf);
  EXPECT_NEAR(points.width(), 420 * 72 / 25.4, 1) << "the drawing's paper";
  EXPECT_NEAR(points.height(), 297 * 72 / 25.4, 1) << "the drawing's paper";
  EXPECT_EQ(pdfcheck::PageCount(pdf), 1);
  const QImage page = pdfcheck::RasterisePage(pdf, In(journey, QFileInfo(pdf).completeBaseName().toStdString() + "-page"), 254);
  ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
  const QRect ink = pdfcheck::DarkBox(page);
  ASSERT_FALSE(ink.isEmpty()) << "the page is empty";
  EXPECT_NEAR(ink.left(), r.left * 10 * scale, 5);
  EXPECT_NEAR(ink.top(), r.top * 10 * scale, 5);
  EXPECT_NEAR(ink.right(), r.right * 10 * scale, 5);
  EXPECT_NEAR(ink.bottom(), r.bottom * 10 * scale, 5);
}

// Ctrl+P, the print dialog answered with the PDF printer (the last of its
// printers) and the file `pdf`, which the program's printer keeps.
void PrintWithCtrlPTo(journeys::Journey& journey, const QString& pdf) {
  journey.AnswerNextDialog([pdf](QWidget* dialog) {
    if (auto* printers = dialog->findChild<QComboBox*>("printers")) {
      printers->setFocus();
      QTest::keyClick(printers, Qt::Key_End);
    }
    auto* file = dialog->findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr) << "the print dialog offers a file";
    QTest::mouseClick(file, Qt::LeftButton);
    QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(file, pdf);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  journey.Key(Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(journey.answers_used()) << "Ctrl+P opened no print dialog";
  ASSERT_TRUE(journey.WaitUntil([&] { return QFileInfo::exists(pdf); })) << "Ctrl+P wrote no " << pdf.toStdString();
}

// The page setup answered with its OK or its Cancel.
void AnswerPageSetup(journeys::Journey& journey, QDialogButtonBox::StandardButton which) {
  journey.AnswerNextDialog([which](QWidget* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr) << "the page setup has no buttons";
    ASSERT_NE(buttons->button(which), nullptr);
    QTest::mouseClick(buttons->button(which), Qt::LeftButton);
  });
}

QWidget* ShownWindowTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// ファイル/連続印刷/リストから印刷 with the list file and the page setup's OK,
// until 連続印刷情報 shows the job ended: that window and its log.
void PrintFromListFile(journeys::Journey& journey, const std::filesystem::path& list, QWidget** log_window,
                       QString* logged) {
  journey.AnswerNextDialog([&list](QWidget* dialog) { journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(list.string())); });
  AnswerPageSetup(journey, QDialogButtonBox::Ok);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("連続印刷"), QStringLiteral("リストから印刷")});
  ASSERT_TRUE(journey.answers_used()) << "リストから印刷 showed no open dialog or no page setup";
  ASSERT_TRUE(journey.WaitUntil([&] {
    *log_window = ShownWindowTitled(QStringLiteral("連続印刷情報"));
    if (!*log_window) return false;
    auto* button = (*log_window)->findChild<QPushButton*>();
    return button && button->text().contains(QStringLiteral("閉じる"));
  })) << "連続印刷情報 did not show the job ended";
  auto* log = (*log_window)->findChild<QPlainTextEdit*>();
  ASSERT_NE(log, nullptr);
  *logged = log->toPlainText();
}

TEST(BatchPrintJourney, EveryOpenDrawingAndEveryListedDrawingPrintsToItsOwnFile) {
  journeys::Journey journey(std::chrono::seconds(180));
  const std::filesystem::path first = journey.WriteDrawing("FIRST.MPX", DrawRect(kFirst));
  const std::filesystem::path second = journey.WriteDrawing("SECOND.MPX", DrawRect(kSecond));
  const std::filesystem::path listed = journey.WriteDrawing("LISTED.MPX", DrawRect(kListed));
  journey.Start(std::vector<std::filesystem::path>{first, second});
  ASSERT_NE(journey.view(), nullptr);

  const QString chosen = In(journey, "batch.pdf");
  ASSERT_NO_FATAL_FAILURE(PrintWithCtrlPTo(journey, chosen));
  const QString first_pdf = In(journey, "batch-FIRST.pdf"), second_pdf = In(journey, "batch-SECOND.pdf");

  // Cancel in the page setup prints nothing.
  AnswerPageSetup(journey, QDialogButtonBox::Cancel);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("連続印刷"), QStringLiteral("すべて印刷")});
  ASSERT_TRUE(journey.answers_used()) << "すべて印刷 showed no page setup";
  EXPECT_FALSE(QFileInfo::exists(first_pdf) || QFileInfo::exists(second_pdf)) << "Cancel printed";

  AnswerPageSetup(journey, QDialogButtonBox::Ok);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("連続印刷"), QStringLiteral("すべて印刷")});
  ASSERT_TRUE(journey.answers_used()) << "すべて印刷 showed no page setup";
  ASSERT_TRUE(journey.WaitUntil([&] { return QFileInfo::exists(first_pdf) && QFileInfo::exists(second_pdf); }))
      << "not every open drawing was printed";
  ExpectPageShows(journey, first_pdf, kFirst);
  ExpectPageShows(journey, second_pdf, kSecond);

  // A list of a drawing that is not open and of one that does not exist.
  const std::filesystem::path missing = journey.folder() / "MISSING.MPX";
  const std::filesystem::path list = journey.folder() / "plans.txt";
  {
    std::ofstream out(list, std::ios::binary);
    out << listed.string() << "\r\n" << missing.string() << "\r\n";
  }
  QWidget* log_window = nullptr;
  QString logged;
  ASSERT_NO_FATAL_FAILURE(PrintFromListFile(journey, list, &log_window, &logged));
  const QString listed_pdf = In(journey, "batch-LISTED.pdf");
  EXPECT_TRUE(logged.contains(QString::fromStdString(listed.string()) + QStringLiteral(" 印刷終了"))) << logged.toStdString();
  EXPECT_TRUE(logged.contains(QString::fromStdString(missing.string()))) << logged.toStdString();
  EXPECT_TRUE(logged.contains(QString::fromUtf8("ﾌｧｲﾙが見つかりませんでした。"))) << logged.toStdString();
  ExpectPageShows(journey, listed_pdf, kListed);
  for (const QString& title : journeys::WindowTitlesInOpeningOrder(journey))
    EXPECT_FALSE(title.contains(QStringLiteral("LISTED"))) << "the listed drawing stays open";
  QTest::mouseClick(log_window->findChild<QPushButton*>(), Qt::LeftButton);
  EXPECT_TRUE(journey.WaitUntil([] { return ShownWindowTitled(QStringLiteral("連続印刷情報")) == nullptr; }))
      << "閉じる left 連続印刷情報 open";
}

// The ink of page 1 of `pdf` at ten pixels a millimetre, as a rectangle
// in paper millimetres (rounded to the millimetre).
QRect InkMillimetres(const journeys::Journey& journey, const QString& pdf) {
  const QImage page = pdfcheck::RasterisePage(pdf, In(journey, QFileInfo(pdf).completeBaseName().toStdString() + "-ink"), 254);
  const QRect ink = pdfcheck::DarkBox(page);
  if (ink.isEmpty()) return {};
  return QRect(QPoint(qRound(ink.left() / 10.0), qRound(ink.top() / 10.0)),
               QPoint(qRound(ink.right() / 10.0), qRound(ink.bottom() / 10.0)));
}

QRect Millimetres(PaperRect r) {
  return QRect(QPoint(qRound(r.left), qRound(r.top)), QPoint(qRound(r.right), qRound(r.bottom)));
}

// Drawings of one name from two folders, printed in one batch to a PDF
// file: すべて印刷 with both open and リストから印刷 with a list of two
// others each write a file per drawing, the second of a name numbered
// ("batch-PLAN-2.pdf"), so that no drawing's page replaces another's.
TEST(BatchPrintJourney, DrawingsOfOneNameFromTwoFoldersEachPrintToAFileOfTheirOwn) {
  journeys::Journey journey(std::chrono::seconds(180));
  for (const char* folder : {"a", "b", "c", "d"}) std::filesystem::create_directories(journey.folder() / folder);
  const std::filesystem::path first = journey.WriteDrawing("a/PLAN.MPX", DrawRect(kFirst));
  const std::filesystem::path second = journey.WriteDrawing("b/PLAN.MPX", DrawRect(kSecond));
  const std::filesystem::path listed = journey.WriteDrawing("c/PLAN.MPX", DrawRect(kListed));
  const std::filesystem::path another = journey.WriteDrawing("d/PLAN.MPX", DrawRect(kFirst));
  journey.Start(std::vector<std::filesystem::path>{first, second});
  ASSERT_NE(journey.view(), nullptr);
  ASSERT_NO_FATAL_FAILURE(PrintWithCtrlPTo(journey, In(journey, "batch.pdf")));
  const QString one = In(journey, "batch-PLAN.pdf"), two = In(journey, "batch-PLAN-2.pdf");

  AnswerPageSetup(journey, QDialogButtonBox::Ok);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("連続印刷"), QStringLiteral("すべて印刷")});
  ASSERT_TRUE(journey.answers_used()) << "すべて印刷 showed no page setup";
  ASSERT_TRUE(journey.WaitUntil([&] { return QFileInfo::exists(one) && QFileInfo::exists(two); }))
      << "the two drawings of one name were not printed to two files";
  // Each drawing's rectangle on a page of its own, whichever went first.
  const std::set<std::pair<int, int>> printed = {{InkMillimetres(journey, one).left(), InkMillimetres(journey, one).top()},
                                                 {InkMillimetres(journey, two).left(), InkMillimetres(journey, two).top()}};
  const std::set<std::pair<int, int>> drawn = {{Millimetres(kFirst).left(), Millimetres(kFirst).top()},
                                               {Millimetres(kSecond).left(), Millimetres(kSecond).top()}};
  EXPECT_EQ(printed, drawn) << "a drawing's page replaced the other's";

  // A list of two more: printed in the list's order.
  ASSERT_TRUE(QFile::remove(one) && QFile::remove(two));
  const std::filesystem::path list = journey.folder() / "plans.txt";
  {
    std::ofstream out(list, std::ios::binary);
    out << listed.string() << "\r\n" << another.string() << "\r\n";
  }
  QWidget* log_window = nullptr;
  QString logged;
  ASSERT_NO_FATAL_FAILURE(PrintFromListFile(journey, list, &log_window, &logged));
  ExpectPageShows(journey, one, kListed);
  ExpectPageShows(journey, two, kFirst);
  QTest::mouseClick(log_window->findChild<QPushButton*>(), Qt::LeftButton);
}

// PRANGE over the paper's top-left quarter, fitted to the page in PSETUP:
// the printed rectangle is twice its size. ファイル/印刷範囲/解除, and the
// next print is the whole paper, the rectangle at its own size.
TEST(BatchPrintJourney, ReleasingThePrintRangePrintsTheWholePaperAgain) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", DrawRect(kFirst)));
  ASSERT_NE(journey.view(), nullptr);

  journey.TypeLine(QStringLiteral("PRANGE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("印刷範囲")));
  journeys::ClickControl(journey, 1730);  // 自由矩形
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("印刷範囲の１点目を指示"))) << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*0,29700"));
  journey.TypeLine(QStringLiteral("*21000,14850"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.prompt().toStdString();

  journey.AnswerNextDialog([](QWidget* dialog) {
    QRadioButton* fit = nullptr;
    for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
      if (r->text().startsWith(QString::fromUtf8("自動設定"))) fit = r;
    ASSERT_NE(fit, nullptr) << "the print settings offer 自動設定";
    QTest::mouseClick(fit, Qt::LeftButton);
    QPushButton* ok = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("OK")) ok = b;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  journey.TypeLine(QStringLiteral("PSETUP"));
  ASSERT_TRUE(journey.answers_used()) << "PSETUP opened no print settings";

  const QString ranged = In(journey, "ranged.pdf");
  ASSERT_NO_FATAL_FAILURE(PrintWithCtrlPTo(journey, ranged));
  ExpectPageShows(journey, ranged, kFirst, 2);

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("印刷範囲"), QStringLiteral("解除")});
  EXPECT_TRUE(journey.running_command().isEmpty());
  const QString whole = In(journey, "whole.pdf");
  ASSERT_NO_FATAL_FAILURE(PrintWithCtrlPTo(journey, whole));
  ExpectPageShows(journey, whole, kFirst);
}

// A list file whose extension is neither TXT nor JLK: the program asks
// before reading it as a text list. キャンセル gives the open dialog again;
// OK reads it, and the drawing it names is printed.
TEST(BatchPrintJourney, AListOfAnotherExtensionIsReadAsTextAfterTheQuestion) {
  journeys::Journey journey(std::chrono::seconds(150));
  const std::filesystem::path open = journey.WriteDrawing("OPEN.MPX", DrawRect(kFirst));
  const std::filesystem::path listed = journey.WriteDrawing("LISTED.MPX", DrawRect(kListed));
  journey.Start(open);
  ASSERT_NE(journey.view(), nullptr);
  const QString chosen = In(journey, "lst.pdf");
  ASSERT_NO_FATAL_FAILURE(PrintWithCtrlPTo(journey, chosen));

  const std::filesystem::path list = journey.folder() / "plans.lst";
  {
    std::ofstream out(list, std::ios::binary);
    out << listed.string() << "\r\n";
  }
  const QString list_name = QString::fromStdString(list.string());
  int open_dialogs = 0;
  QStringList asked;
  const auto type_list = [&](QWidget* dialog) {
    ++open_dialogs;
    journeys::TypeFileNameAndReturn(dialog, list_name);
  };
  const auto answer_question = [&asked](const char* button) {
    return [&asked, button](QWidget* box) {
      QString text;
      for (QLabel* label : box->findChildren<QLabel*>()) text += label->text();
      asked << text;
      for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QString::fromUtf8(button)) {
          QTest::mouseClick(b, Qt::LeftButton);
          return;
        }
      ADD_FAILURE() << "the question has no button " << button;
    };
  };
  journey.AnswerNextDialog(type_list);
  journey.AnswerNextDialog(answer_question("キャンセル"));
  journey.AnswerNextDialog(type_list);
  journey.AnswerNextDialog(answer_question("OK"));
  AnswerPageSetup(journey, QDialogButtonBox::Ok);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("連続印刷"), QStringLiteral("リストから印刷")});
  ASSERT_TRUE(journey.answers_used()) << journey.answers_left() << " answers were not asked for";
  EXPECT_EQ(open_dialogs, 2) << "キャンセル did not give the open dialog again";
  ASSERT_EQ(asked.size(), 2);
  for (const QString& text : asked)
    EXPECT_TRUE(text.contains(QStringLiteral("拡張子がTXT/JLKでありません。")) &&
                text.contains(QStringLiteral("ﾃｷｽﾄﾌｧｲﾙとして読み込みます。")))
        << text.toStdString();

  QWidget* log_window = nullptr;
  ASSERT_TRUE(journey.WaitUntil([&] {
    log_window = ShownWindowTitled(QStringLiteral("連続印刷情報"));
    if (!log_window) return false;
    auto* button = log_window->findChild<QPushButton*>();
    return button && button->text().contains(QStringLiteral("閉じる"));
  })) << "連続印刷情報 did not show the job ended";
  ExpectPageShows(journey, In(journey, "lst-LISTED.pdf"), kListed);
  QTest::mouseClick(log_window->findChild<QPushButton*>(), Qt::LeftButton);
  EXPECT_TRUE(journey.WaitUntil([] { return ShownWindowTitled(QStringLiteral("連続印刷情報")) == nullptr; }));
}

// リストから印刷 asked from a drawing's window that another program closes
// over a bus of the journey's own while the list prints: the job lets the
// events run between its drawings, and the close took the job's window
// and log with the drawing's view and ended the program. The drawing
// closes, the job prints every listed drawing to its own file and logs it,
// and closes what it opened.
TEST(BatchPrintJourney, TheDrawingAskedFromClosedByAClientWhileTheListPrints) {
  journeys::PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  journeys::Journey journey(std::chrono::seconds(180));
  journeys::Client client(bus, QStringLiteral("list-client"));
  const std::filesystem::path first = journey.WriteDrawing("FIRST.MPX", DrawRect(kFirst));
  const std::filesystem::path listed = journey.WriteDrawing("LISTED.MPX", DrawRect(kListed));
  const std::filesystem::path second = journey.WriteDrawing("SECOND.MPX", DrawRect(kSecond));
  journey.StartForAutomation();
  ASSERT_TRUE(client.connected());
  const QString first_path = client.Open(journey, first);
  ASSERT_FALSE(first_path.isEmpty());
  ASSERT_EQ(journeys::ErrorOf(client.Call(journey, first_path, QStringLiteral("ShowWindow"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == first; })) << "FIRST is not in front";
  ASSERT_NO_FATAL_FAILURE(PrintWithCtrlPTo(journey, In(journey, "batch.pdf")));

  const std::filesystem::path list = journey.folder() / "plans.txt";
  {
    std::ofstream out(list, std::ios::binary);
    out << listed.string() << "\r\n" << second.string() << "\r\n";
  }
  QString closed = QStringLiteral("not called");
  journeys::WhenWindowShows while_printing(
      [](const QWidget* w) { return w->windowTitle() == QStringLiteral("連続印刷情報"); },
      [&](QWidget*) { closed = journeys::ErrorOf(client.Call(journey, first_path, QStringLiteral("Close"))); });
  QWidget* log_window = nullptr;
  QString logged;
  ASSERT_NO_FATAL_FAILURE(PrintFromListFile(journey, list, &log_window, &logged));
  ASSERT_TRUE(while_printing.ran()) << "the job let no events run";
  EXPECT_EQ(closed, QString()) << "Close while the list prints";
  for (const std::filesystem::path& p : {listed, second})
    EXPECT_TRUE(logged.contains(QString::fromStdString(p.string()) + QStringLiteral(" 印刷終了"))) << logged.toStdString();
  ExpectPageShows(journey, In(journey, "batch-LISTED.pdf"), kListed);
  ExpectPageShows(journey, In(journey, "batch-SECOND.pdf"), kSecond);
  EXPECT_TRUE(journeys::WindowTitlesInOpeningOrder(journey).isEmpty())
      << journeys::WindowTitlesInOpeningOrder(journey).join(QStringLiteral(", ")).toStdString();
  QTest::mouseClick(log_window->findChild<QPushButton*>(), Qt::LeftButton);
  EXPECT_TRUE(journey.WaitUntil([] { return ShownWindowTitled(QStringLiteral("連続印刷情報")) == nullptr; }))
      << "閉じる left 連続印刷情報 open";
}

}  // namespace
