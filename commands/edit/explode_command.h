// EXPLODE: replaces selected compound primitives by the simple primitives
// they consist of: symbol references by their symbol drawing placed by the
// reference, block references, dimensions and leaders by their generated
// packages' members, user packages by their members, polylines (plain and
// curve) and 3D polylines by their segments, faces with holes by their
// boundary polylines. Every candidate at once in one undo step, or one
// confirmed candidate after another, each its own step. The kinds to
// explode are kept in the settings section "Explode".
//
// Every primitive an explosion produces stands on its own: its member and
// arc-direction bits are cleared, since those only mean something inside
// the compound it came from.
#pragma once

#include <memory>

#include "command/command.h"
#include "command/input_request.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// The kinds to explode and the confirmation switch.
struct ExplodeKinds {
  int bSymbol = 0, bBlock = 0, bPolyline = 0, b3DPoly = 0, b3DHole = 0, bDim = 0, bLeader = 0,
      bPackage = 0, bConfirm = 0;
};

// Dialog 532.
class CExplodeDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 532;
  static constexpr int kSymbol = 1081, kBlock = 1510, kPolyline = 1018, k3DPoly = 1079,
                       k3DHole = 1080, kDim = 1083, kLeader = 1084, kPackage = 1077,
                       kConfirm = 1514, kCheckAll = 1087;

  CExplodeDlg();
  ExplodeKinds values;

 protected:
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;

 private:
  // What the next "全てチェック" does; it belongs to the dialog object, so
  // it carries over from one opening to the next.
  bool check_all_ = true;
};

class CExplode : public command::CCommand {
 public:
  static constexpr int kPromptConfirm = 45360;

  CExplode();
  ~CExplode() override;

  const char* GetRuntimeClass() const override { return "CExplode"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void RequestSelection() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  // Keeps the candidate marked over each repaint of a view of the drawing.
  void DrawOver(void* dc, command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  // Explodes every candidate of the selection in one undo step.
  void ExplodeAll();
  // Explodes the primitive at `index`; the index of the first new
  // primitive, or -1 with the drawing unchanged.
  int ExplodeOne(int index);
  // The next candidate behind the primitive at `index` (from the start for
  // a negative index) and before the end index; -1 when none.
  int FindNextCandidate(int index) const;
  // Grows the array, when it must, so that `n` records read out of it can
  // be appended without it moving; false when it cannot grow.
  bool ReserveRecords(int n);

  ExplodeKinds& kinds() { return kinds_; }
  int candidate() const { return candidate_; }
  void Bind(command::CommandView* view, document::COrvaneDoc* doc) {
    view_ = view;
    doc_ = doc;
  }

 private:
  void RunOnSelection();
  void Finish();
  void NextCandidate();
  // The primitive that shows the candidate: its generated package or
  // polyline where it has one; -1 when that cannot be found.
  int ShownPrimitive(int index) const;
  void DrawCandidate(bool on, bool highlighted);
  void RedrawSelection(bool highlighted);
  void DrawNewPrimitives(int first);
  // Appends the records [from, from + count) of the drawing as primitives
  // of their own, after the index `owner` (and `generated`, when not -1)
  // went into the undo step; the first new index or -1.
  int ReplaceByRecords(int owner, int generated, int from, int count, bool reverse_holes);
  int ExplodeSymbol(int index);
  // The records appended from `first` become primitives of their own:
  // created, selected, without member and arc-direction bits; with
  // `reverse_holes` every 3D polyline but the first is reversed.
  void AdoptNewPrimitives(int first, int count, bool reverse_holes);
  // Bad input leaves a candidate unchanged; the error beep sounds once per
  // run.
  int Refuse();

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  command::InputRequest request_;
  std::unique_ptr<CExplodeDlg> dialog_;
  ExplodeKinds kinds_;
  int candidate_ = -1;
  int end_index_ = -1;
  bool beeped_ = false;
};

}  // namespace commands::edit
