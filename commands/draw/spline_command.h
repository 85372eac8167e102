// SPLINE: a quadratic or cubic spline through the clicked points. The
// points grow in the command's preview; finishing stores the curve polyline
// and its generated polyline in one undo step (a spline of fewer than
// three points is dropped and leaves no undo step).
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/curve_drawing.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/spline_curve.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

class CSplineDlg;
using command::Point2d;

class CSpline : public command::CCommand {
 public:
  static constexpr int kCommandId = 32793;
  static constexpr int kPromptStart = 43180, kPromptNext = 43181, kMenuText = 43182;
  static constexpr int kMessageFull = 43183, kMessageNoReference = 43184;
  static constexpr const char* kSection = "Polyline";
  enum MenuItem { kMenuContinue = 0, kMenuBack = 1, kMenuStartOver = 3, kMenuClose = 5,
                  kMenuFinish = 6 };

  CSpline();
  ~CSpline() override;

  const char* GetRuntimeClass() const override { return "CSpline"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  virtual void BeginStep();

  int step() const { return step_; }
  const std::vector<Point2d>& points() const { return points_; }
  const command::InputRequest& request() const { return request_; }
  CSplineDlg& dialog() { return *dialog_; }

 private:
  std::vector<SettingBinding> Settings();
  SplineShape Shape() const;
  void RebuildPreview(Point2d cursor);
  void OnMenuChoice(int choice);
  void BackOne();
  void Reset();
  bool Finish();

  std::unique_ptr<CSplineDlg> dialog_;
  int step_ = 0;
  bool ending_ = false;
  std::vector<Point2d> points_;
  // This curve: closed by the settings or by the popup menu's close.
  bool closed_now_ = false, closing_line_ = true;
  CurvePreview preview_;
  int type_ = 0, divide_ = 10, divide_step_ = 1, closed_ = 0, ref_point_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
};

}  // namespace commands::draw
