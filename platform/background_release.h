// Large structures destroyed on a thread of their own. Letting go of the
// parsed form of a large file (a hundred thousand objects and more, and the
// file's mapping) takes a noticeable part of an open after the drawing is
// complete: the reader hands them over and the person sees the drawing
// that much sooner.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// What the release thread destroys.
struct ReleasedValue {
  virtual ~ReleasedValue() = default;
};

// Hands `value` to the release thread, which destroys it soon. Where no
// thread can be started it is destroyed here and now. Values are destroyed
// one after another in the order they were handed over.
void ReleaseHeldLater(std::unique_ptr<ReleasedValue> value) noexcept;

// The same for any value the caller moves in (std::move): the value itself
// travels, no copy of it.
template <class T>
void ReleaseLater(T value) noexcept {
  static_assert(std::is_nothrow_move_constructible_v<T>, "handed over by a move that cannot fail");
  struct Held final : ReleasedValue {
    explicit Held(T&& v) noexcept : value(std::move(v)) {}
    T value;
  };
  std::unique_ptr<ReleasedValue> held;
  try {
    held = std::make_unique<Held>(std::move(value));
  } catch (...) {
    return;  // no memory for the holder: `value` is destroyed here
  }
  ReleaseHeldLater(std::move(held));
}

// Waits until everything handed over before the call has been destroyed.
void WaitForReleases() noexcept;

}  // namespace platform
