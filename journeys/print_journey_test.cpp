// Printing through the real window: Ctrl+P opens the print dialog, which is
// answered through its widgets with a PDF file; the print preview from the
// File menu shows the page and is closed with its button. The page comes
// from the drawing file the program opens; the PDF page is read back with
// poppler's tools (poppler-utils): the drawing's paper, to scale, turned
// upright for a print turned a quarter, of its own size when no standard
// page matches, with the header and footer the print settings give.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtPrintSupport/QPrintPreviewWidget>

#include <utime.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/main_window.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/raytrace_steps.h"
#include "journeys/when_window_shows.h"
#include "platform/cp932.h"
#include "view/print/print_settings_dialog.h"
#include "view/print/tests/qt/pdf_pages.h"
#include "view/qt/drawing_view.h"

namespace {

namespace pdfcheck = view::print::pdfcheck;

constexpr double kPointsPerMm = 72 / 25.4;

// The drawing file as a user's plan holds it: A3 (the paper table's 4th
// size) landscape at 1:100 with a 100 mm x 50 mm rectangle on paper (10 m x
// 5 m in the drawing), 40 mm in from the paper's left edge and 30 mm down.
void DrawPlan(document::COrvaneDoc& doc) {
  pdfcheck::PlacePaper(&doc.page_settings(), 420, 297, 0.01);
  doc.page_settings().paper_size_index = 4;
  doc.page_settings().paper_orientation = 0;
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
// page is the drawing's paper of `width` x `height` mm.
QRect InkOfPage(journeys::Journey& journey, const QString& pdf, double width = 420, double height = 297) {
  EXPECT_TRUE(QFileInfo::exists(pdf)) << "no PDF was written";
  const QSizeF points = pdfcheck::PageSizePoints(pdf);
  EXPECT_NEAR(points.width(), width * kPointsPerMm, 1) << "the drawing's paper";
  EXPECT_NEAR(points.height(), height * kPointsPerMm, 1) << "the drawing's paper";
  const QImage page =
      pdfcheck::RasterisePage(pdf, QString::fromStdString((journey.folder() / "page").string()), 254);
  EXPECT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
  return page.isNull() ? QRect() : pdfcheck::DarkBox(page);
}

// Ctrl+P, its dialog answered with the PDF file `name` in the journey's
// folder: the ink of the page written, on a paper of `width` x `height` mm.
QRect PrintWithCtrlP(journeys::Journey& journey, const std::string& name, double width = 420,
                     double height = 297) {
  const QString pdf = QString::fromStdString((journey.folder() / name).string());
  AnswerPrintDialogWithPdf(journey, pdf);
  journey.Key(Qt::Key_P, Qt::ControlModifier);
  journey.Settle();
  EXPECT_TRUE(journey.answers_used()) << "Ctrl+P opened no print dialog";
  return InkOfPage(journey, pdf, width, height);
}

// The ink the preview shows, against `want` (millimetres on its sheet).
void ExpectPreviewInk(const pdfcheck::PreviewSheet& read, const QRectF& want) {
  ASSERT_FALSE(read.ink_mm.isEmpty()) << "the preview shows no plan";
  EXPECT_NEAR(read.ink_mm.left(), want.left(), read.tolerance_mm);
  EXPECT_NEAR(read.ink_mm.right(), want.right(), read.tolerance_mm);
  EXPECT_NEAR(read.ink_mm.top(), want.top(), read.tolerance_mm);
  EXPECT_NEAR(read.ink_mm.bottom(), want.bottom(), read.tolerance_mm);
}

// The sheet of the preview `dialog` as it shows it at the moment asked,
// read `sheet_width_mm` wide, the dialog grown and its page fitted in view;
// no sheet when the dialog has no preview.
std::function<pdfcheck::PreviewSheet()> PreviewSheetOf(QWidget* dialog, double sheet_width_mm) {
  auto* preview = dialog->findChild<QPrintPreviewWidget*>();
  EXPECT_NE(preview, nullptr) << "the preview dialog shows no pages";
  if (preview == nullptr) return [] { return pdfcheck::PreviewSheet{}; };
  preview->setZoomMode(QPrintPreviewWidget::FitInView);
  dialog->resize(1200, 900);
  return [preview, sheet_width_mm] {
    return pdfcheck::ReadPreviewSheet(preview->grab().toImage(), sheet_width_mm);
  };
}

// The preview's "閉じる(&C)" clicked.
void ClosePreview(QWidget* dialog) {
  QPushButton* close = nullptr;
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text().startsWith(QString::fromUtf8("閉じる"))) close = button;
  ASSERT_NE(close, nullptr) << "the preview has its close button";
  QTest::mouseClick(close, Qt::LeftButton);
}

TEST(PrintJourney, CtrlPWritesThePlanToAPdfOnItsPaperToScaleAndThePreviewShowsIt) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX", DrawPlan));
  ASSERT_NE(journey.view(), nullptr);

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
    ExpectPreviewInk(read, QRectF(QPointF(kLeft, kTop), QPointF(kRight, kBottom)));
    previewed = true;
    ClosePreview(dialog);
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

// The scale-and-paper dialog (typed DSCALE) turns the plan's A3 sheet
// upright at 1:50, keeping its upper-left corner ("bPaperOrgUL" 1); Ctrl+S,
// ファイル/閉じる, and ファイル/開く on the file again: the reopened drawing
// prints on that paper, the rectangle twice as large as at 1:100 (200 mm x
// 100 mm, 80 mm in and 60 mm down).
TEST(PrintJourney, APaperSetInTheDialogIsTheReopenedDrawingsPrintedPage) {
  journeys::Journey journey;
  journey.SetSetting("PropertyDrawing", "bPaperOrgUL", 1u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", DrawPlan);
  journey.Start(plan);
  ASSERT_NE(journey.view(), nullptr);

  journey.TypeLine(QStringLiteral("DSCALE"));
  QWidget* dialog = journey.ActiveDialog();
  ASSERT_NE(dialog, nullptr) << "DSCALE opened no dialog";
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("縮尺・用紙の設定"));
  const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
  ASSERT_GE(combos.size(), 3);
  EXPECT_EQ(combos[2]->currentText(), QStringLiteral("A3")) << "the dialog shows the file's paper";
  journeys::TypeOver(combos[0], QStringLiteral("50"));
  // A click on the portrait button's round mark.
  bool portrait = false;
  for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
    if (radio->text().startsWith(QStringLiteral("縦"))) {
      QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
      portrait = radio->isChecked();
    }
  EXPECT_TRUE(portrait) << "the dialog offers no portrait paper";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_DOUBLE_EQ(saved.scale, 0.02);
  EXPECT_EQ(saved.paper, 4);
  EXPECT_EQ(saved.orientation, 1);
  EXPECT_DOUBLE_EQ(saved.paper_size[0], 297);
  EXPECT_DOUBLE_EQ(saved.paper_size[1], 420);

  // A saved drawing closes without a question; the open dialog takes the
  // whole path typed into its name box.
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() == nullptr; })) << "the drawing did not close";
  bool asked = false;
  journey.AnswerNextDialog([&](QWidget* open) {
    asked = true;
    journeys::TypeFileNameAndReturn(open, QString::fromStdString(plan.string()));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "ファイル/開く showed no open dialog";
  ASSERT_TRUE(asked);
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() != nullptr; })) << "the drawing did not open again";
  ASSERT_EQ(journey.DrawingPath(), plan);
  journey.Settle();

  const QRect ink = PrintWithCtrlP(journey, "upright.pdf", 297, 420);
  ASSERT_FALSE(ink.isEmpty()) << "the page is empty";
  EXPECT_NEAR(ink.left(), 80 * 10, 5);
  EXPECT_NEAR(ink.top(), 60 * 10, 5);
  EXPECT_NEAR(ink.right(), 280 * 10, 5);
  EXPECT_NEAR(ink.bottom(), 160 * 10, 5);
}

