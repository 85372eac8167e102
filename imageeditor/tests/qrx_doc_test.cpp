/*
 * Drives image documents through creation, archiving, saving, closing, opening, reverting and
 * channel commands with no window on screen. A typical test builds a document on the fixture's
 * application state, sets what the host, dialogs and message boxes will answer, and then calls the
 * document. Answers have to be in place before the call, because the prompts come up inside it.
 * Results are read from the document, from the lists that the host and message recorder keep, and
 * from files in the scratch folder. Save format, conversions and services live in the application
 * state, so they stay set for later calls in the same test.
 */
#include <sys/stat.h>

#include <algorithm>

#include "imageeditor/dib_routines.h"
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/image_dialogs.h"
#include "imageeditor/tests/qrx_doc_fixture.h"
#include "platform/atomic_file.h"

namespace imageeditor {
namespace {

using testing::QrxDocTest;

TEST_F(QrxDocTest, NewImageTakesThePendingImageMarkedModified) {
  HDIB pending;
  ASSERT_EQ(CreateDIB(&pending, 30, 20, 8, true, 9, 9, 9), kOk);
  app_.pending.Put(pending);
  CQRXDoc doc(app_, &host_);
  ASSERT_TRUE(doc.CreateNewImage());
  // Creating the image empties the pending slot, so a second new document would not receive the
  // same picture again.
  EXPECT_FALSE(app_.pending.holds());
  EXPECT_TRUE(doc.image == pending);
  EXPECT_EQ(doc.width, 30u);
  EXPECT_TRUE(doc.grey);
  EXPECT_TRUE(doc.IsModified());
  // -1 stands for no transparent colour, since 0 is a valid palette index.
  EXPECT_EQ(doc.transparent_index, -1);
}

TEST_F(QrxDocTest, NewImageDialogKindsAndSettings) {
  struct Case {
    int type;
    std::uint32_t bits;
    bool grey;
  };
  for (const Case c : {Case{0, 1, false}, Case{1, 4, false}, Case{2, 8, true}, Case{3, 8, false},
                       Case{4, 24, false}}) {
    // The script below never touches the image type, so the dialog has to take it from this
    // setting. That is how one script covers all five kinds.
    profile_.WriteInt("NewImage", "Type", c.type);
    // The runner stays installed until it is replaced, so the white background check after the
    // loop still answers its dialog with this script.
    ScriptDialog([](ui::DialogModel& dialog) {
      dialog.UserSetText(CNewImageDlg::kWidth, "64");
      dialog.UserSetText(CNewImageDlg::kHeight, "48");
      dialog.UserSelect(CNewImageDlg::kBackground, 2);
      dialog.PressButton(1);
      return dialog.result();
    });
    CQRXDoc doc(app_, &host_);
    ASSERT_TRUE(doc.CreateNewImage()) << c.type;
    EXPECT_EQ(doc.bits, c.bits) << c.type;
    EXPECT_EQ(doc.grey, c.grey) << c.type;
    EXPECT_EQ(doc.width, 64u);
    EXPECT_EQ(doc.height, 48u);
    // Unlike an image taken from the pending slot, a blank one starts unmodified, so closing it
    // untouched asks nothing.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsBusy());
    EXPECT_EQ(profile_.GetInt("NewImage", "Width", 0), 64);
    EXPECT_EQ(profile_.GetInt("NewImage", "Background", 0), 2);
  }
  // White background on a 24-bit image.
  std::uint32_t colour = 0;
  {
    CQRXDoc doc(app_, &host_);
    profile_.WriteInt("NewImage", "Type", 4);
    ASSERT_TRUE(doc.CreateNewImage());
    // The dialog chose background 2, which is white here. The pixel is read inside the block
    // because the document and its image end with it.
    colour = GetDIBPixelColor(3, 3, doc.image);
  }
  EXPECT_EQ(colour, 0xFFFFFFu);
  // Cancel makes nothing and leaves the settings.
  ScriptDialog([](ui::DialogModel& dialog) {
    dialog.PressButton(2);
    return dialog.result();
  });
  CQRXDoc cancelled(app_, &host_);
  EXPECT_FALSE(cancelled.CreateNewImage());
  // After a cancel the document holds no image, and the busy count must be back down or later
  // commands would be refused.
  EXPECT_FALSE(cancelled.image);
  EXPECT_FALSE(cancelled.IsBusy());
}

// The stored form, byte for byte, of a 2 x 1 24-bit image.
std::string HandMadeArchive(const HDIB& block, std::uint32_t version) {
  std::string bytes;
  // The text is stored with its length in front: one byte of 23, then 23 characters without a
  // terminating zero. The version therefore starts at byte 24.
  bytes.push_back(23);
  bytes += "QRX Serialized Document";
  bytes += std::string({static_cast<char>(version), 0, 0, 0});
  // Width 2, height 1 and depth 24 as little-endian 16-bit values, then two zero bytes. These are
  // fixed, so the helper only suits blocks of a 2 x 1 24-bit image.
  bytes += std::string({2, 0, 1, 0, 24, 0, 0, 0});
  const auto size = static_cast<std::uint32_t>(block.size());
  // The block size lands at bytes 36 to 39, low byte first. Only the low two bytes are filled,
  // which is enough for blocks under 65536 bytes.
  bytes += std::string({static_cast<char>(size), static_cast<char>(size >> 8), 0, 0});
  bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
  return bytes;
}

TEST_F(QrxDocTest, ArchiveBytesMatchTheFixtureAndReadBack) {
  auto doc = MakeDoc(2, 1);
  const std::string expected = HandMadeArchive(doc->image, 1);
  // A row of 2 pixels takes 6 bytes and is padded to 8; with the 40-byte header that makes 48.
  ASSERT_EQ(doc->image.size(), 48u);  // header and one padded row
  EXPECT_EQ(doc->StoreArchive(), expected);
  CQRXDoc loaded(app_, &host_);
  loaded.LoadArchive(expected);
  EXPECT_TRUE(loaded.image == doc->image);
  EXPECT_EQ(loaded.width, 2u);
  EXPECT_EQ(loaded.bits, 24u);
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_FALSE(loaded.IsBusy());
}

TEST_F(QrxDocTest, ArchiveRefusesOtherVersionsAndBlocksThatDoNotFit) {
  auto source = MakeDoc(2, 1);
  const std::string good = HandMadeArchive(source->image, 1);
  std::string short_block = good;
  // The size field still says 48 but only 44 bytes of the block follow.
  short_block.resize(good.size() - 4);
  std::string lying_size = good;
  // Byte 36 is the low byte of the size field, after 1 + 23 bytes of text, 4 of version and 8 of
  // dimensions.
  lying_size[36] = 100;  // stored size past the end
  std::string small_size = good;
  // All 48 bytes are present here, but a stated size of 44 leaves 4 bytes for a row that needs 8.
  small_size[36] = 44;  // the rows do not fit the stored size
  std::string other_text = good;
  // Byte 0 is the length, so this changes a character of the identifying text and leaves the
  // length right.
  other_text[5] = 'x';
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {HandMadeArchive(source->image, 2), "Serialize Version Mismatch"},
      {other_text, "Serialize Data Type Mismatch"},
      {short_block, "Serialize Data Type Mismatch"},
      {lying_size, "Serialize Data Type Mismatch"},
      {small_size, "Serialize Data Type Mismatch"},
      {good.substr(0, 10), "Serialize Data Type Mismatch"},
  };
  for (const Case& c : cases) {
    // The target already holds a 3 x 3 image, so a refused archive that had overwritten the size
    // or the picture before its checks were done would be noticed.
    auto doc = MakeDoc(3, 3);
    const HDIB before = doc->image;
    messages_.Clear();
    doc->LoadArchive(c.bytes);
    ASSERT_EQ(messages_.messages.size(), 1u) << c.message;
    EXPECT_EQ(messages_.messages[0].text, c.message);
    EXPECT_TRUE(doc->image == before) << c.message;
    EXPECT_EQ(doc->width, 3u);
    EXPECT_FALSE(doc->IsBusy());
  }
}

TEST_F(QrxDocTest, SaveAsSuggestionCutsTheTitle) {
  struct Case {
    const char* title;
    const char* name;
  };
  const Case cases[] = {{"Image1", "Image1"},  {"abcdefghij", "abcdefgh"}, {"ab cd", "ab"},
                        {"x#1", "x"},          {"a%b;c", "a"},            {"ab/cd", "ab"},
                        {"ab\\cd", "ab"},      {"赤3", "赤3"},            {"あいうえおかきくけ", "あいうえおかきく"},
                        {"abcdefgh;", "abcdefgh"}};
  for (const Case& c : cases) EXPECT_EQ(CQRXDoc::SuggestedSaveName(c.title), c.name) << c.title;
}

TEST_F(QrxDocTest, SaveOfUntitledOrReadOnlyAsksForAName) {
  auto doc = MakeDoc(8, 8);
  doc->title = "Image12 copy";
  doc->SetModifiedFlag(true);
  // Cancelled prompt: nothing saved.
  EXPECT_FALSE(doc->DoFileSave());
  ASSERT_EQ(host_.suggested_names.size(), 1u);
  // The suggestion is the title cut at its first space, so "Image12 copy" gives "Image12".
  EXPECT_EQ(host_.suggested_names[0], "Image12");
  const std::string path = (folder_ / "saved.bmp").string();
  host_.save_answer = path;
  ASSERT_TRUE(doc->DoFileSave());
  EXPECT_EQ(doc->path_name, path);
  EXPECT_EQ(doc->title, "saved.bmp");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->file_type, 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  // A writable file saves in place; a read-only one asks again.
  host_.suggested_names.clear();
  // The document now has a path to a writable file, so this save must not reach the host's name
  // prompt.
  EXPECT_TRUE(doc->DoFileSave());
  EXPECT_TRUE(host_.suggested_names.empty());
  ::chmod(path.c_str(), 0444);
  // A new answer is needed here: the document must end up with this name, which shows that it did
  // not write to the read-only file under the old one.
  host_.save_answer = (folder_ / "other.bmp").string();
  EXPECT_TRUE(doc->DoFileSave());
  EXPECT_EQ(host_.suggested_names.size(), 1u);
  EXPECT_EQ(doc->path_name, host_.save_answer);
}

// Closing a window of a modified image asks whether to save it: Yes saves
// (a cancelled name keeps the window), No discards, Cancel keeps both.
TEST_F(QrxDocTest, ClosingAModifiedImageAsksToSaveIt) {
  struct Case {
    const char* name;
    int answer;
    bool give_name;
    bool closes, saved, still_modified;
  };
  // "no" and "cancel" also have a name ready, so it is the reply alone that keeps the file from
  // being written. Discarding leaves the modified mark set, because the window is simply allowed
  // to go.
  const Case kCases[] = {
      {"yes", platform::kIdYes, true, true, true, false},
      {"yes, name cancelled", platform::kIdYes, false, false, false, true},
      {"no", platform::kIdNo, true, true, false, true},
      {"cancel", platform::kIdCancel, true, false, false, true},
  };
  for (const Case& c : kCases) {
    auto doc = MakeDoc(8, 8);
    doc->title = "Image3";
    doc->SetModifiedFlag(true);
    // Each case gets a file of its own; with a shared name, the file written by "yes" would make
    // the later existence checks fail.
    const std::string path = (folder_ / (std::string(c.name) + ".bmp")).string();
    // An empty answer makes the recording host return false from its name prompt, as a cancelled
    // one would.
    host_.save_answer = c.give_name ? path : "";
    messages_.Clear();
    messages_.QueueReply(c.answer);
    EXPECT_EQ(doc->CanCloseFrame(), c.closes) << c.name;
    ASSERT_EQ(messages_.messages.size(), 1u) << c.name;
    EXPECT_EQ(messages_.messages[0].text, "Image3 への変更を保存しますか?");
    // The low four bits of a message box style hold the set of buttons; the higher bits, such as
    // the icon, are left out of the comparison.
    EXPECT_EQ(messages_.messages[0].style & 0xF, platform::kMbYesNoCancel);
    EXPECT_EQ(std::filesystem::exists(path), c.saved) << c.name;
    EXPECT_EQ(doc->IsModified(), c.still_modified) << c.name;
  }
  // An image without changes closes without a question.
  auto doc = MakeDoc(8, 8);
  messages_.Clear();
  EXPECT_TRUE(doc->CanCloseFrame());
  EXPECT_TRUE(messages_.messages.empty());
}

// Closing while the mask channel is edited in the picture's place, Yes
// writes the picture (the edit ends first and the edited mask becomes the
// mask channel again), not the mask the window shows.
TEST_F(QrxDocTest, ClosingWhileTheMaskIsEditedSavesThePicture) {
  auto doc = MakeDoc(9, 5);
  const HDIB picture = doc->image;
  doc->mask_channel = Mask(9, 5, 40);
  // The mask was assigned directly, so the document has to bring its state up to date before the
  // edit command is used.
  doc->UpdateImageState();
  ASSERT_TRUE(doc->OnCommand(kCmdMaskEdit));
  ASSERT_TRUE(doc->mask_editing);
  ASSERT_TRUE(doc->OnCommand(kCmdMaskInvert));
  const HDIB edited = doc->image;
  // The mask was filled with 40, and inverting gives 255 - 40 = 215. This proves the document's
  // image is the mask at this point, not the picture.
  ASSERT_EQ(Pixel(edited, 0, 0), 215);
  doc->SetModifiedFlag(true);
  const std::string path = (folder_ / "picture.bmp").string();
  host_.save_answer = path;
  app_.save_format = 1;
  app_.save_sub_format = 1;
  messages_.Clear();
  messages_.QueueReply(platform::kIdYes);
  ASSERT_TRUE(doc->CanCloseFrame());

  EXPECT_FALSE(doc->mask_editing);
  EXPECT_TRUE(doc->image == picture);
  EXPECT_TRUE(doc->mask_channel == edited);
  CQRXDoc opened(app_, &host_);
  ASSERT_TRUE(opened.OnOpenDocument(path));
  // The mask has the same 9 x 5 size but 8 bits a pixel, so the depth is what tells the two apart
  // in the saved file.
  ASSERT_EQ(opened.bits, 24u);
  ASSERT_EQ(opened.width, 9u);
  ASSERT_EQ(opened.height, 5u);
  DibAccess saved(opened.image), held(const_cast<HDIB&>(picture));
  // Only the 27 bytes of pixels in a row are compared. Rows are padded to 28, and the padding byte
  // carries no picture.
  for (std::uint32_t y = 0; y < 5; ++y)
    EXPECT_TRUE(std::equal(saved.row(y), saved.row(y) + 9 * 3, held.row(y))) << "row " << y;
}

// A save that cannot write (a folder nobody can write in, whoever runs us)
// reports the failure and keeps the image, its modified mark and its name;
// the window then stays open when it was being closed.
TEST_F(QrxDocTest, FailedSaveKeepsTheImageAndItsModifiedMark) {
  auto doc = MakeDoc(8, 8);
  doc->title = "photo.bmp";
  doc->path_name = (folder_ / "photo.bmp").string();
  doc->SetModifiedFlag(true);
  const HDIB before = doc->image;
  const std::string unwritable = "/proc/qrx-cannot-write-here.bmp";
  messages_.Clear();
  // The path is passed in, so the host is not asked for a name and the failure comes from the
  // writing itself.
  EXPECT_FALSE(doc->DoSave(&unwritable, true));
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_FALSE(messages_.messages[0].text.empty());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(doc->image == before);
  EXPECT_EQ(doc->path_name, (folder_ / "photo.bmp").string());
  EXPECT_FALSE(doc->IsBusy());
  messages_.Clear();
  messages_.QueueReply(platform::kIdYes);
  host_.save_answer = unwritable;
  // Without a path the save asks for a name and gets the unwritable one. With the old path it
  // would write photo.bmp in the scratch folder and succeed.
  doc->path_name.clear();
  EXPECT_FALSE(doc->CanCloseFrame());
  EXPECT_TRUE(doc->IsModified());
}

// Colour reductions that a test can watch.
class FakeConversions : public ColourConversions {
 public:
  Status ReduceTo256Colours(const HDIB& in, HDIB* out) override {
    ++reductions;
    const DibLayout l = LayoutOf(in);
    // The result has the right size and depth but no picture from the input, which is enough for
    // tests that look at depth and count calls.
    return CreateDIB(out, l.width, l.height, 8, false, 0, 0, 0);
  }
  int reductions = 0;
};

TEST_F(QrxDocTest, ConversionOnSaveReplacesTheImageAndFreesUndo) {
  FakeConversions conversions;
  // The application state keeps only a pointer, so the conversions object must outlive each save
  // that uses it.
  app_.conversions = &conversions;
  auto doc = MakeDoc(16, 16);
  // A snapshot has to exist first, or the later check that undo is no longer valid would prove
  // nothing.
  doc->SaveUndo(false, nullptr, kUndoImage);
  doc->SetModifiedFlag(true);
  app_.save_format = 6;  // GIF holds at most 256 colours
  app_.save_sub_format = 3;
  host_.save_answer = (folder_ / "x.gif").string();
  // With no path given, the name comes from the host's prompt.
  ASSERT_TRUE(doc->DoSave(nullptr, true));
  EXPECT_EQ(conversions.reductions, 1);
  EXPECT_EQ(doc->bits, 8u);
  EXPECT_FALSE(doc->undo().valid);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->file_type, kCodeGif);
  EXPECT_EQ(doc->file_sub_type, 3);
}

