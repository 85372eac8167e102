// The commands around the print range: PRANGE sets it (a free rectangle of
// two corners, a paper rectangle placed by one point, or the last range
// again) and MOVEPAPER moves the drawing's paper by two points.
#pragma once

#include <array>
#include <memory>

#include "command/command.h"
#include "command/paper_move.h"
#include "fileio/native_drawing.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"
#include "view/print/print_drawing_access.h"
#include "view/print/print_range.h"

namespace view::print {

inline constexpr int kPromptRangeFirst = 40280, kPromptRangeSecond = 40281,
                     kPromptRangePlace = 40282;

// The outline of a rectangle as four line records and an end marker.
using RectOutline = std::array<geometry::PrimitiveRecord, 5>;

class CPrintRange : public command::CCommand {
 public:
  static constexpr int kCommandId = 32968;
  static constexpr int kDialogId = 503;
  static constexpr int kFree = 1730, kPaper = 1731, kSameAsLast = 1732;
  static constexpr int kScale = 160, kPaperList = 162, kLandscape = 125, kPortrait = 126;
  static constexpr int kWidth = 130, kHeight = 163, kOrigin = 153;

  CPrintRange();
  ~CPrintRange() override;
  const char* GetRuntimeClass() const override { return "CPrintRange"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  // Dialog 503; its base-point picker (kOrigin) keeps the chosen cell,
  // column + 3 x row counted from the bottom left, as its position.
  ui::CCommandDialog* dialog() { return dialog_.get(); }
  int step() const { return step_; }
  const PrintRangeValues& values() const { return values_; }
  const RectOutline& outline() const { return outline_; }

 private:
  void BeginStep();
  void BuildOutline(const double r[4]);
  void Apply(const double r[4]);

  std::unique_ptr<ui::CCommandDialog> dialog_;
  // The drawing the range is set for: the one started on. The corners are
  // taken in its windows only; an answer from another drawing's window asks
  // the step again.
  document::COrvaneDoc* doc_ = nullptr;
  PrintRangeValues values_;
  int step_ = 0;
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  RectOutline outline_{};
  command::InputRequest request_;
};

class CPaperPos : public command::CCommand {
 public:
  static constexpr int kCommandId = 33005;

  CPaperPos();
  ~CPaperPos() override;
  const char* GetRuntimeClass() const override { return "CPaperPos"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  // However the command ends, the drawing's paper-frame switch is put back.
  int End() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  int step() const { return move_.step(); }
  const RectOutline& outline() const { return move_.band(); }

 private:
  void BeginStep();

  // The drawing whose paper moves, the one started on: base point and
  // target are taken in its windows only, and its paper-frame switch is the
  // one put back.
  document::COrvaneDoc* doc_ = nullptr;
  bool active_ = false;
  int saved_frame_shown_ = 1;
  document::PaperMoveSteps move_;
  command::InputRequest request_;
};

// The template of dialog 503.
const ui::DialogTemplate& PrintRangeTemplate();

// Registers PRANGE and MOVEPAPER with the application's command table.
void RegisterPrintRangeCommands();

}  // namespace view::print