// A figure's layer, colour and width number.
void SetRecordStyle(document::COrvaneDoc& doc, int at, int layer, int color, int width) {
  geometry::PrimitiveRecord* r = doc.RecordAt(at);
  r->set_attr(static_cast<std::uint16_t>((r->attr() & ~geometry::kLayerMask) | layer));
  r->set_color(static_cast<std::uint8_t>(color));
  r->set_width(static_cast<std::uint8_t>(width));
}

// The print settings (PSETUP) answered by `set`, then OK.
void AnswerPrintSettings(journeys::Journey& journey, const std::function<void(QWidget*)>& set) {
  journeys::AnswerNextDialogWithOk(journey, set);
  journey.TypeLine(QStringLiteral("PSETUP"));
  EXPECT_TRUE(journey.answers_used()) << "PSETUP opened no print settings";
}

template <class W>
W* Titled(QWidget* dialog, const char* utf8) {
  for (W* w : dialog->findChildren<W*>())
    if (w->text().startsWith(QString::fromUtf8(utf8))) return w;
  return nullptr;
}

// "90ﾟ回転して印刷" in the print settings (PSETUP) turns the print of an A3
// landscape plan a quarter: a PDF page of the drawing's paper takes the
// paper turned, upright, so that what lies right of its 297th millimetre
// (a rectangle with a circle in it, on layer 4 in colour 6) is on the page:
// the paper's point (x, y) mm from its top-left corner lands at
// (297 - y, x) on the upright sheet.
TEST(PrintJourney, APrintTurnedAQuarterIsOnTheDrawingsPaperTurnedUpright) {
  journeys::Journey journey;
  const auto path = journey.WriteDrawing("TURNED.MPX", [](document::COrvaneDoc& doc) {
    pdfcheck::PlacePaper(&doc.page_settings(), 420, 297, 0.01);
    doc.page_settings().paper_size_index = 4;
    doc.page_settings().paper_orientation = 0;
    // 300.5 to 400.5 mm across, 200.25 to 280.25 mm down, at 1:100.
    const double l = 30050, r = 40050, t = 29700 - 20025, b = 29700 - 28025;
    for (int at : {doc.AddLine(l, t, r, t, 0, 0), doc.AddLine(r, t, r, b, 0, 0),
                   doc.AddLine(r, b, l, b, 0, 0), doc.AddLine(l, b, l, t, 0, 0),
                   doc.AddCircle((l + r) / 2, (t + b) / 2, 2000, 0, 0)})
      SetRecordStyle(doc, at, 4, 6, 1);
  });
  journey.Start(path);
  ASSERT_NE(journey.view(), nullptr);
  AnswerPrintSettings(journey, [](QWidget* dialog) {
    auto* turn = Titled<QCheckBox>(dialog, "90");
    ASSERT_NE(turn, nullptr) << "the print settings offer no turned print";
    QTest::mouseClick(turn, Qt::LeftButton, {}, QPoint(6, turn->height() / 2));
    EXPECT_TRUE(turn->isChecked());
  });
  const QRect ink = PrintWithCtrlP(journey, "turned.pdf", 297, 420);
  ASSERT_FALSE(ink.isEmpty()) << "the page is empty";
  EXPECT_NEAR(ink.left(), 167.5, 5);
  EXPECT_NEAR(ink.right(), 967.5, 5);
  EXPECT_NEAR(ink.top(), 3005, 5);
  EXPECT_NEAR(ink.bottom(), 4005, 5);
}

// The plan's rectangle on layer 1, a line to its right on a locked layer
// and one below it on a hidden layer: Ctrl+P prints the rectangle and the
// locked line, never the hidden one; with "ロックレイヤを印刷" unticked in
// the print settings the locked line stays off the page too, and the
// drawing saved and opened again keeps both the choice and the layers.
TEST(PrintJourney, HiddenLayersNeverPrintAndLockedOnesOnlyWhenTheSettingsSaySo) {
  journeys::Journey journey;
  const auto path = journey.WriteDrawing("LAYERS.MPX", [](document::COrvaneDoc& doc) {
    DrawPlan(doc);
    const double top = 29700 - 3000, left = 4000;
    // 160.5 to 240.25 mm across at the rectangle's top; 30 to 120 mm
    // across 180 mm down.
    SetRecordStyle(doc, doc.AddLine(left + 12050, top, left + 20025, top, 0, 0), 3, 4, 2);
    SetRecordStyle(doc, doc.AddLine(left - 1000, top - 15000, left + 8000, top - 15000, 0, 0), 4, 5, 2);
    namespace le = document::layer_entry;
    doc.layer_table()[3].bytes[le::kFlags] |= le::kLocked;
    doc.layer_table()[4].bytes[le::kFlags] |= le::kHidden;
  });
  journey.Start(path);
  ASSERT_NE(journey.view(), nullptr);

  const QRect both = PrintWithCtrlP(journey, "locked.pdf");
  ASSERT_FALSE(both.isEmpty()) << "the page is empty";
  EXPECT_NEAR(both.left(), kLeft * 10, 5) << "the hidden line was printed";
  EXPECT_NEAR(both.right(), 2402.5, 5) << "the locked line was not printed";
  EXPECT_NEAR(both.bottom(), kBottom * 10, 5) << "the hidden line was printed";

  AnswerPrintSettings(journey, [](QWidget* dialog) {
    auto* locked = Titled<QCheckBox>(dialog, "ロックレイヤを印刷");
    ASSERT_NE(locked, nullptr) << "the print settings offer no choice for locked layers";
    EXPECT_TRUE(locked->isChecked());
    QTest::mouseClick(locked, Qt::LeftButton, {}, QPoint(6, locked->height() / 2));
    EXPECT_FALSE(locked->isChecked());
  });
  const QRect rectangle = PrintWithCtrlP(journey, "unlocked.pdf");
  ASSERT_FALSE(rectangle.isEmpty()) << "the page is empty";
  EXPECT_NEAR(rectangle.left(), kLeft * 10, 5);
  EXPECT_NEAR(rectangle.right(), kRight * 10, 5) << "the locked line was printed";
  EXPECT_NEAR(rectangle.bottom(), kBottom * 10, 5);

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_EQ(saved.locked_layers, std::vector<int>{3});
  EXPECT_EQ(saved.hidden_layers, std::vector<int>{4});
  // The header's 32-bit flag at byte 732: locked layers are not printed.
  std::ifstream file(journey.DrawingPath(), std::ios::binary);
  std::array<unsigned char, 736> header{};
  ASSERT_TRUE(file.read(reinterpret_cast<char*>(header.data()), header.size()));
  EXPECT_EQ(header[732] | header[733] << 8 | header[734] << 16 | header[735] << 24, 1);
}

// The dark pixels of page 1 of `pdf` as poppler rasterises it at 100 dots
// an inch and Pillow reads it; the picture's width and height too.
struct PageInk {
  int width = 0, height = 0;
  std::vector<bool> dark;
  QRect box;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && dark[static_cast<std::size_t>(y) * width + x];
  }
};