// The page-sized formats move the picture when it is saved: CompuServe RLE
// stretches it to 256 x 192, MacPaint puts it at the top left of its
// 576 x 720 page. The mask channel goes the same way and stays the size of
// the picture; the selection is cut to the new picture.
class PageConversions : public ColourConversions {
 public:
  Status MakeMacPaintPage(const HDIB& in, HDIB* out) override {
    if (const Status status = CreateDIB(out, 576, 720, 1, false, 255, 255, 255); Failed(status)) return status;
    // The page starts white and the picture goes to its top left corner. A picture wider than 576,
    // like the 700 x 500 case, loses what lies beyond the edge.
    return PasteDIBAt(*out, in, 0, 0);
  }
};

TEST_F(QrxDocTest, APageSizedSaveTakesTheMaskChannelAndSelectionAlong) {
  PageConversions conversions;
  app_.conversions = &conversions;
  struct Case {
    int format, sub_type;
    std::uint32_t width, height;
    DibRect selection;
    std::uint32_t saved_width, saved_height;
    DibRect selection_after;
    std::uint32_t picture_width, picture_height;  // the mask's own part of the page
  };
  // The selection is clipped, not scaled, even when the picture is stretched: {200, 100, 400, 300}
  // becomes {200, 100, 256, 192}. One that starts at 500, 400 lies wholly outside 256 x 192 and
  // becomes empty.
  const Case cases[] = {
      {24, 0, 640, 480, {200, 100, 400, 300}, 256, 192, {200, 100, 256, 192}, 256, 192},
      {24, 0, 640, 480, {500, 400, 600, 470}, 256, 192, {}, 256, 192},
      {12, 0, 300, 200, {250, 150, 300, 200}, 576, 720, {250, 150, 300, 200}, 300, 200},
      {12, 1, 700, 500, {10, 20, 40, 60}, 576, 720, {10, 20, 40, 60}, 576, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.format << " " << c.width << " x " << c.height);
    auto doc = MakeDoc(c.width, c.height, 1);
    // One flat value of 200 comes through stretching unchanged, so the checks below can tell mask
    // from added page, which is 0.
    ASSERT_EQ(CreateDIB(&doc->mask_channel, c.width, c.height, 8, true, 200, 200, 200), kOk);
    doc->selection_rect = c.selection;
    // The selection mask must cover exactly the selection rectangle, so its size is taken from the
    // rectangle's sides.
    doc->selection_mask = Mask(static_cast<std::uint32_t>(c.selection.right - c.selection.left),
                               static_cast<std::uint32_t>(c.selection.bottom - c.selection.top), 255);
    doc->UpdateImageState();
    doc->SetModifiedFlag(true);
    app_.save_format = c.format;
    app_.save_sub_format = c.sub_type;
    host_.save_answer = (folder_ / (c.format == 24 ? "page.rle" : "page.mac")).string();
    messages_.QueueReply(platform::kIdYes);  // yes to the conversion question
    ASSERT_TRUE(doc->DoSave(nullptr, true));
    ASSERT_EQ(doc->width, c.saved_width);
    ASSERT_EQ(doc->height, c.saved_height);
    const DibLayout mask = LayoutOf(doc->mask_channel);
    ASSERT_EQ(mask.width, c.saved_width);
    ASSERT_EQ(mask.height, c.saved_height);
    // The last pixel of the picture's part still holds the mask. The next column and row, where
    // the page goes on, must be 0.
    EXPECT_EQ(Pixel(doc->mask_channel, c.picture_width - 1, c.picture_height - 1), 200);
    if (c.picture_width < c.saved_width) EXPECT_EQ(Pixel(doc->mask_channel, c.picture_width, 0), 0);
    if (c.picture_height < c.saved_height) EXPECT_EQ(Pixel(doc->mask_channel, 0, c.picture_height), 0);
    EXPECT_EQ(doc->selection_rect, c.selection_after);
    const DibLayout selection = LayoutOf(doc->selection_mask);
    // For the emptied selection both sides are 0, so this also checks that its mask is gone.
    EXPECT_EQ(selection.width, static_cast<std::uint32_t>(c.selection_after.right - c.selection_after.left));
    EXPECT_EQ(selection.height, static_cast<std::uint32_t>(c.selection_after.bottom - c.selection_after.top));
    // Editing the mask shows it at the picture's size.
    doc->OnCommand(kCmdMaskEdit);
    EXPECT_EQ(doc->width, c.saved_width);
    EXPECT_EQ(doc->height, c.saved_height);
  }
}

