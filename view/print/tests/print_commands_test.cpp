/*
 * Runs the print command and the preview on a small A4 drawing, with fake dialogs and a PDF in a
 * temporary directory as the printer. The fixture installs the fakes for the length of one test,
 * so nothing waits for a user. The tests then look at the written file, the number of dialogs
 * asked, the preview's page count and the recorded messages.
 */
#include "view/print/qt/print_commands.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QPushButton>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace view::print {
namespace {

// Both dialogs give the same preset answer, but only the print dialog is counted.
class FakeDialogs : public PrintDialogs {
 public:
  bool AskPrint(QPrinter*, QWidget*) override {
    ++asked;
    return answer;
  }
  bool AskPrinterSetup(QPrinter*, QWidget*) override { return answer; }
  bool answer = true;
  int asked = 0;
};

class PrintCommands : public ::testing::Test {
 protected:
  PrintCommands() {
    app.CreateColorPens();
    doc.InitDrawingData(100);
    document::PageSettings& p = doc.page_settings();
    p.drawing_scale = 1.0;
    p.paper_width = 210;
    p.paper_height = 297;
    // The paper's origin is its top-left corner with y pointing up, so it sits at the paper's
    // height.
    p.paper_origin_y = 297;
    doc.AddLine(10, 10, 100, 100, 0, 0);
    drawing.sources.app = &app;
    drawing.sources.doc = &doc;
    drawing.sources.settings = &settings;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("p.pdf"));
    printer.setResolution(300);
    SetPrintDialogs(&dialogs);
  }
  ~PrintCommands() override {
    // Puts Qt's dialogs back before the fake, a member of this fixture, is destroyed.
    SetPrintDialogs(nullptr);
    DeleteColorPens();
  }
  // Declared first and so destroyed last: the directory outlives the printer that writes into it.
  QTemporaryDir dir;
  COrvaneApp app;
  document::COrvaneDoc doc;
  fileio::DrawingSettings settings;
  DrawingToPrint drawing;
  QPrinter printer{QPrinter::HighResolution};
  FakeDialogs dialogs;
};

TEST_F(PrintCommands, DialogCancelPrintsNothingAndDirectPrintAsksNothing) {
  dialogs.answer = false;
  PrintResult r = PrintDrawing(drawing, printer, true);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.empty());
  // Has to be checked before the second print, which creates this very file.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("p.pdf")));
  r = PrintDrawing(drawing, printer, false);
  EXPECT_TRUE(r.ok) << r.error;
  // The one question came from the cancelled call; the direct print added none.
  EXPECT_EQ(dialogs.asked, 1);
  EXPECT_GT(QFileInfo(dir.filePath("p.pdf")).size(), 0);
}

TEST_F(PrintCommands, PreviewBarAndSettingsRestart) {
  int settings_runs = 0;
  PrintPreviewDialog preview(drawing, &printer, [&] {
    ++settings_runs;
    settings.print.split_output = 1;
    settings.print_range_on = 1;
    const double range[4] = {0, 0, 500, 400};
    // The preview has its own copy of the drawing, but that copy points to these same settings, so
    // the job planned again sees the new range.
    std::copy(range, range + 4, settings.print_range);
    return true;
  });
  const char* captions[] = {"印刷(&P)...", "設定(&S)...", "次ﾍﾟｰｼﾞ(&N)", "前ﾍﾟｰｼﾞ(&V)",
                            "ｽﾞｰﾑｲﾝ(&I)", "ｽﾞｰﾑｱｳﾄ(&O)", "閉じる(&C)"};
  const int ids[] = {PrintPreviewDialog::kPrint,   PrintPreviewDialog::kSettings,
                     PrintPreviewDialog::kNext,    PrintPreviewDialog::kPrevious,
                     PrintPreviewDialog::kZoomIn,  PrintPreviewDialog::kZoomOut,
                     PrintPreviewDialog::kClose};
  // Captions and ids are paired by index, so the two arrays must keep the same order.
  for (int i = 0; i < 7; ++i) {
    ASSERT_NE(preview.button(ids[i]), nullptr);
    EXPECT_EQ(preview.button(ids[i])->text(), QString::fromUtf8(captions[i]));
  }
  preview.show();
  // Paints the pages now; page_count is only known once they were painted.
  preview.preview()->updatePreview();
  EXPECT_EQ(preview.page_count(), 1);
  preview.button(PrintPreviewDialog::kSettings)->click();
  EXPECT_EQ(settings_runs, 1);
  // 500 x 400 mm at scale 1 on A4 sheets of 210 x 297 mm takes 3 columns and 2 rows.
  EXPECT_EQ(preview.page_count(), 6);
  EXPECT_EQ(preview.preview()->pageCount(), 6);
  EXPECT_EQ(dialogs.asked, 0);  // nothing waited on a dialog
}

TEST_F(PrintCommands, PreviewThatCannotStartSaysSoAndOpensNothing) {
  platform::RecordingUserServices user;
  platform::SetUserServices(&user);
  // Margins wider than the paper leave no room to print in.
  settings.print.margins_on = 1;
  // Together 300 mm of margins on a paper 210 mm wide.
  settings.print.margin_left = settings.print.margin_right = 150;
  EXPECT_FALSE(RunPrintPreview(drawing, &printer, [] { return false; }));
  // An assert, because the next line reads the first message.
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "ｺﾏﾝﾄﾞの実行に失敗しました。");
  // The recorder is a local, so it is taken out before it goes out of scope.
  platform::SetUserServices(nullptr);
}

}  // namespace
}  // namespace view::print
