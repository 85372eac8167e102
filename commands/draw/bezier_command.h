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
#include "commands/draw/curve_drawing.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

class CBezierDlg;

class CBezier : public command::CCommand {
 public:
  static constexpr int kCommandId = 32794;
  static constexpr int kPromptStart = 43200, kPromptNext = 43202, kPromptHandle = 43203;
  static constexpr int kMenuText = 43204;
  static constexpr int kMessageFull = 43205, kMessageNoReference = 43206;
  static constexpr const char* kSection = "Polyline";
  enum MenuItem { kMenuContinue = 0, kMenuBack = 1, kMenuStartOver = 3, kMenuClose = 5,
                  kMenuFinish = 6 };

  CBezier();
  ~CBezier() override;

  const char* GetRuntimeClass() const override { return "CBezier"; }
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
  const BezierControlPoints& points() const { return points_; }
  const command::InputRequest& request() const { return request_; }
  CBezierDlg& dialog() { return *dialog_; }
  int divide() const { return divide_; }
  int closed() const { return closed_; }
  // The records of the live preview (the curve with the pending span).
  const CurvePreview& preview() const { return preview_; }

 private:
  std::vector<SettingBinding> Settings();
  void RebuildPreview(const std::vector<Point2d>& pending);
  void OnMenuChoice(int choice);
  void BackOne();
  void Reset();
  // Stores the curve (closed when asked) and starts a new one; false when
  // the drawing was full and the command ended.
  bool Finish(bool close);

  std::unique_ptr<CBezierDlg> dialog_;
  int step_ = 0;
  bool ending_ = false;
  Point2d point_;  // the point waiting for its handle
  BezierControlPoints points_;
  CurvePreview preview_;
  int divide_ = 10, divide_step_ = 1, closed_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
};

}  // namespace commands::draw
