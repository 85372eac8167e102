// LINE3: straight 3D lines between two points in space; with
// "General"/"PolylineMode" on it goes on from the end of the last line.
// Every line is an undo step of its own.
#pragma once

#include "command/command.h"

namespace commands::model3d {

class CLine3D : public command::CCommand {
 public:
  static constexpr int kCommandId = 33140;
  static constexpr int kPromptFirst = 43020;
  static constexpr int kPromptNext = 43021;
  static constexpr int kMessageFull = 43022;

  const char* GetRuntimeClass() const override { return "CLine3D"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  virtual void BeginStep();

  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }

 private:
  int step_ = 0;
  command::Point3d first_, second_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
};

}  // namespace commands::model3d