PageInk ReadPageInk(journeys::Journey& journey, const QString& pdf, const char* name) {
  PageInk ink;
  EXPECT_TRUE(QFileInfo::exists(pdf)) << "no PDF was written";
  const std::filesystem::path base = journey.folder() / name;
  pdfcheck::RunTool("pdftoppm", {"-r", "100", "-aa", "no", "-aaVector", "no", "-png", "-f", "1", "-l", "1",
                                 "-singlefile", pdf, QString::fromStdString(base.string())});
  const journeys::PillowPicture page = journeys::ReadWithPillow(base.string() + ".png");
  EXPECT_EQ(page.format, "PNG") << "poppler's page read by Pillow: " << page.error;
  ink.width = page.width, ink.height = page.height;
  ink.dark.assign(static_cast<std::size_t>(page.width) * page.height, false);
  int l = page.width, t = page.height, r = -1, b = -1;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const std::array<int, 3> c = page.At(x, y);
      if (c[0] + c[1] + c[2] >= 3 * 128) continue;
      ink.dark[static_cast<std::size_t>(y) * page.width + x] = true;
      l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    }
  if (r >= 0) ink.box = QRect(QPoint(l, t), QPoint(r, b));
  return ink;
}

// The dark pixels of `a` with no dark pixel of `b` within `reach` pixels,
// `a`'s point (x, y) looked for at `place`(x, y) in `b`.
int InkAmiss(const PageInk& a, const PageInk& b, const std::function<QPoint(int, int)>& place, int reach) {
  int amiss = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (!a.At(x, y)) continue;
      const QPoint at = place(x, y);
      bool near = false;
      for (int dy = -reach; dy <= reach && !near; ++dy)
        for (int dx = -reach; dx <= reach && !near; ++dx) near = b.At(at.x() + dx, at.y() + dy);
      amiss += !near;
    }
  return amiss;
}

using Point3 = std::array<double, 3>;

// A box of six faces turned outwards, from `lo` to `hi`, on `layer` in
// `color`.
void AddFacedBox(document::COrvaneDoc& doc, const Point3& lo, const Point3& hi, int layer, int color) {
  const double x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
  // Each face counter-clockwise seen from outside.
  const std::array<std::array<Point3, 4>, 6> faces = {{
      {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},  // south
      {{{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}},  // north
      {{{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}}},  // west
      {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}},  // east
      {{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},  // bottom
      {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}},  // top
  }};
  for (const auto& face : faces) {
    double xs[5], ys[5], zs[5];
    for (int i = 0; i < 5; ++i) xs[i] = face[i % 4][0], ys[i] = face[i % 4][1], zs[i] = face[i % 4][2];
    const int at = doc.Add3DPolyline(5, xs, ys, zs, geometry::fields::polyline::kClosed);
    ASSERT_GE(at, 0);
    SetRecordStyle(doc, at, layer, color, 1);
  }
}

// A wire box of fractional sizes (12.35 m x 7.65 m x 4.45 m, its lowest
// corner at (3.15 m, 2.25 m, 0.5 m)) on layer 3 in colour 5, in an A3
// landscape drawing at 1:100.
constexpr Point3 kWireBoxLo{3150, 2250, 500}, kWireBoxHi{3150 + 12350, 2250 + 7650, 500 + 4450};

void PlaceWireBoxPaper(document::COrvaneDoc& doc) {
  pdfcheck::PlacePaper(&doc.page_settings(), 420, 297, 0.01);
  doc.page_settings().paper_size_index = 4;
  doc.page_settings().paper_orientation = 0;
}

void DrawWireBox(document::COrvaneDoc& doc) {
  PlaceWireBoxPaper(doc);
  const double x0 = kWireBoxLo[0], y0 = kWireBoxLo[1], z0 = kWireBoxLo[2];
  const double x1 = kWireBoxHi[0], y1 = kWireBoxHi[1], z1 = kWireBoxHi[2];
  const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    for (int at : {doc.Add3DLine(xs[i], ys[i], z0, xs[j], ys[j], z0),
                   doc.Add3DLine(xs[i], ys[i], z1, xs[j], ys[j], z1),
                   doc.Add3DLine(xs[i], ys[i], z0, xs[i], ys[i], z1)})
      SetRecordStyle(doc, at, 3, 5, 1);
  }
}

// The same box of faces, on layer 3 in colour 5.
void DrawFacedBox(document::COrvaneDoc& doc) {
  PlaceWireBoxPaper(doc);
  AddFacedBox(doc, kWireBoxLo, kWireBoxHi, 3, 5);
}

// A 3D view printed with "90ﾟ回転して印刷" ticked turns its picture a
// quarter onto the A3 paper turned upright: the page is the view's unturned
// print turned clockwise (its left edge on top), within two pixels at 100
// dots an inch, for the wire view from the south-west, the Z-buffer display
// of the box of faces (whose edges, a cell wide, a page read at 100 dots an
// inch would lose) and the perspective from the same eye; the print
// preview shows the turned picture where it prints, and with the box
// unticked again the print is what it was.
TEST(PrintJourney, ATurnedPrintOfA3DViewIsItsPictureTurnedOnThePaperUpright) {
  struct Row {
    const char* what;
    std::vector<const char*> typed;
    void (*draw)(document::COrvaneDoc&);
  };
  const Row rows[] = {
      {"the wire view from the south-west", {"SW"}, DrawWireBox},
      {"the Z-buffer display of the box of faces", {"SW", "ZBUF"}, DrawFacedBox},
      {"the perspective from its eye", {"SW", "PERS"}, DrawWireBox},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    journeys::Journey journey(std::chrono::seconds(150));
    journeys::StartWith3D(journey, "BOX3D.MPX", row.draw);
    ASSERT_NE(journey.view(), nullptr);
    for (const char* typed : row.typed) journey.TypeLine(QString::fromLatin1(typed));
    journey.Settle();
    const auto print = [&](const char* name, double width, double height) {
      const QString pdf = QString::fromStdString((journey.folder() / (std::string(name) + ".pdf")).string());
      AnswerPrintDialogWithPdf(journey, pdf);
      journey.Key(Qt::Key_P, Qt::ControlModifier);
      journey.Settle();
      EXPECT_TRUE(journey.answers_used()) << "Ctrl+P opened no print dialog";
      const QSizeF points = pdfcheck::PageSizePoints(pdf);
      EXPECT_NEAR(points.width(), width * kPointsPerMm, 1) << name << ": the drawing's paper";
      EXPECT_NEAR(points.height(), height * kPointsPerMm, 1) << name << ": the drawing's paper";
      return ReadPageInk(journey, pdf, name);
    };
    const auto tick_turn = [&](bool on) {
      AnswerPrintSettings(journey, [on](QWidget* dialog) {
        auto* turn = Titled<QCheckBox>(dialog, "90");
        ASSERT_NE(turn, nullptr) << "the print settings offer no turned print";
        QTest::mouseClick(turn, Qt::LeftButton, {}, QPoint(6, turn->height() / 2));
        EXPECT_EQ(turn->isChecked(), on);
      });
    };

    const PageInk flat = print("flat", 420, 297);
    ASSERT_FALSE(flat.box.isEmpty()) << "the unturned print is empty";
    tick_turn(true);
    const PageInk turned = print("turned", 297, 420);
    ASSERT_FALSE(turned.box.isEmpty()) << "the turned print is empty";
    // The flat page's pixel (x, y) is the turned page's (height - 1 - y, x).
    const auto onto_turned = [&](int x, int y) { return QPoint(flat.height - 1 - y, x); };
    const auto onto_flat = [&](int x, int y) { return QPoint(y, flat.height - 1 - x); };
    EXPECT_NEAR(turned.box.left(), flat.height - 1 - flat.box.bottom(), 2);
    EXPECT_NEAR(turned.box.right(), flat.height - 1 - flat.box.top(), 2);
    EXPECT_NEAR(turned.box.top(), flat.box.left(), 2);
    EXPECT_NEAR(turned.box.bottom(), flat.box.right(), 2);
    EXPECT_EQ(InkAmiss(flat, turned, onto_turned, 2), 0) << "the unturned picture's ink missing from the turned page";
    EXPECT_EQ(InkAmiss(turned, flat, onto_flat, 2), 0) << "ink on the turned page the unturned picture has not";

    // The preview of the turned print: the turned sheet with the picture
    // where it printed, in millimetres from the sheet's corner.
    bool previewed = false;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      const auto read = PreviewSheetOf(dialog, 297);
      ASSERT_TRUE(journey.WaitUntil([&] { return !read().ink_mm.isEmpty(); })) << "the preview shows no picture";
      const pdfcheck::PreviewSheet sheet = read();
      EXPECT_NEAR(sheet.height_mm, 420, 3) << "the sheet stands upright";
      constexpr double kMmPerPixel = 25.4 / 100;
      const double slack = sheet.tolerance_mm + kMmPerPixel;
      EXPECT_NEAR(sheet.ink_mm.left(), turned.box.left() * kMmPerPixel, slack);
      EXPECT_NEAR(sheet.ink_mm.right(), turned.box.right() * kMmPerPixel, slack);
      EXPECT_NEAR(sheet.ink_mm.top(), turned.box.top() * kMmPerPixel, slack);
      EXPECT_NEAR(sheet.ink_mm.bottom(), turned.box.bottom() * kMmPerPixel, slack);
      previewed = true;
      ClosePreview(dialog);
    });
    journey.Menu({QString::fromUtf8("ファイル"), QString::fromUtf8("印刷プレビュー")});
    EXPECT_TRUE(previewed);

    // Unticked again: the unturned print as before, pixel for pixel.
    tick_turn(false);
    const PageInk again = print("again", 420, 297);
    EXPECT_EQ(again.box, flat.box);
    EXPECT_EQ(InkAmiss(again, flat, [](int x, int y) { return QPoint(x, y); }, 0), 0);
    EXPECT_EQ(InkAmiss(flat, again, [](int x, int y) { return QPoint(x, y); }, 0), 0);
  }
}

