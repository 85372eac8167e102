// "ﾊﾟﾀｰﾝの定義": makes an open image, or its selected rectangle, the fill
// tool's pattern, shown in the live preview box. After OK the caller takes
// `pattern` as the application's pattern; a dialog closed without a choice
// counts as cancelled, so the old pattern stays.
#pragma once

#include <vector>

#include "imageeditor/processing/dialogs/preview_dialog.h"
#include "imageeditor/qrx_app_state.h"

namespace imageeditor::paint {

class CDefinePatternDlg : public CPreviewDlg {
 public:
  enum : int { kTemplate = 30759, kSource = 1200 };
  CDefinePatternDlg(const QrxAppState& app, std::vector<CQRXDoc*> documents);

  HDIB pattern;  // what the preview shows; after OK the new pattern
  bool chosen = false;
  CQRXDoc* chosen_document = nullptr;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  const QrxAppState& app_;
  std::vector<CQRXDoc*> documents_;
};

// Runs the dialog (through the modal runner) and, after OK, stores its
// pattern as the application's. True when the pattern was replaced.
bool DefinePattern(QrxAppState& app, const std::vector<CQRXDoc*>& documents);

}  // namespace imageeditor::paint
