// SPLINE: a quadratic or cubic spline through the clicked points. The
// points grow in the command's preview; finishing stores the curve polyline
// and its generated polyline in one undo step (a spline of fewer than
// three points is dropped and leaves no undo step).
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/curve_command.h"
#include "commands/draw/spline_curve.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

class CSplineDlg;
using command::Point2d;

class CSpline : public CCurveCommand {
 public:
  static constexpr int kCommandId = 32793;
  static constexpr int kPromptStart = 43180, kPromptNext = 43181, kMenuText = 43182;
  static constexpr int kMessageFull = 43183, kMessageNoReference = 43184;
  static constexpr const char* kSection = "Polyline";

  CSpline();
  ~CSpline() override;

  const char* GetRuntimeClass() const override { return "CSpline"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void BeginStep() override;

  const std::vector<Point2d>& points() const { return points_; }
  CSplineDlg& dialog() { return *dialog_; }

 protected:
  bool Started() const override { return !points_.empty(); }
  void TakeClick(command::CommandView* view, Point2d point) override;
  void PreviewAt(Point2d cursor) override;
  void BackOne() override;
  void Reset() override;
  void Close() override;
  std::vector<geometry::PrimitiveRecord> CurveRecords(bool close) const override;

 private:
  std::vector<SettingBinding> Settings();
  SplineShape Shape() const;

  std::unique_ptr<CSplineDlg> dialog_;
  std::vector<Point2d> points_;
  // This curve: closed by the settings or by the popup menu's close.
  bool closed_now_ = false, closing_line_ = true;
  int type_ = 0, divide_ = 10, divide_step_ = 1, closed_ = 0, ref_point_ = 0;
};

}  // namespace commands::draw
