/*
 * Shows and edits an image's colour table in a modal dialog, writing each edit straight into the
 * image and keeping a copy of the table for undoing. Cells reach entries only through the order
 * array, so sorting rearranges the view and leaves the table and the pixels' indices alone. `Run`
 * takes the backup and sorts before the dialog opens; the handlers then work on the selected cell,
 * and `Run` finally keeps or restores the table according to the result.
 */
#include "imageeditor/tools/palette_edit_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "imageeditor/colour_match.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"
#include "ui/modal_dialog.h"

namespace imageeditor {
namespace {

using K = ui::ControlKind;
constexpr unsigned kRow = ui::kControlSameRow;

const ui::DialogTemplate& PaletteEditTemplate() {
  static const ui::DialogTemplate t{
      CPaletteEditDlg::kTemplate,
      "ﾊﾟﾚｯﾄの編集",
      {{K::Label, -1, "並び順(&S):"},
       {K::ComboBox, CPaletteEditDlg::kSortOrder, "", "並び順", kRow, 14},
       {K::Picture, CPaletteEditDlg::kGrid, "", "ﾊﾟﾚｯﾄ"},  // sized by its window
       {K::Label, -1, "ﾊﾟﾚｯﾄのｲﾝﾃﾞｯｸｽ:"},
       {K::Label, CPaletteEditDlg::kIndex, "", "", kRow, 5},
       {K::Label, -1, "ｶﾗｰ:", "", kRow},
       {K::Label, CPaletteEditDlg::kColour, "", "", kRow, 18},
       {K::Button, 1, "OK", "", ui::kControlDefault},
       {K::Button, 2, "ｷｬﾝｾﾙ", "", kRow},
       {K::Button, CPaletteEditDlg::kReset, "ﾘｾｯﾄ(&R)", "", kRow},
       {K::Button, 57670, "ﾍﾙﾌﾟ(&H)", "", kRow}}};
  return t;
}

// Descending keys: lightness weighs blue 11, green 59, red 30; hue is the
// model's (a pure red counts 246), 0 for greys and black.
int SortKey(int order, const std::uint8_t* entry) {
  // With order 1 white gives 100 * 255 = 25500 and pure green 59 * 255 = 15045, so white comes
  // first.
  const int b = entry[0], g = entry[1], r = entry[2];
  if (order == 1) return 11 * b + 59 * g + 30 * r;
  // Greys have no hue, so they leave here with the lowest key and gather at the end of the hue
  // order.
  if (std::max({r, g, b}) == std::min({r, g, b})) return 0;
  return RGBToHSL(r, g, b).hue;
}

}  // namespace

CPaletteEditDlg::CPaletteEditDlg(CQRXDoc& doc) : ui::DialogModel(PaletteEditTemplate()), doc_(doc) {
  // The stored setting may hold any number, so it is clamped to the three orders. The identity
  // order below also lets cells past a short table map to themselves.
  sort_order_ = std::clamp(doc.app().settings->GetInt("Palette", "SortOrder", 0), 0, 2);
  for (int i = 0; i < 256; ++i) order_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
}

int CPaletteEditDlg::TableLength() const {
  // Zero stands for an image without a usable table. The cap of 256 entries keeps the order array
  // and the 1024-byte backup (4 bytes an entry) within bounds.
  const DibLayout l = LayoutOf(doc_.image);
  return l.valid && l.bits <= 8 ? static_cast<int>(std::min(l.colours, 256u)) : 0;
}

int CPaletteEditDlg::grid_columns() const { return LayoutOf(doc_.image).bits == 1 ? 2 : 16; }
int CPaletteEditDlg::grid_rows() const { return LayoutOf(doc_.image).bits == 8 ? 16 : 1; }

int CPaletteEditDlg::CellFromPoint(int x, int y) const {
  // x = 19 gives 17 / 18 = column 0 and x = 20 gives column 1. The two pixels before the first
  // cell count towards it, since -2 / 18 is 0.
  const int column = (x - 2) / 18, row = (y - 2) / 18;  // toward zero
  if (column < 0 || row < 0 || column >= grid_columns() || row >= grid_rows()) return -1;
  return column + 16 * row;
}

RgbColour CPaletteEditDlg::CellColour(int cell) const {
  const int entry = EntryOfCell(cell);
  // An 8-bit image may have fewer than 256 colours while its grid still has 256 cells; the surplus
  // ones get the default colour.
  if (entry >= TableLength()) return {};
  DibAccess a(doc_.image);
  const std::uint8_t* e = a.table() + 4 * entry;
  return {e[2], e[1], e[0]};
}

// Starts again from palette order, then runs an insertion sort. The strict comparison leaves
// entries with equal keys in palette order, whatever order was shown before.
void CPaletteEditDlg::SortPaletteOrder() {
  const int n = TableLength();
  for (int i = 0; i < n; ++i) order_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  if (sort_order_ == 0 || n == 0) return;
  DibAccess a(doc_.image);
  const std::uint8_t* table = a.table();
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && SortKey(sort_order_, table + 4 * order_[j]) >
                                 SortKey(sort_order_, table + 4 * order_[j - 1]);
         --j)
      std::swap(order_[static_cast<std::size_t>(j)], order_[static_cast<std::size_t>(j - 1)]);
}

