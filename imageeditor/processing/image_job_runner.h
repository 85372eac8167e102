// The worker threads of image jobs: one thread per job, its progress and
// its end handed to the UI thread as queued calls, never waited for there.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "imageeditor/processing/image_job.h"

namespace platform {
class Profile;
}

namespace imageeditor {

// Queues a call to run on the UI thread later (the Qt adapter posts it to
// the event loop; tests queue it and drain by hand).
class UiCallSink {
 public:
  virtual ~UiCallSink() = default;
  virtual void Post(std::function<void()> call) = 0;
};

// "General"/"ImageProcessingPriority", held to -2..2 (0 when missing).
int ImageProcessingPriority(const platform::Profile& settings);

class ImageJobRunner {
 public:
  explicit ImageJobRunner(UiCallSink& sink);
  // Cancels every job and waits for its worker.
  ~ImageJobRunner();
  ImageJobRunner(const ImageJobRunner&) = delete;
  ImageJobRunner& operator=(const ImageJobRunner&) = delete;

  // Prepares the command's job on the UI thread and, when it is to run,
  // starts its worker at the program's job priority.
  void RunImageCommand(const ImageJobKind& kind, std::uint32_t command, CQRXDoc& doc,
                       ImageJobView* view);
  // Starts a prepared job's worker. A negative priority lowers the worker's
  // scheduling priority; others run normal.
  void Start(const ImageJobKind& kind, std::unique_ptr<ImageJobRecord> record, int priority);

  // Esc on the document's job: its engine stops at its next step with 100.
  void Cancel(const CQRXDoc& doc);
  // Closing a document: cancels its job, waits for the worker and drops the
  // result; the document is no longer busy.
  void CancelAndJoin(CQRXDoc& doc);
  bool Running(const CQRXDoc& doc) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace imageeditor
