// PLINE: one polyline primitive drawn vertex by vertex from straight
// segments, arcs tangent to the figure and arcs through three points. The
// figure lives in the command's own buffer until the popup menu ends or
// closes it; then it enters the drawing as one primitive and one undo step.
// While it is open, undo takes back its last segment.
#pragma once

#include <vector>

#include "command/command.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

class CPolyline : public command::CCommand {
 public:
  static constexpr int kCommandId = 32792;
  static constexpr int kPromptStart = 43160;
  static constexpr int kPromptNext = 43161;
  static constexpr int kPromptArcDirection = 43162;
  static constexpr int kMenuText = 43163;
  static constexpr int kMessageFull = 43164;
  static constexpr int kPromptArcEnd = 43165;
  static constexpr int kPromptArcPass = 43166;

  // Items of the popup menu (separators counted).
  enum MenuItem {
    kMenuContinue = 0,
    kMenuTangentArc = 1,
    kMenuThreePointArc = 2,
    kMenuLine = 3,
    kMenuBack = 4,
    kMenuStartOver = 6,
    kMenuClose = 8,
    kMenuFinish = 9,
  };

  // The buffer starts with this many records and grows by the records
  // wanted plus this many when fewer than the records wanted plus the slack
  // remain free.
  static constexpr int kBufferStart = 200;
  static constexpr int kBufferStep = 200;
  static constexpr int kBufferSlack = 10;

  CPolyline();
  ~CPolyline() override;

  const char* GetRuntimeClass() const override { return "CPolyline"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  // The open figure is no record of the drawing: every repaint of a view of
  // its drawing paints it again.
  void DrawOver(void* dc, command::CommandView* view) override;
  virtual void BeginStep();

  // 0 start point, 1 next vertex, 2 the second input of an arc.
  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }
  // The open figure: head and segment records (used() of them).
  const geometry::PrimitiveRecord* figure() const { return buffer_.data(); }
  int used() const { return used_; }
  int buffer_capacity() const { return capacity_; }
  // Caps the records the buffer may grow to, so that tests can see a buffer
  // that cannot grow; 0 for no cap.
  void set_buffer_limit_for_testing(int records) { buffer_limit_ = records; }

 private:
  struct Arc {
    bool ok = false;
    double cx = 0, cy = 0, r = 0, start = 0, end = 0;
    int clockwise = 0;
  };
  static Arc TangentArc(command::Point2d from, command::Point2d direction, command::Point2d to);
  static Arc ThreePointArc(command::Point2d from, command::Point2d to, command::Point2d pass);

  bool EnsureRoom(int count);
  bool Append(const geometry::PrimitiveRecord* records, int count);
  void AppendLine(command::Point2d from, command::Point2d to);
  // An arc, or a line from `from` to `to` when the construction failed.
  void AppendArcOrLine(const Arc& arc, command::Point2d from, command::Point2d to);
  void FreeBuffer();
  void DrawFigure(bool on);
  void RefreshAttributes();
  void SetClosed();
  // The end of the figure and the unit direction of travel there.
  bool TangentAtEnd(command::Point2d* point, command::Point2d* direction) const;
  void UpdatePreview(command::Point2d cursor);
  void ClearModes();
  void OnMenuChoice(int choice);
  void BackOne();
  void StartOver();
  void Close();
  // Stores the figure; false when the drawing was full (the command ended).
  bool Store();

  int step_ = 0;
  command::Point2d current_, answered_, start_;
  int arc_mode_ = 0, tangent_mode_ = 0;
  command::Point2d tangent_point_, tangent_direction_;
  int clockwise_ = 0;
  int closing_ = 0;
  std::vector<geometry::PrimitiveRecord> buffer_;
  int used_ = 0, capacity_ = 0;
  int buffer_limit_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
  geometry::PrimitiveRecord preview_[5] = {};
};

}  // namespace commands::draw
