// FOG: the drawing's fog. The command shows "フォグ設定" (474) on a copy of
// the drawing's 40-byte fog record; OK copies the copy into the drawing and
// marks the drawing modified only when one of the bytes changed. There is
// no undo step; Cancel leaves the drawing untouched.
#pragma once

#include <memory>

#include "command/command.h"
#include "render/fog/fog_dialog.h"

namespace render::fog {

class CFog : public command::CCommand {
 public:
  static constexpr int kCommandId = 33213;

  CFog();
  ~CFog() override;
  const char* GetRuntimeClass() const override { return "CFog"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CFogDlg& dialog() { return *dialog_; }

 private:
  // Made with the command and kept for the program's run: without a
  // drawing the dialog starts from what it held before.
  std::unique_ptr<CFogDlg> dialog_;
  document::COrvaneDoc* doc_ = nullptr;
};

}  // namespace render::fog
