/*
 * Runs whole retouch, smudge and clone strokes on small in-memory images and checks the pixels
 * they leave against hand-worked values, a plain reference kernel or scipy. A test first sets a
 * flat tip in the shared paint state, so that the dab's square and weight are known, then creates
 * the stroke, moves it if needed and calls End before the pixels are read. Creating the stroke
 * already paints at the press, so many tests never call MoveTo. Clone strokes also need an earlier
 * PickCloneSource, whose choice stays in the paint state for later strokes.
 */
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "imageeditor/paint/clone_brush.h"
#include "imageeditor/paint/retouch_brush.h"
#include "imageeditor/tests/peer_tools.h"
#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor::paint {
namespace {

class MarkerRecorder : public StrokeView {
 public:
  // A null, which removes the cross-hair, is stored as {-1, -1} so that the removal keeps its
  // place in the order of calls.
  void SetCloneMarker(const ImagePoint* at) override {
    markers.push_back(at ? *at : ImagePoint{-1, -1});
  }
  std::vector<ImagePoint> markers;
};

class BrushTest : public imageeditor::testing::QrxDocTest {
 protected:
  // Sets the tip bytes directly instead of building them, so every pixel of the size × size square
  // has the same weight. A coverage of 128 makes Blend take the new colour entirely, 64 half of
  // it. The parameters must agree with the image: one tip of exactly size × size bytes.
  void FlatTip(int size, int coverage) {
    app_.paint.tip = {0, size, 0, coverage, 100, 255, 1};
    app_.paint.tip_image.assign(static_cast<std::size_t>(size) * size,
                                static_cast<std::uint8_t>(coverage));
  }
  // The status is checked with EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  std::unique_ptr<CQRXDoc> Grey(std::uint32_t w, std::uint32_t h, std::uint8_t value) {
    auto doc = std::make_unique<CQRXDoc>(app_, &host_);
    EXPECT_EQ(CreateDIB(&doc->image, w, h, 8, true, value, value, value), kOk);
    doc->UpdateImageState();
    return doc;
  }
  // Reads one byte of a pixel: in a 24-bit image x = 2, channel 1 is byte 7 of the row. It needs
  // at least 8 bits per pixel, since below that bits / 8 is 0. The cast only satisfies DibAccess;
  // nothing is written.
  static int At(const HDIB& dib, int x, int y, int channel = 0) {
    DibAccess a(const_cast<HDIB&>(dib));
    return a.row(y)[x * (a.bits() / 8) + channel];
  }
  // Correlation with the edge pixels repeated, divided towards zero, biased
  // and clamped: what a kernel mode gives at full cover.
  static int Expected(const HDIB& dib, const RetouchKernel& k, int x, int y, int channel) {
    const DibLayout l = LayoutOf(dib);
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // Clamping repeats the edge: at (0, 0) the four offsets with dx and dy of -1 or 0 all read
        // the corner pixel itself.
        const int sx = std::clamp(x + dx, 0, static_cast<int>(l.width) - 1);
        const int sy = std::clamp(y + dy, 0, static_cast<int>(l.height) - 1);
        sum += k.weights[dy + 1][dx + 1] * At(dib, sx, sy, channel);
      }
    // The bias is added after the division, which drops the fraction towards zero: -7 / 2 is -3,
    // where a shift or floor would give -4.
    return std::clamp(sum / k.divisor + k.bias, 0, 255);
  }
};

// Soften turns 193 into 194 but leaves 0 alone, so its gain comes from the weights and not from a
// positive bias. At opacity 64 the result 105 from 100 means a full kernel value of 110 or 111, as
// (100 × 64 + 64 × 110) >> 7 = 105.
TEST_F(BrushTest, KernelModesOnFlatAreas) {
  struct Case {
    int mode;
    int value, opacity;
    int expected;
  } cases[] = {
      {kRetouchLighten, 250, 128, 255}, {kRetouchDarken, 5, 128, 0},
      {kRetouchSoften, 193, 128, 194},  {kRetouchSoften, 0, 128, 0},
      {kRetouchEmboss, 77, 128, 128},   {kRetouchSharpen, 100, 128, 100},
      // Opacity 64 moves half way, rounded down.
      {kRetouchLighten, 100, 64, 105},  {kRetouchDarken, 101, 64, 96},
  };
  for (const Case& c : cases) {
    auto doc = Grey(5, 5, static_cast<std::uint8_t>(c.value));
    FlatTip(1, c.opacity);
    auto stroke = RetouchStroke(*doc, {2, 2}, false, c.mode);
    ASSERT_TRUE(stroke);
    stroke->End();
    EXPECT_EQ(At(doc->image, 2, 2), c.expected) << "mode " << c.mode << " on " << c.value;
    // The kernel reads the neighbours, but only the pixel under the one-pixel tip may change.
    EXPECT_EQ(At(doc->image, 1, 2), c.value);
  }
}

