// OFFSET: the offset of a figure, drawn on the side the user clicks at a
// fixed distance. Three modes: pick one line, circle, arc or polyline (the
// whole primitive is offset); automatic (the chain of lines, arcs and open
// polylines connected to the picked one, sharing the chosen attributes);
// free (a temporary path of lines and arcs is drawn, offset and removed
// again, leaving only the offset). Results can become polylines, take the
// current attributes, and the base figures can be deleted.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/edit/offset_dialog.h"
#include "geometry/record_buffer.h"

namespace commands::edit {

class COffset : public command::CCommand {
 public:
  static constexpr int kPromptDirection = 43242, kPromptPathStart = 43243,
                       kPromptNextPoint = 43244, kPromptPick = 43245;
  static constexpr int kMessageFull = 43246, kMessagePositive = 43247, kMenu = 43248;
  // Types admitted by the pick: lines, circles, arcs and polylines.
  static constexpr std::uint32_t kPickMask = 270;
  // Items of the free-mode menu (separators count).
  enum MenuItem {
    kMenuContinue = 0, kMenuTangentArc = 1, kMenuThreePointArc = 2, kMenuLine = 3,
    kMenuBackOne = 4, kMenuStartOver = 6, kMenuFinish = 8
  };
  enum PieceKind { kPieceLine = 0, kPieceTangentArc = 1, kPieceThreePointArc = 2 };

  COffset();
  ~COffset() override;

  const char* GetRuntimeClass() const override { return "COffset"; }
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

  OffsetSettings& settings() { return s_; }
  COffsetDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }
  // The free-mode path: where it starts in the drawing and its pieces.
  int path_start() const { return path_start_; }
  int path_pieces() const { return static_cast<int>(pieces_.size()); }

 private:
  struct Piece {
    int index;    // in the drawing
    int records;  // its record count
  };
  bool FreeMode() const { return s_.FreeModeChk != 0; }
  double Distance() const;
  double Tolerance() const;
  void ApplyModeOverrides();
  void ResetState();
  void BackToDialogOrEnd();

  void OnPickPoint(command::CommandView* view);
  void OnFreePoint(command::CommandView* view);
  void OnMenuChoice(int choice);
  // Step 0 of pick and automatic mode: the figure under the point into the
  // work buffer; false (after the beep) when nothing fit.
  bool TakeFigure(command::CommandView* view, command::Point2d p);
  bool CollectChain();

  // The offset of the work buffer on the side of the point into `result`;
  // false when no offset can be made there.
  bool MakeOffset(command::Point2d side, geometry::RecordBuffer* result) const;
  bool ConvertResultToPolylines(geometry::RecordBuffer* result) const;
  // Applies the offset at the side point.
  enum class Applied { kDone, kAskAgain, kEnded };
  Applied ApplyOffset(command::Point2d side);
  void DeleteBaseFigures();

  // Free mode.
  bool AddPathPiece(geometry::PrimitiveRecord* records, int count);
  bool ArcTooSmall(double r) const;
  void GetPathEndTangent(double* x, double* y, double* tx, double* ty) const;
  void UndoLastPiece();
  void RemoveTemporaryPath();
  void MakeTangentArcPreview(command::Point2d from, double tx, double ty, command::Point2d to);
  void PrepareRubberBandBuffer();

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<COffsetDlg> dialog_;
  OffsetSettings s_;
  int saved_automatic_ = 0, saved_active_ = 0, saved_base_ = 1;
  command::InputRequest request_;
  geometry::RecordBuffer work_;  // the picked figure, the chain or the path
  geometry::RecordBuffer band_;  // the live preview
  std::vector<int> base_list_;   // drawing indices of the collected figures
  int pick_filter_ = 1;          // 1 any primitive, 2 selected ones only
  int picked_ = -1, element_ = 0, curve_ = -1;
  std::uint8_t fill_ = 0;
  std::uint32_t fill_rgb_ = 0;
  command::Point2d pick_, current_, p1_, path_origin_, anchor_;
  int piece_kind_ = kPieceLine;
  int path_start_ = -1;
  std::vector<Piece> pieces_;
  bool measuring_ = false;
  int step_ = 0;
};

}  // namespace commands::edit
