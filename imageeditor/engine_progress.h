// How a colour engine reports progress and learns that it must stop.
//
// An engine given no progress (dialog previews) reports nothing and cannot
// be stopped. Given one, it reports a percentage at every step and, when the
// progress says it was cancelled (Esc, or the program closing), frees its
// work and returns 100.
#pragma once

#include <atomic>
#include <functional>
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

// The progress of a job: percentages and phase texts go to the view's
// handlers, and the job's cancel token (set by Esc or by the program
// closing) stops the engine.
class JobProgress : public EngineProgress {
 public:
  JobProgress(const CancelToken& token, std::function<void(int)> on_percent,
              std::function<void(const std::string&)> on_text)
      : token_(&token), on_percent_(std::move(on_percent)), on_text_(std::move(on_text)) {}
  void SetPercent(int percent) override {
    if (on_percent_) on_percent_(percent);
  }
  void SetProgressText(const std::string& text) override {
    if (on_text_) on_text_(text);
  }
  bool Cancelled() const override { return token_->cancelled(); }

 private:
  const CancelToken* token_;
  std::function<void(int)> on_percent_;
  std::function<void(const std::string&)> on_text_;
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
