/*
 * Runs an editable list of attribute sets and the dialog around it. The model holds each set
 * twice, as a record in the table and as cell texts; Rebuild makes the texts from the records,
 * while clicks, the cell editor and the colour picker update both and then notify the view. The
 * cell editor opens with OpenEditor and gives its text to the record in CommitEditor, which has to
 * run before the table is saved, written or replaced. The dialog loads its layout settings on
 * opening and stores them on OK and on cancel, and it exchanges whole tables with text files.
 */
#include "commands/layer/attribute_list.h"

#include <algorithm>

#include "geometry/settings_values.h"
#include "geometry/utilities.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::layer {
namespace {

constexpr const char* kSection = "AtrList";
// The ids stand in column order, not numeric order: 47082 heads the material column, between width
// and group.
constexpr int kHeadingIds[kAttributeListColumns] = {47060, 47061, 47062, 47063,
                                                    47064, 47065, 47082, 47066};
constexpr std::size_t kEditorTextBytes = 127;
// Counted in CP932 bytes, so 31 holds 15 two-byte characters. Thirty-one half-width kana take 93
// bytes in UTF-8, which still fits the editor's 127.
constexpr std::size_t kNameBytes = 31;

// The leading integer of a typed cell, or nothing when it has no digits.
std::optional<long> LeadingInteger(std::string_view text) {
  // The used count tells a typed 0 from text without a number, as both give the value 0. Text
  // after the digits is ignored, so "12a" gives 12.
  std::size_t used = 0;
  const long value = platform::ParseLong(text, &used);
  if (used == 0) return std::nullopt;
  return value;
}

}  // namespace

// Losing the focus commits an open editor, so the order decides what happens to the text. Escape
// is reported first, so the editor is already closed when the focus moves and the commit does
// nothing. For the other keys the focus moves first, which commits the text, and the key then acts
// on the updated list.
void DispatchCellEditKey(CellEditKey key, const std::function<void()>& focus_owner,
                         const std::function<void(CellEditKey)>& report) {
  if (key == CellEditKey::Escape) {
    report(key);
    focus_owner();
  } else {
    focus_owner();
    report(key);
  }
}

// --- The list.

AttributeListModel::AttributeListModel() {
  for (int i = 0; i < kAttributeSetCount; ++i) table[i] = StartupAttributeSet(i);
  Rebuild();
}

std::string AttributeListModel::ColumnHeading(int column) {
  if (column < 0 || column >= kAttributeListColumns) return {};
  return std::string(platform::MessageText(kHeadingIds[column]));
}

void AttributeListModel::Rebuild() {
  // Only this many rows get cells, and the row checks in the other methods go by the number of
  // cells, so rows beyond it cannot be clicked or edited.
  const int rows = std::clamp(row_count, 0, kAttributeSetCount);
  cells_.assign(rows, {});
  for (int r = 0; r < rows; ++r) {
    const AttributeSetRecord& set = table[r];
    // The order here must match the column constants and the heading ids. Texts kept as typed are
    // replaced by the stored values, so a layer entered as "007" becomes "7".
    cells_[r] = {std::to_string(r + 1),        set.name,
                 std::to_string(set.layer),    std::to_string(set.color),
                 std::to_string(set.line_type), std::to_string(set.width),
                 std::to_string(set.material), std::to_string(set.group)};
  }
  Notify();
}

// An open editor is closed without taking its text; a caller that wants the text has to commit
// first.
void AttributeListModel::SetUseGroup(bool use_group) {
  // The widths live in column_widths whether shown or not, so the hidden
  // group column keeps the width it had.
  editor_visible_ = false;
  use_group_ = use_group;
  Rebuild();
}

// With widths 30 and 80, column 1 starts at 30 and column 2 at 110. Passing the total number of
// columns gives the right edge of the last one.
int AttributeListModel::ColumnLeft(int column) const {
  int left = 0;
  for (int c = 0; c < column && c < kAttributeListColumns; ++c) left += column_widths[c];
  return left;
}

// A column's right edge belongs to the next column: with widths 30 and 80, x = 29 is column 0 and
// x = 30 is column 1. Positions past the last shown column give -1.
int AttributeListModel::ColumnAt(int x) const {
  int right = 0;
  for (int c = 0; c < column_count(); ++c) {
    right += column_widths[c];
    if (right > x) return c;
  }
  return -1;
}

