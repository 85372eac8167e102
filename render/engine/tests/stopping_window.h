// A render window for the engine tests: it stops the rendering at its
// n-th poll and records what the engine tells it.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "render/engine/render_window.h"

namespace render::engine {

class StoppingWindow : public RenderWindow {
 public:
  bool StopRequested() const override {
    ++polls;
    return stop_at > 0 && polls >= stop_at;
  }
  int ResumeColumn() const override { return column; }
  int ResumeRow() const override { return row; }
  void SetResumePosition(int c, int r) override { column = c, row = r; }
  void PostStatus(int code) override {
    statuses.push_back(code);
    if (code == 3) polls_before_tracing = polls;
  }
  // Polls made by the pixel loop: one before every traced ray.
  int TracePolls() const { return polls - polls_before_tracing; }
  void InvalidateRow(int r) override { rows.push_back(r); }
  void InvalidateAll() override { ++whole; }
  int ScreenDepth() const override { return depth; }
  int ShowErrorLog(const std::string&, int) override { return 1; }
  int ShowMessageBox(std::string_view text, int flags) override {
    boxes.emplace_back(text);
    box_flags = flags;
    return 1;
  }

  // Counted by every tracing thread; copied with the window.
  struct Count {
    std::atomic<int> value{0};
    Count() = default;
    Count(const Count& other) : value(other.value.load()) {}
    Count& operator=(const Count& other) {
      value.store(other.value.load());
      return *this;
    }
    Count& operator=(int n) {
      value.store(n);
      return *this;
    }
    operator int() const { return value.load(); }
    int operator++() { return ++value; }
  };
  mutable Count polls;
  int polls_before_tracing = 0;
  int stop_at = 0;
  int column = 0, row = 0;
  std::vector<int> statuses, rows;
  int whole = 0;
  int depth = 24;
  std::vector<std::string> boxes;
  int box_flags = 0;
};

}  // namespace render::engine
