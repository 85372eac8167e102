/*
 * Tests selections from the file format up to the commands on a document. The first part packs,
 * encodes and decodes selection files, including damaged ones and a check by a separate Python
 * reader. The second part runs loading, feathering, opacity, trimming, inverting, copying, pasting
 * and clearing on documents from the fixture, with a clipboard kept in memory and a fixed cursor
 * point. A rule runs through it: the selection's rectangle and its mask have the same size, and an
 * operation that fails leaves both as they were.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "imageeditor/image_dialogs.h"
#include "imageeditor/processing/colour/clipboard_image.h"
#include "imageeditor/tests/qrx_doc_fixture.h"
#include "imageeditor/view/selection_file.h"
#include "imageeditor/view/selection_ops.h"

namespace imageeditor {
namespace {

// Takes ints so that bytes above 127 can be written plainly, and builds the string byte by byte so
// that zeros inside it are kept.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(SelectionFileTest, PacketsOfTheWriter) {
  // A header with the high bit set repeats the next byte, and the low seven bits are the count;
  // without it, that many bytes follow as they are. Three zeros and a 1 become two repeated zeros,
  // then a packet of two holding the last zero and the 1.
  EXPECT_EQ(PackSelectionData(Bytes({0, 0, 0, 1})), Bytes({0x82, 0, 2, 0, 1}));
  std::string distinct;
  // The remainder by 251 keeps neighbours different, so no repeats arise. The 300 bytes split into
  // 127 + 127 + 46, and the three headers, at 0, 128 and 256, bring the total to 303.
  for (int i = 0; i < 300; ++i) distinct.push_back(static_cast<char>(i % 251));
  const std::string packed = PackSelectionData(distinct);
  ASSERT_EQ(packed.size(), 303u);
  EXPECT_EQ(packed[0], 127);
  EXPECT_EQ(packed[128], 127);
  EXPECT_EQ(packed[256], 46);
  // The three repeats cover 127 + 127 + 45 = 299 bytes (0xAD is 128 + 45), and the closing packet
  // holds the one left over.
  const std::string run(300, 'x');
  // Each repeat leaves the run's last byte to the next packet.
  EXPECT_EQ(PackSelectionData(run), Bytes({0xFF, 'x', 0xFF, 'x', 0xAD, 'x', 1, 'x'}));
}

HDIB SampleMask(std::uint32_t w, std::uint32_t h) {
  HDIB mask;
  EXPECT_EQ(CreateDIB(&mask, w, h, 8, true, 0, 0, 0), kOk);
  DibAccess a(mask);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      a.row(y)[x] = static_cast<std::uint8_t>(x * y % 7 == 0 ? 255 : x * 40 + y);
  return mask;
}

TEST(SelectionFileTest, RoundTripAndDamagedFiles) {
  const HDIB mask = SampleMask(13, 7);
  // The left edge is negative to check that signs survive. The rectangle measures 13 x 7, as the
  // mask does, which decoding insists on.
  const DibRect rect{-3, 5, 10, 12};
  const std::string file = EncodeSelectionFile(rect, mask);
  DibRect read_rect;
  HDIB read_mask;
  ASSERT_EQ(DecodeSelectionFile(file, &read_rect, &read_mask), kOk);
  EXPECT_EQ(read_rect, rect);
  EXPECT_EQ(read_mask, mask);

  // A block with slack beyond the mask's own bytes still reads.
  std::string slack = file.substr(0, 44);
  const std::uint32_t n = static_cast<std::uint32_t>(mask.size() + 16);
  for (int i = 0; i < 4; ++i) slack.push_back(static_cast<char>(n >> (8 * i)));
  slack += PackSelectionData(std::string(reinterpret_cast<const char*>(mask.data()), mask.size()) +
                             std::string(16, '\x5A'));
  ASSERT_EQ(DecodeSelectionFile(slack, &read_rect, &read_mask), kOk);
  EXPECT_EQ(read_mask, mask);

  struct Case {
    const char* name;
    std::string bytes;
    Status status;
  };
  // Each copy is damaged in one place only, so the status can be put down to that place. A wrong
  // text or version is kWrongKind; a file of the right kind that is short or contradicts itself is
  // kReadError.
  std::string version2 = file, other_text = file, bad_size = file, overrun = file;
  version2[26] = 2;
  other_text[3] = 'X';
  bad_size[36] = static_cast<char>(bad_size[36] + 1);  // right edge one further
  // A last repeat packet that would run past the block: stops at its end.
  overrun += Bytes({0xFF, 7});
  // 60,000 x 60,000 pixels promised by a few packets: refused before any
  // memory is taken for them.
  std::string huge = file.substr(0, 28) + Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0x60, 0xEA, 0, 0, 0x60,
                                                 0xEA, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}) +
                     Bytes({0xFF, 0, 0xFF, 0});
  const Case cases[] = {
      {"version 2", version2, kWrongKind},
      {"another text", other_text, kWrongKind},
      {"ends in the text", file.substr(0, 20), kReadError},
      {"ends in the header", file.substr(0, 40), kReadError},
      {"ends inside the packets", file.substr(0, file.size() - 3), kReadError},
      {"rectangle and mask differ", bad_size, kReadError},
      {"packets beyond the block", overrun, kOk},
      {"a huge rectangle in a small file", huge, kReadError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeSelectionFile(c.bytes, &read_rect, &read_mask), c.status) << c.name;
    if (c.status != kOk) {
      // Both results still hold values from an earlier successful read, so this shows that a
      // failing read empties them.
      EXPECT_EQ(read_rect, DibRect{}) << c.name;
      EXPECT_FALSE(read_mask) << c.name;
    }
  }
  // A block that is not an 8-bit mask with 256 entries is refused.
  HDIB colour;
  // The picture has the right width and height, so only its depth can be the reason for the
  // refusal.
  ASSERT_EQ(CreateDIB(&colour, 13, 7, 24, false, 1, 2, 3), kOk);
  EXPECT_EQ(DecodeSelectionFile(EncodeSelectionFile(rect, colour), &read_rect, &read_mask),
            kReadError);
}

TEST(SelectionFileTest, AnotherProgramReadsTheFileWithStruct) {
  // The command's exit status is not zero when python3 cannot be run, and the test is then
  // skipped, not failed.
  if (std::system("python3 -c 'import struct' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
  const std::string path = ::testing::TempDir() + "/struct_check.sel";
  // A reader that shares no code with the encoder would notice a mistake that the encoder and
  // decoder make alike. The 1176 bytes it reports are a 40-byte header, 256 table entries of 4
  // bytes and 7 rows padded from 13 to 16 bytes.
  ASSERT_EQ(WriteSelectionFile(path, {10, 20, 23, 27}, SampleMask(13, 7)), kOk);
  const std::string command = "python3 " ORV_TEST_DATA_DIR "/read_sel.py " + path;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[256] = {};
  ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
  pclose(pipe);
  // Stored row 3 of a 7-row mask is row 3 from the top: x = 1 there is 43.
  EXPECT_EQ(std::string(line), "True 1 10 20 23 27 1176 True True 40 13 7 8 43\n");
  std::filesystem::remove(path);
}

// Holds the clipboard as a map from format name to bytes, so tests can plant wrong data as well as
// read what was copied. Setting busy makes Open fail, as if another program had the clipboard.
// Pictures are offered only under image/bmp, since OtherPicture has none to give.
class FakeClipboard : public ClipboardSource, public ClipboardTarget {
 public:
  bool busy = false;
  std::map<std::string, std::string> formats;

  bool Open() override { return !busy; }
  void Close() override {}
  bool HasFormat(const std::string& type) const override { return formats.count(type) != 0; }
  std::optional<std::string> Data(const std::string& type) override {
    auto it = formats.find(type);
    if (it == formats.end()) return std::nullopt;
    return it->second;
  }
  Status OtherPicture(HDIB*) override { return kClipboardNoPicture; }
  void Clear() override { formats.clear(); }
  void PutPicture(const HDIB& picture) override {
    formats["image/bmp"] = std::string(picture.bytes().begin(), picture.bytes().end());
  }
  void PutSelectionMask(const HDIB& mask) override {
    formats[kSelectionMaskFormat] = std::string(mask.bytes().begin(), mask.bytes().end());
  }
};

// Stands in for the mouse: pasting asks it for the image point to centre the picture on.
class AtPoint : public PastePlacement {
 public:
  ViewPoint point{20, 20};
  ViewPoint CursorImagePoint() override { return point; }
};

class SelectionOpsTest : public testing::QrxDocTest {
 protected:
  std::string TempFile(const char* name) { return (folder_ / name).string(); }
  // Sets the rectangle and a uniform mask of the same size together. It writes to the document
  // directly, so none of the operations under test is involved in the setup.
  void Select(CQRXDoc& doc, const DibRect& r, std::uint8_t value = 255) {
    doc.selection_rect = r;
    doc.selection_mask = Mask(static_cast<std::uint32_t>(r.right - r.left),
                              static_cast<std::uint32_t>(r.bottom - r.top), value);
  }
};

TEST_F(SelectionOpsTest, LoadingASelectionLargerThanTheImage) {
  auto source = MakeDoc(300, 200);
  // The selection is 200 x 100, which fits this document but not the 100 x 100 ones it is loaded
  // into below.
  Select(*source, {10, 10, 210, 110});
  const std::string path = TempFile("big.sel");
  ASSERT_EQ(SaveSelectionFile(*source, path), kOk);

  struct Case {
    int answer;
    Status status;
    DibRect rect;
  };
  // Yes moves the selection to the corner and leaves the whole image selected; No keeps its place
  // at 10,10 and cuts it to 90 x 90. Cancel keeps the document's old selection.
  const Case cases[] = {
      {platform::kIdYes, kOk, {0, 0, 100, 100}},
      {platform::kIdNo, kOk, {10, 10, 100, 100}},
      {platform::kIdCancel, kCancelled, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    auto doc = MakeDoc(100, 100);
    Select(*doc, {1, 2, 3, 4});
    messages_.Clear();
    // The reply has to be queued before the call, because LoadSelection asks its question while it
    // runs.
    messages_.QueueReply(c.answer);
    EXPECT_EQ(LoadSelection(*doc, path), c.status);
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.messages[0].style, platform::kMbYesNoCancel | platform::kMbIconQuestion);
    EXPECT_EQ(doc->selection_rect, c.rect);
    const DibLayout l = LayoutOf(doc->selection_mask);
    // The mask has to be cut together with the rectangle; later operations index it by the
    // rectangle's size.
    EXPECT_EQ(static_cast<int>(l.width), c.rect.right - c.rect.left);
    EXPECT_EQ(static_cast<int>(l.height), c.rect.bottom - c.rect.top);
  }

  // A damaged file keeps the selection.
  std::string bytes = EncodeSelectionFile({0, 0, 5, 5}, Mask(5, 5, 255));
  bytes.resize(bytes.size() - 2);
  const std::string damaged = TempFile("damaged.sel");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before it is loaded.
  std::ofstream(damaged, std::ios::binary) << bytes;
  auto doc = MakeDoc(100, 100);
  Select(*doc, {1, 2, 3, 4});
  EXPECT_EQ(LoadSelection(*doc, damaged), kReadError);
  EXPECT_EQ(LoadSelection(*doc, TempFile("missing.sel")), kCannotOpen);
  EXPECT_EQ(doc->selection_rect, (DibRect{1, 2, 3, 4}));
  auto empty = MakeDoc(10, 10);
  EXPECT_EQ(SaveSelectionFile(*empty, TempFile("none.sel")), kBadArgument);
}

TEST_F(SelectionOpsTest, TheFeatherCommandAsksTheAmountAndSoftens) {
  InstallSelectionServices(app_.services, nullptr, nullptr);
  auto doc = MakeDoc(100, 100);
  Select(*doc, {10, 10, 20, 20});
  // The script has to be in place before the command runs, since the command opens the dialog and
  // waits for its result.
  ScriptDialog([](ui::DialogModel& dialog) {
    dialog.UserSetText(CFeatherDlg::kAmount, "3");
    dialog.PressButton(1);
    return dialog.result();
  });
  ASSERT_TRUE(doc->IsCommandEnabled(kCmdSelectFeather));
  ASSERT_TRUE(doc->OnCommand(kCmdSelectFeather));
  // Softening by 3 needs room on each side: 10 - 3 = 7 and 20 + 3 = 23. The amount is also
  // remembered in the profile, where the default of 1 would betray a missing entry.
  EXPECT_EQ(doc->selection_rect, (DibRect{7, 7, 23, 23}));
  EXPECT_EQ(profile_.GetInt("Selections", "FeatherAmount", 1), 3);
}

TEST_F(SelectionOpsTest, FeatherOpacityAndTrim) {
  auto doc = MakeDoc(100, 100);
  Select(*doc, {10, 10, 20, 20});
  ASSERT_EQ(FeatherSelection(*doc, 3), kOk);
  EXPECT_EQ(doc->selection_rect, (DibRect{7, 7, 23, 23}));
  EXPECT_EQ(LayoutOf(doc->selection_mask).width, 16u);

  auto opacity = MakeDoc(10, 10);
  Select(*opacity, {0, 0, 3, 1});
  DibAccess a(opacity->selection_mask);
  a.row(0)[0] = 255, a.row(0)[1] = 1, a.row(0)[2] = 200;
  // Percentages round down: 255 becomes 127, 1 becomes 0 and 200 becomes 100. The loss is
  // permanent, so doubling afterwards gives 254 and not 255. Doubling 200 would be 400 and stops
  // at 255.
  ASSERT_EQ(SetSelectionOpacity(*opacity, 50), kOk);
  EXPECT_EQ(Pixel(opacity->selection_mask, 0, 0), 127);
  EXPECT_EQ(Pixel(opacity->selection_mask, 1, 0), 0);
  ASSERT_EQ(SetSelectionOpacity(*opacity, 200), kOk);
  EXPECT_EQ(Pixel(opacity->selection_mask, 0, 0), 254);
  EXPECT_EQ(Pixel(opacity->selection_mask, 2, 0), 200);  // 100 doubled
  a.row(0)[2] = 200;
  ASSERT_EQ(SetSelectionOpacity(*opacity, 200), kOk);
  EXPECT_EQ(Pixel(opacity->selection_mask, 2, 0), 255);

  auto trim = MakeDoc(50, 50);
  Select(*trim, {10, 10, 20, 20}, 0);
  DibAccess t(trim->selection_mask);
  t.row(3)[4] = 9;
  t.row(5)[6] = 9;
  ASSERT_EQ(TrimSelectionToMask(*trim), kOk);
  // The mask's only values are at column 4, row 3 and column 6, row 5. The edges are therefore 10
  // + 4 and 10 + 3, and, being exclusive on the far side, 10 + 6 + 1 and 10 + 5 + 1.
  EXPECT_EQ(trim->selection_rect, (DibRect{14, 13, 17, 16}));
  // Trimming put a new 3 x 3 mask in place, so the access has to be taken again. Its middle row is
  // already 0, and clearing the outer two leaves nothing selected, which removes the selection
  // altogether.
  t = DibAccess(trim->selection_mask);
  std::memset(t.row(0), 0, 3), std::memset(t.row(2), 0, 3);
  ASSERT_EQ(TrimSelectionToMask(*trim), kOk);
  EXPECT_TRUE(IsEmptyRect(trim->selection_rect));
  EXPECT_FALSE(trim->selection_mask);
}

TEST_F(SelectionOpsTest, InvertBuildsTheInverseBeforeTouchingTheSelection) {
  auto doc = MakeDoc(40, 30);
  Select(*doc, {0, 0, 40, 10});
  ASSERT_EQ(InvertSelection(*doc), kOk);
  EXPECT_EQ(doc->selection_rect, (DibRect{0, 10, 40, 30}));
  // The point is counted from the new mask's corner, so it stands for image pixel 5,15.
  EXPECT_EQ(Pixel(doc->selection_mask, 5, 5), 255);

  // A mask that cannot be placed (another depth) fails before anything
  // changes: the selection stays.
  doc->selection_rect = {5, 5, 10, 10};
  ASSERT_EQ(CreateDIB(&doc->selection_mask, 5, 5, 24, false, 255, 255, 255), kOk);
  const HDIB before = doc->selection_mask;
  EXPECT_NE(InvertSelection(*doc), kOk);
  EXPECT_EQ(doc->selection_rect, (DibRect{5, 5, 10, 10}));
  EXPECT_EQ(doc->selection_mask, before);
  auto none = MakeDoc(10, 10);
  EXPECT_EQ(InvertSelection(*none), kBadArgument);
}

TEST_F(SelectionOpsTest, CopyAndPasteAsANewSelection) {
  FakeClipboard clipboard;
  auto doc = MakeDoc(60, 40);
  ASSERT_EQ(CopySelectionToClipboard(*doc, clipboard), kOk);
  EXPECT_EQ(clipboard.formats.count(kSelectionMaskFormat), 0u);
  // Without a selection the whole image is copied and no mask is offered, so a paste elsewhere
  // selects everything.
  EXPECT_EQ(clipboard.formats["image/bmp"].size(), doc->image.size());

  // The mask is 0 but for one value of 77. That value has to arrive on the other side, while the
  // picture itself is copied in full, including pixels whose mask is 0.
  Select(*doc, {5, 6, 15, 12}, 0);
  DibAccess(doc->selection_mask).row(2)[3] = 77;
  ASSERT_EQ(CopySelectionToClipboard(*doc, clipboard), kOk);
  ASSERT_EQ(clipboard.formats.count(kSelectionMaskFormat), 1u);

  auto target = MakeDoc(50, 50);
  AtPoint at;
  ASSERT_EQ(PasteAsNewSelection(*target, clipboard, at, false), kOk);
  EXPECT_TRUE(target->floating);
  // The 10 x 6 picture is centred on 20,20: it starts at 20 - 5 = 15 and 20 - 3 = 17.
  EXPECT_EQ(target->selection_rect, (DibRect{15, 17, 25, 23}));
  EXPECT_EQ(Pixel(target->selection_mask, 3, 2), 77);
  EXPECT_EQ(Pixel(target->floating_image, 0, 0), Pixel(doc->image, 5, 6));

  // A private mask of another size is not used: everything is selected.
  clipboard.formats[kSelectionMaskFormat] = std::string(
      reinterpret_cast<const char*>(Mask(3, 3, 9).data()), Mask(3, 3, 9).size());
  auto second = MakeDoc(50, 50);
  ASSERT_EQ(PasteAsNewSelection(*second, clipboard, at, false), kOk);
  EXPECT_EQ(Pixel(second->selection_mask, 3, 2), 255);
  clipboard.formats[kSelectionMaskFormat] = "garbage";
  // Bytes that are no mask at all are treated like a mask of the wrong size: the paste goes ahead
  // with everything selected. This one also lands on a document that already has a floating
  // selection.
  ASSERT_EQ(PasteAsNewSelection(*second, clipboard, at, false), kOk);
  EXPECT_EQ(Pixel(second->selection_mask, 0, 0), 255);

  // A picture larger than the image.
  auto small = MakeDoc(8, 8);
  messages_.Clear();
  EXPECT_EQ(PasteAsNewSelection(*small, clipboard, at, false), kCancelled);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾃﾞｰﾀは現在の画像よりも大きいｵﾌﾞｼﾞｪｸﾄです。");
  EXPECT_FALSE(small->floating);

  // Into an 8-bit document: the document's colour table.
  auto indexed = MakeDoc(50, 50, 8);
  ASSERT_EQ(PasteAsNewSelection(*indexed, clipboard, at, false), kOk);
  const DibLayout l = LayoutOf(indexed->floating_image);
  EXPECT_EQ(l.bits, 8u);
  const DibLayout d = LayoutOf(indexed->image);
  // The pasted pixels are indices into the document's colours, so the first 216 table entries of 4
  // bytes have to agree.
  EXPECT_EQ(0, std::memcmp(indexed->floating_image.data() + l.table_offset,
                           indexed->image.data() + d.table_offset, 4 * 216));

  clipboard.busy = true;
  messages_.Clear();
  EXPECT_EQ(CopySelectionToClipboard(*doc, clipboard), kCancelled);
  EXPECT_EQ(messages_.messages.size(), 1u);
}

// A picture pasted into a two-colour image keeps its colours whatever the
// order of the image's two colours: the image's indices name them, so a
// picture reduced with black first, or copied from an image with black
// first, must be given the image's own indices. White-first tables are as
// valid as black-first ones and two-colour tables need not be black and
// white at all.
TEST_F(SelectionOpsTest, APictureKeepsItsColoursPastedIntoATwoColourImage) {
  // Makes a one-bit document with the two given colours. The table is written directly, in the
  // order blue, green, red, so UpdateImageState is called before the document is used.
  const auto two_colours = [&](RgbColour first, RgbColour second) {
    auto doc = MakeDoc(40, 30, 1);
    DibAccess a(doc->image);
    std::uint8_t* table = a.table();
    for (const auto& [i, c] : {std::pair{0, first}, std::pair{1, second}}) {
      table[4 * i] = c.blue, table[4 * i + 1] = c.green, table[4 * i + 2] = c.red, table[4 * i + 3] = 0;
    }
    doc->UpdateImageState();
    return doc;
  };
  const RgbColour black{0, 0, 0}, white{255, 255, 255}, navy{0, 0, 128}, cream{250, 240, 200};
  // Pictures on the clipboard: a 24-bit one and two-colour ones of either order.
  HDIB colour;
  ASSERT_EQ(CreateDIB(&colour, 5, 3, 24, false, 255, 255, 255), kOk);
  // The test picture is white with black in columns 1 and 2, in all three versions. It is not
  // symmetric, so exchanged colours cannot look right by chance.
  ASSERT_EQ(FillDIBRect(nullptr, &colour, {1, 0, 3, 3}, 0, 0, 0), kOk);
  std::vector<HDIB> pictures{colour};
  for (const bool black_first : {true, false}) {
    auto source = two_colours(black_first ? black : white, black_first ? white : black);
    ASSERT_EQ(FillDIBRect(nullptr, &source->image, {0, 0, 40, 30}, 255, 255, 255), kOk);
    ASSERT_EQ(FillDIBRect(nullptr, &source->image, {1, 0, 3, 3}, 0, 0, 0), kOk);
    HDIB piece;
    ASSERT_EQ(CopyDIBRect(source->image, &piece, 0, 0, 5, 3), kOk);
    pictures.push_back(piece);
  }
  struct Target {
    RgbColour first, second;
    RgbColour dark, light;  // what black and white become
  };
  // Black and white tables keep the colours in either order. With navy and cream the darker and
  // lighter entries take their places, again whichever comes first.
  const Target targets[] = {{black, white, black, white}, {white, black, black, white},
                            {navy, cream, navy, cream}, {cream, navy, navy, cream}};
  for (std::size_t p = 0; p < pictures.size(); ++p) {
    for (const Target& t : targets) {
      SCOPED_TRACE(::testing::Message() << "picture " << p << ", table " << int(t.first.red) << " first");
      FakeClipboard clipboard;
      clipboard.PutPicture(pictures[p]);
      auto doc = two_colours(t.first, t.second);
      AtPoint at;
      ASSERT_EQ(PasteAsNewSelection(*doc, clipboard, at, false), kOk);
      ASSERT_EQ(LayoutOf(doc->floating_image).bits, 1u);
      ASSERT_TRUE(doc->floating);
      ASSERT_FALSE(IsEmptyRect(doc->selection_rect)) << doc->selection_rect.left << " " << doc->selection_rect.right;
      // Putting the floating picture down lets the check read the document's own pixels, which is
      // where a wrong index would show as the wrong colour.
      ASSERT_EQ(doc->DefloatSelection(false), kOk);
      const DibRect r = doc->selection_rect;
      ASSERT_EQ(RectWidth(r), 5);
      const auto rgb = [](RgbColour c) { return c.red | c.green << 8 | static_cast<std::uint32_t>(c.blue) << 16; };
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(GetDIBPixelColor(static_cast<std::uint32_t>(r.left + x), static_cast<std::uint32_t>(r.top + 1),
                                   doc->image),
                  rgb(x == 1 || x == 2 ? t.dark : t.light))
            << "x " << x;
      // Pasted into a selection of the same size, through the same matching.
      doc = two_colours(t.first, t.second);
      // The first document already holds the picture, so a fresh one is used. Its 5 x 3 selection
      // starts at row 4, which makes row 5 the middle row of the picture.
      Select(*doc, {3, 4, 8, 7});
      ASSERT_EQ(PasteIntoSelection(*doc, clipboard), kOk);
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(GetDIBPixelColor(static_cast<std::uint32_t>(3 + x), 5, doc->image),
                  rgb(x == 1 || x == 2 ? t.dark : t.light))
            << "pasted into the selection, x " << x;
    }
  }
}

TEST_F(SelectionOpsTest, TransparentPasteOfTheBackgroundColourLeavesNoSelection) {
  FakeClipboard clipboard;
  HDIB white;
  ASSERT_EQ(CreateDIB(&white, 6, 4, 24, false, 255, 255, 255), kOk);
  clipboard.PutPicture(white);
  auto doc = MakeDoc(20, 20);
  AtPoint at;
  // With transparency on, pixels of the background colour are left out of the selection. Here that
  // is the whole picture, and the call still succeeds.
  ASSERT_EQ(PasteAsNewSelection(*doc, clipboard, at, true), kOk);
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
  EXPECT_FALSE(doc->floating);
}

TEST_F(SelectionOpsTest, ClearingFillsThroughTheMaskOrDropsAFloatingSelection) {
  app_.colours.background = {10, 20, 30};
  auto doc = MakeDoc(20, 20);
  Select(*doc, {2, 2, 6, 6});
  ASSERT_EQ(ClearSelection(*doc), kOk);
  // The colour has red in its low byte: 10, 20 and 30 are 0A, 14 and 1E. The mask is 255
  // throughout, so the fill is exact, and the selection stays for further use.
  EXPECT_EQ(GetDIBPixelColor(3, 3, doc->image), 0x1E140Au);
  EXPECT_NE(GetDIBPixelColor(7, 7, doc->image), 0x1E140Au);
  EXPECT_EQ(doc->selection_rect, (DibRect{2, 2, 6, 6}));

  // A floating selection has not been put into the image yet, so clearing simply throws it away
  // and leaves no selection behind.
  doc->floating = true;
  ASSERT_EQ(CreateDIB(&doc->floating_image, 4, 4, 24, false, 1, 1, 1), kOk);
  ASSERT_EQ(ClearSelection(*doc), kOk);
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
  EXPECT_FALSE(doc->floating);
}

TEST(SelectionMetafileTest, ExtentsOfACopiedPicture) {
  std::uint32_t x = 0, y = 0;
  // Extents are rounded up: 50 pixels give 1356, although half of 2711 is 1355.5. When one extent
  // is too large both are halved, which keeps the picture's proportions.
  MetafileExtents(100, 50, &x, &y);
  EXPECT_EQ(x, 2711u);
  EXPECT_EQ(y, 1356u);
  MetafileExtents(1000, 10, &x, &y);
  EXPECT_EQ(x, 27101u);
  MetafileExtents(10, 1300, &x, &y);  // 35,230 > 32,766: both halved
  EXPECT_EQ(x, 272u / 2);
  EXPECT_EQ(y, 35231u / 2);
}

}  // namespace
}  // namespace imageeditor
