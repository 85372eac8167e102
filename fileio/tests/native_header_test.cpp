/*
 * Checks the native drawing format from both ends: a sample drawing is written to a byte string,
 * and the bytes are then inspected at fixed header offsets, patched, cut short or read back.
 * Layout and Read wrap the writer and the reader with default arguments, and U gives the byte view
 * used for offset checks and reads. Tests for older versions relabel a freshly written header, so
 * the bytes of newer fields are still present when the reader has to pass over them. Each test
 * builds its own drawings and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fileio/byte_order.h"
#include "fileio/native_header.h"
#include "fileio/native_layout.h"
#include "fileio/tests/test_drawings.h"

namespace fileio {
namespace {

using testing::SampleDrawing;

// Without a view the header's view fields come out as zeros, which the zero-range checks below
// depend on.
std::string Layout(const NativeDrawing& d, bool compound = false,
                   const MainViewValues* view = nullptr) {
  std::string bytes;
  WriteNativeLayout(d, view, AppHeaderValues{}, compound, &bytes);
  return bytes;
}

// The pointer borrows the string's buffer, so the string must stay alive and unchanged in size
// while it is used.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Drops the read result and the failure text; callers judge by the return value and by what
// arrived in d. The drawing need not be empty beforehand: some tests fill it first to see what the
// reader overwrites.
bool Read(const std::string& bytes, NativeDrawing* d, MainViewValues* view = nullptr,
          const NativeReadLimits& limits = {}) {
  NativeReadResult result;
  std::string why;
  return ReadNativeLayout(U(bytes), bytes.size(), d, view, &result, &why, limits);
}

TEST(NativeHeader, WrittenHeaderHasSignatureVersionRevisionAndSectionsInOrder) {
  const NativeDrawing d = SampleDrawing(2);
  const std::string bytes = Layout(d);
  const unsigned char* h = U(bytes);
  // Building the string stops at the first NUL, so this also proves that the signature is
  // terminated.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h)), "VELMOR for Windows");
  EXPECT_EQ(LoadU16(h + 34), 4);
  EXPECT_EQ(LoadI32(h + 84), 2);
  EXPECT_EQ(LoadI32(h + 88), 4);  // a line, a two-record circle and a line
  // Four records plus one end marker, 64 bytes each: 320 bytes, which puts the layer section at
  // 8192 + 320 = 8512.
  const std::int64_t records = (4 + 1) * 64;
  // Section offset fields and the sizes of the sections written there.
  const struct {
    int field;
    std::int64_t size;
  } sections[] = {{36, records}, {40, 16320}, {44, 16128}, {48, 2048},
                  {52, 1024},    {56, 5888},  {60, 4096},  {64, 9472}};
  // Sections follow the 8192-byte header without gaps, so each offset is the sum of the sizes
  // before it. The walk ends at 63488, where the block definitions start.
  std::int64_t at = 8192;
  for (const auto& section : sections) {
    EXPECT_EQ(LoadI32(h + section.field), at) << section.field;
    at += section.size;
  }
  EXPECT_EQ(LoadI32(h + 76), at);
  // Nine consecutive 32-bit fields from 92 to 124. They hold table capacities, not the number of
  // entries in use: 255 layers x 64 bytes gives the 16320 in the size table above.
  const int counts[] = {255, 252, 32, 16, 32, 32, 32, 0, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(LoadI32(h + 92 + 4 * i), counts[i]);
  EXPECT_EQ(LoadI32(h + 128), 2);
  // Each block definition: 176 bytes and (count + 1) x 64 records.
  EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), at + 2 * (176 + 3 * 64));
  EXPECT_EQ(LoadI32(h + 80), 0);
  // Both ends of each range are inclusive. These bytes must be zero, including 600-623, which lie
  // among the view fields and are zero because no view was passed.
  for (auto [from, to] : {std::pair{132, 143}, {340, 343}, {468, 471}, {516, 519},
                          {784, 847}, {1748, 1751}, {600, 623}, {1912, 8191}})
    for (int i = from; i <= to; ++i) ASSERT_EQ(h[i], 0) << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 144)), "sample drawing");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 848)), "sample drawing");
}

// With no blocks the block offset is 0, not the end of the file, so a reader must not take that
// field as a position without checking it.
TEST(NativeHeader, DrawingWithoutBlocksEndsAfterTheNamedLayerStates) {
  const std::string bytes = Layout(SampleDrawing(0));
  const unsigned char* h = U(bytes);
  EXPECT_EQ(LoadI32(h + 76), 0);
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(LoadI32(h + 64)) + 9472);
}

TEST(NativeHeader, RoundTripKeepsEverySectionAndSetting) {
  NativeDrawing d = SampleDrawing(2);
  // The settings differ from what a reader would leave untouched, so a field that is dropped on
  // either side shows up as a mismatch.
  d.settings.unit = 2;
  d.settings.entry_scale_factor = 2.5;
  d.settings.print.overlap = 3.5;
  // Fill colour 253 is needed here: with the other fill values tried below, the reader returns
  // fill_rgb as 0.
  d.settings.current.fill_color = 253;
  d.settings.current.fill_rgb = 0x123456;
  SetFixedText(d.settings.page_header.data(), 256, "%F %P");
  // View-state bytes 152-175 are not kept through a read.
  for (int v = 0; v < 32; ++v) std::memset(d.view_states.data() + v * 184 + 152, 0, 24);
  MainViewValues view;
  view.centre_x = 12;
  view.width = 400;
  view.projection = 3;
  view.view3d[6] = 9;
  const std::string bytes = Layout(d, false, &view);
  NativeDrawing back;
  MainViewValues view_back;
  ASSERT_TRUE(Read(bytes, &back, &view_back));
  EXPECT_EQ(back.records, d.records);
  EXPECT_EQ(back.layers, d.layers);
  EXPECT_EQ(back.colors, d.colors);
  EXPECT_EQ(back.line_types, d.line_types);
  EXPECT_EQ(back.widths, d.widths);
  EXPECT_EQ(back.text_styles, d.text_styles);
  // Stops the test before blocks[1] is indexed if a block was lost.
  ASSERT_EQ(back.blocks.size(), 2u);
  EXPECT_EQ(back.blocks[1].records, d.blocks[1].records);
  EXPECT_EQ(back.layer_states[2].in_use, 1);
  EXPECT_EQ(back.layer_states[1].in_use, 0);
  // Index 255 is the last layer state; in a version 4 layout it must come through, while older
  // versions stop at 200.
  EXPECT_EQ(back.layer_states[2].states[255], 7);
  EXPECT_EQ(FixedText(back.layer_states[2].name.data(), 32), "floor");
  // Neither this value nor the next is set above. They agree with the unit and the scale factor
  // that are: 2.5 / 0.001 = 2500.
  EXPECT_DOUBLE_EQ(back.settings.unit_factor, 0.001);
  EXPECT_DOUBLE_EQ(back.settings.entry_scale_units, 2500);
  EXPECT_DOUBLE_EQ(back.settings.print.overlap, 3.5);
  EXPECT_EQ(back.settings.current.fill_rgb, 0x123456u);
  EXPECT_EQ(FixedText(back.settings.page_header.data(), 256), "%F %P");
  EXPECT_EQ(view_back.projection, 3);
  EXPECT_DOUBLE_EQ(view_back.view3d[6], 9);
  EXPECT_DOUBLE_EQ(view_back.centre_x, 12);
  // Writing what was read gives the same bytes again.
  EXPECT_TRUE(Layout(back, false, &view_back) == bytes);
}

// Covers the two header areas that hold view values, 256-319 and 540-631, and shows that the
// reader accepts a null view.
TEST(NativeHeader, DrawingWithoutViewWritesZerosAndLeavesViewAlone) {
  const std::string bytes = Layout(SampleDrawing());
  for (int i = 256; i < 320; ++i) ASSERT_EQ(U(bytes)[i], 0);
  for (int i = 540; i < 632; ++i) ASSERT_EQ(U(bytes)[i], 0);
  NativeDrawing back;
  ASSERT_TRUE(Read(bytes, &back, nullptr));
}

// Each view state is 184 bytes. Bytes 151 and 176 sit right beside the cleared range and still
// hold v + 1, which proves that the clearing touches exactly 24 bytes.
TEST(NativeHeader, ViewStateBytes152To175AreClearedOnReading) {
  const std::string bytes = Layout(SampleDrawing());
  NativeDrawing back;
  ASSERT_TRUE(Read(bytes, &back));
  for (int v = 0; v < 32; ++v) {
    EXPECT_EQ(back.view_states[v * 184 + 151], v + 1);
    for (int i = 152; i < 176; ++i) ASSERT_EQ(back.view_states[v * 184 + i], 0);
    EXPECT_EQ(back.view_states[v * 184 + 176], v + 1);
  }
}

// Rewrites the header's version and revision fields of a written layout.
std::string WithVersion(std::string bytes, int version, int revision) {
  // The string is taken by value, so one written layout can be relabelled several times without
  // changing the caller's copy.
  StoreU16(reinterpret_cast<unsigned char*>(bytes.data()) + 34, static_cast<std::uint16_t>(version));
  StoreI32(reinterpret_cast<unsigned char*>(bytes.data()) + 84, revision);
  return bytes;
}

TEST(NativeHeader, VersionAndRevisionGates) {
  NativeDrawing d = SampleDrawing();
  d.settings.current.layer_word = 9;
  d.settings.print.overlap = 4;
  // A reader that skips this field leaves 1, so writing 0 makes reading and skipping tell apart.
  d.settings.print.reduced_mode = 0;
  d.settings.print_range[2] = 77;
  SetFixedText(d.settings.page_footer.data(), 256, "footer");
  const std::string written = Layout(d);

  // Version 2, revision 0: the base block only.
  NativeDrawing v2;
  ASSERT_TRUE(Read(WithVersion(written, 2, 0), &v2));
  EXPECT_EQ(v2.settings.current.layer_word, 1);
  EXPECT_EQ(v2.settings.print.reduced_mode, 1);
  EXPECT_EQ(v2.settings.print.overlap, 0);
  EXPECT_EQ(v2.settings.print_range[2], 0);
  EXPECT_EQ(FixedText(v2.settings.page_footer.data(), 256), "");
  EXPECT_DOUBLE_EQ(v2.settings.scale, 0.02);

  // Revision 1 takes the reduced-mode switch but not the overlap.
  NativeDrawing r1;
  // The stored layer_word is 9 yet 1 comes back, so revision 1 alone does not bring that field in.
  ASSERT_TRUE(Read(WithVersion(written, 2, 1), &r1));
  EXPECT_EQ(r1.settings.print.reduced_mode, 0);
  EXPECT_EQ(r1.settings.print.overlap, 0);
  EXPECT_EQ(r1.settings.current.layer_word, 1);

  NativeDrawing v4;
  ASSERT_TRUE(Read(written, &v4));
  EXPECT_EQ(v4.settings.current.layer_word, 9);
  EXPECT_EQ(v4.settings.print_range[2], 77);
  EXPECT_EQ(FixedText(v4.settings.page_footer.data(), 256), "footer");
}

// Values are patched into the finished bytes, so the result depends on the reader alone. Layers 0
// and 300 fall back to 1 while 255 is kept; fill 254 becomes 0, and the RGB value survives only
// beside fill 253.
TEST(NativeHeader, CurrentAttributesOutOfRangeAreIgnored) {
  struct Case {
    int layer, fill;
    std::uint32_t rgb;
    int want_layer, want_fill;
    std::uint32_t want_rgb;
  } cases[] = {
      {0, 253, 0xABCDEF, 1, 253, 0xABCDEF},
      {300, 254, 0xABCDEF, 1, 0, 0},
      {255, 12, 0xABCDEF, 255, 12, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = Layout(SampleDrawing());
    auto* h = reinterpret_cast<unsigned char*>(bytes.data());
    StoreI32(h + 756, c.layer);
    StoreI32(h + 776, c.fill);
    StoreI32(h + 780, static_cast<std::int32_t>(c.rgb));
    NativeDrawing back;
    ASSERT_TRUE(Read(bytes, &back));
    EXPECT_EQ(back.settings.current.layer_word, c.want_layer) << c.layer;
    EXPECT_EQ(back.settings.current.fill_color, c.want_fill) << c.fill;
    EXPECT_EQ(back.settings.current.fill_rgb, c.want_rgb) << c.fill;
  }
}

// The drawing is filled with 3 before the read. States 0-200 are replaced by the stored 7, and
// 201-255 keep the 3, so for older versions the reader leaves the tail as it found it.
TEST(NativeHeader, OlderVersionsFillNamedLayerStatesOfLayers0To200Only) {
  const std::string written = Layout(SampleDrawing());
  NativeDrawing back;
  back.layer_states[2].states.fill(3);
  ASSERT_TRUE(Read(WithVersion(written, 3, 2), &back));
  EXPECT_EQ(back.layer_states[2].states[200], 7);
  EXPECT_EQ(back.layer_states[2].states[201], 3);
  EXPECT_EQ(back.layer_states[2].states[255], 3);
}

// The comment is stored twice, in a 64-byte field at 144 and a 256-byte field at 848. The short
// one has room for 63 characters and a NUL, so version 2 yields 63 of the 100 characters.
TEST(NativeHeader, CommentComesFromTheVersion3FieldOrIsCutTo63) {
  NativeDrawing d = SampleDrawing();
  const std::string comment(100, 'c');
  SetFixedText(d.settings.comment.data(), 256, comment);
  const std::string written = Layout(d);
  NativeDrawing v3, v2;
  ASSERT_TRUE(Read(WithVersion(written, 3, 2), &v3));
  ASSERT_TRUE(Read(WithVersion(written, 2, 2), &v2));
  EXPECT_EQ(FixedText(v3.settings.comment.data(), 256), comment);
  EXPECT_EQ(FixedText(v2.settings.comment.data(), 256), comment.substr(0, 63));
}

// The target starts as a full sample drawing, so an empty result shows that the reader resets it.
// The read still succeeds, and the first record becomes the end marker, type 255.
TEST(NativeHeader, VersionZeroHeaderGivesAnEmptyDrawing) {
  NativeDrawing back = SampleDrawing();
  ASSERT_TRUE(Read(WithVersion(Layout(SampleDrawing()), 0, 2), &back));
  EXPECT_EQ(back.record_count, 0);
  EXPECT_EQ(back.records[0], 255);
}

// An empty block still takes 176 + 64 = 240 bytes. Reading the second block back intact shows that
// writer and reader agree on that step.
TEST(NativeHeader, BlockWithoutRecordsIsWrittenAsCountZeroAndEndMarker) {
  NativeDrawing d = SampleDrawing(2);
  d.blocks[0].records.clear();
  const std::string bytes = Layout(d);
  const std::size_t at = static_cast<std::size_t>(LoadI32(U(bytes) + 76));
  EXPECT_EQ(LoadI32(U(bytes) + at + 36), 0);
  EXPECT_EQ(U(bytes)[at + 176], 255);
  for (int i = 1; i < 64; ++i) ASSERT_EQ(U(bytes)[at + 176 + i], 0);
  NativeDrawing back;
  ASSERT_TRUE(Read(bytes, &back));
  ASSERT_EQ(back.blocks.size(), 2u);
  EXPECT_EQ(back.blocks[0].RecordCount(), 0);
  EXPECT_EQ(back.blocks[1].RecordCount(), 2);
  EXPECT_EQ(back.blocks[1].records, d.blocks[1].records);
}

// The limit of 5 refuses the 10-record block, but the read goes on. Its recorded size, 176 + 11 x
// 64 = 880 bytes, leads to the next block, and an empty entry stays in the list so that later
// blocks keep their index.
TEST(NativeHeader, BlockThatGetsNoMemoryIsSkippedByItsRecordedSize) {
  NativeDrawing d = SampleDrawing(0);
  for (int count : {10, 1}) {
    BlockDefinitionData block;
    block.SetRecordCount(count);
    // Each block is filled with its own count, so bytes taken from the wrong block would not
    // compare equal.
    block.records.assign((count + 1) * 64, static_cast<unsigned char>(count));
    block.records[count * 64] = 255;
    d.blocks.push_back(block);
  }
  NativeDrawing back;
  NativeReadLimits limits;
  limits.block_record_limit = 5;
  ASSERT_TRUE(Read(Layout(d), &back, nullptr, limits));
  ASSERT_EQ(back.blocks.size(), 2u);
  EXPECT_EQ(back.blocks[0].RecordCount(), 0);
  EXPECT_TRUE(back.blocks[0].records.empty());
  EXPECT_EQ(back.blocks[1].RecordCount(), 1);
  EXPECT_EQ(back.blocks[1].records, d.blocks[1].records);
}

// Each case changes one field of a layout that is otherwise good. The table counts are one above
// their capacity, and 0x7FFFFF00 lies so close to the 32-bit maximum that adding even a 304-byte
// block would overflow a 32-bit sum.
TEST(NativeHeader, DamagedLayoutsAreRefused) {
  const std::string good = Layout(SampleDrawing(1));
  struct Damage {
    const char* what;
    int offset;
    std::int32_t value;
  } damages[] = {
      {"layer section inside the header", 40, 100},
      {"records past the end", 88, 1000000},
      {"negative record count", 88, -2},
      {"layer count above 255", 92, 256},
      {"colour count above 252", 96, 253},
      {"line-type count above 32", 100, 33},
      {"width count above 16", 104, 17},
      {"view-state count above 32", 108, 33},
      {"text-style count above 32", 112, 33},
      {"layer-state count above 32", 116, 33},
      {"block section past the end", 76, 0x7FFFFF00},
      {"too many blocks", 128, 5},
  };
  for (const Damage& damage : damages) {
    std::string bytes = good;
    StoreI32(reinterpret_cast<unsigned char*>(bytes.data()) + damage.offset, damage.value);
    NativeDrawing back;
    EXPECT_FALSE(Read(bytes, &back)) << damage.what;
  }
  // Texts without a NUL in their fields.
  for (int offset : {144, 848, 1232, 1760}) {
    std::string bytes = good;
    // The fill covers the whole field, 64, 32 or 256 bytes, so no terminator is left inside it.
    std::memset(bytes.data() + offset, 'x', offset == 144 ? 64 : offset == 1760 ? 32 : 256);
    NativeDrawing back;
    EXPECT_FALSE(Read(bytes, &back)) << offset;
  }
  // Truncated anywhere.
  for (std::size_t size : {std::size_t{100}, std::size_t{8191}, std::size_t{9000},
                           good.size() - 1}) {
    // The sizes end inside the header, one byte before its end, shortly after it, and one byte
    // before the end of the layout. The last argument shows that the failure text may be null.
    NativeDrawing back;
    NativeReadResult result;
    EXPECT_FALSE(ReadNativeLayout(U(good), size, &back, nullptr, &result, nullptr)) << size;
  }
}

}  // namespace
}  // namespace fileio
