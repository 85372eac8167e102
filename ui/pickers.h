// The popup pickers (numbered colour cells, pictures of a bitmap strip):
// hit tests, keys, mouse tracking and placement by anchor; and ReadDibFile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "ui/canvas.h"

namespace ui {

enum class PickerKey { Home, End, Left, Up, Right, Down };

// What a picker does after an input.
enum class PickerAction { None, Redraw, NotifyAndClose, Close };

// Common tracking of the current cell; cells count from `first`.
class PickerLogic {
 public:
  int current = -1;
  int previous = -1;
  bool tracking = false;

  PickerAction Press(int hit);        // hit: the cell under the point or -1
  PickerAction Move(int hit);
  PickerAction Release(int hit);

 protected:
  PickerAction MoveTo(int candidate, int first, int last);
};

class NumberPickerLogic : public PickerLogic {
 public:
  int count = 0;
  int columns = 16;
  int rows = 16;
  int cell_size = 18;  // 22 once created

  // The client area is exactly the grid.
  int client_width() const { return columns * cell_size; }
  int client_height() const { return rows * cell_size; }
  // The cell number (from 1) under a client point, or -1.
  int HitTest(int x, int y) const;
  PickerAction Key(PickerKey key);
  PickerAction DoubleClick(int hit) { return hit > 0 ? (current = hit, PickerAction::NotifyAndClose) : PickerAction::None; }
  // The rectangle of cell number n (from 1).
  Rect CellRect(int number) const;
};

class BitmapPickerLogic : public PickerLogic {
 public:
  int cell_width = 23, cell_height = 23;
  int picture_width = 0, picture_height = 0;
  int picture_count = 0;
  bool square = true;
  int margin_x = 4, margin_y = 4;
  bool choose_on_press = false;

  // Derives the pictures from the strip's size.
  void SetStrip(int strip_width, int strip_height);
  int client_width() const { return picture_count * cell_width + 2 * margin_x; }
  int client_height() const { return cell_height + 2 * margin_y; }
  int HitTest(int x, int y) const;  // index from 0, or -1
  PickerAction Key(PickerKey key);
  PickerAction PressOnCell(int hit);  // Press, honouring choose-on-press
  Rect CellRect(int index) const;
};

// Where a window of `width` x `height` goes so that (x, y) lies on its
// anchor place (anchor % 3: left, middle, right; anchor / 3: top, middle,
// bottom). Returns the top-left corner.
Point PlaceAtAnchor(int x, int y, int width, int height, int anchor);

// Reads a ".bmp" file into a packed device-independent bitmap (information
// header, colour table, pixels). Empty for a file that is short, not "BM",
// or whose header does not fit in it. `pixel_offset`, when given, receives
// where the file header says the pixels start, counted in the returned bytes
// (0xFFFFFFFF when that lies inside the file header).
std::optional<std::vector<std::uint8_t>> ReadDibFile(const std::filesystem::path& path,
                                                     std::uint32_t* pixel_offset = nullptr);

// The progress bar position asked for by SetProgress(done, total):
// 1 + the integer part of 100 x done / total (101 when done equals total).
// A total of zero or less, or values that are not finite, give 1.
int ProgressPosition(double done, double total);

}  // namespace ui
