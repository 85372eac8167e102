// The text size settings dialog (189, "文字サイズ設定") that dimensions,
// leaders, grid lines, sun shadows, take-off, the option-command host, the
// numeric-text command and style registration own and show, modal
// (DoModal) or as a command's option dialog (Create). Every showing runs
// the opening steps again from `Style`.
//
// The caller sets `Options` (TSD_* bits), `StyleIndex` and `Style` before
// showing, and reads `StyleIndex`, `Style` and `PickRequest` after OK.
#pragma once

#include <vector>

#include "text/dialogs/style_dialog_host.h"
#include "text/text_size_dialog.h"
#include "ui/command_dialog.h"

namespace text {

class CTextSizeDlg : public ui::CCommandDialog, public TextSizeDialogCore {
 public:
  explicit CTextSizeDlg(TextSizeDialogHost& host);

  TextSizeDialogHost& host() { return host_; }
  // The style the sample window shows: a copy taken at opening and after
  // the font, options and style choice change (typing does not update it).
  const TextStyle& SampleStyle() const { return sample_; }

 protected:
  // A dialog whose form holds the size dialog's controls among its own.
  CTextSizeDlg(TextSizeDialogHost& host, const ui::DialogTemplate& form);
  void OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  void ShowCore();  // the core's controls into the model
  void ReadCore();  // the model's controls into the core
  // True while ShowCore fills the controls.
  bool showing() const { return showing_; }

 private:
  void FillStyleList();
  void Register();
  void EditNumericText();
  void ApplyValueButton(int id);

  TextSizeDialogHost& host_;
  TextStyle sample_{};
  std::vector<int> style_indices_;
  bool showing_ = false;
};

}  // namespace text
