// 3DPLINE: one 3D polyline (a 3D polygon head and a 3D line per edge) drawn
// vertex by vertex through points in space. The figure lives in the
// command's own buffer until the popup menu finishes or closes it; then it
// enters the drawing as one primitive and one undo step. While it is open,
// undo takes back its last edge and redo is refused.
#pragma once

#include <vector>

#include "command/command.h"
#include "geometry/primitive_record.h"

namespace commands::model3d {

class CPolyline3D : public command::CCommand {
 public:
  static constexpr int kCommandId = 33143;
  static constexpr int kPromptStart = 43170;
  static constexpr int kPromptNext = 43171;
  static constexpr int kMenuText = 43173;
  static constexpr int kMessageFull = 43164;

  // Items of the popup menu (separators counted).
  enum MenuItem { kMenuContinue = 0, kMenuBack = 1, kMenuStartOver = 3, kMenuClose = 5, kMenuFinish = 6 };

  // The buffer starts with this many records; when fewer than the records
  // wanted plus the slack are free it grows by the records wanted plus the
  // step.
  static constexpr int kBufferStart = 200;
  static constexpr int kBufferStep = 200;
  static constexpr int kBufferSlack = 10;

  const char* GetRuntimeClass() const override { return "CPolyline3D"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void DrawOver(void* dc, command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  virtual void BeginStep();

  // 0 start point, 1 next vertex.
  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }
  // The open figure: head and edge records (used() of them), end marker behind.
  const geometry::PrimitiveRecord* figure() const { return buffer_.data(); }
  int used() const { return used_; }
  int buffer_capacity() const { return capacity_; }
  // Caps the records the buffer may grow to, so that tests can see a buffer
  // that cannot grow; 0 for no cap.
  void set_buffer_limit_for_testing(int records) { buffer_limit_ = records; }

 private:
  bool EnsureRoom(int count);
  bool Append(const geometry::PrimitiveRecord* records, int count);
  bool AppendEdge(command::Point3d from, command::Point3d to);
  void FreeBuffer();
  void DrawFigure(bool on);
  void RefreshAttributes();
  void OnMenuChoice(int choice);
  void BackOneVertex();
  void Restart();
  void CloseFigure();
  // Stores the figure; false when the drawing was full (the command ended).
  bool Finish();

  int step_ = 0;
  command::Point3d last_, first_;
  std::vector<geometry::PrimitiveRecord> buffer_;
  int used_ = 0, capacity_ = 0;
  int buffer_limit_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
};

}  // namespace commands::model3d
