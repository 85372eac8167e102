// The busy cursor of long runs. The program with a screen installs how it
// shows it; without one (tests, batch runs) nothing is shown.
#pragma once

#include <functional>

namespace platform {

// How the busy cursor is put up (true) and taken down (false); empty
// removes it.
void SetWaitCursorHandler(std::function<void(bool)> handler);

// The busy cursor for the lifetime of the object (nesting allowed).
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform
