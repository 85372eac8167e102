// C2DTO3D: the selected 2D lines, circles, arcs, ellipses, elliptic arcs,
// plain polylines and plain packages of them become their 3D form after a
// confirming click, in one undo step. The option dialog says whether the 2D
// data stays beside the result.
#pragma once

#include <memory>
#include <vector>

#include "commands/draw/draw_kit.h"
#include "commands/edit/poly_open_command.h"
#include "commands/model3d/solid_dialog.h"

namespace commands::model3d {

class CChange3D : public edit::PolylineSelectionCommand {
 public:
  static constexpr int kTemplateId = 30877, kLeave = 1031;
  static constexpr int kPromptConfirm = 46255, kMessageFull = 46256;
  static constexpr const char* kSection = "Change3D";
  static const ui::DialogTemplate& Template();

  CChange3D();
  ~CChange3D() override;
  const char* GetRuntimeClass() const override { return "CChange3D"; }

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;

  int leave = 0;

 protected:
  bool Eligible(const geometry::PrimitiveRecord& r) const override;
  bool Converted(const geometry::PrimitiveRecord& r) const override;
  bool ConvertOne(int index) override;
  int ConfirmPrompt() const override { return kPromptConfirm; }
  int FullMessage() const override { return kMessageFull; }
  bool HasOptionDialog() const override { return true; }

 private:
  std::vector<draw::SettingBinding> Bindings() { return {{"Leave", &leave, 0}}; }
  std::unique_ptr<SolidDialog> dialog_;
};

}  // namespace commands::model3d
