/*
 * Paints a sheet onto a recording canvas and checks the operations and the owner's drawing calls
 * it leaves behind, pixel by pixel. In the unsplit fixture the cells start at (37, 27) and measure
 * 50 x 20, so cell (c, r) begins at 37 + 50(c - 1), 27 + 20(r - 1). The order of operations
 * matters too, since a later one covers an earlier one. The last part builds bitmap files byte by
 * byte to check the loading and tiling of the background picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "grid/tests/grid_fixture.h"
#include "platform/atomic_file.h"

namespace grid {
namespace {

using PaintTest = GridFixture;
using ui::CanvasOp;

// Keeps the order in which the operations were drawn, so tests may use the index of a result as
// its place in that order.
std::vector<CanvasOp> OfKind(const ui::RecordingCanvas& canvas, CanvasOp::Kind kind) {
  std::vector<CanvasOp> ops;
  std::copy_if(canvas.ops.begin(), canvas.ops.end(), std::back_inserter(ops),
               [kind](const CanvasOp& op) { return op.kind == kind; });
  return ops;
}

TEST_F(PaintTest, TheCurrentCellIsFramedOnlyWithTheFocus) {
  Build(4, 5);
  sheet.MoveCurrentCell(2, 2, false, false);
  // The selection is cleared so that no inverted range can mix with the marks of the current cell.
  sheet.ClearSelection();
  ui::RecordingCanvas off;
  sheet.Paint(off);
  EXPECT_TRUE(OfKind(off, CanvasOp::Polyline).empty());
  EXPECT_TRUE(OfKind(off, CanvasOp::Invert).empty());  // not inverted in the active pane

  sheet.SetFocusFlag(true);
  ui::RecordingCanvas on;
  sheet.Paint(on);
  const auto lines = OfKind(on, CanvasOp::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  // Cell (2, 2) lies at (87, 47)-(137, 67).
  const std::vector<ui::Point> frame{{88, 65}, {135, 65}, {135, 48}, {88, 48}, {88, 65}};
  // The frame is drawn inside the cell, 1 pixel in at the left and top and 2 at the right and
  // bottom: 87 + 1 = 88 and 137 - 2 = 135.
  EXPECT_EQ(lines[0].points, frame);
  EXPECT_EQ(lines[0].pen_width, 2);
  EXPECT_EQ(lines[0].color, 0u);
  EXPECT_EQ(sheet.CurrentCellRect(3), (ui::Rect{87, 47, 137, 67}));
  EXPECT_NE(std::find(owner.calls.begin(), owner.calls.end(), "OnDrawCurrentCell 2 2"),
            owner.calls.end());
}

TEST_F(PaintTest, TheSecondFrameSurroundsOnlyTheCurrentPart) {
  Build(4, 5);
  owner.part_counts[{2, 2}] = 3;
  sheet.ShowSecondFrame(true);
  sheet.SetFocusFlag(true);
  sheet.MoveCurrentCell(2, 2, false, false);
  sheet.SetCurrentPart({2, 1});
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  const auto lines = OfKind(canvas, CanvasOp::Polyline);
  // The first line is the usual frame around the whole cell, the second the one around the part.
  ASSERT_EQ(lines.size(), 2u);
  // The middle third of 87..137 is 103..119.
  const std::vector<ui::Point> inner{{104, 65}, {117, 65}, {117, 48}, {104, 48}, {104, 65}};
  // A part is 50 / 3 = 16 pixels wide in whole numbers, so the second runs from 87 + 16 = 103 to
  // 119. The insets are those of the outer frame, giving 104 to 117 over the full height.
  EXPECT_EQ(lines[1].points, inner);
  EXPECT_EQ(lines[1].pen_width, 1);
  EXPECT_EQ(lines[1].color, 0x0000FFu);
}

TEST_F(PaintTest, OtherPanesInvertTheCurrentCellAndSelectedCells) {
  Build(4, 5);
  sheet.SetSplitPos(37 + 100, 0);  // columns 1-2 left, the rest right
  // The right pane is scrolled to start at column 3, so it does not repeat the columns of the left
  // one.
  sheet.ScrollTo(3, kRightBar);
  sheet.SetActivePane(2);
  sheet.MoveCurrentCell(1, 1, false, false);
  sheet.ExtendSelectionTo(1, 2);
  // The selection is made in pane 2, then pane 3 becomes active, which leaves pane 2 to show the
  // cell by inversion.
  sheet.SetActivePane(3);
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  const auto inverted = OfKind(canvas, CanvasOp::Invert);
  // The current cell in pane 2 and the selected (1, 2) beside it.
  ASSERT_EQ(inverted.size(), 2u);
  // With the splitter moved to 137, the left pane starts right after the record numbers at 30
  // instead of 37.
  EXPECT_EQ(inverted[0].rect, (ui::Rect{30, 27, 80, 47}));
  EXPECT_EQ(inverted[1].rect, (ui::Rect{30, 47, 80, 67}));
  EXPECT_EQ(sheet.PaneSelectionRect(2), (ui::Rect{30, 27, 80, 67}));
}

TEST_F(PaintTest, ASpannedHeaderScrolledHalfOffIsDrawnWhole) {
  Build(6, 5);
  // The header starts at column 2 and spans columns 2 to 4, 150 pixels in all.
  sheet.SetHeaderText(2, 0, 3, 1, "span");
  sheet.SetHeaderColor(2, 0, 0x00FF00);
  sheet.ScrollTo(3, kRightBar);
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  const auto it = std::find_if(owner.column_labels.begin(), owner.column_labels.end(),
                               [](const auto& label) { return label.text == "span"; });
  ASSERT_NE(it, owner.column_labels.end());
  EXPECT_EQ(it->column, 2);
  EXPECT_EQ(it->row, 0);
  // Column 3 is the first visible one, so the anchor lies one column further left, at 37 - 50 =
  // -13. The owner gets the full cell, which keeps the text in place, and the clip cuts off what
  // lies left of 37.
  EXPECT_EQ(it->cell, (ui::Rect{37 - 50, 0, 37 + 100, 20}));
  EXPECT_EQ(it->clip, (ui::Rect{37, 0, 384, 20}));
  // Columns 3 and 4 both belong to the span, yet they must not each draw it again.
  EXPECT_EQ(std::count_if(owner.column_labels.begin(), owner.column_labels.end(),
                          [](const auto& label) { return label.text == "span"; }),
            1);
  const auto fills = OfKind(canvas, CanvasOp::Fill);
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](const CanvasOp& op) {
    return op.rect == ui::Rect{-13, 0, 137, 20} && op.color == 0x00FF00 &&
           op.clip == ui::Rect{37, 0, 384, 20};
  }));
  // The next header is column 5, right of the span.
  EXPECT_EQ(owner.column_labels.back().column, 6);
}

TEST_F(PaintTest, DisabledCellsAreFilledBeforeTheOwnerDrawsThem) {
  Build(3, 2);
  sheet.SetDisabledColor(0x0000AA);
  sheet.EnableCell(2, 1, false);
  owner.texts[{2, 1}] = "off";
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  const auto fill = std::find_if(canvas.ops.begin(), canvas.ops.end(), [](const CanvasOp& op) {
    return op.kind == CanvasOp::Fill && op.color == 0x0000AA;
  });
  ASSERT_NE(fill, canvas.ops.end());
  // The cell is 87 to 137 by 27 to 47; the fill leaves its last column and row of pixels to the
  // grid lines.
  EXPECT_EQ(fill->rect, (ui::Rect{87, 27, 136, 46}));
  // The search starts at the fill, so it finds the text only if that was drawn afterwards; the
  // other way round the fill would cover it.
  const auto text = std::find_if(fill, canvas.ops.end(), [](const CanvasOp& op) {
    return op.kind == CanvasOp::Text && op.text == "off";
  });
  EXPECT_NE(text, canvas.ops.end());
}

TEST_F(PaintTest, RecordNumbersAndHiddenSubRows) {
  Build(2, 3, 2, 1);
  sheet.SetLabelColumnWidth(1, 40);
  // Row labels count sub-rows from 0, but ShowSubRow counts from 1, so hiding sub-row 1 removes
  // the label at index 0.
  sheet.SetRowLabelText(1, 0, 1, 1, "上");
  sheet.SetRowLabelText(1, 1, 1, 1, "下");
  sheet.ShowSubRow(1, false);
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  std::vector<std::string> labels;
  for (const auto& label : owner.row_labels)
    labels.push_back(std::to_string(label.column) + ":" + label.text);
  // The label strip of one record is drawn once (sub-row 1 is hidden) and
  // copied beside each record number.
  EXPECT_EQ(labels, (std::vector<std::string>{"1:下", "0:1", "0:2", "0:3"}));
  // The strip is drawn at its own origin, 40 wide and one row high, not at its place in the
  // window.
  EXPECT_EQ(owner.row_labels[0].cell, (ui::Rect{0, 0, 40, 20}));
  // One row per record now: record 2's number cell is one row high.
  EXPECT_EQ(owner.row_labels[2].cell, (ui::Rect{0, 47, 30, 67}));
  std::vector<ui::Rect> copies;
  for (const auto& op : OfKind(canvas, CanvasOp::CopyPicture)) copies.push_back(op.rect);
  // The copies stand right of the 30-pixel number column, at 30 to 70, one for each record's row.
  EXPECT_EQ(copies, (std::vector<ui::Rect>{{30, 27, 70, 47}, {30, 47, 70, 67}, {30, 67, 70, 87}}));
  // The owner sees data rows 2, 4 and 6.
  std::vector<std::string> cells;
  for (const auto& call : owner.calls)
    if (call.rfind("DrawCell 1", 0) == 0) cells.push_back(call);
  // The hidden sub-row takes the odd data rows away, so record r shows data row 2r.
  EXPECT_EQ(cells, (std::vector<std::string>{"DrawCell 1 2", "DrawCell 1 4", "DrawCell 1 6"}));
}

TEST_F(PaintTest, GridLinesMarkRecordsAndSubRows) {
  Build(1, 2, 2);
  sheet.SetGridLineColor(0x111111);
  sheet.SetSubRowLineColor(0x222222);
  sheet.SetDrawEveryRowLine(false);
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  std::vector<std::pair<int, ui::Rgb>> rows;
  for (const auto& op : OfKind(canvas, CanvasOp::Line))
    if (op.rect.top == op.rect.bottom) rows.push_back({op.rect.top, op.color});
  // A line lies on the last pixel row of its cells: row 1 ends at 47, so its line is at 46. Rows 1
  // and 3 end a sub-row within a record, rows 2 and 4 a whole record.
  const std::vector<std::pair<int, ui::Rgb>> expected{
      {46, 0x222222}, {66, 0x111111}, {86, 0x222222}, {106, 0x111111}};
  EXPECT_EQ(rows, expected);
}

TEST_F(PaintTest, NothingIsAskedOfTheOwnerWhileCallsAreSuspended) {
  Build(3, 3);
  sheet.SetOwnerCallsSuspended(true);
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  EXPECT_TRUE(owner.calls.empty());
  // The column labels are drawn by the owner as well, so they are left out together with the
  // cells.
  EXPECT_TRUE(owner.column_labels.empty());
}

TEST_F(PaintTest, SplitterBarsAreRaised) {
  Build(3, 3);
  sheet.SetSplitPos(100, 100);
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  const auto fills = OfKind(canvas, CanvasOp::Fill);
  const GridSystemLook look;
  // The bar is 7 pixels thick, from 100 to 107, and runs through the full height of 300.
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const CanvasOp& op) {
    return op.rect == ui::Rect{100, 0, 107, 300} && op.color == look.active_border;
  }));
  // The highlight of the vertical bar stops where the horizontal bar crosses.
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const CanvasOp& op) {
    return op.rect == ui::Rect{100, 0, 102, 100} && op.color == look.button_highlight;
  }));
  // Its highlight goes on below the crossing, at 107, so the two raised bars read as joined.
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const CanvasOp& op) {
    return op.rect == ui::Rect{100, 107, 102, 300} && op.color == look.button_highlight;
  }));
}

TEST(DrawCellText, AlignsByFlags) {
  CGridSheet sheet;
  const ui::Rect layout{0, 0, 100, 40};
  // The layout rectangle decides the position and the smaller clip only cuts, so text may be
  // placed partly or wholly outside the clip.
  const struct {
    int flags;
    ui::Point at;
  } cases[] = {
      {0x00, {0, 0}}, {0x02, {0, 12}}, {0x04, {0, 23}}, {0x10, {34, 0}}, {0x20, {67, 0}},
      {0x22, {67, 12}}, {0x12, {34, 12}},
  };
  for (const auto& c : cases) {
    ui::RecordingCanvas canvas;  // "abcd": 32 x 16
    sheet.DrawCellText(canvas, "abcd", layout, {0, 0, 50, 50}, c.flags);
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ((ui::Point{canvas.ops[0].rect.left, canvas.ops[0].rect.top}), c.at) << c.flags;
    EXPECT_EQ(canvas.ops[0].clip, (ui::Rect{0, 0, 50, 50}));
  }
}

// ---- Background picture ----

std::string Bmp(int width, int height, int bits, int colours, int pixel_bytes, int offset = -1,
                const char* magic = "BM") {
  // The bytes are a 14-byte file header, a 40-byte info header, 4 bytes for each palette entry and
  // then the pixels. The sizes are taken as passed, without a check, so a test can ask for a file
  // whose header does not match its contents.
  std::string b = magic;
  const auto put32 = [&](std::uint32_t v) {
    // Bitmap fields are little-endian; writing them by shifts gives the same bytes on every
    // machine.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  const auto put16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
  };
  const int header = 54 + 4 * colours;
  put32(static_cast<std::uint32_t>(header + pixel_bytes));
  put32(0);
  // A negative offset stands for the normal place, right after the palette.
  put32(static_cast<std::uint32_t>(offset < 0 ? header : offset));
  put32(40); put32(static_cast<std::uint32_t>(width)); put32(static_cast<std::uint32_t>(height));
  put16(1); put16(static_cast<std::uint16_t>(bits));
  put32(0); put32(0); put32(0); put32(0); put32(0); put32(0);
  for (int i = 0; i < colours; ++i) put32(0x00102030u);
  b += std::string(static_cast<std::size_t>(pixel_bytes), '\x55');
  return b;
}

TEST(GridBackground, LoadsPlainBitmapsAndRefusesDamagedOnes) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "grid_background";
  std::filesystem::create_directories(folder);
  // Bitmap rows are padded to 4 bytes: 3 pixels of 24 bits take 9 bytes and fill 12, and 9 pixels
  // of 1 bit take 2 and fill 4. The offset of 60 leaves 78 - 60 = 18 bytes where 24 are needed.
  // The huge picture would need 30,000,000,000 bytes, more than 32 bits can count.
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
    int colours;
  } cases[] = {
      {"rgb24.bmp", Bmp(3, 2, 24, 0, 2 * 12), true, 0},
      {"palette8.bmp", Bmp(4, 2, 8, 256, 2 * 4), true, 256},
      {"mono.bmp", Bmp(9, 3, 1, 2, 3 * 4), true, 2},
      {"short_pixels.bmp", Bmp(3, 2, 24, 0, 12), false, 0},
      {"offset_past_pixels.bmp", Bmp(3, 2, 24, 0, 24, 60), false, 0},
      {"not_bm.bmp", Bmp(3, 2, 24, 0, 24, -1, "MB"), false, 0},
      {"bits_7.bmp", Bmp(3, 2, 7, 0, 24), false, 0},
      {"huge.bmp", Bmp(100000, 100000, 24, 0, 16), false, 0},
      {"zero_width.bmp", Bmp(0, 2, 24, 0, 16), false, 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::WriteFileAtomically(folder / c.name, c.bytes));
    CGridBackground picture;
    EXPECT_EQ(picture.Load(folder / c.name), c.ok) << c.name;
    EXPECT_EQ(picture.HasPicture(), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(picture.colour_count(), c.colours) << c.name;
      // The picture is kept without the 14-byte file header.
      EXPECT_EQ(picture.dib().size(), c.bytes.size() - 14) << c.name;
    }
  }
  // Pixels where the file header says, after a gap.
  std::string gapped = Bmp(1, 1, 24, 0, 4 + 4, 58);
  CGridBackground picture;
  ASSERT_TRUE(platform::WriteFileAtomically(folder / "gap.bmp", gapped));
  ASSERT_TRUE(picture.Load(folder / "gap.bmp"));
  // 40 bytes of header and one padded row of 4; the gap is not kept.
  EXPECT_EQ(picture.dib().size(), 44u);
  EXPECT_FALSE(picture.Load(folder / "missing.bmp"));
  // A failed load also drops the picture that was there before.
  EXPECT_FALSE(picture.HasPicture());
}

TEST_F(PaintTest, TheBackgroundPictureScrollsWithTheCells) {
  Build(10, 50);
  const auto path = std::filesystem::path(::testing::TempDir()) / "grid_tile.bmp";
  ASSERT_TRUE(platform::WriteFileAtomically(path, Bmp(32, 16, 24, 0, 16 * 96)));
  ASSERT_TRUE(sheet.LoadBackground(path));
  sheet.ScrollTo(2, kRightBar);  // 50 pixels off
  sheet.ScrollTo(3, kLowerBar);  // two rows of 20 off
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  const auto tiles = OfKind(canvas, CanvasOp::Tile);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].rect, sheet.PaneRect(3));
  // The tiles start at or before the pane's corner, shifted by the remainder of the scroll
  // distance: 50 % 32 = 18 and 40 % 16 = 8, so both coordinates become 19. Without this the
  // picture would stand still under moving cells.
  EXPECT_EQ(tiles[0].points[0], (ui::Point{37 - 50 % 32, 27 - 40 % 16}));

  const auto bad = std::filesystem::path(::testing::TempDir()) / "grid_bad.bmp";
  ASSERT_TRUE(platform::WriteFileAtomically(bad, "GIF89a"));
  EXPECT_FALSE(sheet.LoadBackground(bad));
  ui::RecordingCanvas plain;
  sheet.Paint(plain);
  EXPECT_TRUE(OfKind(plain, CanvasOp::Tile).empty());
  // With the picture gone the plain background comes first again, before anything is drawn on top
  // of it.
  EXPECT_EQ(plain.ops[0].kind, CanvasOp::Fill);
  EXPECT_EQ(plain.ops[0].rect, sheet.visible_cell_area());
  EXPECT_EQ(plain.ops[0].color, sheet.colors().cell_background);
}

}  // namespace
}  // namespace grid
