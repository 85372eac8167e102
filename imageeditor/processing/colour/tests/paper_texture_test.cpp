// Paper textures: the index's pairs, the picture kept upside down, and the
// cases that change nothing or leave no texture.
#include "imageeditor/processing/colour/paper_texture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "imageeditor/formats/format_library.h"

namespace imageeditor {
namespace {

class PaperTextureTest : public ::testing::Test {
 protected:
  PaperTextureTest() {
    folder_ = std::filesystem::temp_directory_path() / "paper_texture_test";
    std::filesystem::create_directories(folder_);
    // A 2 x 3 grey bitmap whose top row is 10, middle 20, bottom 30.
    HDIB dib;
    CreateDIB(&dib, 2, 3, 8, true, 0, 0, 0);
    DibAccess a(dib);
    for (std::uint32_t y = 0; y < 3; ++y) a.row(y)[0] = a.row(y)[1] = static_cast<std::uint8_t>(10 * (y + 1));
    std::string bytes;
    EXPECT_EQ(EncodeBMP(dib, 0, &bytes), kOk);
    std::ofstream(folder_ / "ONE.BMP", std::ios::binary) << bytes;
    std::ofstream(folder_ / kPaperIndexName, std::ios::binary) << "First\r\nONE.BMP\r\nBroken\r\nNONE.BMP\r\nHalf\r\n";
  }
  ~PaperTextureTest() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(PaperTextureTest, LoadsByNumberKeptUpsideDown) {
  EXPECT_EQ(PaperTextureNames(folder_), (std::vector<std::string>{"First", "Broken"}));
  HDIB texture;
  ASSERT_TRUE(LoadPaperTexture(folder_, 1, &texture));
  ASSERT_TRUE(texture);
  // Stored rows in memory order now run from the picture's top.
  const DibLayout layout = LayoutOf(texture);
  EXPECT_EQ(texture.data()[layout.pixel_offset], 10);
  EXPECT_EQ(texture.data()[layout.pixel_offset + 2 * layout.stride], 30);

  // Beyond the pairs (the last name has no file line) or no index: unchanged.
  EXPECT_FALSE(LoadPaperTexture(folder_, 3, &texture));
  EXPECT_FALSE(LoadPaperTexture(folder_ / "missing", 1, &texture));
  EXPECT_TRUE(texture);
  // A listed bitmap that cannot be read leaves none; 0 makes none.
  EXPECT_TRUE(LoadPaperTexture(folder_, 2, &texture));
  EXPECT_FALSE(texture);
  ASSERT_TRUE(LoadPaperTexture(folder_, 1, &texture));
  EXPECT_TRUE(LoadPaperTexture(folder_, 0, &texture));
  EXPECT_FALSE(texture);
}

}  // namespace
}  // namespace imageeditor
