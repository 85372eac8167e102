// How a colour engine reports progress and learns that it must stop.
//
// An engine given no progress (dialog previews) reports nothing and cannot
// be stopped. Given one, it reports a percentage at every step and, when the
// progress says it was cancelled (Esc, or the program closing), frees its
// work and returns 100.
#pragma once

#include <atomic>
#include <string>

namespace imageeditor {

// Set from the UI thread, read by a worker between steps.
class CancelToken {
 public:
  void Cancel() { flag_.store(true, std::memory_order_relaxed); }
  void Reset() { flag_.store(false, std::memory_order_relaxed); }
  bool cancelled() const { return flag_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> flag_{false};
};

class EngineProgress {
 public:
  virtual ~EngineProgress() = default;
  virtual void SetPercent(int percent) = 0;
  // The phase shown in the status bar's progress pane.
  virtual void SetProgressText(const std::string& text) = 0;
  virtual bool Cancelled() const = 0;
};

// Reports a step; true when the engine must stop.
inline bool ProgressStep(EngineProgress* progress, int percent) {
  if (!progress) return false;
  progress->SetPercent(percent);
  return progress->Cancelled();
}

inline void SetProgressText(EngineProgress* progress, const std::string& text) {
  if (progress) progress->SetProgressText(text);
}

}  // namespace imageeditor
