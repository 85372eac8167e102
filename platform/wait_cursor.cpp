/*
 * Passes true to one process-wide handler when a busy-cursor object is built and false when it is
 * destroyed; without a handler both do nothing.
 */
#include "platform/wait_cursor.h"

#include <utility>

namespace platform {

namespace {
std::function<void(bool)>& Handler() {
  static std::function<void(bool)> handler;
  return handler;
}
}  // namespace

void SetWaitCursorHandler(std::function<void(bool)> handler) { Handler() = std::move(handler); }

WaitCursor::WaitCursor() {
  if (Handler()) Handler()(true);
}

WaitCursor::~WaitCursor() {
  if (Handler()) Handler()(false);
}

}  // namespace platform
