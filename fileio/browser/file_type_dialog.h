// Dialog 534 "ファイル種別の選択": the ten type switches of the file
// browser, with "標準設定(&D)" and "全てチェック(&A)".
#pragma once

#include "fileio/browser/browser_cache.h"
#include "ui/command_dialog.h"

namespace fileio::browser {

inline constexpr int kFileTypeDialog = 534;
inline constexpr int kTypeStandardButton = 2027;
inline constexpr int kTypeCheckAllButton = 2026;
// The check box of a type (1671 MPZ … 1680 P21, in the dialog's order).
int FileTypeControl(int type);

class CFileTypeDialog : public ui::CCommandDialog {
 public:
  explicit CFileTypeDialog(const BrowserTypeSwitches& switches);
  const BrowserTypeSwitches& switches() const { return switches_; }

 protected:
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  BrowserTypeSwitches switches_;
};

const ui::DialogTemplate& FileTypeTemplate();

}  // namespace fileio::browser
