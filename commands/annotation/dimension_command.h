// DIM: dimensions placed point by point. The option dialog of the mode
// (199 classic, 30944 figures) chooses the kind; the command then asks for
// the points of that kind, previews the dimension at the cursor and commits
// it through the classic builder, one undo step per dimension, until the
// user ends it. Chains (kinds 0, 1, 3, 4) go on point after point with a
// context menu and end with the value positions.
//
// The dialogs hand requests back: a mode switch reopens the other dialog
// at the same place, a "図面" button measures a value or picks attributes
// in the drawing and reopens the dialog with it.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/annotation/annotation_subdialogs.h"
#include "commands/annotation/classic_dimension.h"
#include "commands/annotation/dimension_dialogs.h"
#include "commands/draw/draw_kit.h"
#include "ui/canvas.h"

class AppStyleDialogHost;
namespace text {
class CTextSizeDlg;
}

namespace commands::layer {
class CAttribListDlg;
}

namespace commands::annotation {

class CDimension : public command::CCommand {
 public:
  static constexpr int kCommandId = 32802;
  // Prompts.
  static constexpr int kPromptFirst = 43340, kPromptSecond = 43341, kPromptDirection = 43342,
                       kPromptChain = 43343, kPromptCircle = 43344, kPromptArcDirection = 43345,
                       kPromptRadius = 43346, kPromptNext = 43347, kPromptValue = 43348,
                       kPromptDiameter = 43370, kPromptAngleCentre = 43371,
                       kPromptAngleStart = 43372, kPromptAngleEnd = 43373,
                       kPromptFirstLine = 43374, kPromptSecondLine = 43375,
                       kPromptLine = 43376, kPromptArc = 43377;
  static constexpr int kMessageFull = ClassicDimension::kMessageFull;
  // The chain menu: "継続", "一つ戻る", "-", "やり直し", "-", "作図終了".
  static constexpr int kChainMenu = 43356;
  enum ChainChoice { kContinue = 0, kBackOne = 1, kStartOver = 3, kFinishChain = 5 };
  // What PendingDialog names besides the two option dialogs.
  static constexpr int kPendingTextSize = 1, kPendingAttributeList = 2;
  // Masks of the measured elements.
  static constexpr std::uint32_t kCircleArcMask = 268, kLineMask = 258;

  CDimension();
  ~CDimension() override;

