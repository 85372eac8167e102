#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "imageeditor/dib.h"
#include "imageeditor/printing/qt/image_print_commands.h"
#include "imageeditor/printing/qt/image_printing.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/printing/qt/page_setup_dialog.h"
#include "platform/settings_store.h"
#include "platform/testing/comma_locale.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

class ImagePrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // millimetres
    image.fill(QColor(255, 0, 0));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setOutputFileName(dir.filePath("image.pdf"));
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  // The page at 30 dpi; a point given in millimetres.
  QColor At(const QImage& page, double x_mm, double y_mm) const {
    return page.pixelColor(static_cast<int>(x_mm / 25.4 * 30), static_cast<int>(y_mm / 25.4 * 30));
  }

  QTemporaryDir dir;
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test\\QRX"};
  QImage image{1000, 500, QImage::Format_RGB32};
  QPrinter printer{QPrinter::HighResolution};
};

TEST_F(ImagePrintTest, TheImageLandsWhereThePageSetupPutsIt) {
  // 100 mm wide at 20 mm from the left and 30 mm from the top; the stored
  // height does not fit the aspect and is made to.
  profile.WriteInt("PageSetup", "Left", 2000);
  profile.WriteInt("PageSetup", "Top", 3000);
  profile.WriteInt("PageSetup", "Width", 10000);
  profile.WriteInt("PageSetup", "Height", 9000);
  profile.WriteInt("PageSetup", "Maintain", 1);
  ImagePrintJob job;
  job.title = std::string(40, 'x');
  ASSERT_EQ(PrintImage(printer, image, profile, job), kOk);
  EXPECT_EQ(printer.docName().size(), 31);
  EXPECT_EQ(profile.GetInt("PageSetup", "Height", 0), 5000);

  const QString base = dir.filePath("page");
  RunTool("pdftoppm", {"-r", "30", "-png", "-singlefile", dir.filePath("image.pdf"), base});
  const QImage page(base + ".png");
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(At(page, 70, 55).red(), 200);   // the middle of the picture
  EXPECT_LT(At(page, 70, 55).green(), 60);
  EXPECT_EQ(At(page, 15, 55), QColor(Qt::white));   // left of it
  EXPECT_EQ(At(page, 70, 85), QColor(Qt::white));   // below its 50 mm
  EXPECT_GT(At(page, 118, 78).red(), 200);          // just inside its far corner
}

// The image window's commands print its document where its page setup puts
// it; without a printer, a busy document or an image nothing runs.
TEST_F(ImagePrintTest, ImageWindowCommandsPrintTheDocument) {
  QrxAppState app(profile);
  CQRXDoc doc(app);
  for (int id : {kCmdImagePageSetup, kCmdImagePrint, kCmdImagePrintDirect, kCmdImagePrintPreview})
    EXPECT_FALSE(ImagePrintCommandEnabled(id, doc)) << id;  // no image yet
  HDIB blue;
  ASSERT_EQ(CreateDIB(&blue, 200, 100, 24, false, 0, 0, 255), kOk);
  doc.image = blue;
  doc.width = 200;
  doc.height = 100;
  doc.bits = 24;
  doc.title = "blue.bmp";
  EXPECT_TRUE(ImagePrintCommandEnabled(kCmdImagePrint, doc));
  EXPECT_FALSE(ImagePrintCommandEnabled(57606, doc));
  profile.WriteInt("PageSetup", "Left", 1000);
  profile.WriteInt("PageSetup", "Top", 1000);
  profile.WriteInt("PageSetup", "Width", 8000);
  profile.WriteInt("PageSetup", "Height", 4000);
  profile.WriteInt("PageSetup", "Maintain", 1);

  ImagePrintCommands services;
  bool printer_there = false;
  services.check_printer = [&printer_there] { return printer_there; };
  int dialogs = 0;
  bool accept = false;
  services.print_dialog = [&](QPrinter&) {
    ++dialogs;
    return accept;
  };
  std::vector<std::string> texts;
  services.status_text = [&texts](const std::string& text) { texts.push_back(text); };
  // No printer: nothing asked, nothing printed.
  EXPECT_FALSE(RunImagePrintCommand(kCmdImagePrint, doc, profile, printer, services));
  printer_there = true;
  // The print dialog cancelled: no job.
  EXPECT_FALSE(RunImagePrintCommand(kCmdImagePrint, doc, profile, printer, services));
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(QFile::exists(dir.filePath("image.pdf")));
  // A busy document is refused.
  doc.RaiseBusy();
  EXPECT_FALSE(RunImagePrintCommand(kCmdImagePrintDirect, doc, profile, printer, services));
  doc.LowerBusy();
  // Printed direct: no dialog, the status bar says so while it runs.
  ASSERT_TRUE(RunImagePrintCommand(kCmdImagePrintDirect, doc, profile, printer, services));
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(doc.IsBusy());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "印刷しています - blue.bmp");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(printer.docName(), QStringLiteral("blue.bmp"));

  const QString base = dir.filePath("page");
  RunTool("pdftoppm", {"-r", "30", "-png", "-singlefile", dir.filePath("image.pdf"), base});
  const QImage page(base + ".png");
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(At(page, 50, 30).blue(), 200);  // 10-90 mm across, 10-50 mm down
  EXPECT_LT(At(page, 50, 30).red(), 60);
  EXPECT_GT(At(page, 87, 47).blue(), 200);
  EXPECT_EQ(At(page, 5, 30), QColor(Qt::white));
  EXPECT_EQ(At(page, 50, 55), QColor(Qt::white));
  EXPECT_EQ(At(page, 95, 30), QColor(Qt::white));
}

