/*
 * Runs the clipboard reader against an in-memory clipboard, so no window system is needed. Encoded
 * BMP bytes go in as a MIME format, and the tests check the decoded picture, the status and
 * whether the clipboard was closed again.
 */
#include <gtest/gtest.h>

#include <map>

#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/colour/clipboard_image.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"

namespace imageeditor {
namespace {

// Switches and counters are public so that a test can set a failure and then read the result.
class FakeClipboard : public ClipboardSource {
 public:
  bool Open() override {
    ++opens;
    return can_open;
  }
  void Close() override { ++closes; }
  bool HasFormat(const std::string& mime_type) const override { return formats.count(mime_type) > 0; }
  std::optional<std::string> Data(const std::string& mime_type) override {
    if (unreadable) return std::nullopt;
    // Throws for a format that is not in the map, so HasFormat must be asked first.
    return formats.at(mime_type);
  }
  Status OtherPicture(HDIB* result) override {
    if (!other) return kClipboardNoPicture;
    *result = *other;
    return kOk;
  }

  bool can_open = true;
  bool unreadable = false;
  std::map<std::string, std::string> formats;
  // Not owned; the picture must outlive the fake.
  const HDIB* other = nullptr;
  int opens = 0, closes = 0;
};

TEST(ClipboardImageTest, BmpBytesOtherPicturesAndFailures) {
  HDIB image = testing::Palette(7, 3, 8, {{0, 0, 0}, {10, 20, 30}});
  // Marks the last pixel of the last row, so a slip in row order or padding would show.
  testing::SetIndex(image, 6, 2, 1);
  std::string bmp;
  ASSERT_EQ(EncodeBMP(image, 0, &bmp), kOk);
  std::string rle;
  ASSERT_EQ(EncodeBMP(image, 2, &rle), kOk);
  const HDIB other = testing::Rgb24(2, 2, {1, 2, 3});

  for (const std::string* bytes : {&bmp, &rle}) {
    FakeClipboard clipboard;
    clipboard.formats["image/bmp"] = *bytes;
    HDIB out;
    ASSERT_EQ(GetDIBFromClipboard(clipboard, &out), kOk);
    EXPECT_EQ(testing::PixelRgb(out, 6, 2), (RgbColour{10, 20, 30}));
    // Each successful Open is paired with one Close.
    EXPECT_EQ(clipboard.closes, 1);
    // The packed form without the file header reads the same.
    HDIB packed;
    // A BMP file header takes 14 bytes; the info header, table and pixels follow.
    ASSERT_EQ(DibFromClipboardBytes(std::string_view(*bytes).substr(14), &packed), kOk);
    EXPECT_EQ(packed, out);
  }

  FakeClipboard closed;
  closed.can_open = false;
  HDIB out;
  EXPECT_EQ(GetDIBFromClipboard(closed, &out), kClipboardCannotOpen);
  // A clipboard that did not open must not be closed.
  EXPECT_EQ(closed.closes, 0);

  FakeClipboard unreadable;
  unreadable.formats["image/bmp"] = bmp;
  unreadable.unreadable = true;
  EXPECT_EQ(GetDIBFromClipboard(unreadable, &out), kClipboardCannotRead);
  // A failed read still closes it.
  EXPECT_EQ(unreadable.closes, 1);

  FakeClipboard empty;
  EXPECT_EQ(GetDIBFromClipboard(empty, &out), kClipboardNoPicture);
  EXPECT_EQ(empty.closes, 1);

  // A header of another size is dropped and the other picture taken.
  FakeClipboard core_header;
  std::string small = bmp;
  // Byte 14 is the low byte of the header's size field, so the header now claims 12 bytes.
  small[14] = 12;
  core_header.formats["image/bmp"] = small;
  core_header.other = &other;
  ASSERT_EQ(GetDIBFromClipboard(core_header, &out), kOk);
  EXPECT_EQ(out, other);

  // Cut short: an error, no picture.
  FakeClipboard truncated;
  // The pixels take 3 rows of 8 bytes, so 10 missing bytes cut into them.
  truncated.formats["image/bmp"] = bmp.substr(0, bmp.size() - 10);
  EXPECT_EQ(GetDIBFromClipboard(truncated, &out), kReadError);
  EXPECT_FALSE(out);
}

}  // namespace
}  // namespace imageeditor
