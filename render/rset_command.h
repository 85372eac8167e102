// RSET: the rendering settings. Starting it shows the modeless sheet
// "レンダリングの設定"; the sheet's OK writes the settings, and closing it
// either way ends the command.
#pragma once

#include <memory>

#include "command/command.h"
#include "render/render_settings_sheet.h"

namespace render {

class CRaytraceSet : public command::CCommand {
 public:
  static constexpr int kCommandId = 33252;

  CRaytraceSet();
  ~CRaytraceSet() override;
  const char* GetRuntimeClass() const override { return "CRaytraceSet"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CRaytraceSetDlg& dialog() { return *dialog_; }

 private:
  // Made with the command and kept for its life: the sheet remembers the
  // page last shown.
  std::unique_ptr<CRaytraceSetDlg> dialog_;
};

// Puts the rendering commands into the command table (at start-up).
void RegisterRenderCommands();

}  // namespace render
