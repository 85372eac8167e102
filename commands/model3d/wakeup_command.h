// WAKEUP: stands a plan drawing up. The selected primitives are turned about
// a picked base point into a vertical plane facing one of the compass
// directions, or turned over to face downward; 2D figures go through their
// 3D forms first, 3D lines, 3D polygons and faces with holes are raised as
// they are, plain packages are rebuilt from their raised members, and
// primitives without a 3D form stay where they are, deselected. Then the
// raised primitives may be moved and, for the free direction, turned about
// the vertical by two reference points; all of it is one undo step.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace commands::model3d {

// Raise directions (the section's "nDirection").
enum WakeupDirection {
  kWakeupFree = 0,
  kWakeupEast = 1,
  kWakeupSouth = 2,
  kWakeupWest = 3,
  kWakeupNorth = 4,
  kWakeupDown = 5,
};

// Where the raise about `base` in `direction` takes the point p: base + d'
// of d = p - base. A direction outside 0..5 raises as the south elevation.
command::Point3d RaiseUprightPoint(command::Point3d p, command::Point3d base, int direction);

// Dialog 392 "立て起こし".
class CWakeupDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 392;
  static constexpr int kDirection = 135, kMove = 1011, kRemain = 107, kDrag = 104;
  static const ui::DialogTemplate& Template();

  CWakeupDlg();

  int direction = -1;
  int move = 0, drag = 0, remain = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

class CWakeup : public command::CCommand {
 public:
  static constexpr int kCommandId = 33097;
  static constexpr const char* kSection = "Wakeup";
  static constexpr int kPromptBase = 43700, kPromptMove = 43701, kPromptRef1 = 43702,
                       kPromptRef2 = 43703;
  static constexpr int kMessageMemory = 52003;

  CWakeup();
  ~CWakeup() override;

  const char* GetRuntimeClass() const override { return "CWakeup"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void RequestSelection() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  // The document's undo would take the raise back under the steps that move
  // and turn it: refused from the move step on.
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  // Raises the selection about the base point in one new undo step; false
  // when the drawing could not take the result (the message was shown).
  bool RaiseUpright();

  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }
  CWakeupDlg& dialog() { return *dialog_; }
  int drag = 1, move = 1, remain = 0, direction = 0;

 private:
  enum class Raised { kDone, kFailed };
  std::vector<draw::SettingBinding> Settings();
  // Pass 1: what cannot be raised leaves the selection (copied out of a
  // package that the raise replaces).
  bool PrepareSelection(int index, bool nested);
  // Pass 2: the raised form of the primitive at `index`, as whole
  // primitives appended to `out`; false on a failure (message shown when
  // `*told`).
  bool RaiseInto(int index, bool nested, std::vector<geometry::PrimitiveRecord>* out, bool* told);
  bool RaisePrimitive(int index);
  void RaiseLines(geometry::PrimitiveRecord* run, int count) const;
  void BuildPreview();
  void FreePreview();
  // "KeepSel" on: the command ends; off: a new selection is asked for.
  void Finish();

  std::unique_ptr<CWakeupDlg> dialog_;
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  int step_ = 0;
  command::Point3d base_, moved_base_, ref1_, ref2_;
  std::vector<geometry::PrimitiveRecord> preview_;
  int preview_count_ = 0;
  command::Point3d preview_position_;
  double preview_angle_ = 0;
};

}  // namespace commands::model3d
