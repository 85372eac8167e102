// TWEEZERS: one figure edited by direct manipulation. The first click
// grabs the part of a figure under the cursor (an end of a line, a vertex
// of a polyline, a third of an arc, an axis of an ellipse, a corner or edge
// of a text frame); the second click carries it to the destination. By the
// edit kind the figure moves (also into another drawing), is copied (each
// further click places one more copy), is stretched (the grabbed part
// follows, the rest stays) or is split (a new vertex follows). A work copy
// of the figure follows the cursor as the rubber band; the result replaces
// the figure in one undo step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/linked_length_text.h"
#include "commands/edit/tweezers_dimensions.h"
#include "commands/edit/tweezers_geometry.h"
#include "geometry/record_buffer.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// The edit kinds ("Tweezers"/"Type").
enum TweezersKind : int { kTweezersMove = 0, kTweezersCopy = 1, kTweezersStretch = 2,
                          kTweezersSplit = 3 };

struct TweezersSettings {
  int Type = 0, Dim = 0, DimNT = 0;
  std::vector<draw::SettingBinding> Bindings();
  // A stored kind outside 0-3 counts as a move.
  int Kind() const { return Type >= 0 && Type <= 3 ? Type : kTweezersMove; }
};

// Dialog 138 "ピンセット": the edit kind, the handling of old-style
// dimension texts (only while stretching) and the text-position flag.
class CTweezersDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 138;
  static constexpr int kMove = 1011, kCopy = 1012, kStretch = 1013, kSplit = 124,
                       kDimNone = 1014, kDimValue = 1016, kDimPlace = 1015, kDimNT = 3018;
  static const ui::DialogTemplate& Template();

  CTweezersDlg();
  TweezersSettings values;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override { OnControlChanged(id); }

 private:
  void UpdateDimensionControls();
};

// The pick masks by edit kind (view::pick type bits).
inline constexpr std::uint32_t kTweezersMoveMask = 0x17BE07FF;
inline constexpr std::uint32_t kTweezersStretchMask = 0x13BE07DE;
inline constexpr std::uint32_t kTweezersSplitMask = 0x00A6050E;
std::uint32_t TweezersMask(int kind);

class CTweezers : public command::CCommand {
 public:
  static constexpr int kPromptFigure = 46140, kPromptDestination = 46141, kMessageFull = 46142;

  CTweezers();
  ~CTweezers() override;