void AttributeListModel::Notify() const {
  if (on_changed) on_changed();
}

// Changes only the displayed text, without a range check or a notification; callers have checked
// the position and update the record themselves.
void AttributeListModel::SetCell(int row, int column, std::string text) {
  cells_[row][column] = std::move(text);
}

// The order of the tests matters: the number, line-type and width columns handle both buttons
// themselves, so the general right-click rule further down applies only to the remaining columns.
ListClickAction AttributeListModel::Click(int row, int column, bool right) {
  if (row < 0 || row >= static_cast<int>(cells_.size()) || column < 0 || column >= column_count())
    return ListClickAction::None;
  AttributeSetRecord& set = table[row];
  if (column == kColNumber) {
    chosen_row = row;
    Notify();
    return ListClickAction::RowChosen;
  }
  if (column == kColLineType) {
    // Left steps up and right steps down, wrapping at both ends: left on kMaxLineType gives 1,
    // right on 1 gives kMaxLineType. A stored value outside the range is brought back to one of
    // the ends.
    set.line_type = static_cast<std::int16_t>(right ? (set.line_type <= 1 ? kMaxLineType : set.line_type - 1)
                                                    : (set.line_type >= kMaxLineType ? 1 : set.line_type + 1));
    SetCell(row, column, std::to_string(set.line_type));
    Notify();
    return ListClickAction::ValueStepped;
  }
  if (column == kColWidth) {
    set.width = static_cast<std::int16_t>(right ? (set.width <= 1 ? kMaxWidth : set.width - 1)
                                                : (set.width >= kMaxWidth ? 1 : set.width + 1));
    SetCell(row, column, std::to_string(set.width));
    Notify();
    return ListClickAction::ValueStepped;
  }
  if (right) {
    // The focus goes to the list, which closes an open editor with its text.
    if (editor_visible_) CommitEditor();
    return ListClickAction::FocusList;
  }
  // Without colors the click falls through to the text editor, where the colour number can be
  // typed.
  if (column == kColColor && colors) {
    if (editor_visible_) CommitEditor();
    // Remembered because the choice arrives later, through PickerChose, which is given only the
    // colour.
    picker_row_ = row;
    return ListClickAction::PickerOpened;
  }
  OpenEditor(row, column);
  return ListClickAction::EditorOpened;
}

void AttributeListModel::OpenEditor(int row, int column) {
  if (row < 0 || row >= static_cast<int>(cells_.size()) || column < 0 || column >= column_count())
    return;
  editor_row_ = row;
  editor_column_ = column;
  // The editor starts from the cell text, not the record, so a value reopened before a rebuild
  // appears as it was typed.
  editor_text_ = settings_values::CutUtf8(cells_[row][column], 255);
  editor_visible_ = true;
  Notify();
}

void AttributeListModel::CommitEditor() {
  if (!editor_visible_) return;
  // Cleared before anything else, so a second commit, such as one from the focus loss after a key,
  // returns at once.
  editor_visible_ = false;
  const int row = editor_row_, column = editor_column_;
  const std::string text = settings_values::CutUtf8(editor_text_, kEditorTextBytes);
  AttributeSetRecord& set = table[row];
  bool taken = true;
  if (column == kColName) {
    // A name is always accepted, but the record takes only the part that fits the field. The cell
    // can show a longer text until Rebuild.
    set.name = settings_values::CutCp932Field(text, kNameBytes);
  } else {
    const std::optional<long> value = LeadingInteger(text);
    // False when no number was found, so an empty numeric cell is refused like one out of range. A
    // refused entry leaves both record and cell at their old values.
    const auto in = [&](long low, long high) { return value && *value >= low && *value <= high; };
    switch (column) {
      case kColLayer:
        if ((taken = in(1, kMaxLayer))) set.layer = static_cast<std::int16_t>(*value);
        break;
      case kColColor:
        if ((taken = in(1, kMaxColor))) set.color = static_cast<std::int16_t>(*value);
        break;
      case kColMaterial:
        if ((taken = in(0, kMaxMaterial))) set.material = static_cast<std::int16_t>(*value);
        break;
      case kColGroup:
        if ((taken = in(0, kMaxGroup))) set.group = static_cast<std::int32_t>(*value);
        break;
      default:
        // The remaining columns take no typed value: the row number is fixed, and line type and
        // width change by clicks.
        taken = false;
    }
  }
  // The cell shows the text as typed until the list is built again.
  if (taken) SetCell(row, column, text);
  Notify();
}

