// BACKGROUND: what a ray sees when it hits nothing. The command shows
// "背景の設定" (500) on a copy of the drawing's background record. A "図面"
// button closes the dialog for two points whose distance in space goes into
// its field, and the dialog opens again with every other edit kept. OK
// compares the copy with the drawing word by word, marks the drawing
// modified when one differs and copies it in; Cancel drops the copy. No
// undo step.
#pragma once

#include <memory>

#include "command/command.h"
#include "render/background/background_dialog.h"
#include "render/background/background_preview.h"

namespace render::background {

class CBackGround : public command::CCommand {
 public:
  static constexpr int kCommandId = 33256;

  CBackGround();
  ~CBackGround() override;
  const char* GetRuntimeClass() const override { return "CBackGround"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  CBackGroundDlg& dialog() { return *dialog_; }
  BackgroundPreview& preview() { return preview_; }
  command::CommandView* started_view() const { return view_; }

 private:
  // The preview's size changed: the camera of the starting view again.
  void FramePreview(int width, int height);

  std::unique_ptr<CBackGroundDlg> dialog_;
  BackgroundPreview preview_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
};

}  // namespace render::background
