// CHAMFER: replaces the corner where two lines meet by a chamfer line, a
// fillet, a concave arc or a step, trimming or lengthening both lines to
// it. Three designation modes: two picked figures (lines or polyline
// segments; two picks on one polyline make every corner between them),
// every corner of a connected chain, or the lines in a rectangle after
// their crossings are cleaned up. One undo step per corner or pass.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/chamfer_corner.h"
#include "commands/edit/chamfer_dialog.h"
#include "geometry/primitive_record.h"

namespace commands::edit {

class CChamfer : public command::CCommand {
 public:
  static constexpr int kPromptFirst = 46100, kPromptSecond = 46101, kPromptChain = 46102,
                       kPromptDirection = 46103, kMessageFull = 46104, kMessagePositive = 46105;

  CChamfer();
  ~CChamfer() override;

  const char* GetRuntimeClass() const override { return "CChamfer"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;

  ChamferSettings& settings() { return s_; }
  CChamferDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  const std::vector<geometry::PrimitiveRecord>& preview() const { return preview_; }

 private:
  // A picked figure: its primitive, the record of its line or arc and the
  // foot of the pick on it.
  struct Pick {
    int index = -1, element = -1;
    ChamferPoint foot;
  };

  void PrepareSteps();
  void BeginStep();
  void OnPairPoint(command::CommandView* view);
  void OnChainPoint(command::CommandView* view);
  void OnRangePoint(command::CommandView* view);
  bool PickAt(command::CommandView* view, command::Point2d p, std::uint32_t mask, Pick* pick);
  ChamferCornerOptions CornerOptions(ChamferPoint pick1, ChamferPoint pick2) const;
  double Tolerance() const;
  std::vector<geometry::PrimitiveRecord> RecordsOf(int index) const;
  // The corner(s) of the two picks into `out`; false when refused.
  bool MakePairResult(std::vector<geometry::PrimitiveRecord>* out);
  bool JoinAtEnds(const std::vector<geometry::PrimitiveRecord>& first, const Pick& first_pick,
                  const std::vector<geometry::PrimitiveRecord>& second, const Pick& second_pick,
                  std::vector<geometry::PrimitiveRecord>* out) const;
  // The closed polyline's portion on the side of the point.
  bool ClosedSpanAt(command::Point2d p, std::vector<geometry::PrimitiveRecord>* out) const;
  // One undo step: the sources deleted, the result added. False (the
  // command has ended) when the drawing cannot take it.
  bool Replace(const std::vector<int>& sources, std::vector<geometry::PrimitiveRecord> result);
  void ShowPrimitive(int index, bool on);
  void BackOrEnd();

  std::unique_ptr<CChamferDlg> dialog_;
  ChamferSettings s_;
  int saved_distance_chk_ = 0;
  double saved_distance2_ = 1000.0;
  int measuring_ = 0;  // 1 or 2: the distance measured
  command::InputRequest request_;
  int step_ = 0;
  int pick_state_ = 1;
  Pick first_, second_;
  HeldDrawing held_;
  command::Point2d corner_;  // the range's first corner
  std::vector<geometry::PrimitiveRecord> preview_;
};

}  // namespace commands::edit
