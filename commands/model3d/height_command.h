// HEIGHT: sets the elevation and the thickness of the selected 2D figures
// to typed values or to those of a figure picked in the drawing, one undo
// step per selection, and asks for the next selection until the user stops.
#pragma once

#include <memory>

#include "command/command.h"
#include "commands/model3d/height_thickness.h"
#include "commands/model3d/solid_dialog.h"

namespace commands::model3d {

class CHeight : public command::CCommand {
 public:
  static constexpr int kTemplateId = 318;
  static constexpr const char* kSection = "Height";
  static const ui::DialogTemplate& Template();

  CHeight();
  ~CHeight() override;
  const char* GetRuntimeClass() const override { return "CHeight"; }

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  SolidDialog& dialog() { return *dialog_; }
  HeightThickness values;

 private:
  // Applies the values to the selection in one undo step, then ends (with
  // "KeepSel") or asks for the next selection.
  void ApplyAndContinue();
  void ApplyToSelection();

  std::unique_ptr<SolidDialog> dialog_;
  int pick_ = 0;
};

// Sets h and t by the flags on every selected live figure of the drawing
// that takes them (ellipses and elliptic arcs at the top level keep theirs;
// members of plain packages and polyline segments follow their head).
void SetSelectionHeightAndThickness(document::COrvaneDoc* doc, int on_h, int on_t, double h,
                                    double t);

}  // namespace commands::model3d
