// Style import (30799, "文字スタイルのインポート"): copies text styles from a
// drawing file into the application's table. The drawing is read through
// the host: an open drawing gives its styles as they are, a closed one is
// read without being shown and without adding its styles to the table.
#pragma once

#include <string>
#include <vector>

#include "text/dialogs/style_dialog_host.h"
#include "ui/command_dialog.h"

namespace text {

class CStyleImportDlg : public ui::CCommandDialog {
 public:
  explicit CStyleImportDlg(StyleDialogHost& host);

  const DrawingStyles& source_styles() const { return source_; }
  const std::string& file_name() const { return file_name_; }  // UTF-8
  const std::string& folder() const { return folder_; }        // UTF-8

  // Reads the drawing at `path` (UTF-8) as "ファイルを開く(&O)..." does after
  // the file dialog's OK.
  void OpenFile(const std::string& path);
  // ">> コピー(&C) >>" (or a double click in the source list).
  void CopySelected();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void FillRegistered(const std::string* select);
  void ShowDescription(int label, const TextStyle* style);

  StyleDialogHost& host_;
  DrawingStyles source_{};
  std::vector<int> source_slots_;
  std::vector<int> registered_indices_;
  std::string file_name_;
  std::string folder_;
};

}  // namespace text
