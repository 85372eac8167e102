// Image arithmetic and channel combine: the engine's pixel rule, its
// conversions and resampling, ImageMagick's composites as the reference,
// and the two dialogs that choose open documents.
#include <gtest/gtest.h>

#include <unistd.h>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/processing/arithmetic.h"
#include "imageeditor/processing/colour/colour_services.h"
#include "imageeditor/processing/colour/tests/magick_compare.h"
#include "imageeditor/processing/dialogs/document_dialogs.h"
#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor {
namespace {

// The order the cases pin down: combine the two samples, divide, add the bias, then bring the sum
// into 0..255. 200 + 100 = 300, / 2 = 150, - 10 = 140. Without wrap the end is clamped (10 - 20
// gives 0, 200 + 100 gives 255); with wrap the low byte is kept, so -10 gives 246 and 255 * 255 =
// 65025 gives 1.
TEST(ImageArithmetic, PixelRule) {
  struct Case {
    int function, a, b, divisor, bias;
    bool wrap;
    int expected;
  } cases[] = {
      {kArithmeticSubtract, 10, 20, 1, 0, false, 0},
      {kArithmeticSubtract, 10, 20, 1, 0, true, 246},
      {kArithmeticSubtract, 10, 20, 3, 0, true, 253},  // -10 / 3 = -3
      {kArithmeticMultiply, 255, 255, 255, 0, false, 255},
      {kArithmeticMultiply, 255, 255, 1, 0, false, 255},
      {kArithmeticMultiply, 255, 255, 1, 0, true, 1},
      {kArithmeticAdd, 200, 100, 2, -10, false, 140},
      {kArithmeticDifference, 10, 200, 1, 0, false, 190},
      {kArithmeticDarkest, 10, 200, 1, 5, false, 15},
      {kArithmeticLightest, 10, 200, 1, 100, false, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.function << " " << c.a << " " << c.b);
    EXPECT_EQ(ArithmeticValue(c.function, c.a, c.b, c.divisor, c.bias, c.wrap), c.expected);
  }
}

// EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning an
// HDIB cannot do.
HDIB Solid(std::uint32_t w, std::uint32_t h, std::uint32_t bits, std::uint8_t r, std::uint8_t g,
           std::uint8_t b) {
  HDIB image;
  EXPECT_EQ(CreateDIB(&image, w, h, bits, false, r, g, b), kOk);
  return image;
}

TEST(ImageArithmetic, ConvertsResamplesAndPicksChannels) {
  const HDIB first = Solid(20, 10, 24, 100, 50, 30);
  const HDIB second = Solid(7, 3, 24, 1, 2, 60);
  HDIB out;
  // The red of the first and the blue of the second: an 8-bit grey image of
  // the first's size.
  ASSERT_EQ(CombineImagesArithmetic(nullptr, first, second, &out, 3, 1, 1, 0, false, kArithmeticAdd), kOk);
  DibAccess grey(out);
  EXPECT_EQ(grey.bits(), 8u);
  EXPECT_EQ(grey.width(), 20u);
  EXPECT_EQ(grey.height(), 10u);
  // 100 (red) + 60 (blue). Column 7 of row 5 lies outside the 7 x 3 second image, so the value
  // also shows that the second was stretched to the first's size.
  EXPECT_EQ(grey.row(5)[7], 160);
  EXPECT_TRUE(IsDIBGreyScaled(out));

  // A palette first image is raised to 24 bits: its channels are its
  // palette's colours (the cube's white here).
  const HDIB palette = Solid(20, 10, 8, 255, 255, 255);
  ASSERT_EQ(CombineImagesArithmetic(nullptr, palette, first, &out, 4, 4, 1, 0, false, kArithmeticSubtract), kOk);
  DibAccess colour(out);
  EXPECT_EQ(colour.bits(), 24u);
  // Rows are stored blue first: index 0 is white less the blue 30, index 2 white less the red 100.
  EXPECT_EQ(colour.row(0)[0], 255 - 30);
  EXPECT_EQ(colour.row(0)[2], 255 - 100);

  // A divisor of 0 is refused, and the result left in `out` by the call before is cleared, not
  // kept.
  EXPECT_EQ(CombineImagesArithmetic(nullptr, first, second, &out, 4, 4, 0, 0, false, 0), kBadArgument);
  EXPECT_FALSE(out);
}

TEST(ImageArithmetic, MatchesImageMagicksComposites) {
  if (!testing::HasImageMagick()) GTEST_SKIP() << "no ImageMagick";
  const HDIB a = testing::NoisyImage();
  HDIB b = testing::NoisyImage();
  DibAccess rows(b);
  // Reversing the 64 * 3 bytes of a row mirrors its pixels and also swaps their blue and red.
  for (std::uint32_t y = 0; y < 48; ++y) std::reverse(rows.row(y), rows.row(y) + 64 * 3);
  // mkdtemp writes the folder's name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/qrx_arith_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  testing::WritePnm(a, folder + "/a.ppm");
  testing::WritePnm(b, folder + "/b.ppm");
  struct Case {
    int function;
    const char* compose;  // the first image is the destination: Minus_Src is a - b
    int tolerance;
  } cases[] = {
      {kArithmeticAdd, "Plus", 0},         {kArithmeticSubtract, "Minus_Src", 0},
      {kArithmeticDifference, "Difference", 0}, {kArithmeticDarkest, "Darken", 0},
      {kArithmeticLightest, "Lighten", 0}, {kArithmeticMultiply, "Multiply", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compose);
    HDIB out;
    // Multiply needs the divisor 255 to match a composite on samples scaled to 0..1: 255 * 255 /
    // 255 stays 255. That division is where rounding may differ, hence its tolerance of 1. Wrap is
    // off because the composites clamp.
    ASSERT_EQ(CombineImagesArithmetic(nullptr, a, b, &out, 4, 4,
                                      c.function == kArithmeticMultiply ? 255 : 1, 0, false,
                                      c.function),
              kOk);
    const std::string magick = testing::Magick(
        folder + "/a.ppm " + folder + "/b.ppm -compose " + c.compose + " -composite", "rgb");
    EXPECT_LE(testing::LargestDifference(testing::Samples(out), magick), c.tolerance);
  }
  std::filesystem::remove_all(folder);
}

class DocumentDialogsTest : public testing::QrxDocTest {
 protected:
  // Members are built before this body runs, so conversions_ exists when it is handed over.
  DocumentDialogsTest() {
    InstallColourEngineServices(app_, conversions_);
    InstallImageMenuServices(app_);
  }
  ColourEngineConversions conversions_;
};

TEST_F(DocumentDialogsTest, ArithmeticOfTwoOpenImagesOpensAThird) {
  auto first = MakeDoc(30, 20, 24);
  first->title = "Image1";
  auto second = MakeDoc(10, 10, 24);
  second->title = "Image2";
  host_.open_documents = {first.get(), second.get()};
  std::string label;
  // The script stands in for the user when the command opens the dialog, so it has to be set
  // before OnCommand. The label is copied out here because the dialog is gone once the command
  // returns.
  ScriptDialog([&](ui::DialogModel& d) {
    label = d.Text(CArithmeticDlg::kOutputSize);
    EXPECT_EQ(d.Selection(CArithmeticDlg::kSecond), 1);
    EXPECT_FALSE(d.Enabled(1161));  // all channels stored: no channel choice
    d.UserSetChecked(1152, true);   // absolute difference
    d.PressButton(1);
    return d.result();
  });
  // Must precede the command: this stored setting is what disables control 1161 in the script
  // above.
  profile_.WriteInt("Arithmetic", "AllChannels", 1);
  ASSERT_TRUE(first->IsCommandEnabled(kCmdImageArithmetic));
  first->OnCommand(kCmdImageArithmetic);
  EXPECT_EQ(label, "出力ｻｲｽﾞ: 30 x 20");
  ASSERT_EQ(host_.created.size(), 1u);
  EXPECT_EQ(host_.created[0]->width, 30u);
  EXPECT_EQ(host_.created[0]->bits, 24u);
  // The default -1 tells a missing key from a stored choice; 3 is what checking 1152 leaves
  // behind.
  EXPECT_EQ(profile_.GetInt("Arithmetic", "Function", -1), 3);

  // With only one open image, both sources are that image.
  host_.open_documents = {second.get()};
  ScriptDialog([&](ui::DialogModel& d) {
    EXPECT_EQ(d.Selection(CArithmeticDlg::kSecond), 0);
    d.PressButton(1);
    return d.result();
  });
  second->OnCommand(kCmdImageArithmetic);
  EXPECT_EQ(host_.created.size(), 2u);
}

TEST_F(DocumentDialogsTest, CombineChoosesGreyImagesAndSyncsByTitle) {
  auto colour = MakeDoc(8, 8, 24);
  host_.open_documents = {colour.get()};
  // Answers OK only if the dialog is still open; one that has already closed itself keeps its own
  // result.
  ScriptDialog([](ui::DialogModel& d) { return d.is_open() ? 1 : d.result(); });
  colour->OnCommand(kCmdCombineChannels);
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_EQ(messages_.messages.back().text,
            "この機能を使用するためには少なくとも 1枚の 8ﾋﾞｯﾄ ｸﾞﾚｰｽｹｰﾙ画像を開いている必要があります。");
  EXPECT_TRUE(host_.created.empty());

  std::vector<std::unique_ptr<CQRXDoc>> greys;
  // The first character gives the colour (赤 red, 緑 green, 青 blue), the rest is the title to match.
  // Image3 has two greens, at 1 and 3, and "other" has a red alone.
  for (const char* title : {"赤Image3", "緑Image3", "青Image3", "緑Image3", "赤other"}) {
    greys.push_back(MakeDoc(8, 8, 8, true));
    greys.back()->title = title;
  }
  std::vector<CQRXDoc*> open = {colour.get()};
  for (auto& g : greys) open.push_back(g.get());
  // The colour document is passed too but not listed: six documents give five items, so list index
  // i is greys[i], not open[i].
  CCombineChannelsDlg dialog(open);
  dialog.sync = 1;
  dialog.Open();
  EXPECT_EQ(dialog.Control(CCombineChannelsDlg::kRed).items.size(), 5u);
  EXPECT_EQ(dialog.Selection(CCombineChannelsDlg::kGreen), 3);  // the last one listed
  EXPECT_EQ(dialog.Selection(CCombineChannelsDlg::kBlue), 2);
  dialog.UserSelect(CCombineChannelsDlg::kRed, 4);  // no partner: unchanged
  EXPECT_EQ(dialog.Selection(CCombineChannelsDlg::kGreen), 3);
  dialog.PressButton(1);
  // Sync only moves selections and is no condition for OK: a red from "other" with the green of
  // Image3 is accepted.
  EXPECT_EQ(dialog.red, greys[4].get());
  EXPECT_EQ(dialog.green, greys[3].get());

  // Through the document: the result opens as a new document.
  host_.open_documents = open;
  ScriptDialog([](ui::DialogModel& d) {
    d.PressButton(1);
    return d.result();
  });
  // Sent to a grey document this time; the earlier refusal created nothing, so the count below is
  // this result alone.
  greys[0]->OnCommand(kCmdCombineChannels);
  ASSERT_EQ(host_.created.size(), 1u);
  EXPECT_EQ(host_.created[0]->bits, 24u);
}

}  // namespace
}  // namespace imageeditor
