// BEZIER: a piecewise cubic Bezier curve through the clicked points, each
// given with a handle (the incoming handle mirrors it). The curve grows in
// the command's preview; finishing stores it as one curve polyline and its
// generated polyline in one undo step. Nothing enters the drawing before,
// so removing an unfinished curve leaves no trace in the undo history.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/bezier_curve.h"
#include "commands/draw/curve_command.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

class CBezierDlg;

class CBezier : public CCurveCommand {
 public:
  static constexpr int kCommandId = 32794;
  static constexpr int kPromptStart = 43200, kPromptNext = 43202, kPromptHandle = 43203;
  static constexpr int kMenuText = 43204;
  static constexpr int kMessageFull = 43205, kMessageNoReference = 43206;
  static constexpr const char* kSection = "Polyline";

  CBezier();
  ~CBezier() override;

  const char* GetRuntimeClass() const override { return "CBezier"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void BeginStep() override;

  const BezierControlPoints& points() const { return points_; }
  CBezierDlg& dialog() { return *dialog_; }
  int divide() const { return divide_; }
  int closed() const { return closed_; }

 protected:
  bool Started() const override { return step_ != 0 || points_.entry_count() > 0; }
  void TakeClick(command::CommandView* view, Point2d point) override;
  void PreviewAt(Point2d cursor) override;
  void BackOne() override;
  void Reset() override;
  void Close() override;
  std::vector<geometry::PrimitiveRecord> CurveRecords(bool close) const override;

 private:
  std::vector<SettingBinding> Settings();
  void RebuildPreview(const std::vector<Point2d>& pending);

  std::unique_ptr<CBezierDlg> dialog_;
  Point2d point_;  // the point waiting for its handle
  BezierControlPoints points_;
  int divide_ = 10, divide_step_ = 1, closed_ = 0;
};

}  // namespace commands::draw
