// LEADER: callouts of a start mark, a first segment at a fixed or free
// angle, a shelf along the base direction and a text. Mode 0 draws them as
// ordinary primitives, mode 1 as one OBJ_LEADER figure with its generated
// package. Two clicks per leader with a fixed angle (the start, then the
// shelf's end), three with a free one (start, bend, shelf); each leader is
// one undo step and the next begins at once.
//
// The option dialog of the mode (350 or 30947) hands requests back: the
// text-size dialog, the attribute list, a mode switch, or values and
// attributes taken from the drawing; the command serves them and shows the
// dialog again.
#pragma once

#include <memory>
#include <vector>

#include "app/text_style.h"
#include "command/command.h"
#include "command/input_request.h"
#include "commands/annotation/leader_dialogs.h"
#include "commands/annotation/leader_geometry.h"
#include "commands/annotation/leader_settings.h"
#include "geometry/primitive_record.h"
#include "ui/canvas.h"

class AppStyleDialogHost;
namespace text {
class CTextSizeDlg;
}
namespace commands::layer {
class CAttribListDlg;
}

namespace commands::annotation {

class CLeader : public command::CCommand {
 public:
  static constexpr int kCommandId = 32799;
  static constexpr int kPromptStart = 43280, kPromptEnd = 43281, kPromptAngle = 43282;
  static constexpr int kMessageFull = 43283;
  // What PendingDialog names besides the two option dialogs.
  static constexpr int kPendingTextSize = 1, kPendingAttributeList = 2;

  CLeader();
  ~CLeader() override;

  const char* GetRuntimeClass() const override { return "CLeader"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  const command::InputRequest& request() const { return Request; }
  CLeaderDlg& classic_dialog() { return *classic_dialog_; }
  CLeaderFigureDlg& figure_dialog() { return *figure_dialog_; }
  text::CTextSizeDlg* size_dialog() { return size_dialog_.get(); }
  layer::CAttribListDlg& list_dialog() { return *list_dialog_; }
  // Buffers larger than this many records cannot be had (tests).
  void set_buffer_limit_for_testing(int records) { buffer_limit_ = records; }

  // The settings (section "Leader") and the take-from-drawing requests.
  LeaderSettings settings;
  LeaderRequests requests;
  int PendingDialog = kLeaderDialog;
  int DialogRequest = kRequestNone, ReferenceRequest = 0;
  ui::Rect DialogRect;
  int DialogRectValid = 0;
  ::TextStyle TextStyle{};
  int TextStyleIndex = -1;

  // The leader in progress.
  int Step = 0;
  double EffectiveBaseAngle = 0, EffectiveAngle = 0, LeaderAngle = 0, FoldedAngle = 0;
  int FreeAngle = 0, StartMarkKind = 0;
  double DrawLength = 0, DrawArrowLength = 0, DrawOffset = 0, DrawRise = 0, DrawArrowSize1 = 0,
         DrawArrowSize2 = 0;
  double TextWidth = 0;
  int PreviewCount = 0;
  command::Point2d StartPoint, BendPoint, EndPoint, FreeBendPoint;
  std::vector<geometry::PrimitiveRecord> PreviewRecords, WorkRecords;

  // The group a committed leader takes: the current one without `Group`,
  // `GroupNo` without `GroupCont`, else the first free number from
  // `GroupNo` on (which moves there); -1 when none is free.
  int GetGroupNumber();

 private:
  LeaderDialogBase& DialogOfMode();
  int OptionDialogOfMode() const;
  void PrepareLeader();
  void LoadTextStyle();
  void SaveTextStyle();
  void FreeBuffers();
  void AbortWithMessage(int message);
  void ConvertSizes();
  void UpdateAngles();
  LeaderShape Shape() const;
  bool ShiftHeld() const;
  command::Point2d AnsweredPoint(command::CommandView* view) const;

  // Geometry and records.
  bool BuildPreviewTemplate();
  // All three points at the start, the text there too.
  LeaderPoints TemplatePoints() const;
  LeaderTextPlace TemplateTextPlace() const;
  void UpdatePreview(command::Point2d guess, command::Point2d cursor, bool final);
  void BuildClassic(command::Point2d guess, command::Point2d cursor);
  void BuildFigure(command::Point2d guess, command::Point2d cursor, bool final);
  // The leader figure and its package into PreviewRecords (at most
  // `capacity` records with the end marker); the records written, 0 when
  // they cannot be made or do not fit.
  int MakeFigureRecords(const LeaderPoints& p, const LeaderTextPlace& place, bool template_layout,
                        bool final, int capacity);
  int BuildTextRecords(geometry::PrimitiveRecord* records, int index, int capacity);
  double MeasureTextWidth(const geometry::PrimitiveRecord* text, int available);
  bool HasText() const;
  geometry::PrimitiveRecord LinePen() const;
  bool CommitLeader();
  bool CommitClassic();
  bool CommitFigure();

  // The option hand-off.
  void ClassicOrFigureDialogClosed(int result);
  void TextSizeDialogClosed(int result);
  void AttributeListClosed(int result);
  void ReopenOptionDialogInPlace();
  bool AskTakeFromDrawing();
  void TakeMeasured(int result, command::CommandView* view);
  // False when nothing was there to pick (the pick is asked again).
  bool TakePickedAttributes(command::CommandView* view);
  // 1 taken, 0 nothing there (asked again), -1 the text gave nothing.
  int TakePickedText(command::CommandView* view, bool style_only);

  std::unique_ptr<CLeaderDlg> classic_dialog_;
  std::unique_ptr<CLeaderFigureDlg> figure_dialog_;
  std::unique_ptr<AppStyleDialogHost> style_host_;
  std::unique_ptr<text::CTextSizeDlg> size_dialog_;
  std::unique_ptr<layer::CAttribListDlg> list_dialog_;
  LeaderRequests list_requests_;
  command::InputRequest Request;
  command::CommandView* View = nullptr;
  document::COrvaneDoc* Document = nullptr;
  int buffer_limit_ = 0;
  bool running_ = false;
};

// Puts LEADER into the command table by keyword.
void RegisterLeaderCommand();

}  // namespace commands::annotation
