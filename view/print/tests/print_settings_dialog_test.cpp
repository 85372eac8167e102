#include "view/print/print_settings_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"
#include "ui/spin.h"

namespace view::print {
namespace {

namespace ce = document::color_entry;

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    platform::SetUserServices(&user);
    document::ResetColorTable(colors, 0xFFFFFF);
    settings.print.specified_scale = 0.01;
    values = PrintSettingsValuesOf(settings, colors);
  }
  void TearDown() override {
    ui::SetModalRunner(nullptr);
    platform::SetUserServices(nullptr);
    platform::SetAppProfile(nullptr);
  }
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test\\Print"};
  platform::RecordingUserServices user;
  document::AttributeEntry colors[256];
  fileio::DrawingSettings settings;
  PrintSettingsValues values;
};

TEST_F(Dialogs, SettingsOnACopyAndUnusableScaleOrOverlapRefused) {
  values.step_left = 0.5;
  PrintSettingsDialog d(&values, 200);
  d.Open();
  EXPECT_EQ(d.Text(PrintSettingsDialog::kScale), "100");
  d.UserStep(PrintSettingsDialog::kLeft, ui::kLineUp);
  EXPECT_EQ(d.Text(PrintSettingsDialog::kLeft), "0.5");
  d.UserSetText(PrintSettingsDialog::kLeft, "0");
  struct Case {
    int id;
    const char* text;
  } refused[] = {{PrintSettingsDialog::kScale, "0"},
                 {PrintSettingsDialog::kScale, "abc"},
                 {PrintSettingsDialog::kOverlap, "200"},
                 {PrintSettingsDialog::kOverlap, "-1"},
                 {PrintSettingsDialog::kLeft, "nan"}};
  for (const Case& c : refused) {
    const std::string before = d.Text(c.id);
    d.UserSetText(c.id, c.text);
    d.PressButton(1);
    EXPECT_TRUE(d.is_open()) << c.text;
    EXPECT_EQ(d.focus_request(), c.id) << c.text;
    d.UserSetText(c.id, before);
  }
  d.UserSetText(PrintSettingsDialog::kScale, "50");
  d.UserSetText(PrintSettingsDialog::kOverlap, "10");
  d.UserSetChecked(PrintSettingsDialog::kLockedLayers, false);
  d.PressButton(1);
  EXPECT_EQ(d.result(), 1);
  EXPECT_DOUBLE_EQ(values.print.specified_scale, 0.02);
  EXPECT_EQ(values.print.overlap, 10);
  EXPECT_EQ(values.print.locked_not_printed, 1);
  EXPECT_EQ(settings.print.overlap, 0);  // the drawing takes them only when stored
  StorePrintSettingsValues(values, &settings, colors);
  EXPECT_EQ(settings.print.overlap, 10);
}

TEST_F(Dialogs, PrintButtonClosesAsOkAndPostsTheCommand) {
  PrintSettingsDialog d(&values, 200);
  d.Open();
  d.PressButton(PrintSettingsDialog::kPrint);
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.posted_command, PrintSettingsDialog::kPrint);
  PrintSettingsDialog from_preview(&values, 200);
  from_preview.from_preview = true;
  from_preview.Open();
  EXPECT_FALSE(from_preview.Enabled(PrintSettingsDialog::kPrint));
  EXPECT_FALSE(from_preview.Enabled(PrintSettingsDialog::kPreview));
}

TEST_F(Dialogs, PenTableWidthsColoursAndStandard) {
  PenTableDialog pens(colors, [](std::uint32_t, std::uint32_t* chosen) {
    *chosen = 0x020000FF;
    return true;
  });
  pens.Open();
  EXPECT_EQ(pens.Text(PenTableDialog::kNumber), "1");
  pens.UserSetText(PenTableDialog::kWidth + 2, "3.999");  // colour 3
  EXPECT_EQ(pens.table().width(3), 399);
  pens.UserSetText(PenTableDialog::kWidth + 2, "321");
  EXPECT_EQ(pens.table().width(3), 399);
  EXPECT_EQ(pens.Text(PenTableDialog::kWidth + 2), "3.99");
  pens.PressButton(PenTableDialog::kPrintColor + 4);  // colour 5
  EXPECT_EQ(pens.table().print_color(5), 0x020000FFu);
  pens.PressButton(PenTableDialog::kStandard);
  EXPECT_EQ(pens.table().width(1), 10);
  EXPECT_EQ(pens.table().width(9), 50);
  pens.UserSetPosition(PenTableDialog::kScroll, 1000);
  EXPECT_EQ(pens.Text(PenTableDialog::kNumber), "243");
  EXPECT_EQ(pens.Text(PenTableDialog::kNumber + 9), "252");
  // Registering makes the widths the standard.
  pens.UserSetText(PenTableDialog::kWidth + 9, "0.7");  // colour 252
  pens.PressButton(PenTableDialog::kRegister);
  EXPECT_EQ(ReadStandardPenWidths(profile)[252], 70);
}

TEST_F(Dialogs, HeaderFooterThroughTheSettingsDialog) {
  ui::SetModalRunner([](ui::DialogModel& model) {
    model.Open();
    model.UserSetText(HeaderFooterDialog::kHeader, "図面 ");
    model.PressButton(HeaderFooterDialog::kHeaderCodes);
    model.UserSetChecked(HeaderFooterDialog::kFooterCentre, true);
    model.UserSetText(HeaderFooterDialog::kFooterHeight, "3.5");
    model.PressButton(1);
    return model.result();
  });
  PrintSettingsDialog d(&values, 200);
  d.choose_code = [] { return 4; };  // page number
  d.Open();
  d.PressButton(PrintSettingsDialog::kHeaderFooter);
  EXPECT_TRUE(d.Checked(PrintSettingsDialog::kHeaderFooterOn));
  EXPECT_EQ(platform::Cp932ToUtf8(values.header.data()), "図面 %p");
  EXPECT_EQ(values.footer_align, 1);
  EXPECT_EQ(values.footer_font.height_mm, 3.5);
}

}  // namespace
}  // namespace view::print
