/*
 * Shows the host's named text styles as a sorted list and runs the commands that add, copy,
 * rename, delete or import them. The host owns the table; the dialog keeps a map from list row to
 * table index, which Refill rebuilds, so a row number holds only until the next Refill. Commands
 * find their row through SelectedRows or FirstSelectedRow, and TakeRow copies that style into
 * Style and StyleIndex for the caller to read after the close. Values are not edited here:
 * settings and new close the list with OK and Result set to kEditStyleResult.
 */
#include "text/dialogs/style_list_dialog.h"

#include <algorithm>
#include <utility>

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "text/dialogs/style_import_dialog.h"
#include "text/dialogs/style_register_dialog.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/style_description.h"
#include "text/text_services.h"

namespace text {
namespace {

// DeleteSelected replaces the %s by hand with the name in UTF-8, so the text must keep one:
// without it find gives npos and replace throws.
constexpr std::string_view kDeleteOneQuestion =
    "文字スタイル[%s]を削除しますか？\n削除するとすべての図面データのスタイル属性がクリアされます。\n"
    "また、変更したものを元に戻すことはできません。";
constexpr std::string_view kDeleteAllQuestion =
    "選択された文字スタイルをすべて削除しますか？\n削除するとすべての図面データのスタイル属性がクリア"
    "されます。\nまた、変更したものを元に戻すことはできません。";
// The duplicate's name keeps this much of the original before "~%d", as
// the unique names of a drawing's clashing styles do.
constexpr std::size_t kDuplicateStemBytes = 27;

bool AskYes(std::string_view text) {
  return platform::UserServices().MessageBox(text, {}, platform::kMbYesNo | platform::kMbIconQuestion) ==
         platform::kIdYes;
}

}  // namespace

CStyleListDlg::CStyleListDlg(StyleDialogHost& host)
    : ui::CCommandDialog(TextDialogTemplate(kStyleListDialog)), host_(host) {
  place_at_cursor = 4;
}

// Rows hold UTF-8 while the host takes CP932 names, hence the conversion. A row out of range gives
// an empty name, which FirstSelectedRow skips.
std::string CStyleListDlg::RowName(int row) const {
  const ui::ControlState& list = Control(kSlList);
  if (row < 0 || row >= static_cast<int>(list.items.size())) return {};
  return platform::Utf8ToCp932(list.items[row]);
}

// selected_rows_ is filled only for two or more rows; otherwise the control's own selection
// decides, and no selection gives an empty result.
std::vector<int> CStyleListDlg::SelectedRows() const {
  if (!selected_rows_.empty()) return selected_rows_;
  const int row = Selection(kSlList);
  if (row >= 0) return {row};
  return {};
}

void CStyleListDlg::SelectRows(std::vector<int> rows) {
  // Sorted so that the topmost row becomes the control's own selection.
  std::sort(rows.begin(), rows.end());
  SetSelection(kSlList, rows.empty() ? -1 : rows.front());
  selected_rows_ = rows.size() > 1 ? std::move(rows) : std::vector<int>{};
}

int CStyleListDlg::FirstSelectedRow() const {
  for (int row : SelectedRows())
    if (!RowName(row).empty()) return row;
  return -1;
}

void CStyleListDlg::OnInitDialog() {
  Result = 0;
  Refill();
}

// Rebuilds the rows and row_indices_ together and selects the row named like Style. Slots without
// a name get no row, so row and index differ: a table of b, blank, a gives rows a, b with indices
// 2, 0.
void CStyleListDlg::Refill() {
  std::vector<std::pair<std::string, int>> rows;
  const int count = host_.TextStyleCount();
  for (int i = 0; i < count; ++i) {
    TextStyle style;
    if (host_.GetTextStyle(i, &style) < 0 || style.name().empty()) continue;
    rows.emplace_back(platform::Cp932ToUtf8(style.name()), i);
  }
  // Names compare by their UTF-8 bytes, so "B" sorts before "a"; equal names stay in table order
  // in both directions.
  std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) {
    return descending_ ? a.first > b.first : a.first < b.first;
  });
  std::vector<std::string> items;
  row_indices_.clear();
  int current = -1;
  const std::string current_name = Style.name();
  for (const auto& [name, index] : rows) {
    // The current style's row is looked up by its exact name.
    if (!current_name.empty() && platform::Utf8ToCp932(name) == current_name)
      current = static_cast<int>(items.size());
    items.push_back(name);
    row_indices_.push_back(index);
  }
  SetItems(kSlList, std::move(items));
  SelectRows(current >= 0 ? std::vector<int>{current} : std::vector<int>{});
  SetText(kSlDescription, DescribeTextStyle(StyleIndex >= 0 ? &Style : nullptr, false));
}

void CStyleListDlg::ShowDescription(bool with_index) {
  if (StyleIndex < 0) {
    SetText(kSlDescription, DescribeTextStyle(nullptr, false));
    return;
  }
  std::string text = DescribeTextStyle(&Style, false);
  if (with_index) text += platform::FormatC("\r\n[%d]", StyleIndex);
  SetText(kSlDescription, text);
}

void CStyleListDlg::TakeRow(int row) {
  StyleIndex = row_indices_[row];
  TextStyle style;
  if (host_.GetTextStyle(StyleIndex, &style) >= 0) Style = style;
}

void CStyleListDlg::OnControlChanged(int id) {
  if (id != kSlList) return;
  // A choice in the control ends a multiple selection; the old rows would otherwise still win in
  // SelectedRows.
  selected_rows_.clear();
  const int row = FirstSelectedRow();
  if (row < 0) {
    SetText(kSlDescription, DescribeTextStyle(nullptr, false));
    return;
  }
  TakeRow(row);
  ShowDescription(true);
}