// The print preview's "設定(&S)..." button opens the print settings; turning
// the print a quarter there shows the sheet again at once on the paper
// turned upright, as Ctrl+P then prints it: the A3 plan's rectangle (40 to
// 140 mm across, 30 to 80 mm down on the landscape paper) stands 217 to 267
// mm across and 40 to 140 mm down on the upright sheet, in the preview and
// in the PDF.
TEST(PrintJourney, TurningThePrintFromThePreviewShowsTheSheetUprightAsItPrints) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX", DrawPlan));
  ASSERT_NE(journey.view(), nullptr);
  const QRectF upright(QPointF(297 - kBottom, kLeft), QPointF(297 - kTop, kRight));
  bool shown = false;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    // The sheet read as 297 mm wide: 420 mm high once it stands upright.
    const auto read = PreviewSheetOf(dialog, 297);
    ASSERT_TRUE(journey.WaitUntil([&] { return !read().ink_mm.isEmpty(); })) << "the preview shows no plan";
    EXPECT_NEAR(read().height_mm, 210, 3) << "first the landscape sheet";
    journeys::WhenWindowShows settings(
        [](const QWidget* w) { return w->windowTitle() == QString::fromUtf8("印刷の設定"); },
        [&journey](QWidget*) {
          journeys::ClickControl(journey, view::print::PrintSettingsDialog::kRotate);
          journey.ClickDialogButton(QStringLiteral("OK"));
        });
    QPushButton* settings_button = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text().startsWith(QString::fromUtf8("設定"))) settings_button = b;
    ASSERT_NE(settings_button, nullptr) << "the preview has its settings button";
    QTest::mouseClick(settings_button, Qt::LeftButton);
    EXPECT_TRUE(settings.ran()) << "the settings button opened no print settings";
    EXPECT_TRUE(journey.WaitUntil([&] { return std::abs(read().height_mm - 420) < 3; }, 3000))
        << "the preview's sheet stays " << read().height_mm << " mm high";
    ExpectPreviewInk(read(), upright);
    shown = true;
    ClosePreview(dialog);
  });
  journey.Menu({QString::fromUtf8("ファイル"), QString::fromUtf8("印刷プレビュー")});
  ASSERT_TRUE(shown);

  const QRect ink = PrintWithCtrlP(journey, "turned.pdf", 297, 420);
  ASSERT_FALSE(ink.isEmpty()) << "the page is empty";
  EXPECT_NEAR(ink.left(), upright.left() * 10, 5);
  EXPECT_NEAR(ink.right(), upright.right() * 10, 5);
  EXPECT_NEAR(ink.top(), upright.top() * 10, 5);
  EXPECT_NEAR(ink.bottom(), upright.bottom() * 10, 5);
}