TEST_F(QrxDocTest, RefusedConversionKeepsTheExistingFile) {
  FakeConversions conversions;
  app_.conversions = &conversions;
  const std::string path = (folder_ / "keep.gif").string();
  // The contents are no real GIF, so they can only survive if the save leaves the file alone until
  // the conversion question is answered.
  ASSERT_TRUE(platform::WriteFileAtomically(path, "the user's file"));
  auto doc = MakeDoc(16, 16);
  doc->SetModifiedFlag(true);
  app_.save_format = 6;
  host_.save_answer = path;
  messages_.QueueReply(platform::kIdNo);  // no to the conversion question
  EXPECT_FALSE(doc->DoSave(nullptr, true));
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, &bytes));
  EXPECT_EQ(bytes, "the user's file");
  EXPECT_EQ(doc->bits, 24u);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(doc->IsBusy());
}

TEST_F(QrxDocTest, OpenRevertAndTheOpenFormatIndex) {
  auto doc = MakeDoc(12, 10, 8, true);
  const std::string path = (folder_ / "grey.bmp").string();
  host_.save_answer = path;
  app_.save_format = 1;
  app_.save_sub_format = 1;
  ASSERT_TRUE(doc->DoSave(nullptr, true));

  CQRXDoc opened(app_, &host_);
  // The index is one above the registry entry, which leaves 0 free to mean no chosen format.
  // Opening sets it back to 0, so the choice serves a single open.
  app_.open_format_index = app_.registry->FindFormatEntry(kCodeBmp) + 1;
  ASSERT_TRUE(opened.OnOpenDocument(path));
  EXPECT_EQ(app_.open_format_index, 0);
  EXPECT_EQ(opened.width, 12u);
  EXPECT_EQ(opened.bits, 8u);
  EXPECT_EQ(opened.file_type, kCodeBmp);
  EXPECT_EQ(opened.title, "grey.bmp");
  EXPECT_FALSE(opened.IsCommandEnabled(kCmdFileRevert));  // not modified

  // Edit, then revert: the file's picture returns, the snapshot goes.
  const HDIB original = opened.image;
  opened.SaveUndo(false, nullptr, kUndoImage);
  // Flipping all bits of one byte is sure to change the picture, whatever value was there.
  DibAccess(opened.image).row(0)[0] ^= 0xFF;
  opened.selection_rect = {0, 0, 2, 2};
  opened.selection_mask = Mask(2, 2, 255);
  opened.SetModifiedFlag(true);
  opened.file_sub_type = 1;
  ASSERT_TRUE(opened.IsCommandEnabled(kCmdFileRevert));
  // The first reply declines, so the edit must still be there. The second, queued further down,
  // lets the revert go ahead.
  messages_.QueueReply(platform::kIdNo);
  opened.OnCommand(kCmdFileRevert);
  EXPECT_FALSE(opened.image == original);
  messages_.QueueReply(platform::kIdYes);
  opened.OnCommand(kCmdFileRevert);
  EXPECT_EQ(messages_.messages.back().text, "変更をすべて破棄しますか?");
  EXPECT_TRUE(opened.image == original);
  EXPECT_FALSE(opened.IsModified());
  EXPECT_FALSE(opened.undo().valid);
  EXPECT_TRUE(IsEmptyRect(opened.selection_rect));
  EXPECT_FALSE(opened.selection_mask);
  EXPECT_EQ(opened.file_sub_type, 1);  // kept

  CQRXDoc missing(app_, &host_);
  messages_.Clear();
  EXPECT_FALSE(missing.OnOpenDocument((folder_ / "none.bmp").string()));
  EXPECT_EQ(messages_.messages.size(), 1u);
}

