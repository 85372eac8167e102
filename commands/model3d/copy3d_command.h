// COPY3D: copies the selected figures in space, in one of four modes (the
// tabs of its dialog): dropped with the mouse (turned, scaled, moved to a
// layer; into the same or another open drawing, each drop copying the last
// drop), in series, as a 3D array, or turned about an axis. A series,
// array or rotation run is one undo step; each drop is one undo step of
// the drawing it lands in.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/edit/drag_kit.h"
#include "commands/model3d/copy3d_axis.h"
#include "commands/model3d/copy3d_dialog.h"

namespace commands::model3d {

class CCopy3D : public command::CCommand {
 public:
  static constexpr int kCommandId = 33147;
  static constexpr int kPromptBase = 43784, kPromptTarget = 43785, kPromptCentre = 43786,
                       kPromptAxisEnd = 43787;
  static constexpr int kMessageFull = 45050, kMessageZero = 45051, kMessagePickedZero = 45052;

  CCopy3D();
  ~CCopy3D() override;

  const char* GetRuntimeClass() const override { return "CCopy3D"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  // Refused (with the beep) while a target point is awaited.
  int OnUndo(int flag) override;
  int OnRedo(int flag) override { return OnUndo(flag); }
  void BeginStep();

  // The runs of several copies at once in the bound drawing; false when
  // the command ended (the drawing was full).
  bool CopySeries();
  bool CopyArray();
  bool CopyRotation();
  // False when the values in use would copy nothing: a series or array
  // with typed spacings that are all 0, a rotation by 0.
  bool IsCopyValid() const;
  // Sets the offset from P and Q for the view the point came from (`key` 0
  // for a clicked point, the key code of a typed one).
  void CalcCopyOffset(command::CommandView* view, int key);

  Copy3DSettings& settings() { return s_; }
  int step() const { return step_; }
  int layer_once() const { return layer_once_; }
  double ctrl_angle() const { return ctrl_angle_; }
  command::Point3d base() const { return p_; }
  command::Point3d offset() const { return d_; }
  const geometry::RecordBuffer& preview() const { return preview_.records(); }
  CCopy3DDlg& dialog() { return *dialog_; }
  document::COrvaneDoc* doc() const { return doc_; }

 private:
  void CopyStart();
  void Finish();
  void BackToDialog();
  // A copy of the selection's records scaled about the base point as a
  // copy into a drawing of entry-scale `ratio` is, then enlarged as the
  // options say.
  void ScaleRun(geometry::PrimitiveRecord* run, int n, double ratio) const;
  void BuildPreview();
  void Drop(command::CommandView* view);
  bool FullEnd();
  // The spacing of a series or array in drawing units; false when all
  // three components are 0.
  bool Spacing(command::Point3d* d) const;
  // Whether the selection keeps its figures moved by each of `moves` (the
  // farthest copies of a run); false with the beep and the dialog again.
  bool FarthestCopiesKeepTheirFigures(const std::vector<command::Point3d>& moves);
  // The turns of the command's axis through P by `angle`; false (with the
  // beep) when the axis has no direction.
  bool Turns(double angle, std::vector<ElementaryTurn>* turns) const;
  // The group change of the newest copy (the selection, from `copy`).
  void ChangeGroup(document::COrvaneDoc& doc, int copy, bool first, std::uint8_t* used);
  // The group numbers a run of copies has to avoid: those of the drawing
  // and those handed out to earlier copies of the run.
  struct RunGroups {
    std::vector<std::uint8_t> taken;   // for GroupEach
    std::vector<std::uint8_t> in_use;  // for GroupContinue
  };
  // The group change of one copy of a run, on its records.
  void ChangeGroupsOfRun(geometry::PrimitiveRecord* run, int n, RunGroups& groups);
  // `count` copies in one undo step, each made from the one before and
  // placed by `place` (its records, their count, the copy's number from 0);
  // `turned` rebuilds the block packages of the copies. False when the
  // command ended.
  template <typename Place>
  bool RunCopies(int count, bool turned, Place place);

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CCopy3DDlg> dialog_;
  Copy3DSettings s_;
  command::InputRequest request_;
  edit::DraggedFigures preview_;
  command::Point3d p_, q_, d_, preview_at_;
  int step_ = 0;
  int layer_once_ = 0;
  int key_ = 0;  // the key of the point that gave Q (0 clicked)
  bool first_copy_ = true;
  double rotation_angle_ = 0;
  double source_ratio_ = 1, target_ratio_ = 1, preview_ratio_ = 1;
  double ctrl_angle_ = 0;
  command::Point2d ctrl_at_;
  Copy3DPick pick_ = Copy3DPick::kNone;
  bool running_ = false;
};

}  // namespace commands::model3d
