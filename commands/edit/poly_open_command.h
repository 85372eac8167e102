// POPEN: closes (mode 1) or opens (mode 0) the selected polylines and 3D
// polylines after a confirming click, all in one undo step. Closing appends
// a closing segment when the ends are apart; a curve polygon is replaced
// together with its generated polyline under one new curve number.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_edit.h"

namespace commands::edit {

// The polyline copy that `close` closes or opens: a closing line (a 3D line
// in a 3D polyline) appended when closing and the ends differ by 1e-6 or
// more in x, y or z. Empty when the run is unusable.
RecordRun OpenOrClosePolyline(const geometry::PrimitiveRecord* head, int n, bool close);

class CPolyOpen : public command::CCommand {
 public:
  static constexpr int kModeOpen = 0, kModeClose = 1;
  static constexpr int kPromptOpen = 46460, kPromptClose = 46461, kMessageFullOpen = 46462,
                       kMessageFullClose = 46463;

  const char* GetRuntimeClass() const override { return "CPolyOpen"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void RequestSelection() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void BeginStep();

  int step() const { return step_; }

 private:
  bool Eligible(const geometry::PrimitiveRecord& r) const;
  // 1 when the selection holds an eligible polyline; with `deselect` the
  // other selected primitives leave the selection.
  bool CountEligible(bool deselect);
  void TakeSelection();
  bool ConvertSelection();
  bool ConvertPolyline(int index);
  void RestoreConfirmation();

  command::InputRequest request_;
  int step_ = 0;
  int saved_confirmation_ = -1;
};

}  // namespace commands::edit