TEST_F(QrxDocTest, DeleteGoesToTheTrashOrReports204) {
  auto doc = MakeDoc(4, 4);
  doc->path_name = (folder_ / "a.bmp").string();
  doc->OnCommand(kCmdFileDelete);
  // With the trash switched off, the host falls back on its base class, which cannot delete. The
  // document reports this and stays open.
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text, StatusText(kCannotDelete));
  EXPECT_EQ(host_.closed, 0);
  host_.trash = true;
  doc->SetModifiedFlag(true);
  doc->OnCommand(kCmdFileDelete);
  EXPECT_EQ(host_.trashed, std::vector<std::string>{doc->path_name});
  EXPECT_EQ(host_.removed_recent, std::vector<std::string>{doc->path_name});
  // The mark is cleared along with the file, so closing does not ask to save a picture that was
  // just deleted.
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(host_.closed, 1);
  // Busy: only the beep.
  doc->RaiseBusy();
  doc->OnCommand(kCmdFileDelete);
  EXPECT_EQ(host_.trashed.size(), 1u);
  EXPECT_EQ(messages_.beeps.size(), 1u);
  doc->LowerBusy();
}

TEST_F(QrxDocTest, DuplicateOpensACopyAsTheNextUntitledImage) {
  auto doc = MakeDoc(5, 5);
  doc->OnCommand(kCmdWindowDuplicate);
  ASSERT_EQ(host_.created.size(), 1u);
  // The copy travels through the pending slot: the document fills it, and the host's new-file
  // command creates a document that takes it.
  EXPECT_TRUE(host_.created[0]->image == doc->image);
  EXPECT_EQ(host_.created[0]->title, "Image1");
  EXPECT_TRUE(host_.created[0]->IsModified());
  EXPECT_FALSE(app_.pending.holds());
}

