// Printing from the drawing window's menu commands to a PDF file: File >
// Print on the drawing's paper, and printing every open drawing, one file
// per drawing on the page the printer setup chose. The pages are read back
// with poppler's tools.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtPrintSupport/QPrinter>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "app/qt/printer_setup.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "view/print/qt/print_commands.h"
#include "view/print/tests/qt/pdf_pages.h"
#include "view/qt/drawing_view.h"

namespace {

namespace pdfcheck = view::print::pdfcheck;

constexpr double kPointsPerMm = 72 / 25.4;

class AnsweringDialogs : public view::print::PrintDialogs {
 public:
  bool AskPrint(QPrinter*, QWidget*) override { return ++asked, true; }
  bool AskPrinterSetup(QPrinter* printer, QWidget*) override {
    ++asked;
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    return true;
  }
  int asked = 0;
};

class PrintInWindow : public ::testing::Test {
 protected:
  PrintInWindow() {
    platform::SetAppProfile(&harness.profile());
    platform::SetUserServices(&user);
    InstallDrawingViews(harness.app());
    folder = std::filesystem::temp_directory_path() /
             ("orv_print_in_window_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    view::print::SetPrintDialogs(&dialogs);
    view::print::NotePrinterPageChosen(false);
    QPrinter& printer = AppPrinter(harness.app());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((folder / "out.pdf").string()));
  }
  ~PrintInWindow() override {
    view::print::SetPrintDialogs(nullptr);
    view::print::NotePrinterPageChosen(false);
    RemoveDrawingViews();
    platform::SetUserServices(nullptr);
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }

  // Opens a drawing named `name` and gives it a paper of `width` x
  // `height` mm at 1:1 with a 100 mm line 20 mm below the paper's top-left
  // corner, 30 mm in.
  view::DrawingView* OpenDrawing(CMainFrame& frame, const std::string& name, double width,
                                 double height) {
    const auto path = folder / name;
    {
      document::COrvaneDoc doc;
      doc.InitDrawingData(100);
      fileio::DrawingFileState state;
      EXPECT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
    }
    EXPECT_TRUE(frame.OpenDocumentFile(path.string()));
    view::DrawingView* view = nullptr;
    for (QMdiSubWindow* w : frame.mdi_area()->subWindowList())
      if (auto* v = qobject_cast<view::DrawingView*>(w->widget()); v && !v->property("seen").isValid()) {
        v->setProperty("seen", true);
        view = v;
      }
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    document::COrvaneDoc& doc = view->document();
    pdfcheck::PlacePaper(&doc.page_settings(), width, height, 1.0);
    doc.AddLine(30, height - 20, 130, height - 20, 0, 0);
    for (int i = 0; i < 200; ++i) QCoreApplication::processEvents();
    return view;
  }

  // The page of `pdf`: its size in millimetres and the line's box at 254
  // dpi (ten pixels a millimetre).
  static void ExpectLineOnPage(const std::filesystem::path& pdf, double page_w, double page_h) {
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const QString file = QString::fromStdString(pdf.string());
    const QSizeF points = pdfcheck::PageSizePoints(file);
    EXPECT_NEAR(points.width(), page_w * kPointsPerMm, 1) << pdf;
    EXPECT_NEAR(points.height(), page_h * kPointsPerMm, 1) << pdf;
    const QImage page =
        pdfcheck::RasterisePage(file, QString::fromStdString((pdf.parent_path() / "page").string()), 254);
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
    const QRect line = pdfcheck::DarkBox(page);
    ASSERT_FALSE(line.isEmpty()) << pdf;
    EXPECT_NEAR(line.left(), 300, 5) << pdf;
    EXPECT_NEAR(line.right(), 1300, 5) << pdf;
    EXPECT_NEAR(line.top(), 200, 5) << pdf;
  }

  command::testing::CommandHarness harness;
  platform::RecordingUserServices user;
  AnsweringDialogs dialogs;
  std::filesystem::path folder;
};

TEST_F(PrintInWindow, PrintPutsTheDrawingOnItsPaper) {
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_NE(OpenDrawing(frame, "plan.mpz", 420, 297), nullptr);
  frame.DispatchCommand(57607);  // File > Print, its dialog answered OK
  EXPECT_EQ(dialogs.asked, 1);
  ExpectLineOnPage(folder / "out.pdf", 420, 297);  // A3 landscape, as the drawing
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(PrintInWindow, PrintAllWritesOneFilePerDrawingOnThePageOfTheSetup) {
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_NE(OpenDrawing(frame, "first.mpz", 420, 297), nullptr);
  ASSERT_NE(OpenDrawing(frame, "second.mpz", 594, 420), nullptr);
  frame.DispatchCommand(33046);  // File > 連続印刷 > すべて印刷
  EXPECT_EQ(dialogs.asked, 1);   // the printer setup, nothing more
  ExpectLineOnPage(folder / "out-first.pdf", 210, 297);
  ExpectLineOnPage(folder / "out-second.pdf", 210, 297);
  EXPECT_FALSE(std::filesystem::exists(folder / "out.pdf"));
  // The file chosen stays the printer's.
  EXPECT_EQ(AppPrinter(harness.app()).outputFileName().toStdString(), (folder / "out.pdf").string());
  EXPECT_TRUE(user.messages.empty());
}

// A semi-transparent fill prints through page images: the page holds
// pictures, and the fill lands at its place, half covering the paper.
TEST_F(PrintInWindow, SemiTransparentFillsPrintThroughPageImages) {
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  view::DrawingView* view = OpenDrawing(frame, "fill.mpz", 210, 297);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = view->document();
  const int circle = doc.AddCircle(100, 150, 30, 0, 0);
  ASSERT_GE(circle, 0);
  geometry::PrimitiveRecord* c = doc.RecordAt(circle);
  geometry::Set(c, geometry::fields::circle::fillcolor, static_cast<std::uint8_t>(2));
  geometry::Set(c, geometry::fields::circle::tp, static_cast<std::uint8_t>(128));
  frame.DispatchCommand(57607);
  const std::filesystem::path pdf = folder / "out.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const QString images =
      pdfcheck::RunTool("pdfimages", {"-list", QString::fromStdString(pdf.string())});
  EXPECT_GE(images.count(QLatin1Char('\n')), 3) << "no page image: " << images.toStdString();
  const QImage page = pdfcheck::RasterisePage(QString::fromStdString(pdf.string()),
                                              QString::fromStdString((folder / "page").string()), 254);
  ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
  // The half-covered disc, below the line: 70 to 130 mm across, 117 to 177
  // mm down.
  const QRect disc = pdfcheck::DarkBox(page, QRect(0, 600, page.width(), page.height() - 600), 250);
  ASSERT_FALSE(disc.isEmpty());
  EXPECT_NEAR(disc.left(), 700, 5);
  EXPECT_NEAR(disc.right(), 1300, 5);
  EXPECT_NEAR(disc.top(), 1170, 5);
  EXPECT_NEAR(disc.bottom(), 1770, 5);
  const QRgb middle = page.pixel(disc.center());
  EXPECT_GT(qGray(middle), 60) << "the fill lets the paper through";
  EXPECT_LT(qGray(middle), 200);
}

}  // namespace