// The pixel (3, 3) lies on the first bright diagonal, with (2, 2), (3, 2) and (2, 3) dark beside
// it. The bound is 128 because that is what emboss gives on a flat area.
TEST_F(BrushTest, EmbossGoesDarkOnAnEdgeFromDarkToBright) {
  auto doc = Grey(6, 6, 0);
  DibAccess a(doc->image);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) a.row(y)[x] = x + y >= 6 ? 200 : 20;
  FlatTip(1, 128);
  RetouchStroke(*doc, {3, 3}, false, kRetouchEmboss)->End();
  EXPECT_LT(At(doc->image, 3, 3), 128);
}

TEST_F(BrushTest, KernelsCoverTheDabWithEdgesRepeated) {
  // One dab covering a whole random picture at full cover: every pixel is
  // the kernel's value, the corners and edges using their own pixels.
  std::mt19937 random(118);
  // The generator is seeded once outside the loops, so the ten runs get different pictures, yet
  // the same ones each time the test runs.
  for (int mode = 0; mode <= 4; ++mode)
    for (bool colour : {false, true}) {
      auto doc = colour ? MakeDoc(9, 7) : Grey(9, 7, 0);
      DibAccess a(doc->image);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9 * (colour ? 3 : 1); ++x) a.row(y)[x] = random() % 256;
      // Expected must read the pixels from before the stroke. This also catches a kernel that
      // works in place and feeds already changed neighbours into the next pixel.
      const HDIB before = doc->image;
      // Centred on (4, 3), the tip spans columns 0 to 8 and rows -1 to 7, so it covers the whole
      // picture and its first and last rows are clipped.
      FlatTip(9, 128);
      RetouchStroke(*doc, {4, 3}, false, mode)->End();
      const RetouchKernel& k = RetouchKernelFor(mode);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
          for (int c = 0; c < (colour ? 3 : 1); ++c)
            ASSERT_EQ(At(doc->image, x, y, c), Expected(before, k, x, y, c))
                << "mode " << mode << " at " << x << "," << y << " channel " << c;
    }
}

TEST_F(BrushTest, KernelsMatchScipyConvolveOnTheDabSquare) {
  // The echo runs only if the import succeeds, so any other output skips the test instead of
  // failing it.
  if (imageeditor::testing::RunCommand("/usr/bin/python3 -c 'import scipy.ndimage' 2>/dev/null && echo yes") !=
      "yes\n")
    GTEST_SKIP() << "python3-scipy is not installed";
  imageeditor::testing::ScratchFolder scratch;
  std::mt19937 random(3);
  for (int mode = 0; mode <= 4; ++mode) {
    auto doc = Grey(11, 11, 0);
    DibAccess a(doc->image);
    std::ostringstream picture;
    for (int y = 0; y < 11; ++y) {
      for (int x = 0; x < 11; ++x) {
        a.row(y)[x] = random() % 256;
        picture << int(a.row(y)[x]) << ' ';
      }
      picture << '\n';
    }
    const RetouchKernel& k = RetouchKernelFor(mode);
    std::ostringstream kernel;
    for (auto& row : k.weights) kernel << row[0] << ' ' << row[1] << ' ' << row[2] << '\n';
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // Python reads them.
    std::ofstream(scratch.path() / "picture.txt") << picture.str();
    std::ofstream(scratch.path() / "kernel.txt") << kernel.str();
    // scipy's convolve flips the kernel, so it is handed over flipped to give a correlation.
    // np.trunc matches C++ integer division for negative sums, where Python's // would round down.
    std::ofstream(scratch.path() / "peer.py")
        << "import sys, numpy as np\n"
           "from scipy import ndimage\n"
           "a = np.loadtxt(sys.argv[1], dtype=np.int64)\n"
           "k = np.loadtxt(sys.argv[2], dtype=np.int64)\n"
           "s = ndimage.convolve(a, k[::-1, ::-1], mode='nearest')\n"
           "f = np.clip(np.trunc(s / int(sys.argv[3])).astype(np.int64) + int(sys.argv[4]), 0, 255)\n"
           "print(' '.join(str(v) for v in f[2:9, 2:9].ravel()))\n";
    const std::string peer = imageeditor::testing::RunCommand(
        "cd " + scratch.path().string() + " && /usr/bin/python3 peer.py picture.txt kernel.txt " +
        std::to_string(k.divisor) + " " + std::to_string(k.bias));
    // A tip of 7 at (5, 5) covers 2 to 8 on both axes, the slice the script prints. The kernel
    // reads only 1 to 9 there, so edge handling plays no part.
    FlatTip(7, 128);
    RetouchStroke(*doc, {5, 5}, false, mode)->End();
    std::string ours;
    for (int y = 2; y < 9; ++y)
      for (int x = 2; x < 9; ++x) ours += std::to_string(At(doc->image, x, y)) + ' ';
    // Python's print ends with a newline and has no trailing space, so the last separator is
    // replaced to let the strings compare equal.
    ours.back() = '\n';
    EXPECT_EQ(ours, peer) << "mode " << mode;
  }
}

