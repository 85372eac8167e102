/*
 * Tests the logic of the number and bitmap pickers, their placement helpers and the bitmap reader,
 * all without windows. Keys and mouse calls change the picker's current cell and return an action
 * that tells the window whether to redraw, or to notify and close. Number cells count from 1 and
 * pictures from 0, with -1 as the hit result outside them. The reader is fed real files written to
 * a temporary folder.
 */
#include "ui/pickers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"

namespace ui {
namespace {

TEST(NumberPicker, KeysKeepInsideTheCells) {
  NumberPickerLogic picker;
  picker.count = 252;
  picker.columns = 16;
  picker.current = 250;
  // Down adds a row of 16: 250 + 16 = 266 is past 252, so the key does nothing instead of stopping
  // at the last cell. Up gives 250 - 16 = 234.
  EXPECT_EQ(picker.Key(PickerKey::Down), PickerAction::None);
  EXPECT_EQ(picker.current, 250);
  EXPECT_EQ(picker.Key(PickerKey::Up), PickerAction::Redraw);
  EXPECT_EQ(picker.current, 234);
  picker.Key(PickerKey::End);
  EXPECT_EQ(picker.current, 252);
  picker.Key(PickerKey::Right);
  EXPECT_EQ(picker.current, 252);
  picker.Key(PickerKey::Home);
  EXPECT_EQ(picker.current, 1);
  picker.Key(PickerKey::Left);
  EXPECT_EQ(picker.current, 1);
}

TEST(NumberPicker, HitTestAndMouse) {
  NumberPickerLogic picker;
  picker.count = 252;
  picker.cell_size = 22;
  EXPECT_EQ(picker.client_width(), 352);
  EXPECT_EQ(picker.HitTest(0, 0), 1);
  // 23 / 22 is column 1 and 22 / 22 is row 1, so the cell is 1 * 16 + 1 + 1 = 18.
  EXPECT_EQ(picker.HitTest(23, 22), 18);
  EXPECT_EQ(picker.HitTest(351, 351), -1);  // cell 256 is beyond the count
  EXPECT_EQ(picker.HitTest(-1, 5), -1);
  // Press and release outside every cell: no notification.
  picker.current = 7;
  EXPECT_EQ(picker.Press(picker.HitTest(351, 351)), PickerAction::Redraw);
  EXPECT_EQ(picker.Release(-1), PickerAction::Redraw);
  EXPECT_EQ(picker.current, 7);
  // Press, drag outside (back to the previous cell), release on a cell.
  picker.Press(3);
  // Leaving the cells during a drag brings back 7, the value held before the press, not the
  // pressed 3.
  picker.Move(-1);
  EXPECT_EQ(picker.current, 7);
  EXPECT_EQ(picker.Release(9), PickerAction::NotifyAndClose);
  EXPECT_EQ(picker.current, 9);
}

TEST(BitmapPicker, StripGeometryAndHits) {
  BitmapPickerLogic picker;
  picker.SetStrip(230, 23);
  EXPECT_EQ(picker.picture_count, 10);
  EXPECT_EQ(picker.picture_width, 23);
  // A margin of 4 pixels on each side: 230 + 8 = 238 wide and 23 + 8 = 31 high. Hits start at x =
  // 4, and x = 233 is still picture (233 - 4) / 23 = 9.
  EXPECT_EQ(picker.client_width(), 238);
  EXPECT_EQ(picker.client_height(), 31);
  EXPECT_EQ(picker.HitTest(3, 10), -1);
  EXPECT_EQ(picker.HitTest(4, 10), 0);
  EXPECT_EQ(picker.HitTest(233, 10), 9);
  EXPECT_EQ(picker.HitTest(234, 10), -1);
  picker.current = 0;
  picker.Key(PickerKey::Up);
  EXPECT_EQ(picker.current, 0);
  picker.Key(PickerKey::Down);
  EXPECT_EQ(picker.current, 1);
  picker.choose_on_press = true;
  // With choose_on_press the press itself completes the choice; no release is needed.
  EXPECT_EQ(picker.PressOnCell(4), PickerAction::NotifyAndClose);
  EXPECT_EQ(picker.current, 4);
  // Not square: the given count divides the strip.
  BitmapPickerLogic strip;
  strip.square = false;
  strip.picture_count = 4;
  strip.SetStrip(100, 20);
  // 100 / 4 = 25: here the count is the input and the width the result, the reverse of a square
  // strip.
  EXPECT_EQ(strip.picture_width, 25);
  strip.SetStrip(0, 0);  // no strip: no pictures
  EXPECT_EQ(strip.picture_count, 0);
}

TEST(Pickers, AnchorPlacementAndProgress) {
  EXPECT_EQ(PlaceAtAnchor(100, 100, 40, 20, 0), (Point{100, 100}));
  // Anchors run row by row through a 3 x 3 grid. Code 4 is the middle, so half the size is taken
  // off: 100 - 20 = 80 and 100 - 10 = 90. Code 2, the top right, takes off the whole width only.
  EXPECT_EQ(PlaceAtAnchor(100, 100, 40, 20, 4), (Point{80, 90}));
  EXPECT_EQ(PlaceAtAnchor(100, 100, 40, 20, 8), (Point{60, 80}));
  EXPECT_EQ(PlaceAtAnchor(100, 100, 40, 20, 2), (Point{60, 100}));
  EXPECT_EQ(ProgressPosition(0, 10), 1);
  EXPECT_EQ(ProgressPosition(10, 10), 101);
  // 1 * 100 / 3 + 1 = 34 in whole numbers. A total of 0 gives the starting position 1 instead of
  // dividing by zero.
  EXPECT_EQ(ProgressPosition(1, 3), 34);
  EXPECT_EQ(ProgressPosition(5, 0), 1);
}

TEST(ReadDib, AcceptsBitmapsAndRefusesTheRest) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "dib";
  std::filesystem::create_directories(folder);
  // A 1 x 1 24-bit bitmap: 14 + 40 + 4 bytes.
  std::string bmp = "BM";
  // Written byte by byte, low byte first, as the file format demands, whatever the byte order of
  // the machine.
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i))); };
  auto put16 = [&](std::uint16_t v) { bmp.push_back(static_cast<char>(v)); bmp.push_back(static_cast<char>(v >> 8)); };
  put32(58); put16(0); put16(0); put32(54);
  put32(40); put32(1); put32(1); put16(1); put16(24); put32(0); put32(4); put32(0); put32(0); put32(0); put32(0);
  // The explicit length keeps the final zero byte, which pads the row of three colour bytes to
  // four; without it the string would end before that byte.
  bmp += std::string("\x10\x20\x30\x00", 4);
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"good.bmp", bmp, true},
      {"short.bmp", bmp.substr(0, 10), false},
      {"notbm.bmp", "XY" + bmp.substr(2), false},
      {"header_only.bmp", bmp.substr(0, 20), false},
      {"empty.bmp", "", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::WriteFileAtomically(folder / c.name, c.bytes));
    const auto dib = ReadDibFile(folder / c.name);
    EXPECT_EQ(dib.has_value(), c.ok) << c.name;
    if (dib) {
      // The 14-byte file header is dropped: 58 - 14 = 44. The first pixel byte then follows the
      // 40-byte info header, at index 40.
      EXPECT_EQ(dib->size(), 44u);
      EXPECT_EQ((*dib)[40], 0x10);
    }
  }
  EXPECT_FALSE(ReadDibFile(folder / "missing.bmp").has_value());
}

}  // namespace
}  // namespace ui
