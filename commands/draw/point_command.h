// POINT: each click (or typed coordinate) adds one point primitive with the
// current attributes as an undo step of its own; the right button ends it.
#pragma once

#include "command/command.h"

namespace commands::draw {

class CDrawPoint : public command::CCommand {
 public:
  static constexpr int kCommandId = 32784;
  static constexpr int kPromptPosition = 43000;
  static constexpr int kMessageFull = 43001;

  const char* GetRuntimeClass() const override { return "CDrawPoint"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override { return CCommand::End(); }
  void OnPoint(command::CommandView* view) override;
  virtual void BeginStep();

  const command::InputRequest& request() const { return request_; }
  command::Point3d last_point() const { return last_point_; }

 private:
  command::Point3d last_point_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
};

}  // namespace commands::draw