TEST_F(ImagePrintTest, EscAbortsAndNoDefaultPrinterIsSaid) {
  ImagePrintJob job;
  job.cancelled = [] { return true; };
  EXPECT_EQ(PrintImage(printer, image, profile, job), kCancelled);
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  const bool have = !QPrinterInfo::defaultPrinter().isNull() && !QPrinterInfo::defaultPrinter().printerName().isEmpty();
  // Qt's PDF file is there wherever Qt prints: it stands in for a missing
  // printer without a word.
  EXPECT_TRUE(HasPdfOutput());
  EXPECT_TRUE(CheckDefaultPrinter());
  EXPECT_TRUE(user.messages.empty());
  // A machine without even that is told.
  EXPECT_EQ(CheckDefaultPrinter(false), have);
  if (!have) {
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "通常使うﾌﾟﾘﾝﾀがｲﾝｽﾄｰﾙされていません。");
  }
}

TEST_F(ImagePrintTest, PageSetupDialogPlacesAsFieldsAreLeft) {
  PagePlacement stored;
  PaperOfLayout(printer.pageLayout(), false, &stored);
  ReadPageSetup(profile, stored);
  stored.keep_aspect = true;
  CPageSetupDlg dialog(printer.pageLayout(), stored, QImage(), 1000, 500, false);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ﾍﾟｰｼﾞ設定"));
  // 100 typed into the width: 100 mm by 50 mm.
  dialog.field(CPageSetupDlg::kWidth)->setText(QStringLiteral("100"));
  dialog.FieldLeft(CPageSetupDlg::kWidth);
  EXPECT_EQ(dialog.placement().width, 10000);
  EXPECT_EQ(dialog.placement().height, 5000);
  EXPECT_EQ(dialog.field(CPageSetupDlg::kWidth)->text(), QStringLiteral("100mm"));
  EXPECT_EQ(dialog.field(CPageSetupDlg::kHeight)->text(), QStringLiteral("50mm"));
  // Centred: no margins to type; the image sits in the middle.
  dialog.option(CPageSetupDlg::kCentre)->setChecked(true);
  dialog.OptionClicked(CPageSetupDlg::kCentre);
  EXPECT_FALSE(dialog.field(CPageSetupDlg::kLeft)->isEnabled());
  EXPECT_EQ(dialog.placement().left, (21000 - 10000) / 2);
  // Full page: the printable width, nothing to type.
  dialog.option(CPageSetupDlg::kFullPage)->setChecked(true);
  dialog.OptionClicked(CPageSetupDlg::kFullPage);
  EXPECT_EQ(dialog.placement().width, 21000);
  EXPECT_FALSE(dialog.field(CPageSetupDlg::kWidth)->isEnabled());
  // The sample shows the picture's place on the page.
  EXPECT_FALSE(dialog.SampleImage().isNull());
}