int CPaletteEditDlg::Run() {
  const int n = TableLength();
  if (n == 0) return 2;
  DibAccess a(doc_.image);
  std::memcpy(backup_.data(), a.table(), 4 * static_cast<std::size_t>(n));
  SortPaletteOrder();
  current_cell_ = 0;
  // Looks for the cell that shows the starting entry, as sorting may have moved it; cell 0 stays
  // selected if none matches.
  for (int c = 0; c < 256; ++c)
    if (order_[static_cast<std::size_t>(c)] == start_index) {
      current_cell_ = c;
      break;
    }
  const int result = ui::RunModalDialog(*this);
  platform::Profile& settings = *doc_.app().settings;
  if (result != 1) {
    // Edits are already in the image, so cancelling has to copy the backup over them. After a
    // Reset the flag is clear and nothing is left to undo.
    if (changed_) RestoreTable();
    if (!report_unchanged_as_cancel) settings.WriteInt("Palette", "SortOrder", sort_order_);
    return 2;
  }
  if (!changed_ && report_unchanged_as_cancel) return 2;
  settings.WriteInt("Palette", "SortOrder", sort_order_);
  return 1;
}

void CPaletteEditDlg::OnInitDialog() {
  // The items' positions are the sort order numbers: 0 palette, 1 lightness, 2 hue.
  SetItems(kSortOrder, {"ﾊﾟﾚｯﾄの順序", "明度", "色相"});
  ui::DialogModel::OnInitDialog();
  ShowEntryInfo();
}

bool CPaletteEditDlg::ExchangeData(bool save) {
  if (save)
    sort_order_ = std::clamp(Selection(kSortOrder), 0, 2);
  else
    SetSelection(kSortOrder, sort_order_);
  return true;
}

// Also refreshes the colour that `current_colour` returns, so it must run after each change of
// cell, order or table.
void CPaletteEditDlg::ShowEntryInfo() {
  const int entry = EntryOfCell(current_cell_);
  current_colour_ = CellColour(current_cell_);
  SetText(kIndex, std::to_string(entry));
  int v[3] = {current_colour_.red, current_colour_.green, current_colour_.blue};
  const QrxToolSettings& tools = doc_.app().tools;
  const char* names = "RGB";
  if (tools.colour_mode) {
    const Hsl h = RGBToHSL(v[0], v[1], v[2]);
    v[0] = h.hue;
    v[1] = h.saturation;
    v[2] = h.lightness;
    names = "HSL";
  }
  const char* number = tools.display_mode ? "%X" : "%i";
  char text[64];
  // Pure red reads "R:255, G:0, B:0" in decimal and "R:FF, G:0, B:0" in hexadecimal.
  const std::string format = std::string("%c:") + number + ", %c:" + number + ", %c:" + number;
  std::snprintf(text, sizeof text, format.c_str(), names[0], v[0], names[1], v[1], names[2], v[2]);
  SetText(kColour, text);
  SetPosition(kGrid, ++repaints_);  // the grid redraws
}

void CPaletteEditDlg::ClickCell(int cell) {
  if (cell < 0 || cell > 255) return;
  current_cell_ = cell;
  ShowEntryInfo();
}

void CPaletteEditDlg::DoubleClickCell(int cell) {
  if (cell < 0 || cell > 255) return;
  // Selecting first makes the cell's present colour the initial one for the chooser.
  ClickCell(cell);
  if (!choose_colour) return;
  const std::optional<RgbColour> chosen = choose_colour(current_colour_);
  const int entry = EntryOfCell(cell);
  if (!chosen || entry >= TableLength()) return;
  DibAccess a(doc_.image);
  std::uint8_t* e = a.table() + 4 * entry;
  e[0] = chosen->blue;
  e[1] = chosen->green;
  e[2] = chosen->red;  // the reserved byte stays
  changed_ = true;
  doc_.UpdateImageState();
  doc_.host().UpdateAllViews(nullptr);
  // The order is not sorted again here, so the edited cell keeps its place until another order is
  // picked.
  ShowEntryInfo();
}

void CPaletteEditDlg::RestoreTable() {
  DibAccess a(doc_.image);
  std::memcpy(a.table(), backup_.data(), 4 * static_cast<std::size_t>(TableLength()));
  doc_.UpdateImageState();
  doc_.host().UpdateAllViews(nullptr);
  changed_ = false;
}

void CPaletteEditDlg::OnCommand(int id) {
  if (id != kReset || !changed_) return;
  RestoreTable();
  ShowEntryInfo();
}

void CPaletteEditDlg::OnControlChanged(int id) {
  if (id != kSortOrder) return;
  // The entry is read before sorting overwrites the order, so the selection can follow it: entry 5
  // moved to cell 12 makes cell 12 current.
  const int entry = EntryOfCell(current_cell_);
  sort_order_ = std::clamp(Selection(kSortOrder), 0, 2);
  SortPaletteOrder();
  for (int c = 0; c < 256; ++c)
    if (order_[static_cast<std::size_t>(c)] == entry) {
      current_cell_ = c;
      break;
    }
  ShowEntryInfo();
}

std::optional<RgbColour> EditPaletteFromColourBar(
    CQRXDoc& doc, int index, std::function<std::optional<RgbColour>(RgbColour)> choose_colour) {
  CPaletteEditDlg dialog(doc);
  dialog.start_index = index;
  dialog.choose_colour = std::move(choose_colour);
  // After a cancel `Run` has already put the table back, so the document's modified flag is left
  // alone.
  if (dialog.Run() != 1) return std::nullopt;
  if (dialog.changed()) doc.SetModifiedFlag(true);
  return dialog.current_colour();
}

}  // namespace imageeditor
