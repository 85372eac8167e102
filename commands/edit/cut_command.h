// CUT: shortens (cuts) and lengthens (extends) lines, circles, arcs,
// ellipses, elliptic arcs and the segments of polylines.
//
// Start mode 0 takes one figure at a time: pick it, give the position, give
// the direction; the part on the direction side of the position goes, a
// figure that does not reach the position is lengthened to it (with Ctrl at
// the position a figure is split there instead). Start mode 1 works against
// a boundary figure: pick it, give the side, then select the targets, each
// cut at the boundary or extended to it by the edit kind of dialog 143;
// "Auto" takes every figure that meets the boundary, "Bline" cuts every
// figure a drawn cross line passes between its nearest crossings with the
// other figures. Each pass is one undo step.
#pragma once

#include <memory>

#include "commands/edit/cut_geometry.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/split_command.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// Dialog 143: the edit kind, the automatic choices and the attribute option.
class CCutDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 143;
  static constexpr int kCut = 1018, kExtend = 1013, kAutoTarget = 1038, kAutoBoundary = 1039,
                       kAttribute = 1020;
  CCutDlg();
  // Exchanged with the command.
  int cut = 1, extend = 0, auto_target = 0, auto_boundary = 0, attribute = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CCut : public CSplitCommand {
 public:
  static constexpr int kPromptTarget = 46020, kPromptPosition = 46021, kPromptDirection = 46022,
                       kPromptBoundary = 46023, kPromptSide = 46026;
  static constexpr int kMessageFull = 46029, kMessageAutoIsCut = 46030;

  CCut();
  ~CCut() override;

  const char* GetRuntimeClass() const override { return "CCut"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;

  void BeginSingleStep() override;
  void BeginContinuousStep() override;
  void OnSinglePoint(command::CommandView* view) override;
  void OnContinuousPoint(command::CommandView* view) override;
  void MakeWorkCopy(int index, int offset) override;

  // The edit kind from the options; with "Bline" the cross-line selection
  // type is taken and the selection dropped.
  void ApplyOptions();
  // The boundary pass over the selection (with "Auto" and nothing selected,
  // over every figure); 0 when a full drawing ended the command.
  int CutTargetsAtBoundary();
  // The cross-line pass after a "Bline" selection; 0 likewise.
  int CutAtCrossLine(int start, int all);
  // Rewrites the work copy for the cursor at (x, y) (single mode), against
  // the position entered in step 1, which stays in `second_`.
  void UpdatePreview(double x, double y);
  // 1 or 2: the side of a point against the boundary.
  int GetBoundarySide(int index, double x, double y) const;

  int ApplyLineResult(const PieceSplit& split);
  int ApplyCurveResult(const PieceSplit& split);
  // The polyline as previewed for the direction point.
  int ApplyPolylineResult(command::Point2d direction);

  // Binds a drawing, a boundary figure (a primitive index, member offset
  // 0) and the chosen side for a pass run without the input steps.
  void BindBoundary(document::COrvaneDoc* doc, int boundary, int side) {
    doc_ = doc;
    boundary_ = boundary;
    boundary_offset_ = 0;
    side_ = side;
  }
  void SetOptions(int cut, int stretch, int automatic, int attribute) {
    cut_ = cut, stretch_ = stretch, auto_ = automatic, attribute_ = attribute, bline_ = 0;
    edit_kind_ = EditKindOf(cut_, stretch_, auto_, bline_, edit_kind_);
  }

  // Fields.
  int step() const { return step_; }
  int edit_kind() const { return edit_kind_; }
  int side() const { return side_; }
  int boundary() const { return boundary_; }
  int option_cut() const { return cut_; }
  int option_stretch() const { return stretch_; }
  int option_attribute() const { return attribute_; }
  const command::InputRequest& request() const { return request_; }
  CCutDlg& dialog() { return *dialog_; }
  // The cross line of the next "Bline" pass (the application's touching
  // selection leaves it).
  void SetCrossLine(double x1, double y1, double x2, double y2) {
    cross_[0] = x1, cross_[1] = y1, cross_[2] = x2, cross_[3] = y2;
  }

 private:
  command::Point3d GetReferencePoint(int index, int offset, command::Point2d p, bool nearest);
  command::Point3d ProjectOntoTarget(command::Point3d p) const;
  const geometry::PrimitiveRecord* InHand() const;
  void RedrawBoundary(bool on);
  CutOptions Options() const;
  ApplyRules Rules() const;

  std::unique_ptr<CCutDlg> dialog_;
  int edit_kind_ = 2, side_ = 1;
  int curve_index_ = -1;
  int offset_ = 0, arc_direction_ = 1;
  int boundary_ = -1, boundary_type_ = 0, boundary_offset_ = 0;
  double cross_[4] = {};
  command::Point2d pick_;
  command::Point3d second_, position_, anchor_;
  double start_angle_ = 0, end_angle_ = 360, position_angle_ = 0, position_polar_ = 0;
  // Options of section "Cut".
  int cut_ = 1, stretch_ = 1, auto_ = 0, bline_ = 0, attribute_ = 0;
};

}  // namespace commands::edit