// Ctrl+P and the print dialog's OK, nothing else touched, on drawings whose
// paper no standard page matches: a free paper and B0 as the paper table
// gives it (1456 x 1028 mm; the standard's is 1030 mm). The PDF page is the
// drawing's paper, not the dialog's own first page, and a rectangle 10.5 mm
// in from the paper's edges (on layer 3, colour 4) with a circle in it
// prints 10.5 mm in from the page's edges.
TEST(PrintJourney, APaperOfItsOwnSizeIsThePdfPageAfterThePrintDialog) {
  struct Row {
    const char* what;
    double width, height, scale;
    int paper_index;
  };
  const Row rows[] = {
      {"a free paper at 1:50", 500, 300.5, 0.02, 0},
      {"B0 of the paper table at 1:100", 1456, 1028, 0.01, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    journeys::Journey journey;
    journey.Start(journey.WriteDrawing("OWN.MPX", [row](document::COrvaneDoc& doc) {
      pdfcheck::PlacePaper(&doc.page_settings(), row.width, row.height, row.scale);
      doc.page_settings().paper_size_index = row.paper_index;
      doc.page_settings().paper_orientation = 0;
      const double in = 10.5 / row.scale;
      const double r = row.width / row.scale - in, t = row.height / row.scale - in;
      for (int at : {doc.AddLine(in, in, r, in, 0, 0), doc.AddLine(r, in, r, t, 0, 0),
                     doc.AddLine(r, t, in, t, 0, 0), doc.AddLine(in, t, in, in, 0, 0),
                     doc.AddCircle((in + r) / 2, (in + t) / 2, (t - in) / 4, 0, 0)})
        SetRecordStyle(doc, at, 3, 4, 1);
    }));
    ASSERT_NE(journey.view(), nullptr);
    const QString pdf = QString::fromStdString((journey.folder() / "own.pdf").string());
    AnswerPrintDialogWithPdf(journey, pdf);
    journey.Key(Qt::Key_P, Qt::ControlModifier);
    journey.Settle();
    ASSERT_TRUE(journey.answers_used()) << "Ctrl+P opened no print dialog";
    ASSERT_TRUE(QFileInfo::exists(pdf)) << "no PDF was written";
    const QSizeF points = pdfcheck::PageSizePoints(pdf);
    EXPECT_NEAR(points.width(), row.width * kPointsPerMm, 1) << "the drawing's paper";
    EXPECT_NEAR(points.height(), row.height * kPointsPerMm, 1) << "the drawing's paper";
    // At 50 dots an inch (a B0 sheet at 254 is too large an image); within
    // a millimetre.
    const QImage page =
        pdfcheck::RasterisePage(pdf, QString::fromStdString((journey.folder() / "own").string()), 50);
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
    const QRect ink = pdfcheck::DarkBox(page);
    ASSERT_FALSE(ink.isEmpty()) << "the page is empty";
    constexpr double kMmPerPixel = 25.4 / 50;
    EXPECT_NEAR(ink.left() * kMmPerPixel, 10.5, 1);
    EXPECT_NEAR(ink.top() * kMmPerPixel, 10.5, 1);
    EXPECT_NEAR(ink.right() * kMmPerPixel, row.width - 10.5, 1);
    EXPECT_NEAR(ink.bottom() * kMmPerPixel, row.height - 10.5, 1);
  }
}

// The page header and footer set through the print settings (PSETUP, then
// "ヘッダ・フッタの設定(&H)...", whose OK ticks "ヘッダ・フッタを印刷"): the
// header "%a %b", the file's save date and time, prints as the footer typed
// as that date and time does ("2024/02/29 12:34:56", the time the drawing's
// file was last written), in the same font at the same place of its edge.
TEST(PrintJourney, TheHeadersFileDateAndTimeAreTheDrawingsLastSave) {
  journeys::Journey journey;
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", DrawPlan);
  std::tm saved{};
  saved.tm_year = 2024 - 1900, saved.tm_mon = 1, saved.tm_mday = 29;
  saved.tm_hour = 12, saved.tm_min = 34, saved.tm_sec = 56, saved.tm_isdst = -1;
  const ::utimbuf times{std::mktime(&saved), std::mktime(&saved)};
  ASSERT_EQ(::utime(plan.c_str(), &times), 0);
  journey.Start(plan);
  ASSERT_NE(journey.view(), nullptr);
  using HeaderFooter = view::print::HeaderFooterDialog;
  AnswerPrintSettings(journey, [&journey](QWidget*) {
    journeys::WhenWindowShows set(
        [](const QWidget* w) { return w->windowTitle() == QString::fromUtf8("ヘッダ・フッタの設定"); },
        [&journey](QWidget*) {
          journeys::TypeOverControl(journey, HeaderFooter::kHeader, "%a %b");
          journeys::TypeOverControl(journey, HeaderFooter::kFooter, "2024/02/29 12:34:56");
          journey.ClickDialogButton(QStringLiteral("OK"));
        });
    journeys::ClickControl(journey, view::print::PrintSettingsDialog::kHeaderFooter);
    EXPECT_TRUE(set.ran()) << "no header and footer dialog";
    EXPECT_TRUE(journeys::BoxTicked(journey, view::print::PrintSettingsDialog::kHeaderFooterOn));
  });
  const QString pdf = QString::fromStdString((journey.folder() / "dated.pdf").string());
  AnswerPrintDialogWithPdf(journey, pdf);
  journey.Key(Qt::Key_P, Qt::ControlModifier);
  journey.Settle();
  ASSERT_TRUE(journey.answers_used()) << "Ctrl+P opened no print dialog";
  const QImage page =
      pdfcheck::RasterisePage(pdf, QString::fromStdString((journey.folder() / "dated").string()), 254);
  ASSERT_FALSE(page.isNull()) << "no page printed";
  // The header along the top 25 mm, the footer along the bottom 25 mm,
  // both left; the plan's rectangle starts 30 mm down.
  const QRect header = pdfcheck::DarkBox(page, QRect(0, 0, page.width(), 250));
  const QRect footer = pdfcheck::DarkBox(page, QRect(0, page.height() - 250, page.width(), 250));
  ASSERT_FALSE(footer.isEmpty()) << "the footer did not print";
  ASSERT_FALSE(header.isEmpty()) << "the header's file date and time printed nothing";
  EXPECT_NEAR(header.left(), footer.left(), 2);
  EXPECT_NEAR(header.width(), footer.width(), 2) << "the header is not the footer's date and time";
  EXPECT_NEAR(header.height(), footer.height(), 2);
  // Pixel by pixel, the same text.
  int differing = 0;
  for (int y = 0; y < std::min(header.height(), footer.height()); ++y)
    for (int x = 0; x < std::min(header.width(), footer.width()); ++x)
      differing += (qGray(page.pixel(header.left() + x, header.top() + y)) < 128) !=
                   (qGray(page.pixel(footer.left() + x, footer.top() + y)) < 128);
  EXPECT_LT(differing, header.width() * header.height() / 20) << "the header's date or time differs";
}

// ---- A 3D view shown with hidden surfaces removed, on paper.

// Ctrl+P, its dialog answered with the PDF file `name`.pdf in the
// journey's folder: that file.
QString PrintToPdfWithCtrlP(journeys::Journey& journey, const std::string& name) {
  const QString pdf = QString::fromStdString((journey.folder() / (name + ".pdf")).string());
  AnswerPrintDialogWithPdf(journey, pdf);
  journey.Key(Qt::Key_P, Qt::ControlModifier);
  journey.Settle();
  EXPECT_TRUE(journey.answers_used()) << name << ": Ctrl+P opened no print dialog";
  return pdf;
}

// The print settings (PSETUP) set to print in colour ("カラー(&C)").
void PrintInColour(journeys::Journey& journey) {
  AnswerPrintSettings(journey, [](QWidget* dialog) {
    auto* colour = Titled<QRadioButton>(dialog, "カラー");
    ASSERT_NE(colour, nullptr) << "the print settings offer no colour print";
    QTest::mouseClick(colour, Qt::LeftButton, {}, QPoint(6, colour->height() / 2));
    EXPECT_TRUE(colour->isChecked());
  });
}

// Seen from the south (looking north, x to the right, z up) the red box
// (layer 3, colour 6) stands in front of the lower left part of the blue
// one (layer 5, colour 4): the blue box's left edge from z 1200.5 to
// 3350.75 and its bottom edge from x 4150.5 to 6250.25 lie behind the red
// box's face. On a free paper of 150 x 100 mm at 1:100.
constexpr Point3 kFrontLo{2000.5, -1500.25, 300.5}, kFrontHi{6250.25, -500.75, 3350.75};
constexpr Point3 kBackLo{4150.5, 2000.25, 1200.5}, kBackHi{9350.25, 4500.75, 4800.25};
constexpr int kRedColor = 6, kBlueColor = 4;

void DrawTwoBoxes(document::COrvaneDoc& doc) {
  pdfcheck::PlacePaper(&doc.page_settings(), 150, 100, 0.01);
  doc.page_settings().paper_size_index = 0;
  doc.page_settings().paper_orientation = 0;
  for (const auto& [color, rgb] : {std::pair{kRedColor, 0x020000FFu}, std::pair{kBlueColor, 0x02FF0000u}}) {
    doc.color_table()[color].Set<std::uint32_t>(document::color_entry::kColor, rgb);
    doc.color_table()[color].Set<std::uint32_t>(document::color_entry::kColorCopy, rgb);
  }
  AddFacedBox(doc, kFrontLo, kFrontHi, 3, kRedColor);
  AddFacedBox(doc, kBackLo, kBackHi, 5, kBlueColor);
}

// A page read at 100 dots an inch by poppler and Pillow, and where its
// ink (anything not near white) lies.
struct PagePicture {
  journeys::PillowPicture picture;
  QRect ink;
  std::array<int, 3> At(QPoint p) const {
    if (p.x() < 0 || p.y() < 0 || p.x() >= picture.width || p.y() >= picture.height) return {255, 255, 255};
    return picture.At(p.x(), p.y());
  }
};

bool NearWhite(const std::array<int, 3>& c) { return c[0] + c[1] + c[2] >= 3 * 230; }

PagePicture ReadPagePicture(journeys::Journey& journey, const QString& pdf, const char* name) {
  PagePicture page;
  EXPECT_TRUE(QFileInfo::exists(pdf)) << name << ": no PDF was written";
  const std::filesystem::path base = journey.folder() / name;
  pdfcheck::RunTool("pdftoppm", {"-r", "100", "-aa", "no", "-aaVector", "no", "-png", "-f", "1", "-l", "1",
                                 "-singlefile", pdf, QString::fromStdString(base.string())});
  page.picture = journeys::ReadWithPillow(base.string() + ".png");
  EXPECT_EQ(page.picture.format, "PNG") << name << ": poppler's page read by Pillow: " << page.picture.error;
  int l = page.picture.width, t = page.picture.height, r = -1, b = -1;
  for (int y = 0; y < page.picture.height; ++y)
    for (int x = 0; x < page.picture.width; ++x) {
      if (NearWhite(page.picture.At(x, y))) continue;
      l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    }
  if (r >= 0) page.ink = QRect(QPoint(l, t), QPoint(r, b));
  return page;
}

// Where a point of the south face plane (x, z) lands on the unturned page,
// from the wire print's ink, which spans both boxes.
QPoint OnSouthPage(const QRect& ink, double x, double z) {
  const double fx = (x - kFrontLo[0]) / (kBackHi[0] - kFrontLo[0]);
  const double fz = (kBackHi[2] - z) / (kBackHi[2] - kFrontLo[2]);
  return QPoint(static_cast<int>(std::lround(ink.left() + fx * (ink.right() - ink.left()))),
                static_cast<int>(std::lround(ink.top() + fz * (ink.bottom() - ink.top()))));
}

// A face seen square on from the south, shaded by the default light: its
// red or blue at ((0.384234192 + 1) / 2 + 0.2) / 1.2 of 255, 189.
bool ShadedRed(const std::array<int, 3>& c) { return std::abs(c[0] - 189) <= 8 && c[1] <= 12 && c[2] <= 12; }
bool ShadedBlue(const std::array<int, 3>& c) { return std::abs(c[2] - 189) <= 8 && c[0] <= 12 && c[1] <= 12; }

// The pixels within `reach` of `at` of which `wanted` does not hold.
int Amiss(const std::function<std::array<int, 3>(QPoint)>& pixel, QPoint at, int reach,
          const std::function<bool(const std::array<int, 3>&)>& wanted) {
  int amiss = 0;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) amiss += !wanted(pixel(at + QPoint(dx, dy)));
  return amiss;
}

