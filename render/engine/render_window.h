// What the render engine needs of the window it renders for. The engine runs
// on the window's render thread and reaches the window only through this
// interface, so it renders headless in tests.
#pragma once

#include <string>
#include <string_view>

namespace render::engine {

class RenderWindow {
 public:
  virtual ~RenderWindow() = default;

  // Set by the user-interface thread; polled before every pixel.
  virtual bool StopRequested() const = 0;
  // The pixel a stopped rendering resumes at.
  virtual int ResumeColumn() const = 0;
  virtual int ResumeRow() const = 0;
  virtual void SetResumePosition(int column, int row) = 0;
  // Progress ("RenderState"): 1-15 a stage, 0 and -1 finished. Posted, never
  // waited for.
  virtual void PostStatus(int code) = 0;
  // A finished picture row, to be repainted.
  virtual void InvalidateRow(int row) = 0;
  // The whole picture, erased and repainted.
  virtual void InvalidateAll() = 0;
  // Bits per pixel of the window's screen; 8 or fewer asks for a palette.
  virtual int ScreenDepth() const { return 24; }

  // The bridge to the user-interface thread: each shows its dialog there and
  // blocks the render thread until it is answered (see UiCallQueue).
  // The error log of missing pictures (dialog 513): 1 go on, 2 give up.
  virtual int ShowErrorLog(const std::string& log, int continue_flag) = 0;
  // A message box; its result (the button pressed).
  virtual int ShowMessageBox(std::string_view text, int flags) = 0;
};

}  // namespace render::engine
