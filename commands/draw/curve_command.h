// The command kit of the curves drawn point by point (BEZIER, SPLINE): the
// curve grows in the command's preview, the right button opens the popup
// menu (back one, start over, close, end drawing), Undo steps back, and
// finishing stores the curve polyline with its generated polyline as one
// undo step. Another command starting finishes the curve.
#pragma once

#include <vector>

#include "command/command.h"
#include "commands/draw/curve_drawing.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

class CCurveCommand : public command::CCommand {
 public:
  // The items of the popup menu (separators count).
  enum MenuItem { kMenuContinue = 0, kMenuBack = 1, kMenuStartOver = 3, kMenuClose = 5,
                  kMenuFinish = 6 };
  // The message numbers of the popup menu's items and of a full drawing.
  struct Messages {
    int menu = 0, full = 0, no_reference = 0;
  };

  ~CCurveCommand() override;

  int End() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  virtual void BeginStep() = 0;

  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }
  // The records of the live preview (the curve with the pending part).
  const CurvePreview& preview() const { return preview_; }

 protected:
  explicit CCurveCommand(Messages messages);

  // Anything entered of the curve.
  virtual bool Started() const = 0;
  // A left click at a finite point.
  virtual void TakeClick(command::CommandView* view, command::Point2d point) = 0;
  // The preview with the pointer at `cursor`.
  virtual void PreviewAt(command::Point2d cursor) = 0;
  virtual void BackOne() = 0;
  // Forgets the curve (the preview too); the step is the first.
  virtual void Reset() = 0;
  // "図形を閉じる": finishes the curve closed, or beeps when it cannot be.
  virtual void Close() = 0;
  // The records of the finished curve (closed with `close`); empty when
  // it has too few points to be stored.
  virtual std::vector<geometry::PrimitiveRecord> CurveRecords(bool close) const = 0;

  // Stores the curve and starts a new one; false when the drawing was full
  // and the command ended.
  bool Finish(bool close);
  // Fills the preview from the curve's records (empty: no preview).
  void ShowCurve(const std::vector<geometry::PrimitiveRecord>& curve);
  // The row's preview is the curve's when it has one.
  void AttachPreview(StepRow* row) const;

  int step_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
  CurvePreview preview_;

 private:
  void OnMenuChoice(int choice);

  Messages messages_;
  bool ending_ = false;
};

}  // namespace commands::draw