TEST_F(QrxDocTest, ImageInformationTexts) {
  auto doc = MakeDoc(500, 500);
  doc->file_type = kCodeTif;
  doc->file_sub_type = 2;
  doc->mask_channel = Mask(500, 500, 0);
  ImageInformation info = doc->GetImageInformation();
  // A depth of 24 bits gives 16777216 colours, shown in units of ten thousand, with the rest
  // dropped.
  EXPECT_EQ(info.colours, "1677 万");
  EXPECT_EQ(info.format, "Tagged Image File Format");
  EXPECT_EQ(info.compression, "LZW 圧縮");
  // 500 rows of 1500 bytes and a 40-byte header make 750040 bytes; divided by 1024 and rounded
  // down, that is 732.
  EXPECT_EQ(info.image_memory, "732K");
  EXPECT_EQ(info.mask_channel, "はい");
  EXPECT_EQ(info.selection, "いいえ");
  EXPECT_EQ(info.selection_memory, "0K");
  EXPECT_EQ(info.transparent_index, "なし");
  EXPECT_EQ(info.total_memory, std::to_string((doc->image.size() + doc->mask_channel.size()) / 1024) + "K");
  auto small = MakeDoc(4, 4, 4);
  small->file_type = kCodePng;
  small->transparent_index = 3;
  info = small->GetImageInformation();
  EXPECT_EQ(info.colours, "16");
  EXPECT_EQ(info.format.substr(0, 3), "PNG");
  EXPECT_EQ(info.compression, "なし");
  EXPECT_EQ(info.transparent_index, "3");
}

