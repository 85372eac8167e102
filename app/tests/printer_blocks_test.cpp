/*
 * Checks the two byte blocks that describe a selected printer, a device mode and a block of names.
 * They are built from a name, a paper and an orientation, read back, then damaged to see the
 * readers fall back to zero, false or an empty name. The last test takes the host's default
 * printer through the settings into a second application.
 */
#include "app/printer_blocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/orvane_app.h"
#include "platform/settings_store.h"

namespace {

class PrinterHost : public AppHost {
 public:
  std::optional<PrinterBlocks> DefaultPrinter() const override {
    return MakePrinterBlocks("Office Laser", 9, false);
  }
};

// Reads a 16-bit value with the low byte first: 0x9C, 0x00 gives 156. Indexing is unchecked, so
// the block must reach past `at` + 1.
unsigned Word(const std::vector<std::uint8_t>& block, std::size_t at) {
  return block[at] | (block[at + 1] << 8);
}

TEST(PrinterBlocksTest, LayoutsHoldNameAndPaper) {
  struct Case {
    std::string name;
    int paper;
    bool landscape;
    std::string mode_name;  // as the 32-byte field holds it
  } cases[] = {
      {"Office Laser", 9, false, "Office Laser"},
      {"Plotter", 8, true, "Plotter"},
      {std::string(40, 'P'), 0, false, std::string(31, 'P')},
      // A double-byte character is not split at the end of the field.
      {std::string(30, 'a') + "\x88\x9f", 9, false, std::string(30, 'a')},
  };
  for (const Case& c : cases) {
    const PrinterBlocks blocks = MakePrinterBlocks(c.name, c.paper, c.landscape);
    ASSERT_EQ(blocks.dev_mode.size(), 156u);
    // The string ends at the first zero byte, so 40 letters must come back as 31 with the
    // terminator in the 32nd byte. Thirty letters and a two-byte character would need 33 bytes, so
    // the whole character goes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks.dev_mode.data())), c.mode_name);
    EXPECT_EQ(Word(blocks.dev_mode, 36), 156u);
    EXPECT_EQ(Word(blocks.dev_mode, 44), c.landscape ? 2u : 1u);
    EXPECT_EQ(Word(blocks.dev_mode, 46), static_cast<unsigned>(c.paper));
    // Bit 0x2 of the word at 40 says that the paper field counts; paper 0 leaves it clear.
    EXPECT_EQ((Word(blocks.dev_mode, 40) & 0x2) != 0, c.paper > 0);
    EXPECT_EQ(PrinterDeviceName(blocks), c.name) << "the names block keeps the whole name";
    EXPECT_EQ(PrinterPaperId(blocks), c.paper);
    EXPECT_EQ(PrinterLandscape(blocks), c.landscape);
  }
  // A device mode that names no paper or orientation, or is cut short.
  PrinterBlocks bare = MakePrinterBlocks("x", 8, true);
  // Only the flags are cleared; paper and orientation keep their bytes at 46 and 44. The readers
  // must go by the flags.
  bare.dev_mode[40] = 0;
  EXPECT_EQ(PrinterPaperId(bare), 0);
  EXPECT_FALSE(PrinterLandscape(bare));
  // Forty bytes end just before the flags word.
  bare.dev_mode.resize(40);
  EXPECT_EQ(PrinterPaperId(bare), 0);
  PrinterBlocks damaged = MakePrinterBlocks("x", 9, false);
  damaged.dev_names[2] = 0xFF;  // the device offset points past the block
  EXPECT_EQ(PrinterDeviceName(damaged), "");
}

TEST(PrinterBlocksTest, DefaultPrinterIsKeptAndStoredLikeARestoredOne) {
  platform::SettingsStore store;
  platform::Profile profile(store, std::string(kAppRegistryPath));
  PrinterHost host;
  COrvaneApp app(&host);
  app.set_profile(&profile);
  app.settings.bLoadSavePrinter = 0;
  app.SelectDefaultPrinter();
  ASSERT_TRUE(app.printer().has_value());
  EXPECT_EQ(PrinterDeviceName(*app.printer()), "Office Laser");

  // Written and read back through the settings unchanged.
  app.settings.bLoadSavePrinter = 1;
  app.SavePrinterSettings();
  COrvaneApp second(&host);
  second.set_profile(&profile);
  // The switch is set by hand because this application has loaded none of its other settings.
  second.settings.bLoadSavePrinter = 1;
  EXPECT_EQ(second.LoadPrinterSettings(), 1);
  ASSERT_TRUE(second.printer().has_value());
  EXPECT_EQ(second.printer()->dev_mode, app.printer()->dev_mode);
  EXPECT_EQ(PrinterDeviceName(*second.printer()), "Office Laser");
}

}  // namespace
