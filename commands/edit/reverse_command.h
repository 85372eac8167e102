// REVERSE: reverses the direction of the selected 3D polylines and faces
// with holes (also inside plain packages): the order of their vertices, and
// so the side a closed one faces. Either all at once, or each shown with its
// direction marks and flipped or kept by the user (right button flips, left
// keeps, Escape stops). One undo step per selection.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// The "Reverse" settings.
struct ReverseSettings {
  int bCheck = 0, b3DPolygon = 1, b3DPolyline = 1;
  std::vector<draw::SettingBinding> Bindings();
};

// Dialog 465 "反転".
class CReverseDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 465;
  static constexpr int kOpen = 1641, kClosed = 1642, kCheck = 1640;
  static const ui::DialogTemplate& Template();

  CReverseDlg();
  ReverseSettings values;

 protected:
  bool ExchangeData(bool save) override;
};

// The records that show the direction of a 3D polyline (or of the outline
// of a face with holes) in the plan view: a circle of `mark_radius` around
// the start, an arrowhead at the end and, for a closed one, an arrow along
// its normal from the centroid of its vertices (the shared direction marks
// of commands/draw/direction_marks.h). Empty for other kinds.
std::vector<geometry::PrimitiveRecord> DirectionMarks(const document::COrvaneDoc& doc,
                                                      const geometry::PrimitiveRecord* head,
                                                      int available, double mark_radius);

class CReverse : public command::CCommand {
 public:
  static constexpr int kMessageNothing = 43720, kPromptConfirm = 43721;

  CReverse();
  ~CReverse() override;

  const char* GetRuntimeClass() const override { return "CReverse"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void DrawOver(void* dc, command::CommandView* view) override;

  // Reverses the reversible part of the selection as one undo step.
  void ReverseSelection();
  // Keeps the primitive selected when it can be reversed (a 3D polyline, a
  // face with holes, or a plain package holding one); deselects it otherwise.
  void KeepReversible(int index);
  // 0 when the user stopped with Escape, else 1.
  int ReverseRecord(int index);

  ReverseSettings& settings() { return s_; }
  CReverseDlg& dialog() { return *dialog_; }
  bool marks_shown() const { return marks_shown_; }
  int marked_index() const { return marked_; }

 private:
  void ReverseAndGoOn();
  // Reverses or, with "bCheck", asks about one 3D polyline or face.
  int ReverseOrConfirm(int index);
  void ShowDirection(int index, bool on);

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CReverseDlg> dialog_;
  ReverseSettings s_;
  bool marks_shown_ = false;
  int marked_ = -1;
};

}  // namespace commands::edit
