// The style list (188, "文字スタイルの設定"): the registered styles with new,
// settings, delete, rename, duplicate (Ctrl+D) and import. It is the option
// dialog of the style registration command, which shows the text size
// dialog on `Style` when the list closes with `Result` 1038.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/dialogs/style_dialog_host.h"
#include "ui/command_dialog.h"

namespace text {

// `Result` of a list closed to have `Style` edited.
inline constexpr int kEditStyleResult = 1038;

class CStyleListDlg : public ui::CCommandDialog {
 public:
  explicit CStyleListDlg(StyleDialogHost& host);

  int StyleIndex = -1;
  TextStyle Style{};
  int Result = 0;

  // Rows of the list that are selected, in list order (the list's own
  // selection when the view keeps only one).
  std::vector<int> SelectedRows() const;
  void SelectRows(std::vector<int> rows);
  // The table index of each row.
  const std::vector<int>& row_indices() const { return row_indices_; }

  // Keys and label editing of the list.
  void OnDuplicate();                          // Ctrl+D
  void OnDeleteKey() { DeleteSelected(); }     // Delete
  void OnRenameKey() { RenameSelected(); }     // F2
  // The label of the selected row edited in place to `new_name` (CP932).
  void OnEndLabelEdit(std::string_view new_name);
  // Set by a list window that edits its labels in place: starts the editing
  // of a row's label, whose end comes back through OnEndLabelEdit; false
  // when it cannot. Without it the new name is asked in a dialog.
  std::function<bool(int row)> begin_label_edit;
  // A click on the column header: the other sort order.
  void OnColumnClick();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void Refill();
  void ShowDescription(bool with_index);
  int FirstSelectedRow() const;
  void TakeRow(int row);
  void NewStyle();
  void EditSettings();
  void DeleteSelected();
  void RenameSelected();
  void Import();
  std::string RowName(int row) const;  // CP932

  StyleDialogHost& host_;
  std::vector<int> row_indices_;
  std::vector<int> selected_rows_;
  bool descending_ = false;
};

}  // namespace text
