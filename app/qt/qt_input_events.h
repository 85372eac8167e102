// The events the application's synchronous input loop takes while a
// command waits for a press or polls a held button (dynamic pan and zoom,
// modal selection): the Qt event loop, one short turn at a time.
#pragma once

#include <memory>

#include "app/command_dispatch.h"

class QTimer;

class QtInputEventSource : public InputEventSource {
 public:
  QtInputEventSource();
  ~QtInputEventSource() override;

  // Qt cannot tell whether events wait: a turn is always offered, and it
  // waits at most a few milliseconds, so polling stays cheap.
  bool HasMessage() const override { return true; }
  bool DispatchOne() override;

 private:
  std::unique_ptr<QTimer> wake_;
};