TEST_F(QrxDocTest, PaletteFollowsTheScreenDepth) {
  auto colour = MakeDoc(4, 4, 8);
  EXPECT_TRUE(colour->has_palette);
  EXPECT_EQ(colour->palette.entries.size(), 256u);
  auto deep = MakeDoc(4, 4, 24);
  EXPECT_FALSE(deep->has_palette);
  app_.screen_depth = 8;
  // The palette is worked out when the state is updated, so changing the screen depth has no
  // effect on the document before this call.
  deep->UpdateImageState();
  EXPECT_TRUE(deep->has_palette);
  // A 24-bit image has no colour table of its own to show on an 8-bit screen, so the default
  // palette is used.
  EXPECT_TRUE(deep->palette.is_default);
}

TEST_F(QrxDocTest, ChannelSplitTitlesShareOneNumber) {
  std::vector<int> called;
  app_.services.split_channels = [](const HDIB& in, HDIB* r, HDIB* g, HDIB* b) {
    for (HDIB* out : {r, g, b}) CreateDIB(out, 3, 3, 8, true, 0, 0, 0);
    return Status{kOk};
  };
  app_.titles.set_untitled_count(2);
  auto doc = MakeDoc(3, 3);
  ASSERT_TRUE(doc->OnCommand(kCmdSplitChannels));
  ASSERT_EQ(host_.created.size(), 3u);
  EXPECT_EQ(host_.created[0]->title, "赤3");
  EXPECT_EQ(host_.created[1]->title, "緑3");
  EXPECT_EQ(host_.created[2]->title, "青3");
  // The host draws a default title for each new document, yet the three channels together may use
  // up only number 3.
  EXPECT_EQ(app_.titles.SetDefaultTitle(), "Image4");
}