void AttributeListModel::EditorKey(CellEditKey key) {
  // Enter, Up and Down may arrive after the focus left the editor, which
  // has committed it already; committing again does nothing then.
  const int row = editor_row_, column = editor_column_;
  switch (key) {
    case CellEditKey::Enter:
      CommitEditor();
      break;
    case CellEditKey::Escape:
      // The stored text goes back into the editor before it loses the
      // focus, so closing it changes nothing.
      if (editor_visible_) {
        editor_text_ = cells_[row][column];
        editor_visible_ = false;
        Notify();
      }
      break;
    case CellEditKey::Up:
      CommitEditor();
      // In the first row this opens the same cell again, as Down does in the last row. If the text
      // was refused, the editor comes back with the old value.
      OpenEditor(std::max(row - 1, 0), column);
      break;
    case CellEditKey::Down:
      CommitEditor();
      OpenEditor(std::min(row + 1, static_cast<int>(cells_.size()) - 1), column);
      break;
  }
}

void AttributeListModel::PickerChose(int color) {
  // The row is checked again because the list may have been rebuilt with fewer rows since the
  // picker opened. It is not cleared afterwards, so a further choice goes to the same row.
  if (picker_row_ < 0 || picker_row_ >= static_cast<int>(cells_.size())) return;
  if (color < 1 || color > kMaxColor) return;
  table[picker_row_].color = static_cast<std::int16_t>(color);
  SetCell(picker_row_, kColColor, platform::FormatC("%d", color));
  Notify();
}

AttributeListLayout ResizeAttributeListLayout(const AttributeListLayout& layout, int width, int height) {
  AttributeListLayout out = layout;
  if (width <= 0 || height <= 0) return out;
  // Everything moves by the difference from the size stored in the layout. Going from 400x300 to
  // 450x320 gives 50 and 20: the list grows by both, OK, cancel and the group box move by both,
  // and the file buttons only move down by 20.
  const int dx = width - layout.width, dy = height - layout.height;
  const auto move = [](ui::Rect r, int x, int y) { return ui::Rect{r.left + x, r.top + y, r.right + x, r.bottom + y}; };
  out.list.right += dx;
  out.list.bottom += dy;
  out.ok = move(layout.ok, dx, dy);
  out.cancel = move(layout.cancel, dx, dy);
  out.use_group = move(layout.use_group, dx, dy);
  out.write = move(layout.write, 0, dy);
  out.read = move(layout.read, 0, dy);
  // The new size is stored with the new positions, so the result can serve as the base of the next
  // resize.
  out.width = width;
  out.height = height;
  return out;
}

// --- Settings.

AttributeListSettings AttributeListSettings::Load() {
  const platform::Profile& p = platform::AppProfile();
  AttributeListSettings s;
  // Values the texts lack keep their defaults (an absent text gives none).
  const auto read_list = [&](const char* key, int* out, int count) {
    const std::string text = p.GetString(kSection, key, "");
    if (text.empty()) return;
    double values[kAttributeListColumns];
    for (int i = 0; i < count; ++i) values[i] = out[i];
    geometry::ParseDoubleList(text, values, count);
    // Clamping happens before the conversion to int, so a damaged setting cannot overflow: -5
    // becomes 0 and 20000 becomes 10000.
    for (int i = 0; i < count; ++i) out[i] = static_cast<int>(std::clamp(values[i], 0.0, 10000.0));
  };
  int size[2] = {0, 0};
  read_list("WindowSize", size, 2);
  s.window_width = size[0];
  s.window_height = size[1];
  read_list("ColumnSize", s.column_widths.data(), kAttributeListColumns);
  // Kept within the table, so a stored index always names an existing set.
  s.top_index = std::clamp(p.GetInt(kSection, "nTopIndex", 0), 0, kAttributeSetCount - 1);
  s.use_group = p.GetInt(kSection, "bUseGroup", 0) != 0;
  return s;
}

