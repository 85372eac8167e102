// The selection conversions of polylines: POPEN closes (mode 1) or opens
// (mode 0) the selected polylines and 3D polylines, P2LINE breaks the
// selected polylines, 3D polylines and faces with holes into lines, arcs and
// 3D lines. Both convert everything eligible after a confirming click, in
// one undo step, then ask for the next selection ("SelectKakunin" is off
// while their own selection runs).
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/selection_confirmation.h"
#include "commands/edit/polyline_edit.h"

namespace commands::edit {

// The polyline copy that `close` closes or opens: a closing line (a 3D line
// in a 3D polyline) appended when closing and the ends differ by 1e-6 or
// more in x, y or z. Empty when the run is unusable.
RecordRun OpenOrClosePolyline(const geometry::PrimitiveRecord* head, int n, bool close);

// The body both share: the selection, the confirming click and the pass.
class PolylineSelectionCommand : public command::CCommand {
 public:
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void RequestSelection() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void BeginStep();

  int step() const { return step_; }

 protected:
  // A selected primitive that lets the confirmation be asked.
  virtual bool Eligible(const geometry::PrimitiveRecord& r) const = 0;
  // One that the pass converts (by default every eligible one).
  virtual bool Converted(const geometry::PrimitiveRecord& r) const { return Eligible(r); }
  // Converts the primitive at `index` in the open undo step; false when the
  // drawing is full.
  virtual bool ConvertOne(int index) = 0;
  virtual int ConfirmPrompt() const = 0;
  virtual int FullMessage() const = 0;
  // Commands with an option dialog go back to it where the others end.
  virtual bool HasOptionDialog() const { return false; }
  // What follows the start (or the option dialog): the confirmation when
  // the selection holds something eligible, else a new selection.
  void ContinueWithSelection();

 private:
  // 1 when the selection holds an eligible primitive; with `deselect` the
  // other selected primitives leave the selection.
  bool CountEligible(bool deselect);
  bool ConvertSelection();

  command::InputRequest request_;
  int step_ = 0;
  SelectionConfirmationOff confirmation_;
};

class CPolyOpen : public PolylineSelectionCommand {
 public:
  static constexpr int kModeOpen = 0, kModeClose = 1;
  static constexpr int kPromptOpen = 46460, kPromptClose = 46461, kMessageFullOpen = 46462,
                       kMessageFullClose = 46463;
  const char* GetRuntimeClass() const override { return "CPolyOpen"; }

 protected:
  bool Eligible(const geometry::PrimitiveRecord& r) const override;
  bool ConvertOne(int index) override;
  int ConfirmPrompt() const override { return mode() == kModeOpen ? kPromptOpen : kPromptClose; }
  int FullMessage() const override {
    return mode() == kModeOpen ? kMessageFullOpen : kMessageFullClose;
  }
};

class CPolyunpack : public PolylineSelectionCommand {
 public:
  static constexpr int kPromptConfirm = 46285, kMessageFull = 46286;
  const char* GetRuntimeClass() const override { return "CPolyunpack"; }

 protected:
  bool Eligible(const geometry::PrimitiveRecord& r) const override;
  bool Converted(const geometry::PrimitiveRecord& r) const override;
  bool ConvertOne(int index) override;
  int ConfirmPrompt() const override { return kPromptConfirm; }
  int FullMessage() const override { return kMessageFull; }
};

}  // namespace commands::edit