TEST_F(QrxDocTest, CombineRefusesSourcesOfDifferentSizes) {
  auto red = MakeDoc(100, 100, 8, true);
  auto green = MakeDoc(100, 100, 8, true);
  auto blue = MakeDoc(100, 99, 8, true);
  int engine_calls = 0;
  app_.services.combine_channels = [&](const HDIB&, const HDIB&, const HDIB&, HDIB* out) {
    ++engine_calls;
    return CreateDIB(out, 100, 100, 24, false, 0, 0, 0);
  };
  // The dialog below reads this array each time it runs, so changing an entry changes the next
  // choice.
  CQRXDoc* sources[3] = {red.get(), green.get(), blue.get()};
  app_.services.combine_dialog = [&](CQRXDoc&, CombineChoice* choice) {
    choice->red = sources[0];
    choice->green = sources[1];
    choice->blue = sources[2];
    choice->sync_mode = 0;
    return true;
  };
  red->OnCommand(kCmdCombineChannels);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text,
            "ﾁｬﾝﾈﾙの結合は選択したｿｰｽ ｲﾒｰｼﾞがすべて同じ幅と高さである場合のみ行うことができます。");
  EXPECT_TRUE(host_.created.empty());
  EXPECT_EQ(engine_calls, 0);
  // The mode is stored although the combination was refused. The fallback of 1 shows that the 0
  // was really written.
  EXPECT_EQ(profile_.GetInt("Channels", "SyncMode", 1), 0);
  // Green now serves as blue too: the sizes agree, and one document may fill two channels.
  sources[2] = green.get();
  red->OnCommand(kCmdCombineChannels);
  EXPECT_EQ(engine_calls, 1);
  EXPECT_EQ(host_.created.size(), 1u);
}