TEST_F(BrushTest, SmudgeCarriesThePickedUpColour) {
  // A click without motion changes nothing, whatever the opacity.
  for (int opacity : {128, 64, 1}) {
    auto doc = MakeDoc(8, 8);
    const HDIB before = doc->image;
    FlatTip(5, opacity);
    SmudgeStroke(*doc, {3, 3}, false)->End();
    EXPECT_EQ(doc->image, before) << opacity;
  }
  // From red into white: at full cover the red is copied exactly; at 64 it
  // fades with every pixel passed.
  for (int opacity : {128, 64}) {
    auto doc = std::make_unique<CQRXDoc>(app_, &host_);
    ASSERT_EQ(CreateDIB(&doc->image, 8, 1, 24, false, 255, 255, 255), kOk);
    doc->UpdateImageState();
    // Bytes run blue, green, red. Clearing the first two leaves red at 255 in both colours, so the
    // green channel alone shows how much red was carried.
    DibAccess(doc->image).row(0)[1] = 0;  // pixel 0 red: blue and green 0
    DibAccess(doc->image).row(0)[0] = 0;
    FlatTip(1, opacity);
    auto stroke = SmudgeStroke(*doc, {0, 0}, false);
    stroke->MoveTo({5, 0});
    stroke->End();
    if (opacity == 128) {
      for (int x = 0; x <= 5; ++x) EXPECT_EQ(At(doc->image, x, 0, 1), 0) << x;
      EXPECT_EQ(At(doc->image, 6, 0, 1), 255);
    } else {
      // carried = (255 × 64 × 1024 + 64 × 0) >> 7 = 130560, (130560 + 512) >> 10 = 128.
      EXPECT_EQ(At(doc->image, 1, 0, 1), 128);
      // Repeating the formula above gives 128, 191, 223, 239 and 247 for pixels 1 to 5: the
      // carried colour takes in half of the white at each step.
      for (int x = 2; x <= 5; ++x) EXPECT_GT(At(doc->image, x, 0, 1), At(doc->image, x - 1, 0, 1));
      EXPECT_EQ(At(doc->image, 3, 0, 2), 255);
    }
  }
}

TEST_F(BrushTest, RetouchRefusesPaletteImages) {
  // An 8-bit image from MakeDoc has a palette, unlike one from Grey, so depth alone does not
  // decide the refusal.
  auto doc = MakeDoc(4, 4, 8);
  const HDIB before = doc->image;
  FlatTip(3, 128);
  EXPECT_FALSE(RetouchStroke(*doc, {1, 1}, false, kRetouchLighten));
  EXPECT_FALSE(SmudgeStroke(*doc, {1, 1}, false));
  EXPECT_EQ(doc->image, before);
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_EQ(messages_.messages[0].text, kOnlyColourOrGreyMessage);
}

