// STAIR: a straight flight drawn in section from a start point and a
// second point, as lines on the body, finish and handrail layers. The
// wizard comes first; the whole stair follows the cursor while the second
// point is sought; each stair is one undo step, opened only when its first
// line is added; stair follows stair until the user steps back.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/arch/stair_dialog.h"
#include "commands/arch/stair_geometry.h"
#include "geometry/primitive_record.h"

namespace commands::layer {
class CAttribListDlg;
}

namespace commands::arch {

class CStair : public command::CCommand {
 public:
  static constexpr const char* kSection = "Stair";
  static constexpr int kPromptStart = 43420, kPromptSecond = 43421, kMessageFull = 43422;

  CStair();
  ~CStair() override;

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  // Posts the request of the current step.
  void NextInputStep();

  int step() const { return step_; }
  const StairSettings& settings() const { return settings_; }
  const command::InputRequest& request() const { return request_; }
  CStairWizDlg& wizard() { return wizard_; }
  commands::layer::CAttribListDlg& attribute_list() { return *list_; }

 private:
  using Point2d = command::Point2d;
  StairValues ValuesFor(Point2d second) const;
  // Adds the stair; false when the drawing was full and the command ended.
  bool BuildStair(Point2d second);
  void ClearPreview();

  StairSettings settings_;
  CStairWizDlg wizard_;
  StairPick pick_ = StairPick::kNone;
  // The part the attribute list is shown for (the list comes next).
  StairPick list_part_ = StairPick::kNone;
  std::unique_ptr<commands::layer::CAttribListDlg> list_;
  void SetAttributes(StairPick part, int layer, int color);
  int step_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  Point2d start_;
  command::InputRequest request_;
  std::vector<geometry::PrimitiveRecord> preview_;
};

}  // namespace commands::arch