TEST_F(QrxDocTest, ArithmeticChannelCodes) {
  auto a = MakeDoc(4, 4);
  auto b = MakeDoc(4, 4);
  std::vector<std::pair<int, int>> codes;
  app_.services.arithmetic = [&](const HDIB& first, const HDIB&, HDIB* out, int c1, int c2, int,
                                 int, bool, int) {
    codes.push_back({c1, c2});
    // Copying the first source gives the command a valid result, so it goes on to open a new
    // document.
    return DuplicateGlobalBlock(first, out);
  };
  app_.services.arithmetic_dialog = [&](CQRXDoc&, ArithmeticChoice* choice) {
    // Only the two sources are chosen here, so the channel codes have to come from the profile
    // settings.
    choice->first = a.get();
    choice->second = b.get();
    return true;
  };
  profile_.WriteInt("Arithmetic", "AllChannels", 1);
  a->OnCommand(kCmdImageArithmetic);
  profile_.WriteInt("Arithmetic", "AllChannels", 0);
  profile_.WriteInt("Arithmetic", "Channel1", 2);
  a->OnCommand(kCmdImageArithmetic);
  ASSERT_EQ(codes.size(), 2u);
  // With all channels selected both sources get code 4. Otherwise the stored position is
  // translated: position 2 for the first source arrives as code 1.
  EXPECT_EQ(codes[0], std::make_pair(4, 4));
  EXPECT_EQ(codes[1], std::make_pair(1, 3));
  EXPECT_EQ(host_.created.size(), 2u);
}

TEST_F(QrxDocTest, ServiceCommandsStayDisabledUntilProvided) {
  auto doc = MakeDoc(4, 4);
  // A selection is present, so a lack of one cannot be what disables the selection and edit
  // commands below.
  doc->selection_rect = {0, 0, 2, 2};
  doc->selection_mask = Mask(2, 2, 255);
  for (int id : {kCmdSelectInvert, kCmdSelectLoad, kCmdSelectSave, kCmdSelectFeather,
                 kCmdSelectTransparent, kCmdSelectOpacity, kCmdEditClear, kCmdEditCopy, kCmdEditCut,
                 kCmdPasteIntoSelection, kCmdImageArithmetic, kCmdSplitChannels,
                 kCmdCombineChannels})
    EXPECT_FALSE(doc->IsCommandEnabled(id)) << id;
  // These need no outside service and stay enabled in the same state.
  for (int id : {kCmdSelectAll, kCmdSelectNone, kCmdSelectFloat, kCmdMaskNewBlank,
                 kCmdMaskFromSelection, kCmdMaskLoad, kCmdWindowDuplicate})
    EXPECT_TRUE(doc->IsCommandEnabled(id)) << id;
  // An unknown command is reported as not handled, so a caller can pass it on.
  EXPECT_FALSE(doc->OnCommand(12345));
}

}  // namespace
}  // namespace imageeditor