TEST_F(BrushTest, CloneRefusalsComeInOrder) {
  FlatTip(3, 128);
  auto target = MakeDoc(10, 10);
  auto grey = Grey(10, 10, 9);
  auto palette = MakeDoc(10, 10, 8);
  EXPECT_FALSE(CloneBrushStroke(*target, {2, 2}, false));
  // Picking on a palette image is refused and keeps the old source.
  EXPECT_FALSE(PickCloneSource(*palette, {1, 1}, nullptr));
  EXPECT_EQ(app_.paint.clone_document, nullptr);
  EXPECT_TRUE(PickCloneSource(*grey, {1, 1}, nullptr));
  EXPECT_EQ(messages_.beeps.size(), 1u);
  EXPECT_FALSE(PickCloneSource(*palette, {1, 1}, nullptr));
  EXPECT_EQ(app_.paint.clone_document, grey.get());
  // The grey source has 8 bits and the target 24, so this gives the differing-type message. The
  // palette target on the next line matches in depth and is refused for its palette instead.
  EXPECT_FALSE(CloneBrushStroke(*target, {2, 2}, false));
  EXPECT_FALSE(CloneBrushStroke(*palette, {2, 2}, false));  // same depth, target not grey
  // A closed source is forgotten.
  grey.reset();
  // The source document has been destroyed, so the stroke must report a missing source and not
  // follow the old pointer.
  EXPECT_FALSE(CloneBrushStroke(*target, {2, 2}, false));
  std::vector<std::string> texts;
  for (const auto& m : messages_.messages) texts.push_back(m.text);
  const std::string none =
      "ｸﾛｰﾝ ﾌﾞﾗｼを使用する前にｸﾛｰﾝ元を右ｸﾘｯｸもしくは [Shift] を押しながらｸﾘｯｸして指定する必要があります。";
  const std::string differ =
      "ｸﾛｰﾝ元とｸﾛｰﾝ先の画像のﾀｲﾌﾟが異なります。 新しいｸﾛｰﾝ元を選択してください。";
  EXPECT_EQ(texts, (std::vector<std::string>{none, kOnlyColourOrGreyMessage, kOnlyColourOrGreyMessage,
                                             differ, kOnlyColourOrGreyMessage, none}));
}

// In mode 0 the first stroke fixes the offset (2, 3) - (5, 5) = (-3, -2), so the press at (14, 3)
// copies from (11, 1). In mode 1 each press starts again at the picked point (2, 3).
TEST_F(BrushTest, AlignedClonesKeepTheFirstOffset) {
  struct Case {
    int mode;
    ImagePoint second_source;  // where the second stroke's press copies from
  } cases[] = {{0, {11, 1}}, {1, {2, 3}}};
  for (const Case& c : cases) {
    profile_.WriteInt("Brushes", "CloneMode", c.mode);
    auto source = MakeDoc(20, 20);
    auto target = std::make_unique<CQRXDoc>(app_, &host_);
    ASSERT_EQ(CreateDIB(&target->image, 20, 20, 24, false, 0, 0, 0), kOk);
    target->UpdateImageState();
    FlatTip(1, 128);
    ASSERT_TRUE(PickCloneSource(*source, {2, 3}, nullptr));
    CloneBrushStroke(*target, {5, 5}, false)->End();
    EXPECT_EQ(GetDIBPixelColor(5, 5, target->image), GetDIBPixelColor(2, 3, source->image));
    CloneBrushStroke(*target, {14, 3}, false)->End();
    EXPECT_EQ(GetDIBPixelColor(14, 3, target->image),
              GetDIBPixelColor(c.second_source.x, c.second_source.y, source->image))
        << "mode " << c.mode;
    // Source positions outside the source image leave the target alone.
    CloneBrushStroke(*target, {0, 0}, false)->End();
    // With the mode 0 offset, (0, 0) would copy from (-3, -2), outside the source, so the pixel
    // stays black. Mode 1 copies from (2, 3) here, hence the condition.
    if (c.mode == 0) EXPECT_EQ(GetDIBPixelColor(0, 0, target->image), 0u);
  }
}

// The source trails the brush by two pixels and is read from the image being painted. Pixel 4
// therefore copies pixel 2, which already holds pixel 0, and the first two pixels repeat along the
// row. Reading from a copy made at the press would give pixel 4 the old pixel 2.
TEST_F(BrushTest, CloningInOneImageRepeatsThePattern) {
  auto doc = MakeDoc(10, 1);
  FlatTip(1, 128);
  MarkerRecorder source_view;
  ASSERT_TRUE(PickCloneSource(*doc, {0, 0}, &source_view));
  auto stroke = CloneBrushStroke(*doc, {2, 0}, false, nullptr, &source_view);
  ASSERT_TRUE(stroke);
  stroke->MoveTo({8, 0});
  stroke->End();
  for (int x = 2; x <= 8; ++x)
    EXPECT_EQ(GetDIBPixelColor(x, 0, doc->image), GetDIBPixelColor(x % 2, 0, doc->image)) << x;
  // The cross-hair followed the source position and was taken away at the end.
  EXPECT_EQ(source_view.markers,
            (std::vector<ImagePoint>{{0, 0}, {6, 0}, {-1, -1}}));
}

}  // namespace
}  // namespace imageeditor::paint
