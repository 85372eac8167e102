// What the solid-placing commands share: their settings section with the
// group options, the option dialog road (steps kept also on Cancel, values
// checked after OK, "図面" buttons measuring in the drawing), the preview
// handed to each step's request and the input of 3D points.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/model3d/solid_dialog.h"
#include "commands/model3d/solid_kit.h"

namespace commands::model3d {

// Tags of the "図面" buttons: the group, the angle, then lengths.
inline constexpr int kPickGroup = 1, kPickAngle = 2, kPickLength = 10;

class SolidCommand : public command::CCommand {
 public:
  SolidCommand(std::string_view section, const ui::DialogTemplate& dialog_template);
  ~SolidCommand() override;

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;

  virtual void BeginStep() = 0;

  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }
  SolidDialog& dialog() { return *dialog_; }
  GroupOptions& group() { return group_; }
  LinePreview& preview() { return preview_; }

 protected:
  // The keys of the section: the values, then the spin steps (written also
  // when the dialog is cancelled).
  virtual std::vector<draw::SettingBinding> Values() = 0;
  virtual std::vector<draw::SettingBinding> Steps() = 0;
  // Checks the values in their order; the first refused one shows its
  // message and gives false.
  virtual bool CheckValues() { return true; }
  // A value measured for the "図面" button `tag` (a length, or the angle).
  virtual void PutMeasured(int tag, double value) {}
  // Clears the points at a start.
  virtual void ResetPoints() {}

  // Posts the step: one 3D point (typed coordinates allowed) with the
  // prompt and, when not empty, the preview as the rubber band; with
  // `only_this_document` clicks in views of other drawings are ignored.
  void Post(int prompt, bool with_preview, bool only_this_document = false);
  // The preview handed to the request again after it was rebuilt.
  void RefreshPreview();
  // The view and drawing that answered the request become the command's.
  void TakeOver(command::CommandView* view);
  double LengthFactor() const;
  PlaneMap Plane(bool view_following) const { return PlaneMap{view(), view_following}; }

  std::string section_;
  std::unique_ptr<SolidDialog> dialog_;
  GroupOptions group_;
  int step_ = 0;
  int pick_ = 0;
  command::InputRequest request_;
  LinePreview preview_;
};

}  // namespace commands::model3d
