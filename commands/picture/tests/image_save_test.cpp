/*
 * Tests the save dialog's rules on the bare model, then the path and resolution helpers, then the
 * whole command. For the command, a scripted dialog supplies the answers and a fake rasterizer
 * paints a picture whose pixels can be predicted. The command runs from start to written file, and
 * the tests read that file back or inspect what the rasterizer was asked for. An empty answer
 * queue cancels the dialog, which lets a test see whether the command asked a second time.
 */
#include "commands/picture/image_save_command.h"

#include <fstream>

#include "commands/picture/image_save_dialog.h"
#include "commands/picture/tests/picture_fixture.h"
#include "platform/atomic_file.h"

namespace commands::picture {
namespace {

namespace fs = std::filesystem;

// The values sit on the edges of the units. 52,429 bytes over 1 MiB is the smallest excess that
// yields 05 hundredths, as 52,428 would truncate to 04.
TEST(ImageSaveDialog, MemoryTextByItsSize) {
  const struct {
    long long bytes;
    const char* text;
  } cases[] = {
      {1023, "必要なメモリ量：1023 byte"},
      {1024, "必要なメモリ量：1 KB"},
      {1048575, "必要なメモリ量：1023 KB"},
      {1048576 + 52429, "必要なメモリ量：1.05 MB"},  // the leading zero of the hundredths
      {1933354, "必要なメモリ量：1.84 MB"},
      {10485760, "必要なメモリ量：10 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(MemoryText(c.bytes), c.text) << c.bytes;
}

// One model goes through all the steps, so each expectation depends on the calls before it and the
// order matters.
TEST(ImageSaveDialog, RulesOfTheControls) {
  CImageSaveDlg d;
  d.has_document = true;
  d.paper_width = 210, d.paper_height = 297;  // A4
  d.has_view = true;
  d.client_width = 100, d.client_height = 50;
  d.colours = kBlackAndWhite;
  d.colour_resolution = 100, d.black_white_resolution = 400;
  d.path = "/tmp/plan.bmp";
  d.OnInitDialog();
  // 3,307 x 4,677 pixels, 1,933,354 bytes.
  EXPECT_EQ(d.resolution, 400);
  EXPECT_EQ(d.memory_text, "必要なメモリ量：1.84 MB");
  EXPECT_TRUE(d.colours_enabled());
  EXPECT_FALSE(d.compress_enabled());

  // A typed value is the black-and-white resolution; full colour shows its own.
  d.OnResolutionKillFocus(200);
  EXPECT_EQ(d.black_white_resolution, 200);
  d.OnColoursChanged(kFullColour);
  EXPECT_EQ(d.resolution, 100);
  d.OnColoursChanged(kBlackAndWhite);
  EXPECT_EQ(d.resolution, 200);

  d.OnTypeChanged(3);  // TIFF
  EXPECT_EQ(d.path, "/tmp/plan.tif");
  EXPECT_TRUE(d.compress_enabled());
  d.OnTypeChanged(2);  // JPEG: full colour, no colour choice
  EXPECT_EQ(d.path, "/tmp/plan.jpg");
  EXPECT_EQ(d.colours, kFullColour);
  EXPECT_FALSE(d.colours_enabled());
  d.OnTypeChanged(1);  // BMP again: the choice is back, full colour kept
  EXPECT_TRUE(d.colours_enabled());
  EXPECT_EQ(d.colours, kFullColour);

  // The display: the view's client area at 3 bytes a pixel.
  d.OnColoursChanged(kBlackAndWhite);
  d.OnDisplayClicked(true);
  EXPECT_EQ(d.colours, kFullColour);
  EXPECT_FALSE(d.resolution_enabled());
  EXPECT_FALSE(d.colours_enabled());
  // 100 x 50 x 3 is 15,000 bytes, and 15,000 / 1,024 truncates to 14.
  EXPECT_EQ(d.memory_text, "必要なメモリ量：14 KB");
}

TEST(ImageSaveRules, ExtensionsAndTheResolutionThatFits) {
  const struct {
    const char* path;
    int type;
    const char* out;
  } names[] = {
      {"plan", kTypeBmp, "plan.bmp"},         {"plan.", kTypeBmp, "plan.bmp"},
      {"plan.tiff", kTypeTiff, "plan.tiff"},  {"plan.jpeg", kTypeJpeg, "plan.jpeg"},
      {"plan.JPG", kTypeJpeg, "plan.JPG"},    {"plan.png", kTypeBmp, "plan.png.bmp"},
  };
  // The extension is matched without regard to case, a trailing dot is not doubled, and a foreign
  // extension stays as part of the name.
  for (const auto& n : names) EXPECT_EQ(WithTypeExtension(n.path, n.type), n.out) << n.path;
  EXPECT_EQ(DefaultPicturePath("/d/plan.mpz", kTypeTiff), "/d/plan.tif");

  // A3 at scale 1 in full colour: 420 x 297 mm.
  const long long at100 = PictureBytes(1653, 1169, kFullColour);
  // The size must be below the limit: one byte more than the picture passes, while a limit equal
  // to it is refused and gives 90. The second call swaps the corners to show that their order does
  // not matter.
  EXPECT_EQ(LowerResolutionToFit(0, 0, 420, 297, 1.0, 100, kFullColour, at100 + 1), 0);
  EXPECT_EQ(LowerResolutionToFit(420, 297, 0, 0, 1.0, 100, kFullColour, at100), 90);
  // Nothing fits (a ratio of 0): the lowering stops at 10.
  bool fits = true;
  EXPECT_EQ(LowerResolutionToFit(0, 0, 420, 297, 1.0, 400, kBlackAndWhite, 0, &fits), 10);
  EXPECT_FALSE(fits);
}

// Paints a picture with a black vertical line at drawing x = 0 and keeps
// what it was asked.
class LineRasterizer : public DrawingRasterizer {
 public:
  bool ClientSize(command::CommandView*, int* w, int* h) override {
    *w = 64, *h = 32;
    return true;
  }
  // The y axis is turned over: drawing y grows upwards, client y downwards from 32. The point (10,
  // 30) lands on pixel (10, 2).
  bool WorldToClient(command::CommandView*, double x, double y, int* px, int* py) override {
    *px = static_cast<int>(x), *py = static_cast<int>(32 - y);
    return true;
  }
  bool RenderArea(command::CommandView*, document::COrvaneDoc&, double l, double t, double ppu,
                  int w, int h, bool bw, exchange::raster::CDibImage* out) override {
    black_and_white = bw;
    left = l, top = t, pixels_per_unit = ppu, width = w, height = h;
    ++renders;
    if (!out->Create(w, h, 24)) return false;
    // Fills whole rows including their padding, which makes the picture white before the line is
    // drawn.
    std::fill(out->bits(), out->bits() + static_cast<std::size_t>(out->row_bytes()) * h, 0xFF);
    // Drawing x = 0 lies -left units from the left edge. With left = -10 and 10 pixels a unit,
    // that is column 100; a line outside the picture is not drawn.
    const int line_x = static_cast<int>(-l * ppu);
    for (int y = 0; y < h; ++y)
      if (line_x >= 0 && line_x < w) out->SetPixel(line_x, y, {0, 0, 0});
    return true;
  }
  bool CaptureView(command::CommandView*, exchange::raster::CDibImage* out) override {
    if (!out->Create(64, 32, 24)) return false;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) out->SetPixel(x, y, {static_cast<std::uint8_t>(x), 0, 0});
    return true;
  }
  double left = 0, top = 0, pixels_per_unit = 0;
  int width = 0, height = 0, renders = 0;
  bool black_and_white = false;
};

class ImageSaveTest : public PictureCommandTest {
 protected:
  // The paper is 40 x 20 mm at scale 1 with its left edge at x = -10 and its top at y = 20, so the
  // line at x = 0 crosses it. The services installed here capture this fixture and are valid only
  // while it lives.
  ImageSaveTest() {
    auto& page = h.doc().page_settings();
    page.drawing_scale = 1.0;
    page.paper_width = 40, page.paper_height = 20;
    page.paper_origin_x = -10, page.paper_origin_y = 20;
    InstalledPictureServices().rasterizer = &rasterizer;
    InstalledPictureServices().available_page_file = [this] { return available; };
    InstalledPictureServices().drawing_path = [this](document::COrvaneDoc*) {
      return (folder / "plan.mpz").string();
    };
    InstalledPictureServices().run_save_dialog = [this](CImageSaveDlg& d) {
      ++dialogs;
      if (answers.empty()) return false;
      const Answer a = answers.front();
      answers.pop_front();
      d.path = a.path.empty() ? d.path : a.path;
      // The order follows the dialog's rules. The type comes first because JPEG forces full
      // colour, and the resolution comes after the colours because it is stored for the colours
      // then chosen.
      d.OnTypeChanged(a.type + 1);
      if (a.type != kTypeJpeg) d.OnColoursChanged(a.colours);
      d.OnResolutionKillFocus(a.dpi);
      // The display flag is set directly, without OnDisplayClicked, so the colours stay as
      // answered and the command has to cope with black and white.
      d.display = a.display, d.area = a.area, d.compress = a.compress;
      shown_paths.push_back(d.path);
      return true;
    };
  }
  struct Answer {
    int type = kTypeBmp, colours = kBlackAndWhite, dpi = 254, display = 0, area = 0, compress = 1;
    std::string path;
  };
  // A failed load is recorded but still returns the image, so callers assert its size before
  // reading pixels.
  exchange::raster::CDibImage Written(const fs::path& file, int type) {
    exchange::raster::CDibImage image;
    if (type == kTypeTiff)
      EXPECT_TRUE(image.LoadTiff(file));
    else
      EXPECT_TRUE(image.Load(file));
    return image;
  }

  LineRasterizer rasterizer;
  // Large enough that the memory check passes unless a test lowers it.
  long long available = 1LL << 40;
  std::deque<Answer> answers;
  std::vector<std::string> shown_paths;
  int dialogs = 0;
};

// The paper at 254 dpi (10 pixels a millimetre) in black and white: drawn
// pixels 0 in BMP, 1 in a min-is-white TIFF; full colour in JPEG whatever
// was chosen.
TEST_F(ImageSaveTest, ThePaperIsWrittenInEachTypeWithItsLinesWhereTheyAre) {
  const struct {
    Answer answer;
    const char* file;
    int bits;
  } cases[] = {
      {{kTypeBmp, kBlackAndWhite}, "plan.bmp", 1},
      {{kTypeTiff, kBlackAndWhite}, "plan.tif", 1},
      {{kTypeTiff, kFullColour}, "plan.tif", 24},
      {{kTypeJpeg, kBlackAndWhite}, "plan.jpg", 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Two cases write plan.tif; removing the old file proves that the one read was written by this
    // case.
    fs::remove(folder / c.file);
    answers = {c.answer};
    h.Start(CImageSave::kCommandId);
    EXPECT_EQ(h.app().current_command(), nullptr);
    EXPECT_EQ(rasterizer.width, 401);  // 40 mm at 10 pixels a mm, and one more
    EXPECT_EQ(rasterizer.height, 201);
    EXPECT_DOUBLE_EQ(rasterizer.left, -10);
    EXPECT_DOUBLE_EQ(rasterizer.top, 20);
    const exchange::raster::CDibImage image = Written(folder / c.file, c.answer.type);
    ASSERT_EQ(image.width(), 401);
    EXPECT_EQ(image.bit_count(), c.bits);
    // 254 dpi in pixels a metre (JPEG files carry none here).
    if (c.answer.type != kTypeJpeg) EXPECT_EQ(image.header_field(24), 10000);
    exchange::raster::PixelColor on_line, off_line;
    // Column 100 is 10 mm from the left edge, on the line; column 150 is 5 mm beside it. The loose
    // bounds of 100 and 600 leave room for JPEG losses.
    ASSERT_TRUE(image.GetPixel(100, 50, &on_line));
    ASSERT_TRUE(image.GetPixel(150, 50, &off_line));
    EXPECT_LT(on_line.red + on_line.green + on_line.blue, 100);
    EXPECT_GT(off_line.red + off_line.green + off_line.blue, 600);
  }
  // The choice is kept in the settings.
  ImageSaveSettings kept;
  // The JPEG case ran last, so its values are the ones kept: full colour although black and white
  // was answered, with 254 stored as the full-colour resolution.
  kept.Load();
  EXPECT_EQ(kept.nType, kTypeJpeg);
  EXPECT_EQ(kept.nBitCount, kFullColour);
  EXPECT_EQ(kept.nDPI24, 254);
}

TEST_F(ImageSaveTest, BlackAndWhiteTiffIsGroupFourMinIsWhiteUnlessUncompressed) {
  for (int compress : {1, 0}) {
    SCOPED_TRACE(compress);
    Answer a{kTypeTiff, kBlackAndWhite};
    a.compress = compress;
    answers = {a};
    h.Start(CImageSave::kCommandId);
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(folder / "plan.tif", &bytes));
    // The TIFF's compression tag (259) holds 4 or 1, photometric (262) 0.
    auto tag = [&](int id) {
      const auto u16 = [&](std::size_t at) {
        return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
      };
      // The directory's offset is read from three bytes, low byte first, which is enough for a
      // file below 16 MiB.
      std::size_t ifd = static_cast<std::uint8_t>(bytes[4]) | static_cast<std::uint8_t>(bytes[5]) << 8 |
                        static_cast<std::uint8_t>(bytes[6]) << 16;
      const int n = u16(ifd);
      // Entries are 12 bytes long and follow a 2-byte count. A short value sits 8 bytes into its
      // entry; a tag not found gives -1, which matches no expected value.
      for (int i = 0; i < n; ++i)
        if (u16(ifd + 2 + 12 * i) == id) return u16(ifd + 2 + 12 * i + 8);
      return -1;
    };
    ASSERT_EQ(bytes.substr(0, 2), "II");
    EXPECT_EQ(tag(259), compress ? 4 : 1);
    EXPECT_EQ(tag(262), 0);
  }
}

TEST_F(ImageSaveTest, TooLittleMemoryNamesAResolutionAndBringsTheDialogBack) {
  // The paper at 254 dpi in full colour is 401 x 201 x 3 bytes: a limit
  // under it is refused and the first resolution that fits is named.
  available = 2 * 100000;  // ratio 50 %: 100,000 bytes
  h.app().settings.nSaveDIBMemRatio = 50;
  answers = {{kTypeBmp, kFullColour}};
  h.Start(CImageSave::kCommandId);
  // The second run is the dialog coming back after the refusal; with no answer left it is
  // cancelled. No render means the check came before any painting.
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(rasterizer.renders, 0);
  // 40 x 20 mm: 120 dpi gives 188 x 94 x 3 = 53,016; 130 gives 204 x 102 x 3 = 62,424 ...
  int fitting = 254;
  // Repeats the steps of 10 down from 254. At 174 dpi the picture is 274 x 137 x 3 = 112,614
  // bytes, still too much; at 164 it is 258 x 129 x 3 = 99,846, so 164 is named.
  while (PictureBytes(static_cast<long long>(40 * fitting * 0.03937007874015748),
                      static_cast<long long>(20 * fitting * 0.03937007874015748), kFullColour) >=
         100000)
    fitting -= 10;
  EXPECT_EQ(h.last_message(),
            "メモリが十分でありません。\nDPIを " + std::to_string(fitting) + " 以下にしてください。");
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_FALSE(fs::exists(folder / "plan.bmp"));
}

TEST_F(ImageSaveTest, AreaStepsInAnyOrderGiveTheSameRectangle) {
  Answer a{kTypeBmp, kBlackAndWhite};
  a.area = 1;
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    answers = {a};
    h.Start(CImageSave::kCommandId);
    EXPECT_EQ(h.last_prompt(), "範囲指定の一点目を指示：");
    h.ClickAt(reversed ? 5 : -5, reversed ? 2 : 12);
    EXPECT_EQ(h.last_prompt(), "範囲指定の二点目を指示：");
    // Escape after the first corner drops it, so that corner has to be clicked again before the
    // second.
    h.Key(27);  // back to the first corner
    EXPECT_EQ(h.last_prompt(), "範囲指定の一点目を指示：");
    h.ClickAt(reversed ? 5 : -5, reversed ? 2 : 12);
    h.ClickAt(reversed ? -5 : 5, reversed ? 12 : 2);
    EXPECT_EQ(h.app().current_command(), nullptr);
    // The left edge is the smaller x and the top the larger y, whichever corner came first. Ten
    // units at 10 pixels each, and one more, give 101.
    EXPECT_DOUBLE_EQ(rasterizer.left, -5);
    EXPECT_DOUBLE_EQ(rasterizer.top, 12);
    EXPECT_EQ(rasterizer.width, 101);
    EXPECT_EQ(rasterizer.height, 101);
  }
}

TEST_F(ImageSaveTest, TheDisplayIsSavedAsShownOrItsPickedPart) {
  Answer a{kTypeBmp, kBlackAndWhite};
  a.display = 1;
  answers = {a};
  h.Start(CImageSave::kCommandId);
  exchange::raster::CDibImage whole = Written(folder / "plan.bmp", kTypeBmp);
  EXPECT_EQ(whole.width(), 64);
  // Full colour although the answer said black and white: the display is saved as captured.
  EXPECT_EQ(whole.bit_count(), 24);
  EXPECT_EQ(whole.header_field(24), 2834);

  a.area = 1;
  answers = {a};
  h.Start(CImageSave::kCommandId);
  // The corners map to client pixels (10, 2) and (20, 10), a part of 10 x 8. Unlike a rendered
  // area, it gets no extra pixel.
  h.ClickAt(10, 30);
  h.ClickAt(20, 22);
  exchange::raster::CDibImage part = Written(folder / "plan.bmp", kTypeBmp);
  ASSERT_EQ(part.width(), 10);
  ASSERT_EQ(part.height(), 8);
  exchange::raster::PixelColor c;
  ASSERT_TRUE(part.GetPixel(3, 0, &c));
  // Column 3 of the part is client column 10 + 3, and the capture stores the column as red.
  EXPECT_EQ(c.red, 13);  // client x 13
}

TEST_F(ImageSaveTest, AFailedWriteIsReported) {
  Answer a{kTypeBmp, kBlackAndWhite};
  // The folder does not exist, so the file cannot be created there; the command has to report it
  // and end without asking again.
  a.path = (folder / "missing" / "plan.bmp").string();
  answers = {a};
  h.Start(CImageSave::kCommandId);
  EXPECT_EQ(h.last_message(), "画像の書き込みに失敗しました。");
  EXPECT_EQ(h.app().current_command(), nullptr);
}

}  // namespace
}  // namespace commands::picture