void AttributeListSettings::Save() const {
  platform::Profile& p = platform::AppProfile();
  p.WriteString(kSection, "WindowSize", platform::FormatC("%d,%d", window_width, window_height));
  const auto& w = column_widths;
  p.WriteString(kSection, "ColumnSize",
                platform::FormatC("%d,%d,%d,%d,%d,%d,%d,%d", w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]));
  p.WriteInt(kSection, "nTopIndex", top_index);
  p.WriteInt(kSection, "bUseGroup", use_group ? 1 : 0);
}

// --- The dialog.

const ui::DialogTemplate& AttributeListTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kAttributeListTemplate,
      "属性ﾘｽﾄ",
      {
          ControlDecl{ControlKind::Picture, kAttributeListCtrl, "", "the attribute sets", 0, 60, 18},
          ControlDecl{ControlKind::Button, kAttributeListWrite, "書込(&W)...", "write the sets to a text file"},
          ControlDecl{ControlKind::Button, kAttributeListRead, "読込(&R)...", "read the sets from a text file",
                      ui::kControlSameRow},
          ControlDecl{ControlKind::CheckBox, kAttributeListUseGroup, "ｸﾞﾙｰﾌﾟを使う(&G)", "show the group column",
                      ui::kControlSameRow},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return t;
}

CAttribListDlg::CAttribListDlg() : ui::CCommandDialog(AttributeListTemplate()) { place_at_cursor = 0; }

// Null when no row was chosen. The pointer refers into the dialog's own table, so it is valid only
// as long as the dialog and shows whatever that table holds later.
const AttributeSetRecord* CAttribListDlg::ChosenRecord() const {
  if (list.chosen_row < 0 || list.chosen_row >= kAttributeSetCount) return nullptr;
  return &list.table[list.chosen_row];
}

void CAttribListDlg::OnInitDialog() {
  const AttributeListSettings settings = AttributeListSettings::Load();
  window_width = settings.window_width;
  window_height = settings.window_height;
  list.column_widths = settings.column_widths;
  top_index = settings.top_index;
  // Called after the widths are set, because it rebuilds the cells and notifies the view, which
  // would otherwise draw with the old widths. The rebuild also shows the records the owner put
  // into the table before opening.
  list.SetUseGroup(settings.use_group);
  SetChecked(kAttributeListUseGroup, list.use_group());
}

void CAttribListDlg::StoreSettings() const {
  AttributeListSettings settings;
  settings.window_width = window_width;
  settings.window_height = window_height;
  settings.column_widths = list.column_widths;
  settings.top_index = top_index;
  settings.use_group = list.use_group();
  settings.Save();
}

bool CAttribListDlg::ExchangeData(bool save) {
  if (save) {
    // Text still in the open editor is taken into the table here, before OK closes the dialog.
    list.CommitEditor();
    StoreSettings();
  }
  return true;
}

// The layout is kept even when the dialog is cancelled, but this path does not commit an open
// editor.
void CAttribListDlg::OnCancel() {
  StoreSettings();
  ui::CCommandDialog::OnCancel();
}

void CAttribListDlg::OnControlChanged(int id) {
  if (id == kAttributeListUseGroup) list.SetUseGroup(Checked(id));
}

void CAttribListDlg::OnCommand(int id) {
  if (id == kAttributeListWrite) WriteFile();
  if (id == kAttributeListRead) ReadFile();
}

void CAttribListDlg::WriteFile() {
  list.CommitEditor();
  // The argument tells the chooser whether the file is to be written (true) or read (false). A
  // dialog without a chooser behaves as if the user had cancelled.
  const std::optional<std::filesystem::path> path = choose_file ? choose_file(true) : std::nullopt;
  if (!path) return;
  if (!WriteAttributeSetFile(*path, list.table)) platform::ShowMessage(47068, platform::kMbOk);
}

void CAttribListDlg::ReadFile() {
  // Closes the editor before the table is replaced, so that its old text cannot be committed later
  // over the sets just read.
  list.CommitEditor();
  const std::optional<std::filesystem::path> path = choose_file ? choose_file(false) : std::nullopt;
  if (!path) return;
  if (!ReadAttributeSetFile(*path, &list.table)) {
    platform::ShowMessage(47068, platform::kMbOk);
    return;
  }
  // The records were replaced directly, so the cell texts have to be made again from them.
  list.Rebuild();
}

}  // namespace commands::layer
