#include <gtest/gtest.h>

#include "imageeditor/dib.h"
#include "imageeditor/save_formats.h"
#include "imageeditor/save_image.h"
#include "imageeditor/tests/peer_tools.h"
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
  EXPECT_EQ(tga->sub_types[ClampSubType(*tga, 7)], "24 ﾋﾞｯﾄ - 非圧縮");
  EXPECT_EQ(ClampSubType(*tga, -1), 5);
  EXPECT_EQ(FindSaveFormat(29), nullptr);
  std::vector<int> with_options;
  for (const SaveFormat& f : SaveFormats())
    if (f.options_page >= 0) with_options.push_back(f.number);
  EXPECT_EQ(with_options, (std::vector<int>{6, 9, 10, 16, 19, 23, 26, 28}));
}

// Conversions that make a plain image of the target depth, for the tests.
class FakeConversions : public ColourConversions {
 public:
  Status ReduceTo256Colours(const HDIB& in, HDIB* out) override {
    ++calls;
    return CreateDIB(out, LayoutOf(in).width, LayoutOf(in).height, 8, false, 0, 0, 0);
  }
  Status IncreaseColorDepth(const HDIB& in, HDIB* out, int bits) override {
    ++calls;
    return CreateDIB(out, LayoutOf(in).width, LayoutOf(in).height, bits, false, 0, 0, 0);
  }
  int calls = 0;
};

class PrepareTest : public ::testing::Test {
 protected:
  platform::RecordingUserServices services_;
  platform::ScopedUserServices scoped_{&services_};
};

TEST_F(PrepareTest, TrueColourAsGifAsksAndConverts) {
  HDIB image;
  CreateDIB(&image, 4, 4, 24, false, 1, 2, 3);
  FakeConversions conversions;
  PrepareContext context{&conversions, nullptr};
  HDIB converted;
  services_.QueueReply(platform::kIdYes);
  EXPECT_EQ(PrepareDIBForFormat(6, 3, true, image, false, context, &converted), Prepared::kConverted);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_EQ(services_.messages[0].text,
            "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 256 色に減色する必要があります。\n画像を変更しますか?");
  EXPECT_EQ(services_.messages[0].style, platform::kMbYesNo | platform::kMbIconQuestion);
  EXPECT_EQ(LayoutOf(converted).bits, 8u);

  services_.Clear();
  services_.QueueReply(platform::kIdNo);
  EXPECT_EQ(PrepareDIBForFormat(6, 3, true, image, false, context, &converted), Prepared::kRefused);
  EXPECT_TRUE(converted.empty());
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
  HDIB grey;
  CreateDIB(&grey, 4, 4, 8, true, 0, 0, 0);
  EXPECT_EQ(PrepareDIBForFormat(10, 0, true, grey, true, context, &converted), Prepared::kKeep);
  EXPECT_EQ(PrepareDIBForFormat(26, 2, true, colour8, false, context, &converted), Prepared::kKeep);
  EXPECT_EQ(PrepareDIBForFormat(0, 0, true, colour8, false, context, &converted), Prepared::kRefused);
  EXPECT_EQ(PrepareDIBForFormat(1, 3, true, colour8, false, context, &converted), Prepared::kRefused);
}

TEST_F(PrepareTest, WithoutTheColourEngineAConversionIsRefusedAndReported) {
  HDIB image;
  CreateDIB(&image, 4, 4, 24, false, 0, 0, 0);
  HDIB converted;
  EXPECT_EQ(PrepareDIBForFormat(6, 3, false, image, false, PrepareContext{}, &converted), Prepared::kRefused);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_EQ(services_.messages[0].text, StatusText(kMissingLibrary));
}

class EncodeFileTest : public ::testing::Test {
 protected:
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
  std::string path_ = folder_ / "out.img";
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\Test\\QRX"};
};

TEST_F(EncodeFileTest, RefusalsWriteNothingAndLeaveTheOldFile) {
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
  // Formats not written here.
  EXPECT_EQ(Save(25, 4, image), kNoDecoder);
  EXPECT_EQ(Save(24, 0, image), kNoDecoder);
  EXPECT_EQ(testing::ReadFile(path_), "old contents");
  std::error_code ignored;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(EncodeFileTest, UncreatableFileIs200AndSavesReplaceWhole) {
  HDIB image;
  CreateDIB(&image, 4, 4, 24, false, 0, 0, 0);
  path_ = folder_ / "missing/folder/out.bmp";
  EXPECT_EQ(Save(1, 1, image), kCannotCreate);
  path_ = folder_ / "out.bmp";
  ASSERT_TRUE(platform::WriteFileAtomically(path_, std::string(10000, 'x')));
  ASSERT_EQ(Save(1, 1, image), kOk);
  EXPECT_EQ(testing::ReadFile(path_).size(), 14u + 40u + 48u);
}

}  // namespace
}  // namespace imageeditor
