/*
 * Checks the way an image goes to disk: the extension and sub-type are settled from the format
 * table, PrepareDIBForFormat asks about a colour conversion and has it made, and EncodeImageFile
 * or EncodeImageBytes writes the picture. Replies are queued in RecordingUserServices before a
 * call, and the messages shown are read back after it. The file tests work in a scratch folder and
 * look at what is left on disk. The last two tests stay in memory: they encode generated pictures,
 * decode the bytes again and compare the pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "imageeditor/dib.h"
#include "imageeditor/save_formats.h"
#include "imageeditor/save_image.h"
#include "imageeditor/tests/peer_tools.h"
#include "platform/atomic_file.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

TEST(SaveExtensionTest, KeepsShortExtensionsAndReplacesOthers) {
  struct Case {
    const char* path;
    int format;
    bool keep;
    const char* expected;
  };
  // With keep set, a three-letter extension stays even when it belongs to another format
  // (photo.tif saved as 10), while .jpeg becomes .jpg and a bare name gets the format's own.
  // Without keep, scan.gif becomes scan.jpg. A dot in a folder name does not count as an
  // extension, with either kind of slash. Numbers 0 and 29 name no format, so the path is left as
  // it is.
  const Case cases[] = {
      {"photo.jpeg", 10, true, "photo.jpg"},   {"photo.tif", 10, true, "photo.tif"},
      {"scan", 6, true, "scan.gif"},           {"scan.gif", 10, true, "scan.gif"},
      {"scan.gif", 10, false, "scan.jpg"},     {"/a.b/photo", 1, false, "/a.b/photo.bmp"},
      {"C:\\x.y\\name", 26, false, "C:\\x.y\\name.tif"}, {"photo.jpeg", 29, false, "photo.jpeg"},
      {"photo.jpeg", 0, false, "photo.jpeg"},  {"raw.bin", 23, false, "raw.raw"},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    SetSaveExtension(path, c.format, c.keep);
    EXPECT_EQ(path, c.expected) << c.path << " " << c.format;
  }
}

TEST(SaveFormatsTest, SubTypeTablesAndClamping) {
  const SaveFormat* tga = FindSaveFormat(25);
  ASSERT_NE(tga, nullptr);
  // Sub-type 7 is past the end of the Targa table, so indexing without the clamp would read
  // outside it.
  EXPECT_EQ(tga->sub_types[ClampSubType(*tga, 7)], "24 ﾋﾞｯﾄ - 非圧縮");
  // A negative sub-type does not fall to 0 here: -1 gives 5.
  EXPECT_EQ(ClampSubType(*tga, -1), 5);
  EXPECT_EQ(FindSaveFormat(29), nullptr);
  std::vector<int> with_options;
  for (const SaveFormat& f : SaveFormats())
    if (f.options_page >= 0) with_options.push_back(f.number);
  // The vectors are compared in order, so this also fixes the order in which SaveFormats() lists
  // these formats. A format that gains or loses an options page has to be changed here too.
  EXPECT_EQ(with_options, (std::vector<int>{6, 9, 10, 16, 19, 23, 26, 28}));
}

// Conversions that make a plain image of the target depth, for the tests.
class FakeConversions : public ColourConversions {
 public:
  Status ReduceTo256Colours(const HDIB& in, HDIB* out) override {
    ++calls;
    // Only the size and depth of the input are used; the pixels are a plain fill, so tests can
    // check the layout of the result but not its colours.
    return CreateDIB(out, LayoutOf(in).width, LayoutOf(in).height, 8, false, 0, 0, 0);
  }
  Status IncreaseColorDepth(const HDIB& in, HDIB* out, int bits) override {
    ++calls;
    return CreateDIB(out, LayoutOf(in).width, LayoutOf(in).height, bits, false, 0, 0, 0);
  }
  // Counts both kinds of conversion together, so a test can tell that a refusal left the engine
  // alone.
  int calls = 0;
};

class PrepareTest : public ::testing::Test {
 protected:
  // Has to be declared before scoped_, which takes its address. Members are destroyed in reverse
  // order, so the scope ends while the services still exist.
  platform::RecordingUserServices services_;
  platform::ScopedUserServices scoped_{&services_};
};

TEST_F(PrepareTest, TrueColourAsGifAsksAndConverts) {
  HDIB image;
  CreateDIB(&image, 4, 4, 24, false, 1, 2, 3);
  FakeConversions conversions;
  PrepareContext context{&conversions, nullptr};
  HDIB converted;
  // The reply must be queued before the call, because the question is asked and answered inside
  // PrepareDIBForFormat.
  services_.QueueReply(platform::kIdYes);
  EXPECT_EQ(PrepareDIBForFormat(6, 3, true, image, false, context, &converted), Prepared::kConverted);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_EQ(services_.messages[0].text,
            "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 256 色に減色する必要があります。\n画像を変更しますか?");
  EXPECT_EQ(services_.messages[0].style, platform::kMbYesNo | platform::kMbIconQuestion);
  EXPECT_EQ(LayoutOf(converted).bits, 8u);

  // Drops the first question, so that the second half starts with an empty record. The output
  // image is not reset: it still holds the 8-bit result of the first call.
  services_.Clear();
  services_.QueueReply(platform::kIdNo);
  EXPECT_EQ(PrepareDIBForFormat(6, 3, true, image, false, context, &converted), Prepared::kRefused);
  // A refusal empties the output, so a caller cannot take the earlier 8-bit result for the new
  // one.
  EXPECT_TRUE(converted.empty());
  // Still the one call from the Yes above: after a No the engine is not reached.
  EXPECT_EQ(conversions.calls, 1);
}

TEST_F(PrepareTest, PaletteImageAsJpegAsks1971AndKeepsWhatFits) {
  HDIB colour8;
  CreateDIB(&colour8, 4, 4, 8, false, 0, 0, 0);
  FakeConversions conversions;
  PrepareContext context{&conversions, nullptr};
  HDIB converted;
  services_.QueueReply(platform::kIdYes);
  EXPECT_EQ(PrepareDIBForFormat(10, 0, true, colour8, false, context, &converted), Prepared::kConverted);
  EXPECT_EQ(services_.messages.at(0).text,
            "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 1677 万色に増色する必要があります。\n画像を変更しますか?");
  // Depth alone does not decide: an 8-bit grey image goes into a JPEG as it is, while the 8-bit
  // colour image above had to become 24-bit.
  HDIB grey;
  CreateDIB(&grey, 4, 4, 8, true, 0, 0, 0);
  EXPECT_EQ(PrepareDIBForFormat(10, 0, true, grey, true, context, &converted), Prepared::kKeep);
  EXPECT_EQ(PrepareDIBForFormat(26, 2, true, colour8, false, context, &converted), Prepared::kKeep);
  // A format number or a sub-type that does not exist ends in a refusal, the same result as a
  // user's No, so the return value alone does not tell the two apart.
  EXPECT_EQ(PrepareDIBForFormat(0, 0, true, colour8, false, context, &converted), Prepared::kRefused);
  EXPECT_EQ(PrepareDIBForFormat(1, 3, true, colour8, false, context, &converted), Prepared::kRefused);
}

TEST_F(PrepareTest, WithoutTheColourEngineAConversionIsRefusedAndReported) {
  HDIB image;
  CreateDIB(&image, 4, 4, 24, false, 0, 0, 0);
  HDIB converted;
  // The third argument is false here, and no question is shown: the single message is the report
  // that the library is missing. The default PrepareContext carries no conversion engine.
  EXPECT_EQ(PrepareDIBForFormat(6, 3, false, image, false, PrepareContext{}, &converted), Prepared::kRefused);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_EQ(services_.messages[0].text, StatusText(kMissingLibrary));
}

class EncodeFileTest : public ::testing::Test {
 protected:
  // Reads path_ at the time of the call, so a test picks another target by assigning path_ first.
  // The request is left without a mask or grey flag.
  Status Save(int format, int sub_type, const HDIB& image) {
    EncodeRequest request;
    request.path = path_;
    request.image = &image;
    request.save_format = format;
    request.sub_type = sub_type;
    std::uint16_t index = 0xFFFF;
    return EncodeImageFile(request, profile_, &index);
  }
  testing::ScratchFolder folder_;
  // Built from folder_, as profile_ is from store_; the order of these members must stay so that
  // each is constructed before it is used.
  std::string path_ = folder_ / "out.img";
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\Test\\QRX"};
};

TEST_F(EncodeFileTest, RefusalsWriteNothingAndLeaveTheOldFile) {
  // The target exists beforehand, so a writer that opened or emptied it before checking the
  // request would be noticed.
  ASSERT_TRUE(platform::WriteFileAtomically(path_, "old contents"));
  HDIB image;
  CreateDIB(&image, 4, 4, 4, false, 0, 0, 0);
  // A number outside 1 to 28 and an unnamed sub-type are refusals, not saves.
  EXPECT_EQ(Save(0, 0, image), kBadArgument);
  EXPECT_EQ(Save(29, 0, image), kBadArgument);
  EXPECT_EQ(Save(6, 4, image), kBadArgument);
  EXPECT_EQ(Save(2, 1, image), kBadArgument);
  // A 4-bit colour image is no JPEG: the encoder refuses, the file stays.
  EXPECT_EQ(Save(10, 0, image), kBadArgument);
  // Nor a 24-bit Targa, which takes 24 bits.
  EXPECT_EQ(Save(25, 4, image), kBadArgument);
  // Nor a CompuServe RLE picture, which takes 1 bit of 256 x 192 or 128 x 96.
  EXPECT_EQ(Save(24, 0, image), kBadArgument);
  // One look at the end covers all seven refusals, since nothing puts the old contents back
  // between them.
  EXPECT_EQ(testing::ReadFile(path_), "old contents");
  std::error_code ignored;
  // Only out.img may be in the folder, so a temporary file left behind by a refused save fails the
  // test. The empty braces make the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(EncodeFileTest, UncreatableFileIs200AndSavesReplaceWhole) {
  HDIB image;
  CreateDIB(&image, 4, 4, 24, false, 0, 0, 0);
  // The parent folders do not exist and the save does not create them, which is what makes the
  // file uncreatable.
  path_ = folder_ / "missing/folder/out.bmp";
  EXPECT_EQ(Save(1, 1, image), kCannotCreate);
  path_ = folder_ / "out.bmp";
  // The old file is far longer than the new one, so writing over its start without cutting the
  // rest would leave 10000 bytes.
  ASSERT_TRUE(platform::WriteFileAtomically(path_, std::string(10000, 'x')));
  ASSERT_EQ(Save(1, 1, image), kOk);
  // File header 14, info header 40, then four rows of 4 x 3 = 12 bytes, already a multiple of four
  // and so without padding: 102 bytes.
  EXPECT_EQ(testing::ReadFile(path_).size(), 14u + 40u + 48u);
}

// An image saved through a symbolic link goes into the file the link names,
// as a drawing does (the same writer): the link stays a link.
TEST_F(EncodeFileTest, ASaveThroughALinkWritesTheFileItNames) {
  HDIB image;
  CreateDIB(&image, 4, 4, 24, false, 0, 0, 0);
  const std::filesystem::path real = std::filesystem::path(folder_ / "photo.bmp");
  ASSERT_TRUE(platform::WriteFileAtomically(real, std::string(10000, 'x')));
  const std::filesystem::path link = std::filesystem::path(folder_ / "latest.bmp");
  // The target is relative, so it is resolved from the link's own folder and not from the working
  // directory of the test.
  std::filesystem::create_symlink("photo.bmp", link);
  path_ = link.string();
  ASSERT_EQ(Save(1, 1, image), kOk);
  // A writer that renamed its finished file onto the link's path would have replaced the link with
  // a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testing::ReadFile(real.string()).size(), 14u + 40u + 48u);
}

}  // namespace
}  // namespace imageeditor

namespace imageeditor {
namespace {

// Which question a save asks, by format, sub-type and depth (the user says
// No, so nothing is converted).
TEST(PrepareRulesTest, QuestionsByFormatSubTypeAndDepth) {
  struct Case {
    int format, sub_type;
    std::uint32_t bits;
    bool grey;
    int question;  // 0: kept without asking
    // Most cases leave these out and get 8 x 8. Formats 24 and 12 are listed twice, because they
    // ask about the size too: 1-bit at 8 x 8 brings a question, at 256 x 192 or 576 x 720 it is
    // kept.
    std::uint32_t width = 8, height = 8;
  };
  const Case cases[] = {
      {6, 3, 24, false, 1975},  {6, 3, 8, false, 0},     {28, 2, 24, false, 0},   {28, 0, 24, false, 1975},
      {10, 0, 8, false, 1971},  {10, 0, 8, true, 0},     {10, 0, 24, false, 0},   {10, 0, 1, false, 1972},
      {1, 2, 1, false, 1969},   {1, 2, 24, false, 1975}, {1, 0, 24, false, 0},    {3, 0, 4, false, 1970},
      {8, 0, 24, false, 1976},  {8, 0, 4, false, 1972},  {14, 0, 8, false, 1973}, {16, 1, 24, false, 1974},
      {16, 2, 24, false, 0},    {17, 0, 24, false, 1976}, {20, 0, 8, false, 1971}, {21, 0, 4, false, 1970},
      {23, 0, 1, false, 1970},  {24, 0, 1, false, 1977}, {24, 0, 1, false, 0, 256, 192},
      {12, 0, 1, false, 1978},  {12, 0, 1, false, 0, 576, 720}, {25, 4, 8, false, 1971}, {25, 0, 24, false, 1975},
      {26, 0, 8, false, 1973},  {26, 2, 8, false, 0},    {19, 0, 4, false, 0},
  };
  // Gives a fragment that tells one question from the others. Direction matters as much as the
  // number: 1970 and 1975 both speak of 256 colours, one going up and the other down. 1976
  // includes the word before the grey image, since 1972 speaks of a grey image as well.
  auto text_of = [](int id) -> std::string {
    switch (id) {
      case 1969: return "16 色に増色";
      case 1970: return "256 色に増色";
      case 1971: return "1677 万色に増色";
      case 1972: return "256 色のｸﾞﾚｰｽｹｰﾙ画像";
      case 1973: return "2 色に減色";
      case 1974: return "16 色に減色";
      case 1975: return "256 色に減色";
      case 1976: return "前にｸﾞﾚｰｽｹｰﾙ画像";
      case 1977: return "256x192";
      case 1978: return "576x720";
      default: return "";
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.format << "/" << c.sub_type << " " << c.bits << (c.grey ? " grey" : ""));
    platform::RecordingUserServices services;
    platform::ScopedUserServices scoped(&services);
    // With a No the call ends at the question, so the empty context below is enough: a missing
    // engine is not reported as a second message.
    services.QueueReply(platform::kIdNo);
    HDIB image;
    ASSERT_EQ(CreateDIB(&image, c.width, c.height, c.bits, c.grey, 0, 0, 0), kOk);
    HDIB converted;
    const Prepared prepared = PrepareDIBForFormat(c.format, c.sub_type, true, image, c.grey, PrepareContext{}, &converted);
    if (c.question == 0) {
      EXPECT_EQ(prepared, Prepared::kKeep);
      EXPECT_TRUE(services.messages.empty());
    } else {
      EXPECT_EQ(prepared, Prepared::kRefused);
      ASSERT_EQ(services.messages.size(), 1u);
      EXPECT_NE(services.messages[0].text.find(text_of(c.question)), std::string::npos) << services.messages[0].text;
    }
  }
}


// Whatever picture a format's writer takes, the format's reader gives back
// pixel for pixel: every width from 1 to 19 (rows ending inside a byte and
// short of their padding), one to nine rows, at every depth. Kept out are
// the formats that keep less than the picture: greymaps, PC Paint (six bits
// a palette level), Dr. Halo (no palette in the file), 16-bit Targa, the
// metafiles and EPS drawn at another size, JPEG, and RAW (whose reading asks
// for the layout); and the modified Huffman TIFF, whose reading through
// libtiff loses the last row of a few pictures under 14 pixels wide.
TEST(EncodeBytesTest, EveryWriterGivesBackEveryPixelAtEveryWidth) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  // Exclusions are as narrow as the loss, so the rest of a format is still checked: 25 drops out
  // for sub-types 2 and 3 only, 26 for sub-type 1, and 3 for 8-bit pictures.
  const auto keeps_less = [](int format, int sub_type, std::uint32_t bits) {
    switch (format) {
      case 5: case 9: case 10: case 17: case 23: case 27: return true;
      case 3: return bits == 8;
      case 18: return bits >= 4;
      case 25: return sub_type == 2 || sub_type == 3;
      case 26: return sub_type == 1;
      default: return false;
    }
  };
  std::uint32_t seed = 1;
  // A fixed seed gives the same pictures on every run, so a failure can be repeated. The unsigned
  // product wraps by design, and the shift drops the low bits, which repeat after short periods.
  // From seed 1 the first value is 1103527590 >> 16 = 16838.
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // 4 depths x 19 widths x 3 heights make 228 pictures, each offered to every format. At 19 pixels
  // a 1-bit row fills two bytes and three bits of a third, and is padded to four.
  for (std::uint32_t bits : {1u, 4u, 8u, 24u})
    for (std::uint32_t width = 1; width <= 19; ++width)
      for (std::uint32_t height : {1u, 2u, 9u}) {
        HDIB image;
        ASSERT_EQ(CreateDIB(&image, width, height, bits, false, 0, 0, 0), kOk);
        DibAccess access(image);
        // Palette pictures get colours of their own (1-bit ones stay black
        // and white, which the bilevel formats hold).
        if (bits == 4 || bits == 8)
          for (std::uint32_t i = 0; i < (1u << bits) * 4; ++i)
            if (i % 4 != 3) access.table()[i] = static_cast<std::uint8_t>(next());
        for (std::uint32_t y = 0; y < height; ++y)
          for (std::uint32_t x = 0; x < width; ++x) {
            if (bits == 24) {
              for (std::uint32_t c = 0; c < 3; ++c) access.row(y)[3 * x + c] = static_cast<std::uint8_t>(next());
            } else {
              // The remainder keeps the index inside the palette: 0 or 1 at 1 bit, 0 to 15 at 4
              // bits.
              SetRowIndex(access.row(y), x, bits, next() % (1u << bits));
            }
          }
        for (const SaveFormat& format : SaveFormats()) {
          // A format without named sub-types still gets one round, with sub-type 0.
          const int sub_types = format.sub_types.empty() ? 1 : static_cast<int>(format.sub_types.size());
          for (int sub_type = 0; sub_type < sub_types; ++sub_type) {
            if (keeps_less(format.number, sub_type, bits)) continue;
            SCOPED_TRACE(::testing::Message() << format.list_text << " " << sub_type << ", " << bits << " bits, "
                                              << width << " x " << height);
            EncodeRequest request;
            request.path = "picture" + std::string(format.extension);
            request.image = &image;
            request.save_format = format.number;
            request.sub_type = sub_type;
            std::uint16_t index = 0xFFFF;
            std::string bytes;
            // A writer may refuse a depth its format does not hold; plain
            // Windows BMP holds them all.
            const Status status = EncodeImageBytes(request, profile, &index, &bytes);
            // Refusals are skipped below, so without this check the test could pass with nothing
            // compared.
            if (format.number == 1 && sub_type == 1) ASSERT_EQ(status, kOk);
            if (status != kOk) continue;
            OpenedImage back;
            ASSERT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, nullptr, request.path, bytes, 0, &back), kOk);
            // The size is asserted before the loop, because the pixels of the decoded image are
            // read with the original's width and height.
            ASSERT_EQ(LayoutOf(back.image).width, width);
            ASSERT_EQ(LayoutOf(back.image).height, height);
            int wrong = 0;
            for (std::uint32_t y = 0; y < height; ++y)
              for (std::uint32_t x = 0; x < width; ++x)
                wrong += GetDIBPixelColor(x, y, back.image) != GetDIBPixelColor(x, y, image);
            EXPECT_EQ(wrong, 0);
          }
        }
      }
}


// The mask channel written beside the picture comes back with it, at every
// width, for the formats that keep one: PNG, TIFF and 24-bit Targa, and for
// grey pictures PNG and TIFF.
TEST(EncodeBytesTest, TheMaskChannelComesBackAtEveryWidth) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  struct Case {
    int format, sub_type;
    bool grey;
  };
  // Seven colour cases and three grey ones. A refusal is a failure here, so a combination belongs
  // in this list only if its writer accepts a mask at every width.
  const Case cases[] = {{19, 0, false}, {19, 1, false}, {26, 2, false}, {26, 3, false}, {26, 4, false},
                        {25, 4, false}, {25, 5, false}, {19, 0, true},  {19, 1, true},  {26, 4, true}};
  std::uint32_t seed = 7;
  const auto next = [&seed] { return static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16); };
  for (const Case& c : cases)
    for (std::uint32_t width = 1; width <= 19; ++width)
      for (std::uint32_t height : {1u, 3u}) {
        SCOPED_TRACE(::testing::Message() << c.format << " " << c.sub_type << (c.grey ? " grey, " : ", ") << width
                                          << " x " << height);
        HDIB image, alpha;
        ASSERT_EQ(CreateDIB(&image, width, height, c.grey ? 8 : 24, c.grey, 0, 0, 0), kOk);
        ASSERT_EQ(CreateDIB(&alpha, width, height, 8, true, 0, 0, 0), kOk);
        DibAccess pixels(image), mask(alpha);
        for (std::uint32_t y = 0; y < height; ++y)
          for (std::uint32_t x = 0; x < width; ++x) {
            // Grey pixels take one byte and colour pixels three, so pixel 2 starts at byte 2 or
            // byte 6.
            for (std::uint32_t k = 0; k < (c.grey ? 1u : 3u); ++k) pixels.row(y)[(c.grey ? 1 : 3) * x + k] = next();
            mask.row(y)[x] = next();
          }
        EncodeRequest request;
        request.path = "picture" + std::string(FindSaveFormat(c.format)->extension);
        request.image = &image;
        // The request holds a pointer, so the mask must live until the encoding is done.
        request.alpha = &alpha;
        request.grey = c.grey;
        request.save_format = c.format;
        request.sub_type = c.sub_type;
        std::uint16_t index = 0xFFFF;
        std::string bytes;
        ASSERT_EQ(EncodeImageBytes(request, profile, &index, &bytes), kOk);
        OpenedImage back;
        ASSERT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, nullptr, request.path, bytes, 0, &back), kOk);
        // Checked first, as the loop below reads the mask at every pixel.
        ASSERT_TRUE(back.alpha);
        int wrong = 0;
        for (std::uint32_t y = 0; y < height; ++y)
          for (std::uint32_t x = 0; x < width; ++x) {
            wrong += GetDIBPixelColor(x, y, back.image) != GetDIBPixelColor(x, y, image);
            wrong += GetDIBPixelColor(x, y, back.alpha) != GetDIBPixelColor(x, y, alpha);
          }
        EXPECT_EQ(wrong, 0);
      }
}

}  // namespace
}  // namespace imageeditor
