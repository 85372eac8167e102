// The transparent commands that move around a drawing view: ZOOM (a window
// by two corners), PAN, ZOOMIN and ZOOMOUT (about a picked point, until
// cancelled) and CHANGELP (sets the last reference point). They change only
// the view, never the drawing.
#pragma once

#include "command/command.h"
#include "commands/navigation/rectangle_corners_input.h"

namespace view::navigation {

class NavigationTarget;

class CZoom : public command::CCommand {
 public:
  static constexpr int kCommandId = 32775;
  static constexpr int kPromptFirst = 42001;
  static constexpr int kPromptSecond = 42002;

  const char* GetRuntimeClass() const override { return "CZoom"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  virtual void BeginStep();

  int step() const { return corners_.step(); }
  const command::InputRequest& request() const { return request_; }

 private:
  void ApplyZoom();
  RectangleCornersInput corners_{kPromptFirst, kPromptSecond,
                                 RectangleCornersInput::Sameness::kPoint};
  command::InputRequest request_;
};

// PAN, ZOOMIN and ZOOMOUT: each left click re-centres the window on the
// picked point, the size kept, divided or multiplied by "ZoomRatio".
class CPointCentredZoom : public command::CCommand {
 public:
  enum class Kind { kPan, kZoomIn, kZoomOut };
  explicit CPointCentredZoom(Kind kind) : kind_(kind) {}

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  void DrawOver(void* dc, command::CommandView* view) override;
  virtual void BeginStep();

  const command::InputRequest& request() const { return request_; }

 private:
  void Apply();
  // "bPanDynamin": while the left button is held the view moves or zooms
  // towards the cursor, painted at once; the command ends with the loop.
  void RunDynamic();
  void DynamicStep();
  int Prompt() const;
  void ToggleCentreMark();
  Kind kind_;
  command::CommandView* target_ = nullptr;
  document::COrvaneDoc* target_doc_ = nullptr;
  command::Point2d centre_;
  command::InputRequest request_;
};

class CPan : public CPointCentredZoom {
 public:
  static constexpr int kCommandId = 32776;
  static constexpr int kPrompt = 42005;
  CPan() : CPointCentredZoom(Kind::kPan) {}
  const char* GetRuntimeClass() const override { return "CPan"; }
};
class CZoomIn : public CPointCentredZoom {
 public:
  static constexpr int kCommandId = 32777;
  static constexpr int kPrompt = 42003;
  CZoomIn() : CPointCentredZoom(Kind::kZoomIn) {}
  const char* GetRuntimeClass() const override { return "CZoomIn"; }
};
class CZoomOut : public CPointCentredZoom {
 public:
  static constexpr int kCommandId = 32778;
  static constexpr int kPrompt = 42004;
  CZoomOut() : CPointCentredZoom(Kind::kZoomOut) {}
  const char* GetRuntimeClass() const override { return "CZoomOut"; }
};

class CChangeLP : public command::CCommand {
 public:
  static constexpr int kCommandId = 33277;
  static constexpr int kPrompt = 51400;

  const char* GetRuntimeClass() const override { return "CChangeLP"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  virtual void BeginStep();

  const command::InputRequest& request() const { return request_; }

 private:
  command::InputRequest request_;
};

// Puts the commands into the application's command table under their
// keywords (ZOOM, PAN, ZOOMIN, ZOOMOUT, CHANGELP), with the settings
// commands (SETDRAFT, SETGRID, SETWP, GRIDORG, VIEWSTORE).
void RegisterNavigationCommands();

}  // namespace view::navigation