struct SouthPoint {
  const char* what;
  double x, z;
};
// The blue box's edges behind the red box's face.
const SouthPoint kHiddenEdges[] = {
    {"the blue box's left edge behind the red face", kBackLo[0], 2300.25},
    {"the blue box's bottom edge behind the red face", 5200.5, kBackLo[2]},
};
const SouthPoint kRedFace{"the red box's face", 3000.5, 1800.5};
const SouthPoint kBlueFace{"the blue box's face above the red box", 8000.5, 4000.5};
const SouthPoint kPaperAbove{"the paper above the red box, left of the blue one", 3000.5, 4300.5};

// What a page of the hidden-surface print shows at the points of the
// south face plane, `place` taking them from the unturned page to it.
void ExpectHiddenSurfacesOnPage(const std::string& what, const std::function<std::array<int, 3>(QPoint)>& pixel,
                                const QRect& wire_ink, const std::function<QPoint(QPoint)>& place, int reach) {
  SCOPED_TRACE(what);
  const auto at = [&](const SouthPoint& p) { return place(OnSouthPage(wire_ink, p.x, p.z)); };
  for (const SouthPoint& edge : kHiddenEdges)
    EXPECT_EQ(Amiss(pixel, at(edge), reach, ShadedRed), 0) << edge.what << " shows through";
  EXPECT_EQ(Amiss(pixel, at(kRedFace), reach, ShadedRed), 0) << kRedFace.what << " is not its shaded red";
  EXPECT_EQ(Amiss(pixel, at(kBlueFace), reach, ShadedBlue), 0) << kBlueFace.what << " is not its shaded blue";
  EXPECT_EQ(Amiss(pixel, at(kPaperAbove), reach, NearWhite), 0) << kPaperAbove.what << " is not white";
}

// The front elevation of two boxes with the Z buffer (ZBUF) and with the
// list-priority display (HIDEF, the settings' method) prints what the view
// shows: Ctrl+P with the print settings in colour gives a page whose ink
// spans what the wire print's does, where the blue box's edges behind the
// red box's face printed as wires the red face's shaded colour, the faces
// in their colours shaded by the light and the paper white above the red
// box; the print preview shows the same, and so does the print turned a
// quarter (on the paper turned upright); the view shows what it showed
// before it printed.
TEST(PrintJourney, AHiddenSurfaceViewPrintsItsFacesNotItsHiddenEdges) {
  struct Row {
    const char* typed;
  };
  const Row rows[] = {{"ZBUF"}, {"HIDEF"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    journeys::Journey journey(std::chrono::seconds(240));
    // HIDEF starts the list-priority display.
    journey.SetSetting("HiddenSurface", "nHideSurface", 1u);
    journeys::StartWith3D(journey, "BOXES.MPX", DrawTwoBoxes);
    ASSERT_NE(journey.view(), nullptr);
    journey.TypeLine(QStringLiteral("SOUTH"));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << "SOUTH runs on";
    PrintInColour(journey);
    const auto print = [&](const char* name, double width, double height) {
      const QString pdf = PrintToPdfWithCtrlP(journey, name);
      const QSizeF points = pdfcheck::PageSizePoints(pdf);
      EXPECT_NEAR(points.width(), width * kPointsPerMm, 1) << name << ": the drawing's paper";
      EXPECT_NEAR(points.height(), height * kPointsPerMm, 1) << name << ": the drawing's paper";
      return ReadPagePicture(journey, pdf, name);
    };

    const PagePicture wire = print("wire", 150, 100);
    ASSERT_FALSE(wire.ink.isEmpty()) << "the wire print is empty";
    for (const SouthPoint& edge : kHiddenEdges)
      EXPECT_GT(Amiss([&](QPoint p) { return wire.At(p); }, OnSouthPage(wire.ink, edge.x, edge.z), 2, NearWhite), 0)
          << "the wire print shows no " << edge.what;

    journey.TypeLine(QString::fromLatin1(row.typed));
    journey.Settle();
    const QImage shown = journey.ViewPicture();
    const PagePicture page = print("hidden", 150, 100);
    ASSERT_FALSE(page.ink.isEmpty()) << "the hidden-surface print is empty";
    EXPECT_NEAR(page.ink.left(), wire.ink.left(), 2);
    EXPECT_NEAR(page.ink.right(), wire.ink.right(), 2);
    EXPECT_NEAR(page.ink.top(), wire.ink.top(), 2);
    EXPECT_NEAR(page.ink.bottom(), wire.ink.bottom(), 2);
    ExpectHiddenSurfacesOnPage("the print", [&](QPoint p) { return page.At(p); }, wire.ink,
                               [](QPoint p) { return p; }, 2);
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.ViewPicture() == shown; }))
        << "the view does not show what it showed before it printed";

    // The preview: the sheet 150 mm wide, the page's pixels (a hundred an
    // inch) at the preview's own scale. (Its pages may bring up the tree's
    // progress window before it shows.)
    bool previewed = false;
    journeys::WhenWindowShows look([](const QWidget* w) {
      return w->windowTitle() == QString::fromUtf8("印刷プレビュー");
    }, [&](QWidget* dialog) {
      auto* preview = dialog->findChild<QPrintPreviewWidget*>();
      ASSERT_NE(preview, nullptr) << "the preview dialog shows no pages";
      preview->setZoomMode(QPrintPreviewWidget::FitInView);
      dialog->resize(1200, 900);
      QImage picture;
      pdfcheck::PreviewSheet sheet;
      ASSERT_TRUE(journey.WaitUntil([&] {
        picture = preview->grab().toImage();
        sheet = pdfcheck::ReadPreviewSheet(picture, 150);
        return !sheet.ink_mm.isEmpty();
      })) << "the preview shows no picture";
      const double k = 25.4 / 100 * sheet.px_per_mm;
      const auto onto_preview = [&](QPoint p) {
        return QPoint(static_cast<int>(std::lround(sheet.sheet.left() + (p.x() + 0.5) * k)),
                      static_cast<int>(std::lround(sheet.sheet.top() + (p.y() + 0.5) * k)));
      };
      const auto pixel = [&](QPoint p) {
        const QRgb c = picture.rect().contains(p) ? picture.pixel(p) : qRgb(255, 255, 255);
        return std::array<int, 3>{qRed(c), qGreen(c), qBlue(c)};
      };
      ExpectHiddenSurfacesOnPage("the preview", pixel, wire.ink, onto_preview, 1);
      previewed = true;
      ClosePreview(dialog);
    });
    journey.Menu({QString::fromUtf8("ファイル"), QString::fromUtf8("印刷プレビュー")});
    EXPECT_TRUE(previewed);

    // Turned a quarter: the unturned page's pixel (x, y) is the turned
    // page's (height - 1 - y, x).
    AnswerPrintSettings(journey, [](QWidget* dialog) {
      auto* turn = Titled<QCheckBox>(dialog, "90");
      ASSERT_NE(turn, nullptr) << "the print settings offer no turned print";
      QTest::mouseClick(turn, Qt::LeftButton, {}, QPoint(6, turn->height() / 2));
      EXPECT_TRUE(turn->isChecked());
    });
    const PagePicture turned = print("turned", 100, 150);
    ASSERT_FALSE(turned.ink.isEmpty()) << "the turned print is empty";
    const int flat_height = page.picture.height;
    ExpectHiddenSurfacesOnPage("the turned print", [&](QPoint p) { return turned.At(p); }, wire.ink,
                               [flat_height](QPoint p) { return QPoint(flat_height - 1 - p.y(), p.x()); }, 2);
  }
}

