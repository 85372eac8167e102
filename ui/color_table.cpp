/*
 * Lets the user edit colours and names held in packed 64-byte records, using three grids and a box
 * of three display colours. LayoutGrids gives the grids their cell sizes, and the click handlers
 * turn pixels into indices through HitTest, then go through SelectCell, which keeps a single
 * selection across the grids and refreshes the text fields. Colours picked in a dialog stay in the
 * grids or the box until OnOK copies them out, whereas a name edit goes straight into the table.
 * Grid indices start at 0 and colour numbers at 1, hence the many "+ 1" and "- 1".
 */
#include "ui/color_table.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/numbers.h"

namespace ui {

// Assembles the value low byte first, so bytes 10 20 30 02 (hex) give 0x02302010. There is no
// range check: n must be 0 to 255. The top byte is cast before its shift because a byte promotes
// to signed int, where a set high bit would reach the sign.
std::uint32_t ColorRecords::Read32(int n, int offset) const {
  const std::size_t at = static_cast<std::size_t>(n) * kRecordSize + offset;
  return bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
}

void ColorRecords::Write32(int n, int offset, std::uint32_t value) {
  const std::size_t at = static_cast<std::size_t>(n) * kRecordSize + offset;
  for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The scan stops after 32 bytes, so a name field without a terminating zero does not run into the
// next record. Bytes that fail to convert from CP932 give an empty name.
std::string ColorRecords::Name(int n) const {
  const char* start = reinterpret_cast<const char*>(bytes_.data()) + n * kRecordSize + 32;
  std::size_t length = 0;
  while (length < 32 && start[length] != '\0') ++length;
  std::string utf8;
  return platform::TryCp932ToUtf8(std::string_view(start, length), &utf8) ? utf8 : std::string();
}

// A name that cannot be converted to CP932 leaves the old one in place. Cutting to 31 bytes keeps
// a zero at the end of the field, and clearing all 32 first removes the tail of a longer former
// name.
void ColorRecords::SetName(int n, const std::string& utf8) {
  std::string cp932;
  if (!platform::TryUtf8ToCp932(utf8, &cp932)) return;
  const std::string_view cut = platform::TruncateCp932(cp932, 31);
  std::uint8_t* start = bytes_.data() + n * kRecordSize + 32;
  std::fill(start, start + 32, 0);
  std::copy(cut.begin(), cut.end(), start);
}

// --- Grids.

void CustomGrid::Layout(int w, int h, int average_char_width) {
  width = w;
  height = h;
  first = 0;
  last = 31;
  cell_width = w / 8;
  cell_height = h / 4;
  // Integer division comes first, so the result is an even number: a width of 330 gives 8 * 2 =
  // 16.
  swatch = (w / 40) * 2;
  number_width = 2 * average_char_width + 2;
}

// Sets *index as soon as the point lies in a cell, even if the result is None, so callers must go
// by the result. With width 320, height 100 and character width 6, cells are 40 x 25, the number
// strip is 14 wide and the swatch limit is 16. Point (100, 30) is then column 2, row 1, index 10,
// and its offset (20, 5) hits the swatch.
CustomHit CustomGrid::HitTest(int x, int y, int* index) const {
  if (cell_width <= 0 || cell_height <= 0 || x < 0 || y < 0) return CustomHit::None;
  const int column = x / cell_width, row = y / cell_height;
  if (column >= 8 || row >= 4) return CustomHit::None;
  *index = column + row * 8;
  const int xo = x - column * cell_width, yo = y - row * cell_height;
  if (xo < number_width) return CustomHit::Number;
  if (xo >= number_width + 2 && xo < cell_width - 4 && yo >= 2 && yo < swatch) return CustomHit::Swatch;
  return CustomHit::None;
}

void PaletteGrid::Layout(int w, int h) {
  width = w;
  height = h;
  first = 32;
  last = 247;
  cell_width = w / 24;
  cell_height = h / 10;
}

int PaletteGrid::HitTest(int x, int y) const {
  const int c = cell_height;
  // The width check drops pixels left over by the division, which would otherwise count as column
  // 24 and land on the next row's first index.
  if (cell_width <= 0 || c <= 0 || x < 0 || y < 0 || x >= 24 * cell_width) return -1;
  int index;
  // Rows 4 and 5 form one band of double-height cells, indices 128 to 151. Rows above it start at
  // 32; rows below use 8 instead, because the band takes up two rows but one run of 24: row 6
  // starts at 6 * 24 + 8 = 152. At y equal to 4 * c the next branch gives 4 * 24 + 32 = 128, the
  // same cell.
  if (y > 4 * c && y < 6 * c) {
    index = 128 + x / cell_width;
  } else if (y <= 4 * c) {
    index = x / cell_width + (y / c) * 24 + 32;
  } else {
    index = x / cell_width + (y / c) * 24 + 8;
  }
  return index >= first && index <= last ? index : -1;
}

void GreyGrid::Layout(int w, int h) {
  width = w;
  height = h;
  first = 248;
  last = 251;
  cell_width = w / 4;
  cell_height = h;
}

int GreyGrid::HitTest(int x, int y) const {
  if (cell_width <= 0 || x < 0 || y < 0 || y >= height) return -1;
  const int index = x / cell_width + 248;
  // Leftover pixels at the right edge miss: with width 102 the cells are 25 wide, and x = 100
  // gives 252, past the last index.
  return index <= last ? index : -1;
}

void SpecialBox::Layout(int w, int h, int average_char_width) {
  cell_width = w / 3;
  swatch = h - 4;
  text_offset = 2 * average_char_width + 2;
}

int SpecialBox::HitTest(int x, int y) const {
  if (cell_width <= 0 || x < 0) return -1;
  const int cell = x / cell_width;
  if (cell > 2) return -1;
  const int xo = x - cell * cell_width;
  if (xo >= text_offset - 15 && xo < cell_width - 15 && y >= 2 && y < swatch) return cell;
  return -1;
}

// --- The dialog.

ColorTableDialog::ColorTableDialog() : CCommandDialog(kColorTableDialog) {
  // Opens with its top-left corner at the mouse cursor, kept on the screen.
  place_at_cursor = 0;
  // The ranges are set here as well as in Layout, so SelectedGrid can tell the grids apart even
  // before LayoutGrids has run.
  custom.first = 0;
  custom.last = 31;
  palette.first = 32;
  palette.last = 247;
  grey.first = 248;
  grey.last = 251;
}

void ColorTableDialog::LayoutGrids(int custom_w, int custom_h, int palette_w, int palette_h,
                                   int grey_w, int grey_h, int special_w, int special_h,
                                   int average_char_width) {
  custom.Layout(custom_w, custom_h, average_char_width);
  palette.Layout(palette_w, palette_h);
  grey.Layout(grey_w, grey_h);
  special.Layout(special_w, special_h, average_char_width);
}

void ColorTableDialog::OnInitDialog() {
  for (ColorGrid* grid : {static_cast<ColorGrid*>(&custom), static_cast<ColorGrid*>(&palette),
                          static_cast<ColorGrid*>(&grey)}) {
    for (int i = 0; i < 252; ++i) grid->colors[i] = table.Color(i + 1);
    // All three grids receive the same index, but it lies inside the range of at most one, and
    // that is the one SelectedGrid finds.
    grid->selected = current_number - 1;
  }
  special.colors = display_colors;
  ShowRgbText(table.Color(std::clamp(current_number, 1, 252)));
  CCommandDialog::OnInitDialog();
  // Comes after the base class call and fills the name field, which ExchangeData(false) empties.
  // ShowEntry handles an out-of-range number itself, while the RGB text above needs the clamp.
  ShowEntry(current_number - 1);
}

bool ColorTableDialog::ExchangeData(bool save) {
  if (!save) {
    // With the flag off, a change notice for the emptied field cannot erase the selected record's
    // name.
    name_follows_edit_ = false;
    SetText(kColorTableName, "");
    name_follows_edit_ = true;
  }
  ExchangeCheck(save, kColorTablePaperFlag, &paper_frame_flag);
  return true;
}

void ColorTableDialog::ShowRgbText(std::uint32_t color) {
  SetText(kColorTableRgbText, platform::FormatC("%s%d%s%d%s%d", "R : ", RedOf(color), "\nG : ",
                                                GreenOf(color), "\nB : ", BlueOf(color)));
}

void ColorTableDialog::ShowEntry(int index) {
  if (index < 0 || index >= 252) {
    SetText(kColorTableName, "");
    return;
  }
  SetText(kColorTableName, table.Name(index + 1));
  SetText(kColorTableNumber, std::to_string(index + 1));
  selected_color = table.Color(index + 1);
  ColorGrid* grid = SelectedGrid();
  // The grid's colour takes precedence over the table's, since a colour chosen in this session is
  // not in the table until OnOK.
  if (grid) selected_color = grid->colors[index];
  SetPosition(kColorTablePreview, static_cast<int>(selected_color));
}

ColorGrid* ColorTableDialog::SelectedGrid() {
  for (ColorGrid* grid : {static_cast<ColorGrid*>(&custom), static_cast<ColorGrid*>(&palette),
                          static_cast<ColorGrid*>(&grey)}) {
    if (grid->selected >= grid->first && grid->selected <= grid->last) return grid;
  }
  return nullptr;
}

int ColorTableDialog::SelectedIndex() {
  ColorGrid* grid = SelectedGrid();
  return grid ? grid->selected : -1;
}

void ColorTableDialog::SelectCell(ColorGrid& grid, int index) {
  for (ColorGrid* other : {static_cast<ColorGrid*>(&custom), static_cast<ColorGrid*>(&palette),
                           static_cast<ColorGrid*>(&grey)}) {
    other->selected = -1;
  }
  // Must be set before ShowEntry, which looks up the grid through the selection, and before any
  // name change, which is stored under the selected index.
  grid.selected = index;
  ShowRgbText(grid.colors[index]);
  ShowEntry(index);
  SetPosition(kColorTableCustom, 0);  // the grids redraw
}

void ColorTableDialog::OnControlChanged(int id) {
  if (id != kColorTableName || !name_follows_edit_) return;
  const int index = SelectedIndex();
  if (index >= 0) table.SetName(index + 1, Text(kColorTableName));
}

void ColorTableDialog::CustomClick(int x, int y, bool right) {
  int index = -1;
  const CustomHit hit = custom.HitTest(x, y, &index);
  // A right click on the number falls through to the next test and does nothing.
  if (hit == CustomHit::Number && !right) {
    SelectCell(custom, index);
    return;
  }
  if (hit != CustomHit::Swatch) return;
  if (!right) {
    const auto chosen = choose_color ? choose_color(custom.colors[index]) : std::nullopt;
    if (chosen) {
      custom.colors[index] = MakePaletteColor(*chosen);
      SelectCell(custom, index);
      // Empties the field without touching the record: while the flag is off, OnControlChanged
      // returns before SetName.
      name_follows_edit_ = false;
      SetText(kColorTableName, "");
      name_follows_edit_ = true;
    }
  } else {
    const auto chosen = choose_from_list ? choose_from_list(custom.colors[index]) : std::nullopt;
    if (chosen) {
      custom.colors[index] = MakePaletteColor(chosen->first);
      SelectCell(custom, index);
      SetText(kColorTableName, chosen->second);
      // Stores the list's name in the record. This relies on SelectCell having already made this
      // cell the selection.
      OnControlChanged(kColorTableName);
    }
  }
  SetText(kColorTableNumber, std::to_string(SelectedIndex() + 1));
}

void ColorTableDialog::PalettePress(int x, int y) {
  const int index = palette.HitTest(x, y);
  if (index >= 0) SelectCell(palette, index);
  // Dragging starts even when the press misses a cell, so moving onto one afterwards still selects
  // it.
  palette.dragging = true;
}

void ColorTableDialog::PaletteMove(int x, int y) {
  if (!palette.dragging) return;
  if (x < 0 || y < 0 || x >= palette.width - 3 || y >= palette.height - 3) return;
  const int index = palette.HitTest(x, y);
  // Skipping the cell already selected avoids refreshing the fields on each small movement within
  // it.
  if (index >= 0 && index != palette.selected) SelectCell(palette, index);
}

void ColorTableDialog::PaletteRelease(int x, int y) {
  if (!palette.dragging) return;
  // Cleared before the bounds check, so a release outside the grid also ends the drag; the last
  // cell selected then stays selected.
  palette.dragging = false;
  if (x < 0 || y < 0 || x >= palette.width - 3 || y >= palette.height - 3) return;
  const int index = palette.HitTest(x, y);
  if (index >= 0) SelectCell(palette, index);
}

void ColorTableDialog::GreyPress(int x, int y) {
  const int index = grey.HitTest(x, y);
  if (index >= 0) SelectCell(grey, index);
}

void ColorTableDialog::SpecialClick(int x, int y, bool right) {
  const int cell = special.HitTest(x, y);
  if (cell < 0) return;
  if (!right) {
    const auto chosen = choose_color ? choose_color(special.colors[cell]) : std::nullopt;
    if (chosen) special.colors[cell] = MakePaletteColor(*chosen);
  } else {
    const auto chosen = choose_from_list ? choose_from_list(special.colors[cell]) : std::nullopt;
    if (chosen) special.colors[cell] = MakePaletteColor(chosen->first);
  }
  SetPosition(kColorTableSpecial, 0);
}

void ColorTableDialog::OnOK() {
  // If the values are refused, nothing below runs: colours, display colours and current number
  // stay as they were.
  if (!UpdateData(true)) return;
  for (int n = 1; n <= 252; ++n) {
    const ColorGrid& grid = n <= 32 ? static_cast<ColorGrid&>(custom)
                            : n <= 248 ? static_cast<ColorGrid&>(palette)
                                       : static_cast<ColorGrid&>(grey);
    const std::uint32_t value = grid.colors[n - 1];
    // Compares all 32 bits, including the palette mark in the top byte. An unchanged colour keeps
    // its separate print colour; a changed one overwrites it.
    if (value != table.Color(n)) {
      table.SetColor(n, value);
      table.SetPrintColor(n, value);
    }
  }
  display_colors = special.colors;
  const ColorGrid* grids[] = {&custom, &palette, &grey};
  for (const ColorGrid* grid : grids) {
    // The first non-negative selection is enough: until a cell is selected the grids share one
    // index, and SelectCell leaves the others at -1. Without a selection current_number is kept.
    if (grid->selected >= 0) {
      current_number = grid->selected + 1;
      break;
    }
  }
  CCommandDialog::OnOK();
}

void DrawColorSwatch(Canvas& canvas, int width, int height, bool enabled, bool gradient, Rgb a,
                     Rgb b, const SwatchColors& system) {
  const Rect client{0, 0, width, height};
  if (!enabled) {
    canvas.Fill(client, MakePaletteColor(kWhite));
  } else if (gradient && height > 0) {
    for (int y = 0; y <= height; ++y) {
      // Multiplying before dividing keeps the steps fine and makes the line at y = height exactly
      // b. From red 200 to 100 over height 10, y = 3 gives 200 + 3 * -100 / 10 = 170.
      const int red = RedOf(a) + y * (RedOf(b) - RedOf(a)) / height;
      const int green = GreenOf(a) + y * (GreenOf(b) - GreenOf(a)) / height;
      const int blue = BlueOf(a) + y * (BlueOf(b) - BlueOf(a)) / height;
      canvas.Line(0, y, width, y, MakePaletteColor(MakeRgb(red, green, blue)));
    }
  } else {
    canvas.Fill(client, MakePaletteColor(a));
  }
  const int l = 0, t = 0, r = width, bo = height;
  // The border is drawn after the face so that it lies on top: light colours at the bottom and
  // right, shadows at the top and left, in two nested rings.
  canvas.Line(l, bo, r, bo, system.highlight);
  canvas.Line(r, bo, r, t, system.highlight);
  canvas.Line(r - 2, t + 1, l + 1, t + 1, system.dark_shadow);
  canvas.Line(l + 1, t + 1, l + 1, bo - 2, system.dark_shadow);
  canvas.Line(l + 1, bo - 1, r - 1, bo - 1, system.light);
  canvas.Line(r - 1, bo - 1, r - 1, t + 1, system.light);
  canvas.Line(r - 1, t, l, t, system.shadow);
  canvas.Line(l, t, l, bo - 1, system.shadow);
}

}  // namespace ui