  const char* GetRuntimeClass() const override { return "CTweezers"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  // The pick of the first click: the figure under the point, cycling among
  // equally near ones, accepted or redirected to the record that defines
  // it. The type to edit (the index in *index), or 0.
  int PickTarget(command::CommandView* view, command::Point2d p, int* index);
  // The part of the figure at the pick point: 1 when it can be edited.
  bool AnalysePick(int index);
  // The grabbed point, kept for the edit and as the reference of relative
  // input; 1 when the figure can be edited.
  bool ChooseGrip(int index, command::Point3d first);
  // The destination kept in the plane of the view (a typed point as it is).
  void ConstrainDestination(const command::CommandView* view, int key);
  // The edit of the work copy for a point; moves go by the displacement
  // since the last point, stretched parts to the point itself. With
  // `rescale` a work copy for another drawing is scaled by the ratio of the
  // two drawings' entry scales.
  void ApplyEdit(const document::COrvaneDoc* doc, command::Point3d p, bool rescale);
  // Whether the edited work copy may be stored.
  bool ValidateEdit() const;

  TweezersSettings& settings() { return s_; }
  CTweezersDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  int picked_index() const { return picked_; }
  int member_offset() const { return member_; }
  int picked_type() const { return picked_type_; }
  int part() const { return part_; }
  int grip_code() const { return grip_; }
  const DimensionGrip& dimension_grip() const { return dim_grip_; }
  const LeaderGrip& leader_grip() const { return leader_grip_; }
  int moving_end() const { return moving_end_; }
  int curve_mode() const { return curve_mode_; }
  const geometry::RecordBuffer& work() const { return work_; }
  const command::InputRequest& request() const { return request_; }

 private:
  int Kind() const { return s_.Kind(); }
  bool Stretching() const { return Kind() == kTweezersStretch || Kind() == kTweezersSplit; }
  // Picked at the first click of step 0; true when the figure is held.
  bool Grab(command::CommandView* view);
  void Place(command::CommandView* view);
  bool PrepareWorkBuffers();
  bool CopyPickedToWork();
  // The `n` records of `src` into `w` with the grabbed piece in two at the
  // split point; the records written, -1 when it cannot be split.
  int CopySplit(const geometry::PrimitiveRecord* src, int n, geometry::PrimitiveRecord* w);
  void ShowOriginal(document::COrvaneDoc* doc, bool on);
  void BackToPick(bool beep);
  bool HeldStillThere() const;
  bool Commit(document::COrvaneDoc* source, document::COrvaneDoc* target);
  // The old-style length texts the stretch changes: those of a line,
  // circle or arc, or of the polyline segments beside the moved vertex (one
  // when both carry the same link number), with the records as picked and
  // as stretched. Empty unless stretching with "Dim" 1 or 2.
  std::vector<LinkedLength> FindLinkedTexts() const;
  // Replaces each linked text by one showing the new length, in the open
  // undo step. False when the drawing could not take a new text.
  bool UpdateLinkedTexts(document::COrvaneDoc* doc, const std::vector<LinkedLength>& lengths);
  // The cleaned result: degenerate segments dropped in the stretch kinds.
  // False when nothing of the figure is left.
  bool CopyCleanedResult();
  void StretchWork(command::Point3d p, command::Point3d d);
  // The 3D-line edges of the packages holding the stretched member that
  // met the grabbed point follow it to `p`.
  // In a split, with `rescale`, such packages lose the outline bit: the
  // new vertex is an edge end no other edge shares.
  void FollowPackageEdges(command::Point3d p, bool rescale);
  void StretchPolylineVertex(command::Point3d p);
  // The handle lines of a joined-segment curve's control polygon (kind 4)
  // by the curve grip mode.
  void StretchCurveHandles(command::Point3d p);
  bool ChooseLineEnd(const geometry::PrimitiveRecord* record, int available, bool sub_record);
  bool ChooseVertex(int index);
  void SetReference(command::Point3d p);
  // The member of a plain package or face with holes nearest to the click,
  // as its offset from the head (hit_ its segment); 0 when none can be
  // stretched.
  int PickMember(command::CommandView* view, int head, command::Point2d p);
  // The dimension or leader member of the plain package at `head` (`span`
  // records) that the member at offset `member` is or shows (its display
  // package), as its offset; 0 when there is none or the edit kind takes
  // no such member (a split takes leaders only).
  int AnnotationMemberShownBy(const geometry::PrimitiveRecord* head, int span, int member) const;
  // The edited figure in the work copy and in the copy as picked: the
  // picked primitive, or its member.
  geometry::PrimitiveRecord* WorkFigure() { return work_.data() + member_; }
  const geometry::PrimitiveRecord* WorkFigure() const { return work_.data() + member_; }
  const geometry::PrimitiveRecord* PickedFigure() const { return result_.data() + member_; }
  int FigureCount() const;

  std::unique_ptr<CTweezersDlg> dialog_;
  TweezersSettings s_;
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  PickCycler cycler_;
  int step_ = 0;
  int picked_type_ = -1, picked_ = -1, generated_ = -1, package_ = -1;
  int picked_count_ = 0, package_count_ = 0;
  command::Point2d pick_point_;
  command::Point3d first_, destination_, base_, last_;
  double work_scale_ = 1.0;
  geometry::RecordBuffer work_, result_;
  int result_count_ = 0, extra_ = 0;
  // The grabbed line's ends, or the grabbed or fixed point in end 1.
  command::Point3d end1_, end2_;
  // The rubber band runs from end 1 (the fixed point of the stretch).
  bool end1_set_ = false;
  int moving_end_ = 0;
  int hit_ = 0, prev_ = 0, next_ = 0;
  // The stretched member's offset inside a package or face with holes (0:
  // the picked primitive itself).
  int member_ = 0;
  int part_ = 0;
  // Joined-segment curves: 1 an anchor grabbed (its two handles travel
  // with it), 2 a handle at the start of the next line, 3 a handle at the
  // end of the previous line (the handle opposite is reflected); 0 other.
  int curve_mode_ = 0;
  ArcPointSet hit_set_, set_a_, set_b_;
  bool copy_continues_ = false;
  int grip_ = 0;
  DimensionGrip dim_grip_;
  LeaderGrip leader_grip_;
  bool ctrl_ = false;
};

}  // namespace commands::edit
