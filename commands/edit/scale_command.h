// SCALE: enlarges or reduces the selected figures about a base point, by
// one factor or by separate X and Y factors, in place or as copies: typed
// in the option dialog, measured from two reference points around the base
// point (one ratio, or independent X and Y ratios where a point beyond the
// base mirrors), or the ratio of two picked lines. A size-only mode changes
// just the radii of circles and arcs and the sizes of texts and ellipses.
// The factors follow the axes of the view's drafter. One undo step per
// scale; the result may get new group numbers.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/scale_primitive.h"
#include "commands/edit/selection_edit.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// The "Scale" settings.
struct ScaleSettings {
  int Scale = 0, Line = 0;
  double ScaleX = 1.0, ScaleY = 1.0;
  int XCheck = 1, YCheck = 1;
  double IncrementX = 1.0, IncrementY = 1.0;
  int Drag = 1, Dim = 0, Type = 0, bIndependent = 0, Keep = 0, bCircle2Ellipse = 0;
  int GroupNo = 1, GroupChange = 0, GroupContinue = 0, GroupEach = 0, IncrementGroup = 1;
  std::vector<draw::SettingBinding> Bindings();
  GroupChangeOptions group() const { return {GroupChange, GroupNo, GroupContinue, GroupEach}; }
  // "Scale" on with a factor that is 0 or not a number (tested before the
  // X and Y checks apply).
  bool ZeroFactor() const;
};

// Dialog 135 "拡大・縮小".
class CScaleOptionDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 135;
  static constexpr int kScale = 157, kXCheck = 1305, kXCopy = 1258, kXOne = 1312,
                       kXSign = 1256, kScaleX = 158, kXEval = 1262;
  static constexpr int kYCheck = 1306, kYCopy = 1259, kYOne = 1313, kYSign = 1257,
                       kScaleY = 159, kYEval = 1263;
  static constexpr int kLine = 1036, kIndependent = 1037, kCircle2Ellipse = 1038,
                       kSizeOnly = 105;
  static constexpr int kDimNone = 1014, kDimValue = 1016, kDimPlace = 1015;
  static constexpr int kGroupChange = kGroupChangeId, kGroupNo = kGroupNoId,
                       kGroupFree = kGroupFreeId, kGroupPick = kGroupPickId,
                       kGroupCont = kGroupContId, kGroupEach = kGroupEachId, kKeep = 106,
                       kDrag = kDragId;
  static const ui::DialogTemplate& Template();

  CScaleOptionDlg();
  ScaleSettings values;
  bool group_pick = false;
  document::COrvaneDoc* doc = nullptr;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  // The factor typed: "Scale" on, the reference choices off.
  void TickScale();
};

class CScale : public command::CCommand {
 public:
  static constexpr int kPromptBase = 45080, kPromptFirst = 45081, kPromptSecond = 45082,
                       kPromptLine1 = 45083, kPromptLine2 = 45084;
  static constexpr int kMessageSamePoint = 45085, kMessageZero = 45086, kMessageMemory = 52003;

  CScale();
  ~CScale() override;

  const char* GetRuntimeClass() const override { return "CScale"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  // Scales the selection about the base point as one undo step; false when
  // the drawing cannot take the edit.
  bool ApplyScale();
  // Whether every selected figure keeps itself scaled as the options say.
  bool SelectionKeepsItsFiguresScaled() const;

  ScaleSettings& settings() { return s_; }
  int step() const { return step_; }
  CScaleOptionDlg& dialog() { return *dialog_; }
  const DraggedFigures& preview() const { return drag_; }
  command::InputRequest& request() { return request_; }
  void set_base(command::Point2d base) { base_ = base; }

 private:
  void AfterOptions();
  void ApplyAndFinish();
  // A line or 3D line at the point (members of polylines, 3D polylines,
  // faces and packages count): its middle and its length in X and Y; false
  // when none is in reach or it has no length.
  bool PickReferenceLine(command::CommandView* view, command::Point2d p, command::Point2d* mid,
                         double* length);
  command::Point2d ToFrame(command::Point2d p) const;

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CScaleOptionDlg> dialog_;
  ScaleSettings s_;
  command::InputRequest request_;
  int step_ = 0;
  command::Point2d base_, ref1_, ref2_;
  double first_length_ = 0;
  DraggedFigures drag_;
  int first_group_change_ = 1;
  bool group_pick_ = false;
};

}  // namespace commands::edit
