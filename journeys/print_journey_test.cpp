// Printing through the real window: Ctrl+P opens the print dialog, which is
// answered through its widgets with a PDF file; the print preview from the
// File menu shows the page and is closed with its button. The PDF page is
// read back with poppler's tools (poppler-utils): the drawing's paper, to
// scale.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtPrintSupport/QPrintPreviewWidget>

#include <algorithm>

#include "document/orvane_doc.h"
#include "journeys/journey_harness.h"
#include "view/print/tests/qt/pdf_pages.h"
#include "view/qt/drawing_view.h"

namespace {

namespace pdfcheck = view::print::pdfcheck;

constexpr double kPointsPerMm = 72 / 25.4;

// A3 landscape at 1:100 with a 100 mm x 50 mm rectangle on paper (10 m x
// 5 m in the drawing), 40 mm in from the paper's left edge and 30 mm down.
void PlacePlan(document::COrvaneDoc& doc) {
  pdfcheck::PlacePaper(&doc.page_settings(), 420, 297, 0.01);
}

void DrawPlan(document::COrvaneDoc& doc) {
  PlacePlan(doc);
  const double top = 29700 - 3000, left = 4000;
  doc.AddLine(left, top, left + 10000, top, 0, 0);
  doc.AddLine(left + 10000, top, left + 10000, top - 5000, 0, 0);
  doc.AddLine(left + 10000, top - 5000, left, top - 5000, 0, 0);
  doc.AddLine(left, top - 5000, left, top, 0, 0);
}

// Where the rectangle lies on an A3 landscape sheet, in millimetres.
constexpr double kLeft = 40, kTop = 30, kRight = 140, kBottom = 80;

// The print dialog, answered through its widgets: the PDF file (the last of
// its printers) named `pdf`, then its OK button.
void AnswerPrintDialogWithPdf(journeys::Journey& journey, const QString& pdf) {
  journey.AnswerNextDialog([pdf](QWidget* dialog) {
    if (auto* printers = dialog->findChild<QComboBox*>("printers")) {
      printers->setFocus();
      QTest::keyClick(printers, Qt::Key_End);
    }
    auto* file = dialog->findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr) << "the print dialog offers a file";
    file->setFocus();
    QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(file, pdf);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
}

// The ink of page 1 of `pdf` at ten pixels a millimetre, after checking the
// page is the drawing's A3 landscape paper.
QRect InkOfA3LandscapePage(journeys::Journey& journey, const QString& pdf) {
  EXPECT_TRUE(QFileInfo::exists(pdf)) << "no PDF was written";
  const QSizeF points = pdfcheck::PageSizePoints(pdf);
  EXPECT_NEAR(points.width(), 420 * kPointsPerMm, 1) << "the drawing's A3 landscape paper";
  EXPECT_NEAR(points.height(), 297 * kPointsPerMm, 1);
  const QImage page =
      pdfcheck::RasterisePage(pdf, QString::fromStdString((journey.folder() / "page").string()), 254);
  EXPECT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
  return page.isNull() ? QRect() : pdfcheck::DarkBox(page);
}

// Ctrl+P, its dialog answered with the PDF file `name` in the journey's
// folder: the ink of the page written.
QRect PrintWithCtrlP(journeys::Journey& journey, const std::string& name) {
  const QString pdf = QString::fromStdString((journey.folder() / name).string());
  AnswerPrintDialogWithPdf(journey, pdf);
  journey.Key(Qt::Key_P, Qt::ControlModifier);
  journey.Settle();
  EXPECT_TRUE(journey.answers_used()) << "Ctrl+P opened no print dialog";
  return InkOfA3LandscapePage(journey, pdf);
}

TEST(PrintJourney, CtrlPWritesThePlanToAPdfOnItsPaperToScaleAndThePreviewShowsIt) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX", DrawPlan));
  ASSERT_NE(journey.view(), nullptr);
  // The paper as the drawing was made with it (the file may not bring it
  // back yet).
  PlacePlan(journey.view()->document());

  // File > Print preview: the sheet with the rectangle at its place.
  bool previewed = false;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    preview->setZoomMode(QPrintPreviewWidget::FitInView);
    dialog->resize(1200, 900);
    QTest::qWait(100);
    const QImage picture = preview->grab().toImage();
    const pdfcheck::PreviewSheet read = pdfcheck::ReadPreviewSheet(picture, 420);
    ASSERT_FALSE(read.sheet.isEmpty()) << "the preview shows a sheet";
    EXPECT_NEAR(read.height_mm, 297, 3) << "an A3 landscape sheet";
    ASSERT_FALSE(read.ink_mm.isEmpty()) << "the preview shows the plan";
    EXPECT_NEAR(read.ink_mm.left(), kLeft, read.tolerance_mm);
    EXPECT_NEAR(read.ink_mm.right(), kRight, read.tolerance_mm);
    EXPECT_NEAR(read.ink_mm.top(), kTop, read.tolerance_mm);
    EXPECT_NEAR(read.ink_mm.bottom(), kBottom, read.tolerance_mm);
    previewed = true;
    QPushButton* close = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text().startsWith(QString::fromUtf8("閉じる"))) close = button;
    ASSERT_NE(close, nullptr) << "the preview has its close button";
    QTest::mouseClick(close, Qt::LeftButton);
  });
  journey.Menu({QString::fromUtf8("ファイル"), QString::fromUtf8("印刷プレビュー")});
  EXPECT_TRUE(previewed);

  // Ctrl+P: the print dialog, told to print to a PDF file.
  const QRect ink = PrintWithCtrlP(journey, "plan.pdf");
  ASSERT_FALSE(ink.isEmpty()) << "the page is empty";
  // Ten pixels a millimetre; within half a millimetre.
  EXPECT_NEAR(ink.left(), kLeft * 10, 5);
  EXPECT_NEAR(ink.top(), kTop * 10, 5);
  EXPECT_NEAR(ink.right(), kRight * 10, 5);
  EXPECT_NEAR(ink.bottom(), kBottom * 10, 5);
}

