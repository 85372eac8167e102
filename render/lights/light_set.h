// LIGHTSET (33220): light objects placed in 3D. The dialog "ライトの設定"
// (493) edits the drawing's lights and chooses one; OK writes the table
// (light symbols redrawn with the edited kinds) and placing starts: a click
// puts a point light (direction 0, 0, 0), while a parallel or spot light asks
// a second point for its direction along a 3D rubber band. Each light is
// one undo step of a 3-record light object. The right button or Escape
// steps back: from the direction to the position, from the position to the
// dialog.
#pragma once

#include <memory>

#include "command/command.h"
#include "command/input_request.h"
#include "render/lights/light_property.h"

namespace render::lights {

class CLightSet : public command::CCommand {
 public:
  static constexpr int kCommandId = 33220;
  static constexpr int kPromptPosition = 48390, kPromptDirection = 48391;

  CLightSet();
  ~CLightSet() override;
  const char* GetRuntimeClass() const override { return "CLightSet"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;

  CLightPropertyDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }

 private:
  void BeginStep();
  void AddLight();
  std::unique_ptr<CLightPropertyDlg> dialog_;
  int light_number_ = 0;
  int light_kind_ = 0;
  int step_ = 0;
  command::InputRequest request_;
  command::Point3d position_, direction_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
};

}  // namespace render::lights