// The rows of `pdfimages -list` of page 1 that are pictures (not masks):
// width, height and horizontal resolution.
struct PdfPicture {
  int width = 0, height = 0, x_ppi = 0;
  bool interpolated = false;
};
std::vector<PdfPicture> PicturesOfPdf(const QString& pdf) {
  std::vector<PdfPicture> pictures;
  const QStringList lines = pdfcheck::RunTool("pdfimages", {"-list", "-f", "1", "-l", "1", pdf}).split('\n');
  for (const QString& line : lines) {
    const QStringList f = line.simplified().split(' ');
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    if (f.size() < 14 || f[2] != "image") continue;
    pictures.push_back({f[3].toInt(), f[4].toInt(), f[12].toInt(), f[9] == "yes"});
  }
  return pictures;
}

// The Z buffer prints in cells of "nZbufPrintPixel" printer pixels (the
// settings file's "HiddenSurface" key, 4 when it has none): the PDF page
// of the 1200-dot printer carries one picture of the cells at 1200 / 4 =
// 300 dots an inch, or at 600 with the key at 2, its cells unsmoothed, and
// holds the hidden-surface picture as at 4.
TEST(PrintJourney, TheZBufferPrintsInCellsOfTheSettingsPrinterPixels) {
  struct Row {
    const char* what;
    int cell;  // 0: the key is not in the file
    int ppi;
  };
  const Row rows[] = {{"no key", 0, 300}, {"nZbufPrintPixel 2", 2, 600}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    journeys::Journey journey(std::chrono::seconds(240));
    if (row.cell > 0) journey.SetSetting("HiddenSurface", "nZbufPrintPixel", static_cast<std::uint32_t>(row.cell));
    journeys::StartWith3D(journey, "BOXES.MPX", DrawTwoBoxes);
    ASSERT_NE(journey.view(), nullptr);
    journey.TypeLine(QStringLiteral("SOUTH"));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << "SOUTH runs on";
    PrintInColour(journey);
    const QString wire_pdf = PrintToPdfWithCtrlP(journey, "wire");
    const PagePicture wire = ReadPagePicture(journey, wire_pdf, "wire");
    ASSERT_FALSE(wire.ink.isEmpty()) << "the wire print is empty";
    EXPECT_TRUE(PicturesOfPdf(wire_pdf).empty()) << "the wire print carries a picture";
    journey.TypeLine(QStringLiteral("ZBUF"));
    journey.Settle();
    const QString pdf = PrintToPdfWithCtrlP(journey, "zbuffer");
    const std::vector<PdfPicture> pictures = PicturesOfPdf(pdf);
    ASSERT_EQ(pictures.size(), 1u) << "the Z buffer's page is not one picture";
    EXPECT_NEAR(pictures[0].x_ppi, row.ppi, 1);
    EXPECT_FALSE(pictures[0].interpolated) << "the cells are smoothed";
    // The picture spans the page's printable width in cells, and one more.
    EXPECT_NEAR(pictures[0].width, 150 / 25.4 * row.ppi, 1 + 0.2 * 150 / 25.4 * row.ppi);
    const PagePicture page = ReadPagePicture(journey, pdf, "zbuffer");
    ExpectHiddenSurfacesOnPage("the print", [&](QPoint p) { return page.At(p); }, wire.ink,
                               [](QPoint p) { return p; }, 2);
  }
}

// The plan with an arc and a Japanese text of layer 3, colour 5, line
// type 2, inside the rectangle, at fractional places.
void DrawPlanWithArcAndText(document::COrvaneDoc& doc) {
  DrawPlan(doc);
  document::CurrentAttributes& current = doc.current_attributes();
  current.layer = 3;
  current.color = 5;
  current.ltype = 2;
  const double top = 29700 - 3000, left = 4000;
  doc.AddArc(left + 5000.25, top - 2500.5, 1500.75, 30.5, 200.25, 0, 0);
  doc.AddText(platform::Utf8ToCp932("平面図　一階"), left + 1000.5, top - 4200.25, 300);
}

std::string BytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A print changes nothing of the drawing: after the preview and two prints
// to PDF files (each page the plan, the arc and the text at their places),
// 閉じる closes the window without asking to save, and the drawing file is
// as it was.
TEST(PrintJourney, PrintingLeavesTheDrawingUnchangedAndClosingAsksNothing) {
  journeys::Journey journey;
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", DrawPlanWithArcAndText);
  const std::string written = BytesOf(plan);
  ASSERT_FALSE(written.empty());
  journey.Start(plan);
  ASSERT_NE(journey.view(), nullptr);

  journey.AnswerNextDialog([](QWidget* dialog) { ClosePreview(dialog); });
  journey.Menu({QString::fromUtf8("ファイル"), QString::fromUtf8("印刷プレビュー")});
  ASSERT_TRUE(journey.answers_used()) << "no preview";
  for (const char* name : {"first.pdf", "second.pdf"}) {
    SCOPED_TRACE(name);
    const QRect ink = PrintWithCtrlP(journey, name);
    ASSERT_FALSE(ink.isEmpty()) << "the page is empty";
    // The rectangle bounds the ink: the arc and the text lie inside it.
    EXPECT_NEAR(ink.left(), kLeft * 10, 5);
    EXPECT_NEAR(ink.top(), kTop * 10, 5);
    EXPECT_NEAR(ink.right(), kRight * 10, 5);
    EXPECT_NEAR(ink.bottom(), kBottom * 10, 5);
  }

  // A save question, were one asked, would be answered いいえ and counted.
  int asked = 0;
  journey.AnswerNextDialog([&](QWidget*) {
    ++asked;
    journey.ClickDialogButton(QString::fromUtf8("いいえ"));
  });
  journey.Menu({QString::fromUtf8("ファイル"), QString::fromUtf8("閉じる")});
  EXPECT_TRUE(journey.WaitUntil(
      [&journey] { return journey.frame().mdi_area()->subWindowList().isEmpty(); }))
      << "the drawing window stays open";
  EXPECT_EQ(asked, 0) << "closing after a print asked to save";
  EXPECT_EQ(journey.answers_left(), 1);
  journey.DropAnswers();
  EXPECT_EQ(BytesOf(plan), written) << "the drawing file was written";
}

