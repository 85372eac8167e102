/*
 * Checks that an undo snapshot gives back exactly the parts it was asked to hold, and only once.
 * SaveUndo takes the snapshot from the document, the test then changes the document's fields by
 * hand, and the undo puts the saved parts back and uses the snapshot up. The first group runs with
 * snapshots held in memory and again with snapshots in files, and must behave alike in both. The
 * second group covers what only files bring: names, removal, damaged or unsuitable contents,
 * failed writes and the byte layout.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "imageeditor/tests/qrx_doc_fixture.h"
#include "imageeditor/undo_files.h"

namespace imageeditor {
namespace {

// Runs every test below once for each undo mode in the list given at the end of the group. The
// mode goes into app_ before the test body makes a document.
class QrxUndoTest : public testing::QrxDocTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { app_.undo_mode = GetParam(); }
  // Flips all bits of one byte, so the pixel is sure to change whatever it held; a second call on
  // the same pixel would undo the first. The factor of 3 fits 24 bit images only.
  static void Scribble(HDIB& dib, int x, int y) { DibAccess(dib).row(y)[x * 3] ^= 0xFF; }
};

TEST_P(QrxUndoTest, WholeImageSnapshotUndoneOnce) {
  auto doc = MakeDoc(20, 10);
  const HDIB before = doc->image;
  doc->SaveUndo(false, nullptr, kUndoImage);
  ASSERT_TRUE(doc->IsCommandEnabled(kCmdEditUndo));
  EXPECT_EQ(doc->undo().mode, GetParam());
  // The edit replaces the image by one of another size.
  ASSERT_EQ(CreateDIB(&doc->image, 7, 7, 24, false, 1, 2, 3), kOk);
  // The image was replaced behind the document's back, so its state is brought in line before the
  // undo. The undo must then restore the width of 20 along with the pixels.
  doc->UpdateImageState();
  doc->OnCommand(kCmdEditUndo);
  // Compares contents: in disk mode the picture has been read back from a file.
  EXPECT_TRUE(doc->image == before);
  EXPECT_EQ(doc->width, 20u);
  EXPECT_FALSE(doc->IsCommandEnabled(kCmdEditUndo));
  // A second undo does nothing.
  Scribble(doc->image, 1, 1);
  const HDIB edited = doc->image;
  doc->OnCommand(kCmdEditUndo);
  EXPECT_TRUE(doc->image == edited);
}

// An edit saved and then undone leaves the picture other than its file: the
// undo marks it changed, so closing asks. Taking back a selection alone
// changes nothing a save writes.
TEST_P(QrxUndoTest, UndoOfTheImageOrMaskMarksTheDocumentChangedAndOfASelectionNot) {
  struct Case {
    unsigned parts;
    bool modified;
  };
  // The mask case expects a changed document although it has no mask channel: restoring that part
  // counts, whatever it held. Combined parts count as soon as one of them is the image.
  for (const Case c : {Case{kUndoImage, true}, Case{kUndoMask, true}, Case{kUndoImage | kUndoSelection, true},
                       Case{kUndoSelection, false}}) {
    auto doc = MakeDoc(12, 9);
    doc->selection_rect = {1, 1, 4, 4};
    doc->selection_mask = Mask(3, 3, 255);
    doc->SaveUndo(false, nullptr, c.parts);
    ASSERT_TRUE(doc->undo().valid) << "parts " << c.parts;
    Scribble(doc->image, 2, 2);
    // Cleared between the edit and the undo, so the flag read afterwards can only come from the
    // undo.
    doc->SetModifiedFlag(false);  // as a save leaves it
    doc->OnEditUndo();
    EXPECT_EQ(doc->IsModified(), c.modified) << "parts " << c.parts;
  }
}

TEST_P(QrxUndoTest, RectangleSnapshotRestoresOnlyThatRectangle) {
  auto doc = MakeDoc(20, 10);
  const HDIB before = doc->image;
  // Reaching outside the image: clipped to 15, 5 .. 20, 10.
  const DibRect stroke{15, 5, 40, 30};
  doc->SaveUndo(false, &stroke, kUndoImage);
  EXPECT_EQ(doc->undo().rect, (DibRect{15, 5, 20, 10}));
  Scribble(doc->image, 16, 6);  // inside
  Scribble(doc->image, 2, 2);   // outside: stays
  // The old picture plus the edit outside the rectangle, which the undo has to leave alone.
  HDIB expected = before;
  Scribble(expected, 2, 2);
  // The eraser's view: the whole previous image of the rectangle.
  HDIB previous;
  // Without a rectangle to fill, the call returns a full-size image: the current picture with the
  // saved pixels laid over their rectangle. With one, as below, it returns just the saved piece,
  // 20 - 15 = 5 pixels wide, and says where it belongs.
  ASSERT_EQ(doc->GetUndoImage(&previous, kUndoImage, nullptr), kOk);
  EXPECT_TRUE(previous == expected);
  DibRect piece_rect;
  HDIB piece;
  ASSERT_EQ(doc->GetUndoImage(&piece, kUndoImage, &piece_rect), kOk);
  EXPECT_EQ(piece_rect, (DibRect{15, 5, 20, 10}));
  EXPECT_EQ(LayoutOf(piece).width, 5u);
  // The snapshot holds no floating image, so asking for that part is an error. None of these reads
  // uses the snapshot up, as the undo that follows shows.
  EXPECT_EQ(doc->GetUndoImage(&piece, kUndoFloating, nullptr), kBadArgument);
  doc->OnEditUndo();
  EXPECT_TRUE(doc->image == expected);
}

TEST_P(QrxUndoTest, TakeFlagHandsTheImageToTheSnapshot) {
  auto doc = MakeDoc(8, 8);
  doc->mask_channel = Mask(8, 8, 200);
  const HDIB before = doc->image;
  // With the first argument true the image and mask are moved out of the document, which is left
  // without them until the caller supplies new ones. The replacement here is 8 bit, so the undo
  // also has to bring the old depth back.
  doc->SaveUndo(true, nullptr, kUndoImage | kUndoMask);
  EXPECT_FALSE(doc->image);
  EXPECT_FALSE(doc->mask_channel);
  ASSERT_EQ(CreateDIB(&doc->image, 8, 8, 8, true, 0, 0, 0), kOk);
  doc->OnEditUndo();
  EXPECT_TRUE(doc->image == before);
  EXPECT_EQ(Pixel(doc->mask_channel, 3, 3), 200);
}

TEST_P(QrxUndoTest, SelectionFloatingAndMaskPartsComeBack) {
  auto doc = MakeDoc(10, 10);
  doc->selection_rect = {2, 2, 6, 6};
  doc->selection_mask = Mask(4, 4, 255);
  ASSERT_EQ(doc->FloatSelection(), kOk);
  doc->SaveUndo(false, nullptr, kUndoFloating | kUndoMask);
  // Asking for the floating part brings the selection part in as well, since a floating image
  // cannot be placed without its rectangle and mask.
  EXPECT_EQ(doc->undo().parts, kUndoFloating | kUndoSelection | kUndoMask);
  doc->selection_rect = {};
  doc->selection_mask.reset();
  doc->floating_image.reset();
  doc->floating = false;
  doc->mask_channel = Mask(10, 10, 9);
  doc->OnEditUndo();
  EXPECT_EQ(doc->selection_rect, (DibRect{2, 2, 6, 6}));
  EXPECT_TRUE(doc->floating);
  EXPECT_EQ(LayoutOf(doc->floating_image).width, 4u);
  EXPECT_EQ(LayoutOf(doc->selection_mask).width, 4u);
  EXPECT_FALSE(doc->mask_channel);  // there was none when the snapshot was taken
}

// The mode without undo is left out because these tests need a valid snapshot; it has a test of
// its own at the end.
INSTANTIATE_TEST_SUITE_P(Modes, QrxUndoTest, ::testing::Values(kUndoMemory, kUndoDisk));

using QrxDiskUndoTest = testing::QrxDocTest;

TEST_F(QrxDiskUndoTest, FilesAreRemovedAfterUndoAndTheirNamesReused) {
  app_.undo_mode = kUndoDisk;
  auto doc = MakeDoc(6, 6);
  doc->SaveUndo(false, nullptr, kUndoImage);
  // Kept as a copy, because the path is still needed after the undo has used the snapshot up.
  const std::string file = doc->undo().image_file;
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::path(file).parent_path(), folder_);
  EXPECT_EQ(std::filesystem::path(file).filename().string().substr(0, 3), "Und");
  doc->OnEditUndo();
  EXPECT_FALSE(std::filesystem::exists(file));
  doc->SaveUndo(false, nullptr, kUndoImage);
  // The undo removed the file, so its name is free again and the next snapshot gets the same one.
  EXPECT_EQ(doc->undo().image_file, file);
  EXPECT_TRUE(std::filesystem::exists(file));
  doc.reset();  // the document's files go with it
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(QrxDiskUndoTest, ADamagedFileIsReportedAndTheImageStays) {
  app_.undo_mode = kUndoDisk;
  auto doc = MakeDoc(6, 6);
  const DibRect rect{1, 1, 4, 4};
  doc->SaveUndo(false, &rect, kUndoImage);
  { std::ofstream(doc->undo().image_file, std::ios::trunc) << "BM not an image"; }
  // The stream that overwrote the snapshot file lived in its own block, so it is closed and its
  // text is on disk before the undo reads it.
  const HDIB current = doc->image;
  doc->OnEditUndo();
  EXPECT_TRUE(doc->image == current);
  EXPECT_EQ(messages_.messages.size(), 1u);
  // The snapshot is given up although the undo failed, so the same error does not come back on a
  // second try.
  EXPECT_FALSE(doc->undo().valid);
}

TEST_F(QrxDiskUndoTest, AFileOfAnotherSizeOrDepthIsRefused) {
  app_.undo_mode = kUndoDisk;
  struct Case {
    std::uint32_t w, h, bits;
  };
  // Each case breaks one rule for a 6 by 6 mask of 8 bits: wrong in both directions, one row
  // short, and the right size with the wrong depth.
  for (const Case c : {Case{9, 9, 8}, Case{6, 5, 8}, Case{6, 6, 24}}) {
    auto doc = MakeDoc(6, 6);
    doc->mask_channel = Mask(6, 6, 40);
    doc->SaveUndo(false, nullptr, kUndoMask);
    HDIB other;
    ASSERT_EQ(CreateDIB(&other, c.w, c.h, c.bits, false, 1, 1, 1), kOk);
    // Written as a proper undo file, so it can be read, and the refusal has to come from comparing
    // it with what the document needs.
    ASSERT_EQ(WriteUndoFile(doc->undo().mask_file, other), kOk);
    // Neither the 40 of the snapshot nor the 1 of the foreign file, so whichever mask ends up in
    // the document can be told apart.
    const HDIB current = Mask(6, 6, 99);
    doc->mask_channel = current;
    messages_.Clear();
    doc->OnEditUndo();
    EXPECT_TRUE(doc->mask_channel == current) << c.w << " " << c.bits;
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.messages[0].text, StatusText(kBadArgument));
  }
}

TEST_F(QrxDiskUndoTest, AFailedWriteLeavesNoSnapshot) {
  app_.undo_mode = kUndoDisk;
  // This folder does not exist, so the file cannot be created. The failure is reported once, no
  // snapshot counts as valid, and the image stays because the take flag was false.
  app_.undo_folder = folder_ / "missing";
  auto doc = MakeDoc(6, 6);
  doc->SaveUndo(false, nullptr, kUndoImage);
  EXPECT_FALSE(doc->undo().valid);
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_TRUE(doc->image);
}

TEST_F(QrxDiskUndoTest, UndoFilesReadBackAndTheFolderIsPrivate) {
  HDIB image;
  ASSERT_EQ(CreateDIB(&image, 5, 3, 4, false, 255, 0, 0), kOk);
  const std::string name = MakeUndoFileName(folder_);
  ASSERT_FALSE(name.empty());
  ASSERT_EQ(WriteUndoFile(name, image), kOk);
  HDIB read;
  ASSERT_EQ(ReadUndoFile(name, &read), kOk);
  EXPECT_TRUE(read == image);
  EXPECT_EQ(ReadUndoFile((folder_ / "none.bmp").string(), &read), kCannotOpen);
  const std::filesystem::path folder = DefaultUndoFolder();
  ASSERT_FALSE(folder.empty());
  struct stat info{};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // Compares the permission bits alone: the owner may read, write and enter, the group and others
  // may do nothing.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The file is the BMP file header and the packed block as they are, for
// pictures that fit the writer's staging piece, end just short of it or just
// past it, or take several pieces.
TEST_F(QrxDiskUndoTest, UndoFilesHoldTheHeaderAndTheBlockWhateverTheirSize) {
  struct Case {
    std::uint32_t width, height, bits;
  };
  // A row of 1024 pixels at 24 bits takes 3072 bytes, so 341 rows make 1,047,552 bytes and 342
  // make 1,050,624, on either side of 1 MiB (1,048,576). The 2000 by 1000 picture needs 6,000,000
  // bytes, and the smallest ones a few bytes each.
  const Case cases[] = {{5, 3, 4}, {1024, 341, 24}, {1024, 342, 24}, {2000, 1000, 24}, {7, 1, 1}};
  for (const Case& c : cases) {
    HDIB image;
    ASSERT_EQ(CreateDIB(&image, c.width, c.height, c.bits, false, 0, 0, 0), kOk);
    // Starts past the header so that the image's layout stays readable. The product repeats every
    // 256 bytes; the slow second term shifts the pattern every 4099 bytes, so a piece written
    // twice, left out or out of order shows up in the comparison.
    for (std::size_t k = kDibHeaderSize; k < image.size(); ++k)
      image.data()[k] = static_cast<std::uint8_t>(k * 7 + k / 4099);
    const std::string name = MakeUndoFileName(folder_);
    ASSERT_EQ(WriteUndoFile(name, image), kOk) << c.width << "x" << c.height;
    std::ifstream in(name, std::ios::binary);
    // The extra brackets round the first iterator keep the line from being read as a function
    // declaration.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 14 + image.size()) << c.width << "x" << c.height;
    // Builds a number from four bytes, lowest first, as BMP stores it. Going through unsigned char
    // keeps bytes above 127 from turning negative and filling the upper bits.
    const auto le32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(file[at])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 1])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 2])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 3])) << 24;
    };
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(le32(2), 14 + image.size());
    EXPECT_EQ(le32(6), 0u);
    // The file header's 14 bytes come before the block, so the pixel offset counted from the start
    // of the file is 14 more than within the block.
    EXPECT_EQ(le32(10), 14 + LayoutOf(image).pixel_offset);
    EXPECT_EQ(std::memcmp(file.data() + 14, image.data(), image.size()), 0)
        << c.width << "x" << c.height;
    HDIB read;
    ASSERT_EQ(ReadUndoFile(name, &read), kOk);
    EXPECT_TRUE(read == image) << c.width << "x" << c.height;
    ::unlink(name.c_str());
  }
}

TEST_F(QrxDiskUndoTest, UndoModeNoneKeepsNothing) {
  app_.undo_mode = kUndoNone;
  auto doc = MakeDoc(6, 6);
  doc->SaveUndo(false, nullptr, kUndoImage);
  EXPECT_FALSE(doc->IsCommandEnabled(kCmdEditUndo));
  // The take flag works even when no snapshot is kept, so a caller that uses it must supply a new
  // image in this mode too.
  doc->SaveUndo(true, nullptr, kUndoImage);
  EXPECT_FALSE(doc->image);  // the caller replaces it
}

}  // namespace
}  // namespace imageeditor