// PRANGE with a free rectangle over the paper's top-left quarter, PSETUP
// set to fit (自動設定), then Ctrl+P: the quarter fills the sheet, the plan
// in it twice as large.
TEST(PrintJourney, AFittedPrintRangeOfAQuarterFillsThePage) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", DrawPlan));
  ASSERT_NE(journey.view(), nullptr);
  PlacePlan(journey.view()->document());
  journey.Settle();

  journey.TypeLine(QStringLiteral("HOME"));  // the whole paper in the view
  journey.TypeLine(QStringLiteral("PRANGE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QString::fromUtf8("印刷範囲"));
  journey.ClickDialogButton(QStringLiteral("OK"));  // a free rectangle
  journey.Click({0, 29700});
  journey.Click({21000, 14850});
  EXPECT_TRUE(journey.running_command().isEmpty()) << "PRANGE took no range";
  // Each corner is picked to a pixel of the view; the print doubles the
  // quarter (0.02 mm a drawing unit), at ten pixels a millimetre.
  const double tolerance = 5 + 2 * journey.PixelSize() * 0.02 * 10;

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
  EXPECT_TRUE(journey.answers_used()) << "PSETUP opened no print settings";

  const QRect ink = PrintWithCtrlP(journey, "quarter.pdf");
  ASSERT_FALSE(ink.isEmpty()) << "the page is empty";
  EXPECT_NEAR(ink.left(), 2 * kLeft * 10, tolerance);
  EXPECT_NEAR(ink.top(), 2 * kTop * 10, tolerance);
  EXPECT_NEAR(ink.right(), 2 * kRight * 10, tolerance);
  EXPECT_NEAR(ink.bottom(), 2 * kBottom * 10, tolerance);
}

}  // namespace