// An A3 landscape plan at 1:100 with a figure in each quarter of its
// paper, each on a layer and in a colour of its own, at fractional places:
// a line (top left), a circle (top right), an arc (bottom left) and an
// upright line (bottom right).
void DrawQuarters(document::COrvaneDoc& doc) {
  pdfcheck::PlacePaper(&doc.page_settings(), 420, 297, 0.01);
  doc.page_settings().paper_size_index = 4;
  doc.page_settings().paper_orientation = 0;
  const auto y = [](double mm_down) { return 29700 - mm_down * 100; };
  SetRecordStyle(doc, doc.AddLine(5025, y(40.75), 11075, y(40.75), 0, 0), 2, 3, 1);
  SetRecordStyle(doc, doc.AddCircle(30050, y(70.25), 2050, 0, 0), 5, 6, 2);
  SetRecordStyle(doc, doc.AddArc(9050.5, y(220.25), 3000.25, 0.5, 180.5, 0, 0), 7, 4, 1);
  SetRecordStyle(doc, doc.AddLine(33050, y(180.25), 33050, y(260.75), 0, 0), 9, 2, 3);
}

// The print dialog's choice of pages: "Pages from" ticked, `from` and `to`
// typed into its boxes.
void ChoosePagesInPrintDialog(QWidget* dialog, int from, int to) {
  // The range sits in the options the dialog folds away.
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->isVisible() && b->text().endsWith(QStringLiteral(">>"))) QTest::mouseClick(b, Qt::LeftButton);
  auto* range = dialog->findChild<QRadioButton*>("printRange");
  ASSERT_NE(range, nullptr) << "the print dialog offers no pages";
  ASSERT_TRUE(range->isVisible()) << "the print dialog shows no pages";
  QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(6, range->height() / 2));
  ASSERT_TRUE(range->isChecked());
  for (const auto& [name, page] : {std::pair{"from", from}, std::pair{"to", to}}) {
    auto* box = dialog->findChild<QSpinBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    ASSERT_TRUE(box->isEnabled()) << name;
    journeys::TypeOver(box, QString::number(page));
    EXPECT_EQ(box->value(), page) << name;
  }
}

// The ink box of each page of `pdf` at ten pixels a millimetre.
std::vector<QRect> InkOfEveryPage(journeys::Journey& journey, const QString& pdf) {
  std::vector<QRect> boxes;
  const int pages = pdfcheck::PageCount(pdf);
  for (int page = 1; page <= pages; ++page) {
    const QImage image = pdfcheck::RasterisePage(
        pdf, QString::fromStdString((journey.folder() / "page").string()), 254, page);
    EXPECT_FALSE(image.isNull()) << "pdftoppm (poppler-utils) rasterises page " << page;
    boxes.push_back(image.isNull() ? QRect() : pdfcheck::DarkBox(image));
  }
  return boxes;
}

// The plan tiled at 1:50 by the print settings (PSETUP: 分割出力, 指定する
// 1/50) takes sheets of the printable area, three across and three down
// (four, the A3 paper at twice its size, less the unprintable strips);
// pages 4 to 5 typed into the print dialog print the first two sheets of
// the middle row only, each as the whole print has it: the arc 120 mm wide
// on the first, the upright line 161 mm long on the second. With the
// dialog's reverse order ticked as well, the same two sheets come last
// first: the line's sheet, then the arc's.
TEST(PrintJourney, OnlyThePagesTypedIntoThePrintDialogArePrinted) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("QUARTERS.MPX", DrawQuarters));
  ASSERT_NE(journey.view(), nullptr);
  AnswerPrintSettings(journey, [](QWidget* dialog) {
    auto* tiles = Titled<QCheckBox>(dialog, "分割出力");
    ASSERT_NE(tiles, nullptr) << "the print settings offer no tiles";
    QTest::mouseClick(tiles, Qt::LeftButton, {}, QPoint(6, tiles->height() / 2));
    EXPECT_TRUE(tiles->isChecked());
    auto* specified = Titled<QRadioButton>(dialog, "指定する");
    ASSERT_NE(specified, nullptr) << "the print settings offer no scale of their own";
    QTest::mouseClick(specified, Qt::LeftButton, {}, QPoint(6, specified->height() / 2));
    EXPECT_TRUE(specified->isChecked());
    QComboBox* scale = nullptr;
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
      if (combo->isEditable()) scale = combo;
    ASSERT_NE(scale, nullptr) << "the print settings have no scale box";
    journeys::TypeOver(scale, QStringLiteral("50"));
  });

  // Every page first: the nine sheets.
  const std::vector<QRect> all = [&] {
    const QString pdf = QString::fromStdString((journey.folder() / "all.pdf").string());
    AnswerPrintDialogWithPdf(journey, pdf);
    journey.Key(Qt::Key_P, Qt::ControlModifier);
    journey.Settle();
    EXPECT_TRUE(journey.answers_used()) << "Ctrl+P opened no print dialog";
    return InkOfEveryPage(journey, pdf);
  }();
  ASSERT_GE(all.size(), 5u) << "A3 at 1:50 on A3 sheets";

  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "last page first" : "first page first");
    const QString pdf =
        QString::fromStdString((journey.folder() / (reverse ? "reversed.pdf" : "pages.pdf")).string());
    journey.AnswerNextDialog([pdf, reverse](QWidget* dialog) {
      if (auto* printers = dialog->findChild<QComboBox*>("printers")) {
        printers->setFocus();
        QTest::keyClick(printers, Qt::Key_End);
      }
      ChoosePagesInPrintDialog(dialog, 4, 5);
      auto* order = dialog->findChild<QCheckBox*>("reverse");
      ASSERT_NE(order, nullptr) << "the print dialog offers no reverse order";
      ASSERT_TRUE(order->isVisible() && order->isEnabled()) << "the print dialog shows no reverse order";
      if (order->isChecked() != reverse) QTest::mouseClick(order, Qt::LeftButton, {}, QPoint(6, order->height() / 2));
      ASSERT_EQ(order->isChecked(), reverse);
      auto* file = dialog->findChild<QLineEdit*>("filename");
      ASSERT_NE(file, nullptr) << "the print dialog offers a file";
      journeys::TypeOver(file, pdf);
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    journey.Key(Qt::Key_P, Qt::ControlModifier);
    journey.Settle();
    ASSERT_TRUE(journey.answers_used()) << "Ctrl+P opened no print dialog";
    const std::vector<QRect> chosen = InkOfEveryPage(journey, pdf);
    ASSERT_EQ(chosen.size(), 2u) << "pages 4 and 5 only";
    for (int i = 0; i < 2; ++i) {
      const int page = reverse ? 5 - i : 4 + i;
      const QRect& want = all[page - 1];
      SCOPED_TRACE(page);
      ASSERT_FALSE(chosen[i].isEmpty());
      EXPECT_NEAR(chosen[i].left(), want.left(), 2);
      EXPECT_NEAR(chosen[i].top(), want.top(), 2);
      EXPECT_NEAR(chosen[i].right(), want.right(), 2);
      EXPECT_NEAR(chosen[i].bottom(), want.bottom(), 2);
    }
    // Twice the paper's millimetres: the arc of radius 30.0025 mm from 0.5
    // to 180.5 degrees on page 4, the line from 180.25 to 260.75 mm down
    // on page 5.
    EXPECT_NEAR(chosen[reverse ? 1 : 0].width(), 1200, 5);
    EXPECT_NEAR(chosen[reverse ? 0 : 1].height(), 1610, 5);
  }
}

}  // namespace

