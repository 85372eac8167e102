// The commands that change the drawing's scale and paper, and its origin.
#pragma once

#include <memory>
#include <optional>

#include "command/command.h"
#include "document/paper.h"
#include "ui/command_dialog.h"

namespace document {

// The templates of dialogs 137 and 312.
const ui::DialogTemplate& ScaleSetDialogTemplate();
const ui::DialogTemplate& OriginDialogTemplate();

// Sets the drawing and annotation scales and the paper through its option
// dialog.
class CScaleSet : public command::CCommand {
 public:
  static constexpr int kCommandId = 32880;
  static constexpr int kDialogId = 137;
  // Controls of the dialog.
  static constexpr int kPaperList = 162, kPaperWidth = 130, kPaperHeight = 163;
  static constexpr int kLandscape = 125, kPortrait = 126;

  CScaleSet();
  ~CScaleSet() override;
  const char* GetRuntimeClass() const override { return "CScaleSet"; }
  int Start(command::CommandView* view, COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  ui::CCommandDialog* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<ui::CCommandDialog> dialog_;
  // Values the user gave that were refused, shown again for correction.
  std::optional<ScaleSetValues> refused_;
};

// Sets the drawing origin, typed or picked from the drawing; Cancel restores
// the origin the command began with.
class COrigin : public command::CCommand {
 public:
  static constexpr int kCommandId = 33006;
  static constexpr int kDialogId = 312;
  static constexpr int kOriginX = 1088, kOriginY = 1089, kTakeFromDrawing = 1090;
  static constexpr int kReset = 1091, kShowOrigin = 1092;

  COrigin();
  ~COrigin() override;
  const char* GetRuntimeClass() const override { return "COrigin"; }
  int Start(command::CommandView* view, COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  ui::CCommandDialog* dialog();
  bool picking() const { return edit_ && edit_->picking(); }

 private:
  class Dialog;
  std::unique_ptr<Dialog> dialog_;
  std::unique_ptr<OriginEdit> edit_;
};

}  // namespace document
