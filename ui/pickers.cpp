/*
 * Holds the window-free logic of the pickers, plus helpers for placing a box, reading a bitmap
 * file and showing progress. The two pickers turn a point into a cell with HitTest, and the caller
 * passes that hit to Press, Move and Release, or a key to Key. The PickerAction returned tells it
 * whether to redraw or to notify and close. A negative hit means no cell; number cells count from
 * 1, bitmap cells from 0.
 */
#include "ui/pickers.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace ui {

PickerAction PickerLogic::MoveTo(int candidate, int first, int last) {
  previous = current;
  if (candidate < first || candidate > last) return PickerAction::None;
  current = candidate;
  return PickerAction::Redraw;
}

// Remembers the choice before the press, for Move and Release to go back to. With 3 chosen,
// pressing 5 and dragging off the cells shows 3 again; releasing there keeps 3 without notifying,
// while releasing on 7 chooses 7.
PickerAction PickerLogic::Press(int hit) {
  previous = current;
  if (hit >= 0) current = hit;
  tracking = true;
  return PickerAction::Redraw;
}

PickerAction PickerLogic::Move(int hit) {
  if (!tracking) return PickerAction::None;
  current = hit >= 0 ? hit : previous;
  return PickerAction::Redraw;
}

PickerAction PickerLogic::Release(int hit) {
  if (!tracking) return PickerAction::None;
  tracking = false;
  if (hit < 0) {
    current = previous;
    return PickerAction::Redraw;
  }
  current = hit;
  return PickerAction::NotifyAndClose;
}

int NumberPickerLogic::HitTest(int x, int y) const {
  if (x < 0 || y < 0 || x >= client_width() || y >= client_height() || cell_size <= 0) return -1;
  // With cells of 10 and 8 columns, the point (25, 12) lies in row 1, column 2: index 10, number
  // 11. The last row may be partly empty, hence the check against count.
  const int index = (y / cell_size) * columns + x / cell_size;
  return index < count ? index + 1 : -1;
}

PickerAction NumberPickerLogic::Key(PickerKey key) {
  switch (key) {
    case PickerKey::Home: return MoveTo(1, 1, count);
    case PickerKey::End: return MoveTo(count, 1, count);
    case PickerKey::Left: return MoveTo(current - 1, 1, count);
    // With 8 columns, Up from 10 gives 2, while Up from 5 gives -3, which MoveTo refuses, leaving
    // 5. Left and Right run on across row ends.
    case PickerKey::Up: return MoveTo(current - columns, 1, count);
    case PickerKey::Right: return MoveTo(current + 1, 1, count);
    case PickerKey::Down: return MoveTo(current + columns, 1, count);
  }
  return PickerAction::None;
}

Rect NumberPickerLogic::CellRect(int number) const {
  const int n = number - 1;
  const int x = (n % columns) * cell_size, y = (n / columns) * cell_size;
  return {x, y, x + cell_size, y + cell_size};
}

void BitmapPickerLogic::SetStrip(int strip_width, int strip_height) {
  picture_height = strip_height;
  if (strip_width <= 0 || strip_height <= 0) {
    picture_width = 0;
    picture_count = 0;
    return;
  }
  if (square) {
    // Square pictures get their count from the strip: 100 by 16 gives 6 pictures, and the last 4
    // columns go unused. Otherwise picture_count must be set before this call, and again after an
    // unusable strip, which zeroes it.
    picture_width = strip_height;
    picture_count = strip_width / strip_height;
  } else {
    picture_width = picture_count > 0 ? strip_width / picture_count : 0;
  }
}

int BitmapPickerLogic::HitTest(int x, int y) const {
  // Points left of the margin are refused before dividing, as integer division rounds toward zero
  // and would put them in cell 0.
  if (y < 0 || y >= client_height() || x < margin_x || cell_width <= 0) return -1;
  const int index = (x - margin_x) / cell_width;
  return index < picture_count ? index : -1;
}

PickerAction BitmapPickerLogic::Key(PickerKey key) {
  // Without pictures last is -1, so MoveTo refuses every key.
  const int last = picture_count - 1;
  switch (key) {
    case PickerKey::Home: return MoveTo(0, 0, last);
    case PickerKey::End: return MoveTo(last, 0, last);
    case PickerKey::Left:
    case PickerKey::Up: return MoveTo(current - 1, 0, last);
    case PickerKey::Right:
    case PickerKey::Down: return MoveTo(current + 1, 0, last);
  }
  return PickerAction::None;
}

PickerAction BitmapPickerLogic::PressOnCell(int hit) {
  // Choosing at once does not start tracking, so the button's later release does not notify a
  // second time.
  if (choose_on_press && hit >= 0) {
    previous = current;
    current = hit;
    return PickerAction::NotifyAndClose;
  }
  return Press(hit);
}

Rect BitmapPickerLogic::CellRect(int index) const {
  const int x = margin_x + index * cell_width;
  return {x, margin_y, x + cell_width, margin_y + cell_height};
}

Point PlaceAtAnchor(int x, int y, int width, int height, int anchor) {
  if (anchor < 0 || anchor > 8) anchor = 0;
  // Anchors run row by row from the top left. Anchor 5 is column 2, row 1: a box of 100 by 40
  // moves left by 100 and up by 20, so the point is the middle of its right edge. Multiplying
  // before halving keeps odd widths exact.
  return {x - (anchor % 3) * width / 2, y - (anchor / 3) * height / 2};
}

std::optional<std::vector<std::uint8_t>> ReadDibFile(const std::filesystem::path& path,
                                                     std::uint32_t* pixel_offset_out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  unsigned char header[14];
  file.read(reinterpret_cast<char*>(header), sizeof header);
  if (file.gcount() != 14 || header[0] != 'B' || header[1] != 'M') return std::nullopt;
  std::error_code error;
  const auto length = std::filesystem::file_size(path, error);
  if (error || length < 14 + 12) return std::nullopt;
  std::vector<std::uint8_t> dib(static_cast<std::size_t>(length - 14));
  file.read(reinterpret_cast<char*>(dib.data()), static_cast<std::streamsize>(dib.size()));
  if (static_cast<std::size_t>(file.gcount()) != dib.size()) return std::nullopt;
  // The information header must lie whole in the file, and so must the
  // pixels where the file header says they start.
  const std::uint32_t info_size = dib[0] | dib[1] << 8 | dib[2] << 16 | static_cast<std::uint32_t>(dib[3]) << 24;
  const std::uint32_t pixel_offset =
      header[10] | header[11] << 8 | header[12] << 16 | static_cast<std::uint32_t>(header[13]) << 24;
  if (info_size < 12 || info_size > dib.size()) return std::nullopt;
  if (pixel_offset > length) return std::nullopt;
  // An offset inside the file header points at no pixels: say so with an
  // offset no bitmap can have.
  if (pixel_offset_out) *pixel_offset_out = pixel_offset >= 14 ? pixel_offset - 14 : 0xFFFFFFFFu;
  return dib;
}

// Gives the whole percentage plus 1, so 50 of 200 gives 26. Written as !(total > 0), the test also
// catches NaN; the limits below keep the conversion to int in range.
int ProgressPosition(double done, double total) {
  if (!(total > 0) || !std::isfinite(done) || !std::isfinite(total)) return 1;
  const double percent = 100.0 * done / total;
  if (percent >= 1e9) return 1000000001;
  if (percent <= -1e9) return -999999999;
  return 1 + static_cast<int>(std::trunc(percent));
}

}  // namespace ui
