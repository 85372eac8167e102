// The colour table dialog (122) over a copy of a drawing's colour table,
// its colour grids, and the colour swatch face.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/canvas.h"
#include "ui/command_dialog.h"

namespace ui {

// The document's colour table: 256 records of 64 bytes, record n for colour
// n: colour at bytes 4-7, print colour at 8-11, name (CP932) at 32-63.
class ColorRecords {
 public:
  static constexpr int kRecords = 256, kRecordSize = 64;
  ColorRecords() : bytes_(kRecords * kRecordSize, 0) {}
  std::uint32_t Color(int n) const { return Read32(n, 4); }
  void SetColor(int n, std::uint32_t value) { Write32(n, 4, value); }
  std::uint32_t PrintColor(int n) const { return Read32(n, 8); }
  void SetPrintColor(int n, std::uint32_t value) { Write32(n, 8, value); }
  std::string Name(int n) const;                // UTF-8
  void SetName(int n, const std::string& utf8);  // cut to 31 bytes
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::uint32_t Read32(int n, int offset) const;
  void Write32(int n, int offset, std::uint32_t value);
  std::vector<std::uint8_t> bytes_;
};

// The colour value with the palette-relative mark in its top byte.
constexpr std::uint32_t MakePaletteColor(Rgb rgb) { return (rgb & 0xFFFFFF) | 0x02000000u; }

// A grid keeps all 256 colour values (index i: colour i + 1) and its
// selected index; it marks the selection only inside its own range.
struct ColorGrid {
  std::array<std::uint32_t, 256> colors{};
  int selected = -1;
  int first = 0, last = 0;  // index range shown
  int width = 0, height = 0;
  int cell_width = 0, cell_height = 0;
  bool Marks(int index) const { return index == selected && index >= first && index <= last; }
};

enum class CustomHit { None, Number, Swatch };
struct CustomGrid : ColorGrid {
  int swatch = 0, number_width = 0;
  void Layout(int w, int h, int average_char_width);
  CustomHit HitTest(int x, int y, int* index) const;
};
struct PaletteGrid : ColorGrid {
  bool dragging = false;
  void Layout(int w, int h);
  int HitTest(int x, int y) const;  // index or -1
};
struct GreyGrid : ColorGrid {
  void Layout(int w, int h);
  int HitTest(int x, int y) const;
};
struct SpecialBox {
  std::array<std::uint32_t, 3> colors{};  // background, selection, paper frame
  int cell_width = 0, swatch = 0, text_offset = 0;
  void Layout(int w, int h, int average_char_width);
  int HitTest(int x, int y) const;  // 0..2 or -1
};

class ColorTableDialog : public CCommandDialog {
 public:
  ColorTableDialog();

  // In and out.
  ColorRecords table;
  int current_number = 1;
  std::array<std::uint32_t, 3> display_colors{};
  int paper_frame_flag = 0;

  CustomGrid custom;
  PaletteGrid palette;
  GreyGrid grey;
  SpecialBox special;
  std::uint32_t selected_color = 0;

  // The system colour dialog and the colour list; tests script them.
  std::function<std::optional<Rgb>(Rgb start)> choose_color;
  std::function<std::optional<std::pair<Rgb, std::string>>(Rgb start)> choose_from_list;

  // Grid geometry from the placeholders (client pixels).
  void LayoutGrids(int custom_w, int custom_h, int palette_w, int palette_h, int grey_w,
                   int grey_h, int special_w, int special_h, int average_char_width);

  // Clicks in the grids (x, y in the grid's client pixels).
  void CustomClick(int x, int y, bool right);
  void PalettePress(int x, int y);
  void PaletteMove(int x, int y);
  void PaletteRelease(int x, int y);
  void GreyPress(int x, int y);
  void SpecialClick(int x, int y, bool right);

  // Makes cell `index` of `grid` the selection; the other grids lose theirs.
  void SelectCell(ColorGrid& grid, int index);
  // The grid whose selection is inside its range, or null.
  ColorGrid* SelectedGrid();
  int SelectedIndex();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnOK() override;
  void OnControlChanged(int id) override;

 private:
  void ShowEntry(int index);
  void ShowRgbText(std::uint32_t color);
  bool name_follows_edit_ = true;
};

enum ColorTableControl : int {
  kColorTableCustom = 141,
  kColorTablePalette = 142,
  kColorTableGrey = 1037,
  kColorTableSpecial = 2009,
  kColorTablePreview = 2028,
  kColorTablePaperFlag = 1514,
  kColorTableName = 215,
  kColorTableNumber = 1470,
  kColorTableRgbText = 1531,
};

// The face of a colour swatch: disabled white, a gradient from a to b with
// one line per y from 0 to the height inclusive, or a plain fill; then a
// sunken border.
struct SwatchColors {
  Rgb highlight = kWhite, dark_shadow = 0x404040, light = kSilver, shadow = kGrey;
};
void DrawColorSwatch(Canvas& canvas, int width, int height, bool enabled, bool gradient, Rgb a,
                     Rgb b, const SwatchColors& system = {});

}  // namespace ui
