#include "app/qt/printer_setup.h"

#include <gtest/gtest.h>

#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrinter>

#include "app/orvane_app.h"
#include "app/printer_blocks.h"
#include "platform/settings_store.h"
#include "view/print/qt/print_commands.h"

namespace {

// The page setup behind its interface: OK turns the page to A3 landscape.
class SetupDialogs : public view::print::PrintDialogs {
 public:
  bool AskPrint(QPrinter*, QWidget*) override { return false; }
  bool AskPrinterSetup(QPrinter* printer, QWidget*) override {
    ++asked;
    if (!answer) return false;
    printer->setPageSize(QPageSize(QPageSize::A3));
    printer->setPageOrientation(QPageLayout::Landscape);
    return true;
  }
  bool answer = true;
  int asked = 0;
};

TEST(PrinterSetup, TheSelectionGoesToThePrinterAndTheSetupIsStored) {
  platform::SettingsStore store;
  platform::Profile profile(store, std::string(kAppRegistryPath));
  AppHost host;
  COrvaneApp app(&host);
  app.set_profile(&profile);
  app.settings.bLoadSavePrinter = 1;
  SetupDialogs dialogs;
  view::print::SetPrintDialogs(&dialogs);

  // The selection read at start (a printer not installed here, paper 12:
  // JIS B4, portrait)
  // sets the page of the printer.
  app.set_printer(MakePrinterBlocks("Nowhere", 12, false));
  QPrinter& printer = AppPrinter(app);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB4);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

  // Cancel changes nothing.
  dialogs.answer = false;
  EXPECT_FALSE(RunPrinterSetup(app, nullptr));
  EXPECT_EQ(PrinterPaperId(*app.printer()), 12);
  EXPECT_FALSE(store.KeyExists(profile.SectionKey("Printer")));

  // OK: the setup becomes the selection, stored, and read back so.
  dialogs.answer = true;
  EXPECT_TRUE(RunPrinterSetup(app, nullptr));
  ASSERT_TRUE(app.printer().has_value());
  EXPECT_EQ(PrinterPaperId(*app.printer()), 8);  // A3
  EXPECT_TRUE(PrinterLandscape(*app.printer()));
  COrvaneApp next(&host);
  next.set_profile(&profile);
  next.settings.bLoadSavePrinter = 1;
  ASSERT_EQ(next.LoadPrinterSettings(), 1);
  EXPECT_EQ(PrinterPaperId(*next.printer()), 8);
  EXPECT_TRUE(PrinterLandscape(*next.printer()));

  // Without "bLoadSavePrinter" the selection changes but is not stored.
  platform::SettingsStore other_store;
  platform::Profile other(other_store, std::string(kAppRegistryPath));
  app.set_profile(&other);
  app.settings.bLoadSavePrinter = 0;
  EXPECT_TRUE(RunPrinterSetup(app, nullptr));
  EXPECT_FALSE(other_store.KeyExists(other.SectionKey("Printer")));
  EXPECT_EQ(dialogs.asked, 3);
  view::print::SetPrintDialogs(nullptr);
}

}  // namespace
