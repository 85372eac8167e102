// ARROW: free arrows between two points with one of ten head figures at the
// first point or at both, previewed while the cursor moves; figures 2 and 8
// then ask on which side of the shaft the head lies. On data ("Opl" 0) the
// heads go on a picked line, arc, circle or polyline (or the polyline member
// under the pick); figures 1 and 6 replace the picked figure by its copy cut
// back to the heads. Every arrow is one undo step.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/annotation/arrow_dialog.h"
#include "commands/annotation/arrow_heads.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"

namespace commands::annotation {

class CArrow : public command::CCommand {
 public:
  static constexpr int kCommandId = 32798;
  static constexpr const char* kSection = "Arrow";
  static constexpr int kPromptFirst = 43260, kPromptSecond = 43261, kPromptDirection = 43262,
                       kPromptPick = 43263;
  static constexpr int kMessageFull = 43264, kMessageLength = 43265, kMessageAngle = 43266;
  static constexpr int kBufferRecords = 1024;

  CArrow();
  ~CArrow() override;

  const char* GetRuntimeClass() const override { return "CArrow"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  // The head as the settings give it, its length in drawing units.
  ArrowHeadShape HeadShape() const;
  // The figure's line shape on a shaft (see arrow_heads.h).
  int MakeHeadsOnLine(geometry::PrimitiveRecord shaft, geometry::PrimitiveRecord* out) const;

  // Settings, by their keys.
  int ActiveChk = 0, PolyLineChk = 0, OutSizeChk = 0, AnEnd = 0, Figure = 0, Opl = 0;
  double Length = 1000.0, Angle = 30.0, LengthInc = 1.0, AngleInc = 5.0;
  int PickLength = 0, PickAngle = 0;
  std::array<int, kArrowFigures> HeadRecordCount{};
  // On data: the curve behind a picked generated polyline (-1: none), and 1
  // when a cut-back figure got one head although both were asked for.
  int PickedCurve = -1, DroppedEnds = 0;
  // Selected and unselected primitives alike.
  int PickSelectFilter = 3;

  int Step = 0;
  command::Point2d FirstPoint, SecondPoint, ThirdPoint;
  std::vector<geometry::PrimitiveRecord> PreviewRecords, ResultRecords, SourceRecords;

  CArrowDlg& dialog() { return *OptionDialog; }
  const command::InputRequest& request() const { return Request; }

 private:
  std::vector<draw::SettingBinding> Settings();
  void OnPointByPoints(command::CommandView* view);
  // Shift held: the point horizontal or vertical from the first point in
  // the drafter's frame.
  command::Point2d Constrained(command::CommandView* view, command::Point2d p) const;
  geometry::PrimitiveRecord ShaftRecord() const;
  // Builds the arrow from the shaft and adds it as one undo step.
  void AddArrow();
  // On data: the pick, the build and the adding of one arrow.
  void OnPick(command::CommandView* view);
  // Adds the `count` result records of a pick as one undo step; figures 1
  // and 6 replace the picked primitive. False when the drawing could not
  // take them (nothing of the step stays).
  bool AddOnData(int index, int count);
  // Takes the picked primitive off every view and deletes it into the open
  // undo step.
  void DeletePickedPrimitive(int index);

  std::unique_ptr<CArrowDlg> OptionDialog;
  command::InputRequest Request;
  command::CommandView* View = nullptr;
  document::COrvaneDoc* Document = nullptr;
};

// Puts the annotation commands into the command table by keyword.
void RegisterAnnotationCommands();

}  // namespace commands::annotation
