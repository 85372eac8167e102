// COPY: copies the selected figures (or what a clip rectangle cuts out) by
// dragging copy after copy, in a series, as an array, or turned about a
// centre, within the drawing or into a view of another open drawing. Each
// drag copy is one undo step; a series, array or rotate run is one step for
// all its copies.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "command/command.h"
#include "commands/edit/copy_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "geometry/record_buffer.h"

namespace commands::edit {

class CCopy : public command::CCommand {
 public:
  static constexpr int kPromptBase = 45040, kPromptTarget = 45041, kPromptClipFirst = 45042,
                       kPromptClipSecond = 45043, kPromptCentre = 45044;
  static constexpr int kMessageFull = 45050, kMessageZero = 45051, kMessagePickedZero = 45052;

  CCopy();
  ~CCopy() override;

  const char* GetRuntimeClass() const override { return "CCopy"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override { return OnUndo(flag); }
  void BeginStep();

  // The runs of several copies at once; false when the command ended.
  bool CopySeries();
  bool CopyArray();
  bool CopyRotated();
  bool IsCopyValid() const;

  CopySettings& settings() { return s_; }
  int step() const { return step_; }
  double ctrl_angle() const { return ctrl_angle_; }
  const geometry::RecordBuffer& preview() const { return preview_.records(); }
  int preview_capacity() const { return preview_.capacity(); }
  CCopyDlg& dialog() { return *dialog_; }
  document::COrvaneDoc* doc() const { return doc_; }

 private:
  // After the options: the clip rectangle, a selection, or the mode's run.
  void GoOnWithOptions();
  void GoOnByMode();
  void ContinueAfterRun();
  void BackToDialog();
  void DeselectAll(document::COrvaneDoc* doc, bool redraw = true);
  void BuildPreview();
  void DragCopy(command::CommandView* view);
  // Whether every selected figure (on a clip's first copy, every clipped
  // part) keeps itself copied to `dest_` in `target` as its entry scale and
  // the options enlarge and turn it.
  bool CopyKeepsItsFigures(const document::COrvaneDoc* target) const;
  void ClipStep();
  void RemoveClipPreview();
  void FreeClip();
  // The displacement of a series or array in the drawing.
  bool Displacement(double* dx, double* dy) const;
  // One copy of the selection behind the drawing's records: the copies
  // selected, the originals not; the new index or -1 (message and End).
  int DuplicateSelection(int from);
  void ChangeGroupOfCopy(int copy, std::uint8_t* used);
  bool FullEnd();
  // The group numbers a run of copies has to avoid: those of the drawing
  // and those handed out to earlier copies.
  struct RunGroups {
    std::vector<std::uint8_t> taken;   // for GroupEach
    std::vector<std::uint8_t> in_use;  // for GroupContinue
  };
  void ChangeGroupsOfRun(geometry::PrimitiveRecord* run, int n, RunGroups& groups);
  // `count` copies, each made from the one before and placed by `place`
  // (its records, their count, the copy's number), in one undo step; false
  // when the command ended.
  bool RunCopies(int count,
                 const std::function<void(geometry::PrimitiveRecord*, int, int)>& place);
  // Clip copy: the clip records go in as the first copy; false on failure.
  bool AddClipRecordsAsCopy(int* index);

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CCopyDlg> dialog_;
  CopySettings s_;
  command::InputRequest request_;
  DraggedFigures preview_;
  command::Point2d base_, dest_, clip1_, clip2_, ctrl_centre_;
  int step_ = 0;
  int layer_once_ = 0;
  bool first_copy_ = true;
  double source_ratio_ = 1, target_ratio_ = 1, preview_ratio_ = 1;
  double ctrl_angle_ = 0;
  double working_angle_ = 0;
  std::optional<geometry::RecordBuffer> clip_;
  int clip_preview_ = -1;
  // The value asked of the drawing when the dialog closed.
  CopyPick pick_ = CopyPick::kNone;
  bool running_ = false;
};

}  // namespace commands::edit