// A user whose locale writes a decimal comma types and sees lengths with a
// point, as the rest of the program writes them: "100.5" read as 100 and
// the field then showed "100,5mm", which read back as 100 at the next leaving.
TEST_F(ImagePrintTest, PageSetupLengthsUnderACommaDecimalLocaleKeepTheirFraction) {
  platform::testing::CommaLocale comma;
  PagePlacement stored;
  PaperOfLayout(printer.pageLayout(), false, &stored);
  ReadPageSetup(profile, stored);
  stored.keep_aspect = true;
  CPageSetupDlg dialog(printer.pageLayout(), stored, QImage(), 1000, 500, false);
  dialog.field(CPageSetupDlg::kWidth)->setText(QStringLiteral("100.5"));
  dialog.FieldLeft(CPageSetupDlg::kWidth);
  EXPECT_EQ(dialog.placement().width, 10050);
  EXPECT_EQ(dialog.placement().height, 5025);
  EXPECT_EQ(dialog.field(CPageSetupDlg::kWidth)->text(), QStringLiteral("100.5mm"));
  EXPECT_EQ(dialog.field(CPageSetupDlg::kHeight)->text(), QStringLiteral("50.25mm"));
  dialog.FieldLeft(CPageSetupDlg::kHeight);  // the shown text reads back the same
  EXPECT_EQ(dialog.placement().height, 5025);
  EXPECT_EQ(ParsePageLength(QStringLiteral(" 12.75mm"), false), 1275);
  EXPECT_EQ(ParsePageLength(QStringLiteral("1.25\""), true), 1250);
}

TEST_F(ImagePrintTest, ContactSheetMarginsAreRaisedToThePrintersMinimum) {
  const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                           QPageLayout::Millimeter, QMarginsF(5, 5, 5, 5));
  CPageSetupDlg dialog(layout, PageMargins{100, 1000, 1250, 0}, false);
  EXPECT_EQ(dialog.margins().left, 500);
  EXPECT_EQ(dialog.margins().top, 1000);
  EXPECT_EQ(dialog.field(CPageSetupDlg::kRight)->text(), QStringLiteral("12.5mm"));
  EXPECT_EQ(dialog.field(CPageSetupDlg::kBottom)->text(), QStringLiteral("5mm"));
  dialog.field(CPageSetupDlg::kLeft)->setText(QStringLiteral("20"));
  dialog.FieldLeft(CPageSetupDlg::kLeft);
  EXPECT_EQ(dialog.margins().left, 2000);
  // The sample draws the grid of cells in grey.
  const QImage sample = dialog.SampleImage();
  bool grey = false;
  for (int y = 0; y < sample.height() && !grey; ++y)
    for (int x = 0; x < sample.width() && !grey; ++x) grey = sample.pixelColor(x, y) == QColor(Qt::gray);
  EXPECT_TRUE(grey);
  EXPECT_EQ(dialog.option(CPageSetupDlg::kCentre), nullptr);
}

TEST_F(ImagePrintTest, ThePreviewsSetupButtonLeadsThroughThePageSetupAndBack) {
  int setups = 0, previews = 0, painted = 0, tries = 0;
  std::function<void()> step;
  step = [&] {
    auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!preview) {
      if (++tries < 500) QTimer::singleShot(10, step);
      return;
    }
    ++previews;
    QAction* setup = preview->findChild<QAction*>(QStringLiteral("page_setup"));
    if (previews == 1 && setup) setup->trigger();
    else preview->reject();
  };
  QTimer::singleShot(0, step);
  RunPrintPreview(
      nullptr, printer,
      [&painted](QPrinter& target) {
        QPainter painter(&target);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
        ++painted;
      },
      [&] {
        ++setups;
        QTimer::singleShot(0, step);
      });
  EXPECT_EQ(previews, 2);
  EXPECT_EQ(setups, 1);
  EXPECT_GE(painted, 2);
}

}  // namespace
}  // namespace imageeditor