  const char* GetRuntimeClass() const override { return "CDimension"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  // The dimension in progress and the settings (builder().settings).
  ClassicDimension& builder() { return dim_; }
  const command::InputRequest& request() const { return Request; }
  CDimensionDlg& classic_dialog() { return *classic_dialog_; }
  CDimFigureDlg& figure_dialog() { return *figure_dialog_; }
  // The text-size dialog (189) of the value's style; null before a start.
  text::CTextSizeDlg* size_dialog() { return size_dialog_.get(); }
  // The attribute list (321) the list buttons open.
  layer::CAttribListDlg& list_dialog() { return *list_dialog_; }

  int Mode = kClassicMode;
  int Kind = 0;
  int PendingDialog = kClassicDimensionDialog;
  int DialogRequest = kRequestNone, ReferenceRequest = 0;
  ui::Rect DialogRect;
  int DialogRectValid = 0;
  DimensionRequests requests;  // take-from-drawing flags
  TextStyle ValueStyle{};
  int TextStyleIndex = -1;

 private:
  DimensionDialogBase& DialogOfMode();
  // After OK of an option dialog: requests, mode switch or drawing.
  void OptionDialogAccepted(DimensionDialogBase& dialog);
  // The first take-from-drawing request of the dialog; false when none.
  bool AskTakeFromDrawing();
  void TakeMeasured(int result);
  void TakePickedAttributes(const PickedAttributes& picked);
  // The style and number format of the text at the entered point; false
  // when no text is there.
  bool TakePickedTextStyle(command::CommandView* view);
  // The text-size dialog closed; and a size of its style measured.
  void TextSizeDialogClosed(int result);
  void TakeMeasuredStyleSize(command::CommandView* view);
  void ReopenOptionDialogInPlace();
  void AttributeListClosed(int result);

  void StartDimensioning();
  void ResetDimension();
  // Pick1, the view and its drawing bound, the drawing compacted, the
  // dimension prepared.
  void FirstPointSetup(command::CommandView* view, Point p);
  bool Alloc();
  // Steps 0 and 1 of the kinds measured between two points: the first
  // point, then a second one apart from it with the buffers allocated. True
  // when the second point was just taken (false too when the command ended).
  bool TakeTwoPoints(command::CommandView* view, Point p);
  // The dimensions with an arc (kinds 5, 8, 9): built at `at` with the
  // value text ready at the arc, then `next_step` asks its position; and
  // the value committed at its position with a linked copy of the arc.
  // False when the command ended.
  bool BuildArcDimension(Point at, int value_type, int next_step);
  bool CommitArcValue(Point at, int partner);
  void GiveUp();
  void BackToDialog();
  bool FixedLengths() const;
  // BuildClassic(p, final) and its commit; false when the command ended.
  bool BuildAt(Point p);
  void PutChainPoint(int index, Point p);
  Point ChainPoint(int index) const;
  // The text band of a built or picked element into chain points 0 and 1.
  void TextBand(const geometry::PrimitiveRecord* element);
  // The value text committed at once when it fits (true), else the value
  // position is asked.
  bool PlaceTextAutomatically(int value_type, int partner, int link);
  void SetLastPoint(Point p);
  // The element a measuring pick finds at p: a circle or an arc, or with
  // `lines` a line; a polyline's member stands for itself by its own record
  // type. Its index and member offset go to *index and *segment; null when
  // nothing fits (*index then -1).
  const geometry::PrimitiveRecord* PickElementAt(command::CommandView* view, Point p, bool lines,
                                                 int* index, int* segment);
  // The right button through the steps of a built dimension (kinds 6, 7,
  // 8): out to the dialog, back one step, the buffers freed, or give up.
  void StepBackThroughBuild();
  // The right button of the kinds of a picked circle or arc: out to the
  // dialog at the first step, else give up with the element redrawn.
  void StepBackFromPick();
  void ChainMenu(command::CommandView* view);

  // Step rows of the kinds, then what a click does.
  void Post(int prompt, int input_kind, int snap, bool preview, bool anchored);
  void BeginFirstStep(int prompt, int input_kind, int snap);
  void BeginLinearStep();
  void BeginFreeTextLinearStep();
  void BeginSerialStep();
  void BeginArcLengthStep();
  void BeginRadialStep();
  void BeginThreePointAngleStep();
  void BeginTwoLineAngleStep();
  void BeginSegmentLengthStep();
  void BeginArcAngleStep();
  void OnLinearPoint(command::CommandView* view);
  void OnLinearChoice(int choice);
  void OnFreeTextLinearPoint(command::CommandView* view);
  void OnSerialPoint(command::CommandView* view);
  void OnSerialChoice(int choice);
  void OnArcLengthPoint(command::CommandView* view);
  void OnRadialPoint(command::CommandView* view);
  void OnThreePointAnglePoint(command::CommandView* view);
  void OnTwoLineAnglePoint(command::CommandView* view);
  void OnSegmentLengthPoint(command::CommandView* view);
  void OnArcAnglePoint(command::CommandView* view);
  // Kinds 10 and 11 add only the value of a picked line or arc.
  void OnValueOnlyPoint(command::CommandView* view, bool line);
  // Value positions of a finished chain; `clicked` when a click answered.
  void OnSerialTextPoint(bool clicked);
  // Drops the last chain point (kinds 0, 1, 3) and its primitives.
  void DropLastChainPoint();
  void RedrawPickedLines();
  // Steps 0 and 1 of the angle between two lines: true when the second
  // line was just taken (crossing, angles and Pick1 set).
  bool TakeLinePair(command::CommandView* view, Point p);
  // Steps 0 to 2 of the angle by centre, start and end: 1 when the start
  // point was just taken, 2 the end point (Pick3), else 0 (refusals beep).
  int TakeThreePointAngle(command::CommandView* view, Point p);

  // ----- Figure mode (dimension_figure_steps.cpp).
  void BeginFigureStep();
  void BeginFigureDirectRadialStep();
  void OnFigurePoint(command::CommandView* view);
  void OnFigureChoice(int choice);
  void OnFigureLinearPoint(command::CommandView* view);
  void OnFigureFreeTextPoint(command::CommandView* view);
  void OnFigureSerialPoint(command::CommandView* view);
  void OnFigureArcPoint(command::CommandView* view);
  void OnFigureRadialPoint(command::CommandView* view);
  void OnFigureDirectRadialPoint(command::CommandView* view);
  void OnFigureThreePointAnglePoint(command::CommandView* view);
  void OnFigureTwoLineAnglePoint(command::CommandView* view);
  void OnFigureSerialTextPoint(bool clicked);
  // The figure built at p (final) and committed; false when the command
  // ended.
  bool FigureAt(Point p);
  // The same for the last step of a figure: back to step 0.
  bool FinishFigure(Point p);
  // Chain points 0 and 1 from the built figure's dimension line, the
  // anchor at their middle, and the value position step begins.
  void FigureLine();
  // Whether the built figure's value fits its dimension line.
  bool FigureTextFits();
  // The middle of an arc-shaped dimension line about c (a circle's at 180
  // degrees); chain points 0 and 1 become the text band through it.
  bool ArcMiddle(Point c, bool circle);
  // Record 0 of the preview (the measured line) shrunk to its first point.
  void CollapseFigureLine();
  // The built figure committed when its value fits (Step 0), else its
  // position is asked in `next_step`. False when the command ended.
  bool CommitOrAskPosition(int next_step);
  bool FigureUndo();
  // The circle or arc picked at the first point (which sets the dimension
  // up); null after the error beep.
  const PrimitiveRecord* PickRoundElement(command::CommandView* view, Point p);
  // The point of the picked element for a click apart from the centre,
  // with a length along a locked axis; false after the error beep.
  bool TakeElementPoint(Point p, Point* on);

  ClassicDimension dim_;
  std::unique_ptr<CommandDimensionHost> host_;
  std::unique_ptr<CDimensionDlg> classic_dialog_;
  std::unique_ptr<CDimFigureDlg> figure_dialog_;
  std::unique_ptr<AppStyleDialogHost> style_host_;
  std::unique_ptr<text::CTextSizeDlg> size_dialog_;
  std::unique_ptr<layer::CAttribListDlg> list_dialog_;
  // The list requests of the dialog, kept while the list is open.
  DimensionRequests list_requests_;
  // The committed primitives of a radius or diameter build while its value
  // position is asked.
  std::vector<int> radial_heads_;
  command::InputRequest Request;
  command::CommandView* View = nullptr;
  document::COrvaneDoc* Document = nullptr;
  // True while the command runs (End may come from the builder's abort).
  bool running_ = false;
};

// The application's ScaleLock: set while a dimension is in progress so that
// the status bar leaves the scales alone.
void SetScaleLock(bool on);

// Puts DIM into the command table by keyword.
void RegisterDimensionCommand();

}  // namespace commands::annotation
