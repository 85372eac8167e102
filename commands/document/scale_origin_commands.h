// The commands that change the drawing's scale and paper, and its origin.
#pragma once

#include <memory>
#include <optional>

#include "command/command.h"
#include "document/dialogs/scale_origin_dialogs.h"
#include "document/paper.h"
#include "ui/command_dialog.h"

namespace document {

// Sets the drawing and annotation scales and the paper through its option
// dialog.
class CScaleSet : public command::CCommand, public ScaleSetDialogIds {
 public:
  static constexpr int kCommandId = 32880;

  CScaleSet();
  ~CScaleSet() override;
  const char* GetRuntimeClass() const override { return "CScaleSet"; }
  int Start(command::CommandView* view, COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  ui::CCommandDialog* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<ui::CCommandDialog> dialog_;
  // The drawing the dialog was opened on, whose values it shows: OK writes
  // them there though another drawing's window came forward meanwhile.
  COrvaneDoc* doc_ = nullptr;
  // Values the user gave that were refused, shown again for correction.
  std::optional<ScaleSetValues> refused_;
};

// Sets the drawing origin, typed or picked from the drawing; Cancel restores
// the origin the command began with.
class COrigin : public command::CCommand, public OriginDialogIds {
 public:
  static constexpr int kCommandId = 33006;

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
  std::unique_ptr<OriginDialog> dialog_;
  std::unique_ptr<OriginEdit> edit_;
};

}  // namespace document