void CStyleListDlg::OnCommand(int id) {
  switch (id) {
    case kSlSettings: return EditSettings();
    case kSlNew: return NewStyle();
    case kSlDelete: return DeleteSelected();
    case kSlRename: return RenameSelected();
    case kSlImport: return Import();
    default: return;
  }
}

void CStyleListDlg::EditSettings() {
  if (SelectedRows().size() >= 2) return platform::ErrorBeep();
  const int row = FirstSelectedRow();
  if (row < 0) return;
  TakeRow(row);
  Result = kEditStyleResult;
  ui::CCommandDialog::OnOK();
}

void CStyleListDlg::NewStyle() {
  CStyleRegisterDlg ask;
  if (ask.DoModal() != 1) return;
  const std::string name = StyleNameFromInput(ask.EnteredName);
  if (name.empty() || name == document::IndividualStyleName()) return platform::ErrorBeep();
  const std::vector<std::string> items = Control(kSlList).items;
  const bool listed =
      std::find(items.begin(), items.end(), platform::Cp932ToUtf8(name)) != items.end();
  if (!listed) {
    // A new name registers the values Style holds at this moment, with only the name replaced.
    TextStyle style = Style;
    style.set_name(name);
    const int index = host_.AddTextStyle(style);
    if (index < 0) return platform::ErrorBeep();
    Style = style;
    StyleIndex = index;
  } else {
    if (platform::ShowMessage(kOverwriteStyleQuestion, platform::kMbYesNo | platform::kMbIconQuestion) !=
        platform::kIdYes)
      return;
    // Nothing is overwritten yet: the registered style is loaded into Style, and the edit that
    // follows starts from its values.
    const int index = host_.FindTextStyle(name);
    if (index < 0 || host_.GetTextStyle(index, &Style) < 0) return platform::ErrorBeep();
    StyleIndex = index;
  }
  Result = kEditStyleResult;
  ui::CCommandDialog::OnOK();
}

void CStyleListDlg::DeleteSelected() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  if (rows.size() == 1) {
    const std::string name = RowName(rows.front());
    std::string question(kDeleteOneQuestion);
    question.replace(question.find("%s"), 2, platform::Cp932ToUtf8(name));
    if (!AskYes(question)) return;
    if (host_.DeleteTextStyle(name) == 0) {
      if (platform::EqualsCp932NoCase(Style.name(), name)) StyleIndex = -1;
      Refill();
    }
    return;
  }
  if (!AskYes(kDeleteAllQuestion)) return;
  // The refill waits for the end of the loop because it renumbers the rows: with A and C of A, B,
  // C selected, row 2 would no longer exist once A was gone.
  bool deleted = false;
  for (int row : rows) {
    const std::string name = RowName(row);
    if (name.empty()) continue;
    if (host_.DeleteTextStyle(name) == 0) {
      deleted = true;
      if (platform::EqualsCp932NoCase(Style.name(), name)) StyleIndex = -1;
    }
  }
  if (deleted) Refill();
}

void CStyleListDlg::RenameSelected() {
  if (SelectedRows().size() >= 2) return platform::ErrorBeep();
  const int row = FirstSelectedRow();
  if (row < 0) return;
  // In-place editing reports its end through OnEndLabelEdit, and the dialog below calls the same
  // method, so both ways share its checks.
  if (begin_label_edit && begin_label_edit(row)) return;
  // A list that cannot edit its labels: the name is asked for in the
  // registration dialog, preset with the old one.
  CStyleRegisterDlg ask;
  ask.Caption = std::string(platform::MessageText(44244));
  ask.EnteredName = RowName(row);
  if (ask.DoModal() != 1) return;
  OnEndLabelEdit(ask.EnteredName);
}

void CStyleListDlg::OnEndLabelEdit(std::string_view typed) {
  const int row = FirstSelectedRow();
  if (row < 0) return;
  const std::string old_name = RowName(row);
  const std::string new_name = StyleNameFromInput(typed);
  // An unchanged name ends quietly, before the host could refuse it as already registered.
  if (new_name == old_name) return;
  if (new_name.empty() || host_.RenameTextStyle(old_name, new_name) != 0)
    return platform::ErrorBeep();
  // Must precede Refill, which finds the row to select by Style's name.
  if (Style.name() == old_name) Style.set_name(new_name);
  Refill();
}

void CStyleListDlg::OnDuplicate() {
  const int row = FirstSelectedRow();
  if (row < 0) return;
  TakeRow(row);
  const std::vector<std::string>& items = Control(kSlList).items;
  // 27 bytes, "~" and up to three digits make at most 31, the length a style name can have.
  const std::string stem(platform::TruncateCp932(RowName(row), kDuplicateStemBytes));
  for (int n = 1; n <= 127; ++n) {
    const std::string candidate = stem + "~" + std::to_string(n);
    if (std::find(items.begin(), items.end(), platform::Cp932ToUtf8(candidate)) != items.end())
      continue;
    TextStyle copy = Style;
    copy.set_name(candidate);
    const int index = host_.AddTextStyle(copy);
    if (index < 0) break;
    // Style takes the new name before Refill, so that the copy's row ends up selected.
    Style = copy;
    StyleIndex = index;
    Refill();
    return;
  }
  platform::ErrorBeep();
}

void CStyleListDlg::OnColumnClick() {
  descending_ = !descending_;
  Refill();
}

void CStyleListDlg::Import() {
  CStyleImportDlg import(host_);
  if (import.DoModal() == 1) Refill();
}

}  // namespace text
