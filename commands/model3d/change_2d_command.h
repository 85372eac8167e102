// C3DTO2D: the selected 3D lines, 3D polylines, faces with holes and plain
// packages of them become 2D lines and polylines at a z level with a
// thickness, after a confirming click, in one undo step. The option dialog
// sets the level and thickness (or measures them on a picked figure) and
// whether the 3D data stays beside the result.
#pragma once

#include <memory>
#include <vector>

#include "commands/draw/draw_kit.h"
#include "commands/edit/poly_open_command.h"
#include "commands/model3d/change_2d_geometry.h"
#include "commands/model3d/height_thickness.h"
#include "commands/model3d/solid_dialog.h"

namespace commands::model3d {

// The largest height or thickness the dialogs take.
inline constexpr double kMaxHeightValue = 8.988465674311579e307;

// The dialog of 30876: refuses a height outside the range or a thickness
// below 0 at OK (the field becomes 0, beep, 46252) and stays open.
class Change2DDialog : public SolidDialog {
 public:
  Change2DDialog();
  static const ui::DialogTemplate& Template();
  static constexpr int kTemplateId = 30876, kLeave = 1031, kMessageBadValue = 46252;

 protected:
  bool ExchangeData(bool save) override;
};

// Puts the converted form of the primitive at `index` (one primitive, may
// be empty) into the drawing, selected and marked created in the open undo
// step, and unless `leave` deletes the source. False when the drawing is
// full.
bool ReplaceByConverted(document::COrvaneDoc* doc, int index,
                        const geometry::RecordBuffer& converted, int leave);

class CChange2D : public edit::PolylineSelectionCommand {
 public:
  static constexpr int kPromptConfirm = 46250, kMessageFull = 46251;
  static constexpr const char* kSection = "Change2D";

  CChange2D();
  ~CChange2D() override;
  const char* GetRuntimeClass() const override { return "CChange2D"; }

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;

  Change2DDialog& dialog() { return *dialog_; }

  HeightThickness values;
  int leave = 0;

 protected:
  bool Eligible(const geometry::PrimitiveRecord& r) const override;
  bool ConvertOne(int index) override;
  int ConfirmPrompt() const override { return kPromptConfirm; }
  int FullMessage() const override { return kMessageFull; }
  bool HasOptionDialog() const override { return true; }

 private:
  std::vector<draw::SettingBinding> Bindings();
  std::unique_ptr<Change2DDialog> dialog_;
  int pick_ = 0;
};

}  // namespace commands::model3d
