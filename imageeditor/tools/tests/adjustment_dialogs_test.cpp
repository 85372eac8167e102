#include "imageeditor/tools/adjustment_dialogs.h"

#include <gtest/gtest.h>

#include "imageeditor/processing/colour/tone_adjustments.h"
#include "imageeditor/tests/qrx_doc_fixture.h"
#include "imageeditor/tools/colour_commands.h"
#include "platform/testing/comma_locale.h"

namespace imageeditor {
namespace {

using testing::QuietProgress;

class AdjustmentDialogsTest : public testing::QrxDocTest {
 protected:
  AdjustmentDialogsTest() {
    ColourCommandDialogs d;
    d.adjustment = AskColourAdjustment;
    SetColourCommandDialogs(d);
  }
  ~AdjustmentDialogsTest() override { SetColourCommandDialogs({}); }
};

TEST_F(AdjustmentDialogsTest, PosterizeOpenedWithTheStoredEightShowsSeven) {
  auto doc = MakeDoc(8, 8);
  ScriptDialog([](ui::DialogModel& dialog) {
    EXPECT_EQ(dialog.caption(), "ﾎﾟｽﾀﾘｾﾞｰｼｮﾝ");
    EXPECT_EQ(dialog.Text(1064), "&Bits/Channel:");
    EXPECT_EQ(dialog.Text(CAdjustDlg::kFirstEdit), "7");
    dialog.PressButton(1);
    return dialog.result();
  });
  auto record = PrepareImageJob(ColourCommandKind(), 32831, *doc, nullptr);
  ASSERT_NE(record, nullptr);  // 7 runs
  EXPECT_EQ(profile_.GetInt("Adjust", "Posterize", 0), 7);
  ApplyImageJobResult(std::move(record));
}

// OK pressed the moment a value past the range is typed, before the
// preview's timer has pulled it back: the value run and stored is the one
// the preview would show, held to the range, not the one typed (a
// posterize of 9 bits the engine refused, a brightness of 150 it ran).
TEST_F(AdjustmentDialogsTest, OkHoldsAValueJustTypedToItsRange) {
  struct Case {
    std::uint32_t command;
    const char* key;
    const char* typed;
    int stored;
  } cases[] = {{32831, "Posterize", "9", 7},   {32832, "Solarize", "0", 1},
               {32839, "Brightness", "150", 100}, {32841, "Highlight", "-5", 0},
               {32842, "Hue", "-250", -100},   {32843, "Red", "1000", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto doc = MakeDoc(8, 8);
    ScriptDialog([&c](ui::DialogModel& dialog) {
      dialog.UserSetText(CAdjustDlg::kFirstEdit, c.typed);
      dialog.PressButton(1);
      return dialog.result();
    });
    auto record = PrepareImageJob(ColourCommandKind(), c.command, *doc, nullptr);
    EXPECT_EQ(profile_.GetInt("Adjust", c.key, 12345), c.stored);
    ASSERT_NE(record, nullptr);
    QuietProgress quiet;
    RunImageJobWork(ColourCommandKind(), *record, quiet);
    EXPECT_EQ(ApplyImageJobResult(std::move(record)), kOk);
  }
}

TEST_F(AdjustmentDialogsTest, BrightnessAndContrastBothZeroPreviewAPlainCopy) {
  auto doc = MakeDoc(8, 8);
  CAdjustDlg dialog(2, 32839);
  dialog.m_hSourceDIB = &doc->image;
  dialog.Open();
  HDIB preview;
  dialog.ApplyToPreview(doc->image, &preview);
  EXPECT_EQ(preview, doc->image);
  dialog.UserSetText(CAdjustDlg::kFirstEdit, "250");  // pulled back to 100 at the preview
  dialog.ApplyToPreview(doc->image, &preview);
  EXPECT_EQ(dialog.Text(CAdjustDlg::kFirstEdit), "100");
  HDIB expected;
  ASSERT_EQ(ApplyDIBToneCurve(nullptr, doc->image, &expected, 100, 2), kOk);
  EXPECT_EQ(preview, expected);
  dialog.PressButton(2);
}

TEST_F(AdjustmentDialogsTest, GammaTextIsHeldToItsRangeWhileTyping) {
  CGammaDlg dialog;
  dialog.gamma = 2.2f;
  dialog.Open();
  EXPECT_EQ(dialog.Text(CGammaDlg::kGamma), "2.20");
  dialog.UserSetText(CGammaDlg::kGamma, "0");
  EXPECT_EQ(dialog.Text(CGammaDlg::kGamma), "0");  // may stand while typing
  dialog.UserSetText(CGammaDlg::kGamma, "0.00");
  EXPECT_EQ(dialog.Text(CGammaDlg::kGamma), "0.01");
  dialog.UserSetText(CGammaDlg::kGamma, "5");
  EXPECT_EQ(dialog.Text(CGammaDlg::kGamma), "4.99");
  dialog.UserSetText(CGammaDlg::kGamma, "1.5");
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_FLOAT_EQ(dialog.gamma, 1.5f);
}

// A gamma of whole hundredths is kept as typed, through leaving the field,
// OK, the stored text and the next opening: the hundredths were taken from
// the number's binary value truncated, so 1.15 (114.999... hundredths) left
// the field as 1.14 and 0.29, stored and read back in single precision,
// opened as 0.28, a hundredth less at each use.
TEST_F(AdjustmentDialogsTest, GammaOfWholeHundredthsStaysAsTypedFromUseToUse) {
  auto doc = MakeDoc(8, 8);
  for (const char* typed : {"0.29", "0.57", "1.15", "2.01", "2.30", "4.89", "1.00", "4.99"}) {
    SCOPED_TRACE(typed);
    std::string left_as, opened_as;
    ScriptDialog([&](ui::DialogModel& dialog) {
      dialog.UserSetText(CGammaDlg::kGamma, typed);
      dialog.UserLeaveControl(CGammaDlg::kGamma);
      left_as = dialog.Text(CGammaDlg::kGamma);
      dialog.PressButton(1);
      return dialog.result();
    });
    auto record = PrepareImageJob(ColourCommandKind(), 32844, *doc, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(left_as, typed);
    EXPECT_EQ(profile_.GetString("Adjust", "Gamma", ""), typed);
    ApplyImageJobResult(std::move(record));
    ScriptDialog([&](ui::DialogModel& dialog) {
      opened_as = dialog.Text(CGammaDlg::kGamma);
      dialog.PressButton(2);
      return dialog.result();
    });
    EXPECT_EQ(PrepareImageJob(ColourCommandKind(), 32844, *doc, nullptr), nullptr);
    EXPECT_EQ(opened_as, typed) << "the stored gamma opened as another";
  }
}

TEST_F(AdjustmentDialogsTest, TheAdjustmentCommandsStoreTheirValuesAndRunTheEngine) {
  auto doc = MakeDoc(8, 8);
  ScriptDialog([](ui::DialogModel& dialog) {
    EXPECT_EQ(dialog.caption(), "RGBｶﾗｰ");
    dialog.UserSetText(CAdjustDlg::kFirstEdit, "40");
    dialog.PressButton(1);
    return dialog.result();
  });
  const HDIB before = doc->image;
  auto record = PrepareImageJob(ColourCommandKind(), 32843, *doc, nullptr);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(profile_.GetInt("Adjust", "Red", 0), 40);
  QuietProgress quiet;
  RunImageJobWork(ColourCommandKind(), *record, quiet);
  EXPECT_EQ(ApplyImageJobResult(std::move(record)), kOk);
  HDIB expected;
  ASSERT_EQ(AdjustDIBRGB(nullptr, before, &expected, 40, 0, 0), kOk);
  EXPECT_EQ(doc->image, expected);
}

// A user whose locale writes a decimal comma keeps the gamma the settings
// hold: the stored "2.20" opened as "2,00", OK then refused every value
// shown or typed, and the engine ran with the stored number cut at its point.
TEST_F(AdjustmentDialogsTest, GammaUnderACommaDecimalLocaleKeepsItsPoint) {
  platform::testing::CommaLocale comma;
  auto doc = MakeDoc(8, 8);
  for (const char* typed : {"", "1.35"}) {
    SCOPED_TRACE(typed);
    std::string opened_as, left_as;
    ScriptDialog([&](ui::DialogModel& dialog) {
      opened_as = dialog.Text(CGammaDlg::kGamma);
      if (*typed) dialog.UserSetText(CGammaDlg::kGamma, typed);
      dialog.UserLeaveControl(CGammaDlg::kGamma);
      left_as = dialog.Text(CGammaDlg::kGamma);
      dialog.PressButton(1);
      return dialog.result();
    });
    const HDIB before = doc->image;
    auto record = PrepareImageJob(ColourCommandKind(), 32844, *doc, nullptr);
    ASSERT_NE(record, nullptr) << "OK refused " << left_as;
    const std::string held = *typed ? typed : "2.20";
    EXPECT_EQ(opened_as, "2.20");
    EXPECT_EQ(left_as, held);
    EXPECT_EQ(profile_.GetString("Adjust", "Gamma", ""), held);
    QuietProgress quiet;
    RunImageJobWork(ColourCommandKind(), *record, quiet);
    EXPECT_EQ(ApplyImageJobResult(std::move(record)), kOk);
    HDIB expected;
    ASSERT_EQ(AdjustDIBGamma(nullptr, before, &expected, *typed ? 1.35f : 2.2f), kOk);
    EXPECT_EQ(doc->image, expected);
  }
}

}  // namespace
}  // namespace imageeditor
